/*
 * Holds the number formatting and parsing to two rules: the output equals printf's in the C
 * locale, and it does not change when the process locale writes a decimal comma. The same sample
 * values run through the printf comparison, the comparison of texts written under two locales and
 * the round trip through ParseDouble. Tables of texts then fix what the parsers accept and refuse,
 * with an empty optional for a refusal.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/testlocale.h"

namespace caldrix::platform {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Chosen for the edges: both zeros, the smallest subnormal 5e-324, a value near the largest
// double, decimals that have no exact binary form, and infinities and NaNs of both signs.
std::vector<double> SampleValues() {
  return {0.0,     -0.0,    1.5,       -1.5,      0.1,       2.0 / 3.0, 1234567.891, 1e-5,
          1e-300,  5e-324,  1.7e308,   -2.5e-7,   123456789, 0.5,       2.5,         1e21,
          999.995, 0.00001, 100000.49, 1000000.0, kInf,      -kInf,     kNan,        -kNan};
}

// The reference to compare with. It follows the process locale, and the format must take the
// precision as an int through ".*" before the value.
std::string Printf(const char* format, int precision, double value) {
  // Ample for the longest text here: 309 integral digits, a point, 30 decimals and a sign.
  std::vector<char> buffer(2048);
  int n = std::snprintf(buffer.data(), buffer.size(), format, precision, value);
  return std::string(buffer.data(), static_cast<size_t>(n));
}

// Everything the format functions write for the sample values, in one text.
std::string WriteAll() {
  std::string all;
  for (double v : SampleValues()) {
    for (int decimals : {0, 1, 4, 6}) all += FormatFixed(v, decimals) + ";";
    for (int precision : {1, 6, 9, 17}) all += FormatGeneral(v, precision) + ";";
  }
  all += FormatInt(-1234567) + ";" + FormatInt(INT64_MIN);
  return all;
}

TEST(Numbers, FormatMatchesPrintfInTheCLocale) {
  for (double v : SampleValues()) {
    for (int p : {0, 1, 2, 4, 6, 9, 17, 30}) {
      SCOPED_TRACE(Printf("%.*g", 17, v) + " precision " + std::to_string(p));
      EXPECT_EQ(FormatFixed(v, p), Printf("%.*f", p, v));
      EXPECT_EQ(FormatGeneral(v, p), Printf("%.*g", p, v));
    }
    // Negative precision is the printf default of 6.
    EXPECT_EQ(FormatFixed(v, -1), Printf("%.*f", 6, v));
    EXPECT_EQ(FormatGeneral(v, -3), Printf("%.*g", 6, v));
  }
  // 309 integral digits, the point and 2 decimals make 312.
  EXPECT_EQ(FormatFixed(1.7e308, 2).size(), 312u);  // the longest integral part fits
  // The magnitude of INT64_MIN does not fit in int64_t, so it cannot be formatted by negating it
  // first.
  EXPECT_EQ(FormatInt(INT64_MIN), "-9223372036854775808");
}

TEST(Numbers, TextWrittenUnderACommaLocaleIsByteIdentical) {
  // Must be written before the locale changes, or both texts would come from the same locale.
  const std::string underC = WriteAll();
  test::ProcessLocaleGuard guard;
  if (!test::UseProcessLocale("cs_CZ.UTF-8") && !test::UseProcessLocale("de_DE.UTF-8"))
    GTEST_SKIP() << "no comma-decimal locale can be made on this system";
  // Without this proof that printf now writes a comma, the comparison below could pass with no
  // locale change at all.
  ASSERT_EQ(Printf("%.*f", 1, 1.5), "1,5") << "the comma locale did not take effect";
  EXPECT_EQ(WriteAll(), underC);
  EXPECT_EQ(ParseDouble("1.5"), 1.5);
  EXPECT_EQ(ParseDouble("1,5"), std::nullopt);
  for (double v : SampleValues()) {
    if (std::isnan(v)) continue;
    EXPECT_EQ(ParseDouble(FormatGeneral(v, 17)), v);
  }
}

TEST(Numbers, ShortestRoundTrip) {
  for (double v : SampleValues()) {
    // 17 significant digits are enough to tell any double from its neighbours, so parsing must
    // give back the same value.
    std::optional<double> back = ParseDouble(FormatGeneral(v, 17));
    ASSERT_TRUE(back.has_value()) << FormatGeneral(v, 17);
    if (std::isnan(v)) {
      EXPECT_TRUE(std::isnan(*back));
    } else {
      EXPECT_EQ(*back, v);
      // The signs are compared separately because 0.0 == -0.0 holds.
      EXPECT_EQ(std::signbit(*back), std::signbit(v));
    }
  }
}

TEST(Numbers, ParseDoubleAcceptsWholeNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  // Spaces and tabs around the number are skipped, but a newline is refused. A value too small
  // becomes a zero that keeps its sign, while one too large gives no value instead of infinity;
  // infinity has to be spelled out.
  const Case cases[] = {
      {"1.5", 1.5},    {"  -2.25\t", -2.25}, {"+3", 3.0},   {".5", 0.5},   {"5.", 5.0},
      {"1e3", 1000.0}, {"1E-3", 0.001},      {"-0", -0.0},  {"INF", kInf}, {"-infinity", -kInf},
      {"1e-400", 0.0}, {"-1e-400", -0.0},    {"1e400", {}}, {"", {}},      {"   ", {}},
      {"1,5", {}},     {"12abc", {}},        {"1.5 2", {}}, {"0x10", {}},  {"--1", {}},
      {"+-1", {}},     {"e5", {}},           {"1e", {}},    {"\n1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    std::optional<double> got = ParseDouble(c.text);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(*got, *c.expected);
      EXPECT_EQ(std::signbit(*got), std::signbit(*c.expected));
    }
  }
  // Kept out of the table because NaN is not equal to itself.
  std::optional<double> nan = ParseDouble("nan");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(Numbers, ParseIntAcceptsWholeDecimalIntegersInRange) {
  struct Case {
    const char* text;
    std::optional<int64_t> expected;
  };
  // The two limits parse, and one step beyond either is refused, not clamped or wrapped. Forms
  // with a point or an exponent are refused even where the value is whole.
  const Case cases[] = {
      {"0", 0},
      {" 42 ", 42},
      {"+7", 7},
      {"-7", -7},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", {}},
      {"-9223372036854775809", {}},
      {"99999999999999999999999", {}},
      {"1.0", {}},
      {"1e3", {}},
      {"0x1F", {}},
      {"", {}},
      {"-", {}},
      {"+-1", {}},
      {"12 34", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(ParseInt(c.text), c.expected);
  }
}

}  // namespace
}  // namespace caldrix::platform
