/*
 * Implements a door as a wall object: its default model, plan symbol and elevation, its property
 * rows and its materials entry. BuildPropTemplate fills the shared rows for new doors, while
 * GetProps adds an existing door's own model and flip rows to those of WallObject.
 */
#include "buildings/door.h"

#include "buildings/wallobjectpage.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

constexpr uint32_t kDoorLibraryTitleText = 5310;
constexpr uint32_t kDoorNameText = 6443;
constexpr uint32_t kDoorAddTitleText = 6438;
constexpr uint32_t kDoorEditTitleText = 6445;
constexpr int32_t kDoorListGroupText = 6064;
constexpr int32_t kDoorListItemText = 6078;
constexpr int32_t kDoorCountUnit = 0;

}  // namespace

Door::Door(const ObjectRef& handle) : WallObject(handle, 2.0f, 480.0f) {
  modelPath = kDefaultModel;
  symbolPath = kDefaultSymbol;
  elevation = kDefaultElevation;
}

// Matches the plan symbol to the model: "Garage2" with a plain symbol gets the alternate one, and
// a later plain model drops a garage symbol again. Other custom symbols survive a plain model, and
// without a model path the current symbol stays.
std::string Door::GetDefaultSymbol(std::string_view modelPath, std::string_view current) {
  if (modelPath.empty()) return current.empty() ? std::string(kDefaultSymbol) : std::string(current);
  // Only the part after the last slash counts, so a folder named Garage does not switch the
  // symbol.
  const size_t slash = modelPath.find_last_of("\\/");
  const std::string_view name = slash == std::string_view::npos ? modelPath : modelPath.substr(slash + 1);
  const bool currentIsAlternate = (FindSubstringNoCase(current, "Garage") != std::string_view::npos);
  if ((FindSubstringNoCase(name, "Garage") != std::string_view::npos))
    return currentIsAlternate ? std::string(current) : std::string(kAlternateSymbol);
  if (current.empty() || currentIsAlternate) return kDefaultSymbol;
  return std::string(current);
}

void Door::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // Filled rows are kept, so a second call adds no duplicates.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kDoorAddTitleText, kDoorNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  // A temporary door is made just to read the default width and height.
  Door defaults{ObjectRef{-1, 0}};
  AppendTemplateRows(props, defaults.DefaultWidth(), defaults.DefaultHeight(), kDefaultElevation);
  PutModelRow(props, kDefaultModel, kLibraryFolder, kDoorLibraryTitleText, TypeId);
  AppendFlipTemplateRows(props, true);
  RegisterPropTemplate(TypeId, &props);
}

void Door::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kDoorEditTitleText, kDoorNameText), Prop::kTitle));
  WallObject::GetProps(props);
  PutModelRow(props, modelPath, kLibraryFolder, kDoorLibraryTitleText, TypeId);
  PutFlipRows(props, true);
}

PropDlg* Door::CreatePropDlg(const std::vector<Object*>& selection) {
  return new DoorPropDlg(selection);
}

void Door::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kDoorNameText);
  name = GetResString(kDoorNameText);
}

void Door::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListText(*this, kDoorListGroupText, kDoorListItemText, modelPath, 1.0f, kDoorCountUnit, 0.0f);
}

ControlCreator& GetCreatorDoor() {
  // Built on the first call; later calls return the same object.
  static KindCreator<Door> creator("Door");
  return creator;
}

}  // namespace caldrix
