#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"

// What the tools that take points by clicking share: the pixel radii that tell a repeated
// click from a new point, and the Shift constraint of a new segment.

namespace caldrix {

class Settings;
class SnapCanvas;

// The interface scale s (dpi / 96, at least 1) the pixel radii grow with.
float PointEntryScale();
// The same-point radius 7 s and the close radius 14 s, squared, in pixels.
int64_t SamePointRadius2();
int64_t CloseRadius2();

// The squared distance in pixels between the screen positions of `a` and `b` in the current
// view, each taken to the nearest whole pixel; the largest value when either cannot be
// projected or lies beyond the integer range.
int64_t ScreenDistance2(const Point3& a, const Point3& b);

// `to` moved so that the ground-plane segment from `from` runs along an axis or a diagonal:
// with |dx| > |dz| it becomes diagonal when |dx| < 2 |dz|, else it runs along x (dz 0), and
// the other way round; the height difference stays. The switch lies where one difference is
// twice the other (about 26.6 degrees from an axis).
Point3 ConstrainTo45(const Point3& from, const Point3& to);

// A control-point marker at `point` when it projects inside the canvas's view.
void DrawPointMarker(SnapCanvas& canvas, const Point3& point);

// The line of a tool that takes points to measure or to mirror by: from the points taken to
// the cursor's point `current`, in the settings' colour of new outlines for the canvas's view
// kind (white without settings), with a marker at each; the cursor's marker alone before the
// first point.
void DrawPointLine(SnapCanvas& canvas, const std::vector<Point3>& points, const Point3& current,
                   const Settings* settings);

// The rubber band of a creation tool through `points` (world): a 2-pixel band (at 96 dpi) in
// the settings' colour of new outlines for the canvas's view kind (white without settings).
void DrawRubberBand(SnapCanvas& canvas, const std::vector<Point3>& points, bool closed);

}  // namespace caldrix
