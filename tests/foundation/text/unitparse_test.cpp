/*
 * Checks the way back from typed text to a value, partly by feeding it what the formatter shows.
 * Lengths come out in inches whatever unit was typed, and a text that cannot be read gives 0, so
 * ParseUnitValue itself gives no sign of failure. The cursor parsers, tested on their own, do
 * report it. The fixture sets a locale before each body, since the meaning of points and commas
 * can depend on it.
 */
#include "foundation/text/unitparse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/programstrings.h"
#include "platform/locale.h"

namespace caldrix {
namespace {

constexpr UnitSettings kImperialUnits{false, 0, true};
constexpr UnitSettings kMetricUnits{true, 0, true};

struct UnitParseTest : testing::Test {
  // The tables below take the point as the decimal sign, so en_US is set first; tests about other
  // locales switch it themselves.
  void SetUp() override {
    ASSERT_TRUE(test::UseProgramStrings());
    platform::SetUserLocale("en_US");
  }
  void TearDown() override { platform::SetUserLocale(""); }
};

struct ParseCase {
  const char* text;
  float value;
};

TEST_F(UnitParseTest, ImperialLengths) {
  // A bare number is in feet, so 5 gives 60 and 1/2 gives 6, but 5 with a space after it gives 5.
  // Metric units are still read: 2 m are 78.74 inches. A speed counts per second, so 30 mph are 44
  // ft/s, or 528 inches. Anything left over, as in 5'6x, makes the whole text 0.
  const ParseCase cases[] = {
      {"5", 60},
      {"-5", -60},
      {"5 ", 5},
      {"5'6", 66},
      {"5' 6 1/2", 66.5f},
      {"5-6", 66},
      {"5'-6", 66},
      {"5 ft 6 in", 66},
      {"5 FT 6 IN", 66},
      {"5`", 60},
      {"6 in", 6},
      {"1/2", 6},
      {"0.5.5", 0},
      {"1,234.5", 14814},
      {"1,234,567.5", 14814810},
      {"1.2.3", 0},
      {"5.5' 6.5\"", 0},
      {"2 m", 78.74016f},
      {"30 mph", 528},
      {"10 kph", 109.36133f},
      {"6\"", 6},
      {"5'6\"", 66},
      {"1/2\"", 0.5f},
      {"+5'", 60},
      {"-1'-6\"", -18},
      {"5 1/2\"", 5.5f},
      {"abc", 0},
      {"", 0},
      {"3/0", 0},
      {"5'6x", 0},
      {"'", 0},
      {"/", 0},
      {".", 0},
      {"5 6 7", 0},
  };
  for (const ParseCase& c : cases)
    EXPECT_NEAR(ParseUnitValue(kUnitLength, c.text, kImperialUnits), c.value, 1e-3) << c.text;
}

// The grammar itself refuses a number with two points, and NormalizeNumberText empties a text
// whose points are no thousands grouping, so such a text reads as 0 either way.
TEST_F(UnitParseTest, TwoPointsFailTheGrammar) {
  EXPECT_EQ(ParseLength("0.5.5", kImperialUnits), 0.0f);
  EXPECT_EQ(ParseLength("0.5.5", kMetricUnits), 0.0f);
  EXPECT_EQ(ParseLength("1.2.3 m", kMetricUnits), 0.0f);
}

TEST_F(UnitParseTest, MetricLengths) {
  // A bare number is now in metres: 1.5 / 0.0254 is 59.055. A single comma counts as the decimal
  // sign in 1,5, but before a point it groups thousands, so 1,234.5 mm are 48.602 inches. The foot
  // mark keeps its meaning.
  const ParseCase cases[] = {
      {"1.5", 59.05512f},
      {"150 cm", 59.05512f},
      {"1500mm", 59.05512f},
      {"5'", 60},
      {"2 m/s", 78.74016f},
      {"-2 m", -78.74016f},
      {"1 1/2 m", 59.05512f},
      {"abc", 0},
      {"", 0},
      {"3/0", 0},
      {"0.5.5", 0},
      {"5 mph", 88},
      {"1,5", 59.05512f},
      {"1,234.5 mm", 48.60236f},
  };
  for (const ParseCase& c : cases)
    EXPECT_NEAR(ParseUnitValue(kUnitLength, c.text, kMetricUnits), c.value, 1e-3) << c.text;
}

TEST_F(UnitParseTest, OtherKinds) {
  // An angle can be given as a slope: 100% is atan(1), or 45 degrees, and 1/2 or 1:2 is atan(0.5),
  // or 26.565. A plain number ignores the words after it. Kinds without a reader, and numbers
  // outside the range of kinds, give 0.
  const struct {
    int kind;
    const char* text;
    float value;
  } cases[] = {
      {kUnitFeetPerSecond, "3", 3},
      {kUnitFeetPerSecond, "3'/s", 3},
      {kUnitFeetPerSecond, "3 f/s", 3},
      {kUnitArea, "12 sq ft", 12},
      {kUnitImperialLength, "5'", 0},
      {kUnitAngle, "45", 45},
      {kUnitAngle, "-45\u00B0", -45},
      {kUnitAngle, "100%", 45},
      {kUnitAngle, "1/2", 26.565051f},
      {kUnitAngle, "1:2", 26.565051f},
      {kUnitAngle, "abc", 0},
      {kUnitAngle, "10 /", 10},
      {kUnitAngle, "0/0", 0},
      {kUnitPercent, "12%", 12},
      {kUnitNumber, "  7.25 whatever", 7.25f},
      {kUnitKelvin, "6500 K", 6500},
      {kUnitLiquidVolume, "5", 0},
      {kUnitMillimetreNumber, "5", 0},
      {20, "5", 0},
      {-3, "5", 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ParseUnitValue(c.kind, c.text, kImperialUnits), c.value, 1e-3)
        << c.kind << " " << c.text;
}

// What FormatUnitValue shows reads back to the value to the shown precision, and shows the
// same text again: every kind with a reader, in both systems.
TEST_F(UnitParseTest, RoundTripTextValueText) {
  const struct {
    int kind;
    float value;
    unsigned decimals;
  } cases[] = {
      {0, 12.5f, 1}, {1, 66, 0}, {1, -18, 0},   {1, 66.25f, 2}, {1, 2, 2},     {1, 0.4f, 1},
      {1, 3000, 0},  {2, 2, 1},  {2, -6.5f, 1}, {3, 44.6f, 1},  {4, 30, 0},    {5, 2.5f, 1},
      {6, 12, 0},    {7, 3, 2},  {7, -1.5f, 1}, {8, 10, 1},     {18, 6500, 0}, {19, 1.25f, 2},
  };
  for (const UnitSettings& settings : {kImperialUnits, kMetricUnits}) {
    for (const auto& c : cases) {
      // The texts are compared, not the values, because formatting rounds: in metric 66 inches
      // show as 1.68 m, which reads back as 66.142 and shows as 1.68 m again.
      const std::string text = FormatUnitValue(c.kind, c.value, c.decimals, settings);
      const float back = ParseUnitValue(c.kind, text, settings);
      EXPECT_EQ(FormatUnitValue(c.kind, back, c.decimals, settings), text)
          << "kind " << c.kind << " text " << text << " read " << back;
    }
  }
}

TEST_F(UnitParseTest, RoundTripWithLocaleDecimalComma) {
  platform::SetUserLocale("cs_CZ");
  UnitSettings settings = kMetricUnits;
  settings.decimalSep = 1;
  const std::string text = FormatUnitValue(kUnitLength, 66.0f, 2, settings);
  EXPECT_EQ(text, "1,68 m");
  EXPECT_NEAR(ParseUnitValue(kUnitLength, text, settings), 66.14173f, 1e-3);
}

TEST_F(UnitParseTest, NormalizeNumberText) {
  platform::SetUserLocale("cs_CZ");
  // Points pass as grouping only after leading digits and in groups of three: 1.234.567,5 is read,
  // but 1.2345,5 and .234,5 come out empty. Blanks at the front go, while a no-break space between
  // digits stays.
  const std::pair<const char*, const char*> comma[] = {
      {" 1,5", "1.5"},
      {"1.234,5", "1234.5"},
      {"\t 2", "2"},
      {"1\u00A0234,5", "1\u00A0234.5"},
      {"1.234.567,5", "1234567.5"},
      {"1,234.5", "1234.5"},
      {"", ""},
      // Points that are no thousands grouping: no number at all.
      {"0,5,5", ""},
      {"0.5.5", ""},
      {"12.5.2024", ""},
      {"1.2345,5", ""},
      {".234,5", ""},
      {"a.b.c", ""},
  };
  for (const auto& [in, out] : comma) {
    std::string text = in;
    NormalizeNumberText(text);
    EXPECT_EQ(text, out) << in;
  }
  platform::SetUserLocale("ar_EG");
  std::string arabic = "\u0661\u0662\u066B\u0665";  // 12٫5 in Arabic-Indic digits
  NormalizeNumberText(arabic);
  EXPECT_EQ(arabic, "12.5");
}

TEST_F(UnitParseTest, HostileTextsGiveDefinedFiniteResults) {
  // Ten thousand nines are far beyond the float range; the result is held at the largest float,
  // with its sign, instead of becoming infinite. The kinds run one past each end of the valid
  // range.
  const std::string manyDigits(10000, '9');
  for (const UnitSettings& settings : {kImperialUnits, kMetricUnits}) {
    for (int kind = -1; kind <= 20; ++kind) {
      for (const std::string& text :
           {manyDigits, std::string("0.5.5"), std::string("3/0"), std::string(),
            std::string("1\u00A0234,5"), std::string("inf"), std::string("nan"),
            std::string("-") + manyDigits, std::string(". / ' \" ` - + %"),
            std::string("\xFF\xFE garbage")}) {
        const float value = ParseUnitValue(kind, text, settings);
        EXPECT_TRUE(std::isfinite(value)) << kind << " " << text.substr(0, 20);
      }
    }
  }
  EXPECT_EQ(ParseUnitValue(kUnitNumber, manyDigits, kMetricUnits),
            std::numeric_limits<float>::max());
  EXPECT_EQ(ParseUnitValue(kUnitLength, "-" + manyDigits, kImperialUnits),
            -std::numeric_limits<float>::max());
  EXPECT_EQ(ParseUnitValue(kUnitNumber, "nan", kMetricUnits), 0.0f);
}

TEST_F(UnitParseTest, CursorParsersLeaveTheCursorOnFailure) {
  // On success the cursor stands right behind what was read: two blanks and 3/4 make 5. The blank
  // that follows is left to the next reader. On failure pos stays 0, so another parser can try the
  // same text.
  ParseCursor cursor{"  3/4 rest"};
  float value = 0;
  EXPECT_TRUE(ParseFraction(cursor, value));
  EXPECT_FLOAT_EQ(value, 0.75f);
  EXPECT_EQ(cursor.pos, 5u);
  ParseCursor bad{"x12"};
  EXPECT_FALSE(ParseNumberWithFraction(bad, value));
  EXPECT_EQ(bad.pos, 0u);
  ParseCursor mixed{"5 1/2 ft"};
  EXPECT_TRUE(ParseNumberWithFraction(mixed, value));
  EXPECT_FLOAT_EQ(value, 5.5f);
  EXPECT_EQ(mixed.pos, 5u);
}

TEST_F(UnitParseTest, DefaultSmallUnit) {
  // The text is changed in place: a bare 5 becomes 5cm in metric and 5" in imperial. A unit of the
  // other system, such as 5' under metric settings, is kept.
  const struct {
    const char* in;
    bool metric;
    const char* out;
  } cases[] = {
      {"5", true, "5cm"}, {"5", false, "5\""},  {"5 mm", true, "5 mm"},
      {"5'", true, "5'"}, {"5\"", true, "5\""}, {"5 in", false, "5 in\""},
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    AppendDefaultSmallUnit(text, c.metric ? kMetricUnits : kImperialUnits);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

}  // namespace
}  // namespace caldrix
