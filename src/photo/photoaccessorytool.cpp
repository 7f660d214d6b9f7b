#include "photo/photoaccessorytool.h"

#include "objects/proptemplates.h"
#include "photo/photoaccessory.h"

namespace caldrix {

int32_t AddPhotoAccessoryTool::GetObjectTypeId() { return PhotoAccessory::TypeId; }

std::vector<Prop>& AddPhotoAccessoryTool::GetDefaultProps() {
  // The kind's template itself: the model wizard sets its model row for the next accessory.
  PhotoAccessory::BuildPropTemplate();
  return GetPropTemplate(PhotoAccessory::TypeId);
}

}  // namespace caldrix
