/*
 * Turns two opposite corners into a level box, and closed outlines into previews or finished
 * CadShapes. An empty outline is the shared signal for nothing to draw: EllipseInBox returns one
 * for a box that is too small, and both outline consumers leave their shape untouched on it.
 */
#include "drawing/cadboxtool.h"

#include <cmath>

#include "drawing/cadshape.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/figures.h"
#include "foundation/math/matrix.h"
#include "objects/prop.h"
#include "outline/shape.h"
#include "platform/input.h"

namespace caldrix {

Box3 CornerBox(const Point3& first, const Point3& second, bool square) {
  Point3 corner = second;
  if (square) {
    const float dx = second.x - first.x;
    const float dz = second.z - first.z;
    // The width sets the depth and the sign of dz picks the side: from (0, 0) to (4, -1) in x and
    // z, the corner moves to z = -4. With dz within 1e-5 of zero the side is 0 and the box has no
    // depth.
    const float side = dz > 1e-5f ? 1.0f : (dz < -1e-5f ? -1.0f : 0.0f);
    corner.z = first.z + side * std::fabs(dx);
  }
  Box3 box;
  box.minX = std::fmin(first.x, corner.x);
  box.maxX = std::fmax(first.x, corner.x);
  box.minZ = std::fmin(first.z, corner.z);
  box.maxZ = std::fmax(first.z, corner.z);
  box.minY = box.maxY = 0.0f;
  return box;
}

void ShowClosedOutline(Shape& shape, const std::vector<CurvePoint>& outline) {
  if (outline.empty()) return;
  Curve curve;
  curve.points.assign(outline.begin(), outline.end());
  curve.closed = true;
  shape.SetFromCurve(Matrix::Identity, curve, true, 1);
  shape.UpdatePolyline(0, 0.0f);
}

bool FillClosedCadShape(Object& made, const std::vector<CurvePoint>& outline, float transparency,
                        const std::vector<Prop>& values) {
  auto* shape = dynamic_cast<CadShape*>(&made);
  if (!shape || outline.empty()) return false;
  shape->InitFromCurve(outline, true, transparency, values);
  return true;
}

std::vector<CurvePoint> EllipseInBox(const Box3& box) {
  std::vector<CurvePoint> outline;
  // Written as a negated test so that NaN extents are refused as well.
  if (!(box.maxX - box.minX >= 1e-3f && box.maxZ - box.minZ >= 1e-3f)) return outline;
  BuildEllipseCurve(box, outline);
  Curve first;
  first.points.assign(outline.begin(), outline.end());
  first.closed = true;
  first.RenumberIds(Curve::kFirstId);
  first.SetWinding(1);
  std::vector<Point3> drawn;
  // The first ellipse is tessellated to measure the box its drawn points span, and the returned
  // ellipse is built in that measured box. An empty measurement keeps the first one.
  first.Tessellate(drawn);
  Box3 drawnBox;
  ExtendBoxByPoints(drawnBox, drawn);
  if (drawnBox.IsEmpty()) return outline;
  outline.clear();
  BuildEllipseCurve(drawnBox, outline);
  return outline;
}

Box3 AddCadBoxTool::BoxOf(const std::vector<Point3>& points) {
  // Needs two points. Shift is read at each call, so pressing or releasing it changes the next box
  // without moving the cursor.
  return CornerBox(points[0], points[1], KeyHeld(platform::Vk::kShift));
}

void AddCadBoxTool::OnPointAdded() {
  if (points_.size() < 2) return;
  Finish(false);
  // Still there: the box made nothing, so the second corner goes and the first waits.
  if (points_.size() >= 2) RemoveLastPoint();
}

}  // namespace caldrix
