/*
 * Runs the same growth cases through the double box, using the shared bounds functions, and
 * through the float box, using its own methods, so that the two precisions stay in agreement. Each
 * case moves along a single axis, which exposes a mix-up between coordinates.
 */
#include "foundation/math/boxbounds.h"

#include <gtest/gtest.h>

#include "foundation/math/box3.h"
#include "foundation/math/dbox3.h"

namespace caldrix {
namespace {

// Each axis is checked on its own: a box is empty when any one axis is inverted, and each
// axis grows only by its own coordinate.
struct AxisCase {
  const char* name;
  DPoint3 first;
  DPoint3 second;
  DBox3 grown;
};

const AxisCase kAxisCases[] = {
    {"x", {1, 0, 0}, {-2, 0, 0}, {-2, 0, 0, 1, 0, 0}},
    {"y", {0, 3, 0}, {0, -4, 0}, {0, -4, 0, 0, 3, 0}},
    {"z", {0, 0, 5}, {0, 0, -6}, {0, 0, -6, 0, 0, 5}},
};

// The table's small whole numbers convert to float exactly, so the results can be compared for
// equality.
Point3 Narrow(const DPoint3& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

TEST(BoxBounds, GrowsEachAxisByItsOwnCoordinateInBothPrecisions) {
  for (const AxisCase& c : kAxisCases) {
    SCOPED_TRACE(c.name);
    DBox3 wide;
    EXPECT_TRUE(BoxBoundsEmpty(wide));
    GrowBoxBounds(wide, c.first);
    EXPECT_FALSE(BoxBoundsEmpty(wide));
    // The first point set both ends of each axis; this one lies lower on the tested axis and must
    // move only its minimum.
    GrowBoxBounds(wide, c.second);
    EXPECT_EQ(wide, c.grown);

    Box3 narrow;
    narrow.AddPoint(Narrow(c.first));
    narrow.AddPoint(Narrow(c.second));
    EXPECT_EQ(narrow.Min(), Narrow({c.grown.minX, c.grown.minY, c.grown.minZ}));
    EXPECT_EQ(narrow.Max(), Narrow({c.grown.maxX, c.grown.maxY, c.grown.maxZ}));
  }
}

TEST(BoxBounds, OneInvertedAxisMakesTheBoxEmpty) {
  // Equal ends are not inverted, so a box without volume is not empty.
  EXPECT_FALSE(BoxBoundsEmpty(Box3{0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(BoxBoundsEmpty(Box3{1, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(BoxBoundsEmpty(DBox3{0, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(BoxBoundsEmpty(DBox3{0, 0, 1, 0, 0, 0}));
  static_assert(Box3{}.IsEmpty() && DBox3{}.IsEmpty());
}

}  // namespace
}  // namespace caldrix
