/*
 * Supplies the parts of outline drawing that are particular to pool seats and stairs. The two
 * concrete tools pass their type id, command text, help topic and curve row to the shared base,
 * which gives a finished outline to the new part together with the defaults for its type.
 */
#include "pools/poolparttool.h"

#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/proptemplates.h"
#include "pools/poolpart.h"
#include "pools/poolpartpage.h"
#include "pools/poolseat.h"
#include "pools/poolstairs.h"

namespace caldrix {

AddPoolPartTool::AddPoolPartTool(int toolIndex, int32_t typeId, int32_t commandText, int helpTopic,
                                 int32_t pointTypeRow)
    : AddOutlineTool(toolIndex,
                     {commandText, kCursorEntry, 0, typeId, pointTypeRow, kMinPoints, 2}),
      helpTopic_(helpTopic) {}

// Builds the type's template before fetching it, so the caller gets filled rows even on first use.
std::vector<Prop>& AddPoolPartTool::GetDefaultProps() {
  if (GetObjectTypeId() == PoolSeat::TypeId) {
    PoolSeat::BuildPropTemplate();
  } else {
    PoolStairs::BuildPropTemplate();
  }
  return GetPropTemplate(GetObjectTypeId());
}

// Returns false when the object is not a pool part, leaving it untouched.
bool AddPoolPartTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* part = dynamic_cast<PoolPart*>(&made);
  if (!part) return false;
  part->InitFromPoints(points_, pointTypes_, GetDefaultProps());
  return true;
}

AddPoolSeatTool::AddPoolSeatTool(int toolIndex)
    : AddPoolPartTool(toolIndex, PoolSeat::TypeId, kCommandText, PoolSeatPropDlg::kToolHelpTopic,
                      PoolSeat::kPointTypeRow) {}

AddPoolStairsTool::AddPoolStairsTool(int toolIndex)
    : AddPoolPartTool(toolIndex, PoolStairs::TypeId, kCommandText,
                      PoolStairsPropDlg::kToolHelpTopic, PoolStairs::kPointTypeRow) {}

}  // namespace caldrix
