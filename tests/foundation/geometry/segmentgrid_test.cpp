/*
 * Compares a spatial index of 2D segments with brute force over the same list. The grid hands
 * segment ids to a callback, and an id is taken to be the segment's place in insertion order, so
 * the test appends each added segment to its own vector too. Two predicates decide what a query
 * must visit: overlapping boxes in the plain mode, a real pass through the box in the mode filed
 * along the segments. The second test covers early stopping and unusual input.
 */
#include "foundation/geometry/segmentgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace caldrix {
namespace {

using Segment = SegmentGrid::Segment;

// Bounds are closed, so touching counts as meeting. With a query from x = 0 to 1 and a margin of
// 0.5, a segment whose largest x is -0.5 still meets it.
bool BoxesMeet(const Segment& s, const Segment& query, double margin) {
  return std::max(s.a.x, s.b.x) >= std::min(query.a.x, query.b.x) - margin &&
         std::min(s.a.x, s.b.x) <= std::max(query.a.x, query.b.x) + margin &&
         std::max(s.a.y, s.b.y) >= std::min(query.a.y, query.b.y) - margin &&
         std::min(s.a.y, s.b.y) <= std::max(query.a.y, query.b.y) + margin;
}

// Whether segment s passes through the query box grown by `margin` (clipped to the box, the
// segment keeps a piece).
bool SegmentMeetsBox(const Segment& s, const Segment& query, double margin) {
  // The piece still inside the box, as fractions of the way from a to b; each axis can only narrow
  // it.
  double t0 = 0, t1 = 1;
  const double d[2] = {s.b.x - s.a.x, s.b.y - s.a.y};
  const double from[2] = {s.a.x, s.a.y};
  const double lo[2] = {std::min(query.a.x, query.b.x) - margin,
                        std::min(query.a.y, query.b.y) - margin};
  const double hi[2] = {std::max(query.a.x, query.b.x) + margin,
                        std::max(query.a.y, query.b.y) + margin};
  for (int k = 0; k < 2; ++k) {
    // With no movement on this axis the divisions below would be by zero, so position alone
    // decides. A point takes this branch on both axes.
    if (d[k] == 0) {
      if (from[k] < lo[k] || from[k] > hi[k]) return false;
      continue;
    }
    double enter = (lo[k] - from[k]) / d[k], leave = (hi[k] - from[k]) / d[k];
    // A segment running downwards meets the high side first: from 10 to 0 against 2..4 gives 0.8
    // and 0.6, swapped to 0.6..0.8.
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
  }
  return t0 <= t1;
}

// Short and long segments, points among them, some added after the build (a few far outside
// the built area): every segment whose box meets the grown query box is visited, none twice.
// Filed along the segments, every segment that passes through it is visited.
TEST(SegmentGrid, VisitsEverySegmentNearTheQueryOnce) {
  for (const bool along : {false, true}) {
    // Reseeded for each mode, so both draw the same places and steps and differ only in reach.
    std::mt19937 random(99);
    std::uniform_real_distribution<double> place(-50, 150);
    std::uniform_real_distribution<double> step(-3, 3);
    std::vector<Segment> segments;
    for (int i = 0; i < 3000; ++i) {
      const DPoint2 a{place(random), place(random)};
      const double reach = i % 50 == 0 ? 20 : (along && i % 5 == 0 ? 8 : 1);
      segments.push_back({a, i % 7 == 0 ? a : a + DPoint2{step(random), step(random)} * reach});
    }
    SegmentGrid grid;
    ASSERT_TRUE(grid.Build(segments, 0.0, along));
    for (int i = 0; i < 200; ++i) {
      const DPoint2 a{place(random) * 2, place(random) * 2};
      const Segment extra{a, a + DPoint2{step(random), step(random)} * (i % 4 == 0 ? 10.0 : 1.0)};
      grid.Add(extra);
      segments.push_back(extra);
    }
    ASSERT_EQ(grid.size(), segments.size());
    for (int q = 0; q < 300; ++q) {
      const DPoint2 a{place(random), place(random)};
      const Segment query{a, a + DPoint2{step(random), step(random)} * 4.0};
      const double margin = q % 3 == 0 ? 0.0 : 0.5;
      std::multiset<uint32_t> visited;
      // Answering false keeps the search going to its end, so the multiset sees each visit,
      // repeats included.
      EXPECT_FALSE(grid.AnyNear(query.a, query.b, margin, [&](uint32_t id) {
        visited.insert(id);
        return false;
      }));
      for (uint32_t id = 0; id < segments.size(); ++id) {
        if (along ? SegmentMeetsBox(segments[id], query, margin)
                  : BoxesMeet(segments[id], query, margin)) {
          EXPECT_EQ(visited.count(id), 1u) << "query " << q << " segment " << id << " " << along;
        } else {
          // Visiting a segment that misses the box is allowed, but not twice.
          EXPECT_LE(visited.count(id), 1u);
        }
      }
    }
  }
}

TEST(SegmentGrid, StopsAtTheFirstYesAndRefusesNotFiniteInput) {
  const std::vector<Segment> segments = {{{0, 0}, {1, 1}}, {{0.5, 0}, {0.5, 1}}, {{5, 5}, {6, 6}}};
  SegmentGrid grid;
  ASSERT_TRUE(grid.Build(segments));
  int calls = 0;
  // The first two segments both cross this query, so a search that went on after the yes would
  // raise the count to 2.
  EXPECT_TRUE(grid.AnyNear({0, 0.5}, {1, 0.5}, 0.0, [&](uint32_t) { return ++calls == 1; }));
  EXPECT_EQ(calls, 1);
  // A not-finite query searches everything.
  calls = 0;
  grid.AnyNear({std::nan(""), 0}, {1, 1}, 0.0, [&](uint32_t) {
    ++calls;
    return false;
  });
  EXPECT_EQ(calls, 3);

  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(grid.Build({{{0, 0}, {inf, 1}}}));
  EXPECT_FALSE(grid.Build({{{0, 0}, {1, std::nan("")}}}));
  // Empty and single-point grids still answer.
  ASSERT_TRUE(grid.Build({}));
  // The callback accepts anything, so false means it was not offered a segment.
  EXPECT_FALSE(grid.AnyNear({0, 0}, {1, 1}, 1.0, [](uint32_t) { return true; }));
  ASSERT_TRUE(grid.Build({{{2, 2}, {2, 2}}}));
  EXPECT_TRUE(grid.AnyNear({0, 0}, {2, 2}, 0.0, [](uint32_t) { return true; }));
}

}  // namespace
}  // namespace caldrix
