/*
 * Checks the text of floats and byte counts against fixed strings and against snprintf. Floats
 * follow "%.6f" with trailing zeros and a bare point removed, then an optional suffix character;
 * byte counts use decimal MB and GB. One test switches the process locale to show that the text
 * stays the same.
 */
#include "foundation/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/testlocale.h"

namespace caldrix {
namespace {

// A suffix of 0 means that nothing is appended.
struct FloatCase {
  float value;
  char suffix;
  const char* text;
};

TEST(FormatFloatShortTest, TrimsZerosAndPoint) {
  // A tiny negative value keeps its sign: -1e-7 rounds to -0.000000 and is trimmed to -0.
  const FloatCase cases[] = {
      {1.5f, 0, "1.5"},
      {10.0f, 0, "10"},
      {100.0f, 0, "100"},
      {0.0f, 0, "0"},
      {0.1f, 0, "0.1"},
      {1e-7f, 0, "0"},
      {-1e-7f, 0, "-0"},
      {-0.0f, 0, "-0"},
      {1234567.0f, 0, "1234567"},
      {0.3333333f, 0, "0.333333"},
      {3.0f, 0, "3"},
      {-2.5f, 0, "-2.5"},
      {0.000001f, 0, "0.000001"},
      {0.0000004f, 0, "0"},
      {1e10f, 0, "10000000000"},
      {2.5f, ',', "2.5,"},
      {5.0f, ',', "5,"},
      {0.0f, ',', "0,"},
      {1.0000005f, 0, "1"},
      {0.05f, 0, "0.05"},
      {-100.25f, 0, "-100.25"},
      {std::numeric_limits<float>::max(), 0, "340282346638528859811704183484516925440"},
      {-std::numeric_limits<float>::max(), 0, "-340282346638528859811704183484516925440"},
  };
  for (const FloatCase& c : cases)
    EXPECT_EQ(FormatFloatShort(c.value, c.suffix), c.text) << c.value;
}

TEST(FormatFloatShortTest, NonFiniteValuesAsTheCLibraryPrintsThem) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(FormatFloatShort(inf), "inf");
  EXPECT_EQ(FormatFloatShort(-inf), "-inf");
  EXPECT_EQ(FormatFloatShort(nan), "nan");
  EXPECT_EQ(FormatFloatShort(-nan), "-nan");
  EXPECT_EQ(FormatFloatShort(inf, ','), "inf,");
}

// Every float text must be the C library's "%.6f" with zeros trimmed: a sweep over many
// magnitudes against snprintf in the "C" locale.
TEST(FormatFloatShortTest, MatchesPrintfTrimmed) {
  // A fixed seed gives the same 20000 values on each run; the unsigned arithmetic wraps at 32
  // bits.
  uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // From -1000 to 1000 in steps of 0.001.
    const float mantissa = static_cast<float>(seed % 2000001) / 1000.0f - 1000.0f;
    // The top 11 bits modulo 17 give 0 to 16, so exponents run from -8 to 8.
    const int exponent = static_cast<int>((seed >> 21) % 17) - 8;
    const float value = mantissa * std::pow(10.0f, static_cast<float>(exponent));
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.6f", static_cast<double>(value));
    std::string trimmed = expected;
    while (trimmed.size() > 2 && trimmed.back() == '0') trimmed.pop_back();
    // Trimming zeros stops at the point, so 10.000000 becomes "10." and then "10".
    if (trimmed.back() == '.') trimmed.pop_back();
    ASSERT_EQ(FormatFloatShort(value), trimmed) << expected;
  }
}

TEST(FormatFloatShortTest, SameBytesUnderACommaLocale) {
  // Taken before the locale changes, as the reference for the second call.
  const std::string inC = FormatFloatShort(-1234.5625f) + FormatFloatShort(0.1f, ',');
  test::ProcessLocaleGuard guard;
  if (!test::UseProcessLocale("cs_CZ.UTF-8")) GTEST_SKIP() << "no cs_CZ.UTF-8 locale";
  // Without this probe the comparison could pass merely because the decimal separator had not
  // changed.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "the locale did not take effect";
  EXPECT_EQ(FormatFloatShort(-1234.5625f) + FormatFloatShort(0.1f, ','), inC);
  EXPECT_EQ(inC,
            "-1234.5625"
            "0.1,");
  EXPECT_EQ(FormatByteSize(1500000), "1.5 MB");
}

TEST(FormatByteSizeTest, DecimalUnits) {
  // The unit is chosen before rounding: 999999999 is below 1000000000, so it stays in MB and
  // prints as 1000.0.
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0"},
      {999999, "999999"},
      {1000000, "1.0 MB"},
      {1500000, "1.5 MB"},
      {999999999, "1000.0 MB"},
      {1000000000, "1.0 GB"},
      {2000000000, "2.0 GB"},
      {std::numeric_limits<uint64_t>::max(), "18446744073.7 GB"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(FormatByteSize(count), text) << count;
}

}  // namespace
}  // namespace caldrix
