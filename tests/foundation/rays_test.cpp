#include "foundation/rays.h"

#include <gtest/gtest.h>

#include <limits>

namespace caldrix {
namespace {

constexpr float kNaNRay = std::numeric_limits<float>::quiet_NaN();

// A triangle in the plane y = 0 whose front faces up, and rays from above looking down.
struct TriangleFixture : testing::Test {
  const Point3 a{0, 0, 0};
  const Point3 b{0, 0, 4};
  const Point3 c{4, 0, 0};
  const Point3 down{0, -1, 0};
};

TEST_F(TriangleFixture, HitsFromTheFrontWithPointAndBarycentrics) {
  ASSERT_GT(Cross(b - a, c - a).y, 0.0f);
  Point3 hit;
  Point2 uv;
  EXPECT_TRUE(IntersectRayTriangle({1, 5, 1}, down, 100, true, a, b, c, &hit, &uv));
  EXPECT_EQ(hit, (Point3{1, 0, 1}));
  EXPECT_FLOAT_EQ(uv.x, 0.25f);  // weight of b (z)
  EXPECT_FLOAT_EQ(uv.y, 0.25f);  // weight of c (x)
  EXPECT_TRUE(IntersectRayTriangleInBox({1, 5, 1}, down, 100, nullptr, a, b, c, &hit, &uv));
  EXPECT_EQ(hit, (Point3{1, 0, 1}));
  DPoint3 dhit;
  EXPECT_TRUE(IntersectRayTriangleDouble({1, 5, 1}, {0, -1, 0}, 100, nullptr, {0, 0, 0}, {0, 0, 4},
                                         {4, 0, 0}, &dhit));
  EXPECT_EQ(dhit, (DPoint3{1, 0, 1}));
}

TEST_F(TriangleFixture, MissesOutsideBehindBeyondAndFromTheBack) {
  EXPECT_FALSE(IntersectRayTriangle({3, 5, 3}, down, 100, true, a, b, c));  // u + v > 1
  EXPECT_FALSE(IntersectRayTriangle({-1, 5, 1}, down, 100, true, a, b, c));
  EXPECT_FALSE(IntersectRayTriangle({1, 5, 1}, down, 4.9f, true, a, b, c));       // too short
  EXPECT_TRUE(IntersectRayTriangle({1, 5, 1}, down, 5.0f, true, a, b, c));        // exactly reaches
  EXPECT_FALSE(IntersectRayTriangle({1, -5, 1}, down, 100, false, a, b, c));      // behind origin
  EXPECT_FALSE(IntersectRayTriangle({1, 5, 1}, {1, 0, 0}, 100, false, a, b, c));  // parallel
  // Seen from below: every culling test misses, the plain test without the flag hits.
  const Point3 up{0, 1, 0};
  EXPECT_FALSE(IntersectRayTriangle({1, -5, 1}, up, 100, true, a, b, c));
  EXPECT_TRUE(IntersectRayTriangle({1, -5, 1}, up, 100, false, a, b, c));
  EXPECT_FALSE(IntersectRayTriangleInBox({1, -5, 1}, up, 100, nullptr, a, b, c));
  EXPECT_FALSE(IntersectRayTriangleDouble({1, -5, 1}, {0, 1, 0}, 100, nullptr, {0, 0, 0}, {0, 0, 4},
                                          {4, 0, 0}));
  EXPECT_FALSE(
      IntersectRayTriangleDoubleCore({1, -5, 1}, {0, 1, 0}, 100, {0, 0, 0}, {0, 0, 4}, {4, 0, 0}));
}

TEST_F(TriangleFixture, NotFiniteRaysMiss) {
  const Point3 bad[] = {{kNaNRay, 5, 1}, {1, kNaNRay, 1}};
  for (const Point3& p : bad) {
    EXPECT_FALSE(IntersectRayTriangle(p, down, 100, false, a, b, c));
    EXPECT_FALSE(IntersectRayTriangle({1, 5, 1}, p, 100, false, a, b, c));
    EXPECT_FALSE(IntersectRayTriangleInBox(p, down, 100, nullptr, a, b, c));
    EXPECT_FALSE(IntersectRayBox({0, 0, 0, 1, 1, 1}, p, down, 100));
  }
  EXPECT_FALSE(IntersectRayTriangle({1, 5, 1}, down, kNaNRay, false, a, b, c));
  EXPECT_FALSE(IntersectRayTriangleDouble({1, 5, kNaNRay}, {0, -1, 0}, 100, nullptr, {0, 0, 0},
                                          {0, 0, 4}, {4, 0, 0}));
}

TEST_F(TriangleFixture, BoxRejectionAndGrowing) {
  const Box3 away{10, -1, 10, 20, 1, 20};
  EXPECT_FALSE(IntersectRayTriangleInBox({1, 5, 1}, down, 100, &away, a, b, c));
  const Box3 around{-1, -1, -1, 5, 1, 5};
  EXPECT_TRUE(IntersectRayTriangleInBox({1, 5, 1}, down, 100, &around, a, b, c));
  // Just outside the hypotenuse: missed as it is, hit when grown by 0.5.
  const Point3 outside{2.2f, 5, 2.2f};
  EXPECT_FALSE(IntersectRayTriangleInBox(outside, down, 100, nullptr, a, b, c));
  EXPECT_TRUE(
      IntersectRayTriangleInBox(outside, down, 100, nullptr, a, b, c, nullptr, nullptr, 0.5f));
  // The double rule moves the hypotenuse out by only 0.5·(1 + cos 135°) ≈ 0.146 (the point is
  // 0.283 away), twice that distance reaches it.
  EXPECT_FALSE(IntersectRayTriangleDouble({2.2, 5, 2.2}, {0, -1, 0}, 100, nullptr, {0, 0, 0},
                                          {0, 0, 4}, {4, 0, 0}, nullptr, 0.5));
  EXPECT_TRUE(IntersectRayTriangleDouble({2.2, 5, 2.2}, {0, -1, 0}, 100, nullptr, {0, 0, 0},
                                         {0, 0, 4}, {4, 0, 0}, nullptr, 2.0));
  const DBox3 dAway{10, -1, 10, 20, 1, 20};
  EXPECT_FALSE(IntersectRayTriangleDouble({1, 5, 1}, {0, -1, 0}, 100, &dAway, {0, 0, 0}, {0, 0, 4},
                                          {4, 0, 0}));
}

TEST(IntersectRayPolygon, ReturnsTheFirstFanTriangleHit) {
  // A non-convex fan whose second triangle is hit first along the ray but tested later.
  const std::vector<Point3> fan = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 2, 0}};
  Point3 hit;
  ASSERT_TRUE(IntersectRayPolygon({3, 5, 3}, {0, -1, 0}, 100, nullptr, fan, &hit));
  EXPECT_NEAR(hit.y, 0.0f, 1e-6f);  // first triangle (0, 1, 2) at y = 0
  EXPECT_FALSE(
      IntersectRayPolygon({3, 5, 3}, {0, -1, 0}, 100, nullptr, {{0, 0, 0}, {0, 0, 4}}, &hit));
  const DPoint3 square[] = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
  DPoint3 dhit;
  ASSERT_TRUE(IntersectRayPolygonDouble({3, 5, 1}, {0, -1, 0}, 100, nullptr, square, 4, &dhit));
  EXPECT_EQ(dhit, (DPoint3{3, 0, 1}));
  EXPECT_FALSE(IntersectRayPolygonDouble({5, 5, 1}, {0, -1, 0}, 100, nullptr, square, 4));
}

TEST(IntersectRayBox, SlabTestWithTolerance) {
  const Box3 box{0, 0, 0, 2, 2, 2};
  Point3 hit;
  EXPECT_TRUE(IntersectRayBox(box, {1, 1, 1}, {0, 0, 1}, 100, &hit));
  EXPECT_EQ(hit, (Point3{1, 1, 1}));  // starting inside hits at the origin
  EXPECT_TRUE(IntersectRayBox(box, {1, 1, -5}, {0, 0, 1}, 100, &hit));
  EXPECT_EQ(hit, (Point3{1, 1, 0}));
  EXPECT_FALSE(IntersectRayBox(box, {1, 1, -5}, {0, 0, 1}, 5.0f));  // must be below the maximum
  EXPECT_FALSE(IntersectRayBox(box, {1, 1, -5}, {0, 0, -1}, 100));
  EXPECT_FALSE(IntersectRayBox(box, {5, 1, -5}, {0, 0, 1}, 100));
  // Grazing a face within the tolerance still hits; beyond it misses.
  EXPECT_TRUE(IntersectRayBox(box, {2.000005f, 1, -5}, {0, 0, 1}, 100, &hit, 1e-5f));
  EXPECT_EQ(hit.z, 0.0f);
  EXPECT_FALSE(IntersectRayBox(box, {2.001f, 1, -5}, {0, 0, 1}, 100, &hit, 1e-5f));
  EXPECT_TRUE(IntersectRayBox(box, {2.001f, 1, -5}, {0, 0, 1}, 100, &hit, 0.01f));
  // Diagonal entry through the x face.
  EXPECT_TRUE(IntersectRayBox(box, {-1, 1, 0.5f}, {1, 0, 0.5f}, 100, &hit));
  EXPECT_EQ(hit, (Point3{0, 1, 1}));

  EXPECT_TRUE(IntersectRayBoxDouble(0, 0, 0, 2, 2, 2, 1, 1, -5, 0, 0, 1, 100));
  EXPECT_TRUE(IntersectRayBoxDouble(0, 0, 0, 2, 2, 2, 2.000005, 1, -5, 0, 0, 1, 100));
  EXPECT_FALSE(IntersectRayBoxDouble(0, 0, 0, 2, 2, 2, 2.0001, 1, -5, 0, 0, 1, 100));
  EXPECT_FALSE(IntersectRayBox({0, 0, 0, kNaNRay, 2, 2}, {1, 1, 1}, {0, 0, 1}, 100));
}

TEST(IntersectSegmentPlane, MeetsTheInfiniteLine) {
  const Plane ground{0, 1, 0, -1};  // y = 1
  Point3 out{9, 9, 9};
  EXPECT_TRUE(IntersectSegmentPlane({0, 3, 0}, {2, 5, 0}, ground, out));  // beyond p0
  EXPECT_EQ(out, (Point3{-2, 1, 0}));
  EXPECT_FALSE(IntersectSegmentPlane({0, 3, 0}, {2, 3, 0}, ground, out));
  EXPECT_EQ(out, (Point3{0, 0, 0}));
  EXPECT_FALSE(IntersectSegmentPlane({0, 3, 0}, {kNaNRay, 3, 0}, ground, out));
}

}  // namespace
}  // namespace caldrix
