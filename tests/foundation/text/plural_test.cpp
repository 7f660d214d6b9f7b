/*
 * Pins down how a number selects a Czech plural form and how that form is taken out of a text such
 * as "{rok|roky|let|roku}". A count, or a value with the decimals it is shown with, first gives a
 * category; the category then picks one part of a group, or of the groups within a longer text.
 * The tests check these stages separately, with no state between them.
 */
#include "foundation/text/plural.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace caldrix {
namespace {

using Category = PluralCategory;

// The sign is ignored and the whole number decides, not its last digit: 22 and 102 are many
// although they end in 2. The smallest int64_t has no positive counterpart, so its magnitude can't
// be had by plain negation.
TEST(PluralTest, WholeNumbersTakeTheCzechForms) {
  const struct {
    int64_t count;
    Category category;
  } cases[] = {
      {1, Category::kOne},
      {2, Category::kFew},
      {3, Category::kFew},
      {4, Category::kFew},
      {5, Category::kMany},
      {0, Category::kMany},
      {11, Category::kMany},
      {21, Category::kMany},
      {22, Category::kMany},
      {30, Category::kMany},
      {102, Category::kMany},
      {-1, Category::kOne},
      {-3, Category::kFew},
      {-7, Category::kMany},
      {std::numeric_limits<int64_t>::min(), Category::kMany},
  };
  for (const auto& c : cases) EXPECT_EQ(CzechPluralCategory(c.count), c.category) << c.count;
}

// The value counts as rounded to its shown decimals: 2.04 with one decimal reads 2.0 and is few,
// 2.06 reads 2.1 and is a fraction. Infinity and NaN fall to many.
TEST(PluralTest, ShownDecimalsDecideBetweenWholeAndFraction) {
  const struct {
    double value;
    int decimals;
    Category category;
  } cases[] = {
      {1.5, 1, Category::kFraction},
      {1.0, 1, Category::kOne},
      {2.0, 0, Category::kFew},
      {2.04, 1, Category::kFew},
      {2.06, 1, Category::kFraction},
      {4.4, 0, Category::kFew},
      {5.4, 0, Category::kMany},
      {0.96, 1, Category::kOne},
      {30.0, 2, Category::kMany},
      {-1.5, 1, Category::kFraction},
      {std::numeric_limits<double>::infinity(), 0, Category::kMany},
      {std::numeric_limits<double>::quiet_NaN(), 1, Category::kMany},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CzechPluralCategory(c.value, c.decimals), c.category) << c.value << " " << c.decimals;
}

// Parts stand in the order one, few, many, fraction, and the outer braces are optional.
TEST(PluralTest, FormsOfAGroupWithFallbacks) {
  EXPECT_EQ(PluralForm("{rok|roky|let|roku}", Category::kOne), "rok");
  EXPECT_EQ(PluralForm("{rok|roky|let|roku}", Category::kFew), "roky");
  EXPECT_EQ(PluralForm("{rok|roky|let|roku}", Category::kMany), "let");
  EXPECT_EQ(PluralForm("{rok|roky|let|roku}", Category::kFraction), "roku");
  // Without a fraction form the few form (the genitive singular) stands in.
  EXPECT_EQ(PluralForm("minuta|minuty|minut", Category::kFraction), "minuty");
  // A group short of forms repeats its last one; a bare word is every form.
  EXPECT_EQ(PluralForm("{kus|kusy}", Category::kMany), "kusy");
  EXPECT_EQ(PluralForm("m", Category::kMany), "m");
}

TEST(PluralTest, ResolvesEveryGroupOfAText) {
  EXPECT_EQ(ResolvePluralGroups("%d {rok|roky|let}, {den|dny|dní}", Category::kFew),
            "%d roky, dny");
  // Braces without forms and an unclosed brace stay as written.
  EXPECT_EQ(ResolvePluralGroups("{x} a {rok|roky|let", Category::kOne), "{x} a {rok|roky|let");
  EXPECT_EQ(ResolvePluralGroups("", Category::kOne), "");
}

}  // namespace
}  // namespace caldrix
