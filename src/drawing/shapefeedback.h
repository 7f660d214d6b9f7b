#pragma once

#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Settings;
class SnapCanvas;

// What the plan shape tools draw over their preview while the user enters points: the guide
// lines and the measures they carry. UI thread only.

// The bounds of a preview's polyline.
Box3 PreviewBox(const std::vector<Point3>& polyline);

// A 2-pixel lit band through `points` (a radius, a diameter, the semi-axes).
void DrawGuideLine(SnapCanvas& canvas, const std::vector<Point3>& points);
// The guide line through `points` with each segment's length beside it.
void DrawMeasuredGuide(SnapCanvas& canvas, const Settings& settings,
                       const std::vector<Point3>& points);
// The lengths of the two sides of `box` that meet at its corner of largest x and z.
void DrawBoxSideLengths(SnapCanvas& canvas, const Settings& settings, const Box3& box);

}  // namespace caldrix
