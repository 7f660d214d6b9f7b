#include "foundation/geometry/positiveunion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/boundaryedges.h"
#include "foundation/geometry/doubletessellator.h"

namespace caldrix {
namespace {

using UnionContours = std::vector<std::vector<Point3>>;

// A square in the ground plane, anticlockwise about +Y (positive winding) unless flipped.
std::vector<Point3> UnionSquare(float x0, float z0, float size, bool positive = true) {
  std::vector<Point3> s = {
      {x0, 0, z0}, {x0, 0, z0 + size}, {x0 + size, 0, z0 + size}, {x0 + size, 0, z0}};
  if (!positive) std::swap(s[1], s[3]);
  return s;
}

// A long thin rectangle through (cx, cz) at angle `a`, anticlockwise about +Y.
std::vector<Point3> UnionBar(float cx, float cz, float a, float half, float thick) {
  const float c = std::cos(a), s = std::sin(a);
  auto at = [&](float along, float across) {
    return Point3{cx + along * c - across * s, 0, cz + along * s + across * c};
  };
  return {at(-half, -thick), at(-half, thick), at(half, thick), at(half, -thick)};
}

// Area of the region the contours bound: outlines (anticlockwise about +Y) count, holes subtract.
double UnionArea(const UnionContours& contours) {
  double area = 0;
  for (const auto& c : contours) {
    for (size_t i = 0; i < c.size(); ++i) {
      const Point3& a = c[i];
      const Point3& b = c[(i + 1) % c.size()];
      area -= (static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z) / 2;
    }
  }
  return area;
}

// The same merge by the system tessellator, holes reversed.
UnionContours TessellatorUnion(const UnionContours& outers, const UnionContours& holes) {
  std::vector<std::vector<DPoint3>> contours;
  for (const auto* list : {&outers, &holes}) {
    for (const auto& c : *list) {
      std::vector<DPoint3>& d = contours.emplace_back();
      for (const Point3& p : c) d.push_back({p.x, p.y, p.z});
      if (list == &holes) std::reverse(d.begin(), d.end());
    }
  }
  DoubleTessellator tessellator;
  UnionContours out;
  if (TessellatePolygonsDouble(tessellator, contours.data(), static_cast<int>(contours.size())))
    tessellator.CollectContours(out);
  return out;
}

// Whether `a` is `b` started elsewhere, point for point within `tolerance` in the ground plane
// (a crossing's height is an interpolation, which the two ways may make differently).
bool SameContour(const std::vector<Point3>& a, const std::vector<Point3>& b, float tolerance) {
  if (a.size() != b.size()) return false;
  for (size_t shift = 0; shift < b.size(); ++shift) {
    bool all = true;
    for (size_t i = 0; i < a.size() && all; ++i) {
      const Point3& p = a[i];
      const Point3& q = b[(i + shift) % b.size()];
      all = std::abs(p.x - q.x) <= tolerance && std::abs(p.z - q.z) <= tolerance;
    }
    if (all) return true;
  }
  return false;
}

// Empty when the two sets hold the same contours in any order, else what differs.
std::string CompareContours(const UnionContours& ours, const UnionContours& theirs,
                            float tolerance) {
  if (ours.size() != theirs.size()) {
    return std::to_string(ours.size()) + " contours, expected " + std::to_string(theirs.size());
  }
  std::vector<bool> taken(ours.size(), false);
  for (size_t t = 0; t < theirs.size(); ++t) {
    bool found = false;
    for (size_t o = 0; o < ours.size() && !found; ++o) {
      if (!taken[o] && SameContour(ours[o], theirs[t], tolerance)) taken[o] = found = true;
    }
    if (!found) {
      return "no match for contour " + std::to_string(t) + " of " +
             std::to_string(theirs[t].size()) + " points";
    }
  }
  return {};
}

TEST(UnionPositiveTest, CasesAgreeWithTheTessellator) {
  struct Case {
    const char* name;
    UnionContours outers;
    UnionContours holes;
    double area;
    size_t contours;
  };
  const std::vector<Point3> figureEight = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {2, 0, 2}};
  const std::vector<Case> cases = {
      {"nothing", {}, {}, 0, 0},
      {"one point", {{{1, 0, 1}}}, {}, 0, 0},
      {"two points", {{{1, 0, 1}, {2, 0, 2}}}, {}, 0, 0},
      {"zero area", {{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}}, {}, 0, 0},
      {"all at one point", {{{3, 0, 3}, {3, 0, 3}, {3, 0, 3}}}, {}, 0, 0},
      {"one square", {UnionSquare(0, 0, 1)}, {}, 1, 1},
      {"clockwise square", {UnionSquare(0, 0, 1, false)}, {}, 0, 0},
      {"square and its reverse", {UnionSquare(0, 0, 1), UnionSquare(0, 0, 1, false)}, {}, 0, 0},
      {"twice the same square", {UnionSquare(0, 0, 1), UnionSquare(0, 0, 1)}, {}, 1, 1},
      {"disjoint", {UnionSquare(0, 0, 1), UnionSquare(5, 5, 2)}, {}, 5, 2},
      {"overlapping", {UnionSquare(0, 0, 2), UnionSquare(1, 1, 2)}, {}, 7, 1},
      {"nested", {UnionSquare(0, 0, 10), UnionSquare(3, 3, 2)}, {}, 100, 1},
      {"hole", {UnionSquare(0, 0, 10)}, {UnionSquare(3, 3, 2)}, 96, 2},
      {"hole touching the outline at a vertex",
       {UnionSquare(0, 0, 10)},
       {UnionSquare(0, 0, 2)},
       96,
       1},
      {"touching at a vertex", {UnionSquare(0, 0, 1), UnionSquare(1, 1, 1)}, {}, 2, 2},
      {"shared edge", {UnionSquare(0, 0, 1), UnionSquare(1, 0, 1)}, {}, 2, 1},
      {"collinear overlap", {UnionSquare(0, 0, 2), UnionSquare(2, 1, 2)}, {}, 8, 1},
      {"touching an edge at a vertex",
       {UnionSquare(0, 0, 2), {{2, 0, 1}, {3, 0, 2}, {3, 0, 0}}},
       {},
       5,
       2},
      {"edges crossing at a vertex's height",
       {UnionSquare(0, 0, 2), {{1, 0, 1}, {3, 0, 2}, {3, 0, 0}}},
       {},
       -1,
       1},
      {"figure eight", {figureEight}, {}, 1, 1},
      {"four bars crossing at one point",
       {UnionBar(0, 0, 0, 5, 0.5f), UnionBar(0, 0, 0.785398f, 5, 0.5f),
        UnionBar(0, 0, 1.570796f, 5, 0.5f), UnionBar(0, 0, 2.356194f, 5, 0.5f)},
       {},
       -1,
       1},
      {"eight bars crossing at one point",
       {UnionBar(7, 3, 0.0f, 5, 0.5f), UnionBar(7, 3, 0.3927f, 5, 0.5f),
        UnionBar(7, 3, 0.7854f, 5, 0.5f), UnionBar(7, 3, 1.1781f, 5, 0.5f),
        UnionBar(7, 3, 1.5708f, 5, 0.5f), UnionBar(7, 3, 1.9635f, 5, 0.5f),
        UnionBar(7, 3, 2.3562f, 5, 0.5f), UnionBar(7, 3, 2.7489f, 5, 0.5f)},
       {},
       -1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnionContours result = {UnionSquare(9, 9, 9)};
    ASSERT_TRUE(UnionPositive(c.outers, c.holes, result)) << c.name;
    const UnionContours expected = TessellatorUnion(c.outers, c.holes);
    EXPECT_NEAR(UnionArea(result), UnionArea(expected), 1e-4) << c.name;
    if (c.area >= 0) {
      EXPECT_NEAR(UnionArea(result), c.area, 1e-4) << c.name;
    }
    EXPECT_EQ(result.size(), c.contours) << c.name << ", tessellator: " << expected.size();
    // Where regions touch at a single point the tessellator may join or part the contours;
    // elsewhere the contours are the same, points and all.
    EXPECT_EQ(test::CompareBoundaryEdges(result, expected, 1e-4f), "") << c.name;
    if (std::string(c.name).find("at a vertex") == std::string::npos) {
      EXPECT_EQ(CompareContours(result, expected, 1e-4f), "") << c.name;
    }
  }
}

// Blobs three deep on average, some wound the other way, some on a lattice so that points and
// edges coincide, with holes and repeated points: the same region and the same boundary edges
// as the tessellator gives. Where the region touches itself at a single point the two may
// group the edges into contours differently (the tessellator sometimes runs one contour
// through the point twice; here each contour is a simple loop), so only the edges are compared.
TEST(UnionPositiveTest, RandomBlobsMatchTheTessellator) {
  std::mt19937 random(77);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto blob = [&](float cx, float cz, float radius, int points, bool snapped, bool reversed) {
    std::vector<Point3> c;
    for (int i = 0; i < points; ++i) {
      const float a = (reversed ? 6.2831853f : -6.2831853f) * static_cast<float>(i) / points;
      const float r = radius * (0.4f + 0.6f * unit(random));
      Point3 p{cx + r * std::cos(a), unit(random), cz + r * std::sin(a)};
      if (snapped) p = {std::round(p.x), p.y, std::round(p.z)};
      c.push_back(p);
      if (i % 7 == 3) c.push_back(p);
    }
    return c;
  };
  for (int round = 0; round < 16; ++round) {
    const bool snapped = round % 3 == 0;
    UnionContours outers, holes;
    for (int k = 0; k < 60; ++k) {
      outers.push_back(
          blob(100 * unit(random), 100 * unit(random), 20, 5 + k % 40, snapped, k % 9 == 4));
    }
    for (int k = 0; k < round % 4; ++k) {
      holes.push_back(blob(100 * unit(random), 100 * unit(random), 8, 12, snapped, false));
    }
    const UnionContours expected = TessellatorUnion(outers, holes);
    UnionContours result;
    ASSERT_TRUE(UnionPositive(outers, holes, result)) << "round " << round;
    const double area = UnionArea(expected);
    EXPECT_NEAR(UnionArea(result), area, 1e-6 * area) << "round " << round;
    EXPECT_EQ(test::CompareBoundaryEdges(result, expected, 1e-3f), "") << "round " << round;
  }
}

// Input points on the boundary come out as they went in, height included.
TEST(UnionPositiveTest, InputPointsComeOutUnchanged) {
  std::vector<Point3> a = UnionSquare(0.1f, 0.3f, 2.7f);
  std::vector<Point3> b = UnionSquare(1.3f, 1.7f, 2.9f);
  for (size_t i = 0; i < 4; ++i) {
    a[i].y = 1.0f + static_cast<float>(i);
    b[i].y = 7.0f;
  }
  UnionContours result;
  ASSERT_TRUE(UnionPositive({a, b}, {}, result));
  ASSERT_EQ(result.size(), 1u);
  const std::vector<Point3>& c = result[0];
  ASSERT_EQ(c.size(), 8u);
  for (const Point3& p : {a[0], a[1], a[3], b[1], b[2], b[3]}) {
    EXPECT_EQ(std::count(c.begin(), c.end(), p), 1) << p.x << ", " << p.z;
  }
}

// Two long outlines (few crossings among many edges) and, apart from them, short bars crossing
// near one point, so thin that their crossings rounded to the grid cross other bars anew: the
// later passes look for those in the first pass's cells, and must still find every one.
TEST(UnionPositiveTest, LongOutlinesAndBarsThroughOnePointMatchTheTessellator) {
  auto outline = [](float cx, float cz, float phase, int points) {
    std::vector<Point3> c;
    for (int i = 0; i < points; ++i) {
      const float a = -6.2831853f * static_cast<float>(i) / static_cast<float>(points);
      const float r = 40.0f + 9.0f * std::sin(3.0f * a + phase) + 4.0f * std::sin(7.0f * a);
      c.push_back({cx + r * std::cos(a), 0.0f, cz + r * std::sin(a)});
    }
    return c;
  };
  // The contours near the bars, or away from them.
  auto nearBars = [](const UnionContours& contours, bool near) {
    UnionContours out;
    for (const auto& c : contours) {
      if ((std::abs(c[0].x) < 1) == near) out.push_back(c);
    }
    return out;
  };
  for (const float at : {0.0f, 0.37f, -0.61f}) {
    UnionContours outers = {outline(60, 0, 0.3f, 3000), outline(95, 20, 1.7f, 2000)};
    // Five bars 0.02 long and under a millionth wide, each turned a hundredth from the last.
    for (int k = 0; k < 5; ++k) {
      const float turn = 0.01f * static_cast<float>(k + 1);
      const float thick = 3e-7f * (1 + 0.3f * static_cast<float>(k));
      outers.push_back(UnionBar(at, at * 0.5f, turn, 0.01f, thick));
    }
    const UnionContours expected = TessellatorUnion(outers, {});
    UnionContours result;
    ASSERT_TRUE(UnionPositive(outers, {}, result)) << "bars at " << at;
    const double area = UnionArea(expected);
    EXPECT_NEAR(UnionArea(result), area, 1e-6 * area) << "bars at " << at;
    // The bars are a few grid steps wide, and rounding crossings to the grid shifts their
    // slivers by a step: their area within a few percent; a crossing left out would leave
    // edges crossing in the sweep and lose or double whole slivers.
    const double bars = UnionArea(nearBars(expected, true));
    EXPECT_NEAR(UnionArea(nearBars(result, true)), bars, 0.05 * bars) << "bars at " << at;
    EXPECT_EQ(test::CompareBoundaryEdges(nearBars(result, false), nearBars(expected, false), 1e-4f),
              "")
        << "bars at " << at;
  }
}

TEST(UnionPositiveTest, NonFiniteInputLeavesTheResult) {
  const UnionContours previous = {UnionSquare(0, 0, 1)};
  UnionContours result = previous;
  std::vector<Point3> bad = UnionSquare(0, 0, 2);
  bad[2].x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(UnionPositive({bad}, {}, result));
  EXPECT_EQ(result, previous);
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// The clip's two winding counts on squares whose answers are known exactly: each case gives the
// area inside and outside the clip, and how many contours each side has.
TEST(ClipPositiveTest, SquaresGiveTheirKnownParts) {
  struct Case {
    const char* name;
    UnionContours subject;
    UnionContours clip;
    double inside;
    double outside;
    size_t insideContours;
    size_t outsideContours;
  } cases[] = {
      {"overlapping corner", {UnionSquare(0, 0, 10)}, {UnionSquare(5, 5, 10)}, 25, 75, 1, 1},
      {"subject wound the other way adds nothing",
       {UnionSquare(0, 0, 10, false)},
       {UnionSquare(5, 5, 10)},
       0,
       0,
       0,
       0},
      {"clip inside: the outside has a hole",
       {UnionSquare(0, 0, 10)},
       {UnionSquare(2, 2, 4)},
       16,
       84,
       1,
       2},
      {"clip with a hole over the subject",
       {UnionSquare(2, 2, 6)},
       {UnionSquare(0, 0, 10), UnionSquare(4, 4, 2, false)},
       32,
       4,
       2,
       1},
      {"disjoint", {UnionSquare(0, 0, 1)}, {UnionSquare(5, 5, 1)}, 0, 1, 0, 1},
      {"the same square", {UnionSquare(0, 0, 3)}, {UnionSquare(0, 0, 3)}, 0 + 9, 0, 1, 0},
      {"sharing an edge", {UnionSquare(0, 0, 2)}, {UnionSquare(2, 0, 2)}, 0, 4, 0, 1},
      {"a bar through the middle splits the outside",
       {UnionSquare(0, 0, 10)},
       {UnionBar(5, 5, 0, 8, 1)},
       20,
       80,
       1,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnionContours inside, outside;
    ASSERT_TRUE(ClipPositive(c.subject, c.clip, ClipPart::kInside, nullptr, inside));
    ASSERT_TRUE(ClipPositive(c.subject, c.clip, ClipPart::kOutside, nullptr, outside));
    EXPECT_NEAR(UnionArea(inside), c.inside, 1e-5);
    EXPECT_NEAR(UnionArea(outside), c.outside, 1e-5);
    EXPECT_EQ(inside.size(), c.insideContours);
    EXPECT_EQ(outside.size(), c.outsideContours);
    // Both parts from one sweep are exactly the parts asked for one at a time.
    UnionContours bothInside, bothOutside;
    ASSERT_TRUE(ClipPositive(c.subject, c.clip, nullptr, bothInside, bothOutside));
    EXPECT_EQ(bothInside, inside);
    EXPECT_EQ(bothOutside, outside);
  }
}

TEST(ClipPositiveTest, ClipPointsAndCrossingsTakeTheGivenHeight) {
  // A subject sloping with x; the clip lies at height 0.
  UnionContours subject = {UnionSquare(0, 0, 10)};
  for (Point3& p : subject[0]) p.y = 0.5f * p.x;
  const UnionContours clip = {UnionBar(5, 5, 0.3f, 8, 1)};
  const std::function<float(float, float)> height = [](float x, float) { return 0.5f * x; };
  UnionContours inside;
  ASSERT_TRUE(ClipPositive(subject, clip, ClipPart::kInside, &height, inside));
  ASSERT_EQ(inside.size(), 1u);
  for (const Point3& p : inside[0]) EXPECT_NEAR(p.y, 0.5f * p.x, 1e-5f);
  UnionContours untouched = {{{1, 2, 3}}};
  subject[0][2].x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(ClipPositive(subject, clip, ClipPart::kInside, &height, untouched));
  EXPECT_EQ(untouched.size(), 1u);
  UnionContours alsoUntouched = untouched;
  EXPECT_FALSE(ClipPositive(subject, clip, &height, untouched, alsoUntouched));
  EXPECT_EQ(untouched.size(), 1u);
  EXPECT_EQ(alsoUntouched.size(), 1u);
}

}  // namespace
}  // namespace caldrix
