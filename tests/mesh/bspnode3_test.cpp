#include "mesh/bspnode3.h"

#include <gtest/gtest.h>

#include <vector>

namespace caldrix {
namespace {

// The six faces of the cube [0, 10]³, each split into two triangles, normals outwards.
void AddCubeFaces(BspNode3& tree) {
  const DPoint3 c[8] = {{0, 0, 0},  {10, 0, 0},  {10, 10, 0},  {0, 10, 0},
                        {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};
  struct Face {
    int corners[4];
    DPlane plane;
  };
  const Face faces[] = {
      {{0, 3, 2, 1}, {0, 0, -1, 0}}, {{4, 5, 6, 7}, {0, 0, 1, -10}},
      {{0, 1, 5, 4}, {0, -1, 0, 0}}, {{3, 7, 6, 2}, {0, 1, 0, -10}},
      {{0, 4, 7, 3}, {-1, 0, 0, 0}}, {{1, 2, 6, 5}, {1, 0, 0, -10}},
  };
  for (const Face& f : faces) {
    tree.AddPolygon(std::vector<DPoint3>{c[f.corners[0]], c[f.corners[1]], c[f.corners[2]]},
                    f.plane);
    tree.AddPolygon(std::vector<DPoint3>{c[f.corners[0]], c[f.corners[2]], c[f.corners[3]]},
                    f.plane);
  }
}

struct RayCase {
  const char* name;
  DPoint3 start;
  DPoint3 direction;
  int crossings;
  int coplanar;
};

TEST(BspNode3Test, CountsCrossingsOfACube) {
  BspNode3 tree;
  AddCubeFaces(tree);
  tree.Build(0);
  // Twelve faces, and every centre plane cuts some of them: a split tree.
  EXPECT_FALSE(tree.IsLeaf());
  const RayCase cases[] = {
      {"from inside", {5, 3, 4}, {0, 1, 0}, 1, 0},
      {"from outside through", {5, -5, 4}, {0, 1, 0}, 2, 0},
      {"missing", {20, -5, 4}, {0, 1, 0}, 0, 0},
      // Along the diagonal of the top face's two triangles: retried, counted once.
      {"through a shared edge", {3, 3, 3}, {0, 1, 0}, 1, 0},
      {"through a corner",
       {5, 5, 5},
       {0.57735026918962584, 0.57735026918962584, 0.57735026918962584},
       1,
       0},
      {"behind a face, with it", {5, 10 - 1e-4, 5}, {0, 1, 0}, 1, 1},
      {"behind a face, against it", {5, 10 + 1e-4, 5}, {0, -1, 0}, 2, -1},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    int coplanar = 0;
    const DPoint3 end = c.start + c.direction * 100.0;
    EXPECT_EQ(tree.CountRayHits(c.start, end, c.direction, coplanar), c.crossings);
    EXPECT_EQ(coplanar, c.coplanar);
  }
}

TEST(BspNode3Test, FewFacesStayOneLeaf) {
  BspNode3 tree;
  tree.AddPolygon(std::vector<DPoint3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 0, 0});
  tree.AddPolygon(std::vector<DPoint3>{{0, 0}, {1, 0}}, {0, -1, 0, 0});  // too few corners
  tree.Build(0);
  EXPECT_TRUE(tree.IsLeaf());
  EXPECT_EQ(tree.Polygons().size(), 1u);
  // A grazing ray is retried and finally answers whatever it met.
  int coplanar = 0;
  EXPECT_EQ(tree.CountRayHits({-1, 0, 0.2}, {9, 0, 0.2}, {1, 0, 0}, coplanar), 0);
}

TEST(BspNode3Test, AStartCountsAsOnAFaceOnlyInsideIt) {
  // One triangle in the plane y = 0 facing up, and a parallel one at y = 5 facing down.
  BspNode3 tree;
  tree.AddPolygon(std::vector<DPoint3>{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, {0, 1, 0, 0});
  tree.AddPolygon(std::vector<DPoint3>{{0, 5, 0}, {10, 5, 0}, {0, 5, 10}}, {0, -1, 0, 5});
  tree.Build(0);
  struct {
    const char* name;
    DPoint3 start;
    double countFrom;
    int crossings;
    int coplanar;
    bool startUnclear;
  } cases[] = {
      {"inside the face", {2, -1e-4, 2}, 0.0, 2, 1, false},
      // Within the face's box but beside the triangle: not on it.
      {"beside the face in its plane", {8, -1e-4, 8}, 0.0, 0, 0, false},
      // Just beside its long edge, within the edge tolerance: the face cannot tell.
      {"beside an edge", {5.004, -1e-4, 5.004}, 0.0, 0, 0, true},
      // The face the ray starts behind is not counted when counting begins past it.
      {"counting past the start face", {2, -1e-4, 2}, 1e-4 * 2, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RayCountQuery query;
    query.start = c.start;
    query.end = c.start + DPoint3{0, 100, 0};
    query.direction = {0, 1, 0};
    query.countFrom = c.countFrom;
    query.stopWhenStartUnclear = true;
    const RayCount count = tree.CountCrossings(query);
    EXPECT_EQ(count.startUnclear, c.startUnclear);
    if (c.startUnclear) continue;
    EXPECT_EQ(count.crossings, c.crossings);
    EXPECT_EQ(count.coplanar, c.coplanar);
  }
}

}  // namespace
}  // namespace caldrix
