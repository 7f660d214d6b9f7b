#include "foundation/text/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/textutils.h"
#include "platform/locale.h"
#include "platform/testlocale.h"

namespace caldrix {
namespace {

struct FloatCase {
  float value;
  char suffix;
  const char* text;
};

TEST(FormatFloatShortTest, TrimsZerosAndPoint) {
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
  uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float mantissa = static_cast<float>(seed % 2000001) / 1000.0f - 1000.0f;
    const int exponent = static_cast<int>((seed >> 21) % 17) - 8;
    const float value = mantissa * std::pow(10.0f, static_cast<float>(exponent));
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.6f", static_cast<double>(value));
    std::string trimmed = expected;
    while (trimmed.size() > 2 && trimmed.back() == '0') trimmed.pop_back();
    if (trimmed.back() == '.') trimmed.pop_back();
    ASSERT_EQ(FormatFloatShort(value), trimmed) << expected;
  }
}

// The same over the whole range of floats: bit patterns spread over every exponent and both
// signs (the short text takes an exact integer path below 2^40 and the general one above),
// and the values exactly halfway between two millionths, which round to the even one.
TEST(FormatFloatShortTest, MatchesPrintfTrimmedOverEveryExponent) {
  auto printfTrimmed = [](float value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    std::string trimmed = text;
    while (trimmed.size() > 2 && trimmed.back() == '0') trimmed.pop_back();
    if (trimmed.back() == '.') trimmed.pop_back();
    return trimmed;
  };
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 40009) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(FormatFloatShort(value), printfTrimmed(value)) << std::hex << bits;
  }
  for (int odd = 1; odd < 4000; odd += 2) {
    for (int shift : {7, 8, 10}) {
      const float tie = std::ldexp(static_cast<float>(odd), -shift);
      ASSERT_EQ(FormatFloatShort(tie), printfTrimmed(tie)) << odd << " / 2^" << shift;
      ASSERT_EQ(FormatFloatShort(-tie), printfTrimmed(-tie)) << odd << " / 2^" << shift;
    }
  }
  const float edges[] = {std::ldexp(1.0f, 40) - 65536.0f,
                         std::ldexp(1.0f, 40),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::min(),
                         4.9999997e-7f,
                         5.0000004e-7f};
  for (float edge : edges) EXPECT_EQ(FormatFloatShort(edge), printfTrimmed(edge)) << edge;
}

// Every count of whole digits (one to nine, either side of each power of ten) with every count
// of decimals (none to six), both signs, and runs of neighbouring floats where the last
// decimals roll over (around 1, 0.1, 100 and 2999.99): the text is cut after the last digit
// that is not '0', with leading zeros of the whole part dropped.
TEST(FormatFloatShortTest, MatchesPrintfTrimmedForEveryDigitCount) {
  auto printfTrimmed = [](float value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    std::string trimmed = text;
    while (trimmed.size() > 2 && trimmed.back() == '0') trimmed.pop_back();
    if (trimmed.back() == '.') trimmed.pop_back();
    return trimmed;
  };
  // Binary fractions of one to six decimals, exact in a float.
  const float fractions[] = {0.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f};
  double power = 1;
  for (int digits = 1; digits <= 10; ++digits, power *= 10) {
    for (double whole : {power - 1, power, power + 1, 2 * power - 1}) {
      for (float fraction : fractions) {
        const float value = static_cast<float>(whole + fraction);
        ASSERT_EQ(FormatFloatShort(value), printfTrimmed(value)) << whole << " + " << fraction;
        ASSERT_EQ(FormatFloatShort(-value), printfTrimmed(-value)) << whole << " + " << fraction;
      }
    }
  }
  for (float start : {1.0f, 0.1f, 100.0f, 2999.99f}) {
    float value = start;
    for (int i = 0; i < 50000; ++i, value = std::nextafter(value, 1e9f))
      ASSERT_EQ(FormatFloatShort(value), printfTrimmed(value))
          << std::hex << std::bit_cast<uint32_t>(value);
  }
}

// The text written straight into a line buffer is the same as every other float text:
// edge values (signed zeros, the tiniest and the largest floats, values that round to a
// millionth or to nothing, whole numbers, the boundary of the exact path, non-finite values)
// against printf's "%.6f" trimmed, with and without a suffix, and nothing written past the
// room it asks for.
TEST(FormatFloatShortTest, TextPutIntoABufferIsTheSame) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {0.0f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          4.9999997e-7f,
                          5.0000004e-7f,
                          -5.0000004e-7f,
                          0.000001f,
                          0.0000015f,
                          0.1f,
                          0.5f,
                          0.999999f,
                          0.9999996f,
                          1.0f,
                          -1.0f,
                          9.0f,
                          9.9999995f,
                          10.0f,
                          99.99999f,
                          123.456f,
                          -2999.9875f,
                          16777216.0f,
                          16777217.0f,
                          1e10f,
                          std::ldexp(1.0f, 40) - 65536.0f,
                          std::ldexp(1.0f, 40),
                          1e20f,
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max()};
  for (float value : values) {
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.6f", static_cast<double>(value));
    std::string trimmed = expected;
    while (trimmed.size() > 2 && trimmed.back() == '0') trimmed.pop_back();
    if (trimmed.back() == '.') trimmed.pop_back();
    for (char suffix : {'\0', ','}) {
      char text[kFloatShortRoom + 8];
      std::fill(std::begin(text), std::end(text), '#');
      char* end = PutFloatShort(text, value, suffix);
      ASSERT_LE(end - text, static_cast<ptrdiff_t>(kFloatShortRoom)) << expected;
      EXPECT_EQ(std::string(text, end), suffix ? trimmed + suffix : trimmed) << expected;
      EXPECT_EQ(text[kFloatShortRoom], '#') << expected;  // the room promised is enough
      EXPECT_EQ(std::string(text, end), FormatFloatShort(value, suffix)) << expected;
    }
  }
  const struct {
    float value;
    const char* text;
  } nonFinite[] = {{inf, "inf"}, {-inf, "-inf"}, {nan, "nan"}, {-nan, "-nan"}};
  for (const auto& c : nonFinite) {
    char text[kFloatShortRoom];
    EXPECT_EQ(std::string(text, PutFloatShort(text, c.value)), c.text);
    EXPECT_EQ(std::string(text, PutFloatShort(text, c.value, ',')), std::string(c.text) + ",");
  }
}

TEST(FormatFloatShortTest, SameBytesUnderACommaLocale) {
  const std::string inC = FormatFloatShort(-1234.5625f) + FormatFloatShort(0.1f, ',');
  test::ProcessLocaleGuard guard;
  if (!test::UseProcessLocale("cs_CZ.UTF-8")) GTEST_SKIP() << "no cs_CZ.UTF-8 locale";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "the locale did not take effect";
  EXPECT_EQ(FormatFloatShort(-1234.5625f) + FormatFloatShort(0.1f, ','), inC);
  EXPECT_EQ(inC,
            "-1234.5625"
            "0.1,");
  EXPECT_EQ(FormatByteSize(1500000), "1.5 MB");
  EXPECT_EQ(FormatFixed(-2.25, 6), "-2.250000");
  EXPECT_EQ(ParseCDouble("1.5"), 1.5);
}

// Whole numbers as printf's "%u" writes them: either side of every power of ten (where the
// count of digits changes and the nine- and ten-digit numbers take pairs), both ends of the
// range, and a spread of values between; nothing written past the room asked for.
TEST(PutDecimalTest, MatchesPrintf) {
  std::vector<uint32_t> values = {0u,          4294967295u, 4294967294u, 4282157614u,
                                  2147483648u, 1000000001u, 999999999u,  100000099u};
  for (uint64_t power = 1; power <= 1000000000; power *= 10) {
    for (uint64_t value : {power - 1, power, power + 1, 2 * power - 1, 9 * power + 1})
      values.push_back(static_cast<uint32_t>(value));
  }
  uint32_t seed = 2024;
  for (int i = 0; i < 100000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    values.push_back(seed);
    values.push_back(seed >> (seed % 32));
  }
  for (uint32_t value : values) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%u", value);
    char text[kDecimalRoom + 1];
    std::fill(std::begin(text), std::end(text), '#');
    char* end = PutDecimal(text, value);
    ASSERT_EQ(std::string(text, end), expected);
    ASSERT_EQ(text[kDecimalRoom], '#') << value;
  }
}

// Each text as UTF-16LE bytes, one byte of the text and a zero byte a character.
std::string WidenedText(std::string_view text) {
  std::string wide;
  for (char c : text) wide += std::string{c, '\0'};
  return wide;
}

// The UTF-16 forms written straight into a writer's line are the text forms widened, byte for
// byte and within the room they promise: for the edge values of the float text (signed zeros,
// the tiniest floats, values that round to a millionth or to nothing, the boundary of the exact
// path, whole numbers of many digits, the largest floats, every non-finite kind), for a sweep
// of float bit patterns over every exponent, and for whole numbers either side of every power
// of ten. Both start at an odd address: a line's place need not be aligned.
TEST(FormatFloatShortTest, Utf16FormsAreTheTextWidened) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> floats = {0.0f,
                               -0.0f,
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::min(),
                               4.9999997e-7f,
                               5.0000004e-7f,
                               -5.0000004e-7f,
                               0.0000015f,
                               0.9999996f,
                               -1.0f,
                               9.9999995f,
                               99.99999f,
                               100.0f,
                               9999.999f,
                               10000.0f,
                               -2999.9875f,
                               16777217.0f,
                               std::ldexp(1.0f, 40) - 65536.0f,
                               std::ldexp(1.0f, 40),
                               -1e20f,
                               std::numeric_limits<float>::max(),
                               inf,
                               -inf,
                               nan,
                               -nan};
  uint32_t seed = 139;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    floats.push_back(std::bit_cast<float>(seed));
  }
  for (float value : floats) {
    for (char suffix : {'\0', ','}) {
      char text[kFloatShortRoom];
      const std::string expected = WidenedText({text, PutFloatShort(text, value, suffix)});
      char wide[2 * kFloatShortRoom + 3];
      std::fill(std::begin(wide), std::end(wide), '#');
      char* end = PutFloatShortUtf16(wide + 1, value, suffix);
      ASSERT_EQ(std::string(wide + 1, end), expected) << std::bit_cast<uint32_t>(value);
      ASSERT_EQ(wide[2 * kFloatShortRoom + 1], '#') << std::bit_cast<uint32_t>(value);
    }
  }
  std::vector<uint32_t> wholes = {0u, 4294967295u, 2147483648u, 1000000001u, 999999999u};
  for (uint64_t power = 1; power <= 1000000000; power *= 10) {
    for (uint64_t value : {power - 1, power, power + 1, 9 * power + 1})
      wholes.push_back(static_cast<uint32_t>(value));
  }
  for (int i = 0; i < 100000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    wholes.push_back(seed >> (seed % 32));
  }
  for (uint32_t value : wholes) {
    char text[kDecimalRoom];
    const std::string expected = WidenedText({text, PutDecimal(text, value)});
    char wide[2 * kDecimalRoom + 3];
    std::fill(std::begin(wide), std::end(wide), '#');
    char* end = PutDecimalUtf16(wide + 1, value);
    ASSERT_EQ(std::string(wide + 1, end), expected) << value;
    ASSERT_EQ(wide[2 * kDecimalRoom + 1], '#') << value;
  }
}

TEST(FormatByteSizeTest, DecimalUnits) {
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

struct LocaleNumberTest : testing::Test {
  void TearDown() override { platform::SetUserLocale(""); }
};

TEST_F(LocaleNumberTest, AllowedCharacters) {
  platform::SetUserLocale("en_US");
  EXPECT_EQ(GetLocaleNumberChars(), "01234567890123456789.,");
  EXPECT_EQ(GetLocaleCurrencyChars(false), "01234567890123456789.,");
  platform::SetUserLocale("ar_EG");
  const std::string arabic = GetLocaleNumberChars();
  EXPECT_EQ(arabic.substr(0, 2), "\u0660");  // the native zero comes first
}

TEST_F(LocaleNumberTest, MoneyTextReadsBack) {
  for (const char* locale : {"cs_CZ", "en_US", "de_DE", "fr_FR"}) {
    platform::SetUserLocale(locale);
    for (double value : {1234.5, 0.25, 987654.75}) {
      EXPECT_FLOAT_EQ(ParseLocaleNumber(FormatLocaleNumber(value, true)), value) << locale;
      EXPECT_FLOAT_EQ(ParseLocaleNumber(FormatLocaleNumber(value, false)), value) << locale;
    }
  }
}

// The editors of numbers and amounts accept every character the program writes into them:
// everything from the first to the last digit of a formatted text.
TEST_F(LocaleNumberTest, FormattedTextsHoldOnlyAcceptedCharacters) {
  // With the C library's Czech locale present, which groups money with another character.
  test::ProcessLocaleGuard guard;
  test::UseProcessLocale("cs_CZ.UTF-8");
  for (const char* locale : {"cs_CZ", "en_US", "de_DE", "fr_FR", "de_CH"}) {
    platform::SetUserLocale(locale);
    for (bool currency : {true, false}) {
      const std::string accepted = currency ? GetLocaleCurrencyChars(true) : GetLocaleNumberChars();
      for (double value : {1234567.5, -98765.25}) {
        const std::string text = FormatLocaleNumber(value, currency);
        const size_t first = text.find_first_of("0123456789");
        const size_t last = text.find_last_of("0123456789");
        ASSERT_NE(first, std::string::npos) << text;
        for (size_t i = first; i <= last;) {
          const std::string character = text.substr(i, Utf8CharacterLength(text, i));
          EXPECT_NE(accepted.find(character), std::string::npos)
              << locale << (currency ? " money " : " number ") << text << " at " << i;
          i += character.size();
        }
      }
    }
  }
}

TEST_F(LocaleNumberTest, ParseDropsSignsSymbolsAndGrouping) {
  platform::SetUserLocale("en_US");
  EXPECT_FLOAT_EQ(ParseLocaleNumber("$1,234.50"), 1234.5f);
  EXPECT_FLOAT_EQ(ParseLocaleNumber("  \t-12"), 12.0f);
  EXPECT_EQ(ParseLocaleNumber("abc"), 0.0f);
  EXPECT_EQ(ParseLocaleNumber(""), 0.0f);
  EXPECT_EQ(ParseLocaleNumber(std::string(10000, '9')), std::numeric_limits<float>::max());
  platform::SetUserLocale("cs_CZ");
  EXPECT_FLOAT_EQ(ParseLocaleNumber("1\u00A0234,50\u00A0K\u010D"), 1234.5f);
  EXPECT_FLOAT_EQ(ParseLocaleNumber("-12"), 12.0f);
  platform::SetUserLocale("ar_EG");
  EXPECT_FLOAT_EQ(ParseLocaleNumber("\u0661\u0662.\u0665"), 12.5f);
}

TEST(ParseCNumberTest, ReadsAsTheCLibraryDoes) {
  const struct {
    const char* text;
    double value;
    size_t consumed;
  } cases[] = {
      {"  12.5abc", 12.5, 6},
      {"-3", -3, 2},
      {"+.5", 0.5, 3},
      {"1e3", 1000, 3},
      {"1e", 1, 1},
      {"0x1A", 26, 4},
      {"0x", 0, 1},
      {"abc", 0, 0},
      {"", 0, 0},
      {".", 0, 0},
      {"-", 0, 0},
      {"1e-400", 0, 6},
      {"5.", 5, 2},
      {"\n\t7", 7, 3},
  };
  for (const auto& c : cases) {
    size_t consumed = 99;
    EXPECT_EQ(ParseCDouble(c.text, &consumed), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
  EXPECT_EQ(ParseCDouble("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseCDouble("-" + std::string(400, '9')), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseCDouble("0." + std::string(400, '0') + "1"), 0.0);
  EXPECT_EQ(ParseCDouble("-Infinity"), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(ParseCDouble("nan")));
  // Exponents beyond 64 bits (clamped while parsing) still say which way the number is out.
  EXPECT_EQ(ParseCDouble("70E" + std::string(30, '9')), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseCDouble("0.01E-" + std::string(30, '9')), 0.0);

  EXPECT_EQ(ParseCInteger(" -42x"), -42);
  EXPECT_EQ(ParseCInteger("abc"), 0);
  EXPECT_EQ(ParseCInteger(std::string(30, '9')), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ParseCInteger("-" + std::string(30, '9')), std::numeric_limits<int64_t>::min());
}

}  // namespace
}  // namespace caldrix
