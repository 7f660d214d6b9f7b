/*
 * Checks the list of water effects built from the string table and the conversion between effect
 * numbers and list positions.
 */
#include "watersurfaces/watereffectlist.h"

#include <gtest/gtest.h>

#include "foundation/text/stringtable.h"

namespace caldrix {
namespace {

TEST(WaterEffectListTest, OffersEveryEffectButNoWaterTrimmed) {
  StringTable& table = GetStringTable();
  // The blank before the third name is there to be trimmed.
  table.LoadText(
      "9750\tEfekt vody\n"
      "9751\tŽádná voda,Klidná hladina, Malé vlny,Střední vlny,Velké vlny,Lázeňská voda\n",
      "water effects");
  EXPECT_EQ(WaterEffectList(),
            "Efekt vody,Klidná hladina,Malé vlny,Střední vlny,Velké vlny,Lázeňská voda");
  // Effect 0 is left out of the list, so a position is the effect number less one: effect 5 is at
  // 4.
  struct {
    int32_t effect, index;
  } cases[] = {{1, 0}, {2, 1}, {5, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(WaterEffectListIndex(c.effect), c.index);
    EXPECT_EQ(WaterEffectFromListIndex(c.index), c.effect);
  }
  // No water is never offered; out-of-range values land on the ends.
  EXPECT_EQ(WaterEffectListIndex(0), 0);
  EXPECT_EQ(WaterEffectFromListIndex(-3), 1);
  EXPECT_EQ(WaterEffectFromListIndex(9), 5);
}

}  // namespace
}  // namespace caldrix
