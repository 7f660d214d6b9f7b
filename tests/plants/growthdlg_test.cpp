#include "plants/growthdlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/text/timetext.h"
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
    settings_ = std::make_unique<Settings>();
  }
  void TearDown() override {
    settings_.reset();
    test::PanelTest::TearDown();
  }
  // Runs the dialog as the command does; `drive` works it while it is open.
  bool Run(const std::function<void(GrowthDlg&)>& drive) {
    GrowthDlg* shown = nullptr;
    kit::OnNextModal([&](platform::Dialog& d) {
      shown = dynamic_cast<GrowthDlg*>(&d);
      ASSERT_NE(shown, nullptr);
      drive(*shown);
    });
    return RunGrowthDlg();
  }
  // Types `text` into the growth edit and leaves it.
  static void TypeGrowth(GrowthDlg& d, const std::string& text) {
    auto* edit = d.Item<platform::EditBox>(GrowthDlg::kEditId);
    edit->SetText(text);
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
    int months;
  } cases[] = {{"30", 240}, {"2", 24}, {"18m", 18}, {"0.5m", 0}, {"nesmysl", 0}, {"-3", 0}};
  for (const auto& c : cases) {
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
    d.slider()->SetPos(100.4f);
    d.slider()->OnPosChanged(d.slider()->value, false);
    kit::Pump();
    d.SendCommand(platform::kIdOk);
  }));
  EXPECT_EQ(settings_->PlantGrowth, 100);

  EXPECT_TRUE(Run([](GrowthDlg& d) {
    TypeGrowth(d, "5");
    TypeGrowth(d, "100m");
    d.SendCommand(platform::kIdOk);
  })) << "moved and back still counts as a change";
  EXPECT_EQ(settings_->PlantGrowth, 100);
}

}  // namespace
}  // namespace caldrix
