/*
 * Builds small dialogs from a template in memory and checks what BaseDialog adds to a plain one:
 * telling the UI host about opening and closing, turning template items into the program's
 * controls, committing the focused edit before OK saves, and opening help. FakeUiHost and
 * FormDialog each write what happens to them into a list called seen, so the tests compare the
 * order of events as well as the result. The host is told when a dialog is constructed and
 * destroyed, so the counting tests never call DoModal.
 */
#include "ui/basedialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/button.h"
#include "ui/combobox.h"
#include "ui/edit.h"
#include "ui/static.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using Kind = platform::DialogItem::Kind;
using Item = platform::DialogItem;
using Strings = std::vector<std::string>;

constexpr int kEditId = 100;

// A form with one item for each control type the tests look up. OK is the default push button, so
// Return pressed in the edit triggers it.
platform::DialogTemplate FormTemplate() {
  platform::DialogTemplate t;
  t.id = 700;
  t.caption = "Formulář";
  t.font = {"Segoe UI", 9};
  t.w = 180;
  t.h = 80;
  t.items = {
      {-1, Kind::kStatic, "Šířka:", 5, 7, 40, 8, 0},
      {kEditId, Kind::kEdit, "", 50, 5, 60, 12, Item::kTabStop},
      {101, Kind::kDropList, "", 50, 22, 60, 60, Item::kTabStop},
      {102, Kind::kGroupBox, "Skupina", 115, 2, 60, 40, 0},
      {platform::kIdOk, Kind::kDefPush, "OK", 70, 60, 50, 14, Item::kTabStop},
      {platform::kIdCancel, Kind::kPush, "Zrušit", 125, 60, 50, 14, Item::kTabStop},
  };
  return t;
}

// A dialog that commits its edit when the edit loses the focus, as the program's dialogs do,
// and writes down the order of commit and exchange.
class FormDialog : public BaseDialog {
 public:
  FormDialog() : BaseDialog(FormTemplate()) {}
  std::vector<std::string> seen;
  std::string width = "5";

 protected:
  void OnCommand(const platform::CommandEvent& e) override {
    // Losing the focus is what moves the text into width. Other commands have to reach the base
    // class, or OK and Cancel would no longer end the dialog.
    if (e.id == kEditId && e.code == platform::EditBox::kKillFocus) {
      width = Item<Edit>(kEditId)->Text();
      seen.push_back("commit " + width);
      return;
    }
    BaseDialog::OnCommand(e);
  }
  // Saving does not read the edit, it only logs width. The logged value therefore shows whether
  // the commit ran before the save.
  void DoDataExchange(bool save) override {
    if (!save) Item<Edit>(kEditId)->SetText(width);
    seen.push_back(std::string(save ? "save " : "load ") + width);
  }
};

TEST(BaseDialogTest, NestedDialogsMuteAndUnmuteOnceWhileTheWalkthroughRuns) {
  test::FakeUiHost app;
  app.walkthrough = true;
  {
    FormDialog outer;
    EXPECT_EQ(app.openDialogCount, 1);
    {
      FormDialog inner;
      EXPECT_EQ(app.openDialogCount, 2);
      EXPECT_EQ(app.cursorCount, 2);
    }
    // The three toolbar entries come from the outer dialog opening, the inner one opening and the
    // inner one closing; only the first opening mutes.
    EXPECT_EQ(app.seen, (Strings{"mute", "toolbar", "toolbar", "toolbar"}));
  }
  EXPECT_EQ(app.seen, (Strings{"mute", "toolbar", "toolbar", "toolbar", "unmute", "toolbar"}));
  EXPECT_EQ(app.openDialogCount, 0);
  EXPECT_EQ(app.cursorCount, 0);
}

TEST(BaseDialogTest, WithoutTheWalkthroughNothingMutesAndTheCountNeverGoesNegative) {
  test::FakeUiHost app;
  {
    FormDialog dialog;
    app.walkthrough = true;  // starting it while a dialog is open mutes nothing
  }
  // Opening logged just the toolbar because the walkthrough was off at that moment; closing
  // unmutes because it is on by then.
  EXPECT_EQ(app.seen, (Strings{"toolbar", "unmute", "toolbar"}));
  app.seen.clear();
  app.walkthrough = false;
  // Closes once more than was opened: the count has to stay at 0 instead of dropping to -1.
  NoteDialogClosed();
  EXPECT_EQ(app.openDialogCount, 0);
  EXPECT_EQ(app.seen, Strings{"toolbar"});
}

TEST(BaseDialogTest, WithoutAHostNothingIsCounted) {
  // The null check makes sure no FakeUiHost from an earlier test is still registered; the calls
  // below then have to cope without one.
  ASSERT_EQ(GetUiHost(), nullptr);
  FormDialog dialog;
  NoteDialogOpened();
  NoteDialogClosed();
}

TEST(BaseDialogTest, ItemsBecomeTheProgramsControlsAndOkCommitsTheFocusedEditFirst) {
  test::FakeUiHost app;
  FormDialog dialog;
  kit::OnNextModal([](platform::Dialog& d) {
    EXPECT_NE(d.Item<Button>(platform::kIdOk), nullptr);
    EXPECT_NE(d.Item<ComboBox>(101), nullptr);
    EXPECT_NE(d.Item<Groupbox>(102), nullptr);
    auto* edit = d.Item<Edit>(kEditId);
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    // Selects the whole text, so that typing replaces the loaded 5 instead of adding to it.
    edit->SetSelection(0, -1);
    kit::Type("42");
    kit::Key(platform::Vk::kReturn);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  // If OK saved before the edit lost the focus, the list would hold "save 5" ahead of the commit.
  EXPECT_EQ(dialog.seen, (Strings{"load 5", "commit 42", "save 42"}));
}

// The form with a Help button.
platform::DialogTemplate HelpTemplate() {
  platform::DialogTemplate t = FormTemplate();
  t.items.push_back(
      {BaseDialog::kHelpButtonId, Kind::kPush, "Nápověda", 5, 60, 50, 14, Item::kTabStop});
  return t;
}

// A dialog with a Help button and the topic it was given (none: kNoHelpTopic).
class HelpDialog : public BaseDialog {
 public:
  explicit HelpDialog(int topic) : BaseDialog(HelpTemplate(), topic) {}
};

// The Help button and F1 open the dialog's topic, topic 0 included; a dialog without a topic
// opens nothing, and its Help button does not close it.
TEST(BaseDialogTest, HelpButtonAndF1OpenTheTopicTheDialogWasGiven) {
  struct Case {
    int topic;
    Strings seen;
  };
  const Case cases[] = {
      {305, {"help 305", "help 305"}},
      {0, {"help 0", "help 0"}},
      {BaseDialog::kNoHelpTopic, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    test::FakeUiHost app;
    HelpDialog dialog(c.topic);
    kit::OnNextModal([&](platform::Dialog& d) {
      // Drops the entries logged while the dialog opened, leaving only those caused by help.
      app.seen.clear();
      kit::Click(*d.ItemWnd(BaseDialog::kHelpButtonId), {5, 5});
      kit::Pump();
      // F1 is pressed with the focus in a child control, so the dialog must get the key from
      // there.
      d.Item<Edit>(kEditId)->SetFocus();
      kit::Key(platform::Vk::kF1);
      kit::Pump();
      EXPECT_EQ(app.seen, c.seen);
      d.EndDialog(platform::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  }
}

}  // namespace
}  // namespace caldrix
