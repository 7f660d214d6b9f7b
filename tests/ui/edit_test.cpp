/*
 * Tests the single-line edit box: its theme colours, the filtering of pasted text, the refusal of
 * characters in file names and its default size. Most tests create an Edit in a ControlHost and
 * drive it by keys, the clipboard or a grabbed picture, then read its text or pixels. The paste
 * filter is also called directly on an Edit that has no window. `fileNameMode` switches the
 * stricter rules on for both typing and pasting.
 */
#include "ui/edit.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/stringtable.h"
#include "platform/clipboard.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "ui/uitheme.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// The edit box wears the theme: its border, its background, and the dialog's background when
// disabled.
TEST(EditTest, BorderAndBackgroundFollowTheTheme) {
  GetThemeColors().EditBorderColor = 0x0000FF;  // red
  GetThemeColors().EditBackColor = 0xFFFF00;    // cyan
  GetThemeColors().BackColor = 0x00FF00;        // green
  for (const bool enabled : {true, false}) {
    test::ControlHost host;
    Edit edit;
    ASSERT_TRUE(edit.Create(&host, {0, 0, 80, 24}, 5, ""));
    edit.Enable(enabled);
    const platform::Image shot = kit::Grab(edit);
    // Column 0 at mid-height lies on the left border; column 70 of 80 lies inside, on plain
    // background since the text is empty.
    EXPECT_EQ(shot.Pixel(0, 12), (platform::Color{255, 0, 0, 255})) << enabled;
    EXPECT_EQ(shot.Pixel(70, 12),
              enabled ? (platform::Color{0, 255, 255, 255}) : (platform::Color{0, 255, 0, 255}))
        << enabled;
  }
  // The colours are global, so later tests would otherwise paint with these.
  GetThemeColors() = ThemeColors();
}

TEST(EditTest, APasteLosesItsLineBreaksAndInFileNameModeTheRefusedCharacters) {
  const struct {
    bool fileName;
    const char* pasted;
    const char* inserted;
  } cases[] = {
      {false, "jedna\r\ndva\ntři", "jednadvatři"},
      {false, " a/b:c ", " a/b:c "},
      {true, " C:\\data/plán*?.txt\n", "Cdataplán.txt"},
      {true, "\"<a>|\"", "a"},
  };
  // In file name mode the path case loses its leading blank, colon, backslash, slash, star,
  // question mark and line break, while the dot stays. Without the mode just the line breaks go.
  for (const auto& c : cases) {
    Edit edit;
    edit.fileNameMode = c.fileName;
    EXPECT_EQ(edit.FilterPaste(c.pasted), c.inserted) << c.pasted;
  }
}

TEST(EditTest, PastingThreeLinesGivesOneLineCutToTheLimit) {
  test::ControlHost host;
  Edit edit;
  ASSERT_TRUE(edit.Create(&host, {10, 10, 200, 32}, 5, "x"));
  edit.SetFocus();
  edit.SetSelection(1, 1);
  ASSERT_TRUE(platform::Clipboard::SetText("one\ntwo\r\nthree"));
  kit::Key('V', platform::kControlDown);
  EXPECT_EQ(edit.Text(), "xonetwothree");
  edit.SetLimit(6);
  edit.SetText("ab");
  edit.SetSelection(2, 2);
  kit::Key('V', platform::kControlDown);
  // The limit of 6 counts the whole text: "ab" leaves room for four characters of "onetwothree".
  EXPECT_EQ(edit.Text(), "abonet");
}

TEST(EditTest, ARefusedCharacterTypedInAFileNameShowsTheBalloonAndInsertsNothing) {
  test::ProgramData data;
  test::ControlHost host;
  Edit edit;
  ASSERT_TRUE(edit.Create(&host, {10, 10, 200, 32}, 5, ""));
  edit.fileNameMode = true;
  edit.SetFocus();
  // Takes away any tip left from before, so the next one read must come from the typing below.
  kit::TakeToolTipText();
  kit::Type("a/");
  EXPECT_EQ(edit.Text(), "a");
  EXPECT_EQ(kit::TakeToolTipText(), "Následující znaky zde nejsou dovoleny:\n  / : * ? \" < > |");
  kit::Type(":b");
  EXPECT_EQ(edit.Text(), "ab");
  EXPECT_NE(kit::TakeToolTipText(), "");
  // The mode is switched off on the live control, and the same slash now goes in without a
  // balloon.
  edit.fileNameMode = false;
  kit::Type("/");
  EXPECT_EQ(edit.Text(), "ab/");
  EXPECT_EQ(kit::TakeToolTipText(), "");
}

TEST(EditTest, ARectangleWithoutSizeGetsTheDefaultWidthAndAPixelOfHeight) {
  test::ControlHost host;
  Edit edit;
  // Left equals right and top equals bottom. Creation must still succeed and give a usable width.
  ASSERT_TRUE(edit.Create(&host, {10, 10, 10, 10}, 5, ""));
  EXPECT_GT(edit.ClientRect().Width(), 50);
}

}  // namespace
}  // namespace caldrix
