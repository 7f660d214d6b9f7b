/*
 * Defines the window as a kind of wall object, with its default model, symbol and elevation, its
 * property rows, its material list entry and its creator. BuildPropTemplate fills the shared rows
 * for a new window from defaults, while GetProps fills a list from an existing one.
 * GetDefaultSymbol chooses a plan symbol to suit a model, keeping the current symbol where it
 * already fits.
 */
#include "buildings/window.h"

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

constexpr uint32_t kWindowLibraryTitleText = 5341;
constexpr uint32_t kWindowNameText = 6485;
constexpr uint32_t kWindowAddTitleText = 6438;
constexpr uint32_t kWindowEditTitleText = 6445;
constexpr int32_t kWindowListGroupText = 6064;
constexpr int32_t kWindowListItemText = 6109;
constexpr int32_t kWindowCountUnit = 0;

}  // namespace

Window::Window(const ObjectRef& handle) : WallObject(handle, 2.0f, 240.0f) {
  modelPath = kDefaultModel;
  symbolPath = kDefaultSymbol;
  elevation = kDefaultElevation;
}

std::string Window::GetDefaultSymbol(std::string_view modelPath, std::string_view current) {
  if (modelPath.empty()) return current.empty() ? std::string(kDefaultSymbol) : std::string(current);
  // Only the name after the last slash of either kind is searched, so a folder with the word in
  // its name does not make the model an awning. The current symbol is searched with its whole
  // path.
  const size_t slash = modelPath.find_last_of("\\/");
  const std::string_view name = slash == std::string_view::npos ? modelPath : modelPath.substr(slash + 1);
  const bool currentIsAlternate = (FindSubstringNoCase(current, "Awning") != std::string_view::npos);
  if ((FindSubstringNoCase(name, "Awning") != std::string_view::npos))
    return currentIsAlternate ? std::string(current) : std::string(kAlternateSymbol);
  // An awning symbol does not carry over to another kind of model, but any other symbol in use is
  // kept rather than reset to the default.
  if (current.empty() || currentIsAlternate) return kDefaultSymbol;
  return std::string(current);
}

void Window::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is shared and filled once; a second pass would append every row again.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kWindowAddTitleText, kWindowNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  // A temporary window, needed only because the default width and height are asked of an object.
  Window defaults{ObjectRef{-1, 0}};
  AppendTemplateRows(props, defaults.DefaultWidth(), defaults.DefaultHeight(), kDefaultElevation);
  PutModelRow(props, kDefaultModel, kLibraryFolder, kWindowLibraryTitleText, TypeId);
  AppendFlipTemplateRows(props, false);
  RegisterPropTemplate(TypeId, &props);
}

void Window::GetProps(std::vector<Prop>& props) {
  // The title goes in only when the list is still empty, so rows already there keep their heading.
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kWindowEditTitleText, kWindowNameText), Prop::kTitle));
  WallObject::GetProps(props);
  PutModelRow(props, modelPath, kLibraryFolder, kWindowLibraryTitleText, TypeId);
  PutFlipRows(props, false);
}

PropDlg* Window::CreatePropDlg(const std::vector<Object*>& selection) {
  return new WindowPropDlg(selection);
}

void Window::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kWindowNameText);
  name = GetResString(kWindowNameText);
}

void Window::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListText(*this, kWindowListGroupText, kWindowListItemText, modelPath, 1.0f, kWindowCountUnit, 0.0f);
}

// The creator is built on the first call, and every later call returns the same one.
ControlCreator& GetCreatorWindow() {
  static KindCreator<Window> creator("Window");
  return creator;
}

}  // namespace caldrix
