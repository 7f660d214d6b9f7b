/*
 * Supplies the shared outline tool with the pool decking's constants and settings, and fills the
 * new decking from the points drawn.
 */
#include "pools/pooldeckingtool.h"

#include "objects/proptemplates.h"
#include "pools/pooldecking.h"

namespace caldrix {

AddPoolDeckingTool::AddPoolDeckingTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, PoolDecking::TypeId,
                                 PoolDecking::kPointTypeRow, kMinPoints, 1}) {}

std::vector<Prop>& AddPoolDeckingTool::GetDefaultProps() { return KindTemplate<PoolDecking>(); }

bool AddPoolDeckingTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* decking = dynamic_cast<PoolDecking*>(&made);
  // An object of another type is refused before anything is filled in.
  if (!decking) return false;
  decking->InitFromTool(points_, pointTypes_, GetDefaultProps());
  return true;
}

}  // namespace caldrix
