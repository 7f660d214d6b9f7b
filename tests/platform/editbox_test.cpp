#include "platform/editbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

constexpr int kBoxId = 40;

// A parent that writes down its edit's notifications.
class EditParent : public Wnd {
 public:
  std::vector<int> codes;

 protected:
  void OnCommand(const CommandEvent& e) override {
    if (e.id == kBoxId) codes.push_back(e.code);
  }
};

class EditBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    ASSERT_TRUE(parent.Create(nullptr, Rect::FromSize(40, 40, 300, 200)));
    ASSERT_TRUE(other.Create(&parent, Rect::FromSize(10, 150, 50, 20), Wnd::kTabStop, 2));
    other.Show(true);
  }
  void TearDown() override { kit::Pump(); }

  // Makes the edit under test, shown, with the focus.
  void Make(EditBox& edit, bool multiLine = false) {
    ASSERT_TRUE(edit.Create(&parent, Rect::FromSize(10, 10, 200, multiLine ? 80 : 24),
                            Wnd::kTabStop, kBoxId, multiLine));
    edit.Show(true);
    ASSERT_TRUE(kit::ShowActive(parent));
    edit.SetFocus();
    kit::Pump();
    parent.codes.clear();
  }

  EditParent parent;
  Wnd other;
};

TEST_F(EditBoxTest, TheFilterDropsRefusedCharacters) {
  for (bool multiLine : {false, true}) {
    EditBox edit;
    Make(edit, multiLine);
    edit.SetCharFilter([](char32_t c) { return c != U'/' && c != U':'; });
    kit::Type("a/b:c");
    EXPECT_EQ(edit.Text(), "abc") << multiLine;
  }
}

TEST_F(EditBoxTest, APasteGoesThroughTheFilterInPlaceOfTheSelectionWithinTheLimit) {
  struct Case {
    const char* name;
    std::string text;
    int selStart;
    int selEnd;
    std::string clipboard;
    int limit;
    std::string expected;
    std::pair<int, int> caret;
  };
  const Case cases[] = {
      {"line breaks go", "abcdef", 3, 3, "X\r\nY\nZ", 100, "abcXYZdef", {6, 6}},
      {"the selection gives way", "abcdef", 1, 4, "Q", 100, "aQef", {2, 2}},
      {"a full edit keeps its first characters", "abcdefgh", 3, 3, "XYZ", 8, "abcXYZde", {6, 6}},
      {"into an empty edit", "", 0, 0, "\n12\n", 4, "12", {2, 2}},
  };
  for (bool multiLine : {false, true}) {
    for (const Case& c : cases) {
      EditBox edit;
      Make(edit, multiLine);
      edit.SetLimit(c.limit);
      edit.SetText(c.text);
      edit.SetPasteFilter([](std::string_view pasted) {
        std::string kept;
        for (char ch : pasted)
          if (ch != '\r' && ch != '\n') kept += ch;
        return kept;
      });
      edit.SetSelection(c.selStart, c.selEnd);
      ASSERT_TRUE(Clipboard::SetText(c.clipboard));
      parent.codes.clear();
      kit::Key('V', kControlDown);
      EXPECT_EQ(edit.Text(), c.expected) << c.name << (multiLine ? " (lines)" : "");
      EXPECT_EQ(edit.Selection(), c.caret) << c.name;
      EXPECT_EQ(parent.codes, std::vector<int>{EditBox::kChanged}) << c.name;
    }
  }
}

TEST_F(EditBoxTest, TheParentHearsOfFocusAndOfTheUsersChangesOnly) {
  EditBox edit;
  Make(edit);
  edit.SetText("set by the program");
  EXPECT_TRUE(parent.codes.empty());
  kit::Type("x");
  other.SetFocus();
  edit.SetFocus();
  EXPECT_EQ(parent.codes,
            (std::vector<int>{EditBox::kChanged, EditBox::kKillFocus, EditBox::kSetFocus}));
}

TEST_F(EditBoxTest, TypingStopsAtTheLimit) {
  for (bool multiLine : {false, true}) {
    EditBox edit;
    Make(edit, multiLine);
    edit.SetLimit(3);
    EXPECT_EQ(edit.Limit(), 3);
    kit::Type("12345");
    EXPECT_EQ(edit.Text(), "123") << multiLine;
    // A lower limit cuts the text.
    edit.SetLimit(2);
    EXPECT_EQ(edit.Text(), "12") << multiLine;
  }
}

TEST_F(EditBoxTest, SelectionsCountCharactersNotBytes) {
  EditBox edit;
  Make(edit);
  edit.SetText("ž😀bc");
  struct Case {
    int start;
    int end;
    std::pair<int, int> expected;
  };
  const Case cases[] = {{1, 2, {1, 2}}, {0, -1, {0, 4}}, {2, 2, {2, 2}}, {3, 9, {3, 4}}};
  for (const Case& c : cases) {
    edit.SetSelection(c.start, c.end);
    EXPECT_EQ(edit.Selection(), c.expected) << c.start << ".." << c.end;
  }
  edit.SetSelection(1, 2);
  kit::Type("é");
  EXPECT_EQ(edit.Text(), "žébc");
}

TEST_F(EditBoxTest, AReadOnlyEditIgnoresTypingAndPasting) {
  EditBox edit;
  Make(edit);
  edit.SetText("fixed");
  edit.SetReadOnly(true);
  edit.SetPasteFilter([](std::string_view pasted) { return std::string(pasted); });
  ASSERT_TRUE(Clipboard::SetText("more"));
  kit::Type("x");
  kit::Key('V', kControlDown);
  EXPECT_EQ(edit.Text(), "fixed");
}

// Clicks into a box, first while another window has the focus, then again: with the option
// the first click selects the whole text, the second places the caret where it lands; without
// it both place the caret. `click` is the way the clicks arrive.
void ClicksSelectAllOnlyWhenTheyTakeTheFocus(EditParent& parent, Wnd& other,
                                             bool (*click)(Wnd&, Point),
                                             std::vector<bool> multiLines = {false, true}) {
  for (bool multiLine : multiLines) {
    for (bool option : {true, false}) {
      SCOPED_TRACE(std::string(multiLine ? "several lines" : "one line") +
                   (option ? ", selecting" : ", plain"));
      EditBox edit;
      ASSERT_TRUE(edit.Create(&parent, Rect::FromSize(10, 10, 200, multiLine ? 80 : 24),
                              Wnd::kTabStop, kBoxId, multiLine));
      edit.Show(true);
      ASSERT_TRUE(kit::ShowActive(parent));
      edit.SetText("12.5 cm");
      edit.SetSelectAllOnClickFocus(option);
      other.SetFocus();
      kit::Pump();
      ASSERT_FALSE(edit.HasFocus());
      ASSERT_TRUE(click(edit, {150, 12}));
      EXPECT_TRUE(edit.HasFocus());
      EXPECT_EQ(edit.Selection(), option ? std::pair(0, 7) : std::pair(7, 7));
      // Into the focused box: the caret goes where the click lands, before the "1".
      ASSERT_TRUE(click(edit, {2, 12}));
      EXPECT_EQ(edit.Selection(), std::pair(0, 0));
    }
  }
}

bool InjectedClick(Wnd& wnd, Point point) {
  kit::Click(wnd, point);
  kit::Pump();
  return true;
}

bool SamePixels(const Image& a, const Image& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

TEST_F(EditBoxTest, TheSelectionShowsOnlyWhileTheBoxHasTheFocus) {
  for (const bool multiLine : {false, true}) {
    SCOPED_TRACE(multiLine ? "several lines" : "one line");
    EditBox edit;
    Make(edit, multiLine);
    edit.SetText("888888");
    other.SetFocus();
    kit::Pump();
    // Selected while another control has the focus, as a page's number boxes are when their
    // values are set: kept, not shown.
    edit.SetSelection(6, 6);
    const Image plain = kit::Grab(edit);
    edit.SetSelection(0, -1);
    EXPECT_EQ(edit.Selection(), (std::pair<int, int>{0, 6}));
    EXPECT_TRUE(SamePixels(kit::Grab(edit), plain));
    // Shown once the box has the focus.
    edit.SetFocus();
    kit::Pump();
    EXPECT_EQ(edit.Selection(), (std::pair<int, int>{0, 6}));
    EXPECT_FALSE(SamePixels(kit::Grab(edit), plain));
  }
}

bool XServerClick(Wnd& wnd, Point point) { return kit::ServerClick(wnd, point); }

TEST_F(EditBoxTest, AClickThatTakesTheFocusSelectsAllWhenAsked) {
  ClicksSelectAllOnlyWhenTheyTakeTheFocus(parent, other, &InjectedClick);
}

// The same clicks made by the X server, whose focus change reaches the box before the press.
class XvfbEditBoxTest : public EditBoxTest {};

TEST_F(XvfbEditBoxTest, AClickThatTakesTheFocusSelectsAllWhenAsked) {
  // One-line boxes only: each of these clicks waits out the double-click time.
  ClicksSelectAllOnlyWhenTheyTakeTheFocus(parent, other, &XServerClick, {false});
}

}  // namespace
}  // namespace caldrix::platform
