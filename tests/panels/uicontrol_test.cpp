#include "panels/uicontrol.h"

#include <gtest/gtest.h>

#include "platform/testing/testkit.h"
#include "ui/uifont.h"

namespace caldrix {
namespace {

struct ColumnCase {
  int column;
  int count;
  UILayout expected;
};

TEST(LayoutColumnTest, PlacesColumnsOnSharedRows) {
  // A 300-pixel row, 20 high, in units of 7 x 14: the gap between columns is 3/4 x-unit
  // (5 pixels) and a later column moves up by its height and 3/8 y-unit (5 pixels).
  const ColumnCase cases[] = {
      {0, 2, {{0, 0}, {145, 20}}},    {1, 2, {{150, -25}, {150, 20}}},
      {0, 1, {{0, 0}, {300, 20}}},    {0, 0, {{0, 0}, {300, 20}}},
      {1, 3, {{100, -25}, {95, 20}}}, {2, 3, {{200, -25}, {100, 20}}},
      {-50, 2, {{0, 0}, {150, 20}}},  {-100, 0, {{0, 0}, {300, 20}}},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " of " + std::to_string(c.count));
    EXPECT_EQ(LayoutColumn(300, 20, c.column, c.count, 7, 14), c.expected);
  }
}

TEST(LayoutColumnTest, UsesTheInterfaceFontsUnits) {
  platform::testkit::App();
  ResetUIFont();
  ASSERT_EQ(UIUnitX(), 7);
  EXPECT_EQ(LayoutColumn(300, 20, 0, 2), (UILayout{{0, 0}, {145, 20}}));
  EXPECT_EQ(LayoutColumn(300, 20, 1, 2), (UILayout{{150, -25}, {150, 20}}));
}

}  // namespace
}  // namespace caldrix
