#include "lights/registertypes.h"

#include <memory>

#include "accessories/accessorypathtrace.h"
#include "lights/light.h"
#include "lights/lightpage.h"
#include "lights/lighttool.h"
#include "lights/streetlight.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterLights(CreatorRegistry& registry) {
  registry.AttachFactory(Light::TypeId, &GetCreatorLight());
  // Path-traced pictures show the fixtures as accessories.
  RegisterPtObjectSource(Light::TypeId, MakeAccessoryPtSource());
  RegisterPtObjectSource(StreetLight::TypeId, MakeAccessoryPtSource());
  AttachCreationPage(Light::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new LightPropDlg(props, typeId);
  });
  AttachToolFactory(AddLightTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddLightTool>(index);
  });
  registry.AttachFactory(StreetLight::TypeId, &GetCreatorStreetLight());
  AttachCreationPage(StreetLight::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new StreetLightPropDlg(props, typeId);
  });
  AttachToolFactory(AddStreetLightTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddStreetLightTool>(index);
  });
}

}  // namespace caldrix
