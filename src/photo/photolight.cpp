#include "photo/photolight.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "persist/settings.h"

namespace caldrix {

namespace {

class CreatorPhotoLight : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new PhotoLight(handle); }
  int32_t GetTypeId() const override { return PhotoLight::TypeId; }
  const char* GetTypeName() const override { return "PhotoLight"; }
  void BuildPropTemplate() override { PhotoLight::BuildPropTemplate(); }
};

}  // namespace

PhotoLight::PhotoLight(const ObjectRef& handle) : PhotoModel<Light>(handle) {}

void PhotoLight::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitlePropId));
  PhotoAccessory::BuildPropTemplate();
  // A copy of the garden light's rows: the light settings of the garden light tool, made
  // once, with this kind's model chooser.
  GetCreatorLight().BuildPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(Light::TypeId));
  PutProp(props, MakeLightModelRow(Light::kDefaultModelPath, TypeId, 0));
  RegisterPropTemplate(TypeId, &props);
}

bool PhotoLight::LightsOn() {
  const Settings* settings = Settings::Global();
  if (!settings) return false;
  return settings->PhotoTimeOfDay == 1 ? settings->PhotoLights1 : settings->PhotoLights0;
}

Prop PhotoLight::MakeModelRow(const std::string& path, int32_t optionsButton) const {
  return MakeLightModelRow(path, TypeId, optionsButton);
}

void PhotoLight::Save(PersistStream& stream) {
  Light::Save(stream);
  stream.WriteInt("PhotoLightVersion", kVersion);
  SaveOrder(stream);
}

void PhotoLight::Load(PersistStream& stream) {
  Light::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoLightVersion", version);
  LoadOrder(stream);
}

void PhotoLight::Draw() {
  if (!model()) return;
  // The photograph's lighting, not the design's hour, switches a photo light.
  light.Draw(LightsOn());
  Accessory::Draw();
}

ControlCreator& GetCreatorPhotoLight() {
  static CreatorPhotoLight creator;
  return creator;
}

}  // namespace caldrix
