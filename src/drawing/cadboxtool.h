#pragma once

#include <cstdint>
#include <vector>

#include "foundation/curves/curvepoint.h"
#include "foundation/math/box3.h"
#include "view/tools/outlinetool.h"

namespace caldrix {

class Object;
class Shape;
struct Prop;

// The ground box of two clicked corners, at height 0; with `square` the second corner is moved
// across to make a square of the first offset's x length on the cursor's side.
Box3 CornerBox(const Point3& first, const Point3& second, bool square);

// The closed ellipse inscribed in the box's x and z extent, built twice: the smooth points of the
// first ellipse bulge slightly past the box, and the box of that drawn ellipse fixes the second,
// the one kept. Empty for a box without width or depth.
std::vector<CurvePoint> EllipseInBox(const Box3& box);

// What the plan tools that draw a closed curve (circles, ellipses, rounded rectangles) do alike:
// the curve `outline` as the preview shape (nothing for an empty outline), and the new CadShape
// `made` from it with the tool's `transparency` and settings `values` (false when `made` is no
// CadShape or the outline is empty).
void ShowClosedOutline(Shape& shape, const std::vector<CurvePoint>& outline);
bool FillClosedCadShape(Object& made, const std::vector<CurvePoint>& outline, float transparency,
                        const std::vector<Prop>& values);

// The base of the plan tools whose object is fixed by two corners of a box in the ground plane
// (rectangles): the second click makes the object at once; Shift keeps the box square, so it
// does not snap the segment's angle. Corner points only. A box that makes no object drops the
// second corner again and waits for another. UI thread only.
class AddCadBoxTool : public AddOutlineTool {
 public:
  using AddOutlineTool::AddOutlineTool;

  int32_t GetPointType() override { return 0; }
  bool AllowsRightAngles() override { return false; }
  bool AllowsLineSnaps() override { return false; }
  void OnPointAdded() override;

 protected:
  // The box of the first two of `points`, square while Shift is held.
  static Box3 BoxOf(const std::vector<Point3>& points);
};

}  // namespace caldrix
