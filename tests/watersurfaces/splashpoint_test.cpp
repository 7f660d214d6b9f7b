#include "watersurfaces/splashpoint.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

TEST(SplashPointTest, PointsCloserThanSixInchesMerge) {
  struct {
    Point3 second;
    size_t count;
  } cases[] = {
      {{5.9f, 0, 0}, 1u},
      {{6.0f, 0, 0}, 2u},
      {{0, 0, -5.9f}, 1u},
      {{3.0f, 3.0f, 3.0f}, 1u},  // about 5.2 in space
      {{4.0f, 4.0f, 4.0f}, 2u},  // about 6.9 in space
  };
  for (const auto& c : cases) {
    SplashPointList list;
    auto* object = reinterpret_cast<Object*>(0x10);
    AddSplashPoint(list, {0, 0, 0}, object, nullptr);
    AddSplashPoint(list, c.second, nullptr, nullptr);
    EXPECT_EQ(list.size(), c.count) << c.second.x << "," << c.second.y << "," << c.second.z;
    EXPECT_EQ(list[0].hitObject, object);
  }
  // A point near any earlier one merges, not only near the last.
  SplashPointList list;
  AddSplashPoint(list, {0, 0, 0}, nullptr, nullptr);
  AddSplashPoint(list, {10, 0, 0}, nullptr, nullptr);
  AddSplashPoint(list, {1, 0, 0}, nullptr, nullptr);
  EXPECT_EQ(list.size(), 2u);
}

}  // namespace
}  // namespace caldrix
