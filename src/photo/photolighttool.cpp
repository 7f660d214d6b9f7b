/*
 * Gives the accessory tool the photo light's type and template, and sets up the preview's light
 * from those rows once model and elevation are applied.
 */
#include "photo/photolighttool.h"

#include "objects/proptemplates.h"
#include "photo/photolight.h"

namespace caldrix {

int32_t AddPhotoLightTool::GetObjectTypeId() { return PhotoLight::TypeId; }

std::vector<Prop>& AddPhotoLightTool::GetDefaultProps() { return KindTemplate<PhotoLight>(); }

void AddPhotoLightTool::ApplySettings(const Point3& point) {
  // Without a photo light as preview, nothing is applied.
  auto* light = dynamic_cast<PhotoLight*>(preview());
  if (!light) return;
  AddPhotoAccessoryTool::ApplySettings(point);
  light->light.Setup(light, GetDefaultProps());
}

}  // namespace caldrix
