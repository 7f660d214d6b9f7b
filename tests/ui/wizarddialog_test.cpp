/*
 * Drives a wizard through its modal loop with real clicks and keys, and checks the buttons, the
 * active page and the order in which pages are called. Pages append each call to one log owned by
 * the fixture, so the sequence across several pages can be compared as a whole. Work on the open
 * dialog goes into the OnNextModal callback, which has to be set before DoModal() and must leave
 * the wizard closed, or the call would not return.
 */
#include "ui/wizarddialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "persist/appservices.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "ui/static.h"
#include "ui/wizardpage.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using Kind = platform::DialogItem::Kind;
using Strings = std::vector<std::string>;
using platform::Vk;

platform::DialogTemplate PageTemplate(int id, bool heading) {
  platform::DialogTemplate t;
  t.id = id;
  t.font = {"Segoe UI", 9};
  t.w = 300;
  t.h = 200;
  t.flags = platform::DialogTemplate::kChild;
  if (heading)
    t.items.push_back({WizardPage::kHeadingId, Kind::kStatic, "Nadpis", 20, 20, 200, 10, 0});
  // The id depends on the page, such as 501 for page 1, so the texts of different pages never
  // share one.
  t.items.push_back({500 + id, Kind::kStatic, "Text stránky", 20, 60, 200, 10, 0});
  return t;
}

// A page that writes what the frame asks of it into a shared list ("show 2", "finish 1").
class TestPage : public WizardPage {
 public:
  TestPage(int id, Strings& log, bool heading = false)
      : WizardPage(PageTemplate(id, heading)), log_(log) {}
  // The id of the page to go to. 0 keeps the order in which pages were added, -1 stays put, and an
  // unknown id does nothing.
  int next = 0;
  bool finishOk = true;
  bool cancelOk = true;
  void OnShowPage() override { log_.push_back("show " + std::to_string(pageId)); }
  void OnLeavePage() override { log_.push_back("leave " + std::to_string(pageId)); }
  bool OnFinish() override {
    log_.push_back("finish " + std::to_string(pageId));
    return finishOk;
  }
  bool CanCancel() override {
    log_.push_back("cancel? " + std::to_string(pageId));
    return cancelOk;
  }
  int GetNextPage() override { return next; }

 private:
  // A reference, so the list must outlive the page; the fixture owns it while pages are locals of
  // the tests.
  Strings& log_;
};

class WizardDialogTest : public ::testing::Test {
 protected:
  // The presenter captures the fixture, so it must be gone before the fixture is.
  void TearDown() override { SetMessagePresenter(nullptr); }
  // Replaces the message box: it records the text and returns the fixed answer at once, so no
  // question blocks the test.
  void Answer(int answer) {
    SetMessagePresenter([this, answer](MessageKind, const std::string& text) {
      questions.push_back(text);
      return answer;
    });
  }
  static void Press(platform::Dialog& d, int id) {
    kit::Click(*d.ItemWnd(id), {5, 5});
    kit::Pump();
  }
  // Shown and enabled as a word each: "Back- Next+ Finish." (+ shown and enabled, - shown
  // but disabled, . hidden).
  static std::string Buttons(platform::Dialog& d) {
    std::string text;
    for (const auto& [id, name] : {std::pair{WizardDialog::kBackId, "Back"},
                                   {WizardDialog::kNextId, "Next"},
                                   {WizardDialog::kFinishId, "Finish"}}) {
      platform::Wnd* button = d.ItemWnd(id);
      if (!text.empty()) text += ' ';
      // Visibility is tested first, so a hidden button reads "." whether or not it is enabled.
      text += std::string(name) + (!button->IsVisible() ? "." : button->IsEnabled() ? "+" : "-");
    }
    return text;
  }

  test::ProgramData data;
  test::FakeUiHost app;
  Strings log;
  Strings questions;
};

TEST_F(WizardDialogTest, AOnePageWizardShowsFinishAndEnterNeverCloses) {
  TestPage page(1, log);
  WizardDialog wizard(205);
  wizard.AddPage(page);
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_EQ(Buttons(d), "Back- Next. Finish+");
    EXPECT_TRUE(page.active);
    kit::Key(Vk::kReturn);
    kit::Pump();
    EXPECT_TRUE(d.IsVisible());
    Press(d, WizardDialog::kFinishId);
  });
  EXPECT_EQ(wizard.DoModal(), platform::kIdOk);
  // The page is left before it is asked to finish.
  EXPECT_EQ(log, (Strings{"show 1", "leave 1", "finish 1"}));
}

TEST_F(WizardDialogTest, CancelAsksOnlyPastTheFirstPageAndOnlyCreatedPagesAreAsked) {
  const struct {
    bool toSecond;
    int answer;
    int result;
  } cases[] = {{false, kAnswerNo, platform::kIdCancel},
               {true, kAnswerNo, -2},  // still open
               {true, kAnswerYes, platform::kIdCancel}};
  for (const auto& c : cases) {
    log.clear();
    questions.clear();
    Answer(c.answer);
    TestPage one(1, log), two(2, log), three(3, log);
    WizardDialog wizard(205);
    for (TestPage* page : {&one, &two, &three}) wizard.AddPage(*page);
    kit::OnNextModal([&](platform::Dialog& d) {
      if (c.toSecond) Press(d, WizardDialog::kNextId);
      kit::Key(Vk::kEscape);
      kit::Pump();
      if (d.IsVisible()) d.EndDialog(-2);
    });
    EXPECT_EQ(wizard.DoModal(), c.result);
    EXPECT_EQ(questions.size(), c.toSecond ? 1u : 0u);
    if (c.toSecond) {
      EXPECT_EQ(questions[0], "Chcete skutečně ukončit tohoto průvodce?");
      // Page 1 is asked although it is no longer shown, because it was created; page 3 was never
      // reached and is not asked. The user's question comes only after the pages agree.
      EXPECT_EQ(log, (Strings{"show 1", "leave 1", "show 2", "cancel? 1", "cancel? 2"}));
    } else {
      EXPECT_EQ(log, (Strings{"show 1", "cancel? 1"}));
    }
  }
}

TEST_F(WizardDialogTest, TheButtonsFollowTheTargetsPlaceAndPagesSteerTheWay) {
  TestPage one(1, log), two(2, log), three(3, log);
  WizardDialog wizard(205);
  for (TestPage* page : {&one, &two, &three}) wizard.AddPage(*page);
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_EQ(Buttons(d), "Back- Next+ Finish.");
    one.next = 3;  // a jump to the last page shows Finish
    Press(d, WizardDialog::kNextId);
    EXPECT_EQ(wizard.ActivePage(), &three);
    EXPECT_EQ(Buttons(d), "Back+ Next. Finish+");
    // Back follows the order of the pages, not the path taken: page 3 was reached from page 1, yet
    // Back shows page 2.
    Press(d, WizardDialog::kBackId);
    EXPECT_EQ(wizard.ActivePage(), &two);
    EXPECT_EQ(Buttons(d), "Back+ Next+ Finish.");
    // A refused move does not even leave the page, so neither this nor the unknown id adds to the
    // log.
    two.next = -1;  // stays
    Press(d, WizardDialog::kNextId);
    EXPECT_EQ(wizard.ActivePage(), &two);
    two.next = 99;  // no such page: nothing happens
    Press(d, WizardDialog::kNextId);
    EXPECT_EQ(wizard.ActivePage(), &two);
    Press(d, WizardDialog::kBackId);
    EXPECT_EQ(wizard.ActivePage(), &one);
    EXPECT_EQ(Buttons(d), "Back- Next+ Finish.");
    two.finishOk = false;  // refuses: the wizard stays
    // Called while page 1 is shown: that page is left, then the created pages are asked in order.
    // Page 2 refuses, so page 3 is not asked and the wizard stays open.
    wizard.Finish();
    EXPECT_TRUE(d.IsVisible());
    two.finishOk = true;
    Press(d, WizardDialog::kHelpId);
    d.EndDialog(platform::kIdCancel);
  });
  wizard.DoModal();
  EXPECT_EQ(log, (Strings{"show 1", "leave 1", "show 3", "leave 3", "show 2", "leave 2", "show 1",
                          "leave 1", "finish 1", "finish 2"}));
  // The number given to the wizard's constructor is its help topic.
  EXPECT_EQ(app.seen.back(), "help 205");
}

TEST_F(WizardDialogTest, AHeadingMovesToTheTopLeftInTheHeadingFont) {
  TestPage page(1, log, true);
  WizardDialog wizard(205);
  wizard.AddPage(page);
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* heading = page.Item<Static>(WizardPage::kHeadingId);
    ASSERT_NE(heading, nullptr);
    // The template puts the heading at 20, 20, so a zero here means the wizard moved it.
    EXPECT_EQ(page.ItemRect(WizardPage::kHeadingId).left, 0);
    EXPECT_EQ(page.ItemRect(WizardPage::kHeadingId).top, 0);
    EXPECT_EQ(heading->ClientRect().Height(),
              platform::MeasureText("Nadpis", wizard.headingFont()).height);
    EXPECT_EQ(wizard.headingFont().desc().pixelHeight, 22);
    EXPECT_EQ(heading->font().desc().pixelHeight, 22);
    // The page sits at a margin of 14 dialog units.
    const platform::Rect pageRect = page.ScreenRect();
    const platform::Point at = d.ScreenToClient({pageRect.left, pageRect.top});
    // Horizontal dialog units are quarters of the base width and vertical ones eighths of the base
    // height. With a base of 7 by 14, both give 24 pixels after integer division.
    EXPECT_EQ(at.x, d.DialogUnit().width * 14 / 4);
    EXPECT_EQ(at.y, d.DialogUnit().height * 14 / 8);
    d.EndDialog(platform::kIdCancel);
  });
  wizard.DoModal();
}

}  // namespace
}  // namespace caldrix
