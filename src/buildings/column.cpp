/*
 * Builds columns as accessories with their own model library, titles and help topics. Both the
 * template and the page of a placed column start from the accessory's rows, lose the align row and
 * then get the column's model row in place of the accessory's. Placing a column reads the tool's
 * rows back through the accessory's own reader, so the row ids must stay the accessory's.
 */
#include "buildings/column.h"

#include <algorithm>

#include "accessories/accessorypage.h"
#include "accessories/accessorytool.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"

namespace caldrix {

namespace {

constexpr uint32_t kColumnAddTitleText = 6438;
constexpr uint32_t kColumnEditTitleText = 6445;
constexpr uint32_t kColumnModelCaptionText = 6329;
constexpr int32_t kColumnModelChooser = 6;
constexpr int32_t kColumnListGroupText = 6064;
constexpr int32_t kColumnListItemText = 6075;

// Keeps the accessory's model id, so the inherited code finds the chosen path; only the folder,
// captions and type differ.
Prop ColumnModelRow(const std::string& path, int32_t button) {
  return Prop(Accessory::kModelPropId, path, kColumnModelChooser, GetResString(kColumnModelCaptionText),
              Column::kLibraryFolder, GetResString(Column::kLibraryTitleText), Column::TypeId, button);
}

// A column is never aligned to the terrain, so the row would have no use.
void DropAlignRow(std::vector<Prop>& props) {
  std::erase_if(props, [](const Prop& row) { return row.id == Accessory::kAlignPropId; });
}

// The column page: the accessory's with the column's help topics.
class ColumnPropDlg : public AccessoryPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 134;
  static constexpr int32_t kToolHelpTopic = 16;
  using AccessoryPropDlg::AccessoryPropDlg;
  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
};

}  // namespace

Column::Column(const ObjectRef& handle) : Accessory(handle) { sliderMaxSize = kSliderMaxSize; }

void Column::InitFromTool(const Point3& point, const std::vector<Prop>& props) {
  const AccessoryToolSettings settings = ReadAccessoryToolSettings(props);
  const Point3 zero{0, 0, 0};
  Setup(settings.modelPath, point, zero, zero, settings.elevation, false, false, true);
}

void Column::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kColumnAddTitleText, kNameText), Prop::kTitle));
  // The accessory's template must be filled before it is copied, as no accessory may have been
  // used yet.
  GetCreatorAccessory().BuildPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(Accessory::TypeId));
  DropAlignRow(props);
  // The template passes button 0, while a placed column's page passes the materials button.
  PutProp(props, ColumnModelRow(kDefaultModel, 0));
  RegisterPropTemplate(TypeId, &props);
}

void Column::GetProps(std::vector<Prop>& props) {
  // The title goes in before the accessory's rows, so that it heads the list.
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kColumnEditTitleText, kNameText), Prop::kTitle));
  Accessory::GetProps(props);
  DropAlignRow(props);
  PutProp(props, ColumnModelRow(GetModelPath(), kMaterialsButtonId));
}

PropDlg* Column::CreatePropDlg(const std::vector<Object*>& selection) {
  return new ColumnPropDlg(selection);
}

void Column::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name = GetResString(kNameText);
}

void Column::AddToMaterialList(MaterialList& list) {
  AddModelToMaterialList(list, kColumnListGroupText, kColumnListItemText);
}

PropDlg* MakeColumnCreationPage(std::vector<Prop>* props, int32_t typeId) {
  return new ColumnPropDlg(props, typeId);
}

ControlCreator& GetCreatorColumn() {
  // Made at the first call and then shared by all callers, so the returned reference stays valid.
  static KindCreator<Column> creator("Column");
  return creator;
}

}  // namespace caldrix
