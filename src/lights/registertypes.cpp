#include "lights/registertypes.h"

#include <memory>

#include "accessories/accessorypathtrace.h"
#include "lights/light.h"
#include "lights/lightpage.h"
#include "lights/lighttool.h"
#include "lights/streetlight.h"
#include "lights/stringlight.h"
#include "lights/stringlightpage.h"
#include "lights/stringlighttool.h"
#include "lights/striplight.h"
#include "lights/striplightpage.h"
#include "lights/striplighttool.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

namespace {

// Path-traced pictures show a string light's cord and bulbs (glowing while it is lit).
class StripLightPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    if (auto* light = dynamic_cast<StripLight*>(&object))
      AddModel(light->model(), &object, scene, kPtMaskObjects);
  }
};

class StringLightPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    auto* light = dynamic_cast<StringLight*>(&object);
    if (!light) return;
    AddModel(light->cordModel(), &object, scene, kPtMaskObjects);
    AddModel(light->bulbModel(), &object, scene, kPtMaskObjects);
  }
};

}  // namespace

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
  registry.AttachFactory(StringLight::TypeId, &GetCreatorStringLight());
  RegisterPtObjectSource(StringLight::TypeId, std::make_unique<StringLightPtSource>());
  AttachCreationPage(StringLight::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new StringLightPropDlg(props, typeId);
  });
  AttachToolFactory(AddStringLightTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddStringLightTool>(index);
  });
  registry.AttachFactory(StripLight::TypeId, &GetCreatorStripLight());
  RegisterPtObjectSource(StripLight::TypeId, std::make_unique<StripLightPtSource>());
  AttachCreationPage(StripLight::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new StripLightPropDlg(props, typeId);
  });
  AttachToolFactory(AddStripLightTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddStripLightTool>(index);
  });
}

}  // namespace caldrix
