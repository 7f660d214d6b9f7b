#include "platform/locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/testlocale.h"

namespace caldrix::platform {
namespace {

struct UserLocaleTest : testing::Test {
  void TearDown() override { SetUserLocale(""); }
};

TEST_F(UserLocaleTest, SymbolsOfNamedLocales) {
  SetUserLocale("en_US");
  LocaleNumberSymbols us = GetLocaleNumberSymbols();
  EXPECT_EQ(us.decimalSeparator, ".");
  EXPECT_EQ(us.thousandsSeparator, ",");
  EXPECT_EQ(us.nativeDigits, "0123456789");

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

// Qt has no monetary separators; the C library's locale supplies them (its Czech grouping
// differs from Qt's, which shows where the value came from).
TEST_F(UserLocaleTest, MonetarySeparatorsComeFromTheCLibrary) {
  test::ProcessLocaleGuard guard;
  if (!test::UseProcessLocale("cs_CZ.UTF-8")) GTEST_SKIP() << "no cs_CZ.UTF-8 locale";
  SetUserLocale("cs_CZ");
  LocaleNumberSymbols cs = GetLocaleNumberSymbols();
  EXPECT_EQ(cs.monetaryDecimalSeparator, ",");
  EXPECT_EQ(cs.monetaryThousandsSeparator, "\u202F");
}

TEST_F(UserLocaleTest, NumberAndMoneyTexts) {
  SetUserLocale("en_US");
  EXPECT_EQ(FormatLocaleNumberText(1234.5, false), "1,234.50");
  EXPECT_EQ(FormatLocaleNumberText(1234.5, true), "$1,234.50");
  SetUserLocale("cs_CZ");
  EXPECT_EQ(FormatLocaleNumberText(1234.5, false), "1\u00A0234,50");
  const std::string money = FormatLocaleNumberText(-1234.5, true);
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
