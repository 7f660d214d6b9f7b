/*
 * Passes the edging's type, rows and point limits to the shared outline tool, and fills each new
 * edging from the collected points and the default settings.
 */
#include "hardscape/stoneedgingtool.h"

#include "hardscape/stoneedging.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddStoneEdgingTool::AddStoneEdgingTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, StoneEdging::TypeId,
                                 StoneEdging::kPointTypeRow, kMinPoints, 2}) {}

std::vector<Prop>& AddStoneEdgingTool::GetDefaultProps() { return KindTemplate<StoneEdging>(); }

bool AddStoneEdgingTool::FillFromPoints(Object& made, bool closed) {
  // An object of another type is left untouched and reported with false.
  auto* edging = dynamic_cast<StoneEdging*>(&made);
  if (!edging) return false;
  edging->InitFromToolPoints(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
