/*
 * Makes a closed outline with rounded corners from the box around the clicked points. BuildOutline
 * serves both the preview and the finished object, so both are rounded by the same rule. It also
 * stores the radius that radiusUsed reports.
 */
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

std::vector<Prop>& AddCadRoundRectTool::GetDefaultProps() { return KindTemplate<CadRoundRect>(); }

std::vector<CurvePoint> AddCadRoundRectTool::BuildOutline(const std::vector<Point3>& points) {
  std::vector<CurvePoint> outline;
  const Box3 box = BoxOf(points);
  // An empty outline stands for a box without area; radiusUsed_ then keeps the value of the last
  // outline that was built.
  if (box.maxX - box.minX < 1e-3f || box.maxZ - box.minZ < 1e-3f) return outline;
  const float radius = static_cast<float>(SettingNumber(kRadiusProp, 0.0));
  // A negative or NaN radius fails the comparison and becomes 0. The stored radius is the one the
  // curve builder returns, not the one asked for.
  radiusUsed_ = BuildRoundRectCurve(box, radius > 0.0f ? radius : 0.0f, outline);
  return outline;
}

void AddCadRoundRectTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                            const std::vector<int32_t>& /*types*/) {
  if (points.size() < 2) return;
  ShowClosedOutline(shape, BuildOutline(points));
}

void AddCadRoundRectTool::DrawFeedback(SnapCanvas& canvas, const Shape& /*shape*/,
                                       const std::vector<Point3>& points) {
  if (points.size() < 2) return;
  // Starts at the second point, so the first corner gets no marker.
  for (size_t i = 1; i < points.size(); ++i) DrawPointMarker(canvas, points[i]);
  const Settings* settings = ViewSettings();
  if (settings && settings->AutoDim) {
    DrawBoxSideLengths(canvas, *settings, CornerBox(points[0], points[1], false));
  }
}

// Builds the outline afresh from the clicked points instead of reusing the preview; the result of
// FillClosedCadShape decides whether the object is made.
bool AddCadRoundRectTool::FillFromPoints(Object& made, bool /*closed*/) {
  return FillClosedCadShape(made, BuildOutline(points_),
                            static_cast<float>(SettingNumber(CadShape::kTransparencyProp, 0.0)),
                            GetDefaultProps());
}

}  // namespace caldrix
