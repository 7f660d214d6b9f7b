/*
 * Pins down how raw floats become the texts a user reads, in imperial and in metric settings.
 * Lengths go in as inches, areas as square inches and volumes as cubic inches under either system,
 * so the settings change the text and not the meaning of the input. The fixture loads the
 * program's strings before each body. Locale and default settings are shared between tests, so a
 * test that changes them must not leave its values behind.
 */
#include "foundation/text/unitformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/programstrings.h"
#include "platform/locale.h"

namespace caldrix {
namespace {

constexpr UnitSettings kImperial{false, 0, true};
constexpr UnitSettings kMetric{true, 0, true};

// The assertion in SetUp is fatal, so without the strings the body is skipped. TearDown runs even
// then and after a failed body, so a locale set in one test does not reach the next.
struct UnitFormatTest : testing::Test {
  void SetUp() override { ASSERT_TRUE(test::UseProgramStrings()); }
  void TearDown() override { platform::SetUserLocale(""); }
};

// Halves go away from zero: 0.125 with 2 decimals gives 0.13, and -2.5 with none gives -3.
// Trailing zeros after the point are cut, so 3.00 becomes 3 while 100 keeps its own. A result of
// zero has no minus sign, as -0.001 shows.
TEST_F(UnitFormatTest, FormatNumberRoundsHalvesAwayAndTrims) {
  const struct {
    float value;
    unsigned decimals;
    const char* text;
  } cases[] = {
      {0.125f, 2, "0.13"},
      {-0.125f, 2, "-0.13"},
      {1234.5f, 0, "1235"},
      {0.0f, 3, "0"},
      {2.5f, 2, "2.5"},
      {3.0f, 2, "3"},
      {-0.001f, 2, "0"},
      {-0.0f, 0, "0"},
      {100.0f, 1, "100"},
      {10.0f, 0, "10"},
      {-2.5f, 0, "-3"},
      {0.5f, 0, "1"},
      {1e-7f, 6, "0"},
      {123.456f, 1, "123.5"},
      // Past 2^53 the rounding step is skipped and the float prints as it is.
      {1e20f, 2, "100000002004087734272"},
      {-3.4028235e38f, 0, "-340282346638528859811704183484516925440"},
      {std::numeric_limits<float>::infinity(), 2, "inf"},
      {-std::numeric_limits<float>::infinity(), 0, "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), 1, "nan"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
  EXPECT_EQ(FormatNumber(1.0f, 100000).size(), 1u);  // huge decimal counts stay bounded
}

struct KindCase {
  int kind;
  float value;
  unsigned decimals;
  const char* imperial;
  const char* metric;
};

// Every kind in both unit systems, with the examples the program's texts must match.
TEST_F(UnitFormatTest, EveryKindInBothSystems) {
  // Lengths are rounded before the split into feet and inches: 143.6 becomes 144 and reads 12',
  // not 11'-12". A zero part is dropped. In metric, 3.9 inches are 9.906 cm and stay in
  // centimetres, while 3.94 are 10.008 cm and change to metres.
  const KindCase cases[] = {
      {0, 1234.5f, 0, "1235", "1235"},
      {0, 2.5f, 2, "2.5", "2.5"},
      {1, 66.0f, 0, "5'-6\"", "1.68 m"},
      {1, 12.0f, 0, "1'", "0.3 m"},
      {1, 6.0f, 0, "6\"", "0.15 m"},
      {1, -18.0f, 0, "-1'-6\"", "-0.46 m"},
      {1, 0.0f, 0, "0'", "0 m"},
      {1, -0.3f, 0, "0'", "-0.76 cm"},
      {1, 11.7f, 0, "1'", "0.3 m"},
      {1, 66.25f, 2, "5'-6.25\"", "1.68 m"},
      {1, 143.6f, 0, "12'", "3.65 m"},
      {1, 0.4f, 0, "0'", "1.02 cm"},
      {1, -6.0f, 0, "-6\"", "-0.15 m"},
      {1, 3.9f, 0, "4\"", "9.91 cm"},
      {1, 3.94f, 0, "4\"", "0.1 m"},
      {1, 1e-6f, 0, "0'", "0 m"},
      {1, 1200.0f, 3, "100'", "30.48 m"},
      {2, 6.0f, 0, "6\"", "152 mm"},
      {2, 0.0f, 0, "0\"", "0 mm"},
      {2, -2.5f, 1, "-2.5\"", "-64 mm"},
      {2, 2.0f, 0, "2\"", "51 mm"},
      {2, -2.0f, 0, "-2\"", "-51 mm"},
      {3, 44.6f, 0, "45\u00B0", "45\u00B0"},
      {3, 44.65f, 1, "44.7\u00B0", "44.7\u00B0"},
      {3, -90.0f, 2, "-90\u00B0", "-90\u00B0"},
      {4, 30.0f, 0, "30 \u00B0/s", "30 \u00B0/s"},
      {4, 12.5f, 1, "12.5 \u00B0/s", "12.5 \u00B0/s"},
      {5, 2.5f, 1, "2.5 s", "2.5 s"},
      {6, 50.0f, 0, "50%", "50%"},
      {7, 3.0f, 2, "3 f/s", "0.91 m/s"},
      {8, 10.0f, 1, "10 in/s", "25.4 cm/s"},
      {9, 288.0f, 0, "2 sq ft", "0 \u010Dt. m"},
      {9, 1000000.0f, 2, "6944.44 sq ft", "645.16 \u010Dt. m"},
      {10, 172800.0f, 2, "100 cu ft", "2.83 ku. m"},
      {11, 231.0f, 2, "1 gal.", "3.79 L"},
      {12, 66.0f, 0, "5.5'", "5.5'"},
      {12, 0.0f, 0, "0'", "0'"},
      {13, 6.125f, 0, "6.13\"", "6.13\""},
      {13, 0.0f, 3, "0\"", "0\""},
      {14, 66.0f, 0, "5'-6\"", "5'-6\""},
      {15, 66.0f, 0, "1.68 m", "1.68 m"},
      {16, 2.0f, 0, "51 mm", "51 mm"},
      {17, 2.0f, 0, "51", "51"},
      {18, 6500.0f, 0, "6500 K", "6500 K"},
      {19, 1.27f, 2, "1.25", "1.25"},
      {19, 1.2999f, 2, "1.25", "1.25"},
      {19, -1.27f, 2, "-1.25", "-1.25"},
      {20, 5.0f, 0, "", ""},
      {-1, 5.0f, 0, "", ""},
  };
  // Some kinds keep one unit under both systems, such as 14 in feet and inches and 15 in metres.
  // Kinds -1 and 20 lie outside the known range and give an empty text.
  for (const KindCase& c : cases) {
    EXPECT_EQ(FormatUnitValue(c.kind, c.value, c.decimals, kImperial), c.imperial)
        << "imperial kind " << c.kind << " value " << c.value;
    EXPECT_EQ(FormatUnitValue(c.kind, c.value, c.decimals, kMetric), c.metric)
        << "metric kind " << c.kind << " value " << c.value;
  }
}

TEST_F(UnitFormatTest, NonFiniteValuesNeverFail) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The loop stops at 19 because kind 20 gives an empty text, which would count as a failure here.
  for (int kind = 0; kind <= 19; ++kind) {
    for (const UnitSettings& settings : {kImperial, kMetric}) {
      EXPECT_FALSE(FormatUnitValue(kind, inf, 2, settings).empty()) << kind;
      EXPECT_FALSE(FormatUnitValue(kind, -inf, 0, settings).empty()) << kind;
      EXPECT_FALSE(FormatUnitValue(kind, nan, 1, settings).empty()) << kind;
      EXPECT_FALSE(FormatUnitValue(kind, 3.4e38f, 3, settings).empty()) << kind;
    }
  }
  EXPECT_EQ(FormatUnitValue(1, inf, 0, kImperial), "inf\"");
  // Whole feet beyond the 32-bit range.
  EXPECT_EQ(FormatUnitValue(14, 103079215104.0f, 0, kImperial), "8589934592'");
}

TEST_F(UnitFormatTest, LocaleDecimalSeparatorOnlyWhenAsked) {
  platform::SetUserLocale("cs_CZ");
  UnitSettings localized = kMetric;
  // The locale alone changes nothing; decimalSep 1 asks for its separator. That reaches the whole
  // text, so the point in the unit's abbreviation turns into a comma too.
  localized.decimalSep = 1;
  EXPECT_EQ(FormatUnitValue(9, 1000000.0f, 2, localized), "645,16 \u010Dt, m");
  EXPECT_EQ(FormatUnitValue(9, 1000000.0f, 2, kMetric), "645.16 \u010Dt. m");
  UnitSettings imperial = kImperial;
  imperial.decimalSep = 1;
  EXPECT_EQ(FormatUnitValue(11, 231.0f, 2, imperial), "1 gal,");
  platform::SetUserLocale("en_US");
  EXPECT_EQ(FormatUnitValue(9, 1000000.0f, 2, localized), "645.16 \u010Dt. m");
}

TEST_F(UnitFormatTest, MaterialListQuantities) {
  // Quantities are rounded harder than shown lengths: 17 inches are 1.417 ft and count as 1, or
  // 0.4318 m and count as 0.4. A half goes up, so 216 square inches, 1.5 sq ft, count as 2.
  EXPECT_EQ(ToDisplayUnits(1, 17.0f, kImperial), 1.0f);
  EXPECT_FLOAT_EQ(ToDisplayUnits(1, 17.0f, kMetric), 0.4f);
  EXPECT_FLOAT_EQ(ToDisplayUnits(9, 1000000.0f, kMetric), 645.2f);
  EXPECT_EQ(ToDisplayUnits(9, 216.0f, kImperial), 2.0f);
  EXPECT_EQ(ToDisplayUnits(10, 1728.0f * 3.4f, kImperial), 3.0f);
  EXPECT_EQ(ToDisplayUnits(5, 17.25f, kMetric), 17.25f);
  EXPECT_EQ(FormatQuantity(1, 17.0f, kMetric), "0.4 m");
  EXPECT_EQ(FormatQuantity(1, 17.0f, kImperial), "1 ft");
  EXPECT_EQ(FormatQuantity(9, 1000000.0f, kMetric), "645.2 \u010Dt. m");
  EXPECT_EQ(FormatQuantity(9, 216.0f, kImperial), "2 sq ft");
  EXPECT_EQ(FormatQuantity(10, 172800.0f, kMetric), "2.8 ku. m");
  EXPECT_EQ(FormatQuantity(10, 1728.0f, kImperial), "1 cu ft");
  EXPECT_EQ(FormatQuantity(0, 7.6f, kMetric), "8");
}

TEST_F(UnitFormatTest, ProgramSettingsAreTheDefault) {
  // Calls without a settings argument use the program-wide settings. The checks are EXPECTs, so a
  // failure still reaches the line that restores the saved ones.
  const UnitSettings saved = GetUnitSettings();
  SetUnitSettings(kImperial);
  EXPECT_EQ(FormatUnitValue(1, 66.0f, 0), "5'-6\"");
  SetUnitSettings(kMetric);
  EXPECT_EQ(FormatUnitValue(1, 66.0f, 0), "1.68 m");
  SetUnitSettings(saved);
}

TEST(MetricDefaultTest, InchDefaultsBecomeSensibleMetricValues) {
  const struct {
    int kind;
    float inches;
    double metres;  // the value the metric user reads
  } cases[] = {
      {kUnitLength, 36, 0.90},   {kUnitSmallLength, 1, 0.025},    {kUnitLength, 24, 0.60},
      {kUnitLength, 12, 0.30},   {kUnitLength, 6, 0.15},          {kUnitLength, 4, 0.10},
      {kUnitLength, 3, 0.075},   {kUnitSmallLength, 0.5f, 0.013}, {kUnitLength, 42, 1.10},
      {kUnitLength, 96, 2.40},   {kUnitLength, 300, 7.50},        {kUnitLength, 1200, 30.0},
      {kUnitLength, -36, -0.90}, {kUnitLength, 0, 0.0},
  };
  // MetricDefault returns inches, hence the factor 0.0254: 36 inches are 0.9144 m, and the default
  // comes back as about 35.43 inches, which reads 0.90 m.
  for (const auto& c : cases)
    EXPECT_NEAR(MetricDefault(c.kind, c.inches) * 0.0254, c.metres, 1e-5) << c.inches;
  // Angles, areas and values that are no numbers stay as they are.
  EXPECT_EQ(MetricDefault(kUnitAngle, 36), 36);
  EXPECT_EQ(MetricDefault(kUnitArea, 144), 144);
  EXPECT_TRUE(std::isnan(MetricDefault(kUnitLength, std::nanf(""))));
}

}  // namespace
}  // namespace caldrix
