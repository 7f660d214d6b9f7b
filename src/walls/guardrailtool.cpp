/*
 * Sets up the outline tool for guardrails and turns the drawn points into one. The base tool gets
 * its texts, cursor and limits from GuardrailToolKind, and FillFromPoints fills the new object.
 */
#include "walls/guardrailtool.h"

#include "objects/proptemplates.h"
#include "walls/guardrail.h"

namespace caldrix {

namespace {

OutlineToolKind GuardrailToolKind() {
  OutlineToolKind kind;
  kind.commandText = AddGuardrailTool::kCommandText;
  kind.cursorEntry = AddGuardrailTool::kCursorEntry;
  kind.typeId = Guardrail::TypeId;
  kind.pointTypeRow = Guardrail::kPointTypeRow;
  kind.fewestPoints = 2;
  kind.previewMode = 2;
  return kind;
}

}  // namespace

AddGuardrailTool::AddGuardrailTool(int toolIndex)
    : AddOutlineTool(toolIndex, GuardrailToolKind()) {}

std::vector<Prop>& AddGuardrailTool::GetDefaultProps() { return KindTemplate<Guardrail>(); }

bool AddGuardrailTool::FillFromPoints(Object& made, bool closed) {
  auto* guardrail = dynamic_cast<Guardrail*>(&made);
  if (!guardrail) return false;
  // A guardrail is an open line; a closed one runs back to its first point.
  std::vector<Point3> points = points_;
  std::vector<int32_t> types = pointTypes_;
  // If the last point already lies on the first, another would leave a stretch of no length. The
  // type is added along with the point so that both lists stay equally long.
  if (closed && !points.empty() && !Point3::IsNear(points.back(), points.front(), 1e-5f)) {
    points.push_back(points.front());
    types.push_back(GetPointType());
  }
  guardrail->SetupFromPoints(points, types);
  return true;
}

}  // namespace caldrix
