/*
 * Draws skins, help texts and check boxes into in-memory images and checks single pixels or
 * measured sizes. Skin tests use synthetic bitmaps whose colours encode the source row and column,
 * so a wrong pixel shows which part of the skin was copied. Drawing reads the process-wide colours
 * behind GetThemeColors(), so tests write the fields they need there and the fixture resets them
 * around each test. The last test loads the three themes in turn and compares one picture per
 * theme with a golden file, so it covers the loaded skins and glyphs together.
 */
#include "ui/uiskins.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "ui/bitmap.h"
#include "ui/icontables.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"
#include "uilibrary.h"

namespace caldrix {
namespace {

using platform::Color;
using platform::Image;
using platform::Rect;

// Kept apart from the digits that follow it in the texts below: inside one literal the hex escape
// would swallow them, as in \xBF9.
const std::string kMark = "\xC3\xBF";  // the item mark U+00FF

// A skin whose every pixel tells where it came from: red = row, green = column.
Bitmap RowSkin(int width, int height) {
  // Row and column are cast to eight bits, so they stay unique only up to 256 pixels a side. The
  // fixed blue of 50 also keeps every pixel different from magenta, which the drawing treats as a
  // hole.
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.SetPixel(x, y, {static_cast<uint8_t>(y), static_cast<uint8_t>(x), 50, 255});
  return Bitmap(image);
}

class SkinDrawingTest : public ::testing::Test {
 protected:
  // Tests write straight into the shared colours, so these are reset both before, against
  // leftovers of other suites, and after, for whatever runs next.
  void SetUp() override {
    platform::testkit::App();
    GetThemeColors() = ThemeColors();
  }
  void TearDown() override { GetThemeColors() = ThemeColors(); }
};

TEST_F(SkinDrawingTest, StretchesATallerButtonThroughRowsNineAndTen) {
  // Each state is a band of 26 rows, so state 1 covers rows 26 to 51. The target of 30 rows needs
  // four more than the band has.
  const Bitmap skin = RowSkin(31, 130);  // five rows of 26
  Image target(40, 30);
  platform::Canvas canvas(target);
  DrawSkinState(canvas, {0, 0, 40, 30}, std::nullopt, 1, 0, {}, false, skin, 9);

  // Rows 0..9 of the state, two of row 9, two of row 10, then rows 10..25.
  std::vector<int> rows;
  for (int k = 0; k <= 9; ++k) rows.push_back(k);
  rows.insert(rows.end(), {9, 9, 10, 10});
  for (int k = 10; k < 26; ++k) rows.push_back(k);
  ASSERT_EQ(rows.size(), 30u);
  for (int y = 0; y < 30; ++y) {
    // Example: target row 12 maps to rows[12] = 10, so red must be 26 + 10 = 36. Across, the caps
    // are columns 0..14 and 16..30, and column 15 fills x 15..24. The right cap starts at 25,
    // hence x 25 shows column 16.
    const int skinRow = 26 + rows[y];
    // Left cap columns as they are, the middle column stretched, the right cap shifted.
    for (const auto& [x, column] :
         {std::pair{0, 0}, {14, 14}, {15, 15}, {24, 15}, {25, 16}, {39, 30}})
      EXPECT_EQ(target.Pixel(x, y),
                (Color{static_cast<uint8_t>(skinRow), static_cast<uint8_t>(column), 50, 255}))
          << "x " << x << " y " << y;
  }
}

TEST_F(SkinDrawingTest, ShortButtonsKeepTheLastFourRowsAtTheBottom) {
  const Bitmap skin = RowSkin(31, 130);
  // With 20 rows the image is six short of the band. Rows 0..15 stay in place and rows 16..21 drop
  // out, so the bottom edge, rows 22..25, is kept whole.
  const Image image = BuildSkinStateImage(skin, 0, 20, 9);
  ASSERT_EQ(image.height(), 20);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(image.Pixel(0, y).r, y);
  for (int y = 16; y < 20; ++y) EXPECT_EQ(image.Pixel(0, y).r, y + 6);  // rows 22..25
  // At exactly 26 rows nothing is dropped or repeated. State 4 starts at row 4 * 26 = 104 and ends
  // at 129, the last row of the skin.
  const Image exact = BuildSkinStateImage(skin, 4, 26, 9);
  for (int y = 0; y < 26; ++y) EXPECT_EQ(exact.Pixel(3, y).r, 104 + y);
}

TEST_F(SkinDrawingTest, DrawsNothingIntoATooSmallRectangle) {
  const Bitmap skin = RowSkin(31, 130);
  // One rectangle is too narrow by a single column, the other too low; each must leave the fill
  // colour untouched.
  for (const Rect& rect : {Rect{0, 0, 29, 30}, Rect{0, 0, 40, 1}}) {
    Image target(40, 30);
    target.Fill({1, 2, 3, 255});
    platform::Canvas canvas(target);
    DrawSkinState(canvas, rect, std::nullopt, 0, 0, {}, false, skin, 9);
    EXPECT_EQ(target.Pixel(0, 0), (Color{1, 2, 3, 255}));
  }
  // One column less than the skin still draws: both caps and no middle.
  Image target(30, 30);
  platform::Canvas canvas(target);
  DrawSkinState(canvas, {0, 0, 30, 30}, std::nullopt, 0, 0, {}, false, skin, 9);
  // With width 30 the caps of 15 columns each meet, column 15 disappears and the right edge shows
  // column 30.
  EXPECT_EQ(target.Pixel(29, 0).g, 30);
}

TEST_F(SkinDrawingTest, MagentaInTheMiddleShowsTheBackground) {
  // Ten rows make five states of two rows, and three columns leave one for each cap and one for
  // the middle. The target is two rows high, so no row is stretched.
  Image picture(3, 10);
  picture.Fill({255, 0, 255, 255});
  const Bitmap skin(picture);
  // The value is laid out as 0xBBGGRR: red is the low byte, so 0x302010 must come out as the pixel
  // {0x10, 0x20, 0x30}.
  GetThemeColors().BackColor = 0x302010;
  // Where the skin is magenta, copying keeps the target's own pixel, here the grey 7; otherwise
  // BackColor is painted there.
  for (const bool copyBackground : {false, true}) {
    Image target(12, 2);
    target.Fill({7, 7, 7, 255});
    platform::Canvas canvas(target);
    DrawSkinState(canvas, {0, 0, 12, 2}, std::nullopt, 0, 0, {}, copyBackground, skin, 0);
    EXPECT_EQ(target.Pixel(5, 1),
              copyBackground ? (Color{7, 7, 7, 255}) : (Color{0x10, 0x20, 0x30, 255}));
  }
}

TEST_F(SkinDrawingTest, MeasuresHelpTextItems) {
  // This is a reference into the shared icon table. The width is fixed at 17 to make the sums
  // below predictable and must be put back at the end, or later tests would measure with it.
  SmallIconSlot& slot = SmallIconTable()[9];
  const int savedWidth = slot.width;
  slot.width = 17;
  const int click = platform::MeasureText("click", UIFont()).width;
  struct Case {
    std::string text;
    int width;
  } cases[] = {
      {kMark + "9click", 17 + 4 + click},
      {kMark + "9", 17},                       // no text after it: no gap
      {kMark + "120click", click},             // outside the strip: only its text
      {kMark + "-9click", 17 + 4 + click},     // the dimmed icon is as wide
      {kMark + "2147483647A", 4 * 4 + 2 * 4},  // a narrow key still gets the least width
      {"click", click},
  };
  for (const Case& c : cases) {
    platform::Size size;
    // With a null canvas and a size pointer the call only measures, so no image is needed.
    DrawHelpText(nullptr, {}, c.text, 0, 0, &size);
    EXPECT_EQ(size.width, c.width) << c.text;
    EXPECT_EQ(size.height, UIUnitY()) << c.text;
  }
  slot.width = savedWidth;
}

TEST_F(SkinDrawingTest, KeyLabelEndsAtABlank) {
  // A key cap is as wide as its label but at least 16, plus 4 on each side.
  const int key = std::max(16, platform::MeasureText("Shift", UIFont()).width) + 8;
  // The blank that ends the label is not consumed: it is measured as the start of the text after
  // the cap, beyond the usual gap of 4.
  const int rest = platform::MeasureText(" drag", UIFont()).width;
  platform::Size size;
  DrawHelpText(nullptr, {}, kMark + "2147483647Shift drag", 0, 0, &size);
  EXPECT_EQ(size.width, key + 4 + rest);
}

TEST_F(SkinDrawingTest, CheckBoxStatesAndColours) {
  GetThemeColors().EditBackColor = 0xFFFFFF;
  GetThemeColors().DlgTextColor = 0x000000;
  // Red in the 0xBBGGRR layout, so a border drawn with it is easy to tell from the black border
  // that the hot box gets.
  GetThemeColors().EditBorderColor = 0x0000FF;
  const Rect box{0, 0, 32, 32};
  struct Case {
    // State 0 is the ticked box, 1 the empty one and 2 the indeterminate one. Only the last is
    // dark at (4, 4) too, which tells its square from the tick.
    int state;
    bool hot;
    Color centre;  // (16, 16): inside the tick and the indeterminate square
    Color corner;  // (4, 4): outside the tick
    Color border;
  } cases[] = {
      {0, false, {0, 0, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}},
      {1, true, {255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}},
      {2, false, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    Image target(32, 32);
    platform::Canvas canvas(target);
    DrawCheckBox(canvas, box, "", c.state, c.hot, false);
    EXPECT_EQ(target.Pixel(16, 21), c.centre) << c.state;
    EXPECT_EQ(target.Pixel(4, 4), c.corner) << c.state;
    EXPECT_EQ(target.Pixel(0, 10), c.border) << c.state;
  }
}

TEST(ThemedGrayImageTest, BlendsGreyIntoTheBackColour) {
  struct Case {
    uint8_t x, b, expected;
  } cases[] = {{200, 0, 0},     {200, 64, 100}, {200, 127, 198}, {200, 128, 199},
               {200, 255, 255}, {0, 255, 254},  {100, 200, 215}, {255, 255, 255}};
  // With 200 as the first argument, the second runs over both ends and over 127 and 128, where the
  // result must go on from 198 to 199 without a jump.
  for (const Case& c : cases)
    EXPECT_EQ(BlendGrayOverColor(c.x, c.b), c.expected) << int(c.x) << " " << int(c.b);
}

TEST(ThemeCtlColorTest, AnswersByControlType) {
  // A plain TEST has no fixture to reset the shared colours, so it does this itself.
  GetThemeColors() = ThemeColors();
  UITheme theme;
  const Color text = Color::FromColorRef(GetThemeColors().DlgTextColor);
  const CtlColors dialog = theme.OnCtlColor(CtlType::kDialog);
  EXPECT_EQ(dialog.text, text);
  EXPECT_TRUE(dialog.transparent);
  EXPECT_EQ(dialog.brush, Color::FromColorRef(GetThemeColors().BackColor));
  const CtlColors edit = theme.OnCtlColor(CtlType::kEdit);
  EXPECT_EQ(edit.textBackground, Color::FromColorRef(GetThemeColors().EditBackColor));
  EXPECT_FALSE(edit.transparent);
  // These types get no themed text colour, and their brush is plain white whatever the theme says.
  for (const CtlType type : {CtlType::kListBox, CtlType::kScrollBar}) {
    const CtlColors other = theme.OnCtlColor(type);
    EXPECT_FALSE(other.text.has_value());
    EXPECT_EQ(other.brush, (Color{255, 255, 255, 255}));
  }
  // The flag picks the brush: true gives the dialog's background, false that of an edit field.
  EXPECT_EQ(theme.CtlColorEdit(true).brush, Color::FromColorRef(GetThemeColors().BackColor));
  EXPECT_EQ(theme.CtlColorEdit(false).brush, Color::FromColorRef(GetThemeColors().EditBackColor));
}

TEST(UIFontTest, DialogUnitsOfTheStandInFont) {
  platform::testkit::App();
  ResetUIFont();
  EXPECT_EQ(UIUnitX(), 7);
  EXPECT_EQ(UIUnitY(), 14);
}

// One contact sheet per theme: the button skin in all five states at three heights, key caps
// in a help text, the three tab skins, the glyphs in every state and a thumbnail frame.
class ThemeSheetTest : public test::UiLibrary {};

TEST_F(ThemeSheetTest, SkinsAndGlyphsMatchTheirSheets) {
  Start();
  UITheme theme;
  SetUITheme(&theme);
  for (int index = 0; index < 3; ++index) {
    theme.Load(index, false);
    // Both checks are fatal because the drawing below dereferences the skin and counts on five
    // bands of 26 rows.
    ASSERT_NE(theme.skin(UITheme::kSkinButtons), nullptr);
    ASSERT_EQ(theme.skin(UITheme::kSkinButtons)->height(), 130) << "the skin file was not read";
    EXPECT_EQ(theme.buttonHeight(), 26);
    EXPECT_EQ(theme.thumbLabelHeight(), 16);
    const ThemeColors& colors = GetThemeColors();
    Image sheet(420, 330);
    sheet.Fill(Color::FromColorRef(colors.BackColor));
    platform::Canvas canvas(sheet);
    // One height below the band's 26 rows, one equal and one above, so the sheet shows the
    // shortened, exact and stretched forms. They end at y 102, above the help text at 112.
    const int heights[] = {18, 26, 40};
    for (int state = 0; state < 5; ++state) {
      int y = 6;
      for (const int height : heights) {
        DrawSkinState(canvas, Rect::FromSize(6 + state * 82, y, 76, height), "Tlačítko", state,
                      state == 4 ? colors.DlgDisabledTextColor : colors.DlgTextColor, {}, false,
                      *theme.skin(UITheme::kSkinButtons), 9);
        y += height + 6;
      }
    }
    DrawHelpText(&canvas, {6, 112},
                 "Stiskněte " + kMark + "2147483647Ctrl a " + kMark + "2147483647Z pro krok zpět",
                 122, colors.DlgTextColor);
    const struct {
      UITheme::SkinKind kind;
      int c;
      uint32_t up, down;
    } bars[] = {
        {UITheme::kSkinTabsUpper, 9, colors.UpTabTextColor, colors.DownTabTextColor},
        {UITheme::kSkinTabsLower, 1, colors.UpTabTextColor, colors.DownTabTextColor},
        {UITheme::kSkinTabsMain, 9, colors.MainTabUpTextColor, colors.MainTabDownTextColor}};
    int y = 140;
    for (const auto& bar : bars) {
      // Only state 1 takes the down colour; the other two share the up colour.
      for (int state = 0; state < 3; ++state)
        DrawSkinState(canvas, Rect::FromSize(6 + state * 92, y, 88, 30), "Karta", state,
                      state == 1 ? bar.down : bar.up, {}, true, *theme.skin(bar.kind), bar.c);
      y += 36;
    }
    for (int state = 0; state < 3; ++state) {
      // The three looks are plain, hot and disabled. Radio buttons have just two states, so the
      // third row holds check boxes alone.
      for (int look = 0; look < 3; ++look) {
        const bool hot = look == 1;
        const bool disabled = look == 2;
        const int x = 6 + look * 136;
        const int top = 250 + state * 24;
        DrawCheckBox(canvas, Rect::FromSize(x, top, 13, 13), "Volba", state, hot, disabled);
        if (state < 2)
          DrawRadioButton(canvas, Rect::FromSize(x + 64, top, 13, 13), "Výběr", state, hot,
                          disabled);
      }
    }
    DrawComboArrow(canvas, Rect::FromSize(392, 250, 20, 24), true, false);
    DrawComboArrow(canvas, Rect::FromSize(392, 280, 20, 24), false, true);
    DrawThemedGrayImage(canvas, theme.thumbFrame(0), {320, 140});
    // The suffix begins with an underscore that the file name already has, so it is cut off:
    // "_dark" gives skins_dark.png. Index 0 is named outright.
    platform::testkit::ExpectGolden(
        sheet, std::string(CALDRIX_TEST_DATA_DIR "/goldens/skins_") +
                   std::string(index == 0 ? "light" : ThemeSuffix(index).substr(1)) + ".png");
  }
  // The theme is a local object, so the global pointer to it is cleared before it goes out of
  // scope.
  SetUITheme(nullptr);
}

}  // namespace
}  // namespace caldrix
