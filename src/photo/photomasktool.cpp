#include "photo/photomasktool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "photo/photomask.h"

namespace caldrix {

AddPhotoMaskTool::AddPhotoMaskTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddPhotoMaskTool::GetObjectTypeId() { return PhotoMask::TypeId; }

std::vector<Prop>& AddPhotoMaskTool::GetDefaultProps() {
  PhotoMask::BuildPropTemplate();
  return GetPropTemplate(PhotoMask::TypeId);
}

void AddPhotoMaskTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& list,
                                         const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, list, types, true);
  shape.UpdatePolyline(1, 0.0f);
}

void AddPhotoMaskTool::Finish(bool closed) {
  ObjectTable* table = GetObjectTable();
  if (!closed || points_.size() < 3 || !table) {
    ClearPoints();
    return;
  }
  auto* mask = dynamic_cast<PhotoMask*>(table->CreateObject(PhotoMask::TypeId));
  if (!mask) {
    ClearPoints();
    return;
  }
  mask->InitFromOutline(points_, pointTypes_);
  ClearPoints();
  Commit(mask, kCommandId);
}

}  // namespace caldrix
