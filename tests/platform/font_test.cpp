/*
 * Checks how fonts are chosen, sized, measured and used to shorten text. The fixture starts the
 * application object and fixes the screen at 96 dpi, on which the few literal pixel sizes depend.
 * Most other expectations are measured with the same font at run time, so they hold whatever the
 * exact glyph widths are. Where a substitution or correction should or should not be reported, a
 * PlatformLogLines object collects the messages.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/platformloglines.h"
#include "platform/testing/testkit.h"
#include "platform/text.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

class FontTest : public testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    kit::SetDpi(96);
  }
  // The dpi setting outlasts a test, and the point size test ends at 144.
  void TearDown() override { kit::SetDpi(96); }
};

TEST_F(FontTest, TheDialogFontHasDialogUnitsOfSevenByFourteen) {
  // Sizes are in tenths of a point: 90 is 9 points, and 9 * 96 / 72 gives 12 pixels.
  const Font font = Font::FromPointSize("Segoe UI", 90);
  EXPECT_EQ(font.desc().pixelHeight, 12);
  EXPECT_TRUE(font.IsInstalled());
  EXPECT_EQ(MeasureDialogUnits(font), (Size{7, 14}));
  EXPECT_EQ(font.Height(), 14);
}

TEST_F(FontTest, PointSizesFollowTheScreenDpi) {
  struct Case {
    int dpi;
    int tenths;
    int pixels;
  };
  // Pixels are tenths * dpi / 720, rounded to the nearest: 80 at 96 dpi is 10.67 and becomes 11,
  // while 90 at 72 dpi is exactly 9.
  const Case cases[] = {{96, 90, 12}, {120, 90, 15}, {144, 90, 18}, {96, 80, 11}, {72, 90, 9}};
  for (const Case& c : cases) {
    kit::SetDpi(c.dpi);
    EXPECT_EQ(Font::FromPointSize("Segoe UI", c.tenths).desc().pixelHeight, c.pixels)
        << c.dpi << " dpi, " << c.tenths;
  }
  kit::SetDpi(144);
  const Size large = MeasureDialogUnits(Font::FromPointSize("Segoe UI", 90));
  // 7 and 14 are the units of the same font at 96 dpi, so these checks only require that they grow
  // with the screen's resolution.
  EXPECT_GT(large.width, 7);
  EXPECT_GT(large.height, 14);
}

TEST_F(FontTest, TheWindowsFacesAreDrawnWithLiberationSans) {
  FontDesc desc;
  desc.face = "Liberation Sans";
  // Only the face differs between this font and those in the loop, so an equal size shows that the
  // same glyphs were measured.
  const Size reference = MeasureText("Zahrada 123", Font(desc));
  for (const char* face : {"Segoe UI", "segoe ui light", "Arial", "MS Shell Dlg", "Trebuchet MS"}) {
    desc.face = face;
    // Created before the font so that messages from its construction are caught too.
    PlatformLogLines log;
    const Font font(desc);
    EXPECT_TRUE(font.IsInstalled()) << face;
    EXPECT_EQ(MeasureText("Zahrada 123", font), reference) << face;
    EXPECT_TRUE(log.lines.empty()) << face;
  }
}

TEST_F(FontTest, AnUnknownFaceIsReportedOnceAndStillDraws) {
  FontDesc desc;
  desc.face = "No Such Face 7";
  PlatformLogLines log;
  const Font first(desc);
  // Differs from the first name only in case and must count as the same face, so the log stays at
  // one line.
  desc.face = "no such face 7";
  const Font second(desc);
  EXPECT_FALSE(first.IsInstalled());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_GT(MeasureText("abc", second).width, 0);

  // A height of zero is raised to one pixel, and that adds a single line to the log.
  desc.pixelHeight = 0;
  const Font tiny(desc);
  EXPECT_EQ(tiny.desc().pixelHeight, 1);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(FontTest, WordBreakWrapsAtSpacesAndLineBreaksAlwaysBreak) {
  const Font font;
  const int line = font.Height();
  const int word = MeasureText("garden", font).width;
  struct Case {
    std::string text;
    unsigned flags;
    int width;
    int lines;
  };
  // Expected heights are whole multiples of the font's height. With word + 5 pixels one word fits
  // but a second does not, hence three lines. A "\r\n" pair is one break and a lone "\r" another,
  // which makes three lines from two breaks; kTextSingleLine turns breaks off.
  const Case cases[] = {
      {"garden garden garden", 0, 0, 1},
      {"garden garden garden", kTextWordBreak, word + 5, 3},
      {"garden garden garden", kTextWordBreak, 0, 1},  // no width: nothing to wrap at
      {"garden\ngarden", 0, 0, 2},
      {"garden\r\ngarden\rgarden", 0, 0, 3},
      {"garden\ngarden", kTextSingleLine, 0, 1},
      {"gardengardengarden", kTextWordBreak, word, 1},  // a long word is not split
      {"", 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MeasureText(c.text, font, c.flags, c.width).height, c.lines * line)
        << "'" << c.text << "' flags " << c.flags;
}

TEST_F(FontTest, EllipsesShortenTheEndOrTheMiddleOfAPath) {
  const Font font;
  const std::string path = "C:\\Users\\Garden\\Projects\\Backyard\\plan.oyp";
  const int pathWidth = MeasureText(path, font).width;
  struct Case {
    std::string text;
    unsigned flags;
    int width;
    std::string expected;
  };
  // Widths are measured from the expected result, so a text that fits exactly must be accepted.
  // The end form must cut between characters: the first letter of the fourth text takes two bytes.
  // The path form gives up middle folders first and keeps the file name; a text without separators
  // loses its middle, as in "ab...gh".
  const Case cases[] = {
      {"Short", kTextEndEllipsis, 200, "Short"},
      {path, kTextPathEllipsis, pathWidth, path},
      {"Zahrada", kTextEndEllipsis, 0, "..."},
      {"\xC5\xA0\xC3\xADpek", kTextEndEllipsis, MeasureText("\xC5\xA0...", font).width,
       "\xC5\xA0..."},
      {path, kTextPathEllipsis, MeasureText("C:\\Users\\...\\plan.oyp", font).width,
       "C:\\Users\\...\\plan.oyp"},
      {path, kTextPathEllipsis, MeasureText("...\\plan.oyp", font).width, "...\\plan.oyp"},
      {"abcdefgh", kTextPathEllipsis, MeasureText("ab...gh", font).width, "ab...gh"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ElideText(c.text, font, c.width, c.flags), c.expected)
        << "'" << c.text << "' in " << c.width;

  // Whatever the width, the result fits (or is the bare dots) and keeps what it can.
  for (int width = 0; width <= pathWidth; width += 7) {
    const std::string end = ElideText(path, font, width, kTextEndEllipsis);
    const std::string middle = ElideText(path, font, width, kTextPathEllipsis);
    // The dots alone are exempt because they are the shortest result and can be wider than the
    // space, as at width 0.
    if (end != "...") {
      EXPECT_LE(MeasureText(end, font).width, width);
    }
    if (middle != "...") {
      EXPECT_LE(MeasureText(middle, font).width, width);
    }
    EXPECT_NE(end.find("..."), std::string::npos);
    // From this width on there is room for the whole file name, so it has to survive; below it the
    // name itself may be cut.
    if (width >= MeasureText("...\\plan.oyp", font).width) {
      EXPECT_TRUE(middle.ends_with("\\plan.oyp")) << middle;
    }
  }
}

TEST_F(FontTest, InstalledFamiliesAreSortedAndHoldTheProgramsFonts) {
  const std::vector<std::string> families = InstalledFontFamilies();
  EXPECT_NE(std::find(families.begin(), families.end(), "Liberation Sans"), families.end());
  EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
  // The order ignores case. Equal neighbours also pass, so this does not prove that names are
  // unique.
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end(),
                             [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; }));
}

TEST_F(FontTest, TheFacesThisSystemDrawsWithAStandIn) {
  const struct {
    const char* face;
    const char* standIn;
  } cases[] = {{"Arial", "Liberation Sans"},
               {"arial", "Liberation Sans"},
               {"Segoe UI", "Liberation Sans"},
               {"Trebuchet MS", "Liberation Sans"},
               {"DejaVu Sans", ""},
               {"", ""}};
  // The name is matched without regard to case: "Arial" and "arial" give the same answer.
  for (const auto& c : cases) EXPECT_EQ(FontStandIn(c.face), c.standIn) << c.face;
}

}  // namespace
}  // namespace caldrix::platform
