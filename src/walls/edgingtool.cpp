/*
 * Gives the shared outline tool what is particular to edgings: a kind record at construction, the
 * settings template, and the step that turns the clicked points into an edging.
 */
#include "walls/edgingtool.h"

#include "objects/proptemplates.h"
#include "walls/edging.h"

namespace caldrix {

namespace {

OutlineToolKind EdgingToolKind() {
  OutlineToolKind kind;
  kind.commandText = AddEdgingTool::kCommandText;
  kind.cursorEntry = AddEdgingTool::kCursorEntry;
  kind.typeId = Edging::TypeId;
  kind.pointTypeRow = Edging::kPointTypeRow;
  kind.fewestPoints = 2;
  kind.previewMode = 2;
  return kind;
}

}  // namespace

AddEdgingTool::AddEdgingTool(int toolIndex) : AddOutlineTool(toolIndex, EdgingToolKind()) {}

std::vector<Prop>& AddEdgingTool::GetDefaultProps() { return KindTemplate<Edging>(); }

bool AddEdgingTool::FillFromPoints(Object& made, bool closed) {
  auto* edging = dynamic_cast<Edging*>(&made);
  // An object of another type is refused and left as it is.
  if (!edging) return false;
  edging->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
