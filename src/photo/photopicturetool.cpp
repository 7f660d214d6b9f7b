#include "photo/photopicturetool.h"

#include <cmath>

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "photo/photopicture.h"

namespace caldrix {

namespace {

// Corners closer than this (inches) make no rectangle.
constexpr float kMinPictureSide = 0.5f;

}  // namespace

AddPhotoPictureTool::AddPhotoPictureTool(int toolIndex) : AddShapeTool(toolIndex) {}

std::vector<Point3> AddPhotoPictureTool::Rectangle(const Point3& a, const Point3& b) {
  return {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}};
}

int32_t AddPhotoPictureTool::GetObjectTypeId() { return PhotoPicture::TypeId; }

std::vector<Prop>& AddPhotoPictureTool::GetDefaultProps() {
  PhotoPicture::BuildPropTemplate();
  return GetPropTemplate(PhotoPicture::TypeId);
}

void AddPhotoPictureTool::OnPointAdded() {
  if (points_.size() >= 2) Finish(true);
}

void AddPhotoPictureTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& list,
                                            const std::vector<int32_t>& /*types*/) {
  if (list.size() < 2) {
    shape.SetFromPoints(Matrix::Identity, list, std::vector<int32_t>(list.size(), 0), false);
  } else {
    const std::vector<Point3> corners = Rectangle(list.front(), list.back());
    shape.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(4, 0), true);
  }
  shape.UpdatePolyline(1, 0.0f);
}

void AddPhotoPictureTool::Finish(bool /*closed*/) {
  ObjectTable* table = GetObjectTable();
  if (points_.size() < 2 || !table) {
    ClearPoints();
    return;
  }
  const Point3 a = points_.front(), b = points_.back();
  ClearPoints();
  if (std::fabs(b.x - a.x) < kMinPictureSide || std::fabs(b.z - a.z) < kMinPictureSide) return;
  auto* picture = dynamic_cast<PhotoPicture*>(table->CreateObject(PhotoPicture::TypeId));
  if (!picture) return;
  picture->InitFromOutline(Rectangle(a, b), std::vector<int32_t>(4, 0));
  picture->ApplySettings(GetDefaultProps());
  Commit(picture, kCommandId);
}

}  // namespace caldrix
