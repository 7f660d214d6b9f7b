/*
 * Supplies what the shared outline tool needs to draw retaining walls: a record of ids and limits
 * for the base constructor, the settings list, and the step that fills a new wall from the
 * collected points.
 */
#include "walls/retwalltool.h"

#include "objects/proptemplates.h"
#include "walls/retwall.h"

namespace caldrix {

namespace {

OutlineToolKind RetWallToolKind() {
  OutlineToolKind kind;
  kind.commandText = AddRetWallTool::kCommandText;
  kind.cursorEntry = AddRetWallTool::kCursorEntry;
  kind.typeId = RetWall::TypeId;
  kind.pointTypeRow = RetWall::kPointTypeRow;
  kind.fewestPoints = AddRetWallTool::kMinPoints;
  kind.previewMode = 2;
  return kind;
}

}  // namespace

AddRetWallTool::AddRetWallTool(int toolIndex) : AddOutlineTool(toolIndex, RetWallToolKind()) {}

std::vector<Prop>& AddRetWallTool::GetDefaultProps() { return KindTemplate<RetWall>(); }

bool AddRetWallTool::FillFromPoints(Object& made, bool closed) {
  auto* wall = dynamic_cast<RetWall*>(&made);
  // An object of another type is left untouched.
  if (!wall) return false;
  wall->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
