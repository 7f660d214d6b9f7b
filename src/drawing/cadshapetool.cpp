/*
 * Turns the points clicked with the free outline tool into a new outline, using the kind's
 * template rows as its defaults.
 */
#include "drawing/cadshapetool.h"

#include "drawing/cadshape.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddCadShapeTool::AddCadShapeTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, CadShape::TypeId,
                                 CadShape::kCurveTypeProp, 2, 0}) {}

std::vector<Prop>& AddCadShapeTool::GetDefaultProps() { return KindTemplate<CadShape>(); }

bool AddCadShapeTool::FillFromPoints(Object& made, bool closed) {
  auto* shape = dynamic_cast<CadShape*>(&made);
  if (!shape) return false;
  // Works on a copy, so the tool's own points keep their heights while the outline lies at y = 0.
  std::vector<Point3> flat = points_;
  for (Point3& point : flat) point.y = 0.0f;
  const std::vector<Prop>& values = GetDefaultProps();
  shape->InitFromPoints(flat, pointTypes_, closed,
                        GetPropValueFloat(values, CadShape::kTransparencyProp, 0.0f), values);
  return true;
}

}  // namespace caldrix
