/*
 * Checks how the terrain dialog reads typed text, sorts textures into kinds, writes its values
 * back to the settings and runs the page set-up. The page set-up runner is a global hook, so the
 * fixture clears it after each test and no later dialog finds a stale one.
 */
#include "terrain/terraindlg.h"

#include <gtest/gtest.h>

#include <vector>

#include "panels/panelsfixture.h"
#include "persist/settings.h"
#include "platform/testing/testkit.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// Sizes are held to 6..360 and angles to 0..359, so 360 becomes 359 and does not wrap to 0. A
// fraction is rounded, 44.5 to 45, and text without a number gives the lower limit.
TEST(TerrainDlgTest, TypedSizesAndAnglesAreClamped) {
  struct Case {
    const char* text;
    int value;
  };
  const Case sizes[] = {{"5\"", 6}, {"400\"", 360}, {"72\"", 72}, {"abc", 6}};
  for (const Case& c : sizes) EXPECT_EQ(ParseTerrainMaterialSize(c.text), c.value) << c.text;
  const Case angles[] = {{"360", 359}, {"-10", 0}, {"45", 45}, {"44.5", 45}, {"abc", 0}};
  for (const Case& c : angles) EXPECT_EQ(ParseTerrainMaterialAngle(c.text), c.value) << c.text;
}

// A plain colour is 0 and a gradient 1; anything else, even an unknown prefix with a star, counts
// as a picture, 2.
TEST(TerrainDlgTest, DetailsAreOfferedForPicturesOnly) {
  EXPECT_EQ(TerrainTextureKind("data\\terrain\\grass_lawn.dds"), 2);
  EXPECT_EQ(TerrainTextureKind("colour*0*FF8040"), 0);
  EXPECT_EQ(TerrainTextureKind("gradient*1*00*FF"), 1);
  EXPECT_EQ(TerrainTextureKind("odd*7"), 2);
  EXPECT_EQ(TerrainTextureKind("odd*"), 2);
}

// OK writes every value; only a new resolution asks for the ground to be rebuilt.
TEST(TerrainDlgTest, ApplyingWritesTheSettingsAndReportsANewResolution) {
  Settings settings;
  settings.TerrainResIndex = 0;
  TerrainDlgValues values = TerrainDlgValues::From(settings, nullptr);
  values.materialSize = 120;
  values.materialAngle = 30;
  values.nearDetail = false;
  EXPECT_FALSE(ApplyTerrainDlgValues(values, settings, nullptr));
  EXPECT_EQ(settings.TerrainMaterialSize, 120.0f);
  EXPECT_EQ(settings.TerrainMaterialAngle, 30.0f);
  EXPECT_FALSE(settings.AddTerrainNearDetail);
  // The other values are already stored, so the true result comes from the index going from 0 to
  // 3.
  values.resolutionIndex = 3;
  EXPECT_TRUE(ApplyTerrainDlgValues(values, settings, nullptr));
  EXPECT_EQ(settings.TerrainResIndex, 3);
}

class TerrainDlgPageSetupTest : public test::PanelTest {
 protected:
  void TearDown() override {
    SetTerrainPageSetupRunner(nullptr);
    PanelTest::TearDown();
  }
  // Opens the dialog, clicks its page set-up button and cancels; whether the button was
  // enabled.
  bool ClickPageSetupAndCancel(TerrainDlg& dialog) {
    bool enabled = false;
    // Queued before DoModal, which returns only once the dialog closes; the cancel at the end of
    // the handler closes it.
    kit::OnNextModal([&](platform::Dialog& d) {
      platform::Wnd* button = d.ItemWnd(TerrainDlg::kPageSetupId);
      enabled = button && button->IsEnabled();
      // Sent even when the button is grayed, so the test also shows that the command itself then
      // does nothing.
      d.SendCommand(TerrainDlg::kPageSetupId);
      kit::Pump();
      d.SendCommand(platform::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
    return enabled;
  }
  Settings settings;
};

// The lot size is set in the page set-up, run over the terrain dialog; without one the button
// is grayed and does nothing.
TEST_F(TerrainDlgPageSetupTest, TheButtonRunsThePageSetupOverTheDialog) {
  std::vector<platform::Wnd*> parents;
  SetTerrainPageSetupRunner([&](platform::Wnd* parent) { parents.push_back(parent); });
  TerrainDlg dialog(TerrainDlgValues::From(settings, nullptr));
  EXPECT_TRUE(ClickPageSetupAndCancel(dialog));
  EXPECT_EQ(parents, std::vector<platform::Wnd*>{&dialog});

  SetTerrainPageSetupRunner(nullptr);
  TerrainDlg alone(TerrainDlgValues::From(settings, nullptr));
  EXPECT_FALSE(ClickPageSetupAndCancel(alone));
  // Still the one entry from the first dialog.
  EXPECT_EQ(parents.size(), 1u);
}

}  // namespace
}  // namespace caldrix
