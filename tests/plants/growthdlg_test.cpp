/*
 * Runs the plant growth dialog and checks how typed ages and slider moves reach the PlantGrowth
 * setting, counted in months. The setting changes while the dialog is open; OK keeps it and Cancel
 * restores the value from before. Run installs the driving function, starts the dialog through
 * RunGrowthDlg and returns its answer, which tells whether the growth was moved. The last test
 * hands over an object that counts its marks, to check the change bracket and the refresh callback
 * around those live changes.
 */
#include "plants/growthdlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/timetext.h"
#include "objects/object.h"
#include "panels/panelsfixture.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/slider.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class GrowthDlgTest : public test::PanelTest {
 protected:
  void SetUp() override {
    test::PanelTest::SetUp();
    // The dialog is not handed any settings, yet it changes this object, so it must exist before
    // Run is called.
    settings_ = std::make_unique<Settings>();
  }
  void TearDown() override {
    settings_.reset();
    test::PanelTest::TearDown();
  }
  // Runs the dialog as the command does; `drive` works it while it is open.
  bool Run(const std::function<void(GrowthDlg&)>& drive, std::vector<Object*> grown = {},
           std::function<void()> refresh = {}) {
    GrowthDlg* shown = nullptr;
    kit::OnNextModal([&](platform::Dialog& d) {
      shown = dynamic_cast<GrowthDlg*>(&d);
      // Leaves only this callback when it fails, which is enough to keep the null pointer from
      // being dereferenced below.
      ASSERT_NE(shown, nullptr);
      drive(*shown);
    });
    return RunGrowthDlg(std::move(grown), std::move(refresh));
  }
  // Types `text` into the growth edit and leaves it.
  static void TypeGrowth(GrowthDlg& d, const std::string& text) {
    auto* edit = d.Item<platform::EditBox>(GrowthDlg::kEditId);
    edit->SetText(text);
    // Setting the text does not move the focus, so the notification that makes the dialog take the
    // value is sent by hand.
    d.SendCommand(GrowthDlg::kEditId, platform::EditBox::kKillFocus, edit);
  }
  static std::string Shown(GrowthDlg& d) {
    return d.Item<platform::EditBox>(GrowthDlg::kEditId)->Text();
  }

  std::unique_ptr<Settings> settings_;
};

TEST_F(GrowthDlgTest, TypedAgesAreWholeMonthsWithinTwentyYears) {
  const struct {
    const char* typed;
    // A bare number is in years and an "m" suffix means months: "2" gives 24 and "18m" gives 18.
    // "30" would be 360 months and is held at 240, while half a month, unreadable text and
    // negative ages all give 0.
    int months;
  } cases[] = {{"30", 240}, {"2", 24}, {"18m", 18}, {"0.5m", 0}, {"nesmysl", 0}, {"-3", 0}};
  for (const auto& c : cases) {
    // Differs from every expected result, so both the live change and the return on Cancel can be
    // seen.
    settings_->PlantGrowth = 12;
    int live = -1;
    std::string shown;
    Run([&](GrowthDlg& d) {
      TypeGrowth(d, c.typed);
      live = settings_->PlantGrowth;
      shown = Shown(d);
      d.SendCommand(platform::kIdCancel);
    });
    EXPECT_EQ(live, c.months) << c.typed << ": the setting follows at once";
    EXPECT_EQ(shown, FormatAgeRange(static_cast<float>(c.months), 240, true)) << c.typed;
    EXPECT_EQ(settings_->PlantGrowth, 12) << c.typed << ": cancel puts it back";
  }
}

TEST_F(GrowthDlgTest, OkKeepsTheGrowthAndSaysWhetherItMoved) {
  settings_->PlantGrowth = 36;
  EXPECT_FALSE(Run([](GrowthDlg& d) {
    EXPECT_FLOAT_EQ(d.slider()->value, 36.0f);
    d.SendCommand(platform::kIdOk);
  })) << "untouched: the design is not changed";
  EXPECT_EQ(settings_->PlantGrowth, 36);

  EXPECT_TRUE(Run([](GrowthDlg& d) {
    // The slider counts in months and may stand between two of them; the setting takes the whole
    // month, here 100.
    d.slider()->SetPos(100.4f);
    d.slider()->OnPosChanged(d.slider()->value, false);
    kit::Pump();
    d.SendCommand(platform::kIdOk);
  }));
  EXPECT_EQ(settings_->PlantGrowth, 100);

  EXPECT_TRUE(Run([](GrowthDlg& d) {
    // The setting still stands at 100 from the run before. "5" moves it to 60 months and "100m"
    // brings it back, so the start and end values are equal.
    TypeGrowth(d, "5");
    TypeGrowth(d, "100m");
    d.SendCommand(platform::kIdOk);
  })) << "moved and back still counts as a change";
  EXPECT_EQ(settings_->PlantGrowth, 100);
}

// An object that notes its change bracket and the rebuilds asked of it.
class GrownObject : public Object {
 public:
  GrownObject() : Object(ObjectRef{}) {}
  int32_t GetTypeId() const override { return kObjectTypeId; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 0; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return {}; }
  Matrix GetXform() override { return Matrix::Identity; }
  void MarkDirty(uint32_t bits) override {
    // Counts only calls whose bits are exactly 8; a combination that includes 8 is passed on
    // uncounted.
    if (bits == 8) ++growthMarks;
    Object::MarkDirty(bits);
  }
  int growthMarks = 0;
};

// The objects handed over (the photo plants) grow live: held in a change bracket while the
// dialog is open, marked for every move with a refresh after it, released on both ways out.
TEST_F(GrowthDlgTest, HandedOverObjectsGrowLiveAndAreReleasedEitherWay) {
  for (const bool ok : {true, false}) {
    settings_->PlantGrowth = 12;
    GrownObject plant;
    int refreshes = 0;
    bool inChange = false;
    int marksWhileOpen = 0;
    Run(
        [&](GrowthDlg& d) {
          inChange = plant.IsInChange();
          TypeGrowth(d, "3");
          TypeGrowth(d, "3");  // the same growth again: nothing to do
          marksWhileOpen = plant.growthMarks;
          d.SendCommand(ok ? platform::kIdOk : platform::kIdCancel);
        },
        {&plant}, [&] { ++refreshes; });
    EXPECT_TRUE(inChange) << ok;
    // The first "3" moves the growth from 12 to 36 months and marks the plant once; the repeat
    // leaves 36 as it is and adds no mark.
    EXPECT_EQ(marksWhileOpen, 1) << ok;
    // Read after the dialog has closed, so closing it must not refresh a second time.
    EXPECT_EQ(refreshes, 1) << ok;
    EXPECT_FALSE(plant.IsInChange()) << ok << ": released";
    EXPECT_GE(plant.growthMarks, 2) << ok << ": marked again for the final growth";
    EXPECT_EQ(settings_->PlantGrowth, ok ? 36 : 12) << ok;
  }
}

}  // namespace
}  // namespace caldrix
