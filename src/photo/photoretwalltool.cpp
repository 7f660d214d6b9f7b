#include "photo/photoretwalltool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "photo/photoretwall.h"

namespace caldrix {

AddPhotoRetWallTool::AddPhotoRetWallTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddPhotoRetWallTool::GetObjectTypeId() { return PhotoRetWall::TypeId; }

std::vector<Prop>& AddPhotoRetWallTool::GetDefaultProps() {
  PhotoRetWall::BuildPropTemplate();
  return GetPropTemplate(PhotoRetWall::TypeId);
}

void AddPhotoRetWallTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& list,
                                            const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, list, types, false);
  shape.UpdatePolyline(1, 0.0f);
}

void AddPhotoRetWallTool::Finish(bool closed) {
  ObjectTable* table = GetObjectTable();
  if (points_.size() < 2 || !table) {
    ClearPoints();
    return;
  }
  auto* wall = dynamic_cast<PhotoRetWall*>(table->CreateObject(PhotoRetWall::TypeId));
  if (!wall) {
    ClearPoints();
    return;
  }
  wall->InitFromLine(points_, pointTypes_, closed, GetDefaultProps());
  ClearPoints();
  Commit(wall, kCommandId);
}

}  // namespace caldrix
