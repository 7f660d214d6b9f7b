#include "objects/prop.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

TEST(PropTest, FloatRowsCarryTheirLimitsAsText) {
  Prop row = Prop::MakeFloat(16, 1, 0.5f, 2, -3600, 3600, "Výšková pozice", 0, 360);
  EXPECT_EQ(row.type, Prop::kFloat);
  EXPECT_EQ(row.value, "0.500000");
  EXPECT_EQ(row.limits, "1,2,-3600.000000,3600.000000,0.000000,360.000000,Výšková pozice");
  EXPECT_EQ(row.int1, 1);
  EXPECT_EQ(row.int2, 0);
  // Unset slider bounds take the limits; the two marker values give their texts.
  Prop open = Prop::MakeFloat(24, 3, Prop::kNoValue, 2, -359, 359, "Rotace X");
  EXPECT_EQ(open.value, "");
  EXPECT_EQ(open.limits, "3,2,-359.000000,359.000000,-359.000000,359.000000,Rotace X");
  EXPECT_EQ(Prop::MakeFloat(1, 0, Prop::kNoSelection, 0, 0, 1, "").value, "(NOSEL)");
}

TEST(PropTest, OtherBuildersAndPutProp) {
  EXPECT_EQ(Prop::MakeCheck(5, true, "Zobrazit").limits, "Zobrazit");
  EXPECT_EQ(Prop::MakeCheck(5, false, "Zobrazit").value, "0");
  EXPECT_EQ(Prop::MakeColor(6, 0xFF102030u, "Barva").value, "4279246896");
  EXPECT_EQ(Prop::MakeInt(7, -3, 12, "Seznam,a,b").value, "-3");
  std::vector<Prop> props;
  PutProp(props, Prop::MakeSimple(1, Prop::kTitle, "a"));
  PutProp(props, Prop::MakeSimple(2, Prop::kString, "b"));
  PutProp(props, Prop::MakeSimple(1, Prop::kTitle, "c"));
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0].value, "c");
}

}  // namespace
}  // namespace caldrix
