/*
 * Configures the shared outline tool for hedges and fills each new hedge from the drawn points.
 */
#include "plants/hedgetool.h"

#include "plants/hedge.h"
#include "plants/plantgroup.h"

namespace caldrix {

AddHedgeTool::AddHedgeTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, Hedge::TypeId,
                                 Hedge::kPointTypeRow, 2, 0}) {}

std::vector<Prop>& AddHedgeTool::GetDefaultProps() { return GetHedgeTemplate(); }

bool AddHedgeTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* hedge = dynamic_cast<Hedge*>(&made);
  // An object of another type is left untouched and reported as not filled.
  if (!hedge) return false;
  hedge->InitFromPoints(points_, pointTypes_);
  return true;
}

}  // namespace caldrix
