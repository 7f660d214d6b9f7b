/*
 * Runs one sequence of writes and reads through SetSprinklerRow and GetSprinklerRow for a
 * sprinkler head and a sprinkler line. Each case holds an object, that kind's own row numbers and
 * pointers to its product and style fields, so the loop needs no knowledge of the kind. The steps
 * build on each other: the reads expect the values that the earlier writes stored.
 */
#include "accessories/sprinklerrows.h"

#include <gtest/gtest.h>

#include <string>

#include "accessories/registertypes.h"
#include "accessories/sprinklerhead.h"
#include "accessories/sprinklerline.h"
#include "foundation/polylines/linestyle.h"
#include "materials/familyfixture.h"
#include "objects/objecttable.h"

namespace caldrix {
namespace {

using SprinklerRowsTest = test::FamilyTest<&RegisterAccessories>;

// Both kinds answer their product and line-style rows alike: the product is trimmed and
// rebuilds nothing, a new style rebuilds, and other rows are left to the kind.
TEST_F(SprinklerRowsTest, ProductAndStyleRowsOfBothKinds) {
  auto* head = NewObjectOf<SprinklerHead>();
  auto* line = NewObjectOf<SprinklerLine>();
  ASSERT_NE(head, nullptr);
  ASSERT_NE(line, nullptr);
  struct Case {
    Object* kind;
    SprinklerRows rows;
    std::string* product;
    LineStyle* style;
  } cases[] = {
      {head,
       {SprinklerHead::kProductRow, SprinklerHead::kLineStyleRow},
       &head->product,
       &head->lineStyle},
      {line,
       {SprinklerLine::kProductRow, SprinklerLine::kLineStyleRow},
       &line->product,
       &line->lineStyle},
  };
  const std::string style = "1,3.0000,1,C4290141193,0";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.productRow);
    // Starts from no dirty bits, so the zero after the product write is the write's own result,
    // and kDirtyFull further down can only come from the style write.
    c.kind->ClearDirtyBits(~0u);
    EXPECT_TRUE(
        SetSprinklerRow(c.rows, *c.kind, *c.product, *c.style, c.rows.productRow, " \tRotor\r\n"));
    EXPECT_EQ(*c.product, "Rotor");
    EXPECT_EQ(c.kind->GetDirtyBits(), 0u);
    EXPECT_TRUE(SetSprinklerRow(c.rows, *c.kind, *c.product, *c.style, c.rows.lineStyleRow, style));
    EXPECT_NE(c.kind->GetDirtyBits() & Object::kDirtyFull, 0u);
    std::string value;
    EXPECT_TRUE(GetSprinklerRow(c.rows, *c.product, *c.style, c.rows.lineStyleRow, value));
    EXPECT_EQ(value, LineStyleToText(*c.style));
    EXPECT_EQ(value, style);
    EXPECT_TRUE(GetSprinklerRow(c.rows, *c.product, *c.style, c.rows.productRow, value));
    EXPECT_EQ(value, "Rotor");
    // The marker text shows that a refused row returns false and also leaves the caller's string
    // as it was.
    value = "kept";
    EXPECT_FALSE(GetSprinklerRow(c.rows, *c.product, *c.style, -5, value));
    EXPECT_FALSE(SetSprinklerRow(c.rows, *c.kind, *c.product, *c.style, -5, "x"));
    EXPECT_EQ(value, "kept");
  }
  table.QueueDelete(head);
  table.QueueDelete(line);
  table.FlushDeletes();
}

}  // namespace
}  // namespace caldrix
