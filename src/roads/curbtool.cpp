/*
 * Describes the curb to the general outline tool, which collects the clicked points, and turns
 * those points into a curb with the tool's own settings.
 */
#include "roads/curbtool.h"

#include "objects/proptemplates.h"
#include "roads/curb.h"

namespace caldrix {

namespace {

OutlineToolKind CurbToolKind() {
  OutlineToolKind kind;
  kind.commandText = AddCurbTool::kCommandText;
  kind.cursorEntry = AddCurbTool::kCursorEntry;
  kind.typeId = Curb::TypeId;
  kind.pointTypeRow = Curb::kPointTypeRow;
  kind.fewestPoints = 2;
  kind.previewMode = 2;
  return kind;
}

}  // namespace

AddCurbTool::AddCurbTool(int toolIndex) : AddOutlineTool(toolIndex, CurbToolKind()) {}

std::vector<Prop>& AddCurbTool::GetDefaultProps() { return KindTemplate<Curb>(); }

bool AddCurbTool::FillFromPoints(Object& made, bool closed) {
  auto* curb = dynamic_cast<Curb*>(&made);
  // An object of another kind is refused untouched, and false tells the caller that nothing was
  // filled.
  if (!curb) return false;
  curb->SetupFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
