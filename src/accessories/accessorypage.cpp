#include "accessories/accessorypage.h"

#include <algorithm>
#include <memory>

#include "accessories/accessory.h"
#include "accessories/movieimport.h"
#include "accessories/moviewizard.h"
#include "library/uimodel.h"
#include "materials/custommaterialdlg.h"
#include "objects/object.h"
#include "panels/setpropcmd.h"
#include "platform/text.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

// A check row's merged value: ticked, or undecided across the selection (empty).
bool TickedOrUndecided(const Prop* row) { return row && row->value != "0"; }

// The selected accessories whose models have movie screens. Photo accessories are accessories
// too, though their type descends from the photo objects'.
std::vector<Object*> WithMovieScreens(const std::vector<Object*>& selection) {
  std::vector<Object*> screens;
  for (Object* object : selection) {
    auto* accessory = dynamic_cast<Accessory*>(object);
    if (accessory && accessory->moviePlayer) screens.push_back(object);
  }
  return screens;
}

// Whether a selected accessory carries cloth flags, which the wind row is for.
bool WithCloth(const std::vector<Object*>& selection) {
  return std::any_of(selection.begin(), selection.end(), [](Object* object) {
    auto* accessory = dynamic_cast<Accessory*>(object);
    return accessory && !accessory->cloths.empty();
  });
}

// Whether the selected accessories all show one model: only then one materials list serves
// them all.
bool ShowOneModel(const std::vector<Object*>& selection) {
  const Accessory* first = nullptr;
  for (Object* object : selection) {
    const auto* accessory = dynamic_cast<const Accessory*>(object);
    if (!accessory) continue;
    if (!first) {
      first = accessory;
    } else if (!platform::EqualsNoCase(first->GetModelPath(), accessory->GetModelPath())) {
      return false;
    }
  }
  return true;
}

}  // namespace

AccessoryPropDlg::AccessoryPropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
}

AccessoryPropDlg::AccessoryPropDlg(std::vector<Prop>* props, int32_t typeId) {
  ConstructForProps(props, typeId);
}

const Prop* AccessoryPropDlg::Row(int32_t id) const {
  const int index = FindPropIndex(props_, id);
  return index < 0 ? nullptr : &props_[static_cast<size_t>(index)];
}

void AccessoryPropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  UpdateControls();
}

void AccessoryPropDlg::UpdateControls() {
  UIControl* snapBox = FindControl(Accessory::kSnapPropId);
  UIControl* alignBox = FindControl(Accessory::kAlignPropId);
  bool alignEnabled = false;
  if (snapBox && alignBox) {
    bool absolute = false;
    for (Object* object : selection_) absolute = absolute || object->IsAbsoluteHeight();
    alignEnabled = !TickedOrUndecided(Row(Accessory::kSnapPropId)) && !absolute;
    alignBox->Enable(alignEnabled);
  }
  // While the terrain decides pitch and roll they cannot be typed.
  const bool terrainAngles = alignEnabled && TickedOrUndecided(Row(Accessory::kAlignPropId));
  EnableControls(!terrainAngles, Accessory::kAngleXPropId, Accessory::kAngleXPropId);
  EnableControls(!terrainAngles, Accessory::kAngleZPropId, Accessory::kAngleZPropId);
  // The wind row shows for selections with cloth flags, the movie rows for those with a
  // movie screen.
  ShowControls(WithCloth(selection_), Accessory::kWindPropId, Accessory::kWindPropId);
  ShowControls(!WithMovieScreens(selection_).empty(), Accessory::kMoviePropId,
               Accessory::kImportPropId);
  if (auto* model = dynamic_cast<UIModel*>(FindControl(Accessory::kModelPropId));
      model && !selection_.empty()) {
    model->options().EnableEditMaterials(ShowOneModel(selection_));
  }
}

void AccessoryPropDlg::OnButton(int32_t id) {
  if (id == Accessory::kMaterialsButtonId && !selection_.empty()) {
    EditCustomMaterials(kCustomMaterialDialog, selection_);
  }
  if (id == Accessory::kImportPropId) ImportMovieForSelection();
}

void AccessoryPropDlg::ImportMovieForSelection() {
  std::string path;
  if (!RunMovieImportWizard(this, path)) return;
  const std::vector<Object*> screens = WithMovieScreens(selection_);
  UiHost* host = GetUiHost();
  if (host && !screens.empty())
    host->ExecuteCommand(std::make_unique<SetPropCmd>(screens, Accessory::kMoviePropId, path));
  // The movie list now offers the new movie.
  MergeProps();
  BuildControls();
  RefreshControls();
  Layout();
}

PropDlg* MakeAccessoryPropDlg(const std::vector<Object*>& selection) {
  return new AccessoryPropDlg(selection);
}

PropDlg* MakeAccessoryCreationPage(std::vector<Prop>* props, int32_t typeId) {
  return new AccessoryPropDlg(props, typeId);
}

}  // namespace caldrix
