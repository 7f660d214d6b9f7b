/*
 * Checks the number symbols and the formatted texts that follow from the user locale. A test names
 * a locale with SetUserLocale, then reads the symbols or formats a number, and both calls use the
 * name set last. The C library's own process locale is a separate setting, and one test changes it
 * to show that it does not leak into the results.
 */
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/testlocale.h"

namespace caldrix::platform {
namespace {

struct UserLocaleTest : testing::Test {
  // The locale is not held by the fixture, so it is set again here to keep one test's choice from
  // reaching the next.
  void TearDown() override { SetUserLocale(""); }
};

TEST_F(UserLocaleTest, SymbolsOfNamedLocales) {
  SetUserLocale("en_US");
  LocaleNumberSymbols us = GetLocaleNumberSymbols();
  EXPECT_EQ(us.decimalSeparator, ".");
  EXPECT_EQ(us.thousandsSeparator, ",");
  EXPECT_EQ(us.nativeDigits, "0123456789");

  // A name with an encoding suffix is accepted like a bare one.
  SetUserLocale("cs_CZ.UTF-8");
  LocaleNumberSymbols cs = GetLocaleNumberSymbols();
  EXPECT_EQ(cs.decimalSeparator, ",");
  EXPECT_EQ(cs.thousandsSeparator, "\u00A0");
  EXPECT_EQ(cs.monetaryDecimalSeparator, ",");
  EXPECT_FALSE(cs.monetaryThousandsSeparator.empty());

  SetUserLocale("ar_EG");
  LocaleNumberSymbols ar = GetLocaleNumberSymbols();
  EXPECT_EQ(ar.nativeDigits, "\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669");
}

// The monetary separators are the ones the money text is written with, also where the C
// library's locale of the same name groups money with another character (Czech: U+202F).
TEST_F(UserLocaleTest, MonetarySeparatorsAreThoseOfTheMoneyText) {
  test::ProcessLocaleGuard guard;
  // The result is not checked: where this locale cannot be set, the comparison below is still
  // valid.
  test::UseProcessLocale("cs_CZ.UTF-8");
  for (const char* name : {"cs_CZ", "en_US", "de_DE", "fr_FR", "de_CH"}) {
    SetUserLocale(name);
    const LocaleNumberSymbols symbols = GetLocaleNumberSymbols();
    const std::string& group = symbols.monetaryThousandsSeparator;
    // For en_US this builds "1,234,567.50".
    const std::string amount =
        "1" + group + "234" + group + "567" + symbols.monetaryDecimalSeparator + "50";
    const std::string money = FormatLocaleNumberText(1234567.5, true);
    // A search and not an equality, since the currency symbol stands before or after the amount
    // depending on the locale.
    EXPECT_NE(money.find(amount), std::string::npos) << name << ": " << money;
  }
}

TEST_F(UserLocaleTest, NumberAndMoneyTexts) {
  SetUserLocale("en_US");
  EXPECT_EQ(FormatLocaleNumberText(1234.5, false), "1,234.50");
  EXPECT_EQ(FormatLocaleNumberText(1234.5, true), "$1,234.50");
  SetUserLocale("cs_CZ");
  EXPECT_EQ(FormatLocaleNumberText(1234.5, false), "1\u00A0234,50");
  const std::string money = FormatLocaleNumberText(-1234.5, true);
  // Only the tail is compared, which leaves the sign's place and the grouping character open.
  EXPECT_NE(money.find("234,50"), std::string::npos) << money;
  EXPECT_NE(money.find("K\u010D"), std::string::npos) << money;
}

TEST_F(UserLocaleTest, NonFiniteValuesGiveNoText) {
  SetUserLocale("en_US");
  EXPECT_EQ(FormatLocaleNumberText(1.0 / 0.0, false), "");
  EXPECT_EQ(FormatLocaleNumberText(std::nan(""), true), "");
}

}  // namespace
}  // namespace caldrix::platform
