/*
 * Defines what a photo accessory adds to the accessory it derives from: a property template with
 * its own title, a saved drawing order and a display name. The template is built once per kind and
 * then shared, while saving and loading run the accessory's part first and the order last.
 */
#include "photo/photoaccessory.h"

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "models/model.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"

namespace caldrix {

namespace {

constexpr uint32_t kEditTitleText = 6445;

}  // namespace

PhotoAccessory::PhotoAccessory(const ObjectRef& handle) : PhotoModel<Accessory>(handle) {}

void PhotoAccessory::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The tool asks for the template repeatedly. A filled one is left alone, so no rows are doubled
  // and a model row set since then survives.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitlePropId));
  BuildPhotoObjectPropTemplate();
  // The accessory's own template has to be built before its rows are appended below.
  GetCreatorAccessory().BuildPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(Accessory::TypeId));
  // The model chooser of this kind: the accessory library, remembered for photo accessories
  // (the model wizard sets this row for the next photo accessory).
  const int index = FindPropIndex(props, kModelPropId);
  if (index >= 0) props[static_cast<size_t>(index)].int1 = TypeId;
  RegisterPropTemplate(TypeId, &props);
}

void PhotoAccessory::Save(PersistStream& stream) {
  Accessory::Save(stream);
  stream.WriteInt("PhotoAccessoryVersion", kVersion);
  SaveOrder(stream);
}

void PhotoAccessory::Load(PersistStream& stream) {
  Accessory::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoAccessoryVersion", version);
  LoadOrder(stream);
}

void PhotoAccessory::GetProps(std::vector<Prop>& props) {
  // A caller that has already put rows in the list, such as its own title, gets no second title.
  if (props.empty())
    props.emplace_back(kTitlePropId, FormatResString(kEditTitleText, kNameText), Prop::kTitle);
  PhotoModel<Accessory>::GetProps(props);
}

void PhotoAccessory::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = model() ? model()->GetSourcePath() : std::string();
  textId = static_cast<int32_t>(kNameText);
}

ControlCreator& GetCreatorPhotoAccessory() {
  static KindCreator<PhotoAccessory> creator("PhotoAccessory");
  return creator;
}

}  // namespace caldrix
