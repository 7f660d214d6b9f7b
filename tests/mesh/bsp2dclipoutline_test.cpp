#include "mesh/bsp2dclipoutline.h"

#include <gtest/gtest.h>

#include <vector>

#include "mesh/meshbuilder.h"
#include "mesh/meshtesting.h"
#include "mesh/testclipshapes.h"
#include "outline/bsp2d.h"

namespace caldrix {
namespace {

using test::RectOutline;
using test::SolidTriangles;
using test::TotalArea;
using test::Triangle;

// The texture coordinates are a tenth of the position, so a vertex made by a cut can be checked
// from its own position: at x = 5 its u must be 0.5.
MeshVertex V(float x, float z) { return {{x, 0, z}, {0, 1, 0}, x / 10, z / 10}; }

std::vector<Point3> Rect(float x0, float z0, float x1, float z1) {
  return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

Bsp2D RectTree(float x0, float z0, float x1, float z1, bool keepOutside) {
  Bsp2D tree;
  tree.BuildFromPoints(Rect(x0, z0, x1, z1), -100, 100, keepOutside, 0.0f);
  return tree;
}

// Whether the ground point lies inside one of the triangles (seen from above).
bool Covers(const std::vector<Triangle>& triangles, float x, float z) {
  for (const Triangle& t : triangles) {
    // The sign tells on which side of the edge from a to b the point lies. Three equal signs mean
    // inside, whichever way the triangle winds; a zero, on an edge, counts as outside. For (0,0),
    // (10,0), (10,10) and the point (8,2) the values are 20, 20 and 60, so it is covered.
    auto side = [x, z](const MeshVertex& a, const MeshVertex& b) {
      return (b.position.x - a.position.x) * (z - a.position.z) -
             (b.position.z - a.position.z) * (x - a.position.x);
    };
    const float s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
    if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0)) return true;
  }
  return false;
}

// The builder's clipping through the outline trees cuts the same region as through the
// stand-ins, and the cut vertices carry the same interpolated texture coordinates.
TEST(Bsp2DClipOutline, CutsLikeTheStandIns) {
  const RectOutline left(-10, -10, 5, 20, false), hole(1, 1, 3, 3, true),
      far(50, 50, 60, 60, false), slanted(2.5f, 2.5f, 7.5f, 7.5f, false);
  const Bsp2D leftTree = RectTree(-10, -10, 5, 20, false), holeTree = RectTree(1, 1, 3, 3, true),
              farTree = RectTree(50, 50, 60, 60, false),
              slantedTree = RectTree(2.5f, 2.5f, 7.5f, 7.5f, false);
  const Bsp2DClipOutline leftClip(leftTree), holeClip(holeTree), farClip(farTree),
      slantedClip(slantedTree);
  struct Case {
    const char* name;
    std::vector<const MeshClipOutline*> standIns;
    std::vector<const MeshClipOutline*> trees;
    ClipOutlineMode mode;
    // Worked out by hand from the square's area of 100. The left outline covers x up to 5, so 50
    // remain on either side; the window takes out 5 x 5 = 25 and leaves 75; the hole takes 2 x 2 =
    // 4 from the left half and leaves 46.
    double area;
  } cases[] = {
      {"inside", {&left}, {&leftClip}, ClipOutlineMode::kInside, 50},
      {"outside", {&left}, {&leftClip}, ClipOutlineMode::kOutside, 50},
      {"inside a far outline", {&far}, {&farClip}, ClipOutlineMode::kInside, 0},
      {"outside a far outline", {&far}, {&farClip}, ClipOutlineMode::kOutside, 100},
      {"window in the middle", {&slanted}, {&slantedClip}, ClipOutlineMode::kOutside, 75},
      {"boundary then hole",
       {&left, &hole},
       {&leftClip, &holeClip},
       ClipOutlineMode::kBoundaryThenHoles,
       46},
      {"each outline's own side",
       {&left, &hole},
       {&leftClip, &holeClip},
       ClipOutlineMode::kOutlineChoice,
       46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder source(false);
    source.AddQuad(V(0, 0), V(10, 0), V(10, 10), V(0, 10));
    MeshBuilder byStandIns(false), byTrees(false);
    source.AddClipped(byStandIns, &c.standIns, c.mode, nullptr);
    source.AddClipped(byTrees, &c.trees, c.mode, nullptr);
    const std::vector<Triangle> expected = SolidTriangles(byStandIns);
    const std::vector<Triangle> actual = SolidTriangles(byTrees);
    // Both results are held against the hand-worked area as well as each other, so a mistake
    // shared by the two ways of clipping still shows.
    EXPECT_NEAR(TotalArea(expected), c.area, 1e-3);
    EXPECT_NEAR(TotalArea(actual), c.area, 1e-3);
    // Probes off every cut line, so that each lies clearly in or out.
    for (float x = 0.13f; x < 10; x += 0.25f) {
      // Starting at 0.11 rather than at x's 0.13 also keeps the probes off the square's diagonal x
      // = z, where a point on a shared edge would count as in neither triangle.
      for (float z = 0.11f; z < 10; z += 0.25f) {
        ASSERT_EQ(Covers(actual, x, z), Covers(expected, x, z)) << x << ", " << z;
      }
    }
    for (const MeshVertex& v : byTrees.rawList) {
      EXPECT_NEAR(v.u, v.position.x / 10, 1e-5f);
      EXPECT_NEAR(v.v, v.position.z / 10, 1e-5f);
    }
  }
}

TEST(Bsp2DClipOutline, ATreeWithoutEdgesKeepsEverything) {
  const Bsp2D empty;
  const Bsp2DClipOutline clip(empty);
  for (bool keepOutside : {false, true}) {
    // With no edge to cut along, the polygon comes back in one piece whichever side is asked for.
    MeshPolygons kept;
    clip.ClipPolygon({V(0, 0), V(10, 0), V(10, 10)}, keepOutside, kept);
    ASSERT_EQ(kept.size(), 1u) << keepOutside;
    EXPECT_EQ(kept[0].size(), 3u) << keepOutside;
  }
}

TEST(Bsp2DClipOutline, TheListKeepsNullTreesInPlace) {
  const Bsp2D first = RectTree(0, 0, 5, 5, true), second = RectTree(0, 0, 5, 5, false);
  const std::vector<const Bsp2D*> trees = {&first, nullptr, &second};
  const Bsp2DClipOutlines adapters(&trees);
  ASSERT_NE(adapters.List(), nullptr);
  const std::vector<const MeshClipOutline*>& list = *adapters.List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0]->KeepsOutside());
  // The null keeps its slot, so position i in the list still belongs to tree i.
  EXPECT_EQ(list[1], nullptr);
  EXPECT_FALSE(list[2]->KeepsOutside());
  const std::vector<const Bsp2D*> none;
  // An empty list and a missing one both give a null List(), not a pointer to an empty list.
  EXPECT_EQ(Bsp2DClipOutlines(&none).List(), nullptr);
  EXPECT_EQ(Bsp2DClipOutlines(nullptr).List(), nullptr);
}

}  // namespace
}  // namespace caldrix
