#include "mesh/plangeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "mesh/meshbuilder.h"
#include "mesh/testmaterial.h"

namespace caldrix {
namespace {

// u = x / 36, v = z / 36.
Matrix GroundMap() {
  Matrix m;
  m.RotateX(-kHalfPiF);
  m.ScaleXYZ(1.0f / 36, 1.0f / 36, 1.0f);
  return m;
}

Point3 At(const PlanShapeVertex& v) { return {v.x, v.y, v.z}; }
Point3 At(const WideLineVertex& v) { return {v.x, v.y, v.z}; }

// The area of the fill seen from above and the sign of its facing (all triangles alike).
struct Fill {
  double area = 0;
  int facing = 0;  // +1 or -1 when every triangle faces the same way, else 0
};

Fill Measure(const PlanShapeGeometry& g) {
  Fill fill;
  bool first = true;
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
    const Point3 a = At(g.vertices[g.indices[t]]), b = At(g.vertices[g.indices[t + 1]]),
                 c = At(g.vertices[g.indices[t + 2]]);
    const float y = Cross(b - a, c - a).y;
    fill.area += 0.5 * std::fabs(y);
    const int facing = y > 0 ? 1 : -1;
    if (first) fill.facing = facing;
    if (facing != fill.facing) fill.facing = 0;
    first = false;
  }
  return fill;
}

const std::vector<Point3> kSquare = {{0, 0, 0}, {36, 0, 0}, {36, 0, 72}, {0, 0, 72}};

TEST(PlanShapeGeom, FillsFaceTheSameWayWhicheverWayTheOutlineRuns) {
  const std::vector<Point3> reversed(kSquare.rbegin(), kSquare.rend());
  const PlanShapeGeometry a = BuildPlanShapeGeom(kSquare, GroundMap(), 0);
  const PlanShapeGeometry b = BuildPlanShapeGeom(reversed, GroundMap(), 0);
  const Fill fa = Measure(a), fb = Measure(b);
  EXPECT_NEAR(fa.area, 36 * 72, 1e-3);
  EXPECT_NEAR(fb.area, 36 * 72, 1e-3);
  EXPECT_NE(fa.facing, 0);
  EXPECT_EQ(fa.facing, fb.facing);
  for (const PlanShapeVertex& v : a.vertices) {
    EXPECT_NEAR(v.u, v.x / 36, 1e-6f);
    EXPECT_NEAR(v.v, v.z / 36, 1e-6f);
  }
}

TEST(PlanShapeGeom, FillsAreFlat) {
  const std::vector<Point3> sloped = {{0, 2, 0}, {36, 5, 0}, {36, 9, 72}, {0, 1, 72}};
  struct Case {
    const char* name;
    float height;
    float y;
  } cases[] = {
      {"at the highest point", kKeepHeight, 9},
      {"at the given height", 3, 3},
  };
  for (const Case& c : cases) {
    const PlanShapeGeometry g = BuildPlanShapeGeom(sloped, Matrix::Identity, c.height);
    ASSERT_FALSE(g.IsEmpty()) << c.name;
    for (const PlanShapeVertex& v : g.vertices) EXPECT_EQ(v.y, c.y) << c.name;
    EXPECT_NEAR(Measure(g).area, 36 * 72, 1e-3) << c.name;
  }
}

TEST(PlanShapeGeom, NothingToFill) {
  EXPECT_TRUE(BuildPlanShapeGeom({{0, 0, 0}, {1, 0, 0}}, Matrix::Identity, 0).IsEmpty());
  EXPECT_TRUE(BuildPlanShapeGeom({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, Matrix::Identity, 0).IsEmpty());
}

TEST(PlanShapeGeom, MeshesAreWeldedAndFlattened) {
  test::ScopedTestMaterials materials;
  MeshList meshes;
  for (float x : {0.0f, 10.0f}) {
    MeshBuilder builder(false);
    const MeshVertex a{{x, 1, 0}, {0, 1, 0}, x, 0}, b{{x + 10, 2, 0}, {0, 1, 0}, x + 10, 0},
        c{{x + 10, 3, 10}, {0, 1, 0}, x + 10, 1}, d{{x, 4, 10}, {0, 1, 0}, x, 1};
    builder.AddQuad(a, b, c, d);
    builder.EmitMesh(meshes, test::MakeMaterial("m", 8), true);
  }
  struct Case {
    const char* name;
    float height;
  } cases[] = {{"own heights", kKeepHeight}, {"flattened", 7}};
  for (const Case& c : cases) {
    const PlanShapeGeometry g = BuildPlanShapeGeomFromMesh(meshes, c.height);
    // The two quads share no corner (their heights and u differ), so each keeps four.
    EXPECT_EQ(g.vertices.size(), 8u) << c.name;
    EXPECT_EQ(g.indices.size(), 12u) << c.name;
    for (const PlanShapeVertex& v : g.vertices) {
      if (c.height != kKeepHeight) {
        EXPECT_EQ(v.y, c.height) << c.name;
      }
      EXPECT_EQ(v.u, v.x) << c.name;
    }
  }
  EXPECT_TRUE(BuildPlanShapeGeomFromMesh({}, 0).IsEmpty());
}

LineStyle Style(int style, float width, int corner) {
  LineStyle s;
  s.style = style;
  s.width = width;
  s.corner = corner;
  return s;
}

TEST(WideLineGeom, AStraightLineIsTwoPairs) {
  const WideLineGeometry g =
      BuildWideLineGeom(Style(1, 2, 0), {{{0, 5, 0}, {100, 5, 0}}}, false, kKeepHeight, 1);
  ASSERT_EQ(g.vertices.size(), 4u);
  const WideLineVertex expected[4] = {
      {0, 6, -1, 0, 0.5f}, {0, 6, 1, 1, 0.5f}, {100, 6, -1, 0, 50.5f}, {100, 6, 1, 1, 50.5f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(g.vertices[i].x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(g.vertices[i].y, expected[i].y, 1e-4f) << i;
    EXPECT_NEAR(g.vertices[i].z, expected[i].z, 1e-4f) << i;
    EXPECT_EQ(g.vertices[i].side, expected[i].side) << i;
    EXPECT_NEAR(g.vertices[i].along, expected[i].along, 1e-4f) << i;
  }
}

// Joins at the middle point of an open three-point line: the vertex count and the furthest
// reach of the strip beyond the bend.
TEST(WideLineGeom, JoinsFollowTheCornerKind) {
  const std::vector<Point3> rightAngle = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}};
  const std::vector<Point3> slight = {
      {0, 0, 0}, {100, 0, 0}, {100 + 100 * std::cos(0.17f), 0, 100 * std::sin(0.17f)}};
  const std::vector<Point3> hairpin = {{0, 0, 0}, {100, 0, 0}, {0, 0, 10}};
  struct Case {
    const char* name;
    std::vector<Point3> line;
    float width;
    int corner;
    size_t vertices;
    float maxX;
  } cases[] = {
      // Width 3 steps 20 degrees: four steps, three pairs between the edges.
      {"rounded right angle", rightAngle, 3, 0, 2 + 2 + 2 + 3 * 2 + 2 + 2, 101.5f},
      {"mitred right angle", rightAngle, 3, 1, 2 + 2 + 2 + 2 + 2, 101.5f},
      {"bevelled right angle", rightAngle, 3, 2, 2 + 2 + 2 + 2, 101.5f},
      {"a bend under 10 degrees", slight, 3, 0, 2 + 2 + 2, -1},
      // Cut off four widths along each direction rather than a long spike; the second cut
      // reaches a little further, measured from the edge of the turned-back segment.
      {"mitred hairpin", hairpin, 2, 1, 2 + 2 + 4 + 2 + 2, 100 + 0.0995037f + 8 * 0.995037f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WideLineGeometry g =
        BuildWideLineGeom(Style(1, c.width, c.corner), {c.line}, false, 0, 0);
    EXPECT_EQ(g.vertices.size(), c.vertices);
    if (c.maxX < 0) continue;
    float maxX = -1e9f;
    for (const WideLineVertex& v : g.vertices) maxX = std::max(maxX, v.x);
    EXPECT_NEAR(maxX, c.maxX, 1e-3f);
    for (size_t i = 0; i < g.vertices.size(); ++i) EXPECT_EQ(g.vertices[i].side, i % 2);
  }
}

TEST(WideLineGeom, RoundedJoinsStayOnTheCircle) {
  const WideLineGeometry g =
      BuildWideLineGeom(Style(1, 3, 0), {{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}}, false, 0, 0);
  ASSERT_EQ(g.vertices.size(), 16u);
  // The bend turns toward the right edge, so the left edge runs round the outside: its vertices
  // at the bend (2 to 12) lie on the circle of radius 1.5 about the corner.
  for (size_t i = 2; i <= 12; i += 2) {
    const Point3 offset = At(g.vertices[i]) - Point3{100, 0, 0};
    EXPECT_NEAR(std::sqrt(Dot(offset, offset)), 1.5f, 1e-4f) << i;
  }
}

TEST(WideLineGeom, ClosedStripsEndWhereTheyBegin) {
  const std::vector<Point3> square = {{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}};
  const WideLineGeometry g = BuildWideLineGeom(Style(2, 2, 2), {square}, true, 0, 0);
  ASSERT_EQ(g.vertices.size(), 2 + 4 * 4u);
  const size_t n = g.vertices.size();
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(At(g.vertices[n - 2 + k]), At(g.vertices[k]));
    EXPECT_EQ(g.vertices[n - 2 + k].side, k);
  }
  // Style 2 repeats its dash every two widths: along advances by length / 4.
  EXPECT_NEAR(g.vertices[n - 1].along, 0.5f + 200 * 0.5f / 2, 1e-3f);
}

TEST(WideLineGeom, OutlinesJoinIntoOneStrip) {
  const WideLineGeometry g = BuildWideLineGeom(
      Style(1, 2, 0), {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 20}, {10, 0, 20}}}, false, 0, 0);
  ASSERT_EQ(g.vertices.size(), 4 + 1 + 1 + 4u);
  EXPECT_EQ(At(g.vertices[4]), At(g.vertices[3]));
  EXPECT_EQ(At(g.vertices[5]), At(g.vertices[6]));
  EXPECT_EQ(g.vertices[5].side, 0);
}

TEST(WideLineGeom, NothingToDraw) {
  const std::vector<std::vector<Point3>> line = {{{0, 0, 0}, {10, 0, 0}}};
  struct Case {
    const char* name;
    LineStyle style;
    std::vector<std::vector<Point3>> outlines;
  } cases[] = {
      {"style 0", Style(0, 2, 0), line},
      {"style beyond the patterns", Style(6, 2, 0), line},
      {"width 0", Style(1, 0, 0), line},
      {"width not a number", Style(1, NAN, 0), line},
      {"no outlines", Style(1, 2, 0), {}},
      {"points within 0.1", Style(1, 2, 0), {{{0, 0, 0}, {0.05f, 0, 0}}}},
      {"negative width", Style(1, -2, 0), line},
      {"only one finite point", Style(1, 2, 0), {{{0, 0, 0}, {NAN, 0, 10}, {INFINITY, 0, 0}}}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(BuildWideLineGeom(c.style, c.outlines, false, 0, 0).IsEmpty()) << c.name;
  }
}

TEST(WideLineGeom, TwoPointsGiveExactlyTheFourCorners) {
  const WideLineGeometry g =
      BuildWideLineGeom(Style(1, 2, 0), {{{0, 0, 0}, {10, 0, 0}}}, false, kKeepHeight, 0);
  ASSERT_EQ(g.vertices.size(), 4u);
  const Point3 corners[4] = {{0, 0, -1}, {0, 0, 1}, {10, 0, -1}, {10, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(At(g.vertices[i]), corners[i]) << i;
    EXPECT_EQ(g.vertices[i].side, i % 2) << i;
  }
  EXPECT_EQ(g.vertices[0].along, 0.5f);
  EXPECT_EQ(g.vertices[3].along, 0.5f + 10 * 1.0f / 2);
}

// A closed square 2 wide: the outer corners are cut round, mitred to a point or bevelled.
TEST(WideLineGeom, SquareCornersFollowTheCornerKind) {
  const std::vector<Point3> square = {{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}};
  const Point3 corners[4] = {{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}};
  struct Case {
    const char* name;
    int corner;
    size_t vertices;  // per corner: the pair before it, the join, the pair after it
    float reach;      // the furthest vertex from its nearest corner
  } cases[] = {
      // Width 2 steps 25 degrees: three arc steps, so two pairs inside the arc.
      {"rounded", 0, 2 + 4 * (2 + 2 + 4 + 2), 1.0f},
      {"mitred", 1, 2 + 4 * (2 + 2 + 2), std::sqrt(2.0f)},
      {"bevelled", 2, 2 + 4 * (2 + 2), 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WideLineGeometry g = BuildWideLineGeom(Style(1, 2, c.corner), {square}, true, 0, 0);
    EXPECT_EQ(g.vertices.size(), c.vertices);
    float reach = 0.0f;
    for (const WideLineVertex& v : g.vertices) {
      float nearest = 1e9f;
      for (const Point3& corner : corners) {
        const Point3 offset = At(v) - corner;
        nearest = std::min(nearest, std::sqrt(Dot(offset, offset)));
      }
      reach = std::max(reach, nearest);
    }
    EXPECT_NEAR(reach, c.reach, 1e-4f);
  }
  // The mitred square's outer corners are exactly the square grown by half the width.
  const WideLineGeometry mitred = BuildWideLineGeom(Style(1, 2, 1), {square}, true, 0, 0);
  for (const Point3& outer : {Point3{51, 0, -1}, Point3{51, 0, 51}, Point3{-1, 0, 51}}) {
    bool found = false;
    for (const WideLineVertex& v : mitred.vertices) {
      const Point3 offset = At(v) - outer;
      found = found || Dot(offset, offset) < 1e-6f;
    }
    EXPECT_TRUE(found) << outer.x << ", " << outer.z;
  }
}

// Rounded joins take finer steps on wider lines: 10 degrees above 4 wide, 30 up to 1 wide.
TEST(WideLineGeom, RoundedStepsFollowTheWidth) {
  const std::vector<Point3> rightAngle = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}};
  const struct {
    float width;
    int steps;
  } cases[] = {{8, 9}, {4, 4}, {2, 3}, {1, 3}};
  for (const auto& c : cases) {
    const WideLineGeometry g = BuildWideLineGeom(Style(1, c.width, 0), {rightAngle}, false, 0, 0);
    EXPECT_EQ(g.vertices.size(), 2 + 2 + 2 + 2 * (c.steps - 1) + 2 + 2u) << c.width;
  }
}

// The dash coordinate grows by the style's factor per width of line along every segment.
TEST(WideLineGeom, DashLengthsFollowTheStyle) {
  const std::vector<Point3> line = {{0, 0, 0}, {30, 0, 0}, {30, 0, 40}, {-20, 0, 40}};
  const float factors[6] = {1.0f, 1.0f, 0.5f, 0.1f, 0.1f, 0.1f};
  const float width = 2.5f;
  for (int style = 1; style <= 5; ++style) {
    const WideLineGeometry g = BuildWideLineGeom(Style(style, width, 2), {line}, false, 0, 0);
    // Bevelled: a pair before and after each bend, all at the bend's distance.
    ASSERT_EQ(g.vertices.size(), 12u) << style;
    const float distances[6] = {0, 30, 30, 70, 70, 120};
    for (size_t pair = 0; pair < 6; ++pair) {
      const float expected = 0.5f + distances[pair] * factors[style] / width;
      EXPECT_NEAR(g.vertices[2 * pair].along, expected, 1e-4f) << style << " " << pair;
      EXPECT_NEAR(g.vertices[2 * pair + 1].along, expected, 1e-4f) << style << " " << pair;
    }
  }
}

// An offset line lies beside its points: offset 1 on the left edge's side, others on the
// right's; at a corner the shifted points follow the bisector.
TEST(WideLineGeom, OffsetLinesLieBesideTheirPoints) {
  struct Case {
    int offset;
    float nearZ;
    float farZ;
  } cases[] = {{0, -1, 1}, {1, -2, 0}, {2, 0, 2}, {-3, 0, 2}};
  for (const Case& c : cases) {
    LineStyle style = Style(1, 2, 0);
    style.offset = c.offset;
    const WideLineGeometry g = BuildWideLineGeom(style, {{{0, 0, 0}, {10, 0, 0}}}, false, 0, 0);
    ASSERT_EQ(g.vertices.size(), 4u) << c.offset;
    EXPECT_NEAR(g.vertices[0].z, c.nearZ, 1e-5f) << c.offset;
    EXPECT_NEAR(g.vertices[1].z, c.farZ, 1e-5f) << c.offset;
    EXPECT_NEAR(g.vertices[3].x, 10, 1e-5f) << c.offset;
  }
  // A closed square offset to its left edges, which face out, grows by the whole width.
  LineStyle style = Style(1, 2, 2);
  style.offset = 1;
  const WideLineGeometry g =
      BuildWideLineGeom(style, {{{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}}}, true, 0, 0);
  float minZ = 1e9f;
  float maxZ = -1e9f;
  for (const WideLineVertex& v : g.vertices) {
    minZ = std::min(minZ, v.z);
    maxZ = std::max(maxZ, v.z);
  }
  EXPECT_NEAR(minZ, -2, 1e-4f);
  EXPECT_NEAR(maxZ, 52, 1e-4f);
}

TEST(WideLineGeom, PointsThatAreNotFiniteAreLeftOut) {
  const WideLineGeometry clean =
      BuildWideLineGeom(Style(1, 2, 0), {{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}}, false, 0, 0);
  const WideLineGeometry dirty = BuildWideLineGeom(
      Style(1, 2, 0), {{{NAN, 0, 0}, {0, 0, 0}, {10, 0, 0}, {5, NAN, 5}, {10, 0, 10}}}, false,
      kKeepHeight, 0);
  ASSERT_EQ(dirty.vertices.size(), clean.vertices.size());
  for (size_t i = 0; i < clean.vertices.size(); ++i)
    EXPECT_EQ(At(dirty.vertices[i]), At(clean.vertices[i])) << i;
}

}  // namespace
}  // namespace caldrix
