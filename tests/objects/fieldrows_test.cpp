/*
 * Checks tables of rows that tie a number to a struct member, so that a field can be set from
 * typed text and read back as text. The rows are split by kind into four tables, and one lookup by
 * id covers them all.
 */
#include "objects/fieldrows.h"

#include <gtest/gtest.h>

#include <string>

namespace caldrix::test {
namespace {

struct Fields {
  bool on = false;
  float bounded = 5.0f;
  float free = 0.0f;
  int32_t count = 0;
  std::string name;
};

constexpr BoolFieldRow<Fields> kBools[] = {{1, &Fields::on}};
// Row 2 is held between 1 and 10, while row 3 has no limits of its own.
constexpr FloatFieldRow<Fields> kFloats[] = {{2, &Fields::bounded, 1.0f, 10.0f},
                                             {3, &Fields::free}};
constexpr IntFieldRow<Fields> kInts[] = {{4, &Fields::count}};
constexpr TextFieldRow<Fields> kTexts[] = {{5, &Fields::name}};
constexpr FieldRows<Fields> kRows{kBools, kFloats, kInts, kTexts};

TEST(FieldRowsTest, SetsEachKindAsTypedAndKeepsNumbersInTheirLimits) {
  struct Case {
    int32_t id;
    const char* typed;
    const char* read;  // the row's text afterwards
  };
  const Case cases[] = {
      {1, "1", "1"},
      {1, "0", "0"},
      {1, "-3", "0"},  // a flag is on only above 0
      {2, "7.5", "7.500000"},
      {2, "99", "10.000000"},            // above the row's limit
      {2, "-4", "1.000000"},             // below it
      {3, "-12345.5", "-12345.500000"},  // no limits given: as typed
      {4, "42", "42"},
      {4, "99999999999", "2147483647"},  // beyond a whole number's range
      {5, "Cedar", "Cedar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.id << " typed " << c.typed);
    // A new struct for each case, so no value carries over from the one before.
    Fields fields;
    ASSERT_TRUE(kRows.Set(fields, c.id, c.typed));
    std::string value;
    ASSERT_TRUE(kRows.Get(fields, c.id, value));
    EXPECT_EQ(value, c.read);
  }
}

TEST(FieldRowsTest, ANumberThatIsNoneOrNotFiniteLeavesTheField) {
  // The last text is a finite number in itself but lies beyond what a float can hold.
  for (const char* typed : {"nan", "inf", "-inf", "1e300"}) {
    SCOPED_TRACE(typed);
    Fields fields;
    fields.free = 3.0f;
    // Set still answers true, because the row exists; an infinity is not clamped to the limit 10
    // either.
    EXPECT_TRUE(kRows.Set(fields, 2, typed));
    EXPECT_TRUE(kRows.Set(fields, 3, typed));
    EXPECT_EQ(fields.bounded, 5.0f);
    EXPECT_EQ(fields.free, 3.0f);
  }
}

TEST(FieldRowsTest, ARowNoTableHoldsIsLeftToTheCaller) {
  Fields fields;
  std::string value = "untouched";
  EXPECT_FALSE(kRows.Get(fields, 6, value));
  EXPECT_FALSE(kRows.Set(fields, 6, "1"));
  EXPECT_EQ(value, "untouched");
  // A kind without texts leaves that table empty.
  constexpr FieldRows<Fields> flagsOnly{kBools, {}, {}, {}};
  // Row 5 exists in kTexts, but this set of tables was built without it.
  EXPECT_FALSE(flagsOnly.Set(fields, 5, "Oak"));
  EXPECT_TRUE(fields.name.empty());
}

}  // namespace
}  // namespace caldrix::test
