#include "drawing/cadroundrecttool.h"

#include "drawing/cadroundrect.h"
#include "drawing/cadshape.h"
#include "drawing/shapefeedback.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/figures.h"
#include "foundation/math/matrix.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "view/tools/pointentry.h"
#include "view/view.h"

namespace caldrix {

AddCadRoundRectTool::AddCadRoundRectTool(int toolIndex)
    : AddCadBoxTool(toolIndex, {kCommandText, kCursorEntry, 0, CadShape::TypeId, -1, 2, 0}) {}

int32_t AddCadRoundRectTool::GetPageTypeId() { return CadRoundRect::TypeId; }

std::vector<Prop>& AddCadRoundRectTool::GetDefaultProps() {
  CadRoundRect::BuildPropTemplate();
  return GetPropTemplate(CadRoundRect::TypeId);
}

std::vector<CurvePoint> AddCadRoundRectTool::BuildOutline(const std::vector<Point3>& points) {
  std::vector<CurvePoint> outline;
  const Box3 box = BoxOf(points);
  if (box.maxX - box.minX < 1e-3f || box.maxZ - box.minZ < 1e-3f) return outline;
  const float radius = static_cast<float>(SettingNumber(kRadiusProp, 0.0));
  radiusUsed_ = BuildRoundRectCurve(box, radius > 0.0f ? radius : 0.0f, outline);
  return outline;
}

void AddCadRoundRectTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                            const std::vector<int32_t>& /*types*/) {
  if (points.size() < 2) return;
  Curve curve;
  const std::vector<CurvePoint> outline = BuildOutline(points);
  if (outline.empty()) return;
  curve.points.assign(outline.begin(), outline.end());
  curve.closed = true;
  shape.SetFromCurve(Matrix::Identity, curve, true, 1);
  shape.UpdatePolyline(0, 0.0f);
}

void AddCadRoundRectTool::DrawFeedback(SnapCanvas& canvas, const Shape& /*shape*/,
                                       const std::vector<Point3>& points) {
  if (points.size() < 2) return;
  for (size_t i = 1; i < points.size(); ++i) DrawPointMarker(canvas, points[i]);
  const Settings* settings = ViewSettings();
  if (settings && settings->AutoDim) {
    DrawBoxSideLengths(canvas, *settings, CornerBox(points[0], points[1], false));
  }
}

bool AddCadRoundRectTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* shape = dynamic_cast<CadShape*>(&made);
  if (!shape) return false;
  const std::vector<CurvePoint> outline = BuildOutline(points_);
  if (outline.empty()) return false;
  shape->InitFromCurve(outline, true,
                       static_cast<float>(SettingNumber(CadShape::kTransparencyProp, 0.0)),
                       GetDefaultProps());
  return true;
}

}  // namespace caldrix
