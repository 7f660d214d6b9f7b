/*
 * Reduces two points to a box on the ground and fits an ellipse into it. The preview and the
 * finished object both go through Outline, so what is shown is what is made. The second point
 * calls Finish at once, and the drawing mode and the Shift key are read anew at each Outline call.
 */
#include "drawing/cadellipsetool.h"

#include <cmath>

#include "drawing/cadboxtool.h"
#include "drawing/cadellipse.h"
#include "drawing/cadshape.h"
#include "drawing/shapefeedback.h"
#include "foundation/curves/curve.h"
#include "foundation/math/matrix.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "platform/input.h"
#include "view/tools/pointentry.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

AddCadEllipseTool::AddCadEllipseTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, 0, CadShape::TypeId,
                                 CadShape::kCurveTypeProp, 2, 0}) {}

std::vector<Prop>& AddCadEllipseTool::GetDefaultProps() { return KindTemplate<CadEllipse>(); }

int32_t AddCadEllipseTool::GetPageTypeId() { return CadEllipse::TypeId; }

// Only the corners option is read, with 0 as fallback, so centre mode holds unless that option is
// on.
bool AddCadEllipseTool::CentreMode() { return SettingNumber(kCornersOption, 0.0) < 1.0; }

Box3 AddCadEllipseTool::EllipseBox(const std::vector<Point3>& points, bool centreMode,
                                   bool circle) {
  if (!centreMode) return CornerBox(points[0], points[1], circle);
  // The second point gives half sizes: centre (2, 3) and corner (5, 7) give 3 and 4, so x runs
  // from -1 to 5 and z from -1 to 7. For a circle the larger half is used for both, here 4.
  float halfX = std::fabs(points[1].x - points[0].x);
  float halfZ = std::fabs(points[1].z - points[0].z);
  if (circle) halfX = halfZ = std::fmax(halfX, halfZ);
  Box3 box;
  box.minX = points[0].x - halfX;
  box.maxX = points[0].x + halfX;
  box.minZ = points[0].z - halfZ;
  box.maxZ = points[0].z + halfZ;
  box.minY = box.maxY = 0.0f;
  return box;
}

std::vector<CurvePoint> AddCadEllipseTool::Outline(const std::vector<Point3>& points) {
  if (points.size() < 2) return {};
  return EllipseInBox(EllipseBox(points, CentreMode(), KeyHeld(platform::Vk::kShift)));
}

void AddCadEllipseTool::OnPointAdded() {
  if (points_.size() < 2) return;
  Finish(false);
  // Still there: no ellipse; the second point goes and the first waits.
  if (points_.size() >= 2) RemoveLastPoint();
}

void AddCadEllipseTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                          const std::vector<int32_t>& /*types*/) {
  ShowClosedOutline(shape, Outline(points));
}

void AddCadEllipseTool::DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                                     const std::vector<Point3>& points) {
  if (!points.empty() && CentreMode()) DrawPointMarker(canvas, points.front());
  const Settings* settings = ViewSettings();
  // Before the second point the outline is empty and there is no box to measure.
  if (!settings || !settings->AutoDim || shape.outline.points.empty()) return;
  const Box3 box = PreviewBox(shape.outline.points);
  const Point3 centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                      (box.minZ + box.maxZ) / 2};
  // The path runs from the middle of the maxZ side to the centre and on to the middle of the maxX
  // side, so each leg is one semi-axis.
  DrawMeasuredGuide(canvas, *settings,
                    {{centre.x, centre.y, box.maxZ}, centre, {box.maxX, centre.y, centre.z}});
}

bool AddCadEllipseTool::FillFromPoints(Object& made, bool /*closed*/) {
  return FillClosedCadShape(made, Outline(points_),
                            static_cast<float>(SettingNumber(CadShape::kTransparencyProp, 0.0)),
                            GetDefaultProps());
}

}  // namespace caldrix
