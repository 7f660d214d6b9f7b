/*
 * Sets up the shared outline tool for rock borders and turns the points it collected into a
 * finished border.
 */
#include "walls/rockbordertool.h"

#include "objects/proptemplates.h"
#include "walls/rockborder.h"

namespace caldrix {

namespace {

OutlineToolKind RockBorderToolKind() {
  OutlineToolKind kind;
  kind.commandText = AddRockBorderTool::kCommandText;
  kind.cursorEntry = AddRockBorderTool::kCursorEntry;
  kind.typeId = RockBorder::TypeId;
  kind.pointTypeRow = RockBorder::kPointTypeRow;
  // Two points are enough for one edge.
  kind.fewestPoints = 2;
  kind.previewMode = 2;
  return kind;
}

}  // namespace

AddRockBorderTool::AddRockBorderTool(int toolIndex)
    : AddOutlineTool(toolIndex, RockBorderToolKind()) {}

std::vector<Prop>& AddRockBorderTool::GetDefaultProps() { return KindTemplate<RockBorder>(); }

bool AddRockBorderTool::FillFromPoints(Object& made, bool closed) {
  // The base passes a plain Object, so anything but a rock border is refused with false and left
  // untouched.
  auto* border = dynamic_cast<RockBorder*>(&made);
  if (!border) return false;
  border->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
