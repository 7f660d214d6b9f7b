#include "photo/photoedgingtool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "photo/photoedging.h"

namespace caldrix {

AddPhotoEdgingTool::AddPhotoEdgingTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddPhotoEdgingTool::GetObjectTypeId() { return PhotoEdging::TypeId; }

std::vector<Prop>& AddPhotoEdgingTool::GetDefaultProps() {
  PhotoEdging::BuildPropTemplate();
  return GetPropTemplate(PhotoEdging::TypeId);
}

void AddPhotoEdgingTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& list,
                                           const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, list, types, false);
  shape.UpdatePolyline(1, 0.0f);
}

void AddPhotoEdgingTool::Finish(bool closed) {
  ObjectTable* table = GetObjectTable();
  if (points_.size() < 2 || !table) {
    ClearPoints();
    return;
  }
  auto* edging = dynamic_cast<PhotoEdging*>(table->CreateObject(PhotoEdging::TypeId));
  if (!edging) {
    ClearPoints();
    return;
  }
  edging->InitFromLine(points_, pointTypes_, closed, GetDefaultProps());
  ClearPoints();
  Commit(edging, kCommandId);
}

}  // namespace caldrix
