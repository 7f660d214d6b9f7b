/*
 * Opens the plant zone map dialog and checks which region it starts on, what it stores and how its
 * pictures fit. The region travels from Settings into the combo box and the picture; choosing
 * another changes the picture at once, but Settings and the profile change only when the dialog is
 * closed with OK. The fixture copies the map pictures and creates Settings after the base setup,
 * and drops Settings before the base teardown.
 */
#include "plants/plantzonedlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "panels/panelsfixture.h"
#include "panels/textureimage.h"
#include "persist/settings.h"
#include "platform/droplist.h"
#include "platform/testing/testkit.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class PlantZoneDlgTest : public test::PanelTest {
 protected:
  void SetUp() override {
    test::PanelTest::SetUp();
    CopyData("ui/plantzone");
    settings_ = std::make_unique<Settings>();
  }
  void TearDown() override {
    settings_.reset();
    test::PanelTest::TearDown();
  }
  // Runs the dialog; `drive` works it while it is open.
  void Run(const std::function<void(PlantZoneDlg&)>& drive) {
    // The callback gets the dialog in its own type, so a test can reach region and picture(),
    // which the base class passed by the test kit may not offer.
    PlantZoneDlg dialog;
    kit::OnNextModal([&](platform::Dialog&) { drive(dialog); });
    dialog.DoModal();
  }
  Settings& settings() { return *settings_; }

 private:
  std::unique_ptr<Settings> settings_;
};

TEST_F(PlantZoneDlgTest, OpensOnTheRememberedRegionOrEurope) {
  // Regions 0 to 7 are kept. Anything outside, including 8 just past the end, opens region 4.
  const struct {
    int stored;
    int shown;
  } cases[] = {{-1, 4}, {9, 4}, {8, 4}, {0, 0}, {7, 7}, {3, 3}};
  for (const auto& c : cases) {
    settings().PlantZoneMap = c.stored;
    // Starts at a value that no case expects, so a callback that never ran would fail the test.
    int selected = -1;
    std::string path;
    Run([&](PlantZoneDlg& d) {
      selected = d.Item<platform::DropList>(PlantZoneDlg::kRegionComboId)->CurSel();
      path = d.picture()->picturePath();
      d.SendCommand(platform::kIdCancel);
    });
    EXPECT_EQ(selected, c.shown) << c.stored;
    EXPECT_EQ(path, PlantZoneDlg::MapPath(c.shown)) << c.stored;
  }
}

TEST_F(PlantZoneDlgTest, CloseStoresTheRegionAndEscapeDoesNot) {
  settings().PlantZoneMap = 9;
  Run([](PlantZoneDlg& d) { d.SendCommand(platform::kIdOk); });
  // The user chose nothing, yet OK replaces the invalid 9 with the region that was shown.
  EXPECT_EQ(settings().PlantZoneMap, 4);
  EXPECT_EQ(profile().GetInt("Settings", "PlantZoneMap", -1), 4);

  Run([](PlantZoneDlg& d) {
    auto* combo = d.Item<platform::DropList>(PlantZoneDlg::kRegionComboId);
    combo->SetCurSel(6);
    // The dialog acts on the change notice, so the test sends it after setting the selection.
    d.SendCommand(PlantZoneDlg::kRegionComboId, platform::DropList::kSelChange, combo);
    EXPECT_EQ(d.region, 6);
    EXPECT_EQ(d.picture()->picturePath(), "data\\ui\\plantzone\\plantzone_mexico.dds");
    d.SendCommand(platform::kIdCancel);
  });
  // The dialog's own region had moved to 6, but Cancel leaves both stored values at 4.
  EXPECT_EQ(settings().PlantZoneMap, 4);
  EXPECT_EQ(profile().GetInt("Settings", "PlantZoneMap", -1), 4);
}

TEST_F(PlantZoneDlgTest, EveryMapShowsInAWindowOfTheFirstMapsProportions) {
  const float aspect = TexturePictureAspect(PlantZoneDlg::MapPath(0));
  // The aspect is a divisor below, and a picture that could not be read would make the later
  // checks meaningless.
  ASSERT_GT(aspect, 0.0f);
  Run([&](PlantZoneDlg& d) {
    auto* combo = d.Item<platform::DropList>(PlantZoneDlg::kRegionComboId);
    ASSERT_EQ(combo->Count(), kPlantZoneMapCount);
    EXPECT_EQ(combo->ItemText(4), "Evropa");
    const platform::Rect place = d.ItemRect(PlantZoneDlg::kPictureId);
    const platform::Rect shown = d.picture()->ClientRect();
    // The height follows from the width, rounded to whole pixels: an aspect of 1.5 would make a
    // width of 300 into a height of 200.
    EXPECT_EQ(shown.Height(), std::lround(static_cast<float>(shown.Width()) / aspect));
    EXPECT_LE(shown.Width(), place.Width());
    for (int k = 0; k < kPlantZoneMapCount; ++k) {
      combo->SetCurSel(k);
      d.SendCommand(PlantZoneDlg::kRegionComboId, platform::DropList::kSelChange, combo);
      // The window has the proportions of map 0 and serves all maps, so a map of another shape
      // would appear distorted.
      EXPECT_NEAR(TexturePictureAspect(PlantZoneDlg::MapPath(k)), aspect, 1e-3f) << k;
      EXPECT_FALSE(d.picture()->image().IsEmpty()) << PlantZoneDlg::MapPath(k);
      // The image is held at the width of the window, whatever the size of its file.
      EXPECT_EQ(d.picture()->image().width(), shown.Width());
    }
    d.SendCommand(platform::kIdCancel);
  });
}

}  // namespace
}  // namespace caldrix
