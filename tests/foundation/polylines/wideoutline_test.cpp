#include "foundation/polylines/wideoutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <vector>

#include "foundation/boundaryedges.h"
#include "foundation/log.h"
#include "foundation/pointexpect.h"
#include "platform/tessellator.h"

namespace caldrix {
namespace {

using test::ExpectNear3;

// Signed area sum of x[i]*z[i+1] - x[i+1]*z[i], halved: negative for positive winding.
double OutlineSignedArea(const std::vector<Point3>& c) {
  double sum = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Point3& a = c[i];
    const Point3& b = c[(i + 1) % c.size()];
    sum += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
  }
  return sum / 2;
}

// The area the contours enclose, holes (the other orientation) subtracted.
double OutlineRegionArea(const std::vector<std::vector<Point3>>& contours) {
  double area = 0;
  for (const auto& c : contours) area -= OutlineSignedArea(c);
  return area;
}

bool OutlineContains(const std::vector<Point3>& points, const Point3& p) {
  return std::any_of(points.begin(), points.end(),
                     [&](const Point3& q) { return Point3::IsNear(p, q, 1e-3f); });
}

TEST(BuildEdgesFromCenterlineTest, StraightLineGivesARectangle) {
  std::vector<Point3> outline;
  std::vector<int32_t> types;
  BuildEdgesFromCenterline({{0, 5, 0}, {10, 5, 0}}, {1, 1}, outline, types, {2, 2});
  const std::vector<Point3> expected = {{0, 5, 1}, {10, 5, 1}, {10, 5, -1}, {0, 5, -1}};
  ASSERT_EQ(outline.size(), 4u);
  for (size_t i = 0; i < 4; ++i) ExpectNear3(outline[i], expected[i]);
  EXPECT_EQ(types, (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(BuildEdgesFromCenterlineTest, CornersAndTurns) {
  struct Case {
    const char* name;
    std::vector<Point3> line;
    float expectedOffset;  // distance of the middle point's offsets from it
  };
  const float h = 1.0f;
  const std::vector<Case> cases = {
      {"right angle", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, std::sqrt(2.0f) * h},
      {"very sharp turn", {{0, 0, 0}, {10, 0, 0}, {0, 0, 0.01f}}, 32 * h},
      {"exact reversal", {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, 0.0f},
  };
  for (const Case& c : cases) {
    std::vector<Point3> outline;
    std::vector<int32_t> types;
    BuildEdgesFromCenterline(c.line, {1, 1, 1}, outline, types, {2 * h, 2 * h, 2 * h});
    ASSERT_EQ(outline.size(), 6u) << c.name;
    const Point3 d = outline[1] - c.line[1];
    EXPECT_NEAR(std::sqrt(Dot(d, d)), c.expectedOffset, 1e-3f) << c.name;
    const Point3 e = outline[4] - c.line[1];
    EXPECT_NEAR(std::sqrt(Dot(e, e)), c.expectedOffset, 1e-3f) << c.name;
    EXPECT_EQ(types, (std::vector<int32_t>{0, 1, 0, 0, 1, 0})) << c.name;
  }
}

TEST(BuildEdgesFromCenterlineTest, NearPointsGoWithTheirTypesAndWidths) {
  std::vector<Point3> outline;
  std::vector<int32_t> types;
  BuildEdgesFromCenterline({{0, 0, 0}, {0.05f, 0, 0}, {10, 0, 0}, {10.05f, 0, 0}}, {0, 7, 8, 9},
                           outline, types, {2, 4, 6, 8});
  // Point 1 goes (near point 0), then point 2 (near the end, which stays).
  ASSERT_EQ(outline.size(), 4u);
  ExpectNear3(outline[0], {0, 0, 1});
  ExpectNear3(outline[1], {10.05f, 0, 4});
  EXPECT_EQ(types, (std::vector<int32_t>{0, 0, 0, 0}));

  BuildEdgesFromCenterline({{0, 0, 0}}, {0}, outline, types, {2});
  EXPECT_TRUE(outline.empty());
  EXPECT_TRUE(types.empty());
  // Missing widths count as 0: the sides fall on the line.
  BuildEdgesFromCenterline({{0, 0, 0}, {10, 0, 0}}, {}, outline, types, {});
  ASSERT_EQ(outline.size(), 4u);
  ExpectNear3(outline[0], {0, 0, 0});
}

class WideOutlineTest : public ::testing::Test {
 protected:
  std::vector<std::vector<Point3>> outlines_;
  std::vector<Point3> along_, against_;

  void Build(const std::vector<Point3>& line, float width, const std::vector<uint8_t>& flags,
             bool closed) {
    BuildWideOutline(line, width, flags, outlines_, along_, against_, closed);
    EXPECT_EQ(along_.size(), against_.size());
  }
};

TEST_F(WideOutlineTest, StraightLine) {
  Build({{0, 0, 0}, {10, 0, 0}}, 2.0f, {}, false);
  ASSERT_EQ(outlines_.size(), 1u);
  EXPECT_EQ(outlines_[0].size(), 4u);
  EXPECT_NEAR(OutlineRegionArea(outlines_), 20.0, 1e-3);
  EXPECT_EQ(along_, (std::vector<Point3>{{0, 0, 1}, {10, 0, 1}}));
  EXPECT_EQ(against_, (std::vector<Point3>{{0, 0, -1}, {10, 0, -1}}));
}

TEST_F(WideOutlineTest, MitredRightAngle) {
  Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 2.0f, {0, 1, 0}, false);
  ASSERT_EQ(outlines_.size(), 1u);
  // An L of arms 11 x 2 and 2 x 9: the detour through the centre line is merged away.
  EXPECT_NEAR(OutlineRegionArea(outlines_), 40.0, 1e-3);
  EXPECT_EQ(outlines_[0].size(), 6u);
  EXPECT_TRUE(OutlineContains(outlines_[0], {11, 0, -1}));  // the one mitre point
  EXPECT_TRUE(OutlineContains(outlines_[0], {9, 0, 1}));    // the inner crossing
  EXPECT_EQ(along_, (std::vector<Point3>{{0, 0, 1}, {9, 0, 1}, {9, 0, 10}}));
  EXPECT_EQ(against_, (std::vector<Point3>{{0, 0, -1}, {11, 0, -1}, {11, 0, 10}}));
}

TEST_F(WideOutlineTest, RoundRightAngle) {
  Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 2.0f, {0, 0, 0}, false);
  ASSERT_EQ(outlines_.size(), 1u);
  // The outer edge carries an arc of 18 points of radius 1 about the corner.
  ASSERT_EQ(against_.size(), 20u);
  for (size_t i = 1; i + 1 < against_.size(); ++i) {
    EXPECT_NEAR(std::hypot(against_[i].x - 10, against_[i].z), 1.0f, 1e-4f) << i;
  }
  ExpectNear3(against_[1], {10, 0, -1});
  ExpectNear3(against_[18], {11, 0, 0});
  // The along edge is padded with its crossing point.
  EXPECT_EQ(along_[1], along_[17]);
  const double quarterDisc = 3.14159265 / 4;
  // Arms of 10 x 2 and 2 x 10 overlapping in a unit square, plus the rounded outer corner.
  EXPECT_NEAR(OutlineRegionArea(outlines_), 20 + 20 - 1 + quarterDisc, 0.02);
}

TEST_F(WideOutlineTest, SharpMitreIsClippedAtTheFullWidth) {
  // The segments meet at 20 degrees.
  const float angle = 20.0f * 3.14159265f / 180.0f;
  const Point3 back{10 - 10 * std::cos(angle), 0, 10 * std::sin(angle)};
  Build({{0, 0, 0}, {10, 0, 0}, back}, 2.0f, {0, 1, 0}, false);
  // The outer side (against the normal here) gets two points 2 beyond its offset ends.
  ASSERT_EQ(against_.size(), 4u);
  ExpectNear3(against_[1], {12, 0, -1});
  const Point3 outerStart{10 + std::sin(angle), 0, std::cos(angle)};
  ExpectNear3(against_[2], outerStart + Point3{std::cos(angle), 0, -std::sin(angle)} * 2.0f);
  EXPECT_EQ(outlines_.size(), 1u);
  EXPECT_GT(OutlineRegionArea(outlines_), 0.0);
}

TEST_F(WideOutlineTest, GentleArcGivesItsBand) {
  // A quarter circle of radius 100 in 90 chords, widened by 12: close to the annulus sector.
  std::vector<Point3> arc;
  for (int i = 0; i <= 90; ++i) {
    const double a = i * 3.14159265358979 / 180;
    arc.push_back(
        {static_cast<float>(100 * std::cos(a)), 0, static_cast<float>(100 * std::sin(a))});
  }
  for (uint8_t mitred : {0, 1}) {
    Build(arc, 12.0f, std::vector<uint8_t>(arc.size(), mitred), false);
    ASSERT_EQ(outlines_.size(), 1u);
    const double sector = 3.14159265358979 / 4 * (106.0 * 106.0 - 94.0 * 94.0);
    EXPECT_NEAR(OutlineRegionArea(outlines_), sector, sector * 2e-3) << int(mitred);
  }
}

TEST_F(WideOutlineTest, ClosedSquareGivesARing) {
  for (bool reversed : {false, true}) {
    std::vector<Point3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    if (reversed) std::reverse(square.begin(), square.end());
    Build(square, 2.0f, {1, 1, 1, 1}, true);
    ASSERT_EQ(outlines_.size(), 2u) << reversed;
    EXPECT_NEAR(OutlineRegionArea(outlines_), 12.0 * 12.0 - 8.0 * 8.0, 1e-3) << reversed;
    EXPECT_EQ(along_.size(), 4u);
  }
}

TEST_F(WideOutlineTest, DegenerateInput) {
  Build({{0, 0, 0}}, 2.0f, {}, false);
  EXPECT_TRUE(outlines_.empty());
  EXPECT_TRUE(along_.empty());
  // Zero width: nothing to enclose.
  Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 0.0f, {}, false);
  EXPECT_TRUE(outlines_.empty());
  // A hairpin and repeated points stay finite.
  Build({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, 2.0f, {}, false);
  Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 2.0f, {1, 1, 1, 1}, false);
  for (const auto& c : outlines_) {
    for (const Point3& p : c) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
  }
  // NaN: the merge fails with one log line and nothing comes out.
  LogCapture log;
  Build({{0, 0, 0}, {std::nanf(""), 0, 0}, {10, 0, 10}}, 2.0f, {}, false);
  EXPECT_TRUE(outlines_.empty());
  EXPECT_EQ(log.Count(), 1u);
}

std::vector<Point3> MergeSquareXZ(float x0, float z0, float size, bool positive) {
  std::vector<Point3> s = {
      {x0, 0, z0}, {x0, 0, z0 + size}, {x0 + size, 0, z0 + size}, {x0 + size, 0, z0}};
  if (!positive) std::swap(s[1], s[3]);
  return s;
}

// The outline of a widened line merged as one ring (closed: two rings), built step by step
// from the corner function: what BuildWideOutline must give, however it hands the band over.
std::vector<std::vector<Point3>> WholeRingOutline(const std::vector<Point3>& line, float width,
                                                  const std::vector<uint8_t>& flags, bool closed) {
  const int n = static_cast<int>(line.size());
  const float u = width / 2;
  std::vector<Point3> normals(n), alongStarts(n), alongEnds(n), againstStarts(n), againstEnds(n);
  for (int j = 0; j < n; ++j) {
    const Point3& from = line[j];
    const Point3& to = line[(j + 1) % n];
    normals[j] = Point3{-(to.z - from.z), 0, to.x - from.x};
    normals[j].Normalize();
    alongStarts[j] = from + normals[j] * u;
    alongEnds[j] = to + normals[j] * u;
    againstStarts[j] = from - normals[j] * u;
    againstEnds[j] = to - normals[j] * u;
  }
  std::vector<Point3> along, against, alongEdge, againstEdge;
  if (!closed) {
    along.push_back(alongStarts[0]);
    against.push_back(againstStarts[0]);
  }
  for (int j = closed ? 0 : 1; j <= (closed ? n - 1 : n - 2); ++j) {
    const int p = j == 0 ? n - 1 : j - 1;
    const bool mitred = flags[j] != 0;
    if (normals[p].z * normals[j].x - normals[j].z * normals[p].x > 0) {
      AddWideOutlineCorner(j, p, alongStarts, alongEnds, againstStarts, againstEnds, along, against,
                           alongEdge, againstEdge, line[j], u, true, mitred);
    } else {
      AddWideOutlineCorner(j, p, againstStarts, againstEnds, alongStarts, alongEnds, against, along,
                           againstEdge, alongEdge, line[j], u, false, mitred);
    }
  }
  if (!closed) {
    along.push_back(alongEnds[n - 2]);
    against.push_back(againstEnds[n - 2]);
  }
  std::reverse(against.begin(), against.end());
  std::vector<std::vector<Point3>> outlines;
  EXPECT_TRUE(MergeOutlinePair(along, against, outlines, closed));
  return outlines;
}

// Contours in a fixed order, each starting at its least point, for exact comparison.
std::vector<std::vector<std::pair<float, float>>> Canonical(
    const std::vector<std::vector<Point3>>& contours) {
  std::vector<std::vector<std::pair<float, float>>> out;
  for (const auto& c : contours) {
    std::vector<std::pair<float, float>> v;
    for (const Point3& p : c) v.push_back({p.x, p.z});
    std::rotate(v.begin(), std::min_element(v.begin(), v.end()), v.end());
    out.push_back(v);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Long wandering lines that cross themselves many times, open and closed, with round and
// mitred corners: the outline must be point for point the one the whole ring gives.
TEST(WideOutlineLongLines, MatchTheOutlineOfTheWholeRing) {
  // kLattice snaps the points to a lattice of 5, so that where the line comes back points and
  // edges of the outline meet exactly; kReversals turns right round now and then.
  enum class Walk { kWander, kLattice, kReversals };
  struct Case {
    int points;
    float width;
    float turn;
    bool closed;
    unsigned seed;
    Walk walk = Walk::kWander;
    int mitred = 2;  // 0 round, 1 mitred, 2 either at random
  };
  // The longer ones are merged in several runs, spliced at the caps between them.
  const Case cases[] = {{3000, 12, 0.35f, false, 1},
                        {2500, 30, 0.8f, false, 2},
                        {2000, 4, 1.6f, false, 3},
                        {3000, 12, 0.35f, true, 4},
                        {1500, 50, 0.5f, true, 5},
                        {4000, 12, 0.35f, false, 11, Walk::kWander, 0},
                        {4000, 12, 0.35f, true, 12, Walk::kWander, 0},
                        {3000, 30, 0.9f, false, 13},
                        {4000, 4, 0.2f, true, 14, Walk::kWander, 1},
                        {3000, 10, 0.35f, false, 15, Walk::kLattice},
                        {3000, 10, 0.35f, true, 16, Walk::kLattice, 0},
                        {4000, 12, 0.3f, false, 17, Walk::kReversals, 0}};
  for (const Case& c : cases) {
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<float> turn(-c.turn, c.turn);
    std::uniform_int_distribution<int> corner(0, 1);
    std::uniform_int_distribution<int> reverse(0, 63);
    std::vector<Point3> line;
    std::vector<uint8_t> flags;
    float heading = 0, x = 0, z = 0;
    for (int i = 0; i < c.points; ++i) {
      if (c.walk == Walk::kLattice) {
        line.push_back({std::round(x / 5) * 5, 0, std::round(z / 5) * 5});
      } else {
        line.push_back({x, 0, z});
      }
      flags.push_back(static_cast<uint8_t>(c.mitred == 2 ? corner(random) : c.mitred));
      heading += turn(random);
      if (c.walk == Walk::kReversals && reverse(random) == 0) heading += 3.14159265f;
      x += 10 * std::cos(heading);
      z += 10 * std::sin(heading);
    }
    std::vector<std::vector<Point3>> outlines;
    std::vector<Point3> along, against;
    BuildWideOutline(line, c.width, flags, outlines, along, against, c.closed);
    const auto expected = Canonical(WholeRingOutline(line, c.width, flags, c.closed));
    ASSERT_FALSE(expected.empty()) << c.seed;
    EXPECT_TRUE(Canonical(outlines) == expected) << "case " << c.seed;
  }
}

TEST(MergeOutlinesTest, UnionHolesAndWinding) {
  std::vector<std::vector<Point3>> result;
  ASSERT_TRUE(
      MergeOutlines({MergeSquareXZ(0, 0, 2, true), MergeSquareXZ(1, 1, 2, true)}, {}, result));
  ASSERT_EQ(result.size(), 1u);
  EXPECT_NEAR(OutlineRegionArea(result), 7.0, 1e-5);
  EXPECT_LT(OutlineSignedArea(result[0]), 0.0);

  // Wound the other way: nothing, and an earlier result does not survive.
  ASSERT_TRUE(
      MergeOutlines({MergeSquareXZ(0, 0, 2, false), MergeSquareXZ(1, 1, 2, false)}, {}, result));
  EXPECT_TRUE(result.empty());

  // A hole given with the outline's own winding is reversed into a hole.
  ASSERT_TRUE(
      MergeOutlines({MergeSquareXZ(0, 0, 10, true)}, {MergeSquareXZ(3, 3, 2, true)}, result));
  ASSERT_EQ(result.size(), 2u);
  EXPECT_NEAR(OutlineRegionArea(result), 96.0, 1e-4);
}

TEST(MergeOutlinesTest, ErrorKeepsThePreviousResult) {
  const std::vector<std::vector<Point3>> previous = {MergeSquareXZ(0, 0, 1, true)};
  std::vector<std::vector<Point3>> result = previous;
  std::vector<Point3> bad = MergeSquareXZ(0, 0, 2, true);
  bad[1].z = std::numeric_limits<float>::infinity();
  LogCapture log;
  EXPECT_FALSE(MergeOutlines({bad}, {}, result));
  EXPECT_EQ(result, previous);
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("Triangulation error ("));
}

// The merge straight from the tessellator: every contour widened to double, the holes
// reversed, positive winding about +Y, contours of more than two points narrowed to float.
std::vector<std::vector<Point3>> TessellatorBoundary(
    const std::vector<std::vector<Point3>>& outers, const std::vector<std::vector<Point3>>& holes) {
  std::vector<platform::TessPoint> points;
  std::vector<size_t> sizes;
  for (const auto* list : {&outers, &holes}) {
    for (const std::vector<Point3>& contour : *list) {
      sizes.push_back(contour.size());
      const size_t first = points.size();
      for (const Point3& p : contour) points.push_back({p.x, p.y, p.z});
      if (list == &holes)
        std::reverse(points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
    }
  }
  platform::TessOptions options;
  options.windingRule = platform::TessWindingRule::kPositive;
  options.output = platform::TessOutput::kBoundaryContours;
  options.normal = {0, 1, 0};
  platform::TessResult result;
  EXPECT_EQ(platform::Tessellate(points, sizes, options, result), platform::TessStatus::kOk);
  std::vector<std::vector<Point3>> out;
  for (const std::vector<uint32_t>& contour : result.contours) {
    if (contour.size() <= 2) continue;
    std::vector<Point3>& c = out.emplace_back();
    for (uint32_t i : contour) {
      const platform::TessPoint& p = result.vertices[i];
      c.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }
  }
  return out;
}

// The tessellator's region and boundary: overlapping star blobs (some wound the other way, some
// snapped to a grid so that vertices and edges coincide), holes, repeated points and repeated
// contours. No caller depends on the contours' order or first points, nor on how contours are
// grouped where the region touches itself at a single point, so those may differ.
TEST(MergeOutlinesTest, TheTessellatorsBoundary) {
  std::mt19937 random(2024);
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
  for (int round = 0; round < 12; ++round) {
    const bool snapped = round % 3 == 0;
    std::vector<std::vector<Point3>> outers, holes;
    for (int k = 0; k < 30; ++k) {
      outers.push_back(
          blob(100 * unit(random), 100 * unit(random), 20, 5 + k % 40, snapped, k % 9 == 4));
    }
    outers.push_back(outers[round]);
    for (int k = 0; k < round % 4; ++k) {
      holes.push_back(blob(100 * unit(random), 100 * unit(random), 8, 12, snapped, false));
    }
    const std::vector<std::vector<Point3>> expected = TessellatorBoundary(outers, holes);
    ASSERT_FALSE(expected.empty());
    std::vector<std::vector<Point3>> result;
    ASSERT_TRUE(MergeOutlines(outers, holes, result));
    const double area = OutlineRegionArea(expected);
    EXPECT_NEAR(OutlineRegionArea(result), area, 1e-6 * area) << "round " << round;
    EXPECT_EQ(test::CompareBoundaryEdges(result, expected, 1e-3f), "") << "round " << round;
  }
}

TEST(MergeOutlinePairTest, SeparateOrJoined) {
  std::vector<std::vector<Point3>> result;
  const std::vector<Point3> a = MergeSquareXZ(0, 0, 2, true);
  const std::vector<Point3> b = MergeSquareXZ(5, 0, 2, true);
  ASSERT_TRUE(MergeOutlinePair(a, b, result, true));
  EXPECT_EQ(result.size(), 2u);
  EXPECT_NEAR(OutlineRegionArea(result), 8.0, 1e-5);
  // Joined into one contour the two squares are linked by a zero-width seam.
  ASSERT_TRUE(MergeOutlinePair(a, b, result, false));
  EXPECT_NEAR(OutlineRegionArea(result), 8.0, 1e-5);
  ASSERT_TRUE(MergeOutlinePair({}, {}, result, false));
  EXPECT_TRUE(result.empty());
}

}  // namespace
}  // namespace caldrix
