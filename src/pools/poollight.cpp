/*
 * Builds the pool light on top of the garden light, mostly by calling the base and then adjusting
 * the result. The constructor and SetModel both turn terrain alignment off and surface snapping
 * on, and GetProps takes the snap row out of the list to match. The settings for new lights begin
 * as the garden light's rows, with the title and the model row made here.
 */
#include "pools/poollight.h"

#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

constexpr uint32_t kLightModelCaptionText = 6329;
constexpr int32_t kLightModelChooserType = 6;
constexpr const char* kLightLibraryTitle = "Pool Lights";
constexpr int32_t kLightListGroupText = 6525;
constexpr int32_t kLightListItemText = 5503;

Prop MakePoolLightModelRow(const std::string& path, int32_t optionsButton) {
  return Prop(Accessory::kModelPropId, path, kLightModelChooserType,
              GetResString(kLightModelCaptionText), PoolLight::kLibraryFolder, kLightLibraryTitle,
              PoolLight::TypeId, optionsButton);
}

}  // namespace

PoolLight::PoolLight(const ObjectRef& handle) : Light(handle) {
  alignToTerrain = false;
  snapToSurf = true;
}

// A copy of the garden light's rows made once, over the pool light library.
void PoolLight::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitlePropId));
  // The garden light's own list has to be filled before the next line copies from it.
  GetCreatorLight().BuildPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(Light::TypeId));
  PutProp(props, MakePoolLightModelRow(kDefaultModelPath, 0));
  RegisterPropTemplate(TypeId, &props);
}

Prop PoolLight::MakeModelRow(const std::string& path, int32_t optionsButton) const {
  std::string file = path;
  // Only the part before the first "*" or "|" is the file: "a.cxm|b*c" gives "a.cxm".
  if (const size_t cut = file.find_first_of("*|"); cut != std::string::npos) file.resize(cut);
  return MakePoolLightModelRow(file, optionsButton);
}

void PoolLight::SetModel(std::string_view path) {
  // Set before the base call, so the flags already hold while the new model is taken in.
  alignToTerrain = false;
  snapToSurf = true;
  Light::SetModel(path);
}

void PoolLight::Save(PersistStream& stream) {
  Light::Save(stream);
  stream.WriteInt("Version", kVersion);
}

// The light's reader takes the first "Version" and the light keys; the second "Version" is
// read past (a file without it loads the same).
void PoolLight::Load(PersistStream& stream) {
  Light::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  MarkDirty(kDirtyFull);
}

void PoolLight::GetProps(std::vector<Prop>& props) {
  Light::GetProps(props);
  // The index is negative when the base listed no such row, and then nothing is erased.
  const int snap = FindPropIndex(props, kSnapPropId);
  if (snap >= 0) props.erase(props.begin() + snap);
}

PropDlg* PoolLight::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PoolLightPropDlg(selection);
}

void PoolLight::AddToMaterialList(MaterialList& list) {
  AddModelToMaterialList(list, kLightListGroupText, kLightListItemText);
}

ControlCreator& GetCreatorPoolLight() {
  // Created at the first call; later calls return the same object.
  static KindCreator<PoolLight> creator("PoolLight");
  return creator;
}

}  // namespace caldrix
