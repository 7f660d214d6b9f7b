/*
 * Drives the graphics settings dialog through its three pages and checks what reaches the
 * settings, the view and the profile. Run opens the dialog at the given tab and hands it to a
 * callback, which edits controls and must end the dialog with OK or Cancel. Edits reach the
 * settings while the dialog is still open, so many checks stand inside the callback. Those after
 * Run show what OK kept or what Cancel put back.
 */
#include "panels/grsettings.h"

#include <gtest/gtest.h>

#include <string>

#include "objects/cmd.h"
#include "persist/keyvaluefile.h"
#include "platform/editbox.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "settingstestkit.h"
#include "ui/checkbox.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

class GrSettingsTest : public test::GrSettingsDialogTest {};

TEST_F(GrSettingsTest, OkMarksTheDesignModifiedEvenWithoutChangesAndCancelDoesNot) {
  for (bool ok : {false, true}) {
    design_.modified = false;
    Run(0, [&](GrSettings& d) { d.SendCommand(ok ? platform::kIdOk : platform::kIdCancel); });
    EXPECT_EQ(design_.modified, ok);
    // The tab is stored on Cancel as well as on OK; -1 would mean that nothing was written.
    EXPECT_EQ(profile().GetInt("Settings", "GrSettingsTab", -1), 0);
  }
}

TEST_F(GrSettingsTest, EffectEditsAreClampedAndCancelRestoresTheViewAtOpening) {
  // The view is drawn once before the dialog opens, so that there is a picture to compare with
  // after Cancel.
  const std::string atOpening = [&] {
    host_.DrawView();
    return host_.lastView;
  }();
  // The cases run in order in one dialog, so the last entry for an edit decides its setting. Edit
  // 10386 holds values from 10 to 100: 5 becomes 10 and 150 becomes 100. Text that is no number,
  // "abc", ends as 10 in edit 10380.
  const struct {
    int edit;
    const char* typed;
    const char* shown;
  } cases[] = {{10386, "5", "10"},
               {10386, "150", "100"},
               {10386, "33.4", "33"},
               {10380, "abc", "10"},
               {10401, "70", "70"}};
  Run(0, [&](GrSettings& d) {
    for (const auto& c : cases) {
      EXPECT_EQ(test::LeaveEdit(d.effectsPage(), c.edit, c.typed), c.shown) << c.typed;
    }
    // The edit shows the rounded 33, but the setting keeps the typed fraction.
    EXPECT_FLOAT_EQ(settings().VigSize, 33.4f);
    EXPECT_FLOAT_EQ(settings().FogAmt, 10);
    EXPECT_FLOAT_EQ(settings().VigIntens, 70);
    EXPECT_NE(host_.lastView, atOpening);
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(host_.lastView, atOpening);
  EXPECT_FLOAT_EQ(settings().VigSize, 50);
}

TEST_F(GrSettingsTest, TheFogColourSwatchFollowsFogAndTheCustomChoice) {
  Run(0, [&](GrSettings& d) {
    GrSettings1& page = d.effectsPage();
    page.values.fog = true;
    page.values.customFogColourUsed = 0;
    // Puts the values set above into the controls; without it the page would still show its old
    // choice.
    page.UpdateData(false);
    platform::Wnd* custom = page.ItemWnd(GrSettings1::kCustomFogColourId);
    EXPECT_TRUE(page.ItemWnd(GrSettings1::kSystemFogColourId)->IsEnabled());
    kit::Click(*custom, {3, 3});
    kit::Pump();
    EXPECT_EQ(page.values.customFogColourUsed, 1);
    EXPECT_TRUE(settings().UseCustomFogColor);
    // Reset keeps the system/custom choice.
    page.ResetPage();
    EXPECT_EQ(page.values.customFogColourUsed, 1);
    d.SendCommand(platform::kIdOk);
  });
}

TEST_F(GrSettingsTest, ColourEditsStoreTheirValuesAndResetGivesTheDefaults) {
  Run(1, [&](GrSettings& d) {
    GrSettings3& page = d.colourPage();
    // The exposure is shown with one decimal and stored in tenths: 1.25 is shown as 1.3 and stored
    // as 13. It does not restart the light, while the white balance edit below does so once.
    EXPECT_EQ(test::LeaveEdit(page, 10409, "1.25"), "1.3");
    EXPECT_EQ(settings().CS_Exp, 13);
    EXPECT_EQ(host_.lightRestarts, 0);
    // 1500 is raised to the lower limit of 2000, and the unit is added to the text.
    EXPECT_EQ(test::LeaveEdit(page, 10440, "1500"), "2000 K");
    EXPECT_EQ(settings().CS_Wba, 2000);
    EXPECT_EQ(host_.lightRestarts, 1);
    EXPECT_EQ(test::LeaveEdit(page, 4394, "-300"), "-100");
    EXPECT_EQ(settings().CS_Sat, -100);
    page.ResetPage();
    EXPECT_EQ(settings().CS_Sat, -20);
    EXPECT_EQ(settings().CS_Wba, 6500);
    EXPECT_EQ(settings().CS_Exp, 0);
    EXPECT_EQ(page.ItemWnd(10440)->Text(), "6500 K");
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(settings().CS_Sat, -20);
  // The two edits, the reset and OK together cost one repaint.
  EXPECT_EQ(host_.repaints, 1);
}

TEST_F(GrSettingsTest, ShiftClickSwitchesAWholeRowAndOkKeepsOnlyTheFeatureBits) {
  // All 32 bits are set, so that the bits above the 13 features show whether they are dropped.
  settings().RP_Design = 0xFFFFFFFF;
  settings().RP_Tervalo = 0xFFFFFFFF;
  settings().RP_Movie = 0xFFFFFFFF;
  settings().RP_Screenshot = 0xFFFFFFFF;
  Run(2, [&](GrSettings& d) {
    GrSettings2& page = d.displayPage();
    const int fog = 6;
    const int video = 2;
    kit::Click(*page.ItemWnd(GrSettings2::CheckId(fog, video)), {3, 3},
               platform::MouseButton::kLeft, platform::kShiftDown);
    kit::Pump();
    for (int c = 0; c < GrSettings2::kColumns; ++c) EXPECT_FALSE(page.grid[fog][c]) << c;
    // Row 6 is bit 0x40, so column 0 goes from 0x1FFF to 0x1FBF although the click was in column
    // 2.
    EXPECT_EQ(settings().RP_Design, 0x1FFFu & ~0x40u);
    // Without Shift only the one box changes.
    kit::Click(*page.ItemWnd(GrSettings2::CheckId(fog, video)), {3, 3});
    kit::Pump();
    EXPECT_TRUE(page.grid[fog][video]);
    EXPECT_FALSE(page.grid[fog][0]);
    d.SendCommand(platform::kIdOk);
  });
  // Column 2 got its fog back from the second click, so all 13 features are on again. For the
  // screenshot column only the bits above them are checked.
  EXPECT_EQ(settings().RP_Movie, 0x1FFFu);
  EXPECT_EQ(settings().RP_Screenshot & ~0x1FFFu, 0u);
}

TEST_F(GrSettingsTest, OnASoftwareDeviceGrassAndLightingAreLockedAndWarned) {
  const struct {
    int device;
    bool locked;
  } cases[] = {{kDeviceSoftware, true}, {kDeviceDx10Class, true}, {kDeviceDx11Class, false}};
  for (const auto& c : cases) {
    host_.deviceType = c.device;
    // Of the bits 0 and 7 checked at the end (0x81), one starts on and the other off, so a lock
    // that forced either state would show.
    settings().RP_Design = 0x1;
    Run(2, [&](GrSettings& d) {
      GrSettings2& page = d.displayPage();
      for (int row : {GrSettings2::kGrassRow, GrSettings2::kLightingRow})
        for (int col = 0; col < GrSettings2::kColumns; ++col)
          EXPECT_EQ(page.ItemWnd(GrSettings2::CheckId(row, col))->IsEnabled(), !c.locked);
      // A row that is not locked stays enabled on every device in the list.
      EXPECT_TRUE(page.ItemWnd(GrSettings2::CheckId(1, 0))->IsEnabled());
      EXPECT_EQ(page.ItemWnd(GrSettings2::kNoteId)->IsVisible(), c.locked);
      const uint32_t warning = GetThemeColors().WarningTextColor;
      for (int id :
           {GrSettings2::kNoteId, GrSettings2::kGrassLabelId, GrSettings2::kLightingLabelId})
        EXPECT_EQ(page.Item<Static>(id)->textColour == warning, c.locked) << id;
      d.SendCommand(platform::kIdOk);
    });
    // The locked flags keep their values.
    EXPECT_EQ(settings().RP_Design & 0x81u, 0x1u) << c.device;
  }
}

TEST_F(GrSettingsTest, ResetOnTheSoftwareDeviceLeavesItsSlowEffectsOffAndTheyCanBeTurnedOn) {
  settings().softwareDevice = true;
  settings().RP_Design = 0xFFFFFFFF;
  Run(2, [&](GrSettings& d) {
    GrSettings2& page = d.displayPage();
    page.ResetPage();
    // The default 0x197D has bits 0, 2 to 6, 8, 11 and 12 set; the software device then takes its
    // own set of bits out. The screenshot default below keeps all 13.
    EXPECT_EQ(settings().RP_Design, 0x197Du & ~Settings::kSoftwareDeviceEffectsOff);
    EXPECT_EQ(settings().RP_Tervalo, 0x1F7Du & ~Settings::kSoftwareDeviceEffectsOff);
    EXPECT_EQ(settings().RP_Screenshot, 0x1FFFu);
    const int shadows = 8;
    // Bit 8 is set in 0x197D but was taken out by the reset, so one click turns it on, and OK must
    // keep it as 0x100.
    kit::Click(*page.ItemWnd(GrSettings2::CheckId(shadows, 0)), {3, 3});
    kit::Pump();
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(settings().RP_Design & 0x100u, 0x100u);
  settings().softwareDevice = false;
}

TEST_F(GrSettingsTest, RenderPresetsNameFeaturesByName) {
  KeyValueFile file;
  // Names are matched without regard to letter case or the space after the comma: this gives rows
  // 0 and 6 in column 2. The empty text below clears column 0, while column 1 has no key in the
  // file and keeps its state.
  file.Set("render_movie", "FOG, Grass");
  file.Set("render_design", "");
  GrSettings2::Grid before;
  Run(2, [&](GrSettings& d) {
    GrSettings2& page = d.displayPage();
    before = page.grid;
    page.LoadPresetKeys(file);
    for (int r = 0; r < GrSettings2::kRows; ++r) {
      EXPECT_EQ(page.grid[r][2], r == 0 || r == 6) << r;
      EXPECT_FALSE(page.grid[r][0]) << r;
      EXPECT_EQ(page.grid[r][1], before[r][1]) << r;
    }
    d.SendCommand(platform::kIdCancel);
  });
}

}  // namespace
}  // namespace caldrix
