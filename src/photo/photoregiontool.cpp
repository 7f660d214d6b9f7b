#include "photo/photoregiontool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "photo/photoregion.h"

namespace caldrix {

AddPhotoRegionTool::AddPhotoRegionTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddPhotoRegionTool::GetObjectTypeId() { return PhotoRegion::TypeId; }

std::vector<Prop>& AddPhotoRegionTool::GetDefaultProps() {
  PhotoRegion::BuildPropTemplate();
  return GetPropTemplate(PhotoRegion::TypeId);
}

void AddPhotoRegionTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& list,
                                           const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, list, types, true);
  shape.UpdatePolyline(1, 0.0f);
}

void AddPhotoRegionTool::Finish(bool closed) {
  ObjectTable* table = GetObjectTable();
  if (!closed || points_.size() < 3 || !table) {
    ClearPoints();
    return;
  }
  auto* region = dynamic_cast<PhotoRegion*>(table->CreateObject(PhotoRegion::TypeId));
  if (!region) {
    ClearPoints();
    return;
  }
  region->InitFromOutline(points_, pointTypes_);
  region->ApplySettings(GetDefaultProps());
  ClearPoints();
  Commit(region, kCommandId);
}

}  // namespace caldrix
