/*
 * Builds the property pages for plant fills and plant rows, both on for selected objects and for a
 * property list used at creation. One shared page class does the work and is told apart by a table
 * of row ids; the two subclasses add their explode command, and the fill also links two of its own
 * rows. On each refresh the page folds the current kinds of all selected groups into one set of
 * flags, then shows, hides and enables rows from those flags and from the chosen tab. Edits go on
 * to the base dialog, except for tab switches, which change only what is visible, and the custom
 * size entry, which first asks for a value.
 */
#include "plants/plantgrouppage.h"

#include <algorithm>
#include <memory>

#include "foundation/text/stringtable.h"
#include "materials/custommaterialdlg.h"
#include "panels/uilistbox.h"
#include "panels/uilistboxstring.h"
#include "panels/uitabbar.h"
#include "plants/explodeplantgroupcmd.h"
#include "plants/plant.h"
#include "plants/plantdialogs.h"
#include "plants/plantfill.h"
#include "plants/plantgroup.h"
#include "plants/plantpage.h"
#include "plants/plantrow.h"
#include "platform/dialogids.h"
#include "scene/scene.h"
#include "ui/tabbar.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr int kGroupSymbolTab = 1;

// Filled by position, so the order must match the declaration of Ids and stay in step with
// kRowIds. The two -1 entries stand where the row table has heading and facing: a fill has neither
// row, and UpdateKindSection skips them on a negative id.
constexpr PlantGroupPropDlg::Ids kFillIds{PlantFill::kEditPointsRow,
                                          PlantFill::kPointTypeRow,
                                          PlantFill::kExplodeRow,
                                          PlantFill::kCurrentPlantRow,
                                          PlantFill::kEnabledRow,
                                          PlantFill::kModelRow,
                                          PlantFill::kMaterialsButton,
                                          -1,
                                          -1,
                                          PlantFill::kAlignRow,
                                          PlantFill::kNoLimitsRow,
                                          PlantFill::kSeasonRow,
                                          PlantFill::kClearanceRow,
                                          PlantFill::kTabsRow,
                                          PlantFill::kSymbolRow,
                                          PlantFill::kSymScaleRow,
                                          PlantFill::kSymWidthRow,
                                          PlantFill::kUseDefSymRow,
                                          PlantFill::kSizeRow,
                                          PlantFill::kModelRow,
                                          PlantFill::kSizeRow,
                                          31,
                                          63,
                                          242};

constexpr PlantGroupPropDlg::Ids kRowIds{PlantRow::kEditPointsRow,
                                         PlantRow::kPointTypeRow,
                                         PlantRow::kExplodeRow,
                                         PlantRow::kCurrentPlantRow,
                                         PlantRow::kEnabledRow,
                                         PlantRow::kModelRow,
                                         PlantRow::kMaterialsButton,
                                         PlantRow::kHeadingRow,
                                         PlantRow::kFacingRow,
                                         PlantRow::kAlignRow,
                                         PlantRow::kNoLimitsRow,
                                         PlantRow::kSeasonRow,
                                         PlantRow::kClearanceRow,
                                         PlantRow::kTabsRow,
                                         PlantRow::kSymbolRow,
                                         PlantRow::kSymScaleRow,
                                         PlantRow::kSymWidthRow,
                                         PlantRow::kUseDefSymRow,
                                         PlantRow::kSizeRow,
                                         PlantRow::kModelRow,
                                         PlantRow::kSizeRow,
                                         32,
                                         66,
                                         247};

// The plants of the selected groups' current kinds, by what they are made of.
struct CurrentKinds {
  // The flags start true because each group is ANDed in. A mix of picture and other plants ends
  // with noPictures and allPictures both false.
  bool allDensivo = true;
  bool allSeeds = true;
  bool noPictures = true;
  bool allPictures = true;
  // Only picture plants can clear this, so it stays true for groups without pictures and means
  // something only together with allPictures.
  bool allFacing = true;
  bool allEnabled = true;
  bool sameModel = true;
  std::vector<std::string> labels;
};

// Folds the current template of each selected group into one result and skips objects that are not
// plant groups. A template without a model or library entry counts as neither picture nor densivo.
CurrentKinds ClassifyCurrentKinds(const std::vector<Object*>& selection) {
  CurrentKinds kinds;
  std::string firstModel;
  bool first = true;
  for (Object* object : selection) {
    auto* group = dynamic_cast<PlantGroup*>(object);
    if (!group) continue;
    Plant& plant = group->CurrentTemplate();
    const PlantInfo* info =
        plant.model && plant.model->entry() ? &plant.model->entry()->info : nullptr;
    const bool picture = info && info->kind == kPlantPicture;
    const bool densivo = info && info->densivo;
    // A seed must also be densivo, so allSeeds can hold only where allDensivo does.
    const bool seed = densivo && info->kind == kPlantSeed;
    kinds.allDensivo = kinds.allDensivo && densivo;
    kinds.allSeeds = kinds.allSeeds && seed;
    kinds.noPictures = kinds.noPictures && !picture;
    kinds.allPictures = kinds.allPictures && picture;
    if (picture) kinds.allFacing = kinds.allFacing && plant.Facing;
    const bool plain = !picture && !densivo;
    // A picture or densivo plant clears the flag even when it is the only one selected. Plain
    // plants are compared with the first group's path: paths a, a, b clear it at the third group.
    if (!plain || (!first && plant.GetModelPath() != firstModel)) kinds.sameModel = false;
    if (first) firstModel = plant.GetModelPath();
    first = false;
    // The clamp keeps the index inside the eight kind slots whatever CurPlant holds.
    kinds.allEnabled = kinds.allEnabled &&
                       group->Kinds[static_cast<size_t>(std::clamp(group->CurPlant, 0, 7))].Enabled;
    const std::vector<std::string> labels = group->GetKindLabels();
    if (kinds.labels.empty()) {
      kinds.labels = labels;
    } else {
      for (size_t i = 0; i < labels.size() && i < kinds.labels.size(); ++i) {
        // The longer label wins per slot, so a kind disabled in one group shows as disabled for
        // all: "3" against "3 (disabled)" gives "3 (disabled)".
        if (labels[i].size() > kinds.labels[i].size()) kinds.labels[i] = labels[i];
      }
    }
  }
  // No group was seen, so the untouched all-true flags would claim things about plants that do not
  // exist. The replacement hides the season and clearance rows, keeps align shown and leaves the
  // kind rows enabled.
  if (first) kinds = CurrentKinds{false, false, true, false, false, true, false, {}};
  return kinds;
}

}  // namespace

PlantGroupPropDlg::PlantGroupPropDlg(const std::vector<Object*>& selection, const Ids& ids)
    : ShapePropDlg(selection, -1, -1, ids.editPoints, ids.pointType, -1), ids_(ids) {}

// The creation form gets a property list and no selection, which is why UpdateControls has to cope
// with an empty selection_.
PlantGroupPropDlg::PlantGroupPropDlg(std::vector<Prop>* props, int32_t typeId, const Ids& ids)
    : ShapePropDlg(props, typeId, -1, -1, ids.editPoints, ids.pointType, -1), ids_(ids) {}

// Answers null when the page has no such row, so callers test it first. The pointer goes into
// props_ and must not be kept across a change to that list.
const Prop* PlantGroupPropDlg::Row(int32_t id) const {
  const int index = FindPropIndex(props_, id);
  return index < 0 ? nullptr : &props_[static_cast<size_t>(index)];
}

UIControl* PlantGroupPropDlg::CreateControl(const Prop& prop, UIControl* owner) {
  if (prop.id == ids_.model) {
    // The plant chooser: the library plants by their names.
    const std::vector<std::string> parts = Prop::ParseList(prop.limits);
    std::vector<std::string> plants = ListLibraryPlants();
    // A kind's plant from another folder (the groups' default kinds) is listed too.
    if (!prop.value.empty() &&
        std::find(plants.begin(), plants.end(), prop.value) == plants.end()) {
      // Without this entry the list would not contain the row's present value. The exact text
      // comparison above keeps a library plant from being listed twice.
      plants.insert(plants.begin(), prop.value);
    }
    return new UIListBoxString(owner, prop.id, prop.value, parts.empty() ? "" : parts.front(),
                               plants, "", true);
  }
  return ShapePropDlg::CreateControl(prop, owner);
}

// The base class goes first so that the settings made here win. UpdateOwnRows reads only property
// rows and therefore runs before the early return, while everything after it needs selected groups
// to classify.
void PlantGroupPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  UpdateOwnRows();
  if (selection_.empty()) return;
  const CurrentKinds kinds = ClassifyCurrentKinds(selection_);
  ShowControls(kinds.allDensivo, ids_.season, ids_.season);
  ShowControls(kinds.allSeeds, ids_.clearance, ids_.clearance);
  ShowControls(kinds.noPictures, ids_.align, ids_.align);
  if (auto* list = dynamic_cast<UIListBox*>(FindControl(ids_.currentPlant))) {
    if (!kinds.labels.empty()) list->SetItems(kinds.labels);
  }
  UpdateKindSection(kinds.allEnabled, kinds.allPictures, kinds.allFacing);
  // The materials dialog is opened once for the whole selection, so the button needs every current
  // kind enabled and all of them on one shared plain model.
  EnableControls(kinds.allEnabled && kinds.sameModel, ids_.materialsButton, ids_.materialsButton);
  // Runs after all the showing and hiding, so one layout pass covers every change above, and only
  // when the window is visible.
  if (layoutRequested && GetWnd() && GetWnd()->IsVisible()) Layout();
}

// Expects flags folded over the whole selection. Order matters: the wide enable over the kind rows
// comes first, and the narrower rules for the symbol and heading rows then override it.
void PlantGroupPropDlg::UpdateKindSection(bool enabled, bool allPictures, bool allFacing) {
  auto* tabs = dynamic_cast<UITabbar*>(FindControl(ids_.tabs));
  const bool symbolTab = tabs && tabs->tabbar().current == kGroupSymbolTab;
  const Prop* useDefault = Row(ids_.useDefSym);
  // The symbol can be chosen only on its tab and with the default symbol switched off. A missing
  // tab bar or a missing row counts as no.
  const bool symbolEnabled = symbolTab && useDefault && useDefault->value == "0";
  EnableControls(enabled, ids_.firstKindRow, ids_.lastKindRow);
  EnableControls(symbolEnabled && enabled, ids_.symbol, ids_.symbol);
  ShowControls(!symbolTab, ids_.model, ids_.model);
  ShowControls(!symbolTab, ids_.noLimits, ids_.noLimits);
  ShowControls(symbolTab, ids_.useDefSym, ids_.useDefSym);
  // Takes a range of ids, so the symbol rows must keep their ids together from symbol to symWidth.
  ShowControls(symbolTab, ids_.symbol, ids_.symWidth);
  if (ids_.heading >= 0) {
    ShowControls(!symbolTab && allPictures, ids_.heading, ids_.heading);
    ShowControls(!symbolTab && allPictures, ids_.facing, ids_.facing);
    // Heading is locked only when every current kind is a picture with Facing set. With two
    // pictures, one facing and one not, allFacing is false and the row stays editable.
    EnableControls(enabled && !(allPictures && allFacing), ids_.heading, ids_.heading);
  }
}

void PlantGroupPropDlg::OnControlNotify(int32_t id) {
  if (id == ids_.explode) {
    Explode();
  } else if (id == ids_.materialsButton) {
    if (!selection_.empty()) EditCustomMaterials(kCustomMaterialDialog, selection_);
  } else if (id == ids_.tabs || id == ids_.useDefSym) {
    // Both rows decide which others are visible or enabled, so the whole page is refreshed.
    UpdateControls();
  } else {
    ShapePropDlg::OnControlNotify(id);
    UpdateControls();
  }
}

void PlantGroupPropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  // The tab is a state of the page and not a property of the plants, so nothing is passed on as an
  // edit.
  if (id == ids_.tabs) {
    UpdateControls();
    return;
  }
  std::string value = text;
  // The entry is recognised by its displayed text, so it must be compared with the same string
  // resource that names it. The building test keeps the dialog from opening while the controls are
  // being filled.
  if (id == ids_.size && !building && text == GetResString(Plant::kCustomSizeTextId)) {
    // The list's last entry asks for a size of the user's own.
    const Prop* row = Row(ids_.size);
    PlantSizeDlg dialog(row ? row->value : std::string());
    if (dialog.DoModal() != platform::kIdOk) {
      // Cancelling refreshes the page and returns before any edit is made, so the entry's own text
      // never reaches the property as a size.
      UpdateControls();
      return;
    }
    // An empty answer is passed on as a line break, which keeps it distinct from an empty string.
    value = dialog.sizeText.empty() ? "\n" : dialog.sizeText;
    if (auto* list = dynamic_cast<UIListBoxString*>(FindControl(ids_.size))) {
      list->SelectText(value);
    }
  }
  // Names PropDlg directly, so any handling of this call in ShapePropDlg is bypassed.
  PropDlg::OnControl(id, value, final);
}

PlantFillPropDlg::PlantFillPropDlg(const std::vector<Object*>& selection)
    : PlantGroupPropDlg(selection, kFillIds) {}

PlantFillPropDlg::PlantFillPropDlg(std::vector<Prop>* props, int32_t typeId)
    : PlantGroupPropDlg(props, typeId, kFillIds) {}

void PlantFillPropDlg::UpdateOwnRows() {
  const Prop* evenly = Row(PlantFill::kSpaceEvenlyRow);
  // Offset rows can be edited only while even spacing is "1"; any other value, or no such row,
  // disables it.
  EnableControls(evenly && evenly->value == "1", PlantFill::kOffsetRowsRow,
                 PlantFill::kOffsetRowsRow);
}

namespace {

// The selected objects of the design, and the explode command over them filed for undo.
template <typename Command>
void RunExplode(Scene* scene) {
  if (!scene) return;
  std::vector<Object*> selected;
  scene->GetSelectedObjects(selected, false);
  if (selected.empty()) return;
  auto command = std::make_unique<Command>(*scene, selected);
  if (UiHost* host = GetUiHost()) {
    // The host takes ownership of the command here. Without a host the command runs once and is
    // destroyed on return, so nothing is left to undo.
    host->ExecuteCommand(std::move(command));
  } else {
    command->Do();
  }
}

}  // namespace

// Works on what is selected in the design scene at the moment of the click, not on the selection
// the page was built with.
void PlantFillPropDlg::Explode() { RunExplode<ExplodePlantFillCmd>(DesignScene()); }

PlantRowPropDlg::PlantRowPropDlg(const std::vector<Object*>& selection)
    : PlantGroupPropDlg(selection, kRowIds) {}

PlantRowPropDlg::PlantRowPropDlg(std::vector<Prop>* props, int32_t typeId)
    : PlantGroupPropDlg(props, typeId, kRowIds) {}

void PlantRowPropDlg::Explode() { RunExplode<ExplodePlantRowCmd>(DesignScene()); }

// The page is created with new and no owner is set here, so the caller has to see to its release.
PropDlg* MakePlantFillCreationPage(std::vector<Prop>* props, int32_t typeId) {
  return new PlantFillPropDlg(props, typeId);
}

PropDlg* MakePlantRowCreationPage(std::vector<Prop>* props, int32_t typeId) {
  return new PlantRowPropDlg(props, typeId);
}

}  // namespace caldrix
