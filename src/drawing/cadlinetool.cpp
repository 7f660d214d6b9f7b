/*
 * Ends the drawing as soon as a second point exists and makes an open outline from the first two
 * points, with the look taken from the line kind's template.
 */
#include "drawing/cadlinetool.h"

#include "drawing/cadline.h"
#include "drawing/cadshape.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

AddCadLineTool::AddCadLineTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, 0, CadShape::TypeId,
                                 CadShape::kCurveTypeProp, 2, 0}) {}

int32_t AddCadLineTool::GetPageTypeId() { return CadLine::TypeId; }

std::vector<Prop>& AddCadLineTool::GetDefaultProps() { return KindTemplate<CadLine>(); }

void AddCadLineTool::OnPointAdded() {
  if (points_.size() >= 2) Finish(false);
}

void AddCadLineTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                       const std::vector<int32_t>& types) {
  if (points.size() != 2) return;
  AddOutlineTool::BuildPreviewShape(shape, points, types);
}

// Needs at least two entries in points_, because begin() + 2 is taken without a check;
// OnPointAdded calls Finish only from two points on.
bool AddCadLineTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* shape = dynamic_cast<CadShape*>(&made);
  if (!shape) return false;
  // A line is straight whatever point type the page asks for.
  const std::vector<Point3> ends(points_.begin(), points_.begin() + 2);
  const std::vector<Prop>& values = GetDefaultProps();
  // Both ends get type 0 in place of the tool's pointTypes_, and `closed` is ignored.
  shape->InitFromPoints(ends, {0, 0}, false,
                        static_cast<float>(SettingNumber(CadShape::kTransparencyProp, 0.0)),
                        values);
  return true;
}

}  // namespace caldrix
