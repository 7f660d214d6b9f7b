/*
 * Checks point-in-polygon answers from a grid that is built once per polygon and then queried.
 * Hand-picked points fix the answers on borders, in notches and where a polygon covers itself
 * twice. Polygons with almost no height or an infinite corner must contain nothing. Random
 * polygons are then compared with a direct walk over all edges, which serves as the reference away
 * from borders.
 */
#include "foundation/geometry/polygonbandgrid.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace caldrix {
namespace {

// The plain even-odd rule over every edge, for comparison away from the borders.
bool EvenOdd(const std::vector<Point2>& polygon, Point2 p) {
  bool inside = false;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point2& a = polygon[i];
    const Point2& b = polygon[(i + 1) % polygon.size()];
    // Counts edges crossed by a ray going towards +x. Comparing both ends with the same strict
    // test counts a corner at the point's height once for the two edges that pass through it, and
    // skips level edges, so the division never sees a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside;
}

TEST(PolygonBandGrid, AnswersForTheCasesThatMatter) {
  const std::vector<Point2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // A U opening upwards: the notch is x 1..2 above y 1.
  const std::vector<Point2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  // A figure eight crossing itself, and a square traced twice round: even-odd either way.
  const std::vector<Point2> bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  const std::vector<Point2> twice = {{0, 0}, {1, 0}, {1, 1}, {0, 1},
                                     {0, 0}, {1, 0}, {1, 1}, {0, 1}};
  struct Case {
    const char* name;
    const std::vector<Point2>* polygon;
    Point2 point;
    bool inside;
  };
  // The border answers differ from the plain rule above: at (1, 0.5) that rule crosses no edge and
  // says outside, while the grid must say inside, and on the left border it is the other way
  // round. That is why the random comparison has to keep off borders.
  const Case cases[] = {
      {"square centre", &square, {0.5f, 0.5f}, true},
      {"right of the square", &square, {1.5f, 0.5f}, false},
      {"on the right border", &square, {1.0f, 0.5f}, true},
      {"on the left border", &square, {0.0f, 0.5f}, false},
      {"more than a band below", &square, {0.5f, -0.02f}, false},
      {"less than a band below: band 0, no edge counts", &square, {0.5f, -0.001f}, false},
      {"above", &square, {0.5f, 1.5f}, false},
      {"not a number", &square, {0.5f, std::numeric_limits<float>::quiet_NaN()}, false},
      {"U: in the notch", &u, {1.5f, 2.0f}, false},
      {"U: in an arm", &u, {0.5f, 2.0f}, true},
      {"U: in the base below the notch", &u, {1.5f, 0.5f}, true},
      {"bow tie: left lobe", &bowTie, {0.5f, 1.0f}, true},
      {"bow tie: above the crossing", &bowTie, {1.0f, 1.5f}, false},
      {"square traced twice: covered twice is outside", &twice, {0.5f, 0.5f}, false},
  };
  for (const Case& c : cases) {
    PolygonBandGrid grid;
    grid.Build(*c.polygon);
    EXPECT_EQ(grid.Contains(c.point), c.inside) << c.name;
  }
}

TEST(PolygonBandGrid, PolygonsWithoutHeightContainNothing) {
  const std::vector<std::vector<Point2>> flat = {
      {},
      {{0, 0}, {5, 0.000001f}, {9, 0}},
      {{0, 0}, {1, 0}, {1, std::numeric_limits<float>::infinity()}},
  };
  for (const auto& polygon : flat) {
    PolygonBandGrid grid;
    grid.Build(polygon);
    // At x = 4 the thin triangle reaches up to y = 0.0000008, so the last point lies within it by
    // geometry, yet the grid must still say no: so small a height counts as none.
    for (Point2 p : {Point2{4, 0}, Point2{0.5f, 0.5f}, Point2{4, 0.0000005f}}) {
      EXPECT_FALSE(grid.Contains(p)) << polygon.size();
    }
  }
}

TEST(PolygonBandGrid, AgreesWithTheEvenOddRuleOnRandomPolygons) {
  // Stars and point soups (which cross themselves), with random points that hardly ever land
  // within rounding of a border.
  std::mt19937 random(17);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int shape = 0; shape < 40; ++shape) {
    std::vector<Point2> polygon;
    // Gives 3 to 39 corners; even shapes are stars around the origin and odd ones are soups.
    const int count = 3 + shape % 37;
    for (int i = 0; i < count; ++i) {
      if (shape % 2 == 0) {
        // The angle only grows from corner to corner, so the star's outline does not cross itself,
        // however much the radius jumps between 10 and 100.
        const float angle = 6.2831853f * i / count;
        const float radius = 10 + 90 * unit(random);
        polygon.push_back({radius * std::cos(angle), radius * std::sin(angle)});
      } else {
        polygon.push_back({200 * unit(random) - 100, 200 * unit(random) - 100});
      }
    }
    PolygonBandGrid grid;
    grid.Build(polygon);
    // Rebuilding replaces the old grid.
    grid.Build(polygon);
    int mismatches = 0;
    for (int k = 0; k < 500; ++k) {
      // Points range over -110 to 110 while the polygons stay within 100 of the origin on each
      // axis, so some queries fall outside the polygon's bounds.
      const Point2 p{220 * unit(random) - 110, 220 * unit(random) - 110};
      if (grid.Contains(p) != EvenOdd(polygon, p)) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0) << "shape " << shape;
  }
}

}  // namespace
}  // namespace caldrix
