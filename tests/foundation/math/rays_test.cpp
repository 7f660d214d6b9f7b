#include "foundation/math/rays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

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

// The test in its textbook form: u, v and t as quotients of the determinant, in doubles.
bool QuotientForm(const Point3& origin, const Point3& direction, float maxDistance, bool cull,
                  const Point3& a, const Point3& b, const Point3& c, Point3& hit, Point2& uv) {
  const DPoint3 o = ToDPoint3(origin), d = ToDPoint3(direction), da = ToDPoint3(a);
  const DPoint3 e1 = ToDPoint3(b) - da, e2 = ToDPoint3(c) - da;
  const DPoint3 p = Cross(d, e2);
  const double det = Dot(p, e1);
  if (cull && !(det >= 1e-5)) return false;
  if (!(std::fabs(det) >= 1e-5)) return false;
  const DPoint3 t = o - da;
  const double u = Dot(t, p) / det;
  if (!(u >= 0.0 && u <= 1.0)) return false;
  const DPoint3 q = Cross(t, e1);
  const double v = Dot(d, q) / det;
  if (!(v >= 0.0 && u + v <= 1.0)) return false;
  const double distance = Dot(e2, q) / det;
  if (!(distance >= 0.0 && distance <= maxDistance)) return false;
  hit = ToPoint3(o + d * distance);
  uv = {static_cast<float>(u), static_cast<float>(v)};
  return true;
}

bool SameBits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }
bool SameBits(const Point3& x, const Point3& y) {
  return SameBits(x.x, y.x) && SameBits(x.y, y.y) && SameBits(x.z, y.z);
}

// Whether the float test answers as the quotient form does, with the same bits in its point and
// barycentrics; with `walkToo` the tree walk's form as well, which takes the ray in doubles and
// the corners as stored (floats). `hit` is set to the quotient form's answer.
testing::AssertionResult MatchesQuotientForm(const Point3& origin, const Point3& direction,
                                             float maxDistance, bool cull, const Point3& a,
                                             const Point3& b, const Point3& c, bool walkToo,
                                             bool& hit) {
  Point3 point{7, 7, 7}, expectedPoint{7, 7, 7};
  Point2 uv{7, 7}, expectedUv{7, 7};
  hit = QuotientForm(origin, direction, maxDistance, cull, a, b, c, expectedPoint, expectedUv);
  if (IntersectRayTriangle(origin, direction, maxDistance, cull, a, b, c, &point, &uv) != hit) {
    return testing::AssertionFailure() << "the float test " << (hit ? "misses" : "hits");
  }
  if (hit && !(SameBits(point, expectedPoint) && SameBits(uv.x, expectedUv.x) &&
               SameBits(uv.y, expectedUv.y))) {
    return testing::AssertionFailure() << "the float test's point or barycentrics differ";
  }
  if (!walkToo) return testing::AssertionSuccess();
  const DPoint3 o = ToDPoint3(origin), d = ToDPoint3(direction);
  detail::TriangleHit h;
  if (detail::RayTriangle(o, d, maxDistance, cull, a, b, c, h) != hit) {
    return testing::AssertionFailure() << "the walk's form " << (hit ? "misses" : "hits");
  }
  if (hit && !(SameBits(ToPoint3(o + d * h.t), expectedPoint) &&
               SameBits(static_cast<float>(h.u()), expectedUv.x) &&
               SameBits(static_cast<float>(h.v()), expectedUv.y))) {
    return testing::AssertionFailure() << "the walk's point or barycentrics differ";
  }
  return testing::AssertionSuccess();
}

// Rays aimed at the corners, along the edges (where u, v or u + v sit on their bounds up to
// rounding) and a hair either side of them, and at random points, against triangles of both
// facings, near the origin and far from it: hits, points and barycentrics must match the
// quotient form bit for bit.
TEST(IntersectRayTriangle, MatchesTheQuotientFormOnEdgesCornersAndAtRandom) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> along(0.0f, 1.0f);
  int compared = 0, hits = 0;
  for (float offset : {0.0f, 1000.0f, 250000.0f}) {
    for (int triangle = 0; triangle < 300; ++triangle) {
      const Point3 a{offset + 10 * unit(random), 2 * unit(random), offset + 10 * unit(random)};
      const Point3 b = a + Point3{5 * unit(random), unit(random), 5 * unit(random)};
      const Point3 c = a + Point3{5 * unit(random), unit(random), 5 * unit(random)};
      const Point3 corners[3] = {a, b, c};
      std::vector<Point3> targets = {a, b, c, (a + b + c) * (1.0f / 3.0f)};
      for (int e = 0; e < 3; ++e) {
        const Point3& from = corners[e];
        const Point3& to = corners[(e + 1) % 3];
        for (int k = 0; k < 4; ++k) targets.push_back(from + (to - from) * along(random));
      }
      for (int k = 0; k < 4; ++k) {
        targets.push_back(a + (b - a) * (2 * along(random)) + (c - a) * (2 * along(random) - 0.5f));
      }
      for (Point3 target : targets) {
        for (int nudge = -1; nudge <= 1; ++nudge) {
          Point3 aim = target;
          if (nudge != 0) {
            aim.x = std::nextafter(aim.x, nudge * std::numeric_limits<float>::infinity());
          }
          const Point3 origin = aim + Point3{0.3f * unit(random), 20, 0.3f * unit(random)};
          Point3 direction = aim - origin;
          direction.Normalize();
          for (bool cull : {true, false}) {
            bool hit = false;
            ASSERT_TRUE(MatchesQuotientForm(origin, direction, 100, cull, a, b, c, true, hit))
                << "triangle " << triangle << " offset " << offset;
            ++compared;
            if (hit) ++hits;
          }
        }
      }
    }
  }
  // Both answers must be well represented for the comparison to mean anything.
  EXPECT_GT(hits, compared / 4);
  EXPECT_LT(hits, compared * 3 / 4);

  // Points exactly on the edge BC (BC a short dyadic step, so that its points are floats):
  // u·det + v·det equals det up to the rounding of the dot products, where the rounded
  // quotients often add up to a hair above 1 (a miss) and the numerators may not.
  int edgeCases = 0, edgeMisses = 0;
  for (int triangle = 0; triangle < 2000; ++triangle) {
    // A tiny offset for A gives the differences long mantissas, so that the dot products round.
    const Point3 a{1e-4f * unit(random), 0, 1e-4f * unit(random)};
    const Point3 b{3 * unit(random), 0, 3 * unit(random)};
    const Point3 step{0.5f * std::round(8 * unit(random)), 0, 0.5f * std::round(8 * unit(random))};
    const Point3 c = b + step;
    for (int step16 = 1; step16 < 16; ++step16) {
      const double k = step16 / 16.0;
      const Point3 onEdge = b + step * static_cast<float>(k);
      // Only where every coordinate came out exact is the point really on the edge.
      if (static_cast<double>(c.x) != static_cast<double>(b.x) + step.x ||
          static_cast<double>(c.z) != static_cast<double>(b.z) + step.z ||
          static_cast<double>(onEdge.x) != static_cast<double>(b.x) + k * step.x ||
          static_cast<double>(onEdge.z) != static_cast<double>(b.z) + k * step.z) {
        continue;
      }
      ++edgeCases;
      const Point3 origin = onEdge + Point3{0, 5, 0};
      Point3 hit, expectedHit;
      Point2 uv, expectedUv;
      const bool expected =
          QuotientForm(origin, {0, -1, 0}, 100, false, a, b, c, expectedHit, expectedUv);
      ASSERT_EQ(IntersectRayTriangle(origin, {0, -1, 0}, 100, false, a, b, c, &hit, &uv), expected)
          << "edge case " << triangle << " " << step16;
      if (!expected) ++edgeMisses;
    }
  }
  EXPECT_GT(edgeCases, 5000);
  EXPECT_GT(edgeMisses, 0);
}

// Triangles from 2^-20 to 2^20 across, at the origin or 2^4 or 2^20 times their size away from
// it, rays not of unit length,
// aimed inside, outside and at corners, and each input field in turn replaced by a special
// value (signed zeros, infinities, NaN, the smallest subnormal, the largest float): answers,
// points and barycentrics match the quotient form bit for bit.
TEST(IntersectRayTriangle, MatchesTheQuotientFormAtEveryScaleAndOnSpecialValues) {
  std::mt19937 random(99);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const float specials[] = {0.0f,
                            -0.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            kNaNRay,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max()};
  int compared = 0, hits = 0;
  for (int scaleExponent = -20; scaleExponent <= 20; scaleExponent += 4) {
    for (int offsetExponent : {-1000, scaleExponent + 4, scaleExponent + 20}) {
      const float scale = std::ldexp(1.0f, scaleExponent);
      const float offset = std::ldexp(1.0f, offsetExponent);  // 0 for -1000
      for (int round = 0; round < 60; ++round) {
        auto corner = [&] {
          return Point3{offset + scale * unit(random), scale * unit(random),
                        offset - scale * unit(random)};
        };
        Point3 in[5];  // origin, direction, a, b, c
        in[2] = corner();
        in[3] = corner();
        in[4] = corner();
        const Point3 aim = in[2] + (in[3] - in[2]) * (1.5f * unit(random) + 0.5f) +
                           (in[4] - in[2]) * (0.75f * unit(random) + 0.25f);
        in[0] = aim + Point3{scale * unit(random), 3 * scale, scale * unit(random)};
        in[1] = (aim - in[0]) * (round % 3 == 0 ? 7.0f : 1.0f);
        if (round % 5 == 4) {
          float* field = &in[round % 25 / 5].x + round % 3;
          *field = specials[round % 7];
        }
        for (bool cull : {true, false}) {
          const float maxDistance = round % 2 ? 1e30f : 1.5f;
          bool hit = false;
          ASSERT_TRUE(
              MatchesQuotientForm(in[0], in[1], maxDistance, cull, in[2], in[3], in[4], false, hit))
              << "scale 2^" << scaleExponent << " offset 2^" << offsetExponent << " round "
              << round;
          ++compared;
          if (hit) ++hits;
        }
      }
    }
  }
  // Below about 2^-6 across the determinant falls under its floor of 1e-5: all misses.
  EXPECT_GT(hits, compared / 25);
  EXPECT_LT(hits, compared / 2);
}

// The double test in its scalar form, one component at a time.
bool ScalarDoubleForm(const DPoint3& origin, const DPoint3& direction, double maxDistance,
                      const DPoint3& a, const DPoint3& b, const DPoint3& c, DPoint3& hit) {
  const DPoint3 e1 = b - a, e2 = c - a;
  const DPoint3 p = Cross(direction, e2);
  const double det = Dot(p, e1);
  if (!(det >= 1e-5)) return false;
  const DPoint3 t = origin - a;
  const double u = Dot(t, p);
  if (!(u >= 0.0 && u <= det)) return false;
  const DPoint3 q = Cross(t, e1);
  const double v = Dot(direction, q);
  if (!(v >= 0.0 && u + v <= det)) return false;
  const double distance = Dot(e2, q) / det;
  if (!(distance >= 0.0 && distance <= maxDistance)) return false;
  hit = origin + direction * distance;
  return true;
}

bool SameBits(const DPoint3& x, const DPoint3& y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// Whether the double test answers as its scalar form does, with the same bits in its point.
// `hit` is set to the scalar form's answer.
testing::AssertionResult MatchesScalarDoubleForm(const DPoint3& origin, const DPoint3& direction,
                                                 double maxDistance, const DPoint3& a,
                                                 const DPoint3& b, const DPoint3& c, bool& hit) {
  DPoint3 point{7, 7, 7}, expectedPoint{7, 7, 7};
  hit = ScalarDoubleForm(origin, direction, maxDistance, a, b, c, expectedPoint);
  if (IntersectRayTriangleDouble(origin, direction, maxDistance, nullptr, a, b, c, &point) != hit) {
    return testing::AssertionFailure() << "the double test " << (hit ? "misses" : "hits");
  }
  if (hit && !SameBits(point, expectedPoint)) {
    return testing::AssertionFailure() << "the double test's point differs";
  }
  return testing::AssertionSuccess();
}

// Double triangles with long mantissas, near the origin and far from it, and rays at their
// corners, along their edges, a hair either side of them and at random: answers and points
// match the scalar form bit for bit.
TEST(IntersectRayTriangleDouble, MatchesTheScalarFormOnEdgesCornersAndAtRandom) {
  std::mt19937_64 random(77);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_real_distribution<double> along(0.0, 1.0);
  int compared = 0, hits = 0;
  for (double offset : {0.0, 1234.5678, 3.1e6}) {
    for (int triangle = 0; triangle < 300; ++triangle) {
      const DPoint3 a{offset + 10 * unit(random), 2 * unit(random), offset + 10 * unit(random)};
      const DPoint3 b = a + DPoint3{5 * unit(random), unit(random), 5 * unit(random)};
      const DPoint3 c = a + DPoint3{5 * unit(random), unit(random), 5 * unit(random)};
      const DPoint3 corners[3] = {a, b, c};
      std::vector<DPoint3> targets = {a, b, c, (a + b + c) * (1.0 / 3.0)};
      for (int e = 0; e < 3; ++e) {
        const DPoint3& from = corners[e];
        const DPoint3& to = corners[(e + 1) % 3];
        for (int k = 0; k < 4; ++k) targets.push_back(from + (to - from) * along(random));
      }
      for (int k = 0; k < 4; ++k) {
        targets.push_back(a + (b - a) * (2 * along(random)) + (c - a) * (2 * along(random) - 0.5));
      }
      for (const DPoint3& target : targets) {
        for (int nudge = -1; nudge <= 1; ++nudge) {
          DPoint3 aim = target;
          if (nudge != 0) aim.x = std::nextafter(aim.x, nudge * 1e300);
          // From above and from below, so that both facings are asked.
          for (double height : {20.0, -20.0}) {
            const DPoint3 origin = aim + DPoint3{0.3 * unit(random), height, 0.3 * unit(random)};
            const DPoint3 direction = aim - origin;
            bool hit = false;
            ASSERT_TRUE(MatchesScalarDoubleForm(origin, direction, 1.5, a, b, c, hit))
                << "triangle " << triangle << " offset " << offset;
            ++compared;
            if (hit) ++hits;
          }
        }
      }
    }
  }
  EXPECT_GT(hits, compared / 8);
  EXPECT_LT(hits, compared / 2);
}

// One ray against one triangle, with its maximum distance.
struct RayTriangleCase {
  Point3 origin, direction, a, b, c;
  float maxDistance;
};

// The cases where the products decide alone: rays in the triangle's plane, determinants a few
// float steps either side of their floor of 1e-5, rays aimed at the corners, triangles behind
// the origin or at it, and maximum distances a few float steps either side of the distance.
// Each kind makes its cases from a random stream and says which answers it must give.
struct EdgeKind {
  const char* name;
  RayTriangleCase (*make)(std::mt19937& random, int index);
  bool hitsToo;
  bool missesToo;
};

Point3 RandomPoint(std::mt19937& random, float scale) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  return {scale * unit(random), scale * unit(random), scale * unit(random)};
}

// A triangle whose front faces the ray from `origin` towards its centroid.
RayTriangleCase AimedCase(std::mt19937& random) {
  RayTriangleCase rc;
  rc.a = RandomPoint(random, 10);
  rc.b = rc.a + RandomPoint(random, 4);
  rc.c = rc.a + RandomPoint(random, 4);
  const Point3 centroid = (rc.a + rc.b + rc.c) * (1.0f / 3.0f);
  Point3 normal = Cross(rc.b - rc.a, rc.c - rc.a);
  normal.Normalize();
  rc.origin = centroid + normal * 5.0f + RandomPoint(random, 0.5f);
  rc.direction = centroid - rc.origin;
  rc.maxDistance = 100;
  return rc;
}

const EdgeKind kEdgeKinds[] = {
    {"edge-on",
     [](std::mt19937& random, int index) {
       RayTriangleCase rc = AimedCase(random);
       // Along an edge, from a point of the edge's line or a hair off the plane.
       const Point3 corners[3] = {rc.a, rc.b, rc.c};
       const Point3& from = corners[index % 3];
       const Point3& to = corners[(index + 1) % 3];
       rc.direction = to - from;
       rc.origin = from - rc.direction * 0.5f;
       if (index % 2) rc.origin.y = std::nextafter(rc.origin.y, 1e9f);
       return rc;
     },
     false, true},
    {"determinant near its floor",
     [](std::mt19937&, int index) {
       // A right triangle of side s in the plane y = 0 seen straight from above: det = s², and
       // s steps by about four floats across √1e-5.
       const float s = std::sqrt(1e-5f) + static_cast<float>(index % 41 - 20) * 1e-9f;
       RayTriangleCase rc{{s / 3, 1, s / 3}, {0, -1, 0}, {0, 0, 0}, {0, 0, s}, {s, 0, 0}, 100};
       if (index % 3 == 1) rc.direction.y -= 1e-7f * static_cast<float>(index % 7);
       return rc;
     },
     true, true},
    {"corners",
     [](std::mt19937& random, int index) {
       RayTriangleCase rc = AimedCase(random);
       const Point3 corners[3] = {rc.a, rc.b, rc.c};
       rc.direction = corners[index % 3] - rc.origin;
       return rc;
     },
     true, true},
    {"behind or at the origin",
     [](std::mt19937& random, int index) {
       RayTriangleCase rc = AimedCase(random);
       const Point3 centroid = (rc.a + rc.b + rc.c) * (1.0f / 3.0f);
       // Past the triangle looking on (it lies behind), or starting on it.
       rc.origin = index % 2 ? centroid + rc.direction * 0.5f : centroid;
       return rc;
     },
     true, true},
    {"maximum distance at the hit",
     [](std::mt19937& random, int index) {
       RayTriangleCase rc = AimedCase(random);
       if (index % 2) {
         // Corners on a grid of eighths in the plane y = 0 and a ray straight down from 5 above:
         // every product is exact, and so is the distance, 5.
         auto onGrid = [](Point3 p) {
           return Point3{std::round(8 * p.x) / 8, 0, std::round(8 * p.z) / 8};
         };
         rc.a = onGrid(rc.a);
         rc.b = onGrid(rc.b);
         rc.c = onGrid(rc.c);
         rc.origin = onGrid((rc.a + rc.b + rc.c) * (1.0f / 3.0f)) + Point3{1.0f / 64, 5, 1.0f / 64};
         rc.direction = {0, -1, 0};
       }
       // The distance as the quotient form finds it, then a few floats either side.
       const DPoint3 a = ToDPoint3(rc.a), t = ToDPoint3(rc.origin) - a;
       const DPoint3 e1 = ToDPoint3(rc.b) - a, e2 = ToDPoint3(rc.c) - a;
       const double det = Dot(Cross(ToDPoint3(rc.direction), e2), e1);
       float distance = static_cast<float>(Dot(e2, Cross(t, e1)) / det);
       for (int step = 0; step < index % 7 - 3; ++step) distance = std::nextafter(distance, 1e9f);
       for (int step = 0; step < 3 - index % 7; ++step) distance = std::nextafter(distance, 0.0f);
       rc.maxDistance = distance;
       return rc;
     },
     true, true},
};

// The kinds above, both facings and both culling settings: answers, points and barycentrics
// of the float test and of the tree walk's form match the quotient form bit for bit, and the
// double test's answers and points match its scalar form.
TEST(IntersectRayTriangle, MatchesTheReferenceFormsOnTheEdgeKinds) {
  for (const EdgeKind& kind : kEdgeKinds) {
    std::mt19937 random(31);
    int hits = 0, misses = 0;
    for (int index = 0; index < 400; ++index) {
      RayTriangleCase rc = kind.make(random, index);
      if (index % 4 == 3) std::swap(rc.b, rc.c);  // seen from the back
      for (bool cull : {true, false}) {
        bool hit = false;
        ASSERT_TRUE(MatchesQuotientForm(rc.origin, rc.direction, rc.maxDistance, cull, rc.a, rc.b,
                                        rc.c, true, hit))
            << kind.name << " " << index << " cull " << cull;
        hit ? ++hits : ++misses;
      }
      bool hit = false;
      ASSERT_TRUE(MatchesScalarDoubleForm(ToDPoint3(rc.origin), ToDPoint3(rc.direction),
                                          rc.maxDistance, ToDPoint3(rc.a), ToDPoint3(rc.b),
                                          ToDPoint3(rc.c), hit))
          << kind.name << " " << index;
    }
    EXPECT_EQ(hits > 0, kind.hitsToo) << kind.name;
    EXPECT_EQ(misses > 0, kind.missesToo) << kind.name;
  }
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
