/*
 * Turns two clicked corners into one committed photo picture, checking the corners before any
 * object is created.
 */
#include "photo/photopicturetool.h"

#include <cmath>

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "photo/photopicture.h"

namespace caldrix {

namespace {

// Corners closer than this (inches) make no rectangle.
constexpr float kMinPictureSide = 0.5f;

}  // namespace

int32_t AddPhotoPictureTool::GetObjectTypeId() { return PhotoPicture::TypeId; }

std::vector<Prop>& AddPhotoPictureTool::GetDefaultProps() { return KindTemplate<PhotoPicture>(); }

bool AddPhotoPictureTool::FinishRectangle(const Point3& a, const Point3& b) {
  ObjectTable* table = GetObjectTable();
  if (!table) return false;
  // One short side is enough to refuse: corners 40 by 0.3 inches apart return false while the
  // table is still untouched.
  if (std::fabs(b.x - a.x) < kMinPictureSide || std::fabs(b.z - a.z) < kMinPictureSide) {
    return false;
  }
  auto* picture = dynamic_cast<PhotoPicture*>(table->CreateObject(PhotoPicture::TypeId));
  if (!picture) return false;
  picture->InitFromOutline(Rectangle(a, b), std::vector<int32_t>(4, 0));
  // Outline and picture are both set before Commit, so the committed object is complete.
  picture->ApplySettings(GetDefaultProps());
  Commit(picture, kCommandId);
  return true;
}

}  // namespace caldrix
