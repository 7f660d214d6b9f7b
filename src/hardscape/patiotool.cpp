/*
 * Connects the shared outline drawing to patios, handing the drawn points and the tool's settings
 * to the new object.
 */
#include "hardscape/patiotool.h"

#include "hardscape/patio.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddPatioTool::AddPatioTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, Patio::TypeId,
                                 Patio::kPointTypeRow, kMinPoints, 1}) {}

std::vector<Prop>& AddPatioTool::GetDefaultProps() { return KindTemplate<Patio>(); }

// The closed flag is not needed: the patio takes its outline from the points alone.
bool AddPatioTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* patio = dynamic_cast<Patio*>(&made);
  if (!patio) return false;
  patio->InitFromOutline(points_, pointTypes_, GetDefaultProps());
  return true;
}

}  // namespace caldrix
