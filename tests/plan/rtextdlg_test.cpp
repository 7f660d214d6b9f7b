/*
 * Opens the formatted text editor modally, works it through commands, keys and selections, and
 * checks the hex form left in the dialog's text member. Run installs the script that acts once the
 * editor is up, then blocks in DoModal until that script ends it with OK or Cancel. What is seen
 * inside is carried out in captured locals and checked afterwards, while Hex and Read convert
 * between plain text and the stored form. The last test goes through the panel row, which opens
 * the same editor and reports the result to its owner.
 */
#include "plan/rtextdlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/text/fontlist.h"
#include "panels/panelsfixture.h"
#include "panels/recordingowner.h"
#include "plan/richtext.h"
#include "plan/uirtext.h"
#include "platform/input.h"
#include "platform/richedit.h"
#include "platform/testing/testkit.h"
#include "ui/static.h"
#include "ui/toggle.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;

class RTextDlgTest : public PanelTest {
 protected:
  // The font list has to be built before a test runs, because Hex looks its font up there.
  void SetUp() override {
    PanelTest::SetUp();
    BuildInstalledFontList();
  }
  static int Arial() { return GetFontList().FindFontWithFallback("Arial"); }
  // Goes through the same RichText writer the production code uses, so a result can be compared as
  // a string. Alignment is 0 for left, 1 for centred and 2 for right.
  static std::string Hex(const std::string& plain, int style, int alignment, uint32_t colour) {
    RichText text;
    text.SetPlainText(plain, Arial(), style, alignment, colour);
    return text.SaveToHex();
  }
  // Runs the editor on `initial`; `act` works in it and ends it. Answers what DoModal gave.
  int Run(RTextDlg& dialog, std::function<void(RTextDlg&)> act) {
    // The script must be installed before DoModal, which does not return until the dialog ends.
    // The cast to a reference throws if some other dialog opens.
    kit::OnNextModal([act](platform::Dialog& d) { act(dynamic_cast<RTextDlg&>(d)); });
    return dialog.DoModal();
  }
  static RichText Read(const std::string& hex) {
    RichText text;
    text.LoadFromHex(hex);
    return text;
  }
};

TEST_F(RTextDlgTest, OkGivesTheHexFormAndCancelLeavesTheText) {
  RTextDlg ok("Ahoj", true, false);
  EXPECT_EQ(Run(ok, [](RTextDlg& d) { d.SendCommand(platform::kIdOk, 0); }), platform::kIdOk);
  // The text went in plain and was not edited, yet OK still turns it into the hex form.
  EXPECT_EQ(ok.text, Hex("Ahoj", 0, 0, RichText::kBlack));

  RTextDlg cancel("Ahoj", true, false);
  EXPECT_EQ(Run(cancel,
                [](RTextDlg& d) {
                  d.edit()->SetSelection(0, -1);
                  d.edit()->ReplaceSelection(u"jinak");
                  d.SendCommand(platform::kIdCancel, 0);
                }),
            platform::kIdCancel);
  // Cancel drops the replacement and also skips the conversion, so the plain string that was
  // passed in is still there.
  EXPECT_EQ(cancel.text, "Ahoj");
}

TEST_F(RTextDlgTest, EnterAndTabTypeIntoTheText) {
  RTextDlg dialog("", true, true);
  bool stillOpen = false;
  Run(dialog, [&](RTextDlg& d) {
    d.edit()->SetFocus();
    kit::Type("ab");
    kit::Key(platform::Vk::kReturn);
    kit::Key(platform::Vk::kTab);
    kit::Type("c");
    // Had Return pressed the default button, the editor would be closed by now and the "c" lost.
    stillOpen = d.IsVisible();
    d.SendCommand(platform::kIdOk, 0);
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(Read(dialog.text).GetPlainText(), "ab\n\tc");
}

// The first keys typed after the editor opens go into the text, not to a button.
TEST_F(RTextDlgTest, KeysTypedAtOnceGoIntoTheText) {
  RTextDlg dialog("", true, true);
  bool focused = false;
  Run(dialog, [&](RTextDlg& d) {
    // Read before any key is sent and without a SetFocus call, so it shows where the editor itself
    // puts the focus.
    focused = d.edit()->HasFocus();
    kit::Type("ab");
    kit::Key(platform::Vk::kReturn);
    kit::Type("c");
    d.SendCommand(platform::kIdOk, 0);
  });
  EXPECT_TRUE(focused);
  EXPECT_EQ(Read(dialog.text).GetPlainText(), "ab\nc");
}

TEST_F(RTextDlgTest, TheEditMenuCopiesAndPastes) {
  RTextDlg dialog("abc", true, false);
  std::vector<kit::OpenMenuItem> shown;
  Run(dialog, [&](RTextDlg& d) {
    d.edit()->SetSelection(0, 2);
    // Installed before the command that opens the menu, since the items can only be read and
    // chosen while it is open.
    kit::OnNextMenu([&] {
      if (const auto menu = kit::ReadOpenMenu()) shown = menu->items;
      kit::ChooseMenuItem(RTextDlg::kCopyCommand);
    });
    d.SendCommand(RTextDlg::kEditId, platform::RichEdit::kContextMenu);
    // Lets pending messages run before the selection moves, so that the copy takes "ab" and not
    // the empty selection set next.
    kit::Pump();
    // An empty selection at the end makes the paste an insertion: "abc" followed by "ab" gives
    // "abcab".
    d.edit()->SetSelection(3, 3);
    d.SendCommand(RTextDlg::kPasteCommand, 0);
    d.SendCommand(platform::kIdOk, 0);
  });
  // Undo is disabled because nothing has been edited yet. The entry with no text is the separator,
  // whose enabled state is not compared.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"Zpět", false},   {"", false},      {"Kopírovat", true},
      {"Vyjmout", true}, {"Vložit", true}, {"Vybrat vše", true}};
  // Has to stop the test on a mismatch, because the loop indexes both lists by the same position.
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].text, expected[i].first) << i;
    // Whether a paste is possible depends on the system's clipboard.
    if (!expected[i].first.empty() && shown[i].id != RTextDlg::kPasteCommand) {
      EXPECT_EQ(shown[i].enabled, expected[i].second) << i;
    }
  }
  EXPECT_EQ(Read(dialog.text).GetPlainText(), "abcab");
}

TEST_F(RTextDlgTest, TogglesAndColourFormatTheSelectionAndShowIt) {
  RTextDlg dialog(Hex("abcd", 0, 0, 0x800000FFu), true, false);
  // Both flags start at the opposite of what is expected, so a script that does not run cannot
  // pass.
  bool shownBold = false;
  bool shownAfterMove = true;
  Run(dialog, [&](RTextDlg& d) {
    d.edit()->SetSelection(0, 2);
    d.SendCommand(RTextDlg::kBoldId, 0);
    shownBold = d.toggle(RTextDlg::kBoldId)->down;
    d.edit()->SetSelection(2, 4);
    // Brings the toggles in line with the selection just moved: "cd" is not bold, so the bold
    // toggle must come up again.
    d.UpdateControls();
    shownAfterMove = d.toggle(RTextDlg::kBoldId)->down;
    platform::RichCharFormat green;
    green.rgb = 0x00FF00;
    d.edit()->ApplyFormat(green, platform::RichEdit::kColor);
    d.SendCommand(RTextDlg::kCentreId, 0);
    d.SendCommand(platform::kIdOk, 0);
  });
  EXPECT_TRUE(shownBold);
  EXPECT_FALSE(shownAfterMove);
  const RichText text = Read(dialog.text);
  EXPECT_EQ(text.GetPlainText(), "abcd");
  // "ab" is bold in the old colour and "cd" is plain in the new one, which makes two runs.
  // Centring applies to the text as a whole and splits nothing.
  ASSERT_EQ(text.runs.size(), 2u);
  EXPECT_EQ(text.runs[text.chars[0].run].style, RichRun::kBold);
  EXPECT_EQ(text.runs[text.chars[3].run].style, 0);
  EXPECT_EQ(text.runs[text.chars[3].run].PackedColor(), 0xFF00FF00u);
  EXPECT_EQ(text.alignment, 1);
  // A half-transparent colour comes back opaque.
  EXPECT_EQ(text.runs[text.chars[0].run].PackedColor(), 0xFF0000FFu);
}

TEST_F(RTextDlgTest, WithoutAlignmentTheTextOpensAndStaysLeftAligned) {
  // The stored text is right-aligned (2) and the first flag turns alignment off, so the editor
  // must open it as 0 and save it as 0.
  RTextDlg dialog(Hex("vpravo", 0, 2, RichText::kBlack), false, false);
  int shown = -1;
  bool togglesHidden = false;
  Run(dialog, [&](RTextDlg& d) {
    shown = d.edit()->Alignment();
    togglesHidden = !d.toggle(RTextDlg::kRightId)->IsVisible();
    d.SendCommand(platform::kIdOk, 0);
  });
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(togglesHidden);
  EXPECT_EQ(Read(dialog.text).alignment, 0);
}

TEST_F(RTextDlgTest, AnEmptyTextIsRefusedUnlessAllowed) {
  for (const bool allowEmpty : {false, true}) {
    SCOPED_TRACE(allowEmpty);
    RTextDlg dialog("smazat", true, allowEmpty);
    // Starts at the wrong answer for each case, so the check below depends on the value really
    // being read.
    bool okEnabled = !allowEmpty;
    const int result = Run(dialog, [&](RTextDlg& d) {
      d.edit()->SetSelection(0, -1);
      d.edit()->ReplaceSelection(u"");
      d.UpdateControls();
      okEnabled = d.ItemWnd(platform::kIdOk)->IsEnabled();
      d.SendCommand(platform::kIdOk, 0);
      // Still open when OK was refused.
      if (d.IsVisible()) d.SendCommand(platform::kIdCancel, 0);
    });
    EXPECT_EQ(okEnabled, allowEmpty);
    // With empty text not allowed, the OK command leaves the editor open and the Cancel sent after
    // it supplies the result.
    EXPECT_EQ(result, allowEmpty ? platform::kIdOk : platform::kIdCancel);
    if (allowEmpty) {
      EXPECT_EQ(Read(dialog.text).count(), 0);
    }
  }
}

TEST_F(RTextDlgTest, TheRowPreviewsTheFirstLineAndReportsTheEditorsText) {
  RecordingOwner owner;
  UIRText row(&owner, 13, Hex("první\ndruhý", 0, 0, RichText::kBlack), "Text", true, false);
  // The dots stand for the second line, which the preview leaves out.
  EXPECT_EQ(row.preview().Text(), "první...");
  // Discards whatever has been reported so far, so that the later comparison sees the edit alone.
  owner.Take();
  row.SetText("1234221100000010FFFF", true, false);  // cut short: unreadable
  EXPECT_EQ(row.preview().Text(), "");

  kit::OnNextModal([](platform::Dialog& d) {
    auto& editor = dynamic_cast<RTextDlg&>(d);
    editor.edit()->SetSelection(0, -1);
    editor.edit()->ReplaceSelection(u"nový");
    d.SendCommand(platform::kIdOk, 0);
  });
  ASSERT_TRUE(row.OnEdit());
  EXPECT_EQ(Read(row.GetText()).GetPlainText(), "nový");
  // One accepted edit gives exactly one report: the row's id 13, the new hex form and the final
  // mark.
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"13=" + row.GetText() + " final"}));

  // The button and a click on the box open the formatted text editor, not the plain one.
  for (const int id : {UIRText::kEditId, UIRText::kPreviewId}) {
    bool richEditor = false;
    kit::OnNextModal([&richEditor](platform::Dialog& d) {
      richEditor = dynamic_cast<RTextDlg*>(&d) != nullptr;
      d.SendCommand(platform::kIdCancel, 0);
    });
    row.SendCommand(id, 0);
    EXPECT_TRUE(richEditor) << id;
  }
  // Both editors were cancelled, so the owner must have heard nothing.
  EXPECT_TRUE(owner.Take().empty());
}

}  // namespace
}  // namespace caldrix::test
