#include "environment/tervalodlg.h"

#include <gtest/gtest.h>

#include "foundation/text/stringtable.h"
#include "panels/settingstestkit.h"
#include "platform/testing/testkit.h"
#include "platform/droplist.h"
#include "ui/checkbox.h"
#include "ui/radiobutton.h"
#include "view/tourplayback.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class TervaloDlgTest : public test::SettingsDialogTest {
 protected:
  // Runs the dialog with `inside` while it is open; the dialog's result.
  template <typename F>
  int Run(TervaloDlg& dialog, F inside) {
    kit::OnNextModal([&](platform::Dialog& d) { inside(d); });
    return dialog.DoModal();
  }
  static void Tick(platform::Dialog& d, int id, bool checked) {
    auto* box = d.Item<Checkbox>(id);
    ASSERT_NE(box, nullptr) << id;
    box->SetChecked(checked);
    d.SendCommand(id);
  }
};

// Without camera tours in the design the tour option is off and walking is chosen, even when
// the design asked for a tour; OK stores the options in the settings and the profile.
TEST_F(TervaloDlgTest, WalkingWithoutToursAndTheOptionsStoredOnOK) {
  settings().TWType = 1;
  TervaloDlg dialog(settings());
  const int result = Run(dialog, [&](platform::Dialog& d) {
    EXPECT_FALSE(d.ItemWnd(TervaloDlg::kTourRadioId)->IsEnabled());
    EXPECT_FALSE(d.ItemWnd(TervaloDlg::kTourListId)->IsVisible());
    EXPECT_FALSE(d.ItemWnd(TervaloDlg::kTourLabelId)->IsVisible());
    for (int id : {TervaloDlg::kInvertedId, TervaloDlg::kAutoLevelId, TervaloDlg::kStrafeId,
                   TervaloDlg::kVrId, TervaloDlg::kFullScreenId})
      EXPECT_TRUE(d.ItemWnd(id)->IsVisible()) << id;
    // Movies are recorded from here too.
    EXPECT_TRUE(d.ItemWnd(TervaloDlg::kCreateMovieId)->IsEnabled());
    Tick(d, TervaloDlg::kInvertedId, true);
    Tick(d, TervaloDlg::kStrafeId, true);
    Tick(d, TervaloDlg::kFullScreenId, true);
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(result, platform::kIdOk);
  EXPECT_EQ(settings().TWType, 0);
  EXPECT_TRUE(settings().TWViewInverted);
  EXPECT_TRUE(settings().TWViewStrafe);
  EXPECT_TRUE(settings().FullScreenTervalo);
  EXPECT_FALSE(settings().TWViewAutoLevel);
  EXPECT_EQ(profile().GetInt("Settings", "TWViewInverted", -1), 1);
  EXPECT_EQ(profile().GetInt("Settings", "FullScreenTervalo", -1), 1);
  EXPECT_EQ(profile().GetInt("Settings", "TWViewAutoLevel", -1), 0);
  EXPECT_TRUE(shown.empty());
}

// Cancel stores nothing.
TEST_F(TervaloDlgTest, CancelKeepsTheSettings) {
  TervaloDlg dialog(settings());
  const int result = Run(dialog, [&](platform::Dialog& d) {
    Tick(d, TervaloDlg::kAutoLevelId, true);
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(result, platform::kIdCancel);
  EXPECT_FALSE(settings().TWViewAutoLevel);
  EXPECT_EQ(profile().GetInt("Settings", "TWViewAutoLevel", -1), -1);
}

// No headset can be found: ticking the option, or OK with it stored on, switches it off and
// saves it off, tells the user, and OK leaves the dialog open to be confirmed again.
TEST_F(TervaloDlgTest, TheHeadsetOptionTurnsItselfOffWithAMessage) {
  const std::string noHeadset = GetResString(TervaloDlg::kNoHeadsetMessage);
  {
    TervaloDlg dialog(settings());
    Run(dialog, [&](platform::Dialog& d) {
      Tick(d, TervaloDlg::kVrId, true);
      EXPECT_FALSE(d.Item<Checkbox>(TervaloDlg::kVrId)->IsChecked());
      d.SendCommand(platform::kIdCancel);
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], noHeadset);
    EXPECT_EQ(profile().GetInt("Settings", "OculusEnabled", -1), 0);
  }
  shown.clear();
  settings().OculusEnabled = true;
  TervaloDlg dialog(settings());
  const int result = Run(dialog, [&](platform::Dialog& d) {
    EXPECT_TRUE(d.Item<Checkbox>(TervaloDlg::kVrId)->IsChecked());
    d.SendCommand(platform::kIdOk);
    EXPECT_TRUE(d.IsWindow());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(d.Item<Checkbox>(TervaloDlg::kVrId)->IsChecked());
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(result, platform::kIdOk);
  EXPECT_FALSE(settings().OculusEnabled);
  EXPECT_EQ(shown.size(), 1u);
}

// The design's tours as the dialog lists them.
class NamedTours : public TourPlayback {
 public:
  std::vector<std::string> ListTourNames() override { return names; }
  bool Begin(std::string_view, RenderTargetSet*, int, int) override { return false; }
  int32_t FrameCount() override { return 0; }
  float FrameRate() override { return 0.0f; }
  bool RenderFrame(int32_t) override { return false; }
  void Retarget(RenderTargetSet*, int, int) override {}
  void End() override {}
  std::vector<std::string> names;
};

// The configured tour is chosen (its name compared without case); a missing one chooses the
// first; OK names the chosen tour, and the navigation boxes hide in tour mode.
TEST_F(TervaloDlgTest, ToursAreListedAndTheChosenOneIsNamedOnOK) {
  NamedTours tours;
  tours.names = {"Garden", "Patio", "Pond"};
  SetTourPlayback(&tours);
  struct Case {
    const char* configured;
    int chosen;
  };
  for (const Case c : {Case{"patio", 1}, Case{"Gone", 0}}) {
    settings().TWType = 1;
    settings().TWCameraName = c.configured;
    TervaloDlg dialog(settings());
    const int result = Run(dialog, [&](platform::Dialog& d) {
      EXPECT_TRUE(d.ItemWnd(TervaloDlg::kTourRadioId)->IsEnabled());
      auto* list = d.Item<platform::DropList>(TervaloDlg::kTourListId);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->Count(), 3);
      EXPECT_EQ(list->CurSel(), c.chosen) << c.configured;
      EXPECT_TRUE(d.ItemWnd(TervaloDlg::kTourListId)->IsVisible());
      for (int id : {TervaloDlg::kInvertedId, TervaloDlg::kAutoLevelId, TervaloDlg::kStrafeId,
                     TervaloDlg::kVrId})
        EXPECT_FALSE(d.ItemWnd(id)->IsVisible()) << id;
      EXPECT_TRUE(d.ItemWnd(TervaloDlg::kFullScreenId)->IsVisible());
      list->SetCurSel(2);
      d.SendCommand(platform::kIdOk);
    });
    EXPECT_EQ(result, platform::kIdOk);
    EXPECT_EQ(settings().TWType, 1);
    EXPECT_EQ(settings().TWCameraName, "Pond");
  }
  SetTourPlayback(nullptr);
}

TEST(TervaloDlgTourIndexTest, NamesMatchWithoutCase) {
  const std::vector<std::string> tours = {"Camera 1", "Camera 8"};
  EXPECT_EQ(TervaloDlg::TourIndexOf(tours, "CAMERA 8"), 1);
  EXPECT_EQ(TervaloDlg::TourIndexOf(tours, "Camera 2"), -1);
  EXPECT_EQ(TervaloDlg::TourIndexOf({}, "Camera 1"), -1);
}

// The movie button closes the dialog as Cancel does and tells the caller to record a movie.
TEST_F(TervaloDlgTest, TheMovieButtonClosesTheDialogForAMovie) {
  TervaloDlg dialog(settings());
  const int result =
      Run(dialog, [&](platform::Dialog& d) { d.SendCommand(TervaloDlg::kCreateMovieId); });
  EXPECT_EQ(result, platform::kIdCancel);
  EXPECT_TRUE(dialog.movieWanted);
}

}  // namespace
}  // namespace caldrix
