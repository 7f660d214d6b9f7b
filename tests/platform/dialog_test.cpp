/*
 * Tests dialogs built from templates: the placing of controls, the check of templates, the
 * keyboard, and how modal and modeless dialogs end. For a modal dialog a test first queues a
 * function with kit::OnNextModal and then calls DoModal, which runs that function while the dialog
 * is open; it must bring the dialog to its end. FormDialog overrides the dialog's hooks and writes
 * a word for each call, so that the order of commands, focus changes and data exchange can be
 * compared as one list.
 */
#include "platform/dialog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/platformloglines.h"
#include "platform/progressbar.h"
#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

using Kind = DialogItem::Kind;

constexpr int kEditId = 100;
constexpr int kSecondEditId = 101;
constexpr int kProgressId = 3221;

// The progress dialog's layout: 244 x 65 units of 9-point "Segoe UI".
DialogTemplate ProgressTemplate() {
  // Positions and sizes are in dialog units, and an item lists id, kind, text, x, y, width, height
  // and style.
  DialogTemplate t;
  t.id = 4057;
  t.caption = "Zpracování";
  t.font = {"Segoe UI", 9};
  t.w = 244;
  t.h = 65;
  t.items = {
      {4371, Kind::kStatic, "Zpracování...", 9, 8, 224, 8, 0},
      {kProgressId, Kind::kProgress, "", 8, 22, 228, 12, 0},
      {kIdCancel, Kind::kPush, "Zrušit", 88, 43, 67, 14, DialogItem::kTabStop},
  };
  return t;
}

// Two edits, a placeholder, OK and Cancel.
DialogTemplate FormTemplate() {
  DialogTemplate t;
  t.id = 500;
  t.caption = "Form";
  t.font = {"Segoe UI", 9};
  t.w = 200;
  t.h = 100;
  // Other tests change this list by index: 1 and 3 are the edits, 5 is the OK button. The labels
  // share the id -1, which is allowed.
  t.items = {
      {-1, Kind::kStatic, "Width", 5, 5, 40, 8, 0},
      {kEditId, Kind::kEdit, "", 50, 5, 60, 12, DialogItem::kTabStop},
      {-1, Kind::kStatic, "Height", 5, 20, 40, 8, 0},
      {kSecondEditId, Kind::kEdit, "", 50, 20, 60, 12, DialogItem::kTabStop},
      {300, Kind::kPlaceholder, "", 120, 5, 70, 30, 0},
      {kIdOk, Kind::kDefPush, "OK", 90, 80, 50, 14, DialogItem::kTabStop},
      {kIdCancel, Kind::kPush, "Cancel", 145, 80, 50, 14, DialogItem::kTabStop},
  };
  return t;
}

// A dialog that writes down what reaches it as short words.
class FormDialog : public Dialog {
 public:
  explicit FormDialog(DialogTemplate t = FormTemplate()) : Dialog(std::move(t)) {}

  std::vector<std::string> seen;
  std::string width = "5";
  std::function<bool()> onHelp;

 protected:
  // Copies between `width` and the first edit in the direction `save` gives. A dialog without that
  // edit, such as the page further down, returns early and writes no word.
  void DoDataExchange(bool save) override {
    auto* edit = Item<EditBox>(kEditId);
    if (!edit) return;
    if (save)
      width = edit->Text();
    else
      edit->SetText(width);
    seen.push_back(std::string(save ? "save " : "load ") + width);
  }
  void OnCommand(const CommandEvent& e) override {
    // An edit that loses the focus sends kKillFocus, and a pressed button sends code 0. The base
    // class has to get the event as well, as it turns the OK and Cancel commands into OnOK and
    // OnCancel.
    if (e.code == EditBox::kKillFocus) seen.push_back("commit " + std::to_string(e.id));
    if (e.code == 0) seen.push_back("command " + std::to_string(e.id));
    Dialog::OnCommand(e);
  }
  void OnOK() override {
    // The word is written before the base call, so whatever OnOK sets off, the commit and the
    // save, follows it in the list.
    seen.push_back("ok");
    Dialog::OnOK();
  }
  void OnCancel() override {
    seen.push_back("cancel");
    Dialog::OnCancel();
  }
  bool OnHelp() override {
    seen.push_back("help");
    return onHelp ? onHelp() : true;
  }
};

// The words without the edit's commits, which come whenever the focus leaves it (also when
// the dialog ends).
std::vector<std::string> WithoutCommits(const std::vector<std::string>& seen) {
  std::vector<std::string> kept;
  // rfind with position 0 can match only at the start, so this drops words that begin with
  // "commit".
  for (const std::string& word : seen)
    if (word.rfind("commit", 0) != 0) kept.push_back(word);
  return kept;
}

class DialogTest : public testing::Test {
 protected:
  void SetUp() override { kit::App(); }
  // Handles messages that a closed dialog left behind, so that they do not run into the next test.
  void TearDown() override { kit::Pump(); }
};

TEST(DialogUnitsTest, UnitsBecomePixelsByTheFontsUnitsTruncated) {
  struct Case {
    Rect units;
    Size unit;
    Rect pixels;
  };
  // A horizontal unit is a quarter of the font's unit width and a vertical one an eighth of its
  // height, rounded down: 22 * 14 / 8 = 38.5 gives 38. Sizes are converted on their own and not as
  // the difference of converted edges. In the third case the width is 1 * 7 / 4 = 1, while the
  // edges would give 3 - 1 = 2.
  const Case cases[] = {
      {{8, 22, 8 + 228, 22 + 12}, {7, 14}, Rect::FromSize(14, 38, 399, 21)},
      {{0, 0, 244, 65}, {7, 14}, Rect::FromSize(0, 0, 427, 113)},
      {{1, 1, 2, 2}, {7, 14}, Rect::FromSize(1, 1, 1, 1)},
      {{3, 3, 3, 3}, {6, 13}, Rect::FromSize(4, 4, 0, 0)},
      {{8, 22, 236, 34}, {8, 16}, Rect::FromSize(16, 44, 456, 24)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DialogUnitsToPixels(c.units, c.unit), c.pixels)
        << c.units.left << "," << c.units.top << " at " << c.unit.width << "x" << c.unit.height;
}

TEST_F(DialogTest, ControlsLandWhereTheTemplateFontsUnitsPutThem) {
  Dialog dialog(ProgressTemplate());
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_EQ(dialog.DialogUnit(), (Size{7, 14}));
  EXPECT_EQ(dialog.ItemRect(kProgressId), Rect::FromSize(14, 38, 399, 21));
  EXPECT_EQ(dialog.ClientRect(), Rect::FromSize(0, 0, 427, 113));
  EXPECT_EQ(dialog.Text(), "Zpracování");
  EXPECT_NE(dialog.Item<ProgressBar>(kProgressId), nullptr);
  // Item checks the control's type, so asking for the progress bar as an edit gives null and no
  // wrongly typed pointer.
  EXPECT_EQ(dialog.Item<EditBox>(kProgressId), nullptr);
  EXPECT_EQ(dialog.ItemWnd(9999), nullptr);
  EXPECT_TRUE(dialog.ItemRect(9999).IsEmpty());
}

TEST_F(DialogTest, APlaceholderOnlyLendsItsRectangle) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_EQ(dialog.ItemWnd(300), nullptr);
  // The template puts the placeholder at 120, 5 with size 70 x 30, hence the edges 190 and 35.
  EXPECT_EQ(dialog.ItemRect(300), DialogUnitsToPixels({120, 5, 190, 35}, dialog.DialogUnit()));
  // A control that moved reports where it is.
  Wnd* edit = dialog.ItemWnd(kEditId);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->Move(Rect::FromSize(3, 4, 50, 20)));
  EXPECT_EQ(dialog.ItemRect(kEditId), Rect::FromSize(3, 4, 50, 20));
}

TEST_F(DialogTest, OnlyResizableDialogsChangeSizeAndNeverBelowTheirMinimum) {
  FormDialog fixed;
  ASSERT_TRUE(fixed.Create(nullptr));
  const Rect size = fixed.ClientRect();
  fixed.Move(Rect::FromSize(10, 10, 500, 400));
  // The move asked for 500 x 400, but without kResizable the client size stays what the template
  // gave.
  EXPECT_EQ(fixed.ClientRect(), size);

  DialogTemplate t = FormTemplate();
  t.flags = DialogTemplate::kResizable;
  FormDialog resizable(t);
  ASSERT_TRUE(resizable.Create(nullptr));
  resizable.SetMinSize({300, 200});
  resizable.Move(Rect::FromSize(10, 10, 500, 400));
  EXPECT_EQ(resizable.ClientRect(), Rect::FromSize(0, 0, 500, 400));
  resizable.Move(Rect::FromSize(10, 10, 100, 100));
  // 100 x 100 is below the minimum in both directions, so each side is raised to its limit.
  EXPECT_EQ(resizable.ClientRect(), Rect::FromSize(0, 0, 300, 200));
}

TEST_F(DialogTest, BadTemplatesAreRefusedWithOneLogLine) {
  struct Case {
    const char* name;
    std::function<void(DialogTemplate&)> spoil;
    bool accepted;
  };
  // The dialog is 200 x 100 units. The wide edit reaches 50 + 151 = 201 and the low button 90 + 14
  // = 104, one past the right edge and the other past the bottom.
  const Case cases[] = {
      {"as it is", [](DialogTemplate&) {}, true},
      {"a repeated id", [](DialogTemplate& t) { t.items[3].id = kEditId; }, false},
      {"repeated labels without ids", [](DialogTemplate& t) { t.items[2].id = -1; }, true},
      {"past the right edge", [](DialogTemplate& t) { t.items[1].w = 151; }, false},
      {"below the bottom", [](DialogTemplate& t) { t.items[5].y = 90; }, false},
      {"left of the dialog", [](DialogTemplate& t) { t.items[0].x = -1; }, false},
      {"a negative size", [](DialogTemplate& t) { t.items[0].h = -2; }, false},
      {"a drop list whose open list hangs below",
       [](DialogTemplate& t) {
         t.items[3].kind = Kind::kDropList;
         // The list would reach down to 20 + 150 = 170, but the height of a drop list includes its
         // opened part, which may hang out of the dialog.
         t.items[3].h = 150;
       },
       true},
      {"a drop list that starts below",
       [](DialogTemplate& t) {
         t.items[3].kind = Kind::kDropList;
         // Its top edge alone is already below 100, so the exception for the opened part does not
         // help.
         t.items[3].y = 101;
       },
       false},
  };
  for (const Case& c : cases) {
    DialogTemplate t = FormTemplate();
    c.spoil(t);
    PlatformLogLines log;
    EXPECT_EQ(CheckDialogTemplate(t), c.accepted) << c.name;
    // Counted before DoModal and Create run, so the line comes from the check itself.
    EXPECT_EQ(log.lines.size(), c.accepted ? 0u : 1u) << c.name;
    FormDialog dialog(t);
    if (!c.accepted) {
      // DoModal is tried just for refused templates, where it returns -1 at once; an accepted one
      // would open and need a function to drive it.
      EXPECT_EQ(dialog.DoModal(nullptr), -1) << c.name;
    }
    EXPECT_EQ(dialog.Create(nullptr), c.accepted) << c.name;
  }
}

TEST_F(DialogTest, EnterCommitsTheFocusedEditBeforeTheExchange) {
  FormDialog dialog;
  kit::OnNextModal([](Dialog& d) {
    // The first tab stop has the focus.
    EXPECT_EQ(FocusWnd(), d.ItemWnd(kEditId));
    // Selects the whole text, so that typing replaces the "5" that was loaded and does not add to
    // it.
    d.Item<EditBox>(kEditId)->SetSelection(0, -1);
    kit::Type("12");
    kit::Key(Vk::kReturn);
  });
  EXPECT_EQ(dialog.DoModal(nullptr), kIdOk);
  // Enter in the edit acts as OK, command 1. The edit gives up its value, "commit 100", before the
  // save reads it; in the other order an owner that reacts to commits would hear of the new value
  // too late.
  EXPECT_EQ(dialog.seen,
            (std::vector<std::string>{"load 5", "command 1", "ok", "commit 100", "save 12"}));
  EXPECT_EQ(dialog.width, "12");
  EXPECT_FALSE(dialog.IsWindow());
}

TEST_F(DialogTest, KeysAndTheCloseBoxEndTheDialogAsTheyShould) {
  struct Case {
    const char* name;
    std::function<void(Dialog&)> drive;
    int result;
    std::vector<std::string> seen;
  };
  // Cancelled dialogs show no "save", so the fields are not read back. On the Cancel button Enter
  // presses that button and not the default one.
  const Case cases[] = {
      {"Escape",
       [](Dialog&) { kit::Key(Vk::kEscape); },
       kIdCancel,
       {"load 5", "command 2", "cancel"}},
      {"the close box",
       [](Dialog& d) { d.PostClose(); },
       kIdCancel,
       {"load 5", "command 2", "cancel"}},
      {"Enter on the Cancel button",
       [](Dialog& d) {
         d.ItemWnd(kIdCancel)->SetFocus();
         kit::Key(Vk::kReturn);
       },
       kIdCancel,
       {"load 5", "command 2", "cancel"}},
      {"a posted OK",
       [](Dialog& d) { d.PostCommand(kIdOk); },
       kIdOk,
       {"load 5", "command 1", "ok", "save 5"}},
      {"F1, then Escape",
       [](Dialog&) {
         kit::Key(Vk::kF1);
         kit::Key(Vk::kEscape);
       },
       kIdCancel,
       {"load 5", "help", "command 2", "cancel"}},
  };
  for (const Case& c : cases) {
    FormDialog dialog;
    kit::OnNextModal(c.drive);
    EXPECT_EQ(dialog.DoModal(nullptr), c.result) << c.name;
    // The commits are filtered out because the focus leaves the edit at different moments from
    // case to case.
    EXPECT_EQ(WithoutCommits(dialog.seen), c.seen) << c.name;
  }
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonUnlessItIsDisabled) {
  DialogTemplate t = FormTemplate();
  // Takes the place of OK, so there is no button with id 1 left, and a command 42 can come only
  // from the default button.
  t.items[5] = {42, Kind::kDefPush, "Go", 90, 80, 50, 14, DialogItem::kTabStop};
  {
    FormDialog dialog(t);
    kit::OnNextModal([](Dialog&) {
      kit::Key(Vk::kReturn);
      // Command 42 does not end the dialog, so Escape has to.
      kit::Key(Vk::kEscape);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), kIdCancel);
    EXPECT_EQ(WithoutCommits(dialog.seen),
              (std::vector<std::string>{"load 5", "command 42", "command 2", "cancel"}));
  }
  {
    // With the default button disabled Enter does nothing at all: neither 42 nor a plain OK
    // appears in the list.
    t.items[5].style |= DialogItem::kDisabled;
    FormDialog dialog(t);
    kit::OnNextModal([](Dialog&) {
      kit::Key(Vk::kReturn);
      kit::Key(Vk::kEscape);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), kIdCancel);
    EXPECT_EQ(WithoutCommits(dialog.seen),
              (std::vector<std::string>{"load 5", "command 2", "cancel"}));
  }
}

TEST_F(DialogTest, TabFollowsTheTemplateOrderOverTheTabStops) {
  FormDialog dialog;
  kit::OnNextModal([](Dialog& d) {
    std::vector<int> visited;
    for (int i = 0; i < 5; ++i) {
      Wnd* focus = FocusWnd();
      // Notes the focus before pressing Tab, so the list starts with the control focused at
      // opening. The fifth entry shows the way round from Cancel to the first edit; the labels and
      // the placeholder are passed over.
      visited.push_back(focus ? focus->id() : 0);
      kit::Key(Vk::kTab);
    }
    EXPECT_EQ(visited, (std::vector<int>{kEditId, kSecondEditId, kIdOk, kIdCancel, kEditId}));
    // Any number can end a dialog, and DoModal hands it back.
    d.EndDialog(7);
  });
  EXPECT_EQ(dialog.DoModal(nullptr), 7);
}

TEST_F(DialogTest, ControlsThatWantEnterAndEscapeKeepThem) {
  // A multi-line edit takes Enter as a line break; an edit created with kWantTabEnter takes
  // Enter and Escape itself (as an edit over a list row does).
  DialogTemplate t = FormTemplate();
  t.items[3].kind = Kind::kEditMulti;
  FormDialog dialog(t);
  // Records the characters it is given and does not pass them on, so the test sees whether Enter
  // and Escape reach the control or are taken by the dialog.
  class RowEdit : public EditBox {
   public:
    std::vector<char32_t> typed;

   protected:
    void OnChar(char32_t c) override { typed.push_back(c); }
  } rowEdit;
  kit::OnNextModal([&](Dialog& d) {
    d.ItemWnd(kSecondEditId)->SetFocus();
    kit::Type("a");
    kit::Key(Vk::kReturn);
    kit::Type("b");
    EXPECT_EQ(d.ItemWnd(kSecondEditId)->Text(), "a\nb");
    ASSERT_TRUE(rowEdit.Create(&d, Rect::FromSize(5, 60, 80, 20), Wnd::kWantTabEnter, 77));
    rowEdit.Show(true);
    rowEdit.SetFocus();
    kit::Key(Vk::kReturn);
    kit::Key(Vk::kEscape);
    // Both keys arrive as characters, carriage return and escape, and the dialog is still open.
    EXPECT_EQ(rowEdit.typed, (std::vector<char32_t>{U'\r', U'\x1b'}));
    // Back in an ordinary edit Escape belongs to the dialog again and cancels it.
    d.ItemWnd(kEditId)->SetFocus();
    kit::Key(Vk::kEscape);
  });
  EXPECT_EQ(dialog.DoModal(nullptr), kIdCancel);
}

TEST_F(DialogTest, APageLeavesEnterAndEscapeToTheDialogItLiesIn) {
  FormDialog frame;
  ASSERT_TRUE(frame.Create(nullptr));
  DialogTemplate pageTemplate = FormTemplate();
  pageTemplate.id = 501;
  pageTemplate.flags = DialogTemplate::kChild;
  pageTemplate.items.resize(2);  // a label and an edit
  // A new id keeps the page's edit apart from the frame's edit 100. It also means that the page's
  // data exchange finds no edit and stays silent.
  pageTemplate.items[1].id = 900;
  FormDialog page(pageTemplate);
  ASSERT_TRUE(page.Create(&frame));
  EXPECT_EQ(page.Parent(), &frame);
  EXPECT_EQ(page.ClientRect(), frame.ClientRect());
  page.Show(true);
  ASSERT_TRUE(kit::ShowActive(frame));
  page.ItemWnd(900)->SetFocus();
  frame.seen.clear();
  page.seen.clear();
  kit::Key(Vk::kReturn);
  // Enter in the page's edit runs the frame's OK, including the frame's own save; the page sees no
  // command.
  EXPECT_EQ(frame.seen, (std::vector<std::string>{"command 1", "ok", "save 5"}));
  EXPECT_TRUE(page.seen.empty() || page.seen == std::vector<std::string>{"commit 900"});
  EXPECT_FALSE(frame.IsVisible());  // a modeless dialog hides at its end
}

TEST_F(DialogTest, AModalThatNoTestAwaitsFailsInsteadOfHanging) {
  FormDialog dialog;
  int result = 0;
  // The macro passes when the statement raises exactly one non-fatal failure with this text, so
  // the test kit's own guard is what is tested here.
  EXPECT_NONFATAL_FAILURE(result = dialog.DoModal(nullptr), "no test was waiting");
  EXPECT_EQ(result, kIdCancel);
}

TEST_F(DialogTest, AModalLeftOpenFailsAndIsCancelled) {
  FormDialog dialog;
  // The function returns without ending the dialog, which the kit must notice and cancel.
  kit::OnNextModal([](Dialog&) {});
  int result = 0;
  EXPECT_NONFATAL_FAILURE(result = dialog.DoModal(nullptr), "was left open");
  EXPECT_EQ(result, kIdCancel);
}

TEST_F(DialogTest, DestroyingTheOwnerEndsTheModalLoop) {
  Wnd owner;
  ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(10, 10, 300, 200)));
  ASSERT_TRUE(kit::ShowActive(owner));
  FormDialog dialog;
  // The owner goes away while DoModal is still on the stack; the loop has to end by itself, with
  // Cancel as its result and the dialog's window gone.
  kit::OnNextModal([&](Dialog&) { owner.Destroy(); });
  EXPECT_EQ(dialog.DoModal(&owner), kIdCancel);
  EXPECT_FALSE(dialog.IsWindow());
}

TEST_F(DialogTest, EndDialogInOnInitDialogNeverShowsTheDialog) {
  class Quitter : public FormDialog {
   protected:
    bool OnInitDialog() override {
      // The result is set before the dialog is shown, and DoModal must return it without opening
      // the dialog.
      EndDialog(5);
      return false;
    }
  } dialog;
  // No drive is queued: a dialog that showed would fail the test.
  EXPECT_EQ(dialog.DoModal(nullptr), 5);
}

}  // namespace
}  // namespace caldrix::platform

namespace caldrix::platform {
namespace {

TEST_F(DialogTest, AModelessDialogThatBlocksItsParentLeavesItEnabledButDeaf) {
  Wnd owner;
  ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(50, 50, 400, 300)));
  ASSERT_TRUE(kit::ShowActive(owner));
  int clicks = 0;
  // Counts the presses that reach it into a variable of the test. As a child of the owner it
  // stands for any control behind the dialog.
  class Counter : public Wnd {
   public:
    explicit Counter(int& count) : count_(count) {}

   protected:
    void OnMouse(const MouseEvent& e) override {
      if (e.action == MouseAction::kDown) ++count_;
    }

   private:
    int& count_;
  } target(clicks);
  ASSERT_TRUE(target.Create(&owner, Rect::FromSize(10, 10, 50, 50)));
  target.Show(true);
  // The first round is the control: without blocking the same click must arrive, or the 0 of the
  // second round would mean nothing.
  for (bool block : {false, true}) {
    clicks = 0;
    Dialog dialog(ProgressTemplate());
    ASSERT_TRUE(dialog.Create(&owner, block));
    dialog.Show(true);
    kit::Pump();
    kit::Click(target, {5, 5});
    EXPECT_EQ(clicks, block ? 0 : 1) << block;
    // The block works without disabling the windows, so they do not look greyed out while the
    // dialog is open.
    EXPECT_TRUE(owner.IsEnabled());
    EXPECT_TRUE(target.IsEnabled());
  }
  kit::ShowActive(owner);
  kit::Click(target, {5, 5});
  // The blocking dialog was destroyed at the end of its round, and the owner hears the mouse
  // again. The count was 0 after that round, so this one click makes 1.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace caldrix::platform
