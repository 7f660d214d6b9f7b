/*
 * Adapts the shared outline tool to path stairs: the constructor passes in the type and drawing
 * settings, defaults come from that type's property template, and FillFromPoints turns the drawn
 * points into the flight's path.
 */
#include "hardscape/pathstairstool.h"

#include "hardscape/pathstairs.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddPathStairsTool::AddPathStairsTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, PathStairs::TypeId,
                                 PathStairs::kPointTypeRow, 2, 0, true, 1}) {}

std::vector<Prop>& AddPathStairsTool::GetDefaultProps() {
  return GetPropTemplate(PathStairs::TypeId);
}

bool AddPathStairsTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* stairs = dynamic_cast<PathStairs*>(&made);
  if (!stairs) return false;
  stairs->InitFromPoints(points_, pointTypes_);
  return true;
}

}  // namespace caldrix
