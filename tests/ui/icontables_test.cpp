/*
 * Pins the contents of the large and small icon tables by slot index, then checks that the small
 * table's sizes and offsets turn from units into pixels once, however often scaling is called.
 */
#include "ui/icontables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/testing/testkit.h"

namespace caldrix {
namespace {

TEST(IconTablesTest, LargeTableNamesAllButTheReservedCells) {
  const auto& table = LargeIconTable();
  EXPECT_EQ(std::count_if(table.begin(), table.end(), [](auto name) { return !name.empty(); }),
            149);
  for (int blank : {25, 121, 122, 124, 125, 136}) EXPECT_TRUE(table[blank].empty()) << blank;
  EXPECT_EQ(table[0], "undo");
  EXPECT_EQ(table[59], "arc");
  EXPECT_EQ(table[154], "downspout");
}

TEST(IconTablesTest, SmallTableLeavesItsSpareSlotsBlank) {
  const auto& table = SmallIconTable();
  int named = 0;
  for (const SmallIconSlot& slot : table) named += slot.file.empty() ? 0 : 1;
  EXPECT_EQ(named, 74);
  // Blank slots keep their place, so the slots after them keep their index.
  for (int blank : {12, 13, 14, 15, 17, 18, 80, 95}) EXPECT_TRUE(table[blank].file.empty());
  // One file at two sizes.
  EXPECT_EQ(table[6].file, table[21].file);
  EXPECT_EQ(table[7].file, table[22].file);
}

// Scaling happens once per process: from the table as built, only the first call counts.
TEST(IconTablesTest, ScalingTurnsUnitsIntoPixelsOnce) {
  // Puts the table back as built; had an earlier test in this process scaled it, the call below
  // would change nothing.
  ResetUiMetrics();
  platform::testkit::SetDpi(144);
  ScaleUiMetricsForDpi();
  const auto& table = SmallIconTable();
  EXPECT_EQ(table[0].size, 24);  // 16 units
  EXPECT_EQ(table[2].size, 27);  // the default 18
  // At 144 dpi the factor is 1.5, so an adjustment of -2 units gives -3, its sign kept.
  EXPECT_EQ(table[9].adjust, -3);
  EXPECT_EQ(table[16].size, 15);
  EXPECT_EQ(table[16].adjust, 5);
  EXPECT_EQ(table[12].size, 27);
  EXPECT_EQ(table[12].adjust, 0);

  // The second call must neither shrink 24 back to 16 nor multiply it again.
  platform::testkit::SetDpi(96);
  ScaleUiMetricsForDpi();
  EXPECT_EQ(table[0].size, 24);
  EXPECT_EQ(table[9].adjust, -3);
  platform::testkit::SetDpi(96);
  ResetUiMetrics();
}

}  // namespace
}  // namespace caldrix
