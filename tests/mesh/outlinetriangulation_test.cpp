#include "mesh/outlinetriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/math/dpoint3.h"
#include "platform/tessellator.h"

namespace caldrix {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// What the system tessellator gives for the outline with the polygon tessellator's settings.
platform::TessResult RunTessellator(const std::vector<std::vector<Point3>>& contours) {
  std::vector<platform::TessPoint> points;
  std::vector<size_t> sizes;
  for (const std::vector<Point3>& contour : contours) {
    for (const Point3& p : contour) points.push_back({p.x, p.y, p.z});
    sizes.push_back(contour.size());
  }
  platform::TessOptions options;
  options.windingRule = platform::TessWindingRule::kNonZero;
  options.output = platform::TessOutput::kTriangles;
  platform::TessResult result;
  EXPECT_EQ(platform::Tessellate(points, sizes, options, result), platform::TessStatus::kOk);
  return result;
}

std::vector<uint32_t> TessellatorTriangles(const std::vector<std::vector<Point3>>& contours) {
  const platform::TessResult result = RunTessellator(contours);
  EXPECT_TRUE(result.created.empty()) << "simple contours need no new points";
  return result.triangles;
}

DPoint3 TriangleNormal(const std::vector<Point3>& points, uint32_t a, uint32_t b, uint32_t c) {
  const DPoint3 pa = ToDPoint3(points[a]);
  return Cross(ToDPoint3(points[b]) - pa, ToDPoint3(points[c]) - pa);
}

// How many triangles cover the point (x, y) of the plane that drops `axis`.
int Cover(const std::vector<Point3>& points, const std::vector<uint32_t>& triangles, int axis,
          double x, double y) {
  auto at = [&](uint32_t i) {
    const double c[3] = {points[i].x, points[i].y, points[i].z};
    return std::pair<double, double>{c[(axis + 1) % 3], c[(axis + 2) % 3]};
  };
  int count = 0;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const auto [ax, ay] = at(triangles[t]);
    const auto [bx, by] = at(triangles[t + 1]);
    const auto [cx, cy] = at(triangles[t + 2]);
    const double d1 = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    const double d2 = (cx - bx) * (y - by) - (cy - by) * (x - bx);
    const double d3 = (ax - cx) * (y - cy) - (ay - cy) * (x - cx);
    if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) ++count;
  }
  return count;
}

// The quick triangulation must cover what the tessellator covers, with the same total area
// and the same facing, over the same points. Returns whether it took the contours.
bool ExpectSameAsTessellator(const std::vector<std::vector<Point3>>& contours,
                             const std::string& name) {
  std::vector<int32_t> indices;
  if (!TriangulateSimpleOutline(contours.data(), static_cast<int>(contours.size()), indices)) {
    return false;
  }
  std::vector<Point3> outline;
  for (const std::vector<Point3>& contour : contours) {
    outline.insert(outline.end(), contour.begin(), contour.end());
  }
  const std::vector<uint32_t> quick(indices.begin(), indices.end());
  const std::vector<uint32_t> expected = TessellatorTriangles(contours);
  EXPECT_EQ(quick.size() % 3, 0u) << name;
  DPoint3 facing{};
  double expectedArea = 0, area = 0;
  for (size_t t = 0; t < expected.size(); t += 3) {
    const DPoint3 n = TriangleNormal(outline, expected[t], expected[t + 1], expected[t + 2]);
    facing = facing + n;
    expectedArea += std::sqrt(Dot(n, n)) / 2;
  }
  // The projection the tessellator uses: along the largest axis of the facing.
  const double f[3] = {std::fabs(facing.x), std::fabs(facing.y), std::fabs(facing.z)};
  const int axis = f[1] > f[0] ? (f[2] > f[1] ? 2 : 1) : (f[2] > f[0] ? 2 : 0);
  const auto projectedArea = [&](const std::vector<uint32_t>& triangles) {
    double sum = 0;
    for (size_t t = 0; t < triangles.size(); t += 3) {
      const DPoint3 n = TriangleNormal(outline, triangles[t], triangles[t + 1], triangles[t + 2]);
      const double c[3] = {n.x, n.y, n.z};
      sum += std::fabs(c[axis]) / 2;
    }
    return sum;
  };
  for (size_t t = 0; t < quick.size(); t += 3) {
    EXPECT_LT(quick[t], outline.size()) << name;
    const DPoint3 n = TriangleNormal(outline, quick[t], quick[t + 1], quick[t + 2]);
    area += std::sqrt(Dot(n, n)) / 2;
    EXPECT_GE(Dot(n, facing), 0.0) << name << ": triangle " << t / 3 << " faces the other way";
  }
  const double expectedProjected = projectedArea(expected);
  EXPECT_NEAR(projectedArea(quick), expectedProjected, 1e-9 * expectedProjected) << name;
  // Off the plane only by the rounding of float positions, so the areas agree closely too.
  EXPECT_NEAR(area, expectedArea, 1e-3 * expectedArea) << name;
  // Coverage, point by point, in that projection.
  double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
  for (const Point3& p : outline) {
    const double c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], c[(axis + 1 + k) % 3]);
      hi[k] = std::max(hi[k], c[(axis + 1 + k) % 3]);
    }
  }
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(0, 1);
  for (int s = 0; s < 300; ++s) {
    const double x = lo[0] + (hi[0] - lo[0]) * u(random);
    const double y = lo[1] + (hi[1] - lo[1]) * u(random);
    const int expectedCover = Cover(outline, expected, axis, x, y);
    EXPECT_LE(expectedCover, 1) << name;
    EXPECT_EQ(Cover(outline, quick, axis, x, y), expectedCover) << name << " at " << x << " " << y;
  }
  return true;
}

bool ExpectSameAsTessellator(const std::vector<Point3>& outline, const std::string& name) {
  return ExpectSameAsTessellator(std::vector<std::vector<Point3>>{outline}, name);
}

// Turns a ground outline (x, z) into the plane with unit normal n through `origin`.
std::vector<Point3> IntoPlane(const std::vector<Point3>& ground, const DPoint3& n,
                              const DPoint3& origin) {
  DPoint3 u = std::fabs(n.x) < 0.9 ? Cross(n, DPoint3{1, 0, 0}) : Cross(n, DPoint3{0, 1, 0});
  u = u * (1 / std::sqrt(Dot(u, u)));
  const DPoint3 v = Cross(n, u);
  std::vector<Point3> out;
  for (const Point3& p : ground) out.push_back(ToPoint3(origin + u * p.x + v * p.z));
  return out;
}

std::vector<Point3> RoughStar(std::mt19937& random, int count, bool clockwise) {
  std::uniform_real_distribution<float> radius(0.3f, 1.0f);
  std::vector<Point3> star;
  for (int i = 0; i < count; ++i) {
    const double a = (clockwise ? -kTwoPi : kTwoPi) * i / count;
    const float r = 100 * radius(random);
    star.push_back({r * static_cast<float>(std::cos(a)), 0, r * static_cast<float>(std::sin(a))});
  }
  return star;
}

// A thick spiral: out along one arm, back along another a little farther out.
std::vector<Point3> Spiral(double turns, int perTurn) {
  std::vector<Point3> inner, outer;
  const int steps = static_cast<int>(turns * perTurn);
  for (int i = 0; i <= steps; ++i) {
    const double a = kTwoPi * i / perTurn;
    const double r = 10 + 8 * a / kTwoPi;
    inner.push_back({static_cast<float>(r * std::cos(a)), 0, static_cast<float>(r * std::sin(a))});
    outer.push_back(
        {static_cast<float>((r + 5) * std::cos(a)), 0, static_cast<float>((r + 5) * std::sin(a))});
  }
  inner.insert(inner.end(), outer.rbegin(), outer.rend());
  return inner;
}

// A comb on whole numbers: a straight back with many points on it and teeth of random heights,
// so that many points line up along the back and across the teeth.
std::vector<Point3> Comb(std::mt19937& random, int teeth) {
  std::uniform_int_distribution<int> height(1, 6);
  std::vector<Point3> comb;
  for (int x = 0; x <= 2 * teeth; ++x) comb.push_back({static_cast<float>(x), 0, 0});
  for (int t = teeth - 1; t >= 0; --t) {
    const float h = static_cast<float>(height(random));
    comb.push_back({2.0f * t + 2, 0, h});
    comb.push_back({2.0f * t + 1, 0, h});
    comb.push_back({2.0f * t + 1, 0, 1});
    comb.push_back({2.0f * t, 0, 1});
  }
  comb.pop_back();  // (0, 1) then runs straight down to (0, 0)
  comb.push_back({0, 0, 1});
  return comb;
}

TEST(TriangulateSimpleOutline, CoversWhatTheTessellatorCoversFacingTheSameWay) {
  std::mt19937 random(99);
  int taken = 0;
  for (int count : {3, 4, 5, 7, 12, 40, 150, 600}) {
    for (bool clockwise : {false, true}) {
      taken += ExpectSameAsTessellator(RoughStar(random, count, clockwise), "star");
    }
  }
  taken += ExpectSameAsTessellator(Spiral(3.5, 40), "spiral");
  std::vector<Point3> spiral = Spiral(2.25, 17);
  std::reverse(spiral.begin(), spiral.end());
  taken += ExpectSameAsTessellator(spiral, "reversed spiral");
  for (int teeth : {1, 2, 5, 20}) taken += ExpectSameAsTessellator(Comb(random, teeth), "comb");
  // Tilted planes, far from the origin too.
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int k = 0; k < 24; ++k) {
    DPoint3 n{unit(random), unit(random), unit(random)};
    n = n * (1 / std::sqrt(Dot(n, n)));
    const DPoint3 origin = DPoint3{unit(random), unit(random), unit(random)} * (k < 12 ? 1.0 : 1e4);
    const std::vector<Point3> ground = k % 2 ? RoughStar(random, 60, k % 4 == 1) : Comb(random, 6);
    taken += ExpectSameAsTessellator(IntoPlane(ground, n, origin), "tilted");
  }
  EXPECT_GT(taken, 36);
}

// A rough star with rough holes on a ring inside it, wound against it, and islands wound with it
// inside every other hole.
std::vector<std::vector<Point3>> StarWithHoles(std::mt19937& random, int count, int holes,
                                               bool clockwise) {
  std::vector<std::vector<Point3>> contours = {RoughStar(random, count, clockwise)};
  for (int h = 0; h < holes; ++h) {
    const double a = kTwoPi * h / holes;
    const float cx = 20 * static_cast<float>(std::cos(a)),
                cz = 20 * static_cast<float>(std::sin(a));
    const float scale = 0.06f * 6 / static_cast<float>(std::max(holes, 6));
    for (int ring = 0; ring < (h % 2 ? 2 : 1); ++ring) {
      std::vector<Point3> hole = RoughStar(random, 5 + 3 * h, clockwise != (ring == 0));
      const float s = ring == 0 ? scale : scale * 0.25f;
      for (Point3& p : hole) p = {cx + s * p.x, 0, cz + s * p.z};
      contours.push_back(hole);
    }
  }
  return contours;
}

TEST(TriangulateSimpleOutline, CoversOutlinesWithHolesAsTheTessellatorDoes) {
  std::mt19937 random(31);
  std::vector<Point3> square = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
  std::vector<Point3> hole = {{1, 0, 1}, {1, 0, 2}, {2, 0, 2}, {2, 0, 1}};
  EXPECT_TRUE(ExpectSameAsTessellator({square, hole}, "square with a hole"));
  EXPECT_TRUE(ExpectSameAsTessellator({{}, hole, {}, square}, "hole first"));
  EXPECT_TRUE(ExpectSameAsTessellator({square, {{10, 0, 0}, {14, 0, 0}, {14, 0, 4}}}, "apart"));
  for (bool clockwise : {false, true}) {
    for (int holes : {1, 3, 8}) {
      EXPECT_TRUE(ExpectSameAsTessellator(StarWithHoles(random, 80, holes, clockwise), "star"));
    }
  }
  const std::vector<std::vector<Point3>> star = StarWithHoles(random, 60, 4, false);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int k = 0; k < 6; ++k) {
    DPoint3 n{unit(random), unit(random), unit(random)};
    n = n * (1 / std::sqrt(Dot(n, n)));
    std::vector<std::vector<Point3>> tilted;
    for (const auto& contour : star) tilted.push_back(IntoPlane(contour, n, {1e3, 0, 0}));
    ExpectSameAsTessellator(tilted, "tilted star");
  }
}

// Two edges of an outline that cross, with a small hole between them until a little before:
// they are never neighbours along the sweep until the hole's edges have left it.
const std::vector<std::vector<Point3>> kCrossingBeyondAHole = {
    {{0, 0, 0}, {10, 0, 10}, {12, 0, 11}, {2, 0, 10}, {10, 0, 2}, {12, 0, -1}},
    {{1, 0, 5}, {3, 0, 5.5f}, {3, 0, 4.5f}}};

TEST(TriangulateSimpleOutline, LeavesEverythingElseToTheTessellator) {
  std::mt19937 random(5);
  std::vector<int32_t> indices;
  const std::vector<Point3> square = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
  struct Case {
    const char* name;
    std::vector<std::vector<Point3>> contours;
  };
  const Case cases[] = {
      {"bow tie", {{{0, 0, 0}, {2, 0, 2}, {2, 0, 0}, {0, 0, 2}}}},
      {"pentagram", {[] {
         std::vector<Point3> p;
         for (int i = 0; i < 5; ++i) {
           const double a = kTwoPi * 2 * i / 5;
           p.push_back({static_cast<float>(std::cos(a)), 0, static_cast<float>(std::sin(a))});
         }
         return p;
       }()}},
      {"repeated point", {{{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}}},
      {"pinched", {{{0, 0, 0}, {4, 0, 0}, {2, 0, 2}, {4, 0, 4}, {0, 0, 4}, {2, 0, 2}}}},
      {"point on an edge", {{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {2, 0, 0}, {0, 0, 4}}}},
      {"folds back", {{{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {2, 0, 4}}}},
      {"flat", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}},
      {"two points", {{{0, 0, 0}, {1, 0, 0}}}},
      // Inside a hole wound with its outline the rings wind twice: filled, but no boundary.
      {"hole wound with the outline", {square, {{1, 0, 1}, {2, 0, 1}, {2, 0, 2}, {1, 0, 2}}}},
      {"hole crossing the outline", {square, {{3, 0, 1}, {3, 0, 2}, {5, 0, 2}, {5, 0, 1}}}},
      {"hole touching the outline", {square, {{4, 0, 2}, {3, 0, 1}, {3, 0, 3}}}},
      {"hole on the outline", {square, {{0, 0, 0}, {1, 0, 2}, {2, 0, 1}}}},
      {"overlapping outlines", {square, {{2, 0, 2}, {6, 0, 2}, {6, 0, 6}, {2, 0, 6}}}},
      {"crossing apart from a hole between", kCrossingBeyondAHole},
      {"two-point hole", {square, {{1, 0, 1}, {2, 0, 2}}}},
      {"not finite", {{{0, 0, 0}, {NAN, 0, 0}, {1, 0, 1}}}},
      // Diagonal plane: the tessellator's choice of projection could go either way.
      {"diagonal", {{{0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 0, 1}}}},
      // Far from flat.
      {"twisted", {{{0, 0, 0}, {4, 3, 0}, {4, 0, 4}, {0, 3, 4}}}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(
        TriangulateSimpleOutline(c.contours.data(), static_cast<int>(c.contours.size()), indices))
        << c.name;
  }
  // Empty contours around a single outline are passed over, and the indices count them.
  const std::vector<std::vector<Point3>> padded = {{}, square, {}};
  ASSERT_TRUE(TriangulateSimpleOutline(padded.data(), 3, indices));
  EXPECT_EQ(indices.size(), 6u);
  EXPECT_FALSE(TriangulateSimpleOutline(nullptr, 0, indices));
}

// The triangles over their own points, and the plane's axis to drop: the tessellator's for the
// outline, and ours (input points, then the points made where edges cross).
struct CoverOf {
  std::vector<Point3> points;
  std::vector<uint32_t> triangles;
};

double ProjectedArea(const CoverOf& cover, int axis) {
  double sum = 0;
  for (size_t t = 0; t + 2 < cover.triangles.size(); t += 3) {
    const DPoint3 n = TriangleNormal(cover.points, cover.triangles[t], cover.triangles[t + 1],
                                     cover.triangles[t + 2]);
    const double c[3] = {n.x, n.y, n.z};
    sum += std::fabs(c[axis]) / 2;
  }
  return sum;
}

// Our triangulation of any outline must cover exactly what the tessellator covers (once at
// each place), facing its way. Returns whether it took the contours.
bool ExpectSameCoverAsTessellator(const std::vector<std::vector<Point3>>& contours,
                                  const std::string& name, int samples = 400) {
  CoverOf ours;
  std::vector<int32_t> indices;
  std::vector<Point3> made;
  if (!TriangulateOutline(contours.data(), static_cast<int>(contours.size()), indices, made)) {
    EXPECT_TRUE(indices.empty() && made.empty()) << name;
    return false;
  }
  for (const std::vector<Point3>& contour : contours) {
    ours.points.insert(ours.points.end(), contour.begin(), contour.end());
  }
  ours.points.insert(ours.points.end(), made.begin(), made.end());
  ours.triangles.assign(indices.begin(), indices.end());
  for (const uint32_t v : ours.triangles) EXPECT_LT(v, ours.points.size()) << name;

  CoverOf theirs;
  const platform::TessResult result = RunTessellator(contours);
  for (const platform::TessPoint& p : result.vertices) {
    theirs.points.push_back(
        {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
  }
  theirs.triangles = result.triangles;

  DPoint3 facing{};
  for (size_t t = 0; t + 2 < theirs.triangles.size(); t += 3) {
    facing = facing + TriangleNormal(theirs.points, theirs.triangles[t], theirs.triangles[t + 1],
                                     theirs.triangles[t + 2]);
  }
  const double f[3] = {std::fabs(facing.x), std::fabs(facing.y), std::fabs(facing.z)};
  const int axis = f[1] > f[0] ? (f[2] > f[1] ? 2 : 1) : (f[2] > f[0] ? 2 : 0);
  for (size_t t = 0; t + 2 < ours.triangles.size(); t += 3) {
    const DPoint3 n = TriangleNormal(ours.points, ours.triangles[t], ours.triangles[t + 1],
                                     ours.triangles[t + 2]);
    EXPECT_GE(Dot(n, facing), 0.0) << name << ": triangle " << t / 3 << " faces the other way";
  }
  const double expected = ProjectedArea(theirs, axis);
  EXPECT_NEAR(ProjectedArea(ours, axis), expected, 1e-6 * expected) << name;
  double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
  for (const Point3& p : theirs.points) {
    const double c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], c[(axis + 1 + k) % 3]);
      hi[k] = std::max(hi[k], c[(axis + 1 + k) % 3]);
    }
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<double> u(0, 1);
  for (int s = 0; s < samples; ++s) {
    const double x = lo[0] + (hi[0] - lo[0]) * u(random);
    const double y = lo[1] + (hi[1] - lo[1]) * u(random);
    EXPECT_EQ(Cover(ours.points, ours.triangles, axis, x, y),
              Cover(theirs.points, theirs.triangles, axis, x, y))
        << name << " at " << x << " " << y;
  }
  return true;
}

// A gently waved ring of `count` points about (cx, cz), anticlockwise seen from +y unless
// `clockwise`.
std::vector<Point3> WavedRing(int count, float cx, float cz, float radius, bool clockwise) {
  std::vector<Point3> ring;
  for (int i = 0; i < count; ++i) {
    const double a = (clockwise ? -kTwoPi : kTwoPi) * i / count;
    const double r = radius * (0.9 + 0.1 * std::sin(5 * a));
    ring.push_back(
        {cx + static_cast<float>(r * std::cos(a)), 0, cz + static_cast<float>(r * std::sin(a))});
  }
  return ring;
}

TEST(TriangulateOutline, CoversCrossingTouchingAndOverlappingContoursAsTheTessellatorDoes) {
  const std::vector<Point3> square = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
  std::vector<Point3> pentagram;
  for (int i = 0; i < 5; ++i) {
    const double a = kTwoPi * 2 * i / 5;
    pentagram.push_back({static_cast<float>(std::cos(a)), 0, static_cast<float>(std::sin(a))});
  }
  struct Case {
    const char* name;
    std::vector<std::vector<Point3>> contours;
  };
  const Case cases[] = {
      {"pentagram", {pentagram}},
      {"repeated point", {{{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}}},
      {"pinched", {{{0, 0, 0}, {4, 0, 0}, {2, 0, 2}, {4, 0, 4}, {0, 0, 4}, {2, 0, 2}}}},
      {"point on an edge", {{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {2, 0, 0}, {0, 0, 4}}}},
      {"folds back", {{{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {2, 0, 4}}}},
      {"hole wound with the outline", {square, {{1, 0, 1}, {2, 0, 1}, {2, 0, 2}, {1, 0, 2}}}},
      {"hole crossing the outline", {square, {{3, 0, 1}, {3, 0, 2}, {5, 0, 2}, {5, 0, 1}}}},
      {"hole touching the outline", {square, {{4, 0, 2}, {3, 0, 1}, {3, 0, 3}}}},
      {"hole on the outline", {square, {{0, 0, 0}, {1, 0, 2}, {2, 0, 1}}}},
      {"hole touching itself",
       {square, {{2, 0, 2}, {1, 0, 1}, {1, 0, 3}, {2, 0, 2}, {3, 0, 3}, {3, 0, 1}}}},
      {"two holes touching",
       {square, {{2, 0, 2}, {1, 0, 1}, {1, 0, 3}}, {{2, 0, 2}, {3, 0, 3}, {3, 0, 1}}}},
      {"overlapping outlines", {square, {{2, 0, 2}, {6, 0, 2}, {6, 0, 6}, {2, 0, 6}}}},
      {"outlines sharing an edge", {square, {{4, 0, 0}, {8, 0, 0}, {8, 0, 4}, {4, 0, 4}}}},
      {"hole along the outline", {square, {{0, 0, 1}, {0, 0, 3}, {1, 0, 3}, {1, 0, 1}}}},
      {"crossing apart from a hole between", kCrossingBeyondAHole},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ExpectSameCoverAsTessellator(c.contours, c.name)) << c.name;
  }
  // Long ones, wound either way: an outline with a hole across its edge, a hole that touches
  // itself, and two outlines overlapping.
  for (bool clockwise : {false, true}) {
    const std::vector<Point3> outline = WavedRing(1500, 0, 0, 100, clockwise);
    EXPECT_TRUE(ExpectSameCoverAsTessellator({outline, WavedRing(500, 90, 0, 30, !clockwise)},
                                             "a hole across the edge"));
    std::vector<Point3> touching = WavedRing(400, -30, 0, 20, !clockwise);
    const std::vector<Point3> other = WavedRing(400, 10, 0, 20, !clockwise);
    // Both loops pass through the point between them.
    touching[0] = {-10, 0, 0};
    touching.push_back({-10, 0, 0});
    for (size_t i = 0; i < other.size(); ++i) touching.push_back(other[(i + 200) % other.size()]);
    touching.back() = {-10, 0, 0};
    EXPECT_TRUE(ExpectSameCoverAsTessellator({outline, touching}, "a hole touching itself"));
    EXPECT_TRUE(ExpectSameCoverAsTessellator({outline, WavedRing(1500, 60, 30, 100, clockwise)},
                                             "overlapping outlines"));
  }
}

// Jagged outlines with holes, short and long (the sweep keeps its edges differently by
// length): taken as they are when simple; never taken as simple, but covered as the
// tessellator covers them, when the outline touches itself, a hole runs with the outline or a
// hole lies across the outline's edge.
TEST(TriangulateOutline, JaggedOutlinesWithHolesOfAnyLengthTakenAsSimpleOnlyWhenSimple) {
  struct Case {
    const char* name;
    std::vector<std::vector<Point3>> contours;
  };
  std::mt19937 random(2027);
  for (int count : {700, 3000}) {
    for (bool clockwise : {false, true}) {
      const std::vector<std::vector<Point3>> contours = StarWithHoles(random, count, 8, clockwise);
      const std::string size = std::to_string(count) + (clockwise ? " clockwise" : "");
      EXPECT_TRUE(ExpectSameAsTessellator(contours, "star with holes " + size));
      const size_t at = static_cast<size_t>(count) / 3;
      std::vector<std::vector<Point3>> pinched = contours, withOutline = contours,
                                       across = contours;
      // The third point of a run moved onto the first: a small loop touching the rest there.
      pinched[0][at + 2] = pinched[0][at];
      std::reverse(withOutline[5].begin(), withOutline[5].end());
      // Centred on a point of the outline, whose edges there leave the hole.
      Point3 centre{};
      for (const Point3& p : across[5]) centre = centre + p * (1.0f / across[5].size());
      for (Point3& p : across[5]) p = p - centre + across[0][at];
      const Case cases[] = {
          {"outline touching itself", pinched},
          {"hole wound with the outline", withOutline},
          {"hole across the outline", across},
      };
      for (const Case& c : cases) {
        std::vector<int32_t> indices;
        EXPECT_FALSE(TriangulateSimpleOutline(c.contours.data(),
                                              static_cast<int>(c.contours.size()), indices))
            << c.name << " " << size;
        EXPECT_TRUE(ExpectSameCoverAsTessellator(c.contours, c.name + (" " + size)));
      }
    }
  }
}

TEST(TriangulateOutline, LeavesTheRestToTheTessellator) {
  std::vector<int32_t> indices;
  std::vector<Point3> made;
  struct Case {
    const char* name;
    std::vector<std::vector<Point3>> contours;
  };
  const Case cases[] = {
      {"flat", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}},
      {"two points", {{{0, 0, 0}, {1, 0, 0}}}},
      {"not finite", {{{0, 0, 0}, {NAN, 0, 0}, {1, 0, 1}}}},
      {"diagonal", {{{0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 0, 1}}}},
      {"twisted", {{{0, 0, 0}, {4, 3, 0}, {4, 0, 4}, {0, 3, 4}}}},
      // Its two loops wind against each other: no area in all, so no facing to go by.
      {"bow tie", {{{0, 0, 0}, {2, 0, 2}, {2, 0, 0}, {0, 0, 2}}}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(
        TriangulateOutline(c.contours.data(), static_cast<int>(c.contours.size()), indices, made))
        << c.name;
    EXPECT_TRUE(indices.empty() && made.empty()) << c.name;
  }
}

}  // namespace
}  // namespace caldrix
