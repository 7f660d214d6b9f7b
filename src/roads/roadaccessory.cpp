/*
 * Defines the road accessory as a thin layer over the plain accessory: the base lists its rows,
 * then this code puts in a model row that browses the road library. One row builder serves both
 * the settings template, with the default model and button id 0, and a placed object, with its own
 * path and the materials button. The rest supplies the object's name, page, materials list entry
 * and creator.
 */
#include "roads/roadaccessory.h"

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "roads/roadaccessorypage.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

constexpr uint32_t kAccessoryEditTitleText = 6445;
constexpr uint32_t kAccessoryModelCaptionText = 6329;
constexpr uint32_t kAccessoryChooserTitleText = 8106;
constexpr int32_t kAccessoryModelChooserType = 6;
constexpr int32_t kAccessoryListGroupText = 7238;
constexpr int32_t kAccessoryListItemText = 8207;

}  // namespace

Prop MakeRoadAccessoryModelRow(const std::string& path, int32_t optionsButton) {
  return Prop(Accessory::kModelPropId, path, kAccessoryModelChooserType, GetResString(kAccessoryModelCaptionText),
              RoadAccessory::kLibraryFolder, GetResString(kAccessoryChooserTitleText), RoadAccessory::TypeId,
              optionsButton);
}

void RoadAccessory::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A template that already has rows is left alone, so a second call adds nothing.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitlePropId));
  GetCreatorAccessory().BuildPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(Accessory::TypeId));
  PutProp(props, MakeRoadAccessoryModelRow(kDefaultModel, 0));
  RegisterPropTemplate(TypeId, &props);
}

void RoadAccessory::GetProps(std::vector<Prop>& props) {
  // Only an empty list gets the title, so a caller that has already begun its list keeps its own
  // heading.
  if (props.empty())
    props.emplace_back(kTitlePropId, FormatResString(kAccessoryEditTitleText, kNameText), Prop::kTitle);
  Accessory::GetProps(props);
  PutProp(props, MakeRoadAccessoryModelRow(GetModelPath(), kMaterialsButtonId));
}

PropDlg* RoadAccessory::CreatePropDlg(const std::vector<Object*>& selection) {
  return new RoadAccessoryPropDlg(selection);
}

void RoadAccessory::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = GetSourcePath();
  textId = static_cast<int32_t>(kNameText);
}

void RoadAccessory::AddToMaterialList(MaterialList& list) {
  AddModelToMaterialList(list, kAccessoryListGroupText, kAccessoryListItemText);
}

ControlCreator& GetCreatorRoadAccessory() {
  // Built on the first call; later calls return the same object.
  static KindCreator<RoadAccessory> creator("RoadAccessory");
  return creator;
}

}  // namespace caldrix
