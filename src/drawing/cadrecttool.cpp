/*
 * Makes a closed four-corner outline from the box around two clicked points. The preview and the
 * finished object both go through BoxOf and Corners, so their corners come in the same order. The
 * look is taken from the rectangle kind's template, while the object filled is a CadShape.
 */
#include "drawing/cadrecttool.h"

#include "drawing/cadrect.h"
#include "drawing/cadshape.h"
#include "drawing/shapefeedback.h"
#include "foundation/math/matrix.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "view/tools/pointentry.h"
#include "view/view.h"

namespace caldrix {

AddCadRectTool::AddCadRectTool(int toolIndex)
    : AddCadBoxTool(toolIndex, {kCommandText, kCursorEntry, 0, CadShape::TypeId, -1, 2, 0}) {}

// Goes round the box so that neighbours share a side: x 0 to 4 and z 0 to 2 give (0, 0), (0, 2),
// (4, 2), (4, 0). Another order could make the closed outline cross itself.
std::vector<Point3> AddCadRectTool::Corners(const Box3& box) {
  return {{box.minX, 0.0f, box.minZ},
          {box.minX, 0.0f, box.maxZ},
          {box.maxX, 0.0f, box.maxZ},
          {box.maxX, 0.0f, box.minZ}};
}

int32_t AddCadRectTool::GetPageTypeId() { return CadRect::TypeId; }

std::vector<Prop>& AddCadRectTool::GetDefaultProps() { return KindTemplate<CadRect>(); }

void AddCadRectTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                       const std::vector<int32_t>& /*types*/) {
  if (points.size() != 2) return;
  shape.SetFromPoints(Matrix::Identity, Corners(BoxOf(points)), std::vector<int32_t>(4, 0), true);
  shape.UpdatePolyline(0, 0.0f);
}

void AddCadRectTool::DrawFeedback(SnapCanvas& canvas, const Shape& /*shape*/,
                                  const std::vector<Point3>& points) {
  if (points.size() < 2) return;
  DrawPointMarker(canvas, points.front());
  DrawPointMarker(canvas, points.back());
  // The settings may be null, and then the markers are drawn without measurements.
  const Settings* settings = ViewSettings();
  if (settings && settings->AutoDim) DrawBoxSideLengths(canvas, *settings, BoxOf(points));
}

bool AddCadRectTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* shape = dynamic_cast<CadShape*>(&made);
  if (!shape) return false;
  const Box3 box = BoxOf(points_);
  // Two clicks on one line give no area to fill or to pick: nothing is made.
  if (box.maxX - box.minX < 1e-3f || box.maxZ - box.minZ < 1e-3f) return false;
  const std::vector<Prop>& values = GetDefaultProps();
  shape->InitFromPoints(Corners(box), std::vector<int32_t>(4, 0), true,
                        static_cast<float>(SettingNumber(CadShape::kTransparencyProp, 0.0)),
                        values);
  return true;
}

}  // namespace caldrix
