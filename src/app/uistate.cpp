/*
 * Works out how the menus, the two button bars and the window title look for the program's present
 * state. GatherUiStateInputs() reads the design, settings, undo list and clipboard into plain
 * values, and ComputeUiState() turns those into a UiState whose entries are keyed by command
 * number. A button's state is -1 for grayed, 0 for normal and 1 for pressed; a grayed command also
 * gets the string number of its reason. The rules run in a fixed order, and a later one may
 * overwrite what an earlier one set.
 */
#include "app/uistate.h"

#include "foundation/text/stringtable.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "objects/typetable.h"
#include "objects/undolist.h"
#include "persist/installation.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "platform/clipboard.h"
#include "scene/commands/cadsymbolcontent.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr int kArchiveSuffixText = 10256;
// What the tip of a grayed button says.
constexpr int kNothingToUndoText = 19750;
constexpr int kNothingToRedoText = 19751;
constexpr int kNothingSelectedText = 19752;
constexpr int kPointEditingText = 19753;
constexpr int kClipboardEmptyText = 19754;
constexpr int kCannotOffsetText = 19755;
constexpr int kOrderFamiliesText = 19756;
constexpr int kEditingViewText = 19757;
constexpr int kNotInThisBuildText = 19104;
// What a grayed menu command says about itself on the help bar.
constexpr int kGroupedText = 19780;
constexpr int kNoObjectSelectedText = 19781;
constexpr int kNoPointSelectedText = 19782;
constexpr int kCornersInPointEditingText = 19783;
constexpr int kNoCornersText = 19784;
constexpr int kNoPointsText = 19785;
constexpr int kGroupTwoText = 19786;
constexpr int kSelectGroupText = 19787;
constexpr int kSymbolPartsText = 19788;
constexpr int kSelectSymbolText = 19789;
constexpr int kSelectPhotoPlantText = 19790;
// The saved-view editing tool: the navigation buttons that would leave it are off.
constexpr int kEditViewTool = 88;
// An object with this flag is left out of the gathered selection, though selectedAll still counts
// it.
constexpr uint32_t kExcludedFromLists = 0x08;
// Only objects with this flag count towards making a group.
constexpr uint32_t kSavedWithDesign = 0x10;
// Navigation wheel positions 0 .. 8 are commands 10266 .. 10274.
constexpr int kFirstNavWheelCommand = 10266;
constexpr int kNavWheelPositions = 9;
// The plan-drawing kinds a symbol can be made of.
constexpr int32_t kSymbolParts[] = {kCadShapeTypeId,      kCadTextTypeId,      kCadCloudTypeId,
                                    kCadDimTypeId,        kCadRadialDimTypeId, kCadLabelTypeId,
                                    kCadPlantLabelTypeId, kCadSymbolTypeId};

bool KindOf(const UiSelectedObject& object, int32_t kind) {
  return IsTypeKindOf(object.typeId, kind);
}

// A menu item: enabled, or grayed for the reason `why` (a string-table number), which the
// help bar shows while the item is highlighted.
void SetItem(UiState& s, int id, bool enabled, int why) {
  // Enabling also removes an earlier reason, so a later rule can overturn an earlier one without
  // leaving a stale text on the help bar.
  s.enabled[id] = enabled;
  if (enabled) {
    s.grayedWhy.erase(id);
  } else {
    s.grayedWhy[id] = why;
  }
}

// An item and the palette button of the same command: grayed and -1 (for the reason `why`),
// or enabled and 0.
void SetItemAndPalette(UiState& s, int id, bool enabled, int why) {
  // Writes -1 or 0 and never 1: a pressed state that an earlier rule gave this palette button is
  // lost.
  s.enabled[id] = enabled;
  s.paletteStates[id] = enabled ? 0 : -1;
  if (enabled) {
    s.grayedWhy.erase(id);
  } else {
    s.grayedWhy[id] = why;
  }
}

// Why a command that needs a selection is grayed: point editing, else nothing selected.
int SelectionReason(bool point) { return point ? kPointEditingText : kNothingSelectedText; }

std::string Title(const UiStateInputs& in) {
  if (in.authorMode) return in.appPartial;
  // Design paths may carry either separator.
  const size_t slash = in.path.find_last_of("/\\");
  // The last separator of either kind counts: "d:\plans/garden.oyp" gives "garden.oyp". A path
  // without one is taken whole.
  const std::string name = slash == std::string::npos ? in.path : in.path.substr(slash + 1);
  const std::string suffix = in.archive ? " " + GetResString(kArchiveSuffixText) : std::string();
  return in.appFull + " - " + name + suffix;
}

// The tool, toggle, undo and redo states of the two bars and the menus.
void SetBarStates(UiState& s, const UiStateInputs& in) {
  const int t = in.toolIndex;
  // Every button of the two bars starts normal; the rules below set the exceptions.
  const bool editingView = t == kEditViewTool;
  for (int id : {1703, 1712, 1904}) {
    s.editToolbarStates[id] = editingView ? -1 : 0;
    s.enabled[id] = !editingView;
    if (editingView) s.grayedWhy[id] = kEditingViewText;
  }

  // The command in use shows as pressed on the bar its number belongs to; a number outside both
  // ranges presses nothing. `g` is a copy, so the mapping below leaves the inputs alone: 1707
  // presses 1704.
  int g = in.helpCommand;
  if (g >= 1500 && g <= 1670) {
    s.paletteStates[g] = 1;
  } else if (g >= 1701 && g <= 1716) {
    // The point tools show as their object tools.
    if (g == 1706) g = 1701;
    if (g == 1707) g = 1704;
    if (g == 1708) g = 1705;
    s.editToolbarStates[g] = 1;
  }

  // Tool indexes 5 to 7 and 8 to 10 are pairs three apart that share a menu item: index 9 checks
  // 1704 just as 6 does.
  s.checked[1701] = t == 5 || t == 8;
  s.checked[1704] = t == 6 || t == 9;
  s.checked[1705] = t == 7 || t == 10;
  s.checked[1714] = t == 13;
  s.checked[1715] = t == 14;
  s.checked[1710] = t == 11;
  s.checked[1711] = t == 12;

  s.editToolbarStates[1042] = in.showGrid ? 1 : 0;
  s.editToolbarStates[1016] = in.snapEnabled ? 1 : 0;
  s.editToolbarStates[1242] = in.showRulers ? 1 : 0;
  s.paletteStates[1999] = in.photoTimeOfDay == 1 ? 1 : 0;
  s.checked[1999] = in.photoTimeOfDay == 1;

  // The texts are set even when there is nothing to undo or redo. The state starts empty and these
  // commands have no earlier rule, so no old reason needs removing.
  s.texts[57643] = in.undoText;
  s.enabled[57643] = in.canUndo;
  s.editToolbarStates[57643] = in.canUndo ? 0 : -1;
  s.paletteStates[57643] = in.canUndo ? 0 : -1;
  if (!in.canUndo) s.grayedWhy[57643] = kNothingToUndoText;
  s.texts[57644] = in.redoText;
  s.enabled[57644] = in.canRedo;
  s.editToolbarStates[57644] = in.canRedo ? 0 : -1;
  s.paletteStates[57644] = in.canRedo ? 0 : -1;
  if (!in.canRedo) s.grayedWhy[57644] = kNothingToRedoText;

  s.checked[8351] = in.showToolLabels;
  s.checked[1000] = in.angleSnap;
  s.checked[907] = in.showHelpbar;
  s.checked[1001] = in.autoDim;
  s.checked[1016] = in.snapEnabled;
  s.checked[1042] = in.showGrid;
  s.checked[1242] = in.showRulers;
  // At most one position is checked: 3 checks 10269, and a value outside 0 to 8 checks none.
  for (int p = 0; p < kNavWheelPositions; ++p)
    s.checked[kFirstNavWheelCommand + p] = in.navWheelPos == p;
}

// The order, group and symbol commands of the selection.
void SetOrderAndGroupItems(UiState& s, const UiStateInputs& in) {
  const std::vector<UiSelectedObject>& sel = in.selection;
  const int n = static_cast<int>(sel.size());
  const bool point = in.pointMode;
  // The order commands act within one family of flat objects.
  int families[4] = {0, 0, 0, 0};
  int others = 0;
  // Each object is counted once, in the first family that matches, or among the others.
  for (const UiSelectedObject& object : sel) {
    if (KindOf(object, kRegionTypeId)) {
      ++families[0];
    } else if (KindOf(object, kCadObjectTypeId)) {
      ++families[1];
    } else if (KindOf(object, kAccentTypeId)) {
      ++families[2];
    } else if (KindOf(object, kPhotoObjectTypeId)) {
      ++families[3];
    } else {
      ++others;
    }
  }
  int nonEmpty = 0;
  for (int count : families) nonEmpty += count > 0 ? 1 : 0;
  // Two regions fill one family and may be ordered; a region with an accent fills two and may not.
  // A single object of no family is enough to gray the commands, and an empty selection fills no
  // family at all.
  const bool order = others == 0 && nonEmpty == 1;
  for (int id : {1003, 1060, 1008, 1061})
    SetItem(s, id, order, n == 0 ? kNothingSelectedText : kOrderFamiliesText);
  s.paletteStates[1003] = order ? 0 : -1;
  s.paletteStates[1008] = order ? 0 : -1;

  SetItem(s, 1004, n > 0, kNothingSelectedText);

  int groupable = 0;
  int groups = 0;
  // In point editing both counts stay 0, which grays both commands. Objects already inside a group
  // are passed over, but a group that is not itself in one can count in both: two such groups, if
  // saved with the design, may be grouped again.
  if (!point && n > 0) {
    for (const UiSelectedObject& object : sel) {
      if (object.inGroup) continue;
      if ((object.flags & kSavedWithDesign) != 0) ++groupable;
      if (KindOf(object, kGroupTypeId)) ++groups;
    }
  }
  SetItem(s, 1005, groupable >= 2, point ? kPointEditingText : kGroupTwoText);
  SetItem(s, 1012, groups >= 1, point ? kPointEditingText : kSelectGroupText);

  // The two flags work in opposite ways: symbolWizard starts true and a single unsuitable object
  // clears it, while explode starts false and one symbol of several parts is enough. A group is
  // accepted without a look at its members.
  bool symbolWizard = !point && n > 0;
  bool explode = false;
  for (const UiSelectedObject& object : sel) {
    const bool isGroup = KindOf(object, kGroupTypeId);
    bool part = false;
    for (int32_t kind : kSymbolParts) part = part || KindOf(object, kind);
    symbolWizard = symbolWizard && (isGroup || (KindOf(object, kCadObjectTypeId) && part));
    explode = explode || (KindOf(object, kCadSymbolTypeId) && object.multiPartSymbol);
  }
  SetItem(s, 1053, symbolWizard, point ? kPointEditingText : kSymbolPartsText);
  SetItem(s, 1052, explode, kSelectSymbolText);
}

}  // namespace

UiState ComputeUiState(const UiStateInputs& in) {
  UiState s;
  // The state goes back without `refreshed` being set, which tells this case from one where the
  // rules have run.
  if (!in.hasScene || !in.hasView || in.walkthrough) return s;
  s.refreshed = true;
  const std::vector<UiSelectedObject>& sel = in.selection;
  const int n = static_cast<int>(sel.size());
  const bool point = in.pointMode;
  const int t = in.toolIndex;
  s.title = Title(in);

  // Has to come before the rules below: 1714, for example, may be set to pressed here from the
  // help command and is then settled by whether the selection can be offset.
  SetBarStates(s, in);

  bool grouped = false;
  // One grouped object, or a group itself, grays 1064 for the whole selection. The reasons go from
  // the general to the particular: point editing, nothing selected, then grouped.
  for (const UiSelectedObject& object : sel)
    grouped = grouped || object.inGroup || KindOf(object, kGroupTypeId);
  SetItem(s, 1064, n > 0 && !point && !grouped,
          n == 0 || point ? SelectionReason(point) : kGroupedText);
  for (int id = 7500; id <= 7613; ++id) SetItem(s, id, !point, kPointEditingText);
  SetItem(s, 1065, !point, kPointEditingText);
  // Outside point editing this goes by selectedAll and not by n, so an object that is excluded
  // from the list still enables the command.
  SetItem(s, 1007, point ? in.selectedSubObjects > 0 : in.selectedAll > 0,
          point ? kNoPointSelectedText : kNoObjectSelectedText);

  const bool clip = n > 0 && !point;
  SetItemAndPalette(s, 57635, clip, SelectionReason(point));
  SetItemAndPalette(s, 57634, clip, SelectionReason(point));
  const bool paste = in.clipboardHasObjects && !point;
  SetItemAndPalette(s, 57637, paste, point ? kPointEditingText : kClipboardEmptyText);
  SetItem(s, 1072, paste, point ? kPointEditingText : kClipboardEmptyText);

  // Handled by hand when enabled, because this button can be pressed (tool index 14) and
  // SetItemAndPalette() would write 0.
  if (n == 0 || point) {
    SetItemAndPalette(s, 1715, false, SelectionReason(point));
  } else {
    s.enabled[1715] = true;
    s.paletteStates[1715] = t == 14 ? 1 : 0;
  }

  // Corners are for point editing and offsetting is for whole objects, so the mode decides the
  // starting values. After that one selected object that lacks the ability clears the flag.
  // GatherUiStateInputs() fills the abilities by the same split.
  bool round = point && n > 0;
  bool bevel = point && n > 0;
  bool offset = !point && n > 0;
  for (const UiSelectedObject& object : sel) {
    round = round && object.canRoundCorners;
    bevel = bevel && object.canBevelCorners;
    offset = offset && object.canOffset;
  }
  // The first obstacle is the one named: not in point editing, then nothing selected, then objects
  // without corners.
  const int cornersWhy = !point   ? kCornersInPointEditingText
                         : n == 0 ? kNothingSelectedText
                                  : kNoCornersText;
  SetItem(s, 1710, round, cornersWhy);
  SetItem(s, 1711, bevel, cornersWhy);
  SetItem(s, 9967, n > 0 && in.panelHasEditPoints, n == 0 ? kNothingSelectedText : kNoPointsText);
  // Three outcomes for the button: -1 when the selection cannot be offset, 1 when it can and tool
  // index 13 is active, else 0.
  s.enabled[1714] = offset;
  s.editToolbarStates[1714] = offset ? (t == 13 ? 1 : 0) : -1;
  if (!offset) s.grayedWhy[1714] = n == 0 || point ? SelectionReason(point) : kCannotOffsetText;

  SetOrderAndGroupItems(s, in);

  // The count is tested first, since front() on an empty selection is undefined.
  SetItem(s, 1066, n == 1 && KindOf(sel.front(), kPhotoPlantTypeId), kSelectPhotoPlantText);
  // Must stay last, so that no rule above can enable one of these commands again; a palette button
  // pressed earlier turns to -1 as well.
  for (int id : in.unavailable) SetItemAndPalette(s, id, false, kNotInThisBuildText);
  return s;
}

UiStateInputs GatherUiStateInputs(DesignFile& design, const Settings& settings,
                                  const UndoList& undo, int toolIndex, int helpCommand,
                                  bool panelHasEditPoints) {
  UiStateInputs in;
  Scene& scene = design.scene();
  in.hasScene = true;
  in.hasView = true;
  in.walkthrough = scene.walkthrough;
  // The other inputs keep their defaults, as ComputeUiState() also stops at a walkthrough before
  // it reads them.
  if (in.walkthrough) return in;
  const InstallationConstants& installation = GetInstallation();
  in.authorMode = GetStartupOptions().AuthorMode;
  in.appFull = installation.PhotoAppFull;
  in.appPartial = installation.PhotoAppPartial;
  in.path = design.path;
  in.archive = design.hasCustomData;
  in.toolIndex = toolIndex;
  in.helpCommand = helpCommand;
  in.pointMode = scene.SubObjectMode();
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, true);
  // Taken before the loop drops the excluded objects, so it can be larger than the size of
  // in.selection.
  in.selectedAll = static_cast<int>(selected.size());
  in.selection.reserve(selected.size());
  for (Object* object : selected) {
    if ((object->flags & kExcludedFromLists) != 0) continue;
    UiSelectedObject entry;
    entry.typeId = object->GetTypeId();
    entry.inGroup = !object->group.IsNone();
    entry.flags = object->flags;
    // Counts as several parts when the symbol is drawn from its parts and not shown as a picture,
    // and has at least one part; this is what enables 1052.
    if (auto* symbol = dynamic_cast<CadSymbolContent*>(object))
      entry.multiPartSymbol = !symbol->ShowsPicture() && !symbol->SymbolParts().empty();
    // Only the abilities that the present mode's rules ask about are queried; the others keep
    // their defaults.
    if (in.pointMode) {
      entry.canRoundCorners = object->CanRoundCorners();
      entry.canBevelCorners = object->CanBevelCorners();
    } else {
      entry.canOffset = object->CanOffset();
    }
    in.selection.push_back(entry);
  }
  if (in.pointMode) {
    std::vector<SubObjectEntry> points;
    scene.GetSelectedSubObjects(points);
    in.selectedSubObjects = static_cast<int>(points.size());
  }
  // Asks only whether the clipboard offers the program's object format; the content is not read
  // here.
  in.clipboardHasObjects =
      platform::Clipboard::Has(Scene::ClipboardFormat(Scene::kObjectsClipboardKind));
  in.showGrid = settings.ShowGrid;
  in.snapEnabled = settings.SnapEnabled;
  in.angleSnap = settings.AngleSnap;
  in.autoDim = settings.AutoDim;
  in.navWheelPos = settings.NavWheelPos;
  in.showRulers = settings.ShowRulers;
  in.showHelpbar = settings.ShowHelpbar;
  in.showToolLabels = settings.ShowToolLabels;
  in.photoTimeOfDay = settings.PhotoTimeOfDay;
  in.undoText = undo.UndoMenuText();
  in.redoText = undo.RedoMenuText();
  // A null command means that there is nothing to undo or redo.
  in.canUndo = undo.UndoCommand() != nullptr;
  in.canRedo = undo.RedoCommand() != nullptr;
  in.panelHasEditPoints = panelHasEditPoints;
  return in;
}

}  // namespace caldrix
