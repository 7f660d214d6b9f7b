/*
 * Checks ComputeUiState, which turns a plain record of inputs (selection, tool, clipboard, undo
 * state, modes) into the title, the enabled and checked commands, the button states and the text
 * id that explains each grayed command. No window or scene is needed: a test edits the fixture's
 * inputs, computes, and reads the result. The result is a snapshot, so a test that changes the
 * inputs must compute again to see the effect.
 */
#include "app/uistate.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "objects/typeids.h"

namespace caldrix {
namespace {

constexpr uint32_t kSaved = 0x10;

// Builds one selected object. The default flags carry kSaved, which the grouping tests rely on:
// 1005 is expected to be enabled for two such objects outside a group.
UiSelectedObject Selected(int32_t type, bool inGroup = false, uint32_t flags = kSaved) {
  UiSelectedObject object;
  object.typeId = type;
  object.inGroup = inGroup;
  object.flags = flags;
  // Here just regions can be offset or have their corners rounded or bevelled, so selecting
  // another type shows what happens to the corner commands when no selected object supports them.
  object.canOffset = type == kRegionTypeId;
  object.canRoundCorners = type == kRegionTypeId;
  object.canBevelCorners = type == kRegionTypeId;
  return object;
}

class UiStateTest : public ::testing::Test {
 protected:
  // The baseline is an open, named design with a view, nothing selected, an empty clipboard and
  // nothing to undo or redo. Tests state just their differences from it.
  UiStateTest() {
    in.hasScene = true;
    in.hasView = true;
    in.appFull = "Caldrix";
    in.appPartial = "Caldrix Partial";
    in.path = "\\home\\u\\garden.oyp";
    in.toolIndex = 5;
    in.helpCommand = 1701;
    in.undoText = "&Zpět \tCtrl+Z";
    in.redoText = "&Vpřed \tCtrl+Shift+Z";
  }
  // Reads the inputs as they stand at the call, so a test can change one field and compute again
  // within a single expectation.
  UiState Compute() { return ComputeUiState(in); }

  UiStateInputs in;
};

TEST_F(UiStateTest, NothingSelectedGraysTheSelectionCommands) {
  const UiState s = Compute();
  ASSERT_TRUE(s.refreshed);
  EXPECT_EQ(s.title, "Caldrix - garden.oyp");
  for (int id : {1004, 57635, 57634, 1715, 1714, 1064, 1003, 1008, 1060, 1061, 1007, 1005, 1012,
                 1710, 1711, 9967, 1053, 1052, 1066}) {
    EXPECT_FALSE(s.enabled.at(id)) << id;
  }
  // In the button maps -1 means grayed, 0 enabled and 1 pressed. The menu side uses the separate
  // enabled and checked maps, and the two must agree.
  EXPECT_EQ(s.paletteStates.at(57635), -1);
  EXPECT_EQ(s.paletteStates.at(1715), -1);
  EXPECT_EQ(s.editToolbarStates.at(1714), -1);
  // Paste follows the clipboard only.
  EXPECT_FALSE(s.enabled.at(57637));
  // The snapshot s predates this change, so the two expectations compute afresh, while the later
  // checks on s still describe the empty clipboard.
  in.clipboardHasObjects = true;
  EXPECT_TRUE(Compute().enabled.at(57637));
  EXPECT_TRUE(Compute().enabled.at(1072));
  // The current transform tool shows pressed and checked.
  EXPECT_EQ(s.editToolbarStates.at(1701), 1);
  EXPECT_TRUE(s.checked.at(1701));
  EXPECT_FALSE(s.checked.at(1704));
}

// Every grayed button of the two bars has a reason for its tip, and the reason follows what
// grays it; enabled buttons have none.
TEST_F(UiStateTest, EveryGrayedButtonSaysWhy) {
  constexpr int kUndoneText = 19750, kNoRedoText = 19751, kNoSelectionText = 19752,
                kPointText = 19753, kEmptyClipboardText = 19754, kFamiliesText = 19756,
                kViewEditText = 19757, kNotBuiltText = 19104;
  // Each case changes the baseline through set and lists the command ids with the text id expected
  // for each. The list is a sample; the loop below checks the remaining buttons for the presence
  // of a reason.
  const struct {
    const char* name;
    std::function<void(UiStateInputs&)> set;
    std::map<int, int> why;
  } cases[] = {
      {"nothing selected",
       [](UiStateInputs&) {},
       {{57643, kUndoneText},
        {57644, kNoRedoText},
        {57635, kNoSelectionText},
        {57634, kNoSelectionText},
        {57637, kEmptyClipboardText},
        {1715, kNoSelectionText},
        {1714, kNoSelectionText},
        {1003, kNoSelectionText}}},
      {"point editing",
       [](UiStateInputs& in) {
         in.pointMode = true;
         in.selection = {Selected(kRegionTypeId)};
         in.clipboardHasObjects = true;
       },
       {{57635, kPointText}, {57637, kPointText}, {1715, kPointText}, {1714, kPointText}}},
      {"two families",
       [](UiStateInputs& in) {
         in.selection = {Selected(kRegionTypeId), Selected(kPhotoPlantTypeId)};
       },
       {{1003, kFamiliesText}, {1008, kFamiliesText}}},
      {"editing a saved view",
       [](UiStateInputs& in) { in.toolIndex = 88; },
       {{1703, kViewEditText}, {1712, kViewEditText}}},
      {"not in this build",
       [](UiStateInputs& in) { in.unavailable = {1502}; },
       {{1502, kNotBuiltText}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's inputs, so each one is undone from this copy. Without that,
    // point mode would leak into the cases after it and change their reasons.
    UiStateInputs saved = in;
    c.set(in);
    const UiState s = Compute();
    for (const auto& [id, text] : c.why) {
      ASSERT_TRUE(s.grayedWhy.contains(id)) << id;
      EXPECT_EQ(s.grayedWhy.at(id), text) << id;
    }
    // This holds in both directions for each button of the two bars: a grayed one without a reason
    // fails, and so does an enabled one that still carries a reason.
    for (const auto& states : {s.paletteStates, s.editToolbarStates}) {
      for (const auto& [id, state] : states) EXPECT_EQ(state == -1, s.grayedWhy.contains(id)) << id;
    }
    in = saved;
  }
  // With something to undo and a selection of one kind, nothing of theirs is grayed.
  in.canUndo = true;
  // A single region is one family and lies outside a group, so the selection commands have no
  // cause left to be grayed. 57644 is not in the list because there is still nothing to redo.
  in.selection = {Selected(kRegionTypeId)};
  const UiState s = Compute();
  for (int id : {57643, 57635, 57634, 1715, 1714, 1003}) EXPECT_FALSE(s.grayedWhy.contains(id));
}

// Every grayed menu item says why on the help bar, and the reason is the one that grays it.
TEST_F(UiStateTest, EveryGrayedMenuItemSaysWhy) {
  constexpr int kNoSelectionText = 19752, kPointText = 19753, kEmptyClipboardText = 19754,
                kGroupedText = 19780, kNoObjectText = 19781, kNoPointText = 19782,
                kCornersText = 19783, kNoCornersText = 19784, kNoPointsText = 19785,
                kGroupTwoText = 19786, kSelectGroupText = 19787, kSymbolText = 19788,
                kSymbolPartsText = 19789, kPhotoPlantText = 19790;
  const struct {
    const char* name;
    std::function<void(UiStateInputs&)> set;
    std::map<int, int> why;
  } cases[] = {
      {"an empty design",
       [](UiStateInputs&) {},
       {{1004, kNoSelectionText},
        {1064, kNoSelectionText},
        {1007, kNoObjectText},
        {1072, kEmptyClipboardText},
        {1710, kCornersText},
        {9967, kNoSelectionText},
        {1005, kGroupTwoText},
        {1012, kSelectGroupText},
        {1053, kSymbolText},
        {1052, kSymbolPartsText},
        {1066, kPhotoPlantText}}},
      {"point editing without points",
       [](UiStateInputs& in) {
         in.pointMode = true;
         // A photo plant has no corners to work on here, so 1711 gets the no-corners reason. No
         // point is selected either, which is what grays 1007.
         in.selection = {Selected(kPhotoPlantTypeId)};
         in.selectedAll = 1;
       },
       {{7500, kPointText},
        {1065, kPointText},
        {1007, kNoPointText},
        {1711, kNoCornersText},
        {1005, kPointText}}},
      {"an object in a group",
       [](UiStateInputs& in) {
         in.selection = {Selected(kRegionTypeId, true)};
         in.selectedAll = 1;
       },
       {{1064, kGroupedText}, {9967, kNoPointsText}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiStateInputs saved = in;
    c.set(in);
    const UiState s = Compute();
    for (const auto& [id, text] : c.why) {
      ASSERT_TRUE(s.grayedWhy.contains(id)) << id;
      EXPECT_EQ(s.grayedWhy.at(id), text) << id;
    }
    // The menu counterpart of the button check: each id in the enabled map is disabled exactly
    // when it has a reason, including ids that the case doesn't list.
    for (const auto& [id, enabled] : s.enabled) EXPECT_EQ(!enabled, s.grayedWhy.contains(id)) << id;
    in = saved;
  }
}

TEST_F(UiStateTest, ARegionAndAPhotoObjectAreTwoFamiliesForTheOrderCommands) {
  in.selection = {Selected(kRegionTypeId), Selected(kPhotoObjectTypeId)};
  in.selectedAll = 2;
  UiState s = Compute();
  for (int id : {1003, 1060, 1008, 1061}) EXPECT_FALSE(s.enabled.at(id)) << id;
  // The palette button has to follow the menu command: both are off while the families are mixed.
  EXPECT_EQ(s.paletteStates.at(1003), -1);
  EXPECT_TRUE(s.enabled.at(1004));
  EXPECT_TRUE(s.enabled.at(57635));
  EXPECT_TRUE(s.enabled.at(1005));  // two top-level objects saved with the design

  // With two objects of one type the same four commands come back, which shows that the mixture
  // grayed them and not the number of objects.
  in.selection = {Selected(kRegionTypeId), Selected(kRegionTypeId)};
  s = Compute();
  for (int id : {1003, 1060, 1008, 1061}) EXPECT_TRUE(s.enabled.at(id)) << id;
  EXPECT_EQ(s.paletteStates.at(1008), 0);
  EXPECT_TRUE(s.enabled.at(1714));
  EXPECT_TRUE(s.enabled.at(1064));
}

TEST_F(UiStateTest, TwoObjectsOfAGroupCannotBeGroupedAgainNorSelectSimilar) {
  in.selection = {Selected(kRegionTypeId, true), Selected(kRegionTypeId, true)};
  in.selectedAll = 2;
  const UiState s = Compute();
  EXPECT_FALSE(s.enabled.at(1005));
  EXPECT_FALSE(s.enabled.at(1064));
  EXPECT_FALSE(s.enabled.at(1012));
  // 1012 needs a group object itself in the selection; the two members of a group above were not
  // enough.
  in.selection = {Selected(kGroupTypeId)};
  EXPECT_TRUE(Compute().enabled.at(1012));
}

TEST_F(UiStateTest, AllUndoneLeavesAnEmptyNameAndGraysUndo) {
  in.canUndo = false;
  in.canRedo = true;
  in.redoText = "&Vpřed Posunout\tCtrl+Shift+Z";
  const UiState s = Compute();
  // The undo text is passed through as given, even with no action name between the word and the
  // tab. Graying comes from canUndo, not from the text.
  EXPECT_EQ(s.texts.at(57643), "&Zpět \tCtrl+Z");
  EXPECT_FALSE(s.enabled.at(57643));
  EXPECT_EQ(s.paletteStates.at(57643), -1);
  EXPECT_EQ(s.editToolbarStates.at(57643), -1);
  EXPECT_TRUE(s.enabled.at(57644));
  EXPECT_EQ(s.texts.at(57644), "&Vpřed Posunout\tCtrl+Shift+Z");
}

TEST_F(UiStateTest, PointModeGraysClipboardGroupingOffsetAndMirror) {
  in.pointMode = true;
  in.toolIndex = 8;
  in.helpCommand = 1706;
  in.clipboardHasObjects = true;
  // Two regions outside a group would normally allow copying and grouping, so point mode is what
  // grays those commands here. The order and corner commands stay enabled.
  in.selection = {Selected(kRegionTypeId), Selected(kRegionTypeId)};
  in.selectedAll = 2;
  UiState s = Compute();
  for (int id : {57635, 57634, 57637, 1072, 1005, 1012, 1714, 1715, 1064, 1065, 7500, 7613})
    EXPECT_FALSE(s.enabled.at(id)) << id;
  EXPECT_TRUE(s.enabled.at(1710));
  EXPECT_TRUE(s.enabled.at(1711));
  EXPECT_TRUE(s.enabled.at(1003));
  // The point move tool shows as the move button; deselect needs selected points.
  EXPECT_EQ(s.editToolbarStates.at(1701), 1);
  EXPECT_TRUE(s.checked.at(1701));
  EXPECT_FALSE(s.enabled.at(1007));
  in.selectedSubObjects = 1;
  EXPECT_TRUE(Compute().enabled.at(1007));
}

TEST_F(UiStateTest, TitleNightAndTheSavedViewTool) {
  in.archive = true;
  in.photoTimeOfDay = 1;
  in.toolIndex = 88;
  in.helpCommand = 1535;
  UiState s = Compute();
  // The archive mark follows the name after a blank.
  EXPECT_EQ(s.title.rfind("Caldrix - garden.oyp ", 0), 0u);
  EXPECT_EQ(s.paletteStates.at(1999), 1);
  EXPECT_TRUE(s.checked.at(1999));
  EXPECT_EQ(s.paletteStates.at(1535), 1);
  for (int id : {1703, 1712, 1904}) {
    EXPECT_EQ(s.editToolbarStates.at(id), -1);
    EXPECT_FALSE(s.enabled.at(id));
  }
  in.authorMode = true;
  // Author mode wins over the file name and the archive mark, though both are still set: the title
  // is appPartial alone.
  EXPECT_EQ(Compute().title, "Caldrix Partial");
}

TEST_F(UiStateTest, NothingIsShownWithoutAViewOrDuringTheWalkthrough) {
  in.walkthrough = true;
  EXPECT_FALSE(Compute().refreshed);
  // Cleared again so that the missing view is the sole cause of the second result.
  in.walkthrough = false;
  in.hasView = false;
  EXPECT_FALSE(Compute().refreshed);
}

}  // namespace
}  // namespace caldrix
