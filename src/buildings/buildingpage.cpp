/*
 * Runs the property page of houses and keeps its rows, the houses' editMode and the view's current
 * tool in step. Five toggles pair an edit mode with a tool; they exclude one another and point
 * editing. A click either switches a mode or goes to the base class, and both ways end in
 * UpdateControls, which settles the mode, writes it back to the houses and then applies the row
 * rules group by group. Whatever changes the layout only raises layoutRequested, and Create and
 * OnControlNotify act on it afterwards.
 */
#include "buildings/buildingpage.h"

#include <algorithm>
#include <string>

#include "buildings/building.h"
#include "buildings/buildingedgetools.h"
#include "buildings/rooftypetool.h"
#include "buildings/trimtool.h"
#include "foundation/log.h"
#include "objects/objecttable.h"
#include "panels/panelhost.h"
#include "panels/uilistbox.h"
#include "panels/uitoggle.h"
#include "scene/scene.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {

namespace {

using B = Building;

// Edit mode 1 is point editing; the toggles use 2 to 6, and 0 stands for no mode.
constexpr int32_t kPointMode = 1;
// The first id of each material group a sub-page keeps besides the siding's.
constexpr std::array<int32_t, 4> kMaterialGroups = {B::kGableMaterialRow, B::kInteriorMaterialRow,
                                                     B::kVeneerMaterialRow,
                                                     B::kVeneerCapMaterialRow};
// A material group takes ten consecutive row ids, so one that starts at n ends at n + 9.
constexpr int32_t kGroupRows = 10;

// Without a panel host this is false, so the page behaves as if no points were being edited.
bool PointEditing() {
  const PanelHost* host = GetPanelHost();
  return host && host->IsPointEditing();
}

}  // namespace

// An entry holds the toggle's row, the edit mode it sets and the tool it selects. CurrentMode
// relies on this pairing to notice that the user has moved to another tool.
const std::array<BuildingPropDlg::ModeToggle, 5>& BuildingPropDlg::ModeToggles() {
  static const std::array<ModeToggle, 5> toggles = {{
      {B::kEditRoofTypeRow, 2, RoofTypeTool::kToolIndex},
      {B::kEditWallRow, 3, SidingTool::kToolIndex},
      {B::kEditCornerRow, 4, TrimTool::kToolIndex},
      {B::kEditGutterRow, 5, GutterTool::kToolIndex},
      {B::kEditVeneerRow, 6, VeneerTool::kToolIndex},
  }};
  return toggles;
}

BuildingPropDlg::BuildingPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, B::kRoofMaterialRow, B::kSidingMaterialRow, B::kEditPointsRow,
                   B::kShapeOptionsRow, B::kCurveCommandsRow) {
  // Handles are kept because, unlike pointers, they can be looked up again when the page is
  // destroyed.
  for (Building* building : Buildings()) houseRefs_.push_back(building->handle);
}

// A template page remembers no houses to reset, and passes -1 where the other constructor gives
// the curve commands row.
BuildingPropDlg::BuildingPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, B::kRoofMaterialRow, B::kSidingMaterialRow, B::kEditPointsRow,
                   B::kShapeOptionsRow, -1) {}

BuildingPropDlg::~BuildingPropDlg() {
  if (IsShuttingDown()) return;
  // The page can outlive a house it showed (deleted, or its design closed): only houses the
  // object table still holds are reset.
  const ObjectTable* table = GetObjectTable();
  if (!table) return;
  // A handle that resolves to null or to another kind of object fails the cast and is skipped.
  for (const ObjectRef& ref : houseRefs_)
    if (auto* building = dynamic_cast<Building*>(table->ResolveObject(ref))) building->editMode = 0;
}

bool BuildingPropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!ShapePropDlg::Create(parent, rect)) return false;
  const MaterialSubPageMaker& maker = GetMaterialSubPageMaker();
  if (maker.objectMaterial) {
    // The base class has created the controls by now, so a group is made only where the page
    // really has its first row.
    for (int32_t base : kMaterialGroups) {
      if (FindControl(base)) groups_.push_back(maker.objectMaterial(base, *this));
    }
  }
  // Runs once the groups exist, because it updates their rows too and may raise the layout request
  // tested next.
  UpdateControls();
  if (layoutRequested) Layout();
  return true;
}

// Selected objects that are not houses are left out. An empty result makes several row rules read
// the page's controls instead of house fields.
std::vector<Building*> BuildingPropDlg::Buildings() const {
  std::vector<Building*> out;
  for (Object* object : selection())
    if (auto* building = dynamic_cast<Building*>(object)) out.push_back(building);
  return out;
}

void BuildingPropDlg::SetEditMode(int32_t mode) {
  for (Building* building : Buildings()) building->editMode = mode;
}

int32_t BuildingPropDlg::CurrentTool() {
  const PanelHost* host = GetPanelHost();
  // No host counts as the select tool, which makes CurrentMode drop a toggle's mode.
  return host ? host->CurrentToolIndex() : kSelectTool;
}

void BuildingPropDlg::SelectTool(int32_t index) { SetViewTool(index); }

// Releases the other toggles, ends point editing, then flips the clicked one. Going from siding to
// gutters, siding is set to 0 with mode 0 and the select tool, then gutters to 1 with mode 5 and
// tool 82. A toggle in a state other than 0 or 1 is left alone.
void BuildingPropDlg::ToggleMode(const ModeToggle& toggle) {
  for (const ModeToggle& other : ModeToggles()) {
    auto* control = dynamic_cast<UIToggle*>(FindControl(other.row));
    if (other.row == toggle.row || !control || control->state() != 1) continue;
    control->SetState(0);
    SetEditMode(0);
    SelectTool(kSelectTool);
  }
  // The base version is called on purpose: this class's override would also release toggles and
  // run UpdateControls halfway through the switch.
  if (PointEditing()) ShapePropDlg::ToggleEditPoints();
  if (auto* control = dynamic_cast<UIToggle*>(FindControl(toggle.row))) {
    if (control->state() == 0) {
      control->SetState(1);
      // Mode and tool must both be set before UpdateControls below; if they disagree, CurrentMode
      // returns 0 and the toggle pops out again.
      SetEditMode(toggle.mode);
      SelectTool(toggle.tool);
    } else if (control->state() == 1) {
      control->SetState(0);
      SetEditMode(0);
      SelectTool(kSelectTool);
    }
  }
  UpdateControls();
}

// Point editing and the toggles exclude each other, so a pressed toggle is released, with its mode
// and tool, before the points are switched.
void BuildingPropDlg::ToggleEditPoints() {
  for (const ModeToggle& other : ModeToggles()) {
    auto* control = dynamic_cast<UIToggle*>(FindControl(other.row));
    if (control && control->state() == 1) {
      control->SetState(0);
      SetEditMode(0);
      SelectTool(kSelectTool);
    }
  }
  ShapePropDlg::ToggleEditPoints();
  // The state is read back after the base class has switched it, since the same call both starts
  // and ends point editing.
  SetEditMode(PointEditing() ? kPointMode : 0);
  UpdateControls();
}

void BuildingPropDlg::OnControlNotify(int32_t id) {
  for (const ModeToggle& toggle : ModeToggles()) {
    if (id == toggle.row) {
      ToggleMode(toggle);
      if (layoutRequested) Layout();
      return;
    }
  }
  ShapePropDlg::OnControlNotify(id);
  // Any row may decide whether others are enabled or shown, so the rules run again after the base
  // class has handled the change. Layout follows because they may ask for it.
  UpdateControls();
  if (layoutRequested) Layout();
}

// Derives the mode from point editing, the first house and the current tool. A toggle's mode lasts
// only while its tool is current: mode 3 stays with tool 80 but becomes 0 once the select tool is
// active. A leftover mode 1 becomes 0 because point editing was ruled out just above.
int32_t BuildingPropDlg::CurrentMode(bool legacy) {
  if (!isTemplate && PointEditing()) return kPointMode;
  const std::vector<Building*> houses = Buildings();
  int32_t mode = houses.empty() ? 0 : houses.front()->editMode;
  if (mode == kPointMode) mode = 0;
  const int32_t tool = CurrentTool();
  // For legacy houses a tool with an index from 80 to 83, siding, gutter and veneer among them,
  // gives way to the select tool.
  if (legacy && tool >= SidingTool::kToolIndex && tool <= VeneerTool::kToolIndex) {
    SelectTool(kSelectTool);
  }
  // Read again because the lines above may have changed the tool; the old value would keep a mode
  // whose tool is gone.
  const int32_t current = CurrentTool();
  for (const ModeToggle& toggle : ModeToggles())
    if (toggle.mode == mode && toggle.tool != current) mode = 0;
  return mode;
}

// Must run before the gutter and siding passes, which set their own toggles again under stricter
// conditions. In the reverse order the gutter toggle would come back on for a house without
// gutters.
void BuildingPropDlg::UpdateModeToggles(int32_t mode, bool legacy) {
  const bool modern = !legacy;
  for (const ModeToggle& toggle : ModeToggles()) {
    auto* control = dynamic_cast<UIToggle*>(FindControl(toggle.row));
    if (!control) continue;
    bool enabled = !isTemplate;
    bool pressed = mode == toggle.mode;
    // Roof type is the one toggle that also works on legacy houses.
    if (toggle.row != B::kEditRoofTypeRow) {
      enabled = enabled && modern;
      pressed = pressed && modern;
    }
    if (toggle.row == B::kEditCornerRow) enabled = enabled && IsTicked(B::kAddCornerTrimRow);
    if (toggle.row == B::kEditVeneerRow) enabled = enabled && IsTicked(B::kAddVeneerRow);
    control->Enable(enabled);
    control->SetState(pressed ? 1 : 0);
  }
}

void BuildingPropDlg::UpdateGutterAndTrimRows(bool legacy) {
  const bool modern = !legacy;
  EnableControls(modern, B::kAddGuttersRow, B::kAddGuttersRow);
  ShowControls(!IsTicked(B::kDefaultGutterPbrRow), B::kGutterMetallicRow, B::kGutterRoughnessRow);
  ShowControls(!IsTicked(B::kGutterUseTrimColorRow), B::kGutterColorRow, B::kGutterColorRow);
  const bool gutters = modern && IsTicked(B::kAddGuttersRow);
  // The range stops one id short of the edit toggle, which must also stay off on a template page
  // and is set separately.
  EnableControls(gutters, B::kGutterUseTrimColorRow, B::kEditGutterRow - 1);
  if (UIControl* toggle = FindControl(B::kEditGutterRow)) toggle->Enable(gutters && !isTemplate);

  EnableControls(modern, B::kUpperOffsetRow, B::kUpperPitchRow);
  if (FindControl(B::kAddUpperPitchRow) && FindControl(B::kUpperPitchRow)) {
    const std::vector<Building*> houses = Buildings();
    // One house with an upper pitch is enough to show the row; with no houses the tick decides.
    const bool upper = houses.empty() ? IsTicked(B::kAddUpperPitchRow)
                                      : std::any_of(houses.begin(), houses.end(),
                                                    [](Building* b) { return b->addUpperPitch; });
    ShowControls(upper, B::kUpperPitchRow, B::kUpperPitchRow);
  }

  EnableControls(modern, B::kUseOneTrimColorRow, B::kUseOneTrimColorRow);
  const std::vector<Building*> houses = Buildings();
  // One house that uses a single trim colour greys the separate colours for the whole selection.
  const bool oneColour = houses.empty() ? IsTicked(B::kUseOneTrimColorRow)
                                        : std::any_of(houses.begin(), houses.end(),
                                                      [](Building* b) { return b->useOneTrimColor; });
  EnableControls(modern && !oneColour, B::kFasciaColorRow, B::kDoorWinColorRow);
  EnableControls(modern && IsTicked(B::kAddCornerTrimRow), B::kTrimWidthRow, B::kTrimWidthRow);

  // Not tied to legacy, so the gable material stays editable on old houses too.
  EnableControls(!IsTicked(B::kDefaultGableRow), B::kGableMaterialRow, B::kGableDividerRow);
  ShowControls(IsTicked(B::kAddGableEndsRow), B::kGableEndStyleRow, B::kGableEndLengthRow);
  EnableControls(modern, B::kAddGableEndsRow, B::kGableEndLengthRow);
}

// Sets tab to the siding shown by the first house and returns whether its material rows may be
// edited for the whole selection. Houses on sidings 1 and 2 give tab 1 and false. With no houses
// tab stays -1 and the result is true.
bool BuildingPropDlg::UpdateSidingTabs(int32_t& tab) {
  tab = -1;
  bool consistent = true;
  std::vector<std::string> names;
  for (Building* building : Buildings()) {
    const int32_t shown = building->currentSiding;
    if (tab < 0) tab = shown;
    if (shown != tab) consistent = false;
    // The range test comes first so that sidingEnabled is read only at 1 to 3. Siding 0 needs no
    // flag.
    if (shown < 0 || shown > 3 || (shown > 0 && !building->sidingEnabled[static_cast<size_t>(shown)]))
      consistent = false;
    std::vector<std::string> own = building->GetSidingNames();
    if (names.empty()) {
      names = std::move(own);
    } else if (own.size() == names.size()) {
      // The longest name of each siding, so that "(vypnuto)" shows when any house has it.
      for (size_t i = 0; i < names.size(); ++i)
        if (own[i].size() > names[i].size()) names[i] = own[i];
    }
  }
  if (!names.empty())
    if (auto* list = dynamic_cast<UIListBox*>(FindControl(B::kCurrentSidingRow))) list->SetItems(names);
  return consistent;
}

void BuildingPropDlg::UpdateSidingRows(bool legacy) {
  const bool modern = !legacy;
  int32_t tab = -1;
  const bool consistent = UpdateSidingTabs(tab);
  // Siding 0 has no on/off choice, so this row is live only from siding 1 up; the -1 of an empty
  // selection greys it as well.
  EnableControls(modern && tab > 0, B::kSidingEnabledRow, B::kSidingEnabledRow);
  // On legacy houses only siding 0 keeps its material rows: tab 0 stays editable, tab 2 does not.
  const bool material = consistent && !(legacy && tab > 0);
  EnableControls(material, B::kSidingMaterialRow, B::kSidingMaterialRow + kGroupRows - 1);
  if (UIControl* toggle = FindControl(B::kEditWallRow))
    toggle->Enable(modern && material && !isTemplate);
}

void BuildingPropDlg::UpdateVeneerRows(bool legacy) {
  const bool modern = !legacy;
  const bool veneer = IsTicked(B::kAddVeneerRow);
  EnableControls(modern, B::kAddVeneerRow, B::kAddVeneerRow);
  EnableControls(modern && veneer, B::kVeneerMaterialRow, B::kEditVeneerRow - 1);
  if (UIControl* toggle = FindControl(B::kEditVeneerRow))
    toggle->Enable(modern && veneer && !isTemplate);
  const std::vector<Building*> houses = Buildings();
  // With cap types 0 and 3 the cap's material, height and overhang rows are greyed.
  const auto plainCap = [](int32_t type) { return type == 0 || type == 3; };
  // One house with such a cap is enough: types 1 and 3 selected together grey the cap rows.
  const bool noOwnCap = houses.empty() ? plainCap(ListIndex(B::kVeneerCapTypeRow))
                                       : std::any_of(houses.begin(), houses.end(), [&](Building* b) {
                                           return plainCap(b->veneerCapType);
                                         });
  const bool cap = modern && veneer && !noOwnCap;
  EnableControls(cap, B::kVeneerCapMaterialRow, B::kVeneerCapMaterialRow + kGroupRows - 1);
  EnableControls(cap, B::kVeneerCapHeightRow, B::kVeneerCapOverhangRow);
  EnableControls(veneer, B::kVeneerCapTypeRow, B::kVeneerCapTypeRow);
}

void BuildingPropDlg::UpdateInteriorRows(bool legacy) {
  const bool modern = !legacy;
  const std::vector<Building*> houses = Buildings();
  int32_t tab = houses.empty() ? ListIndex(B::kCurrentInteriorRow) : houses.front()->currentInterior;
  // Starts from modern, so a legacy selection greys the rows that depend on it even when all
  // houses show the same tab.
  bool consistent = modern;
  for (Building* building : houses) consistent = consistent && building->currentInterior == tab;
  EnableControls(modern, B::kCurrentInteriorRow, B::kCurrentInteriorRow);
  // Tab 0 is the floor, 1 the ceiling and 2 the interior walls; only the rows of the current tab
  // are shown.
  ShowControls(tab == 0, B::kAddFloorRow, B::kDefaultFloorRow);
  ShowControls(tab == 1, B::kAddCeilingRow, B::kDefaultCeilingRow);
  ShowControls(tab == 2, B::kDefaultIntWallRow, B::kDefaultIntWallRow);
  EnableControls(consistent, B::kAddFloorRow, B::kAddFloorRow);
  EnableControls(consistent && IsTicked(B::kAddFloorRow), B::kDefaultFloorRow, B::kDefaultFloorRow);
  EnableControls(consistent, B::kAddCeilingRow, B::kDefaultIntWallRow);
  // Stays false for any other tab number. The floor's material needs the floor to be added and its
  // default unticked.
  bool material = false;
  if (tab == 0) {
    material = consistent && IsTicked(B::kAddFloorRow) && !IsTicked(B::kDefaultFloorRow);
  } else if (tab == 1) {
    material = !IsTicked(B::kDefaultCeilingRow);
  } else if (tab == 2) {
    material = consistent && !IsTicked(B::kDefaultIntWallRow);
  }
  EnableControls(material, B::kInteriorMaterialRow, B::kInteriorMaterialRow + kGroupRows - 1);
}

void BuildingPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  const std::vector<Building*> houses = Buildings();
  // Only a selection made up entirely of legacy houses counts as legacy; a mixed one, or none at
  // all, follows the modern rules.
  const bool legacy = !houses.empty() && std::all_of(houses.begin(), houses.end(),
                                                     [](Building* b) { return b->useLegacy; });
  const int32_t mode = CurrentMode(legacy);
  if (!isTemplate && mode != kPointMode && PointEditing()) {
    if (Scene* scene = DesignScene()) scene->SetSubObjectMode(false);
  }
  // The settled mode goes to all selected houses, so those that differed from the first one now
  // agree with it.
  SetEditMode(mode);
  UpdateModeToggles(mode, legacy);
  UpdateGutterAndTrimRows(legacy);
  UpdateSidingRows(legacy);
  UpdateVeneerRows(legacy);
  UpdateInteriorRows(legacy);
  // A group that reports a change only raises the request; laying out is left to the caller, once
  // all rows are settled.
  for (const std::unique_ptr<MaterialSubPage>& group : groups_)
    if (group && group->UpdateRows()) layoutRequested = true;
}

}  // namespace caldrix
