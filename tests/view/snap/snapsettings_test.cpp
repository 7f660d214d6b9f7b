/*
 * Checks the snap settings dialog twice over: its text parsers are called directly, and the whole
 * dialog is driven through simulated keys and clicks. A test hands its steps to the fixture, which
 * opens the dialog modally, so the shared settings are compared only after the dialog has closed.
 * Imperial units are forced for each test, because a bare number is read in the current unit
 * system.
 */
#include "view/snap/snapsettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/text/unitformat.h"
#include "objects/cmd.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "ui/checkbox.h"
#include "ui/edit.h"
#include "ui/uitestwindows.h"
#include "view/viewfixture.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

class SnapSettingsTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    saved_ = GetUnitSettings();
    UnitSettings imperial = saved_;
    imperial.metric = false;
    SetUnitSettings(imperial);
    settings.Metric = false;
  }
  void TearDown() override {
    SetUnitSettings(saved_);
    ViewTest::TearDown();
  }
  // The callback is registered before DoModal, which returns only once the dialog ends, so `drive`
  // has to close it by Ok or EndDialog.
  void Run(const std::function<void(platform::Dialog&)>& drive) {
    SnapSettings dialog;
    kit::OnNextModal(drive);
    dialog.DoModal();
  }
  // Tab takes the focus out of the edit, and the text returned is what the edit shows after that.
  // A missing edit fails the test and yields an empty string instead of a null dereference.
  static std::string Typed(platform::Dialog& d, int id, const char* text) {
    auto* edit = d.Item<Edit>(id);
    EXPECT_NE(edit, nullptr);
    if (!edit) return {};
    edit->SetFocus();
    edit->SetText(text);
    kit::Key(Vk::kTab);
    return edit->Text();
  }
  static void Ok(platform::Dialog& d) { kit::Click(*d.ItemWnd(platform::kIdOk), {5, 5}); }

  UnitSettings saved_;
  ProgramData data_;
  FakeUiHost app_;
};

TEST_F(SnapSettingsTest, TextsAreBroughtIntoTheirLimits) {
  EXPECT_EQ(SnapSettings::ParseGridSize("1000", 1.0f), 600.0f);
  EXPECT_EQ(SnapSettings::ParseGridSize("abc", 1.0f), 1.0f);
  // A bare imperial number reads as feet: 0.05 is 0.6 inch.
  EXPECT_EQ(SnapSettings::ParseGridSize("0.05", 1.0f), 1.0f);
  EXPECT_EQ(SnapSettings::ParseGridSize("0", SnapSettings::kCentimetre), SnapSettings::kCentimetre);
  // Angles wrap into -180 up to but not including 180: 190 - 360 = -170, and 540 - 720 = -180.
  const struct {
    const char* text;
    float angle;
  } angles[] = {{"190", -170}, {"180", -180}, {"-180", -180}, {"540", -180}, {"45", 45}};
  for (const auto& c : angles) EXPECT_EQ(SnapSettings::ParseGridAngle(c.text), c.angle) << c.text;
  EXPECT_EQ(SnapSettings::ParseSnapAngle("0.5"), 1.0f);
  EXPECT_EQ(SnapSettings::ParseSnapAngle("400"), 360.0f);
  EXPECT_EQ(SnapSettings::ParseTolerance("75"), 50);
  EXPECT_EQ(SnapSettings::ParseTolerance("0"), 1);
  EXPECT_EQ(SnapSettings::ParseTolerance("abc"), 1);
  EXPECT_EQ(SnapSettings::ParseMajorLines("0"), 1);
  EXPECT_EQ(SnapSettings::ParseMajorLines("400"), 400);
}

TEST_F(SnapSettingsTest, LeavingAnEditShowsItsNormalForm) {
  Run([&](platform::Dialog& d) {
    EXPECT_EQ(Typed(d, SnapSettings::kGridSizeId, "1000"), FormatUnitValue(kUnitLength, 600, 3));
    // 0.001 feet is 0.012 inch, below the imperial minimum of 1 inch.
    EXPECT_EQ(Typed(d, SnapSettings::kGridSizeId, "0.001"), FormatUnitValue(kUnitLength, 1, 3));
    EXPECT_EQ(Typed(d, SnapSettings::kGridAngleId, "190"), FormatUnitValue(kUnitAngle, -170, 1));
    EXPECT_EQ(Typed(d, SnapSettings::kToleranceId, "75"), "50");
    EXPECT_EQ(Typed(d, SnapSettings::kMajorLinesId, "0"), "1");
    d.EndDialog(platform::kIdCancel);
  });
  // Cancel writes nothing.
  EXPECT_EQ(settings.GridSize, Settings().GridSize);
  EXPECT_EQ(settings.SnapTolerance, Settings().SnapTolerance);
}

TEST_F(SnapSettingsTest, OkWritesTheLimitedValuesAndOnlyTheEightKinds) {
  // Every bit is set beforehand, so the result shows that bits above the low eight are dropped.
  settings.SnapTypes = 0xFFFFFFFF;
  settings.GridColor = 0x12345678;
  Run([&](platform::Dialog& d) {
    Typed(d, SnapSettings::kGridSizeId, "1000");
    Typed(d, SnapSettings::kGridAngleId, "180");
    Typed(d, SnapSettings::kToleranceId, "75");
    Typed(d, SnapSettings::kSnapAngleId, "400");
    d.Item<Checkbox>(SnapSettings::kGridOnTerrainId)->SetChecked(false);
    Ok(d);
  });
  EXPECT_EQ(settings.GridSize, 600.0f);
  EXPECT_EQ(settings.GridAngle, -180.0f);
  EXPECT_EQ(settings.SnapTolerance, 50);
  // 400 degrees is limited to 360 and stored in radians, hence 2 pi and a tolerance.
  EXPECT_NEAR(settings.AngleSnapSize, 2.0f * 3.14159265f, 1e-5f);
  EXPECT_EQ(settings.SnapTypes, 0xFFu);
  // The checkbox is the inverse of the setting: unchecking grid on terrain makes the grid planar.
  EXPECT_TRUE(settings.PlanarGrid);
  // Both colours keep the low 24 bits of 0x12345678; only the top byte differs, 0x80 here and 0xFF
  // for major lines.
  EXPECT_EQ(settings.GridColor, 0x80345678u);
  EXPECT_EQ(settings.GridMajorColor, 0xFF345678u);
  EXPECT_TRUE(GetCmdServices().IsModified());
}

TEST_F(SnapSettingsTest, NoneStoresAnEmptyMaskWithSnappingStillOn) {
  settings.SnapEnabled = true;
  Run([&](platform::Dialog& d) {
    kit::Click(*d.ItemWnd(SnapSettings::kNoneId), {5, 5});
    kit::Pump();
    EXPECT_FALSE(d.Item<Checkbox>(SnapSettings::kKindIds[0])->IsChecked());
    Ok(d);
  });
  EXPECT_EQ(settings.SnapTypes, 0u);
  EXPECT_TRUE(settings.SnapEnabled);
}

}  // namespace
}  // namespace caldrix::test
