#include "mesh/weld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "foundation/math/triangles.h"

namespace caldrix {
namespace {

MeshVertex WeldVertex(float x, float y, float z, float u = 0, float v = 0, Point3 n = {0, 1, 0}) {
  return {{x, y, z}, n, u, v};
}

std::vector<int32_t> Sequence(size_t count) {
  std::vector<int32_t> indices(count);
  for (size_t i = 0; i < count; ++i) indices[i] = static_cast<int32_t>(i);
  return indices;
}

TEST(WeldTest, TwoTrianglesOfAQuadShareTheirDiagonal) {
  std::vector<MeshVertex> vertices = {WeldVertex(0, 0, 0), WeldVertex(1, 0, 0),
                                      WeldVertex(1, 0, 1), WeldVertex(0, 0, 0),
                                      WeldVertex(1, 0, 1), WeldVertex(0, 0, 1)};
  std::vector<int32_t> indices = Sequence(6);
  bool welded = false;
  WeldVertices(vertices, welded, indices, 1e-5f);
  EXPECT_TRUE(welded);
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(vertices[3], WeldVertex(0, 0, 1));
}

TEST(WeldTest, WeldedFlagMakesWeldingANoOp) {
  std::vector<MeshVertex> vertices = {WeldVertex(0, 0, 0), WeldVertex(1, 0, 0), WeldVertex(1, 0, 1),
                                      WeldVertex(0, 0, 0)};
  std::vector<int32_t> indices = {0, 1, 2, 3, 1, 2};
  bool welded = true;
  WeldVertices(vertices, welded, indices, 1e-5f);
  EXPECT_EQ(vertices.size(), 4u);
  EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 3, 1, 2}));

  // An empty index list still sets the flag and changes nothing else.
  std::vector<int32_t> none;
  welded = false;
  WeldVertices(vertices, welded, none, 1e-5f);
  EXPECT_TRUE(welded);
  EXPECT_EQ(vertices.size(), 4u);
}

// Which pairs agree, by the compared attributes and the strict tolerance.
TEST(WeldTest, AgreementIsPerComponentAndStrict) {
  struct Case {
    const char* name;
    MeshVertex other;
    float tolerance;
    bool merged;
  };
  const MeshVertex base = WeldVertex(1, 1, 1, 0.5f, 0.5f);
  // 1/64 is exact in floats, so "exactly the tolerance apart" is exact too.
  const float exact = 0.015625f;
  const Case cases[] = {
      {"identical", base, 0.01f, true},
      {"position just inside", WeldVertex(1.0099f, 1, 1, 0.5f, 0.5f), 0.01f, true},
      {"position exactly the tolerance off", WeldVertex(1 + exact, 1, 1, 0.5f, 0.5f), exact, false},
      {"uv differs", WeldVertex(1, 1, 1, 0.6f, 0.5f), 0.01f, false},
      {"normal differs", WeldVertex(1, 1, 1, 0.5f, 0.5f, {0, -1, 0}), 0.01f, false},
  };
  for (const Case& c : cases) {
    std::vector<MeshVertex> vertices = {base,    WeldVertex(5, 1, 1), WeldVertex(5, 1, 5),
                                        c.other, WeldVertex(5, 1, 1), WeldVertex(5, 1, 5)};
    std::vector<int32_t> indices = Sequence(6);
    bool welded = false;
    WeldVertices(vertices, welded, indices, c.tolerance);
    EXPECT_EQ(vertices.size(), c.merged ? 3u : 4u) << c.name;
  }
}

TEST(WeldTest, PositionOnlyLayoutMergesWhatDiffersInUv) {
  std::vector<MeshVertex> full = {WeldVertex(0, 0, 0, 0, 0), WeldVertex(1, 0, 0),
                                  WeldVertex(1, 0, 1),       WeldVertex(0, 0, 0, 1, 1),
                                  WeldVertex(1, 0, 1),       WeldVertex(0, 0, 1)};
  std::vector<Point3> points;
  for (const MeshVertex& v : full) points.push_back(v.position);
  std::vector<int32_t> a = Sequence(6);
  std::vector<int32_t> b = Sequence(6);
  bool weldedA = false;
  bool weldedB = false;
  WeldVertices(full, weldedA, a, 1e-5f);
  WeldVerticesLayout2(points, weldedB, b, 1e-5f, true);
  EXPECT_EQ(full.size(), 5u);
  EXPECT_EQ(points.size(), 4u);
}

TEST(WeldTest, TrianglesThatCollapseAreDroppedExceptInTheDoubleLayout) {
  // The first triangle's corners weld into two distinct vertices.
  const float d = 1e-6f;
  std::vector<MeshVertex> vertices = {WeldVertex(0, 0, 0), WeldVertex(d, 0, 0),
                                      WeldVertex(1, 0, 1), WeldVertex(0, 0, 0),
                                      WeldVertex(1, 0, 1), WeldVertex(0, 0, 1)};
  std::vector<int32_t> indices = Sequence(6);
  bool welded = false;
  WeldVertices(vertices, welded, indices, 1e-5f);
  EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(vertices.size(), 3u) << "unused vertices would stay, but none is unused here";

  std::vector<DPoint3> points = {{0, 0, 0}, {1e-6, 0, 0}, {1, 0, 1},
                                 {0, 0, 0}, {1, 0, 1},    {0, 0, 1}};
  std::vector<int32_t> doubleIndices = Sequence(6);
  welded = false;
  WeldVerticesDouble(points, welded, doubleIndices, 1e-5);
  EXPECT_EQ(doubleIndices, (std::vector<int32_t>{0, 0, 1, 0, 1, 2}));

  // A flat (collinear) triangle is dropped; a vertex only it used stays in the list.
  std::vector<Point3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  std::vector<int32_t> lineIndices = Sequence(6);
  welded = false;
  WeldVerticesLayout2(line, welded, lineIndices, 1e-5f, true);
  EXPECT_EQ(lineIndices, (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(line.size(), 4u);
}

// A regular lattice of triangles soup-style, one vertex record per corner, with a lattice step
// far above the tolerance: the grid (above 79 vertices) must find the same unique vertices as
// the pairwise search, in the same order.
std::vector<MeshVertex> LatticeSoup(int cells, float step, Point3 origin, float jitter,
                                    std::mt19937& random) {
  std::uniform_real_distribution<float> noise(-jitter, jitter);
  std::vector<MeshVertex> soup;
  auto corner = [&](int i, int j) {
    return WeldVertex(origin.x + i * step + noise(random), origin.y + 0.3f * i,
                      origin.z + j * step + noise(random), static_cast<float>(i),
                      static_cast<float>(j));
  };
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      soup.push_back(corner(i, j));
      soup.push_back(corner(i + 1, j));
      soup.push_back(corner(i + 1, j + 1));
      soup.push_back(corner(i, j));
      soup.push_back(corner(i + 1, j + 1));
      soup.push_back(corner(i, j + 1));
    }
  }
  return soup;
}

// Reference: the pairwise rule, first agreeing unique vertex in order of new index.
void PairwiseWeld(std::vector<MeshVertex>& vertices, std::vector<int32_t>& indices, float t) {
  std::vector<MeshVertex> unique;
  std::vector<int32_t> remap;
  for (const MeshVertex& v : vertices) {
    size_t k = 0;
    while (k < unique.size() &&
           !(Point3::IsNear(v.position, unique[k].position, t) &&
             Point3::IsNear(v.normal, unique[k].normal, t) && std::fabs(v.u - unique[k].u) < t &&
             std::fabs(v.v - unique[k].v) < t)) {
      ++k;
    }
    if (k == unique.size()) unique.push_back(v);
    remap.push_back(static_cast<int32_t>(k));
  }
  for (int32_t& index : indices) index = remap[index];
  vertices = unique;
}

TEST(WeldTest, GridMatchesPairwiseSearch) {
  std::mt19937 random(3);
  struct Case {
    const char* name;
    int cells;
    float step;
    Point3 origin;
  };
  const Case cases[] = {
      {"just above the pairwise limit (96 corners)", 4, 10.0f, {0, 0, 0}},
      {"large lattice", 30, 7.0f, {-100, 20, 300}},
      {"spread below one unit per axis", 6, 0.01f, {0.5f, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    std::vector<MeshVertex> grid = LatticeSoup(c.cells, c.step, c.origin, 1e-6f, random);
    std::vector<MeshVertex> pairwise = grid;
    std::vector<int32_t> gridIndices = Sequence(grid.size());
    std::vector<int32_t> pairwiseIndices = gridIndices;
    bool welded = false;
    WeldVertices(grid, welded, gridIndices, 1e-5f);
    PairwiseWeld(pairwise, pairwiseIndices, 1e-5f);
    EXPECT_EQ(grid.size(), static_cast<size_t>((c.cells + 1) * (c.cells + 1))) << c.name;
    EXPECT_EQ(grid, pairwise) << c.name;
    EXPECT_EQ(gridIndices, pairwiseIndices) << c.name;
  }
}

// A stray vertex (not finite, or finite near the float limit) among a lattice: it agrees with
// nothing but its own copies, and the rest welds as the pairwise search welds it. (A stray
// vertex used to crowd every other vertex into one grid cell; the benchmark shows the cost.)
TEST(WeldTest, StrayVerticesLeaveTheRestAlone) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max();
  const struct {
    const char* name;
    Point3 stray;
    size_t strayUniques;  // of its three copies
  } cases[] = {
      {"not a number", {nan, nan, nan}, 3},         {"infinite", {inf, inf, inf}, 3},
      {"one infinite coordinate", {0, -inf, 0}, 3}, {"float limit", {big, big, big}, 1},
      {"minus float limit", {-big, -big, -big}, 1}, {"far on one axis", {1e30f, 0, 0}, 1},
  };
  auto same = [](const Point3& a, const Point3& b) {
    return std::memcmp(&a, &b, sizeof(Point3)) == 0;
  };
  std::mt19937 random(5);
  for (const auto& c : cases) {
    std::vector<Point3> points;
    for (const MeshVertex& v : LatticeSoup(20, 7.0f, {-50, 0, 30}, 0, random)) {
      points.push_back(v.position);
    }
    // First (it starts the box), in the middle and last.
    for (size_t at : {size_t(0), points.size() / 2, points.size() - 1}) points[at] = c.stray;
    std::vector<int32_t> indices = Sequence(points.size());

    // The pairwise rule: the first agreeing unique vertex in order.
    std::vector<Point3> expected;
    std::vector<int32_t> expectedIndices;
    for (const Point3& p : points) {
      size_t k = 0;
      while (k < expected.size() && !Point3::IsNear(p, expected[k], 1e-5f)) ++k;
      if (k == expected.size()) expected.push_back(p);
      expectedIndices.push_back(static_cast<int32_t>(k));
    }
    bool welded = false;
    WeldVerticesLayout2(points, welded, indices, 1e-5f, false);
    ASSERT_EQ(points.size(), expected.size()) << c.name;
    EXPECT_TRUE(std::equal(points.begin(), points.end(), expected.begin(), same)) << c.name;
    EXPECT_EQ(indices, expectedIndices) << c.name;
    EXPECT_EQ(std::count_if(points.begin(), points.end(),
                            [&](const Point3& p) { return same(p, c.stray); }),
              static_cast<std::ptrdiff_t>(c.strayUniques))
        << c.name;
  }
}

// Reference: the grid rule written out directly. 64 × 8 × 64 cells over the box of the finite
// positions, each cell a chain of unique vertices newest first; a vertex scans the cells within
// twice the tolerance (x, then y, then z ascending) and takes the first agreeing unique vertex.
// A vertex whose position is not finite agrees with nothing and is kept apart.
template <class V, class Agree>
void GridWeld(std::vector<V>& vertices, std::vector<int32_t>& indices, double tolerance,
              const Point3& (*position)(const V&), Agree agree) {
  const int cells[3] = {64, 8, 64};
  auto finite = [&](const V& v) {
    const Point3& p = position(v);
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  };
  double lo[3] = {0, 0, 0};
  double hi[3] = {0, 0, 0};
  for (const V& v : vertices) {
    if (!finite(v)) continue;
    for (int a = 0; a < 3; ++a) lo[a] = hi[a] = (&position(v).x)[a];
    break;
  }
  for (const V& v : vertices) {
    if (!finite(v)) continue;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], double((&position(v).x)[a]));
      hi[a] = std::max(hi[a], double((&position(v).x)[a]));
    }
  }
  double perUnit[3];
  for (int a = 0; a < 3; ++a) perUnit[a] = cells[a] / std::max(hi[a] - lo[a], 1.0);
  auto clampCell = [](double f, int limit) {
    if (!(f > 0)) return 0;
    if (f >= limit) return limit;
    return static_cast<int>(f);
  };
  std::vector<std::vector<int32_t>> chains(64 * 8 * 64);  // newest at the back
  std::vector<V> unique;
  std::vector<int32_t> remap;
  for (const V& v : vertices) {
    if (!finite(v)) {
      remap.push_back(static_cast<int32_t>(unique.size()));
      unique.push_back(v);
      continue;
    }
    int own[3];
    int first[3];
    int last[3];
    for (int a = 0; a < 3; ++a) {
      const double f = ((&position(v).x)[a] - lo[a]) * perUnit[a];
      const double reach = 2.0 * tolerance * perUnit[a];
      own[a] = clampCell(f, cells[a] - 1);
      first[a] = std::min(clampCell(f - reach, cells[a] - 1), own[a]);
      last[a] = std::max(clampCell(f + reach, cells[a] - 1), own[a]);
    }
    int32_t match = -1;
    for (int x = first[0]; x <= last[0] && match < 0; ++x) {
      for (int y = first[1]; y <= last[1] && match < 0; ++y) {
        for (int z = first[2]; z <= last[2] && match < 0; ++z) {
          const std::vector<int32_t>& chain = chains[x * 512 + y * 64 + z];
          for (auto k = chain.rbegin(); k != chain.rend(); ++k) {
            if (agree(v, unique[*k])) {
              match = *k;
              break;
            }
          }
        }
      }
    }
    if (match < 0) {
      match = static_cast<int32_t>(unique.size());
      unique.push_back(v);
      chains[own[0] * 512 + own[1] * 64 + own[2]].push_back(match);
    }
    remap.push_back(match);
  }
  for (int32_t& index : indices) index = remap[index];
  vertices = unique;
}

const Point3& PointPosition(const Point3& p) { return p; }

// Inputs where several earlier unique vertices agree with a later one, so that which one the
// grid finds first matters: clusters whose spread straddles the tolerance, everything crowded
// into one grid cell, vertices on and around cell faces, and a tolerance wider than a cell.
TEST(WeldTest, GridSearchFollowsTheGridScanOrder) {
  struct Case {
    const char* name;
    int count;
    float tolerance;
    // A point for draw k; `random` supplies the noise.
    std::function<Point3(int, std::mt19937&)> point;
  };
  auto uniform = [](std::mt19937& r, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(r);
  };
  const Case cases[] = {
      {"clusters straddling the tolerance", 3000, 1e-3f,
       [&](int k, std::mt19937& r) {
         const float cx = static_cast<float>((k * 7) % 40);
         const float cz = static_cast<float>((k * 13) % 40);
         return Point3{cx + uniform(r, -1.5e-3f, 1.5e-3f), uniform(r, -1.5e-3f, 1.5e-3f),
                       cz + uniform(r, -1.5e-3f, 1.5e-3f)};
       }},
      {"all in one grid cell between two far corners", 2000, 1e-2f,
       [&](int k, std::mt19937& r) {
         if (k == 0) return Point3{-1000, -1000, -1000};
         if (k == 1) return Point3{1000, 1000, 1000};
         return Point3{uniform(r, 0, 0.05f), uniform(r, 0, 0.05f), uniform(r, 0, 0.05f)};
       }},
      {"on and around cell faces", 4000, 1e-5f,
       [&](int k, std::mt19937& r) {
         // Over 0..64 the x and z cells are one unit wide, the y cells eight.
         const float step[] = {0.0f, 4e-6f, -4e-6f, 9e-6f, -9e-6f, 1.2e-5f};
         auto face = [&](float base) { return base + step[r() % 6]; };
         if (k == 0) return Point3{0, 0, 0};
         if (k == 1) return Point3{64, 64, 64};
         return Point3{face(static_cast<float>(r() % 65)), face(8.0f * (r() % 9)),
                       face(static_cast<float>(r() % 65))};
       }},
      {"clusters around the middle of cells", 3000, 0.02f,
       [&](int k, std::mt19937& r) {
         if (k == 0) return Point3{0, 0, 0};
         if (k == 1) return Point3{64, 64, 64};
         const float c = 0.5f + static_cast<float>(k % 60);
         return Point3{c + uniform(r, -0.03f, 0.03f), 4.0f + uniform(r, -0.03f, 0.03f),
                       c + uniform(r, -0.03f, 0.03f)};
       }},
      {"tolerance wider than a cell", 1500, 2.5f,
       [&](int, std::mt19937& r) {
         return Point3{uniform(r, 0, 64), uniform(r, 0, 8), uniform(r, 0, 64)};
       }},
      {"spread below one unit", 1000, 1e-3f,
       [&](int, std::mt19937& r) {
         return Point3{uniform(r, 0, 0.2f), uniform(r, 0, 0.01f), uniform(r, 0, 0.2f)};
       }},
  };
  std::mt19937 random(11);
  for (const Case& c : cases) {
    std::vector<Point3> points;
    for (int k = 0; k < c.count; ++k) points.push_back(c.point(k, random));
    std::shuffle(points.begin() + 2, points.end(), random);
    std::vector<int32_t> indices = Sequence(points.size());
    std::vector<Point3> expected = points;
    std::vector<int32_t> expectedIndices = indices;
    const float t = c.tolerance;
    GridWeld(expected, expectedIndices, t, PointPosition,
             [t](const Point3& a, const Point3& b) { return Point3::IsNear(a, b, t); });
    bool welded = false;
    WeldVerticesLayout2(points, welded, indices, t, false);
    EXPECT_EQ(points, expected) << c.name;
    EXPECT_EQ(indices, expectedIndices) << c.name;
    EXPECT_LT(expected.size(), static_cast<size_t>(c.count)) << c.name << ": nothing merged";

    // The full vertex compares normals and uv too: vertices with equal positions but another
    // uv stay apart, and the order of the search is the same.
    std::vector<MeshVertex> full;
    for (size_t k = 0; k < expectedIndices.size(); ++k) {
      const Point3& p = expected[expectedIndices[k]];
      full.push_back(WeldVertex(p.x, p.y, p.z, static_cast<float>(k % 2), 0));
    }
    std::vector<MeshVertex> fullExpected = full;
    std::vector<int32_t> fullIndices = Sequence(full.size());
    std::vector<int32_t> fullExpectedIndices = fullIndices;
    GridWeld(
        fullExpected, fullExpectedIndices, t,
        +[](const MeshVertex& v) -> const Point3& { return v.position; },
        [t](const MeshVertex& a, const MeshVertex& b) {
          return Point3::IsNear(a.position, b.position, t) &&
                 Point3::IsNear(a.normal, b.normal, t) && std::fabs(a.u - b.u) < t &&
                 std::fabs(a.v - b.v) < t;
        });
    // Then the triangles without a face normal go.
    std::vector<int32_t> kept;
    for (size_t k = 0; k + 2 < fullExpectedIndices.size(); k += 3) {
      const int32_t a = fullExpectedIndices[k];
      const int32_t b = fullExpectedIndices[k + 1];
      const int32_t d = fullExpectedIndices[k + 2];
      Point3 n;
      ComputeTriangleNormal(n, fullExpected[a].position, fullExpected[b].position,
                            fullExpected[d].position);
      if (a != b && b != d && a != d && Dot(n, n) > 0.0001f) kept.insert(kept.end(), {a, b, d});
    }
    fullExpectedIndices = kept;
    std::vector<MeshVertex> fullOurs = full;
    welded = false;
    WeldVertices(fullOurs, welded, fullIndices, t);
    EXPECT_EQ(fullOurs, fullExpected) << c.name;
    EXPECT_EQ(fullIndices, fullExpectedIndices) << c.name;
  }
}

// Tolerances nothing can agree within, one that takes in everything, and positions that are
// not finite: the grid search still follows the grid and never merges what does not agree.
TEST(WeldTest, GridSearchWithOddTolerancesAndPositions) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Point3> finite;
  for (int k = 0; k < 120; ++k) finite.push_back({float(k % 7), float(k % 3), float(k % 5)});
  std::vector<Point3> odd = finite;
  odd[10] = {nan, 0, 0};
  odd[20] = {nan, 0, 0};
  odd[30] = {inf, 1, 1};
  odd[40] = {inf, 1, 1};
  odd[50] = {-inf, 2, 2};
  const float tolerances[] = {0.0f, -1.0f, nan, 0.5f, 3.0f, inf};
  for (const std::vector<Point3>* input : {&finite, &odd}) {
    for (float t : tolerances) {
      std::vector<Point3> points = *input;
      std::vector<int32_t> indices = Sequence(points.size());
      std::vector<Point3> expected = points;
      std::vector<int32_t> expectedIndices = indices;
      GridWeld(expected, expectedIndices, t, PointPosition,
               [t](const Point3& a, const Point3& b) { return Point3::IsNear(a, b, t); });
      bool welded = false;
      WeldVerticesLayout2(points, welded, indices, t, false);
      const bool same = points.size() == expected.size() &&
                        std::equal(points.begin(), points.end(), expected.begin(),
                                   [](const Point3& a, const Point3& b) {
                                     return std::memcmp(&a, &b, sizeof(Point3)) == 0;
                                   });
      EXPECT_TRUE(same) << "tolerance " << t << (input == &odd ? ", odd points" : "");
      EXPECT_EQ(indices, expectedIndices) << "tolerance " << t;
    }
  }
}

TEST(WeldTest, VerticesEitherSideOfACellFaceMerge) {
  // 100 vertices spread over x in 0..64 give cells one unit wide; 10 ± 4e-6 straddles the
  // face between cells 9 and 10.
  std::vector<Point3> points;
  for (int i = 0; i < 100; ++i) points.push_back({static_cast<float>(i % 65), 0, 0});
  points.push_back({10.0f - 4e-6f, 0, 0});
  points.push_back({10.0f + 4e-6f, 0, 0});
  points.push_back({10.0f + 4e-6f, 0, 1});
  std::vector<int32_t> indices = {100, 101, 102};
  bool welded = false;
  WeldVerticesLayout2(points, welded, indices, 1e-5f, false);
  EXPECT_EQ(indices[0], indices[1]);
  EXPECT_EQ(points[indices[0]].x, 10.0f) << "the lattice point 10 came first";
}

TEST(WeldTest, OtherLayoutsCompareTheirOwnAttributes) {
  std::vector<PositionNormal> terrain = {{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                                         {{1, 0, 1}, {0, 1, 0}}, {{0, 0, 0}, {0, 1, 0}},
                                         {{1, 0, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}}};
  std::vector<int32_t> indices = Sequence(6);
  bool welded = false;
  WeldVerticesLayout3(terrain, welded, indices, 1e-5f);
  EXPECT_EQ(terrain.size(), 4u);

  VertexList36 splash;
  EXPECT_EQ(splash.Add({{0, 0, 0}, 7, {0, 1, 0}, 0, 0}), 0);
  splash.Add({{1, 0, 0}, 8, {0, 1, 0}, 1, 0});
  splash.Add({{1, 0, 1}, 9, {0, 1, 0}, 1, 1});
  splash.Add({{0, 0, 0}, 99, {0, 1, 0}, 0, 0});  // differs only in the carried value
  splash.Add({{1, 0, 1}, 9, {0, 1, 0}, 1, 1});
  EXPECT_EQ(splash.Add({{0, 0, 1}, 10, {0, 1, 0}, 0, 1}), 5);
  std::vector<int32_t> splashIndices = Sequence(6);
  WeldVerticesLayout4(splash.vertices, splash.welded, splashIndices, 1e-5f);
  ASSERT_EQ(splash.vertices.size(), 4u);
  EXPECT_EQ(splash.vertices[0].value, 7u) << "the first vertex's value is kept";
  EXPECT_TRUE(splash.welded);
  splash.Add({{5, 5, 5}, 0, {0, 1, 0}, 0, 0});
  EXPECT_FALSE(splash.welded);
}

}  // namespace
}  // namespace caldrix
