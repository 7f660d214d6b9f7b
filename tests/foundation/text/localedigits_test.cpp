/*
 * Compares GetLocaleDigits' whole string under different user locales, so order and repeats
 * matter.
 */
#include "foundation/text/localedigits.h"

#include <gtest/gtest.h>

#include "platform/locale.h"

namespace caldrix {
namespace {

TEST(LocaleDigitsTest, DigitsThenTheLocalesSeparatorsThenDotAndComma) {
  const struct {
    const char* locale;
    bool separators;
    // Digits stand twice; de_DE ends in ",." because its decimal separator is the comma.
    const char* expected;
  } cases[] = {
      {"en_US", false, "01234567890123456789.,"},
      {"en_US", true, "01234567890123456789.,"},
      {"de_DE", false, "01234567890123456789,."},
  };
  for (const auto& c : cases) {
    platform::SetUserLocale(c.locale);
    // EXPECT, unlike ASSERT, lets a failing row still reach the locale call after the loop.
    EXPECT_EQ(GetLocaleDigits(c.separators), c.expected) << c.locale << c.separators;
  }
  platform::SetUserLocale("");
}

}  // namespace
}  // namespace caldrix
