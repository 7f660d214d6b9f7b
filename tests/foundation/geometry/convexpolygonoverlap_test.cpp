/*
 * Checks an overlap test for flat convex polygons in space, and the single-axis gap test declared
 * with it. One table holds pairs of polygons with their normals and the expected answer, and its
 * loop asks about each pair twice: as bare positions, then swapped and as vertex records. A second
 * test feeds single points to the axis check to pin down how wide a gap must be.
 */
#include "foundation/geometry/convexpolygonoverlap.h"

#include <gtest/gtest.h>

#include <vector>

namespace caldrix {
namespace {

// A vertex record that carries more than its position, as the mesh's vertices do.
struct Vertex {
  DPoint3 position;
  DPoint3 normal;
};

std::vector<Vertex> Records(const std::vector<DPoint3>& points) {
  std::vector<Vertex> records;
  // The normal stored here stays +Y even for the upright triangles, whose true normal goes in as a
  // separate argument, so the expected answers hold only if the record's own normal is ignored.
  for (const DPoint3& p : points) records.push_back({p, {0, 1, 0}});
  return records;
}

std::vector<DPoint3> Moved(std::vector<DPoint3> points, DPoint3 by) {
  for (DPoint3& p : points) p = p + by;
  return points;
}

TEST(ConvexPolygonsOverlap, Cases) {
  const DPoint3 up{0, 1, 0};
  const DPoint3 alongZ{0, 0, 1};
  const DPoint3 alongX{1, 0, 0};
  const std::vector<DPoint3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  const std::vector<DPoint3> triangle = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
  // Upright triangles: in the plane z = 0.5 (normal z) and in the plane x = 0.5 (normal x).
  const std::vector<DPoint3> uprightZ = {{-1, -1, 0.5}, {2, -1, 0.5}, {0.5, 2, 0.5}};
  const std::vector<DPoint3> uprightX = {{0.5, -1, -1}, {0.5, -1, 2}, {0.5, 2, 0.5}};
  struct Case {
    const char* name;
    std::vector<DPoint3> a;
    DPoint3 normalA;
    std::vector<DPoint3> b;
    DPoint3 normalB;
    bool overlap;
  };
  // Worked example for the stacked uprights: the first reaches up to y = 2 and the second, raised
  // by 3.5, starts at -1 + 3.5 = 2.5, leaving a gap of 0.5.
  const Case cases[] = {
      {"squares sharing an edge touch", square, up, Moved(square, {1, 0, 0}), up, true},
      {"squares 0.001 apart", square, up, Moved(square, {1.001, 0, 0}), up, false},
      {"overlapping squares", square, up, Moved(square, {0.5, 0, 0.5}), up, true},
      {"triangles in parallel planes 1 apart", triangle, up, Moved(triangle, {0, 1, 0}), up, false},
      {"square pierced by an upright triangle", square, up, uprightZ, alongZ, true},
      {"upright triangle beside the square", square, up, Moved(uprightZ, {3, 0, 0}), alongZ, false},
      {"two upright triangles crossing", uprightZ, alongZ, uprightX, alongX, true},
      {"upright triangles, one above the other", uprightZ, alongZ, Moved(uprightX, {0, 3.5, 0}),
       alongX, false},
      {"a polygon of two points", {{0, 0, 0}, {1, 0, 0}}, up, square, up, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvexPolygonsOverlap(c.a, c.normalA, c.b, c.normalB), c.overlap) << c.name;
    // Order does not matter, and vertex records read as their positions.
    EXPECT_EQ(ConvexPolygonsOverlap(Records(c.b), c.normalB, Records(c.a), c.normalA), c.overlap)
        << c.name;
  }
}

TEST(IsSeparatingAxis, NeedsAGapAboveTheTolerance) {
  const std::vector<DPoint3> a = {{0, 0, 0}, {1, 0, 0}};
  // On x the segment covers 0 to 1, so this gap of 0.00001 still counts as touching, while 0.0001
  // below separates.
  EXPECT_FALSE(IsSeparatingAxis({1, 0, 0}, a, std::vector<DPoint3>{{1.00001, 0, 0}}));
  EXPECT_TRUE(IsSeparatingAxis({1, 0, 0}, a, std::vector<DPoint3>{{1.0001, 0, 0}}));
  // The gap may lie on either side of the segment; the point's y of 5 has no effect on an x axis.
  EXPECT_TRUE(IsSeparatingAxis({1, 0, 0}, a, std::vector<DPoint3>{{-0.0001, 5, 0}}));
  // The points are 2 apart along x, but on y everything projects to 0, so this axis shows no gap.
  EXPECT_FALSE(IsSeparatingAxis({0, 1, 0}, a, std::vector<DPoint3>{{3, 0, 0}}));
}

}  // namespace
}  // namespace caldrix
