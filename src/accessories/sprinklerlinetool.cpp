/*
 * Builds a SprinklerLine from the points and point types the outline tool has collected, and takes
 * the tool's default props from the sprinkler line creator's template.
 */
#include "accessories/sprinklerlinetool.h"

#include "accessories/sprinklerline.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddSprinklerLineTool::AddSprinklerLineTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, SprinklerLine::TypeId,
                                 SprinklerLine::kPointTypeRow, 2, 1}) {}

std::vector<Prop>& AddSprinklerLineTool::GetDefaultProps() {
  return CreatorTemplate(GetCreatorSprinklerLine());
}

bool AddSprinklerLineTool::FillFromPoints(Object& made, bool /*closed*/) {
  // An object of another type is refused with false before anything is written to it.
  auto* line = dynamic_cast<SprinklerLine*>(&made);
  if (!line) return false;
  line->InitFromTool(points_, pointTypes_);
  return true;
}

}  // namespace caldrix
