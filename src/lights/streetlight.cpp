#include "lights/streetlight.h"

#include "foundation/text/stringtable.h"
#include "lights/lightpage.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"

namespace caldrix {

namespace {

constexpr uint32_t kStreetModelCaptionText = 6329;
constexpr int32_t kStreetModelChooserType = 6;

Prop MakeStreetLightModelRow(const std::string& path, int32_t optionsButton) {
  return Prop(Accessory::kModelPropId, path, kStreetModelChooserType,
              GetResString(kStreetModelCaptionText), StreetLight::kLibraryFolder,
              GetResString(StreetLight::kLibraryTitleText), StreetLight::TypeId, optionsButton);
}

class CreatorStreetLight : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new StreetLight(handle); }
  int32_t GetTypeId() const override { return StreetLight::TypeId; }
  const char* GetTypeName() const override { return "StreetLight"; }
  // A copy of the garden light's rows made once: later changes of the light tool's settings
  // do not reach it.
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(StreetLight::TypeId);
    if (!props.empty()) return;
    props.push_back(
        MakeTemplateTitle(GetResString(StreetLight::kNameText), StreetLight::kTitlePropId));
    GetCreatorLight().BuildPropTemplate();
    AppendBaseTemplate(props, GetPropTemplate(Light::TypeId));
    PutProp(props, MakeStreetLightModelRow(StreetLight::kDefaultModelPath, 0));
    RegisterPropTemplate(StreetLight::TypeId, &props);
  }
};

}  // namespace

Prop StreetLight::MakeModelRow(const std::string& path, int32_t optionsButton) const {
  return MakeStreetLightModelRow(path, optionsButton);
}

PropDlg* StreetLight::CreatePropDlg(const std::vector<Object*>& selection) {
  return new StreetLightPropDlg(selection);
}

void StreetLight::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kRoadText = 7238;
  constexpr int32_t kStreetLightText = 8206;
  AddModelToMaterialList(list, kRoadText, kStreetLightText);
}

ControlCreator& GetCreatorStreetLight() {
  static CreatorStreetLight creator;
  return creator;
}

}  // namespace caldrix
