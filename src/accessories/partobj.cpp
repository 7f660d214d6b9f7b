/*
 * Makes the part object out of the accessory by changing little more than its property rows, flags
 * and slider range. The creator fills the template that new parts start from, while GetProps()
 * lists the rows of a placed part. Both let the accessory supply its rows first and then put in
 * the model row from MakePartModelRow(), which limits the chooser to the part library.
 */
#include "accessories/partobj.h"

#include "accessories/partpage.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "models/model.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr uint32_t kPartEditTitleText = 6445;
constexpr uint32_t kPartModelCaptionText = 6329;
constexpr int32_t kPartModelChooserType = 6;

class CreatorPartObj : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new PartObj(handle); }
  int32_t GetTypeId() const override { return PartObj::TypeId; }
  const char* GetTypeName() const override { return "PartObj"; }
  // The accessory's rows under the part's title, the model chooser over the part library.
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(PartObj::TypeId);
    // The template is filled once; later calls leave it alone.
    if (!props.empty()) return;
    props.push_back(MakeTemplateTitle(GetResString(PartObj::kLabelText), PartObj::kTitlePropId));
    // The accessory's template must be filled before its rows are appended here.
    GetCreatorAccessory().BuildPropTemplate();
    AppendBaseTemplate(props, GetPropTemplate(Accessory::TypeId));
    PutProp(props, MakePartModelRow(PartObj::kDefaultPartPath, 0));
    RegisterPropTemplate(PartObj::TypeId, &props);
  }
};

}  // namespace

Prop MakePartModelRow(const std::string& path, int32_t optionsButton) {
  // The library title of the chooser is empty for parts.
  return Prop(Accessory::kModelPropId, path, kPartModelChooserType,
              GetResString(kPartModelCaptionText), PartObj::kLibraryFolder, std::string(),
              PartObj::TypeId, optionsButton);
}

PartObj::PartObj(const ObjectRef& handle) : Accessory(handle) {
  sliderMaxSize = kSliderMaxSize;
  // Cleared after the Accessory constructor has run, so its flags are already set.
  flags &= ~kClearedFlags;
}

void PartObj::GetProps(std::vector<Prop>& props) {
  // Only an empty list gets the title, so rows already begun by a caller stay in front.
  if (props.empty()) {
    props.emplace_back(kTitlePropId, FormatResString(kPartEditTitleText, kLabelText), Prop::kTitle);
  }
  Accessory::GetProps(props);
  PutProp(props, MakePartModelRow(GetModelPath(), kMaterialsButtonId));
}

PropDlg* PartObj::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PartPropDlg(selection);
}

void PartObj::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  // A part without a model has an empty name and is shown by its label text alone.
  name = model() ? model()->GetSourcePath() : std::string();
  textId = static_cast<int32_t>(kLabelText);
}

ControlCreator& GetCreatorPartObj() {
  static CreatorPartObj creator;
  return creator;
}

}  // namespace caldrix
