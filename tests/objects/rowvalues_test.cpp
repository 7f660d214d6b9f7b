/*
 * Covers how the text of a property row is turned into numbers and how rows are found, removed and
 * built by id.
 */
#include "objects/rowvalues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"

namespace caldrix {
namespace {

TEST(RowValues, NumbersReadAsTheKindsAlwaysRead) {
  struct Case {
    const char* text;
    float number;
    float numberOr;  // with a fallback of 7
  };
  // The fallback takes the place of nan and of a written infinity only. Text without a number,
  // such as abc, still gives 0, and text after a number, such as cm, is ignored.
  const Case cases[] = {
      {"2.5", 2.5f, 2.5f},
      {" -3 ", -3.0f, -3.0f},
      {"4.25 cm", 4.25f, 4.25f},
      {"", 0.0f, 0.0f},
      {"abc", 0.0f, 0.0f},
      {"nan", 0.0f, 7.0f},
      {"inf", 0.0f, 7.0f},
      {"-infinity", 0.0f, 7.0f},
      // Beyond a float's range the value is infinite once narrowed, and kept: the copies this
      // replaced checked the double.
      {"1e39", INFINITY, INFINITY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RowValueNumber(c.text), c.number);
    EXPECT_EQ(RowValueNumberOr(c.text, 7.0f), c.numberOr);
  }
}

TEST(RowValues, RawNumbersKeepNaNAndInfinities) {
  EXPECT_EQ(RowValueRaw("2.5"), 2.5f);
  EXPECT_EQ(RowValueRaw("abc"), 0.0f);
  EXPECT_TRUE(std::isnan(RowValueRaw("nan")));
  EXPECT_EQ(RowValueRaw("-inf"), -INFINITY);
}

// The fraction is cut off and not rounded, so 12.9 gives 12. Numbers beyond the range stop at its
// ends instead of wrapping round.
TEST(RowValues, WholeNumbersStayWithinInt32) {
  EXPECT_EQ(RowValueWhole("12"), 12);
  EXPECT_EQ(RowValueWhole("12.9"), 12);
  EXPECT_EQ(RowValueWhole("-5"), -5);
  EXPECT_EQ(RowValueWhole("x"), 0);
  EXPECT_EQ(RowValueWhole("99999999999"), INT32_MAX);
  EXPECT_EQ(RowValueWhole("-99999999999"), INT32_MIN);
}

TEST(RowValues, RowsAreFoundByIdOrNull) {
  const std::vector<Prop> rows = {Prop::MakeSimple(3, Prop::kTitle, "three"),
                                  Prop::MakeSimple(8, Prop::kTitle, "eight")};
  ASSERT_NE(FindRowOf(rows, 8), nullptr);
  // The pointer leads into the vector itself and is no copy, so it must not be kept once rows is
  // resized.
  EXPECT_EQ(FindRowOf(rows, 8), &rows[1]);
  EXPECT_EQ(FindRowOf(rows, 5), nullptr);
  ASSERT_NE(FindRowValueOf(rows, 3), nullptr);
  EXPECT_EQ(*FindRowValueOf(rows, 3), "three");
  EXPECT_EQ(FindRowValueOf(rows, 5), nullptr);
  EXPECT_EQ(FindRowOf({}, 3), nullptr);
}

TEST(RowValues, RemoveRowOfTakesTheFirstRowWithTheIdOnly) {
  std::vector<Prop> rows = {Prop::MakeSimple(3, Prop::kTitle, "a"),
                            Prop::MakeSimple(8, Prop::kTitle, "b"),
                            Prop::MakeSimple(8, Prop::kTitle, "c")};
  // An id that no row has leaves the list as it was.
  RemoveRowOf(rows, 5);
  EXPECT_EQ(rows.size(), 3u);
  RemoveRowOf(rows, 8);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].value, "a");
  EXPECT_EQ(rows[1].value, "c");
}

TEST(RowValues, CaptionedCheckRowIsTheCheckBoxOfTheText) {
  // The caption is looked up by number in the global string table, so it has to be loaded before
  // the row is built.
  GetStringTable().LoadText("90301\tZobrazit okraj\n", "rowvalues_test");
  const Prop on = CaptionedCheckRow(42, true, 90301);
  EXPECT_EQ(on.id, 42);
  EXPECT_EQ(on.type, Prop::kCheck);
  EXPECT_EQ(on.value, "1");
  EXPECT_EQ(on.limits, "Zobrazit okraj");
  EXPECT_EQ(CaptionedCheckRow(42, false, 90301).value, "0");
}

}  // namespace
}  // namespace caldrix
