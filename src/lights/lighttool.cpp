#include "lights/lighttool.h"

#include "lights/light.h"
#include "lights/streetlight.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"

namespace caldrix {

int32_t AddLightTool::GetObjectTypeId() { return Light::TypeId; }

std::vector<Prop>& AddLightTool::GetDefaultProps() {
  // Shared by every light tool of the session, so the page's settings carry over.
  static std::vector<Prop> defaults;
  if (defaults.empty()) {
    GetCreatorLight().BuildPropTemplate();
    defaults = GetPropTemplate(Light::TypeId);
  }
  return defaults;
}

void AddLightTool::ApplySettings(const Point3& point) {
  auto* light = dynamic_cast<Light*>(preview());
  if (!light) return;
  // Model, elevation and sticking to surfaces as for any accessory, then the light settings.
  AddAccessoryTool::ApplySettings(point);
  light->light.Setup(light, GetDefaultProps());
}

int32_t AddStreetLightTool::GetObjectTypeId() { return StreetLight::TypeId; }

std::vector<Prop>& AddStreetLightTool::GetDefaultProps() {
  static std::vector<Prop> defaults;
  if (defaults.empty()) {
    GetCreatorStreetLight().BuildPropTemplate();
    defaults = GetPropTemplate(StreetLight::TypeId);
  }
  return defaults;
}

void AddStreetLightTool::ApplySettings(const Point3& point) {
  if (auto* light = dynamic_cast<StreetLight*>(preview())) light->Setup(point, GetDefaultProps());
}

}  // namespace caldrix
