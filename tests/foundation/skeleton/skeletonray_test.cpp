#include "foundation/skeleton/skeletonray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/math/angles.h"

namespace caldrix {
namespace {

constexpr double kOneDegree = kPi / 180;

CSkeletonRay Rising(DPoint3 origin, double angle, double slope) {
  return {origin, angle, slope, true};
}

TEST(SkeletonRay, NormalizesAnglesIntoTheHalfOpenRange) {
  struct Case {
    double in, out;
  };
  for (const Case& c :
       {Case{kPi, -kPi}, Case{3 * kPi / 2, -kPi / 2}, Case{-kPi, -kPi}, Case{-3 * kPi / 2, kPi / 2},
        Case{7 * kPi, -kPi}, Case{0.5, 0.5}, Case{std::numeric_limits<double>::quiet_NaN(), 0},
        Case{std::numeric_limits<double>::infinity(), 0}}) {
    EXPECT_NEAR(NormalizeSkeletonAngle(c.in), c.out, 1e-12) << c.in;
  }
  const double far = NormalizeSkeletonAngle(1e12);
  EXPECT_GE(far, -kPi);
  EXPECT_LT(far, kPi);
}

TEST(SkeletonRay, ContainmentParallelismAndDistance) {
  const CSkeletonRay east = CSkeletonRay::Through({0, 0, 0}, {5, 0, 0}, 0.5, false);
  EXPECT_EQ(east.angle, 0.0);
  EXPECT_TRUE(east.Contains({0, 7, 0}));  // the origin, whatever its height
  EXPECT_TRUE(east.Contains({3, 0, 0}));
  EXPECT_FALSE(east.Contains({-3, 0, 0}));  // behind: the direction differs by pi
  EXPECT_FALSE(east.Contains({3, 0, 0.01}));
  EXPECT_NEAR(east.DistanceTo({3, 0, -2}), 2.0, 1e-12);
  EXPECT_NEAR(east.DistanceTo({-3, 0, 2}), 2.0, 1e-12);
  EXPECT_NEAR(east.HeightOver({3, 0, 2}), 2 * std::tan(0.5), 1e-12);

  // A ray along -x lies on the cut at ±pi: points on it with the least rounding on either side
  // of the axis are on the ray all the same.
  const CSkeletonRay west = CSkeletonRay::Through({0, 0, 0}, {-5, 0, 0}, 0.5, false);
  EXPECT_EQ(west.angle, -kPi);
  EXPECT_TRUE(west.Contains({-3, 0, 1e-12}));
  EXPECT_TRUE(west.Contains({-3, 0, -1e-12}));
  EXPECT_TRUE(west.IsParallel(Rising({0, 0, 1}, kPi - 1e-9, 0.5)));
  EXPECT_TRUE(west.IsParallel(east));
  EXPECT_TRUE(east.IsParallel(Rising({0, 0, 1}, -kPi + 1e-9, 0.5)));
  EXPECT_FALSE(east.IsParallel(Rising({0, 0, 1}, 0.1, 0.5)));

  EXPECT_TRUE(east.IsOpposedCollinear(Rising({4, 0, 0}, -kPi, 0.5)));
  EXPECT_FALSE(east.IsOpposedCollinear(Rising({0, 0, 0}, -kPi, 0.5)));  // same origin
  EXPECT_FALSE(east.IsOpposedCollinear(Rising({4, 0, 0}, 0, 0.5)));     // same way
  EXPECT_FALSE(east.IsOpposedCollinear(Rising({4, 0, 1}, -kPi, 0.5)));  // not on one line
}

// The heights over the two edges of a corner along its bisector.
void ExpectEqualHeights(const CSkeletonRay& bisector, const DPoint3& previous, double previousSlope,
                        const DPoint3& next, double slope) {
  const CSkeletonRay previousEdge =
      CSkeletonRay::Through(bisector.origin, previous, previousSlope, false);
  const CSkeletonRay nextEdge = CSkeletonRay::Through(bisector.origin, next, slope, false);
  for (double r : {0.5, 1.0, 3.0}) {
    const DPoint3 p{bisector.origin.x + r * std::cos(bisector.angle), 0,
                    bisector.origin.z + r * std::sin(bisector.angle)};
    EXPECT_NEAR(previousEdge.HeightOver(p), nextEdge.HeightOver(p), 1e-9) << r;
    // The bisector's own slope climbs to the same height.
    EXPECT_NEAR(r * std::tan(bisector.slope), previousEdge.HeightOver(p), 1e-9) << r;
  }
}

TEST(SkeletonRay, BisectorsClimbIntoTheInteriorAtConvexAndReflexCorners) {
  struct Case {
    const char* name;
    DPoint3 previous, corner, next;
    double previousSlope, slope;
    double angle;  // expected direction, NaN where only the heights are checked
  };
  const double any = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      // Clockwise in the chart: the interior lies on the right of each edge.
      {"square corner", {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0.5, 0.5, kPi / 4},
      {"square corner on the -x side", {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, 0.5, 0.5, -3 * kPi / 4},
      {"steeper next edge", {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0.3, 1.2, any},
      {"obtuse corner, shallow previous edge", {1, 0, 0}, {0, 0, 0}, {-1, 0, 1}, 0.1, 1.2, any},
      {"reflex corner", {-1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0.5, 0.5, -kPi / 4},
      {"reflex corner, own pitches", {-1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0.4, 0.9, any},
      {"straight", {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.5, 0.5, -kPi / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CSkeletonRay b =
        CSkeletonRay::Bisector(c.corner, c.previous, c.previousSlope, c.next, c.slope);
    EXPECT_TRUE(b.rising);
    EXPECT_GT(b.slope, 0.0);
    if (!std::isnan(c.angle)) {
      EXPECT_NEAR(b.angle, c.angle, 1e-12);
    }
    // Into the interior: on the right of the next edge, that is a clockwise turn from it.
    const double turn = NormalizeSkeletonAngle(b.angle - SkeletonDirection(c.corner, c.next));
    EXPECT_LT(turn, 0.0);
    ExpectEqualHeights(b, c.previous, c.previousSlope, c.next, c.slope);
  }
}

TEST(SkeletonRay, RaysFacingEachOtherMeetWhereTheyStandEquallyHigh) {
  struct Case {
    const char* name;
    CSkeletonRay r, s;
    double expectedX;
  };
  const double s45 = 45 * kOneDegree;
  const double s30 = 30 * kOneDegree;
  const double twice = std::atan(2 * std::tan(s30));
  const Case cases[] = {
      {"equal slopes and heights: half-way", Rising({0, 0, 0}, 0, s30),
       Rising({10, 0, 0}, -kPi, s30), 5},
      {"R climbs twice as fast: a third of the way", Rising({0, 0, 0}, 0, twice),
       Rising({10, 0, 0}, -kPi, s30), 10.0 / 3},
      {"R starts 3 lower: climbs 3, then shares the rest", Rising({0, 0, 0}, 0, s45),
       Rising({10, 3, 0}, -kPi, s45), 6.5},
      {"S starts 3 lower", Rising({0, 3, 0}, 0, s45), Rising({10, 0, 0}, -kPi, s45), 3.5},
      {"an edge ray: the midpoint", {{0, 0, 0}, 0, s45, false}, Rising({10, 5, 0}, -kPi, s45), 5},
  };
  for (const Case& c : cases) {
    for (const bool lines : {false, true}) {
      const std::optional<DPoint3> p = lines ? c.r.IntersectLines(c.s) : c.r.Intersect(c.s);
      ASSERT_TRUE(p.has_value()) << c.name;
      EXPECT_NEAR(p->x, c.expectedX, 1e-9) << c.name;
      EXPECT_EQ(p->y, 0.0) << c.name;
      EXPECT_NEAR(p->z, 0.0, 1e-12) << c.name;
    }
  }
}

TEST(SkeletonRay, RaysThatNeverClimbToEachOtherHaveNoMeetingPoint) {
  // A level ray below a rising one facing it never gets up to it, and one that does not climb
  // gives no share of the way; the line form checks the same instead of dividing by zero.
  const CSkeletonRay level = Rising({0, 0, 0}, 0, 0.0);
  const CSkeletonRay higher = Rising({10, 3, 0}, -kPi, 0.5);
  for (const bool lines : {false, true}) {
    EXPECT_FALSE((lines ? level.IntersectLines(higher) : level.Intersect(higher)).has_value());
    EXPECT_FALSE((lines ? higher.IntersectLines(level) : higher.Intersect(level)).has_value());
  }
}

TEST(SkeletonRay, CrossingRaysAndLines) {
  const CSkeletonRay r = Rising({0, 0, 0}, 0, 0.5);
  // From one point in different directions: that point, as rays and as lines.
  const CSkeletonRay fromOrigin = Rising({0, 2, 0}, 1.0, 0.5);
  EXPECT_EQ(r.Intersect(fromOrigin), (DPoint3{0, 0, 0}));
  EXPECT_EQ(r.IntersectLines(fromOrigin), (DPoint3{0, 0, 0}));

  // Crossing ahead of both.
  const CSkeletonRay down = Rising({4, 0, 3}, -kPi / 2, 0.5);
  std::optional<DPoint3> p = r.Intersect(down);
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 4, 1e-12);
  EXPECT_NEAR(p->z, 0, 1e-12);

  // Crossing behind one of them: no ray intersection, but a line intersection.
  const CSkeletonRay up = Rising({4, 0, 3}, kPi / 2, 0.5);
  EXPECT_FALSE(r.Intersect(up).has_value());
  p = r.IntersectLines(up);
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 4, 1e-12);
  const CSkeletonRay behind = Rising({-4, 0, 3}, -kPi / 2, 0.5);
  EXPECT_FALSE(r.Intersect(behind).has_value());
  ASSERT_TRUE(r.IntersectLines(behind).has_value());
  EXPECT_NEAR(r.IntersectLines(behind)->x, -4, 1e-12);

  // One ray passing through the other's origin: that origin, with its height.
  const CSkeletonRay through = Rising({2, 0, -2}, kPi / 4, 0.5);
  EXPECT_FALSE(through.Contains(r.origin));
  const CSkeletonRay onR = Rising({3, 5, 0}, kPi / 2, 0.5);
  EXPECT_EQ(r.Intersect(onR), (DPoint3{3, 5, 0}));

  // Parallel rays and lines never meet.
  EXPECT_FALSE(r.Intersect(Rising({0, 0, 1}, 0, 0.5)).has_value());
  EXPECT_FALSE(r.IntersectLines(Rising({0, 0, 1}, -kPi, 0.5)).has_value());
}

}  // namespace
}  // namespace caldrix
