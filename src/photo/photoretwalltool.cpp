/*
 * Turns the clicked points into a wall: the foot line, its closed state and the tool's property
 * rows go over in one call. An object of another type is refused untouched.
 */
#include "photo/photoretwalltool.h"

#include "objects/proptemplates.h"
#include "photo/photoretwall.h"

namespace caldrix {

AddPhotoRetWallTool::AddPhotoRetWallTool(int toolIndex)
    : AddPhotoShapeTool(toolIndex, kCommandId, PhotoRetWall::TypeId, false) {}

std::vector<Prop>& AddPhotoRetWallTool::GetDefaultProps() { return KindTemplate<PhotoRetWall>(); }

bool AddPhotoRetWallTool::FillFromPoints(Object& made, bool closed) {
  auto* wall = dynamic_cast<PhotoRetWall*>(&made);
  if (!wall) return false;
  wall->InitFromLine(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
