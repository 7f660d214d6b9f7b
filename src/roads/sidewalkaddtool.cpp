/*
 * Tells the shared outline tool what a sidewalk needs, from its ids and point count to its default
 * settings, and turns the clicked points into the finished object.
 */
#include "roads/sidewalkaddtool.h"

#include "objects/proptemplates.h"
#include "roads/sidewalk.h"

namespace caldrix {

namespace {

OutlineToolKind SidewalkToolKind() {
  OutlineToolKind kind;
  kind.commandText = AddSidewalkTool::kCommandText;
  kind.cursorEntry = AddSidewalkTool::kCursorEntry;
  kind.typeId = Sidewalk::TypeId;
  kind.pointTypeRow = Sidewalk::kPointTypeRow;
  kind.fewestPoints = 2;
  kind.previewMode = 2;
  return kind;
}

}  // namespace

AddSidewalkTool::AddSidewalkTool(int toolIndex) : AddOutlineTool(toolIndex, SidewalkToolKind()) {}

std::vector<Prop>& AddSidewalkTool::GetDefaultProps() { return KindTemplate<Sidewalk>(); }

bool AddSidewalkTool::FillFromPoints(Object& made, bool closed) {
  // An object of another kind is left untouched, and false reports that to the caller.
  auto* sidewalk = dynamic_cast<Sidewalk*>(&made);
  if (!sidewalk) return false;
  sidewalk->SetupFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
