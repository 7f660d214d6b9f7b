#include "terrain/slopetool.h"

#include "foundation/log.h"
#include "foundation/math/projection.h"
#include "objects/proptemplates.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "terrain/slope.h"
#include "view/snap/snapcanvas.h"
#include "view/tools/pointentry.h"

namespace caldrix {

namespace {

// Bit of ProjectToScreen's answer for a point behind the eye.
constexpr int kBehindEye = 0x10;

bool BehindEye(const ScreenView& view, const Point3& point) {
  Point2 screen;
  return (ProjectToScreen(point, screen, view.viewRect, view.viewProjection) & kBehindEye) != 0;
}

}  // namespace

AddSlopeTool::AddSlopeTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, Slope::TypeId, 0, 2, 0}) {}

std::vector<Prop>& AddSlopeTool::GetDefaultProps() { return CreatorTemplate(GetCreatorSlope()); }

void AddSlopeTool::OnPointAdded() {
  if (points_.size() < 2) return;
  // Two points that close on screen give no direction the user could have meant; too short a
  // run has none to rise in. The foot stays for another try.
  if (ScreenDistance2(points_[1], points_[0]) <= 4 * CloseRadius2() ||
      !Slope::IsLongEnough(points_[0], points_[1])) {
    LogMessage("Slope: the second point is too close to the foot; pick it again");
    RemoveLastPoint();
    return;
  }
  Finish(false);
}

void AddSlopeTool::BuildPreviewShape(Shape& /*shape*/, const std::vector<Point3>& /*points*/,
                                     const std::vector<int32_t>& /*types*/) {}

void AddSlopeTool::DrawFeedback(SnapCanvas& canvas, const Shape& /*shape*/,
                                const std::vector<Point3>& points) {
  if (points.size() < 2) return;
  const ScreenView view = canvas.GetView();
  if (BehindEye(view, points.front()) || BehindEye(view, points.back())) return;
  canvas.DrawPolyline(BuildDirectionArrow(points.front(), points.back(), kArrowScale), true,
                      kArrowColour);
}

bool AddSlopeTool::OnRButtonUp(WindowPoint point) {
  if (Tool::OnRButtonUp(point)) return true;
  if (currentPoint().x == kUnset) OnMouseMove(point);
  AddPoint(false);
  return true;
}

bool AddSlopeTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* slope = dynamic_cast<Slope*>(&made);
  return slope && points_.size() >= 2 && slope->Setup(points_[0], points_[1]);
}

}  // namespace caldrix
