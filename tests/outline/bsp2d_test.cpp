#include "outline/bsp2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "cliptesting.h"
#include "foundation/boundaryedges.h"
#include "foundation/geometry/positiveunion.h"

namespace caldrix {
namespace {

using test::SignedAreaXZ;
using test::ToXZ;
using test::WindingNumber;

// A 10 x 10 square, counter-clockwise in x right, z up.
const std::vector<Point3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

Bsp2D SquareTree(bool keepOutside) {
  Bsp2D tree;
  tree.BuildFromPoints(kSquare, -100, 100, keepOutside, 0.0f);
  return tree;
}

TEST(Bsp2D, ClassifiesPointsTheSameForEitherWinding) {
  std::vector<Point3> clockwise(kSquare.rbegin(), kSquare.rend());
  Bsp2D counter = SquareTree(false);
  Bsp2D reversed;
  reversed.BuildFromPoints(clockwise, -100, 100, false, 0.0f);
  struct Case {
    const char* name;
    double x, z;
    bool inside;
  } cases[] = {
      {"centre", 5, 5, true},
      {"on an edge", 10, 5, true},
      {"on a corner", 0, 0, true},
      {"within the tolerance outside", 10.000005, 5, true},
      {"2e-5 outside", 10.00002, 5, false},
      {"outside", -3, 5, false},
      {"beyond a corner", 11, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(counter.Contains(c.x, c.z), c.inside);
    EXPECT_EQ(reversed.Contains(c.x, c.z), c.inside);
  }
  EXPECT_FALSE(Bsp2D().Contains(5, 5));
}

TEST(Bsp2D, HolesAreOutside) {
  Bsp2D tree;
  const std::vector<Point3> hole = {{3, 0, 3}, {7, 0, 3}, {7, 0, 7}, {3, 0, 7}};
  tree.BuildFromPolylines({kSquare, hole}, -100, 100, 0.005f);
  EXPECT_FALSE(tree.Contains(5, 5));
  EXPECT_TRUE(tree.Contains(1, 5));
  EXPECT_TRUE(tree.Contains(8.5, 8.5));
  EXPECT_FALSE(tree.Contains(12, 5));
  EXPECT_FALSE(tree.KeepOutside());
}

// A star-shaped outline about (50, 50) with a star-shaped hole: 60 and 15 points, whose edges
// go into the tree in outline order, or 600 and 150, whose edges go in shuffled.
struct StarFixture : testing::TestWithParam<int> {
  std::vector<Point2> outer = test::StarOutline(GetParam(), 50, 50, 20, 45, 11);
  std::vector<Point2> hole = test::StarOutline(GetParam() / 4, 52, 47, 5, 12, 12);
  Bsp2D tree;

  void SetUp() override { tree.BuildFromPolylines({ToXZ(outer), ToXZ(hole)}, -100, 100, 0.0f); }
  bool BruteInside(double x, double z) const {
    return WindingNumber(outer, x, z) != 0 && WindingNumber(hole, x, z) == 0;
  }
  double Area() const {
    return std::abs(test::SignedArea(outer)) - std::abs(test::SignedArea(hole));
  }
};

TEST_P(StarFixture, ContainsMatchesWindingNumbers) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(0, 100);
  // The tree's lines reach past their edges, and a point within the tolerance of one may go
  // either way there; among the 750 lines of the long outline some samples come that close.
  auto nearALine = [&](double x, double z) {
    for (const auto* contour : {&outer, &hole}) {
      const std::vector<Point2>& c = *contour;
      for (size_t k = 0; k < c.size(); ++k) {
        const Point2& p = c[k];
        const Point2& q = c[(k + 1) % c.size()];
        const double dx = q.x - p.x, dz = q.y - p.y;
        const double cross = (x - p.x) * dz - (z - p.y) * dx;
        if (std::abs(cross) < 1e-4 * std::hypot(dx, dz)) return true;
      }
    }
    return false;
  };
  int inside = 0;
  for (int i = 0; i < 20000; ++i) {
    const double x = coordinate(random), z = coordinate(random);
    if (GetParam() > 60 && nearALine(x, z)) continue;
    ASSERT_EQ(tree.Contains(x, z), BruteInside(x, z)) << x << ", " << z;
    inside += BruteInside(x, z);
  }
  EXPECT_GT(inside, 5000);
}

// Unit squares over [-5, 105]², split into triangles, with every field a function of the
// position so that interpolated crossings can be checked.
std::vector<std::vector<MeshVertex>> Grid() {
  std::vector<std::vector<MeshVertex>> triangles;
  auto vertex = [](float x, float z) { return MeshVertex{{x, 0.5f * x, z}, {0, 1, 0}, x, z}; };
  for (int i = -5; i < 105; i += 2) {
    for (int j = -5; j < 105; j += 2) {
      const float x = static_cast<float>(i), z = static_cast<float>(j);
      triangles.push_back({vertex(x, z), vertex(x + 2, z), vertex(x + 2, z + 2)});
      triangles.push_back({vertex(x, z), vertex(x + 2, z + 2), vertex(x, z + 2)});
    }
  }
  return triangles;
}

double AreaOf(const std::vector<std::vector<MeshVertex>>& pieces) {
  double sum = 0;
  for (const auto& piece : pieces) {
    std::vector<Point3> points;
    for (const MeshVertex& v : piece) points.push_back(v.position);
    sum += SignedAreaXZ(points);
  }
  return sum;
}

double AreaOf(const std::vector<std::vector<Point3>>& pieces) {
  double sum = 0;
  for (const auto& piece : pieces) sum += SignedAreaXZ(piece);
  return sum;
}

// The points as mesh vertices facing up, for the mesh polygon clip (which always walks the tree).
std::vector<MeshVertex> ToMesh(const std::vector<Point3>& points) {
  std::vector<MeshVertex> vertices;
  for (const Point3& p : points) vertices.push_back({p, {0, 1, 0}, p.x, p.z});
  return vertices;
}

Point3 Centroid(const std::vector<MeshVertex>& piece) {
  Point3 sum;
  for (const MeshVertex& v : piece) sum = sum + v.position;
  return sum * (1.0f / piece.size());
}

TEST_P(StarFixture, ClippedPiecesTileTheOutlineExactly) {
  const auto grid = Grid();
  const double total = AreaOf(grid);
  struct Case {
    const char* name;
    Bsp2D::Keep keep;
    bool keptInside;
  } cases[] = {{"inside", Bsp2D::Keep::kInside, true},
               {"outside", Bsp2D::Keep::kOutside, false},
               {"tree setting", Bsp2D::Keep::kTreeSetting, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<MeshVertex>> kept, removed;
    for (const auto& triangle : grid) tree.ClipPolygons(triangle, kept, &removed, c.keep);
    const double inside = c.keptInside ? AreaOf(kept) : AreaOf(removed);
    EXPECT_NEAR(AreaOf(kept) + AreaOf(removed), total, 1e-6 * total);
    EXPECT_NEAR(inside, Area(), 1e-5 * total);
    for (const auto& piece : kept) {
      ASSERT_GE(piece.size(), 3u);
      const Point3 c0 = Centroid(piece);
      EXPECT_EQ(BruteInside(c0.x, c0.z), c.keptInside) << c0.x << ", " << c0.z;
      for (const MeshVertex& v : piece) {
        EXPECT_NEAR(v.u, v.position.x, 1e-4f);
        EXPECT_NEAR(v.v, v.position.z, 1e-4f);
        EXPECT_NEAR(v.position.y, 0.5f * v.position.x, 1e-4f);
      }
    }
  }
}

TEST_P(StarFixture, PointAndColourPolygonsClipLikeMeshPolygons) {
  std::vector<std::vector<MeshVertex>> meshKept;
  std::vector<std::vector<Point3>> pointKept, pointRemoved;
  std::vector<std::vector<ColorMeshVertex>> colourKept;
  for (const auto& triangle : Grid()) {
    tree.ClipPolygons(triangle, meshKept, nullptr, Bsp2D::Keep::kTreeSetting);
    std::vector<Point3> points;
    std::vector<ColorMeshVertex> coloured;
    for (const MeshVertex& v : triangle) {
      points.push_back(v.position);
      coloured.push_back({v.position, {v.u, v.v, 1, 1}, v.normal, v.u, v.v});
    }
    tree.ClipPointPolygons(points, pointKept, &pointRemoved);
    tree.ClipColorPolygons(coloured, colourKept);
  }
  ASSERT_EQ(pointKept.size(), meshKept.size());
  ASSERT_EQ(colourKept.size(), meshKept.size());
  for (size_t i = 0; i < meshKept.size(); ++i) {
    ASSERT_EQ(pointKept[i].size(), meshKept[i].size());
    ASSERT_EQ(colourKept[i].size(), meshKept[i].size());
    for (size_t k = 0; k < meshKept[i].size(); ++k) {
      EXPECT_EQ(pointKept[i][k], meshKept[i][k].position);
      EXPECT_EQ(colourKept[i][k].position, meshKept[i][k].position);
      EXPECT_NEAR(colourKept[i][k].colour.r, colourKept[i][k].position.x, 1e-4f);
      EXPECT_NEAR(colourKept[i][k].colour.g, colourKept[i][k].position.z, 1e-4f);
    }
  }
  double removed = 0;
  for (const auto& piece : pointRemoved) removed += SignedAreaXZ(piece);
  EXPECT_GT(removed, 0.0);
}

INSTANTIATE_TEST_SUITE_P(ShortAndLong, StarFixture, testing::Values(60, 600));

TEST(Bsp2D, AVertexOnTheEdgeLineIsNotDuplicated) {
  Bsp2D tree = SquareTree(false);
  // The vertex (10, 5) lies on the edge x = 10; the triangle crosses it there and once more.
  const std::vector<Point3> triangle = {{10, 0, 5}, {15, 0, 9}, {5, 0, 2}};
  std::vector<std::vector<Point3>> kept, removed;
  tree.ClipPointPolygons(triangle, kept, &removed);
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_EQ(removed.size(), 1u);
  for (const auto* list : {&kept[0], &removed[0]}) {
    ASSERT_EQ(list->size(), 3u);
    for (size_t i = 0; i < list->size(); ++i) {
      EXPECT_NE((*list)[i], (*list)[(i + 1) % list->size()]);
    }
  }
  EXPECT_NEAR(SignedAreaXZ(kept[0]) + SignedAreaXZ(removed[0]), SignedAreaXZ(triangle), 1e-4);
}

TEST(Bsp2D, PolygonsOutsideTheBoundsGoWholeToTheirList) {
  const std::vector<Point3> far = {{20, 0, 20}, {30, 0, 20}, {30, 0, 30}};
  struct Case {
    const char* name;
    bool keepOutside;
    size_t kept, removed;
  } cases[] = {{"keeping the inside", false, 0, 1}, {"keeping the outside", true, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bsp2D tree = SquareTree(c.keepOutside);
    std::vector<std::vector<Point3>> kept, removed;
    tree.ClipPointPolygons(far, kept, &removed);
    EXPECT_EQ(kept.size(), c.kept);
    EXPECT_EQ(removed.size(), c.removed);
    kept.clear();
    tree.ClipPointPolygons(far, kept, nullptr);
    EXPECT_EQ(kept.size(), c.kept);
  }
  // An empty tree clips nothing away.
  std::vector<std::vector<Point3>> kept;
  Bsp2D().ClipPointPolygons(far, kept, nullptr);
  EXPECT_EQ(kept.size(), 1u);
}

TEST(Bsp2D, ModeZeroKeepsTheOutsideOfAnInsideTree) {
  Bsp2D tree = SquareTree(false);
  const std::vector<MeshVertex> strip = {{{-5, 0, 4}, {0, 1, 0}, 0, 0},
                                         {{-5, 0, 6}, {0, 1, 0}, 0, 0},
                                         {{5, 0, 6}, {0, 1, 0}, 0, 0},
                                         {{5, 0, 4}, {0, 1, 0}, 0, 0}};
  std::vector<std::vector<MeshVertex>> kept;
  tree.ClipPolygons(strip, kept, nullptr, Bsp2D::Keep::kOutside);
  EXPECT_NEAR(AreaOf(kept), -10.0, 1e-4);  // the strip runs clockwise
  for (const auto& piece : kept) EXPECT_LE(Centroid(piece).x, 0.0f);
}

TEST(Bsp2D, PolylinesJoinWhereTheirPiecesMeet) {
  // Crossing the square twice: one piece inside, two outside that end on different edges.
  const std::vector<Point2> line = {{-5, 5}, {5, 5}, {5, 15}};
  std::vector<std::vector<Point2>> inside;
  SquareTree(false).ClipPolyline(line, inside);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0], (std::vector<Point2>{{0, 5}, {5, 5}, {5, 10}}));
  std::vector<std::vector<Point2>> outside;
  SquareTree(true).ClipPolyline(line, outside);
  ASSERT_EQ(outside.size(), 2u);
  EXPECT_EQ(outside[0], (std::vector<Point2>{{-5, 5}, {0, 5}}));
  EXPECT_EQ(outside[1], (std::vector<Point2>{{5, 10}, {5, 15}}));

  // Pieces already in the list take part: a piece ending where the new one starts joins it.
  std::vector<std::vector<Point3>> pieces = {{{-2, 0, 5}, {-1, 0, 5}}, {{1, 0, 1}}};
  SquareTree(true).ClipPolylineXZ({{-1, 0, 5}, {-0.5f, 1, 5}}, pieces);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], (std::vector<Point3>{{-2, 0, 5}, {-1, 0, 5}, {-0.5f, 1, 5}}));

  // An empty tree returns the polyline only when keeping the outside.
  std::vector<std::vector<Point2>> none;
  Bsp2D empty;
  std::vector<DPoint2> nothing;
  empty.Build(nothing, 0, 0, false, 0.0f);
  empty.ClipPolyline(line, none);
  EXPECT_TRUE(none.empty());
}

TEST(ClipOutlinesByBsp2Ds, ReportsWhetherOneClosedOutlineRemains) {
  Bsp2D big;
  big.BuildFromPoints({{-5, 0, -5}, {20, 0, -5}, {20, 0, 20}, {-5, 0, 20}}, -100, 100, false, 0);
  std::vector<std::vector<Point3>> outlines = {kSquare};
  ASSERT_TRUE(ClipOutlinesByBsp2Ds(outlines, {&big, nullptr}));
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_NEAR(std::abs(SignedAreaXZ(outlines[0])), 100.0, 1e-4);

  // A band across the middle cuts the square's outline in two.
  Bsp2D band;
  band.BuildFromPoints({{-5, 0, 3}, {20, 0, 3}, {20, 0, 7}, {-5, 0, 7}}, -100, 100, false, 0);
  outlines = {kSquare};
  EXPECT_FALSE(ClipOutlinesByBsp2Ds(outlines, {&band}));
  EXPECT_EQ(outlines.size(), 2u);
}

TEST(Bsp2D, DegenerateOutlinesGiveEmptyTrees) {
  struct Case {
    const char* name;
    std::vector<DPoint2> outline;
    float simplify;
  } cases[] = {
      {"a point removed by simplification", {{0, 0}, {10, 0}, {10, 0.001}}, 0.005f},
      {"two points", {{0, 0}, {10, 0}}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bsp2D tree;
    std::vector<DPoint2> outline = c.outline;
    tree.Build(outline, 0, 10, false, c.simplify);
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_TRUE(tree.Bounds().IsEmpty());
  }
}

TEST(Bsp2D, NotANumberNeitherBuildsNorCutsAnything) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Bsp2D tree;
  // Edges of NaN length are skipped; the finite ones still make a tree.
  tree.BuildFromPoints({{0, 0, 0}, {10, 0, 0}, {nan, 0, 5}, {10, 0, 10}, {0, 0, 10}}, -1, 1, false,
                       0.0f);
  EXPECT_FALSE(tree.IsEmpty());
  EXPECT_FALSE(tree.Contains(nan, 5));
  std::vector<std::vector<Point3>> kept, removed;
  tree.ClipPointPolygons({{1, 0, 1}, {nan, 0, 2}, {2, 0, 2}}, kept, &removed);
  EXPECT_EQ(kept.size() + removed.size(), 1u);
  std::vector<std::vector<Point3>> pieces;
  tree.ClipPolylineXZ({{1, 0, 1}, {nan, nan, nan}, {2, 0, 2}}, pieces);
}

// A long convex outline: however deep its tree comes out, it must be walked without
// recursion.
TEST(Bsp2D, DeepTreesNeedNoRecursion) {
  constexpr int kEdges = 30000;
  std::vector<Point3> circle;
  for (int i = 0; i < kEdges; ++i) {
    const double a = 2 * 3.14159265358979323846 * i / kEdges;
    circle.push_back(
        {static_cast<float>(1000 * std::cos(a)), 0, static_cast<float>(1000 * std::sin(a))});
  }
  auto tree = std::make_unique<Bsp2D>();
  tree->BuildFromPoints(circle, -1, 1, false, 0.0f);
  EXPECT_TRUE(tree->Contains(0, 0));
  EXPECT_FALSE(tree->Contains(1001, 0));
  // A band right across: both ends stick out.
  const std::vector<Point3> band = {{-1500, 0, -1}, {1500, 0, -1}, {1500, 0, 1}, {-1500, 0, 1}};
  std::vector<std::vector<Point3>> kept, removed;
  tree->ClipPointPolygons(band, kept, &removed);
  double area = 0;
  for (const auto& piece : kept) area += std::abs(SignedAreaXZ(piece));
  EXPECT_NEAR(area, 4000.0, 0.1);
  std::vector<std::vector<Point3>> pieces;
  tree->ClipPolylineXZ({{-1500, 0, 0}, {1500, 0, 0}}, pieces);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(pieces[0].front().x, -1000, 1e-2);
  EXPECT_NEAR(pieces[0].back().x, 1000, 1e-2);
  tree.reset();
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// A smooth wobbly outline of `count` points about (cx, cz), radii about `radius` ± 30 %,
// counter-clockwise in x right, z up, at height y = slope · (x, z) + 5.
std::vector<Point3> Blob(int count, float cx, float cz, float radius, double phase,
                         std::pair<float, float> slope = {0, 0}) {
  std::vector<Point3> points;
  for (int i = 0; i < count; ++i) {
    const double a = 2 * 3.14159265358979 * i / count;
    const double r = radius * (1 + 0.2 * std::sin(3 * a + phase) + 0.1 * std::sin(7 * a + phase));
    const float x = cx + static_cast<float>(r * std::cos(a));
    const float z = cz + static_cast<float>(r * std::sin(a));
    points.push_back({x, slope.first * x + slope.second * z + 5, z});
  }
  return points;
}

// Each side of a long polygon cut by the sweep against the same cut by the tree (the mesh
// polygon clip always walks the tree): the same area, the same boundary once the pieces of
// each are merged, and pieces that are simple, turn as the polygon does and lie on its plane.
TEST(Bsp2D, LongPolygonsCutBySweepMatchTheTree) {
  const std::vector<Point3> square = {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}};
  // A square of 200 points along its sides, sharing its right side with `square`'s left.
  std::vector<Point3> fineSquare;
  for (int i = 0; i < 200; ++i) {
    const float t = static_cast<float>(i % 50) * 0.8f;
    const Point3 corners[] = {{-40 + t, 5, 0}, {0, 5, t}, {-t, 5, 40}, {-40, 5, 40 - t}};
    fineSquare.push_back(corners[i / 50]);
  }
  // A C opening to the right (x 0..60, z 0..80, the gap x 20..60, z 20..60), 8 points to a side.
  std::vector<Point3> fineC;
  const Point3 cCorners[] = {{0, 5, 0},   {60, 5, 0},  {60, 5, 20}, {20, 5, 20},
                             {20, 5, 60}, {60, 5, 60}, {60, 5, 80}, {0, 5, 80}};
  for (int i = 0; i < 8; ++i) {
    const Point3 a = cCorners[i], b = cCorners[(i + 1) % 8];
    for (int k = 0; k < 8; ++k) fineC.push_back(a + (b - a) * (static_cast<float>(k) / 8));
  }
  struct Case {
    const char* name;
    std::vector<Point3> subject;
    std::vector<std::vector<Point3>> outlines;  // the outline, then its holes
    bool keepOutside;
    int keptPieces;  // how many the sweep gives; -1 where a side has a hole and the tree cuts
  } cases[] = {
      {"overlapping blobs", Blob(300, 0, 0, 50, 0.3), {Blob(300, 40, 20, 50, 1.7)}, false, 1},
      {"keeping the outside", Blob(300, 0, 0, 50, 0.3), {Blob(300, 40, 20, 50, 1.7)}, true, 1},
      // A hole in the kept side is opened by cutting the polygon in two across it.
      {"a hole in the overlap",
       Blob(300, 0, 0, 50, 0.3),
       {Blob(300, 40, 20, 50, 1.7), Blob(40, 20, 10, 8, 2.9)},
       false,
       2},
      {"a hole in a clockwise polygon",
       [] {
         std::vector<Point3> b = Blob(300, 0, 0, 50, 0.3);
         std::reverse(b.begin(), b.end());
         return b;
       }(),
       {Blob(300, 40, 20, 50, 1.7), Blob(40, 20, 10, 8, 2.9)},
       false,
       2},
      // The cut across the hole crosses both arms: the half to its right is two pieces.
      {"a hole in one arm of a C",
       fineC,
       {Blob(300, 30, 40, 90, 0), Blob(24, 40, 10, 3, 0)},
       false,
       3},
      // More holes than the cuts in two can open: the tree cuts it.
      {"twenty holes in a row", Blob(300, 0, 0, 50, 0.3),
       [] {
         std::vector<std::vector<Point3>> outlines = {Blob(300, 0, 0, 90, 0)};
         for (int i = 0; i < 20; ++i) outlines.push_back(Blob(24, -30.0f + 3.0f * i, 0, 1, 0));
         return outlines;
       }(),
       false, -1},
      // Beside the polygon's edge no side has a hole: the sweep cuts it.
      {"a hole across the polygon's edge",
       Blob(300, 0, 0, 50, 0.3),
       {Blob(300, 40, 20, 50, 1.7), Blob(40, 58, 21, 6, 2.9)},
       false,
       1},
      {"a clockwise polygon",
       [] {
         std::vector<Point3> b = Blob(300, 0, 0, 50, 0.3);
         std::reverse(b.begin(), b.end());
         return b;
       }(),
       {Blob(300, 40, 20, 50, 1.7)},
       false,
       1},
      {"a sloping polygon",
       Blob(300, 0, 0, 50, 0.3, {0.4f, -0.2f}),
       {Blob(64, 40, 20, 50, 1.7)},
       false,
       1},
      // The removed side's hole: the kept outline is cut in two with the polygon.
      {"the outline inside the polygon",
       Blob(300, 0, 0, 50, 0.3),
       {Blob(80, 5, 0, 10, 1)},
       false,
       2},
      {"the polygon inside the outline",
       Blob(100, 0, 0, 10, 0.3),
       {Blob(80, 5, 0, 50, 1)},
       false,
       1},
      {"apart within the bounds", Blob(100, 0, 0, 10, 0.3), {Blob(80, 30, 30, 20, 0)}, false, 0},
      {"sharing a side", fineSquare, {square}, true, 1},
  };
  auto points = [](const std::vector<std::vector<MeshVertex>>& pieces) {
    std::vector<std::vector<Point3>> out;
    for (const auto& piece : pieces) {
      std::vector<Point3>& o = out.emplace_back();
      for (const MeshVertex& v : piece) o.push_back(v.position);
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bsp2D tree;
    tree.BuildFromPolylines(c.outlines, -100, 100, 0.0f);
    if (c.keepOutside) tree.BuildFromPoints(c.outlines[0], -100, 100, true, 0.0f);
    std::vector<std::vector<Point3>> kept, removed;
    tree.ClipPointPolygons(c.subject, kept, &removed);
    std::vector<std::vector<MeshVertex>> treeKept, treeRemoved;
    tree.ClipPolygons(ToMesh(c.subject), treeKept, &treeRemoved, Bsp2D::Keep::kTreeSetting);
    EXPECT_EQ(kept.size(), c.keptPieces >= 0 ? static_cast<size_t>(c.keptPieces) : treeKept.size());
    const double whole = std::abs(SignedAreaXZ(c.subject));
    const bool clockwise = SignedAreaXZ(c.subject) < 0;
    struct Side {
      const char* name;
      const std::vector<std::vector<Point3>>& ours;
      std::vector<std::vector<Point3>> tree;
    } sides[] = {{"kept", kept, points(treeKept)}, {"removed", removed, points(treeRemoved)}};
    for (const Side& side : sides) {
      SCOPED_TRACE(side.name);
      EXPECT_NEAR(AreaOf(side.ours), AreaOf(side.tree), 1e-5 * whole);
      // The pieces of either merged: holes of the polygon's own turning are the merge's
      // outlines.
      const std::vector<std::vector<Point3>> none;
      std::vector<std::vector<Point3>> ourRegion, treeRegion;
      ASSERT_TRUE(
          UnionPositive(clockwise ? none : side.ours, clockwise ? side.ours : none, ourRegion));
      ASSERT_TRUE(
          UnionPositive(clockwise ? none : side.tree, clockwise ? side.tree : none, treeRegion));
      EXPECT_EQ(test::CompareBoundaryEdges(ourRegion, treeRegion, 2e-3f), "");
      for (const auto& piece : side.ours) {
        ASSERT_GE(piece.size(), 3u);
        EXPECT_EQ(SignedAreaXZ(piece) < 0, clockwise);
        for (const Point3& v : piece) {
          // Every case's polygon lies on y = a·x + b·z + 5 for its own a and b.
          const Point3 s0 = c.subject[0], s1 = c.subject[c.subject.size() / 3],
                       s2 = c.subject[2 * c.subject.size() / 3];
          const double ux = s1.x - s0.x, uy = s1.y - s0.y, uz = s1.z - s0.z;
          const double wx = s2.x - s0.x, wy = s2.y - s0.y, wz = s2.z - s0.z;
          const double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
          const double y = s0.y - (nx * (v.x - s0.x) + nz * (v.z - s0.z)) / ny;
          EXPECT_NEAR(v.y, y, 1e-3);
        }
      }
    }
  }
}

// Random polygons over random outlines with up to three holes, most of them inside the cut:
// each side's area as the tree gives it, whether the sweep cut the polygon whole, in halves
// across its holes, or left it to the tree.
TEST(Bsp2D, HolesOpenedByCutsInTwoKeepEachSidesArea) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    const std::vector<Point3> subject = Blob(100 + round * 3, 0, 0, 50, unit(random) * 6);
    // A blob's radius varies by up to 30 %: the holes lie well inside the outline and apart,
    // where the tree and the sweep's count agree on what is inside.
    const float ox = unit(random) * 40 - 20, oz = unit(random) * 40 - 20;
    const float radius = 40 + unit(random) * 30;
    std::vector<std::vector<Point3>> outlines = {Blob(200, ox, oz, radius, unit(random) * 6)};
    std::vector<Point2> centres;
    while (centres.size() < static_cast<size_t>(1 + round % 3)) {
      const Point2 c{ox + (unit(random) * 2 - 1) * radius * 0.4f,
                     oz + (unit(random) * 2 - 1) * radius * 0.4f};
      if (std::any_of(centres.begin(), centres.end(),
                      [&](const Point2& o) { return std::hypot(o.x - c.x, o.y - c.y) < 22; })) {
        continue;
      }
      centres.push_back(c);
      outlines.push_back(Blob(30, c.x, c.y, 2 + unit(random) * 6, unit(random) * 6));
    }
    Bsp2D tree;
    tree.BuildFromPolylines(outlines, -100, 100, 0.0f);
    std::vector<std::vector<Point3>> kept, removed;
    tree.ClipPointPolygons(subject, kept, &removed);
    std::vector<std::vector<MeshVertex>> treeKept, treeRemoved;
    tree.ClipPolygons(ToMesh(subject), treeKept, &treeRemoved, Bsp2D::Keep::kTreeSetting);
    const double whole = SignedAreaXZ(subject);
    EXPECT_NEAR(AreaOf(kept), AreaOf(treeKept), 1e-5 * whole);
    EXPECT_NEAR(AreaOf(removed), AreaOf(treeRemoved), 1e-5 * whole);
    EXPECT_NEAR(AreaOf(kept) + AreaOf(removed), whole, 1e-5 * whole);
    for (const auto* side : {&kept, &removed}) {
      for (const std::vector<Point3>& piece : *side) EXPECT_GT(SignedAreaXZ(piece), 0);
    }
  }
}

TEST(Bsp2D, CopiesAndParallelQueriesMakeTheNodesOnce) {
  Bsp2D tree;
  tree.BuildFromPolylines({Blob(500, 0, 0, 50, 0.3), Blob(100, 10, 0, 10, 1.1)}, -1, 1, 0.0f);
  const Bsp2D copy = tree;
  EXPECT_FALSE(copy.IsEmpty());
  std::vector<std::thread> threads;
  std::vector<int> inside(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = -60; i <= 60; ++i) inside[t] += copy.Contains(i, 0.5 * t) ? 1 : 0;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) {
    int expected = 0;
    for (int i = -60; i <= 60; ++i) expected += tree.Contains(i, 0.5 * t) ? 1 : 0;
    EXPECT_EQ(inside[t], expected);
    EXPECT_GT(expected, 50);
  }
}

}  // namespace
}  // namespace caldrix
