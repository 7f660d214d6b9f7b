/*
 * Drives the in-place edit with typed keys and focus changes, and checks what it accepts, how wide
 * it grows and what it reports when it ends. The host is both the parent window and the owner: it
 * creates the edit under id 77, and the end notice comes back to it as one line of text. Messages
 * are pumped before results that depend on them are read.
 */
#include "ui/inplaceedit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

// A list that renames a row in place and writes down how each edit ended.
class RenameHost : public test::ControlHost, public InPlaceEditOwner {
 public:
  std::vector<std::string> ends;
  std::unique_ptr<InPlaceEdit> edit;

  InPlaceEdit& Start(std::string_view text, InPlaceEdit::Kind kind,
                     platform::Rect rect = {10, 10, 120, 30}) {
    edit = std::make_unique<InPlaceEdit>();
    EXPECT_TRUE(edit->Create(this, this, rect, 77, text, kind));
    return *edit;
  }
  void OnRenameEnd(int id, const std::string& text, bool changed) override {
    ends.push_back(std::to_string(id) + " " + text + " " + (changed ? "1" : "0"));
    // The owner ends the window from inside the edit's own notice; the object itself stays in the
    // pointer until the next Start or the host's end.
    edit->Destroy();
  }
};

TEST(InPlaceEditTest, EachWayOfEndingReportsOnceWhetherTheTextChanged) {
  const struct {
    const char* name;
    const char* typed;  // replaces the selected text when not empty
    int key;            // 0: another window takes the focus
    const char* end;
  } cases[] = {
      {"Enter, unchanged", "", Vk::kReturn, "77 Zahrada 0"},
      {"Escape, changed", "Dvůr", Vk::kEscape, "77 Dvůr 0"},
      {"Tab, changed", "Dvůr", Vk::kTab, "77 Dvůr 1"},
      {"Enter, changed back", "Zahrada", Vk::kReturn, "77 Zahrada 0"},
      {"focus lost, changed", "Dvůr", 0, "77 Dvůr 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenameHost host;
    InPlaceEdit& edit = host.Start("Zahrada", InPlaceEdit::kAnyText);
    // All seven letters start selected, so the first typed character replaces the old name.
    EXPECT_EQ(edit.Selection(), (std::pair<int, int>{0, 7}));
    if (*c.typed) kit::Type(c.typed);
    if (c.key)
      kit::Key(c.key);
    else
      host.SetFocus();
    kit::Pump();
    // Comparing the whole list also catches a second report, for instance a focus loss that
    // follows Enter.
    EXPECT_EQ(host.ends, std::vector<std::string>{c.end});
  }
}

TEST(InPlaceEditTest, ANumberTakesOnlyDigitsAndSeparatorsUpToTwelve) {
  RenameHost host;
  InPlaceEdit& edit = host.Start("", InPlaceEdit::kNumber);
  kit::Type("12a,5 x.7");
  EXPECT_EQ(edit.Text(), "12,5.7");
  // "12,5.7" already holds six characters, so only 123456 of the nine digits fit into twelve.
  kit::Type("123456789");
  EXPECT_EQ(edit.Text(), "12,5.7123456");
}

TEST(InPlaceEditTest, AFileNameRefusesWhatFileNamesCannotHold) {
  test::ProgramData data;
  RenameHost host;
  InPlaceEdit& edit = host.Start("", InPlaceEdit::kFileName);
  // Drops any tip left from before, so the text read below comes from the refused character.
  kit::TakeToolTipText();
  kit::Type("a*b");
  EXPECT_EQ(edit.Text(), "ab");
  EXPECT_NE(kit::TakeToolTipText(), "");
}

TEST(InPlaceEditTest, TheEditGrowsWithItsTextOnlyUpToItsParentsEdge) {
  RenameHost host;
  const int right = host.ClientRect().right;
  // The field starts 40 px wide with 40 px free to its right: three letters need no growth, while
  // the whole alphabet would pass the parent's edge.
  InPlaceEdit& edit = host.Start("", InPlaceEdit::kAnyText, {right - 80, 10, right - 40, 30});
  kit::Type("abc");
  kit::Pump();
  EXPECT_EQ(edit.ClientRect().Width(), 40);
  kit::Type("defghijklmnopqrstuvwxyz");
  kit::Pump();
  const platform::Rect screen = edit.ScreenRect();
  EXPECT_EQ(host.ScreenToClient({screen.right, 0}).x, right);
}

}  // namespace
}  // namespace caldrix
