/*
 * Runs sets of contours through a double-precision tessellator and checks the three outcomes a
 * caller must tell apart. A merge returns true and leaves contours to collect; input with nothing
 * to fill returns false with no error and no log line; bad input returns false with the error flag
 * set. The calls go in a fixed order: tessellate, look at the result or the flag, then collect.
 */
#include "foundation/geometry/doubletessellator.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "foundation/log.h"

namespace caldrix {
namespace {

// A square in the ground plane, anticlockwise about +Y (positive winding) unless flipped.
std::vector<DPoint3> TessellatorSquare(double x0, double z0, double size, bool positive = true) {
  std::vector<DPoint3> s = {
      {x0, 0, z0}, {x0, 0, z0 + size}, {x0 + size, 0, z0 + size}, {x0 + size, 0, z0}};
  // Swapping the second and fourth corners keeps the starting corner and reverses the direction of
  // travel.
  if (!positive) std::swap(s[1], s[3]);
  return s;
}

TEST(DoubleTessellatorTest, MergesOverlappingContours) {
  const std::vector<DPoint3> contours[3] = {
      TessellatorSquare(0, 0, 2), {}, TessellatorSquare(1, 1, 2)};
  DoubleTessellator tessellator;
  ASSERT_TRUE(TessellatePolygonsDouble(tessellator, contours, 3));
  EXPECT_FALSE(tessellator.HasError());
  std::vector<std::vector<Point3>> out = {{}, {}, {}};
  tessellator.CollectContours(out);
  ASSERT_EQ(out.size(), 1u);
  // Three corners of each square survive, and the borders cross at (2, 1) and (1, 2): 3 + 3 + 2 =
  // 8. The empty contour between the squares adds nothing.
  EXPECT_EQ(out[0].size(), 8u);
}

TEST(DoubleTessellatorTest, NothingOfPositiveWindingIsFalseWithoutError) {
  const std::vector<DPoint3> contours[1] = {TessellatorSquare(0, 0, 2, false)};
  DoubleTessellator tessellator;
  LogCapture log;
  EXPECT_FALSE(TessellatePolygonsDouble(tessellator, contours, 1));
  EXPECT_FALSE(tessellator.HasError());
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_FALSE(TessellatePolygonsDouble(tessellator, nullptr, 0));
  // Starts with a stale contour to show that collecting after an empty run clears the list.
  std::vector<std::vector<Point3>> out = {{{1, 2, 3}}};
  tessellator.CollectContours(out);
  EXPECT_TRUE(out.empty());
}

TEST(DoubleTessellatorTest, ErrorIsLoggedOnce) {
  std::vector<DPoint3> bad = TessellatorSquare(0, 0, 2);
  // One bad coordinate in the second contour fails the whole run, though the first contour is
  // sound.
  bad[2].x = std::numeric_limits<double>::quiet_NaN();
  const std::vector<DPoint3> contours[2] = {TessellatorSquare(5, 5, 1), bad};
  DoubleTessellator tessellator;
  LogCapture log;
  EXPECT_FALSE(TessellatePolygonsDouble(tessellator, contours, 2));
  EXPECT_TRUE(tessellator.HasError());
  ASSERT_EQ(log.Count(), 1u);
  // GLU_INVALID_VALUE is 100901.
  EXPECT_TRUE(log.Contains("Triangulation error (18A25H): ")) << log.Lines()[0];
  // A later good run clears the error.
  EXPECT_TRUE(TessellatePolygonsDouble(tessellator, contours, 1));
  EXPECT_FALSE(tessellator.HasError());
}

}  // namespace
}  // namespace caldrix
