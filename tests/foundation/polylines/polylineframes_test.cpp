/*
 * Checks polyline geometry on small hand-worked paths: offset normals and width factors, mitre
 * vectors, corner flags, tangent/side/up frames, area centroids, clamping and 45-degree snapping.
 * Most checks lie in the ground plane, x and z, with y as height. Where a 2D or double version is
 * called, it gets the same path with z moved into the 2D y, and must agree with the float 3D
 * result or the same expected flags. Tables of cases drive the larger tests. The rest call a
 * function several times on the same output lists, so each call must replace what the last one
 * left.
 */
#include "foundation/polylines/polylineframes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/pointexpect.h"

namespace caldrix {
namespace {

using test::ExpectNear3;

// Each non-zero component of a unit vector halfway between two axes, as at the mitre of a
// right-angled corner.
constexpr float kFrameSqrtHalf = 0.70710678f;
constexpr float kFrameTight = 1e-5f;

// A segment running (dx, dz) has the normal (-dz, 0, dx), so +x gives +z and +z gives -x. An inner
// vertex takes the normalised sum of its two segment normals, and its factor is the stretch that
// keeps the offset line at constant width round the bend.
TEST(PolylineNormalsTest, Cases) {
  struct Case {
    const char* name;
    std::vector<Point3> points;
    bool closed;
    std::vector<Point3> normals;
    std::vector<float> factors;
  };
  // The raised middle point in "straight" shows that height is ignored. At a right angle (0,0,1)
  // and (-1,0,0) meet 45 degrees either side of the mitre, giving 1/cos 45 = 1.414. In a hairpin
  // the two normals cancel, so the normal is zero and the factor falls back to 1. In "very sharp"
  // the uncapped factor would be about 115. A zero-length segment adds nothing, so a repeated
  // point takes its normal from the other neighbour, or stays zero if it has none.
  const std::vector<Case> cases = {
      {"straight",
       {{0, 0, 0}, {10, 5, 0}, {20, 0, 0}},
       false,
       {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
       {1, 1, 1}},
      {"right angle",
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}},
       false,
       {{0, 0, 1}, {-kFrameSqrtHalf, 0, kFrameSqrtHalf}, {-1, 0, 0}},
       {1, std::sqrt(2.0f), 1}},
      {"hairpin",
       {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
       false,
       {{0, 0, 1}, {0, 0, 0}, {0, 0, -1}},
       {1, 1, 1}},
      // 1 degree short of a hairpin: the mitre is capped at ten times the width.
      {"very sharp",
       {{0, 0, 0}, {10, 0, 0}, {10 - 10 * std::cos(0.0174533f), 0, 10 * std::sin(0.0174533f)}},
       false,
       {{0, 0, 1}, {-1, 0, 0.0087f}, {-0.0175f, 0, -0.9998f}},
       {1, 10, 1}},
      {"closed square ends use the closing side",
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}},
       true,
       {{kFrameSqrtHalf, 0, kFrameSqrtHalf},
        {-kFrameSqrtHalf, 0, kFrameSqrtHalf},
        {-kFrameSqrtHalf, 0, -kFrameSqrtHalf},
        {kFrameSqrtHalf, 0, -kFrameSqrtHalf}},
       {std::sqrt(2.0f), std::sqrt(2.0f), std::sqrt(2.0f), std::sqrt(2.0f)}},
      {"single point", {{3, 3, 3}}, false, {{0, 0, 0}}, {1}},
      {"repeated point",
       {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}},
       false,
       {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}},
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<Point3> normals;
    std::vector<float> factors;
    // The result is the point count less one even for a closed path: the square returns 3, leaving
    // out its closing side.
    EXPECT_EQ(ComputePolylineNormalsXZ(c.points, nullptr, normals, &factors, c.closed),
              static_cast<int>(c.points.size()) - 1);
    // Must be fatal, since the loop below indexes the expected lists by the size of the result.
    ASSERT_EQ(normals.size(), c.normals.size()) << c.name;
    for (size_t i = 0; i < normals.size(); ++i) {
      SCOPED_TRACE(testing::Message() << c.name << " vertex " << i);
      ExpectNear3(normals[i], c.normals[i], 1e-3f);
      EXPECT_NEAR(factors[i], c.factors[i], 1e-4f);
    }
    // The double and 2D versions give the same normals.
    std::vector<DPoint3> d3, dNormals;
    std::vector<Point2> p2, normals2;
    std::vector<float> factors2;
    for (const Point3& p : c.points) {
      d3.push_back(ToDPoint3(p));
      p2.push_back({p.x, p.z});
    }
    ComputePolylineNormalsXZDouble(d3, dNormals, c.closed);
    ComputePolylineNormals2D(p2, normals2, &factors2, c.closed);
    for (size_t i = 0; i < normals.size(); ++i) {
      SCOPED_TRACE(testing::Message() << c.name << " vertex " << i);
      ExpectNear3(ToPoint3(dNormals[i]), normals[i], 1e-5f);
      EXPECT_NEAR(normals2[i].x, normals[i].x, 1e-5f);
      EXPECT_NEAR(normals2[i].y, normals[i].z, 1e-5f);
      EXPECT_NEAR(factors2[i], factors[i], 1e-4f);
    }
  }
}

TEST(PolylineNormalsTest, WidthsScaleTheFactors) {
  const std::vector<Point3> corner = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  const std::vector<float> widths = {2, 3};  // the missing third counts as 1
  std::vector<Point3> normals;
  std::vector<float> factors;
  // The factor is width times mitre stretch, so the corner gives 3 * 1.414 = 4.243, while the ends
  // carry their bare width.
  ComputePolylineNormalsXZ(corner, &widths, normals, &factors, false);
  EXPECT_NEAR(factors[0], 2.0f, 1e-5f);
  EXPECT_NEAR(factors[1], 3.0f * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(factors[2], 1.0f, 1e-5f);
  // Without factors the list is left alone; an empty polyline gives empty lists.
  ComputePolylineNormalsXZ({}, nullptr, normals, nullptr, true);
  EXPECT_TRUE(normals.empty());
}

// A mitre vector is the normal already multiplied by its stretch, and the angle is how far the
// path turns: 0 when straight, pi when it doubles back.
TEST(MiterVectorsTest, ScalesAndAngles) {
  struct Case {
    const char* name;
    std::vector<Point3> points;
    bool closed;
    Point3 middleMiter;
    float middleAngle;
  };
  const float pi = 3.14159265f;
  // The cap here is a length of 32, not the 10 used for the normals. The last path turns back to
  // within 0.005 radians, which would need a stretch of about 400, so the vector stops at (-32, 0,
  // 0.08) and the angle is pi - 0.005 = 3.13659.
  const std::vector<Case> cases = {
      {"straight", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false, {0, 0, 1}, 0},
      {"right angle", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false, {-1, 0, 1}, pi / 2},
      {"hairpin", {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, false, {0, 0, 0}, pi},
      {"very sharp", {{0, 0, 0}, {10, 0, 0}, {0, 0, 0.05f}}, false, {-32, 0, 0.08f}, 3.13659f},
  };
  for (const Case& c : cases) {
    std::vector<Point3> miters;
    std::vector<float> angles;
    ComputeMiterVectorsXZ(c.points, c.closed, miters, &angles);
    ASSERT_EQ(miters.size(), 3u) << c.name;
    // The tolerance is loose because a vector 32 long magnifies small errors in direction.
    ExpectNear3(miters[1], c.middleMiter, 2e-2f);
    EXPECT_NEAR(angles[1], c.middleAngle, 1e-3f) << c.name;
    // Open ends: the only segment's normal, scale 1.
    EXPECT_NEAR(std::sqrt(Dot(miters[0], miters[0])), 1.0f, 1e-5f) << c.name;
    EXPECT_NEAR(angles[0], 0.0f, 1e-3f) << c.name;

    std::vector<DPoint2> points2;
    for (const Point3& p : c.points) points2.push_back({p.x, p.z});
    std::vector<DPoint2> miters2;
    std::vector<float> angles2;
    ComputeMiterVectors2DDouble(points2, miters2, &angles2);
    EXPECT_NEAR(miters2[1].x, miters[1].x, 1e-3) << c.name;
    EXPECT_NEAR(miters2[1].y, miters[1].z, 1e-3) << c.name;
    EXPECT_NEAR(angles2[1], angles[1], 1e-3f) << c.name;
  }
  // Starts with one entry so that the check proves a single point clears the list, even when
  // closed.
  std::vector<Point3> miters = {{1, 1, 1}};
  ComputeMiterVectorsXZ({{1, 1, 1}}, true, miters, nullptr);
  EXPECT_TRUE(miters.empty());
}

TEST(MiterVectorsTest, ClosedSquareUsesTheClosingSide) {
  const std::vector<Point3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  std::vector<Point3> miters;
  std::vector<float> angles;
  ComputeMiterVectorsXZ(square, true, miters, &angles);
  // The closing side runs towards -z and has normal (1,0,0). Added to the first side's (0,0,1) it
  // gives (1,0,1), of length 1.414.
  ExpectNear3(miters[0], {1, 0, 1}, 1e-5f);
  ExpectNear3(miters[3], {1, 0, -1}, 1e-5f);
  for (float angle : angles) EXPECT_NEAR(angle, 3.14159265f / 2, 1e-5f);
}

TEST(MarkCornerVerticesTest, Threshold) {
  // The turns at the inner vertices are about 0.1, 1.47 and 1.57 radians, so a threshold of 0.5
  // passes over the first and flags the other two.
  const std::vector<Point3> path = {{0, 0, 0}, {10, 0, 0}, {20, 0, 1}, {20, 0, 11}, {10, 0, 11}};
  std::vector<uint8_t> flags;
  MarkCornerVertices(path, flags, 0.5f, false);
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 1, 1, 0}));
  // Closing adds a side from (10,11) back to the origin, which turns about 0.83 radians at the
  // last point and 2.31 at the first. Open ends have no turn and stay 0.
  MarkCornerVertices(path, flags, 0.5f, true);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[4], 1);
  MarkCornerVertices({{1, 0, 1}}, flags, 0.5f, true);
  EXPECT_EQ(flags, (std::vector<uint8_t>{0}));

  std::vector<DPoint2> path2;
  for (const Point3& p : path) path2.push_back({p.x, p.z});
  MarkCornerVertices2DDouble(path2, flags, 0.5f);
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 1, 1, 0}));
}

// Indexes s and u by the size of t, so all three lists must have one length. It does not check
// handedness; the tests compare the side vector themselves where that matters.
void ExpectOrthonormal(const std::vector<Point3>& t, const std::vector<Point3>& s,
                       const std::vector<Point3>& u) {
  for (size_t i = 0; i < t.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    EXPECT_NEAR(Dot(t[i], t[i]), 1.0f, 1e-4f);
    EXPECT_NEAR(Dot(s[i], s[i]), 1.0f, 1e-4f);
    EXPECT_NEAR(Dot(u[i], u[i]), 1.0f, 1e-4f);
    EXPECT_NEAR(Dot(t[i], s[i]), 0.0f, 1e-4f);
    EXPECT_NEAR(Dot(t[i], u[i]), 0.0f, 1e-4f);
    EXPECT_NEAR(Dot(s[i], u[i]), 0.0f, 1e-4f);
  }
}

TEST(PolylineFramesTest, TurningAboutTheVerticalKeepsUpUp) {
  const std::vector<Point3> path = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  std::vector<Point3> t, s, u;
  ComputePolylineFrames(path, nullptr, nullptr, t, s, u, false);
  ExpectOrthonormal(t, s, u);
  for (const Point3& up : u) ExpectNear3(up, {0, 1, 0}, kFrameTight);
  ExpectNear3(t[0], {1, 0, 0}, kFrameTight);
  // An inner tangent is the average direction of the two segments, here +x and +z.
  ExpectNear3(t[1], {kFrameSqrtHalf, 0, kFrameSqrtHalf}, kFrameTight);
  ExpectNear3(t[3], t[2], kFrameTight);  // the open end copies the vertex before it
  ExpectNear3(s[0], Cross(u[0], t[0]), kFrameTight);
}

TEST(PolylineFramesTest, VerticalAndSlopedPaths) {
  std::vector<Point3> t, s, u;
  ComputePolylineFrames({{0, 0, 0}, {0, 10, 0}, {0, 20, 0}}, nullptr, nullptr, t, s, u, false);
  // The usual up would be parallel to a vertical tangent, so +z takes its place.
  ExpectNear3(u[0], {0, 0, 1}, kFrameTight);
  ExpectOrthonormal(t, s, u);

  // Up a slope and level again: up tilts back with the path and returns to vertical.
  const std::vector<Point3> ramp = {{0, 0, 0}, {10, 0, 0}, {20, 10, 0}, {30, 10, 0}, {40, 10, 0}};
  ComputePolylineFrames(ramp, nullptr, nullptr, t, s, u, false);
  ExpectOrthonormal(t, s, u);
  ExpectNear3(u[0], {0, 1, 0}, kFrameTight);
  ExpectNear3(u[4], {0, 1, 0}, 1e-4f);
  // At the top of the ramp the tangent lies between 45 degrees and level, so up leans towards -x.
  EXPECT_LT(u[2].x, -0.1f);
}

TEST(PolylineFramesTest, BreaksTwistsAndDegenerateInput) {
  const std::vector<Point3> corner = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  const std::vector<uint8_t> breaks = {0, 1, 0};
  std::vector<Point3> t, s, u;
  ComputePolylineFrames(corner, &breaks, nullptr, t, s, u, false);
  // A break stops the averaging: the vertex takes the direction of the segment leaving it, +z,
  // instead of the diagonal.
  ExpectNear3(t[1], {0, 0, 1}, kFrameTight);

  const std::vector<float> twists = {0.0f, 3.14159265f / 2, 0.0f};
  ComputePolylineFrames(corner, nullptr, &twists, t, s, u, false);
  ExpectOrthonormal(t, s, u);
  EXPECT_NEAR(u[1].y, 0.0f, 1e-5f);  // a quarter twist lays the up vector flat

  ComputePolylineFrames({{5, 5, 5}}, nullptr, nullptr, t, s, u, false);
  ExpectNear3(t[0], {0, 0, 1}, kFrameTight);
  ExpectNear3(s[0], {1, 0, 0}, kFrameTight);
  ExpectNear3(u[0], {0, 1, 0}, kFrameTight);

  // All points in one place: no direction anywhere, the fallback frame.
  ComputePolylineFrames({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, nullptr, nullptr, t, s, u, true);
  // The side is -x here but +x for the single point above, so the two fallbacks are not
  // interchangeable.
  for (size_t i = 0; i < 3; ++i) {
    ExpectNear3(t[i], {0, 0, 1}, kFrameTight);
    ExpectNear3(s[i], {-1, 0, 0}, kFrameTight);
    ExpectNear3(u[i], {0, 1, 0}, kFrameTight);
  }
  ComputePolylineFrames({}, nullptr, nullptr, t, s, u, true);
  EXPECT_TRUE(t.empty() && s.empty() && u.empty());
}

TEST(PolylineFramesTest, ClosedLoopReplacesTheFirstFrame) {
  const std::vector<Point3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  std::vector<Point3> t, s, u;
  ComputePolylineFrames(square, nullptr, nullptr, t, s, u, true);
  ExpectOrthonormal(t, s, u);
  // The first tangent now averages the closing side, -z, with the first side, +x. An open path
  // would give plain +x.
  ExpectNear3(t[0], {kFrameSqrtHalf, 0, -kFrameSqrtHalf}, kFrameTight);
  for (const Point3& up : u) ExpectNear3(up, {0, 1, 0}, kFrameTight);
}

TEST(PolygonCentroidTest, Cases) {
  std::vector<Point3> square = {{0, 5, 0}, {4, 5, 0}, {4, 5, 2}, {0, 5, 2}};
  ExpectNear3(PolygonCentroidXZ(square.data(), 4), {2, 0, 1}, kFrameTight);
  // Reversing the winding flips the sign of the area, which must cancel out. The result's y is 0
  // although the points lie at height 5.
  std::reverse(square.begin(), square.end());
  ExpectNear3(PolygonCentroidXZ(square.data(), 4), {2, 0, 1}, kFrameTight);
  // An L: centroid of the area, not of the corners.
  const std::vector<Point3> l = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}};
  // Three unit squares centred at x = 0.5, 1.5 and 0.5 average 2.5/3 = 5/6, whereas the mean of
  // the corners would be 1. Fewer than three points, or a null pointer whatever the count, give
  // the origin.
  ExpectNear3(PolygonCentroidXZ(l.data(), 6), {5.0f / 6, 0, 5.0f / 6}, kFrameTight);
  ExpectNear3(PolygonCentroidXZ(square.data(), 2), {0, 0, 0}, kFrameTight);
  ExpectNear3(PolygonCentroidXZ(nullptr, 5), {0, 0, 0}, kFrameTight);
}

TEST(ClampToWorldTest, ClampsGroundOnly) {
  Point3 p{-20000, 100000, 50000};
  ClampToWorldXZ(p);
  ExpectNear3(p, {-9000, 100000, 45000}, kFrameTight);
  Point3 inside{1, 2, 3};
  ClampToWorldXZ(inside);
  ExpectNear3(inside, {1, 2, 3}, kFrameTight);
}

TEST(SnapTo45DegreesTest, Cases) {
  struct Case {
    float dx, dz;
    int modeIn;
    float expectedDx, expectedDz;
    int modeOut;
  };
  // Mode 0 keeps x, 1 keeps z, 2 is the diagonal with equal signs and 3 the one with opposite
  // signs. With -1 the nearest direction is chosen and written back: (6,-10) becomes (10,-10),
  // taking the longer side. A short drag such as (4,1) snaps but leaves the mode at -1, so the
  // choice stays open. A mode already set wins over the drag's direction, and an unknown one such
  // as 7 changes nothing.
  const std::vector<Case> cases = {
      {10, 3, -1, 10, 0, 0}, {10, 6, -1, 10, 10, 2},   {-10, 6, -1, -10, 10, 3},
      {3, 10, -1, 0, 10, 1}, {6, -10, -1, 10, -10, 3}, {4, 1, -1, 4, 0, -1},
      {10, 3, 1, 0, 3, 1},   {10, 3, 2, 10, 10, 2},    {10, 3, 3, 10, -10, 3},
      {10, 3, 0, 10, 0, 0},  {10, 3, 7, 10, 3, 7},     {0, 0, -1, 0, 0, -1},
  };
  const Point3 anchor{100, 50, 200};
  for (const Case& c : cases) {
    // The point's height differs from the anchor's, so the y check below shows that snapping
    // leaves it alone.
    Point3 p{anchor.x + c.dx, 9, anchor.z + c.dz};
    int mode = c.modeIn;
    SnapTo45Degrees(anchor, p, &mode);
    EXPECT_NEAR(p.x - anchor.x, c.expectedDx, 1e-4f) << c.dx << "," << c.dz << " mode " << c.modeIn;
    EXPECT_NEAR(p.z - anchor.z, c.expectedDz, 1e-4f) << c.dx << "," << c.dz << " mode " << c.modeIn;
    EXPECT_EQ(p.y, 9.0f);
    EXPECT_EQ(mode, c.modeOut) << c.dx << "," << c.dz << " mode " << c.modeIn;
  }
  Point3 p{anchor.x + 10, 0, anchor.z + 6};
  // Without a mode the direction is chosen afresh: (10,6) goes to the diagonal (10,10).
  SnapTo45Degrees(anchor, p);
  EXPECT_NEAR(p.z - anchor.z, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace caldrix
