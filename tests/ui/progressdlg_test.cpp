/*
 * Opens a ProgressDlg over a host window and checks its cancel keys, its bar and how it blocks the
 * window below. The caller's bool carries the cancel request: Open clears it, a key may set it,
 * and the dialog stays up until its owner destroys it. Questions go to a message presenter that
 * records the text and gives a fixed answer.
 */
#include "ui/progressdlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persist/appservices.h"
#include "platform/input.h"
#include "platform/progressbar.h"
#include "platform/testing/testkit.h"
#include "ui/button.h"
#include "ui/static.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

class ProgressDlgTest : public ::testing::Test {
 protected:
  // The presenter set by Answer captures the fixture, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override { SetMessagePresenter(nullptr); }
  // Answers every question with `answer` and writes the texts down.
  void Answer(int answer) {
    SetMessagePresenter([this, answer](MessageKind, const std::string& text) {
      questions.push_back(text);
      return answer;
    });
  }
  // A failed ASSERT in here leaves just this helper; the calling test carries on.
  void Open(ProgressDlg& progress, bool* cancel) {
    ASSERT_TRUE(progress.Open("Tisk", cancel, &host));
    ASSERT_TRUE(kit::ShowActive(progress));
    // Keys go to the focused window, so without this they would miss the dialog.
    progress.SetFocus();
  }
  test::ProgramData data;
  test::ControlHost host;
  std::vector<std::string> questions;
};

TEST_F(ProgressDlgTest, WithoutACancelFlagEscapeAndEnterDoNothing) {
  ProgressDlg progress;
  Open(progress, nullptr);
  EXPECT_FALSE(progress.cancelButton()->IsVisible());
  EXPECT_EQ(progress.Text(), "Tisk");
  EXPECT_TRUE(progress.text()->wrap);
  kit::Key(Vk::kEscape);
  kit::Key(Vk::kReturn);
  kit::Pump();
  EXPECT_TRUE(progress.IsVisible());
}

TEST_F(ProgressDlgTest, CancelSetsTheFlagAfterAnOptionalQuestionAndTheDialogStays) {
  const struct {
    int confirmText;
    int answer;
    int key;
    bool cancelled;
    size_t questions;
  } cases[] = {
      {0, kAnswerNo, Vk::kEscape, true, 0},
      {0, kAnswerNo, Vk::kReturn, true, 0},
      {6168, kAnswerNo, Vk::kEscape, false, 1},
      {6168, kAnswerYes, Vk::kEscape, true, 1},
  };
  // With confirmText 0 nothing is asked, so the flag is set although the prepared answer is No.
  // With 6168 the answer decides.
  for (const auto& c : cases) {
    questions.clear();
    Answer(c.answer);
    ProgressDlg progress;
    progress.confirmTextId = c.confirmText;
    bool cancel = true;  // Open clears it
    Open(progress, &cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(progress.cancelButton()->IsVisible());
    kit::Key(c.key);
    kit::Pump();
    EXPECT_EQ(cancel, c.cancelled) << c.confirmText << " " << c.key;
    EXPECT_EQ(questions.size(), c.questions);
    EXPECT_TRUE(progress.IsVisible());
  }
  // The list is cleared for each case, so what remains is the question of the last one.
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Chcete skutečně ukončit tohoto průvodce?");
}

TEST_F(ProgressDlgTest, APositionAtOrPastTheEndShowsAFullBar) {
  ProgressDlg progress;
  Open(progress, nullptr);
  platform::ProgressBar* bar = progress.progress();
  ASSERT_NE(bar, nullptr);
  for (const auto& [set, shown] : {std::pair{40, 40}, {100, 100}, {150, 100}, {0, 0}}) {
    progress.SetPos(set);
    EXPECT_EQ(bar->Pos(), shown) << set;
  }
  // The loop ended at 0, so a bar still at 0 after SetPos(70) shows that the call was ignored.
  progress.showProgress = false;
  progress.SetPos(70);
  EXPECT_EQ(bar->Pos(), 0);
}

TEST_F(ProgressDlgTest, TheWindowBelowIgnoresTheUserWithoutBeingDisabled) {
  Button button;
  ASSERT_TRUE(button.Create(&host, {0, 0, 80, 24}, 7, "OK"));
  platform::Wnd other;
  ASSERT_TRUE(other.Create(&host, {100, 0, 140, 20}));
  // Disabled before the dialog opens, this window must still be so after it closes: closing may
  // not enable windows wholesale.
  other.Enable(false);
  {
    ProgressDlg progress;
    Open(progress, nullptr);
    EXPECT_TRUE(host.IsEnabled());
    // The host reports itself enabled, yet the click on its button brings no command.
    kit::Click(button, {10, 10});
    EXPECT_TRUE(host.Take().empty());
  }
  kit::Pump();
  EXPECT_FALSE(other.IsEnabled());
  ASSERT_TRUE(kit::ShowActive(host));
  // The same click gets through once the dialog is gone.
  kit::Click(button, {10, 10});
  EXPECT_EQ(host.Take(), std::vector<std::string>{"cmd 7"});
}

}  // namespace
}  // namespace caldrix
