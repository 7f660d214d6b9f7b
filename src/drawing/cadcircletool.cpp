/*
 * Turns the clicked points into a circle, using CircleOutline for both the preview and the
 * finished object so that the two agree. CurrentMode reads the page's options anew at each call,
 * so a change of mode counts from the next preview or click. An empty outline is the sign for "no
 * circle": the preview then has no circle to show and FillFromPoints reports failure.
 */
#include "drawing/cadcircletool.h"

#include <cmath>

#include "drawing/cadboxtool.h"
#include "drawing/cadcircle.h"
#include "drawing/cadshape.h"
#include "drawing/shapefeedback.h"
#include "foundation/curves/arcs.h"
#include "foundation/curves/curve.h"
#include "foundation/math/matrix.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "view/tools/pointentry.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

AddCadCircleTool::AddCadCircleTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, 0, CadShape::TypeId,
                                 CadShape::kCurveTypeProp, 2, 0}) {}

std::vector<Prop>& AddCadCircleTool::GetDefaultProps() { return KindTemplate<CadCircle>(); }

int32_t AddCadCircleTool::GetPageTypeId() { return CadCircle::TypeId; }

AddCadCircleTool::Mode AddCadCircleTool::CurrentMode() {
  if (SettingNumber(kCentreOption, 0.0) >= 1.0) return kCentreAndRadius;
  if (SettingNumber(kDiameterOption, 0.0) >= 1.0) return kDiameter;
  return kThreePoints;
}

// Works from the points alone and ignores their heights. With points (0, 0) and (6, 8) in x and z
// the span is 10: as a diameter that gives centre (3, 4) and radius 5, so a box from -2 to 8 in x
// and -1 to 9 in z; as centre and radius it gives centre (0, 0) and radius 10.
std::vector<CurvePoint> AddCadCircleTool::CircleOutline(const std::vector<Point3>& points,
                                                        Mode mode) {
  float cx = 0.0f, cz = 0.0f, radius = 0.0f;
  if (mode == kThreePoints) {
    if (points.size() < 3) return {};
    Point3 a = points[0], b = points[1], c = points[2], centre;
    // Flattened first, so that the circle is found in the ground plane even when the clicks
    // snapped to different heights.
    a.y = b.y = c.y = 0.0f;
    radius = CircleThroughPoints(a, b, c, &centre);
    cx = centre.x;
    cz = centre.z;
  } else {
    if (points.size() < 2) return {};
    const float dx = points[1].x - points[0].x;
    const float dz = points[1].z - points[0].z;
    const float span = std::sqrt(dx * dx + dz * dz);
    const bool diameter = mode == kDiameter;
    cx = diameter ? points[0].x + dx / 2.0f : points[0].x;
    cz = diameter ? points[0].z + dz / 2.0f : points[0].z;
    radius = diameter ? span / 2.0f : span;
  }
  // Written as a negated range so that a NaN radius is refused too; coincident points give radius
  // 0 and fail the lower limit.
  if (!(radius >= kSmallestRadius && radius <= kLargestRadius)) return {};
  Box3 box;
  box.minX = cx - radius;
  box.maxX = cx + radius;
  box.minZ = cz - radius;
  box.maxZ = cz + radius;
  box.minY = box.maxY = 0.0f;
  return EllipseInBox(box);
}

void AddCadCircleTool::OnPointAdded() {
  const Mode mode = CurrentMode();
  const size_t needed = mode == kThreePoints ? 3 : 2;
  if (points_.size() < needed) return;
  Finish(false);
  // Still there: no circle. A second point is taken back; three points wait for Backspace.
  if (mode != kThreePoints && points_.size() > 1) RemoveLastPoint();
}

void AddCadCircleTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                         const std::vector<int32_t>& types) {
  const Mode mode = CurrentMode();
  const std::vector<CurvePoint> outline = CircleOutline(points, mode);
  if (outline.empty()) {
    // The chord of a three-point circle still waiting for its third point.
    if (mode == kThreePoints && points.size() == 2) {
      AddOutlineTool::BuildPreviewShape(shape, points, types);
    }
    return;
  }
  ShowClosedOutline(shape, outline);
}

void AddCadCircleTool::DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                                    const std::vector<Point3>& points) {
  for (const Point3& point : points) DrawPointMarker(canvas, point);
  const Settings* settings = ViewSettings();
  if (points.empty() || !settings || !settings->AutoDim) return;
  // Until a three-point circle has its third point, and in the other modes throughout, the guide
  // follows the clicked points themselves.
  if (CurrentMode() != kThreePoints || points.size() < 3) {
    DrawMeasuredGuide(canvas, *settings, points);
    return;
  }
  // Three points that give no circle leave the preview empty, so there is no box to take a centre
  // from.
  if (shape.outline.points.empty()) return;
  // The radius from the centre to the middle of the circle's +x side.
  const Box3 box = PreviewBox(shape.outline.points);
  const Point3 centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                      (box.minZ + box.maxZ) / 2};
  DrawMeasuredGuide(canvas, *settings, {centre, {box.maxX, centre.y, centre.z}});
}

bool AddCadCircleTool::FillFromPoints(Object& made, bool /*closed*/) {
  return FillClosedCadShape(made, CircleOutline(points_, CurrentMode()),
                            static_cast<float>(SettingNumber(CadShape::kTransparencyProp, 0.0)),
                            GetDefaultProps());
}

}  // namespace caldrix
