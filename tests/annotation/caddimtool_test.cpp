/*
 * Runs a table of clicked points and cursor positions through the static DimensionPoints, with no
 * tool object created, and compares the four returned points in x and z.
 */
#include "annotation/caddimtool.h"

#include <gtest/gtest.h>

#include <vector>

#include "annotation/annotationfixture.h"

namespace caldrix::test {
namespace {

// The points the preview and the new dimension get from the clicks so far and the cursor.
TEST(AddCadDimToolPoints, TheThirdPointSetsTheLineOnEitherSide) {
  const Point3 q1{0, 0, 0};
  const Point3 q2{100, 0, 0};
  const struct {
    const char* what;
    std::vector<Point3> points;
    // With two points clicked, only its offset across q1-q2 counts: x = 250 lies past q2, yet the
    // line still ends at x = 100.
    Point3 cursor;
    // In order: first measured point, the line's two ends, second measured point.
    std::array<Point3, 4> expected;
  } cases[] = {
      {"one point: along the cursor", {q1}, {40, 0, 30}, {q1, q1, {40, 0, 30}, {40, 0, 30}}},
      {"left of the measured line", {q1, q2}, {30, 0, 25}, {q1, {0, 0, 25}, {100, 0, 25}, q2}},
      {"right of it", {q1, q2}, {70, 0, -15}, {q1, {0, 0, -15}, {100, 0, -15}, q2}},
      {"beyond its ends", {q1, q2}, {250, 0, 10}, {q1, {0, 0, 10}, {100, 0, 10}, q2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::array<Point3, 4> p = AddCadDimTool::DimensionPoints(c.points, c.cursor);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(p[k].x, c.expected[k].x, 1e-3f) << k;
      EXPECT_NEAR(p[k].z, c.expected[k].z, 1e-3f) << k;
    }
  }
}

}  // namespace
}  // namespace caldrix::test
