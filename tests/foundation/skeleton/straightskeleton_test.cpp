#include "foundation/skeleton/straightskeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/angles.h"

namespace caldrix {
namespace {

constexpr double kDegree = kPi / 180;

struct Plan {
  double x, z;
};

std::vector<CSkeletonPoint> Outline(const std::vector<Plan>& points, double slope) {
  std::vector<CSkeletonPoint> outline;
  for (const Plan& p : points) outline.push_back({p.x, 0.0, p.z, slope});
  return outline;
}

// Twice the signed area in the (x, z) chart; negative for the clockwise outlines the skeleton
// takes.
double ChartArea(const std::vector<DPoint3>& points) {
  double twice = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const DPoint3& a = points[i];
    const DPoint3& b = points[(i + 1) % points.size()];
    twice += a.x * b.z - b.x * a.z;
  }
  return twice / 2;
}

std::vector<DPoint3> Points(const std::vector<CSkeletonPoint>& outline) {
  std::vector<DPoint3> points;
  for (const CSkeletonPoint& p : outline) points.push_back({p.x, p.y, p.z});
  return points;
}

// The distance of p from the line through a and b, in plan.
double LineDistance(const DPoint3& p, const DPoint3& a, const DPoint3& b) {
  const double dx = b.x - a.x, dz = b.z - a.z;
  return std::abs((p.x - a.x) * dz - (p.z - a.z) * dx) / std::sqrt(dx * dx + dz * dz);
}

// A computed roof: the skeleton's lines without the outline edges, and the face of every
// outline edge as the roof builder walks it.
struct Roof {
  std::vector<CSkeletonLine> all;
  std::vector<std::pair<DPoint3, DPoint3>> inner;  // lower and higher end
  std::vector<std::vector<DPoint3>> faces;
  bool linked = false;
  bool walked = false;
};

Roof Build(CStraightSkeleton& skeleton, std::vector<CSkeletonPoint> outline) {
  std::vector<std::vector<CSkeletonPoint>> contours = {outline};
  skeleton.MakeSkeleton(contours);
  Roof roof;
  roof.all = skeleton.MakeFaceLines(contours[0]);
  roof.linked = !roof.all.empty();
  if (!roof.linked) return roof;
  const size_t edges = contours[0].size();
  for (size_t i = edges; i < roof.all.size(); ++i) {
    roof.inner.push_back({roof.all[i].lower->position, roof.all[i].higher->position});
  }
  roof.walked = true;
  for (size_t i = 0; i < edges; ++i) {
    std::vector<DPoint3> face;
    roof.walked = WalkSkeletonFace(roof.all, static_cast<int>(i), face) && roof.walked;
    roof.faces.push_back(face);
  }
  return roof;
}

// Whether the roof has a line between the two plan points (either way round), with the given
// heights at its ends.
bool HasLine(const Roof& roof, Plan a, double heightA, Plan b, double heightB) {
  auto at = [](const DPoint3& p, Plan q, double h) {
    return std::abs(p.x - q.x) < 1e-6 && std::abs(p.z - q.z) < 1e-6 && std::abs(p.y - h) < 1e-6;
  };
  return std::any_of(roof.inner.begin(), roof.inner.end(), [&](const auto& line) {
    return (at(line.first, a, heightA) && at(line.second, b, heightB)) ||
           (at(line.first, b, heightB) && at(line.second, a, heightA));
  });
}

std::string Describe(const Roof& roof) {
  std::string text;
  for (const auto& [a, b] : roof.inner) {
    text += StringPrintf("(%g,%g,%g)-(%g,%g,%g) ", a.x, a.y, a.z, b.x, b.y, b.z);
  }
  return text;
}

// Every face closes, lies in the plane that rises from its edge at the edge's pitch, and the
// faces together cover the outline once.
void ExpectSoundRoof(const Roof& roof, const std::vector<CSkeletonPoint>& outline,
                     const std::string& name) {
  ASSERT_TRUE(roof.linked) << name;
  ASSERT_TRUE(roof.walked) << name;
  const std::vector<DPoint3> corners = Points(outline);
  const size_t n = corners.size();
  double covered = 0;
  for (size_t i = 0; i < n; ++i) {
    const std::vector<DPoint3>& face = roof.faces[i];
    const DPoint3& a = corners[i];
    const DPoint3& b = corners[(i + 1) % n];
    ASSERT_GE(face.size(), 3u) << name << " edge " << i;
    EXPECT_NEAR(face.front().x, a.x, 1e-9) << name << " edge " << i;
    EXPECT_NEAR(face.back().x, b.x, 1e-9) << name << " edge " << i;
    const double pitch = std::tan(std::clamp(outline[i].slope, 0.001, kPi / 2 - 0.001));
    // Events whose bisectors pass within the angle tolerance of a vertex snap to it, so
    // heights may stray by a little more than the tolerance times the outline's size.
    for (const DPoint3& p : face) {
      EXPECT_NEAR(p.y, pitch * LineDistance(p, a, b), 1e-3)
          << name << " edge " << i << " at (" << p.x << ", " << p.z << ")";
    }
    // Faces run anticlockwise in the chart, the outline clockwise.
    const double area = ChartArea(face);
    EXPECT_GT(area, -1e-9) << name << " edge " << i;
    covered += area;
  }
  const double expected = -ChartArea(corners);
  EXPECT_NEAR(covered, expected, 1e-6 * expected) << name;
}

// A skeleton line expected between two plan points, with its heights in units of the rise
// over 2 (every named shape below is 4 wide, so its ridges stand 2 × tan(pitch) high).
struct ExpectedLine {
  Plan a;
  double riseA;
  Plan b;
  double riseB;
};

struct ShapeCase {
  const char* name;
  std::vector<Plan> outline;
  std::vector<ExpectedLine> lines;  // all skeleton lines, besides the outline edges
};

Plan Turned(Plan p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.z * s + 3, p.x * s + p.z * c - 1};
}

// Each shape is also turned (by right angles among others, where edges come to lie along -x
// with the direction's sign at the mercy of rounding) and moved off the origin.
TEST(StraightSkeleton, NamedShapesGiveTheirRidgesHipsAndValleys) {
  const ShapeCase cases[] = {
      {"10 by 4 rectangle: hips to the ridge ends 2 inside the short sides, a level ridge",
       {{0, 0}, {0, 4}, {10, 4}, {10, 0}},
       {{{0, 0}, 0, {2, 2}, 1},
        {{0, 4}, 0, {2, 2}, 1},
        {{10, 0}, 0, {8, 2}, 1},
        {{10, 4}, 0, {8, 2}, 1},
        {{2, 2}, 1, {8, 2}, 1}}},
      {"square: four hips to the centre",
       {{0, 0}, {0, 4}, {4, 4}, {4, 0}},
       {{{0, 0}, 0, {2, 2}, 1},
        {{0, 4}, 0, {2, 2}, 1},
        {{4, 4}, 0, {2, 2}, 1},
        {{4, 0}, 0, {2, 2}, 1}}},
      {"L: a valley from the inner corner, two ridges and hipped arm ends",
       {{0, 0}, {0, 10}, {4, 10}, {4, 4}, {10, 4}, {10, 0}},
       {{{4, 4}, 0, {2, 2}, 1},
        {{0, 0}, 0, {2, 2}, 1},
        {{2, 2}, 1, {2, 8}, 1},
        {{2, 2}, 1, {8, 2}, 1},
        {{0, 10}, 0, {2, 8}, 1},
        {{4, 10}, 0, {2, 8}, 1},
        {{10, 4}, 0, {8, 2}, 1},
        {{10, 0}, 0, {8, 2}, 1}}},
      {"plus: four valleys and four ridges meet in the centre",
       {{-2, -6},
        {-2, -2},
        {-6, -2},
        {-6, 2},
        {-2, 2},
        {-2, 6},
        {2, 6},
        {2, 2},
        {6, 2},
        {6, -2},
        {2, -2},
        {2, -6}},
       {{{-2, -2}, 0, {0, 0}, 1},
        {{-2, 2}, 0, {0, 0}, 1},
        {{2, 2}, 0, {0, 0}, 1},
        {{2, -2}, 0, {0, 0}, 1},
        {{-4, 0}, 1, {0, 0}, 1},
        {{4, 0}, 1, {0, 0}, 1},
        {{0, -4}, 1, {0, 0}, 1},
        {{0, 4}, 1, {0, 0}, 1},
        {{-6, -2}, 0, {-4, 0}, 1},
        {{-6, 2}, 0, {-4, 0}, 1},
        {{6, -2}, 0, {4, 0}, 1},
        {{6, 2}, 0, {4, 0}, 1},
        {{-2, -6}, 0, {0, -4}, 1},
        {{2, -6}, 0, {0, -4}, 1},
        {{-2, 6}, 0, {0, 4}, 1},
        {{2, 6}, 0, {0, 4}, 1}}},
  };
  for (const ShapeCase& c : cases) {
    for (const double degrees : {0.0, 90.0, 180.0, 270.0, 33.0}) {
      const double turn = degrees * kDegree;
      const double slope = 35 * kDegree;
      const double rise = 2 * std::tan(slope);
      std::vector<Plan> points;
      for (Plan p : c.outline) points.push_back(Turned(p, turn));
      const auto outline = Outline(points, slope);
      CStraightSkeleton skeleton;
      const Roof roof = Build(skeleton, outline);
      const std::string name = StringPrintf("%s, turned %g", c.name, degrees);
      ExpectSoundRoof(roof, outline, name);
      EXPECT_EQ(roof.inner.size(), c.lines.size()) << name << ": " << Describe(roof);
      for (const ExpectedLine& line : c.lines) {
        EXPECT_TRUE(HasLine(roof, Turned(line.a, turn), line.riseA * rise, Turned(line.b, turn),
                            line.riseB * rise))
            << name << ": no line (" << line.a.x << ", " << line.a.z << ") to (" << line.b.x << ", "
            << line.b.z << ") among " << Describe(roof);
      }
    }
  }
}

TEST(StraightSkeleton, ListsOutlineEdgesFirstThenTheSkeletonRenumbered) {
  CStraightSkeleton skeleton;
  const Roof roof = Build(skeleton, Outline({{0, 0}, {0, 4}, {10, 4}, {10, 0}}, 0.5));
  ASSERT_EQ(roof.all.size(), 9u);
  for (size_t i = 0; i < roof.all.size(); ++i) EXPECT_EQ(roof.all[i].id, static_cast<int>(i));
  const Plan corners[] = {{0, 0}, {0, 4}, {10, 4}, {10, 0}};
  for (size_t i = 0; i < 4; ++i) {
    const CSkeletonLine& edge = roof.all[i];
    EXPECT_EQ(edge.lower->position.x, corners[i].x);
    EXPECT_EQ(edge.lower->position.z, corners[i].z);
    EXPECT_EQ(edge.higher->position.x, corners[(i + 1) % 4].x);
    EXPECT_EQ(edge.higher->position.z, corners[(i + 1) % 4].z);
  }
}

TEST(StraightSkeleton, OwnPitchesOnTheShortSidesMoveTheRidgeEnds) {
  struct Case {
    double longPitch, shortPitch;
  };
  for (const Case& c : {Case{30, 30}, Case{30, 60}, Case{30, 20}, Case{60, 45}, Case{20, 80}}) {
    const double p = c.longPitch * kDegree, q = c.shortPitch * kDegree;
    // Ridge ends 2 × tan(p) / tan(q) inside the short sides, at 2 × tan(p).
    const double inset = 2 * std::tan(p) / std::tan(q);
    const double h = 2 * std::tan(p);
    ASSERT_LT(inset, 5);
    const std::vector<CSkeletonPoint> outline = {
        {0, 0, 0, q}, {0, 0, 4, p}, {10, 0, 4, q}, {10, 0, 0, p}};
    CStraightSkeleton skeleton;
    const Roof roof = Build(skeleton, outline);
    const std::string name = StringPrintf("pitches %g and %g", c.longPitch, c.shortPitch);
    ExpectSoundRoof(roof, outline, name);
    EXPECT_EQ(roof.inner.size(), 5u) << name << ": " << Describe(roof);
    EXPECT_TRUE(HasLine(roof, {inset, 2}, h, {10 - inset, 2}, h)) << name << ": " << Describe(roof);
  }
}

// Random outlines round the origin, clockwise in the chart: convex ones on an ellipse, star
// shapes with mild dents and spiky ones; pitches all alike or each its own.
enum class Kind { kConvex, kDented, kSpiky };

std::vector<CSkeletonPoint> RandomOutline(std::mt19937& random, int count, Kind kind,
                                          bool ownPitches) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Decreasing angles with gaps below pi.
  std::vector<double> angles;
  for (int i = count; i > 0; --i) angles.push_back((i - 0.5 * unit(random)) * 2 * kPi / count);
  const double sharedPitch = (20 + 40 * unit(random)) * kDegree;
  std::vector<CSkeletonPoint> outline;
  for (double a : angles) {
    const double radius = kind == Kind::kConvex   ? 10
                          : kind == Kind::kDented ? 4 + 6 * unit(random)
                                                  : 1 + 9 * unit(random);
    const double pitch = ownPitches ? (20 + 40 * unit(random)) * kDegree : sharedPitch;
    outline.push_back({radius * 1.5 * std::cos(a), 0.0, radius * std::sin(a), pitch});
  }
  return outline;
}

TEST(StraightSkeleton, RandomOutlinesGiveFacesThatCoverThem) {
  const char* kindNames[] = {"convex", "dented", "spiky"};
  for (const Kind kind : {Kind::kConvex, Kind::kDented, Kind::kSpiky}) {
    for (const bool ownPitches : {false, true}) {
      for (int seed = 0; seed < 100; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed * 7 + static_cast<int>(kind) * 100003 +
                                                  (ownPitches ? 7777 : 0)));
        const int count = 3 + seed % 38;
        const auto outline = RandomOutline(random, count, kind, ownPitches);
        CStraightSkeleton skeleton;
        const Roof roof = Build(skeleton, outline);
        ExpectSoundRoof(
            roof, outline,
            StringPrintf("%s, %s pitches, seed %d, %d points", kindNames[static_cast<int>(kind)],
                         ownPitches ? "own" : "shared", seed, count));
      }
    }
  }
}

TEST(StraightSkeleton, HoleLeavesARidgeRingRoundIt) {
  // A 10 by 10 square with a 2 by 2 hole in its middle; the hole runs the other way round.
  std::vector<std::vector<CSkeletonPoint>> contours = {
      Outline({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 0.5),
      Outline({{4, 4}, {6, 4}, {6, 6}, {4, 6}}, 0.5)};
  CStraightSkeleton skeleton;
  skeleton.MakeSkeleton(contours);
  const std::vector<CSkeletonLine> lines = skeleton.MakeFaceLines(contours[0]);
  ASSERT_EQ(lines.size(), 20u);  // 8 edges, 8 diagonals, 4 ridges
  const double h = 2 * std::tan(0.5);
  const double corners[4][2] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  for (int edge = 0; edge < 4; ++edge) {
    std::vector<DPoint3> face;
    ASSERT_TRUE(WalkSkeletonFace(lines, edge, face)) << edge;
    ASSERT_EQ(face.size(), 4u) << edge;
    // A trapezoid from the edge up to the ridge ring at height h, 2 inside the edge.
    EXPECT_NEAR(face[0].x, corners[edge][0], 1e-9);
    EXPECT_NEAR(face[0].z, corners[edge][1], 1e-9);
    for (int k : {1, 2}) {
      EXPECT_NEAR(face[k].y, h, 1e-9) << edge;
      EXPECT_TRUE(std::abs(face[k].x - 2) < 1e-9 || std::abs(face[k].x - 8) < 1e-9) << edge;
      EXPECT_TRUE(std::abs(face[k].z - 2) < 1e-9 || std::abs(face[k].z - 8) < 1e-9) << edge;
    }
  }
}

TEST(StraightSkeleton, RejectsContoursItCannotBuildAndSaysSo) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::vector<std::vector<CSkeletonPoint>> contours;
    const char* log;
  };
  const Case cases[] = {
      {"two points", {{{0, 0, 0, 0.5}, {1, 0, 0, 0.5}}}, "fewer than three"},
      {"three points, two of them within the tolerance",
       {{{0, 0, 0, 0.5}, {0, 0, 4, 0.5}, {0, 0, 4.00001, 0.5}}},
       "fewer than three"},
      {"a hole of two points after a sound outline",
       {Outline({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, 0.5), {{1, 0, 1, 0.5}, {2, 0, 1, 0.5}}},
       "contour 1 has fewer than three"},
      {"a coordinate that is not a number",
       {{{0, 0, 0, 0.5}, {0, 0, nan, 0.5}, {4, 0, 4, 0.5}, {4, 0, 0, 0.5}}},
       "not finite"},
      {"an infinite pitch", {{{0, 0, 0, 0.5}, {0, 0, 4, inf}, {4, 0, 4, 0.5}}}, "not finite"},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<CSkeletonPoint>> contours = c.contours;
    LogCapture log;
    CStraightSkeleton skeleton;
    EXPECT_TRUE(skeleton.MakeSkeleton(contours).empty()) << c.name;
    EXPECT_TRUE(log.Contains(c.log)) << c.name;
    EXPECT_TRUE(skeleton.MakeFaceLines(contours[0]).empty()) << c.name;
  }
}

TEST(StraightSkeleton, CleansRepeatedPointsAndIgnoresContoursAfterAnEmptyOne) {
  const double slope = 0.6;
  const double h = 2 * std::tan(slope);
  // Repeats of a point (one within the tolerance) and a closing point equal to the first.
  std::vector<std::vector<CSkeletonPoint>> contours = {
      Outline({{0, 0}, {0, 0}, {0, 4}, {0.00002, 4}, {4, 4}, {4, 0}, {0, 0}}, slope),
      {},
      {{1, 0, 1, slope}}};
  CStraightSkeleton skeleton;
  const std::vector<CSkeletonLine>& lines = skeleton.MakeSkeleton(contours);
  EXPECT_FALSE(lines.empty());
  ASSERT_EQ(contours[0].size(), 4u);
  EXPECT_EQ(contours[0][1].z, 4);
  EXPECT_EQ(contours[0][2].x, 4);
  Roof roof;
  roof.all = skeleton.MakeFaceLines(contours[0]);
  for (size_t i = 4; i < roof.all.size(); ++i) {
    roof.inner.push_back({roof.all[i].lower->position, roof.all[i].higher->position});
  }
  EXPECT_EQ(roof.inner.size(), 4u) << Describe(roof);
  for (Plan corner : {Plan{0, 0}, Plan{0, 4}, Plan{4, 4}, Plan{4, 0}}) {
    EXPECT_TRUE(HasLine(roof, corner, 0, {2, 2}, h)) << Describe(roof);
  }
}

TEST(StraightSkeleton, ClampsFlatAndUprightPitchesAndKeepsNearlyStraightCorners) {
  struct Case {
    const char* name;
    std::vector<CSkeletonPoint> outline;
  };
  const double right = kPi / 2;
  const Case cases[] = {
      {"flat short sides", {{0, 0, 0, 0}, {0, 0, 4, 0.5}, {10, 0, 4, 0}, {10, 0, 0, 0.5}}},
      {"gable walls on the short sides",
       {{0, 0, 0, right}, {0, 0, 4, 0.5}, {10, 0, 4, right}, {10, 0, 0, 0.5}}},
      {"a negative pitch", {{0, 0, 0, -0.3}, {0, 0, 4, 0.5}, {10, 0, 4, 0.5}, {10, 0, 0, 0.5}}},
      {"a point on a side", Outline({{0, 0}, {0, 4}, {5, 4}, {10, 4}, {10, 0}}, 0.5)},
      {"a corner bent by a millionth",
       {{0, 0, 0, 0.5}, {0, 0, 4, 0.5}, {5, 0, 4.000001, 0.5}, {10, 0, 4, 0.5}, {10, 0, 0, 0.5}}},
      {"a long side in three nearly straight pieces",
       {{0, 0, 0, 0.5},
        {0, 0, 4, 0.5},
        {3, 0, 4.0001, 0.4},
        {7, 0, 3.9999, 0.6},
        {10, 0, 4, 0.5},
        {10, 0, 0, 0.5}}},
  };
  for (const Case& c : cases) {
    CStraightSkeleton skeleton;
    ExpectSoundRoof(Build(skeleton, c.outline), c.outline, c.name);
  }
}

TEST(StraightSkeleton, SelfCrossingOutlinesEndWithoutHanging) {
  // A bow tie, then point soups that cross themselves every which way: each run must end, with
  // or without lines; a runaway is cut off with a log line.
  std::vector<std::vector<CSkeletonPoint>> bowTie = {
      Outline({{0, 0}, {0, 4}, {4, 0}, {4, 4}}, 0.5)};
  CStraightSkeleton skeleton;
  skeleton.MakeSkeleton(bowTie);
  skeleton.MakeFaceLines(bowTie[0]);
  std::mt19937 random(99);
  std::uniform_real_distribution<double> coordinate(-10, 10);
  LogCapture log;
  for (int run = 0; run < 200; ++run) {
    std::vector<std::vector<CSkeletonPoint>> soup(1);
    for (int i = 0; i < 3 + run % 40; ++i) {
      soup[0].push_back({coordinate(random), 0, coordinate(random), 0.3 + 0.3 * (run % 3)});
    }
    skeleton.MakeSkeleton(soup);
    skeleton.MakeFaceLines(soup[0]);
  }
  EXPECT_TRUE(log.Contains("gave up"));
}

TEST(StraightSkeleton, FaceLinesNeedTheOutlineTheSkeletonWasMadeOf) {
  std::vector<std::vector<CSkeletonPoint>> contours = {
      Outline({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, 0.5)};
  CStraightSkeleton skeleton;
  skeleton.MakeSkeleton(contours);
  EXPECT_TRUE(skeleton.MakeFaceLines(Outline({{0, 0}, {0, 4}, {4, 5}, {4, 0}}, 0.5)).empty());
  std::vector<DPoint3> face;
  EXPECT_FALSE(WalkSkeletonFace({}, 0, face));
}

}  // namespace
}  // namespace caldrix
