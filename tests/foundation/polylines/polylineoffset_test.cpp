#include "foundation/polylines/polylineoffset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/pointexpect.h"

namespace caldrix {
namespace {

using test::ExpectNear3;

// A 10 x 10 square running so that its inside lies to the left of the direction of travel.
const std::vector<Point3> kSquareLeftInside = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

float DistanceXZ(const Point3& a, const Point3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::vector<Point3> Offset(const std::vector<Point3>& points, float distance, bool closed,
                           double maxMiter = 32.0) {
  PolylineOffset offset(maxMiter);
  offset.Compute(points, distance, closed);
  std::vector<Point3> out;
  offset.GetOffsetPoints(out);
  return out;
}

TEST(PolylineOffsetTest, FewerThanTwoPointsComeBackAtHeightZero) {
  EXPECT_TRUE(Offset({}, 5.0f, false).empty());
  const std::vector<Point3> one = Offset({{3, 7, 4}}, 5.0f, true);
  ASSERT_EQ(one.size(), 1u);
  ExpectNear3(one[0], {3, 0, 4});
}

// Each point of a straight line moves sideways by the distance, the last one included, in the
// caller's order and at its own height.
TEST(PolylineOffsetTest, StraightLineMovesEveryPointToTheSide) {
  const std::vector<Point3> line = {{0, 1, 0}, {10, 2, 0}, {20, 3, 0}, {30, 4, 0}};
  struct Case {
    float distance;
    float z;
  };
  for (const Case& c : {Case{5.0f, 5.0f}, Case{-5.0f, -5.0f}, Case{0.0f, 0.0001f}}) {
    SCOPED_TRACE(c.distance);
    const std::vector<Point3> out = Offset(line, c.distance, false);
    ASSERT_EQ(out.size(), line.size());
    for (size_t i = 0; i < line.size(); ++i) {
      ExpectNear3(out[i], {line[i].x, line[i].y, c.z}, 1e-5f);
    }
  }
}

// Points closer together than the pruning spacing are thinned: every result point still lies
// on the offset line, next to its own point.
TEST(PolylineOffsetTest, DenseSamplingIsThinnedNotEmptied) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    std::vector<Point3> dense;
    if (closed) {
      // A circle of radius 4 sampled every 0.004, its inside on the left.
      const int n = 6283;
      for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        dense.push_back({4 * std::cos(a), 0, 4 * std::sin(a)});
      }
    } else {
      for (int i = 0; i <= 2500; ++i) dense.push_back({i * 0.004f, 0, 0});
    }
    const std::vector<Point3> out = Offset(dense, 2.0f, closed);
    ASSERT_EQ(out.size(), dense.size());
    for (size_t i = 0; i < out.size(); i += 37) {
      if (closed) {
        EXPECT_NEAR(std::hypot(out[i].x, out[i].z), 2.0f, 1e-3f) << i;
      } else {
        EXPECT_NEAR(out[i].z, 2.0f, 1e-4f) << i;
      }
      EXPECT_LT(DistanceXZ(out[i], dense[i]), 2.0f + 0.02f) << i;
    }
    if (!closed) ExpectNear3(out.back(), {10, 0, 2}, 1e-3f);
  }
}

TEST(PolylineOffsetTest, SquareCornersMitreAndCollapse) {
  struct Case {
    float distance;
    std::vector<Point3> expected;
  };
  const Case cases[] = {
      // Inwards by less than half the side: the corners move diagonally.
      {3.0f, {{3, 0, 3}, {7, 0, 3}, {7, 0, 7}, {3, 0, 7}}},
      // Outwards: the four mitred corners.
      {-10.0f, {{-10, 0, -10}, {20, 0, -10}, {20, 0, 20}, {-10, 0, 20}}},
      // Exactly half the side: everything meets in the middle.
      {5.0f, {{5, 0, 5}, {5, 0, 5}, {5, 0, 5}, {5, 0, 5}}},
      // Beyond half: the last vertex standing travels on along its own normal (+x) and every
      // point takes its position.
      {7.0f, {{7, 0, 5}, {7, 0, 5}, {7, 0, 5}, {7, 0, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const std::vector<Point3> out = Offset(kSquareLeftInside, c.distance, true);
    ASSERT_EQ(out.size(), 4u);
    for (size_t i = 0; i < 4; ++i) ExpectNear3(out[i], c.expected[i], 1e-4f);
  }
}

TEST(PolylineOffsetTest, CollapseDropsThreeVerticesOfTheSquare) {
  PolylineOffset offset(32.0);
  offset.Compute(kSquareLeftInside, 7.0f, true);
  EXPECT_EQ(std::count(offset.dropped.begin(), offset.dropped.end(), 1), 3);
  // The naive offset ran the corners past each other.
  ExpectNear3(ToPoint3(offset.directOffsets[0]), {7, 0, 7});
}

TEST(PolylineOffsetTest, VertexFoldingBackIsDroppedFirst) {
  // The middle vertex turns back within a degree: it goes, and its result is the next one's.
  const std::vector<Point3> folded = {{0, 0, 0}, {10, 0, 0}, {0, 0, 0.1f}, {-10, 0, 0.1f}};
  PolylineOffset offset(32.0);
  offset.Compute(folded, 1.0f, false);
  EXPECT_EQ(offset.dropped[1], 1);
  EXPECT_EQ(offset.offsetPoints[1].x, offset.offsetPoints[2].x);
  EXPECT_EQ(offset.offsetPoints[1].z, offset.offsetPoints[2].z);
}

// A spike sharper than the mitre limit moves at most maxMiter * distance when it points out of
// the offset side; on its inner side the wavefront's collapse events stop it, so it is free.
TEST(PolylineOffsetTest, MitreLimitCapsSharpOuterCorners) {
  // Opening of 2.5 degrees at (100, 0, 0): an unlimited mitre factor of about 45.8.
  const float halfOpening = 1.25f * 3.14159265f / 180.0f;
  const float c = 100 * std::cos(halfOpening);
  const float s = 100 * std::sin(halfOpening);
  const std::vector<Point3> spike = {{100 - c, 0, -s}, {100, 0, 0}, {100 - c, 0, s}};
  struct Case {
    float distance;
    double maxMiter;
    float expectedX;
  };
  const Case cases[] = {
      {-1.0f, 32.0, 132.0f},       // outward, capped
      {-1.0f, 100.0, 145.84f},     // outward under a higher limit
      {1.0f, 32.0, 100 - 45.84f},  // inward, not capped
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.distance);
    SCOPED_TRACE(k.maxMiter);
    const std::vector<Point3> out = Offset(spike, k.distance, false, k.maxMiter);
    EXPECT_NEAR(out[1].x, k.expectedX, 0.05f);
    EXPECT_NEAR(out[1].z, 0.0f, 1e-3f);
  }
}

struct RoundCase {
  uint8_t flag;
  size_t expectedPoints;
};

// An outer 90 degree corner with roundDot 0.98 becomes an arc of points about the source corner
// (the source list repeats the corner for each); a flagged one stays sharp.
TEST(PolylineOffsetTest, ResultRoundsUnflaggedOuterCorners) {
  const std::vector<Point3> corner = {{0, 2, 0}, {10, 2, 0}, {10, 2, -10}};
  for (const RoundCase& c : {RoundCase{0, 20}, RoundCase{1, 3}}) {
    SCOPED_TRACE(static_cast<int>(c.flag));
    PolylineOffset offset(32.0);
    offset.Compute(corner, 2.0f, false);
    std::vector<Point3> source, out;
    std::vector<uint8_t> flags = {0, c.flag, 0};
    std::vector<int32_t> removed, inserted;
    offset.GetResult(source, out, flags, removed, inserted, true, 0.98f, -0.9397f);
    ASSERT_EQ(out.size(), c.expectedPoints);
    ASSERT_EQ(source.size(), c.expectedPoints);
    ASSERT_EQ(flags.size(), c.expectedPoints);
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(inserted.size(), c.expectedPoints - 3);
    if (c.flag != 0) {
      ExpectNear3(out[1], {12, 2, 2});
      continue;
    }
    // The arc runs from the end of the first offset segment to the start of the second.
    ExpectNear3(out[1], {10, 2, 2});
    ExpectNear3(out[out.size() - 2], {12, 2, 0});
    for (size_t i = 1; i + 1 < out.size(); ++i) {
      ExpectNear3(source[i], {10, 2, 0});
      EXPECT_NEAR(DistanceXZ(out[i], source[i]), 2.0f, 1e-4f) << i;
      EXPECT_EQ(flags[i], 0);
    }
    for (size_t k = 0; k < inserted.size(); ++k) EXPECT_EQ(inserted[k], static_cast<int>(k) + 2);
  }
}

// A point that lies next to a flagged corner in the source has collapsed onto it: cleaning
// removes it and reports its index in the caller's order, whichever side the offset goes.
TEST(PolylineOffsetTest, CleaningRemovesPointsBesideFlaggedCorners) {
  const std::vector<Point3> path = {{0, 0, 0}, {9.95f, 0, 0}, {10, 0, 0}, {10, 0, -10}};
  for (float distance : {2.0f, -2.0f}) {
    SCOPED_TRACE(distance);
    PolylineOffset offset(32.0);
    offset.Compute(path, distance, false);
    std::vector<Point3> source, out;
    std::vector<uint8_t> flags = {0, 0, 1, 0};
    std::vector<int32_t> removed, inserted;
    offset.GetResult(source, out, flags, removed, inserted, true, -1.0f, -1.0f);
    EXPECT_EQ(removed, std::vector<int32_t>{1});
    EXPECT_TRUE(inserted.empty());
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 1, 0}));
    ASSERT_EQ(source.size(), 3u);
    ExpectNear3(source[1], path[2]);
    ExpectNear3(out[2], {10 + distance, 0, -10});
  }
}

}  // namespace
}  // namespace caldrix
