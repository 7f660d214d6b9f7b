/*
 * Supplies the shared outline tool with the curve kind's page and template, and turns the
 * collected points, each with its own type, into a CadShape.
 */
#include "drawing/cadcurvetool.h"

#include "drawing/cadcurve.h"
#include "drawing/cadshape.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddCadCurveTool::AddCadCurveTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, 0, CadShape::TypeId,
                                 CadShape::kCurveTypeProp, 2, 0}) {}

int32_t AddCadCurveTool::GetPageTypeId() { return CadCurve::TypeId; }

std::vector<Prop>& AddCadCurveTool::GetDefaultProps() { return KindTemplate<CadCurve>(); }

bool AddCadCurveTool::FillFromPoints(Object& made, bool closed) {
  auto* shape = dynamic_cast<CadShape*>(&made);
  if (!shape) return false;
  const std::vector<Prop>& values = GetDefaultProps();
  // Transparency is read separately through SettingNumber, with 0 as its fallback, and is passed
  // beside the template values.
  shape->InitFromPoints(points_, pointTypes_, closed,
                        static_cast<float>(SettingNumber(CadShape::kTransparencyProp, 0.0)),
                        values);
  return true;
}

}  // namespace caldrix
