#include "mesh/copingbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/box3.h"
#include "mesh/testmaterial.h"
#include "outline/bsp2d.h"

namespace caldrix {
namespace {

// A square slab of side 100 with the slab on the right of the outline's direction, its top at
// y = 0.
const std::vector<Point3> kSlab = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};

Box3 Bounds(const MeshList& meshes) {
  Box3 box;
  for (const auto& mesh : meshes) {
    for (const MeshVertex& v : mesh->Geometry().vertices) box.AddPoint(v.position);
  }
  return box;
}

// The area of the triangles seen from above, signed by their facing (up positive).
double UpArea(const MeshList& meshes) {
  double area = 0;
  for (const auto& mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
      const Point3& a = g.vertices[g.indices[t]].position;
      const Point3& b = g.vertices[g.indices[t + 1]].position;
      const Point3& c = g.vertices[g.indices[t + 2]].position;
      area += Cross(b - a, c - a).y / 2;
    }
  }
  return area;
}

class CopingBuilderTest : public ::testing::Test {
 protected:
  CopingBuilderTest() {
    builder_.surfaceMaterial = test::MakeMaterial("surface", 8);
    builder_.copingMaterial = test::MakeMaterial("coping", 8);
    builder_.tileMaterial = test::MakeMaterial("tile", 8);
    builder_.wallMaterial = test::MakeMaterial("wall", 8);
  }

  CopingOptions Options(StripKind kind) const {
    CopingOptions o;
    o.thickness = 4;
    o.top = 0;
    o.kind = kind;
    o.copingWidth = 12;
    o.copingHeight = 2;
    o.copingOverhang = 1;
    o.noLift = true;
    return o;
  }

  void Build(const CopingOptions& options, const std::vector<uint8_t>& flags,
             const std::vector<Point3>& outline = kSlab) {
    builder_.Build(surface_, walls_, coping_, tiles_, {outline}, {flags},
                   {std::vector<uint8_t>(outline.size(), 0)}, options, outer_, inner_);
  }

  test::ScopedTestMaterials services_;
  CopingBuilder builder_;
  MeshList surface_, walls_, coping_, tiles_;
  std::vector<std::vector<Point3>> outer_, inner_;
};

// Without coping the top reaches the outline and the wall spans the thickness; with it the top
// stops at the strip's inner edge and the coping band stands above the wall.
TEST_F(CopingBuilderTest, CopingKindShapesTopAndWall) {
  struct Case {
    const char* name;
    StripKind kind;
    size_t copingMeshes;
    double topArea;
    float wallBottom;
  } cases[] = {
      {"none", StripKind::kNone, 0, 100 * 100, -4},
      {"flat", StripKind::kFlat, 1, 76 * 76, -6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface_.clear();
    walls_.clear();
    coping_.clear();
    Build(Options(c.kind), {1, 1, 1, 1});
    EXPECT_EQ(coping_.size(), c.copingMeshes);
    ASSERT_EQ(surface_.size(), 1u);
    EXPECT_EQ(surface_[0]->GetMaterial(), builder_.surfaceMaterial);
    EXPECT_NEAR(UpArea(surface_), c.topArea, 1e-2);
    EXPECT_NEAR(Bounds(surface_).maxY, 0, 1e-6f);
    ASSERT_EQ(walls_.size(), 1u);
    EXPECT_EQ(walls_[0]->GetMaterial(), builder_.wallMaterial);
    const Box3 wall = Bounds(walls_);
    EXPECT_NEAR(wall.minY, c.wallBottom, 1e-5f);
    // With every segment coped the wall starts at the foot of the coping band.
    EXPECT_NEAR(wall.maxY, c.kind == StripKind::kNone ? 0 : -2, 1e-5f);
    // Wall texture: u runs on along the outline, v falls by the height over 36.
    float maxU = 0, minV = 0;
    for (const MeshVertex& v : walls_[0]->Geometry().vertices) {
      maxU = std::max(maxU, v.u);
      minV = std::min(minV, v.v);
    }
    EXPECT_NEAR(maxU, 400.0f / 36, 1e-4f);
    EXPECT_NEAR(minV, -4.0f / 36, 1e-5f);
    ASSERT_EQ(outer_.size(), 1u);
    EXPECT_EQ(outer_[0], kSlab) << "the strip's outline in the caller's direction";
    EXPECT_EQ(inner_[0].size(), 4u);
  }
}

TEST_F(CopingBuilderTest, SeamlessCopingTakesTheSurfaceMaterial) {
  Build(Options(StripKind::kSeamless), {1, 1, 1, 1});
  ASSERT_EQ(coping_.size(), 1u);
  EXPECT_EQ(coping_[0]->GetMaterial(), builder_.surfaceMaterial);
  Build(Options(StripKind::kBullnose), {1, 1, 1, 1});
  ASSERT_EQ(coping_.size(), 2u);
  EXPECT_EQ(coping_[1]->GetMaterial(), builder_.copingMaterial);
}

// Only the bare segment (x = 100, the third point to the fourth) gets the coping band's face
// between the foot of the band and the top, and only between the joint points where its
// neighbours' strips were trimmed onto it: their ends cover the rest.
TEST_F(CopingBuilderTest, CopedSegmentsHaveNoBandFace) {
  Build(Options(StripKind::kFlat), {1, 1, 0, 1});
  ASSERT_EQ(walls_.size(), 1u);
  int bandVertices = 0;
  for (const MeshVertex& v : walls_[0]->Geometry().vertices) {
    if (v.position.y > -2 + 1e-4f) {
      ++bandVertices;
      EXPECT_NEAR(v.position.x, 100, 1e-4f);
      EXPECT_NEAR(v.normal.x, 1, 1e-5f);
    }
  }
  EXPECT_GT(bandVertices, 0);
  // The band face spans the bare side between the neighbours' trimmed ends.
  Box3 band;
  for (const MeshVertex& v : walls_[0]->Geometry().vertices) {
    if (v.position.y > -2 + 1e-4f) band.AddPoint(v.position);
  }
  EXPECT_NEAR(band.minZ, 12, 1e-4f);
  EXPECT_NEAR(band.maxZ, 88, 1e-4f);
}

// A tile band of 6 below a coping of 2 on a slab 4 thick stops at the underside: 4 high, and
// no wall is left below it.
TEST_F(CopingBuilderTest, TileBandIsClampedToTheUnderside) {
  for (bool fromHeight : {false, true}) {
    SCOPED_TRACE(fromHeight ? "tile repeat from height" : "tile repeat 36");
    tiles_.clear();
    walls_.clear();
    CopingOptions options = Options(StripKind::kFlat);
    options.addTile = true;
    options.tileHeight = 6;
    options.tileUvFromHeight = fromHeight;
    Build(options, {1, 1, 1, 1});
    ASSERT_EQ(tiles_.size(), 1u);
    EXPECT_EQ(tiles_[0]->GetMaterial(), builder_.tileMaterial);
    const Box3 tile = Bounds(tiles_);
    EXPECT_NEAR(tile.maxY, -2, 1e-5f);
    EXPECT_NEAR(tile.minY, -6, 1e-5f);
    float minV = 0;
    for (const MeshVertex& v : tiles_[0]->Geometry().vertices) minV = std::min(minV, v.v);
    EXPECT_NEAR(minV, fromHeight ? -4.0f / 6 : -4.0f / 36, 1e-5f);
    EXPECT_TRUE(walls_.empty());
  }
}

// Corners sharper than the smoothing limit split their normals; gentle bends keep the average.
TEST_F(CopingBuilderTest, SharpCornersGetHardEdges) {
  const float bend = 10 * 3.14159265f / 180;
  // A slab whose far side bends by 10 degrees at (0, 0, 100).
  const std::vector<Point3> outline = {{0, 0, 0},
                                       {0, 0, 100},
                                       {100 * std::sin(bend), 0, 100 + 100 * std::cos(bend)},
                                       {100, 0, 100},
                                       {100, 0, 0}};
  Build(Options(StripKind::kNone), {0, 0, 0, 0, 0}, outline);
  ASSERT_EQ(walls_.size(), 1u);
  int atSquare = 0, atBend = 0;
  for (const MeshVertex& v : walls_[0]->Geometry().vertices) {
    if (std::fabs(v.position.x) < 1e-4f && std::fabs(v.position.z) < 1e-4f) {
      // The square corner: each face keeps its own normal.
      ++atSquare;
      EXPECT_TRUE(std::fabs(v.normal.x + 1) < 1e-5f || std::fabs(v.normal.z + 1) < 1e-5f);
    }
    if (std::fabs(v.position.x) < 1e-4f && std::fabs(v.position.z - 100) < 1e-4f) {
      ++atBend;
      // The average of (-1, 0, 0) and the bent face's normal, shared by both faces.
      EXPECT_NEAR(v.normal.x, -std::cos(bend / 2), 1e-4f);
      EXPECT_NEAR(v.normal.z, std::sin(bend / 2), 1e-4f);
    }
  }
  EXPECT_EQ(atSquare, 4) << "a top and a foot vertex for each face";
  EXPECT_GT(atBend, 0);
}

// The bottom of a slab lying below every clip outline cannot be cut and is emitted whole; the
// top, within the clip outline's reach, is cut.
TEST_F(CopingBuilderTest, BottomBelowTheClipOutlinesIsNotCut) {
  Bsp2D keepLeft;
  keepLeft.BuildFromPoints({{-50, 0, -50}, {50, 0, -50}, {50, 0, 150}, {-50, 0, 150}}, -5, 5, false,
                           0.0f);
  const std::vector<const Bsp2D*> clips = {&keepLeft};
  struct Case {
    const char* name;
    float thickness;
    float bottomMaxX;
  } cases[] = {
      {"bottom at -6, below the clip's reach", 4, 100},
      {"bottom at -4, within it", 2, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface_.clear();
    CopingOptions options = Options(StripKind::kFlat);
    options.thickness = c.thickness;
    options.clipOutlines = &clips;
    options.addBottom = true;
    Build(options, {1, 1, 1, 1});
    ASSERT_EQ(surface_.size(), 2u);
    EXPECT_NEAR(surface_[0]->Bounds().maxX, 50, 1e-3f);
    EXPECT_NEAR(surface_[1]->Bounds().maxX, c.bottomMaxX, 1e-3f);
    MeshList bottom;
    bottom.push_back(std::move(surface_[1]));
    EXPECT_LT(UpArea(bottom), 0) << "the bottom faces down";
  }
}

// A coping the strip cannot make (no width) leaves the slab without coping instead of without
// a slab; outlines of fewer than 3 points add nothing.
TEST_F(CopingBuilderTest, UnusableCopingStillBuildsTheSlab) {
  CopingOptions options = Options(StripKind::kFlat);
  options.copingWidth = 0;
  Build(options, {1, 1, 1, 1});
  EXPECT_TRUE(coping_.empty());
  ASSERT_EQ(surface_.size(), 1u);
  EXPECT_NEAR(UpArea(surface_), 100 * 100, 1e-2);
  ASSERT_EQ(walls_.size(), 1u);
  EXPECT_NEAR(Bounds(walls_).maxY, 0, 1e-5f);
  EXPECT_TRUE(outer_[0].empty() && inner_[0].empty());

  surface_.clear();
  walls_.clear();
  Build(Options(StripKind::kFlat), {1}, {{0, 0, 0}});
  EXPECT_TRUE(surface_.empty() && walls_.empty() && coping_.empty());
  EXPECT_EQ(outer_.size(), 1u);
}

// A frame: the outer outline and a hole running the other way give one top with a hole, and
// each gets its own coping.
TEST_F(CopingBuilderTest, HolesGetTheirOwnCoping) {
  const std::vector<Point3> hole = {{30, 0, 30}, {70, 0, 30}, {70, 0, 70}, {30, 0, 70}};
  builder_.Build(surface_, walls_, coping_, tiles_, {kSlab, hole}, {{1, 1, 1, 1}, {1, 1, 1, 1}}, {},
                 Options(StripKind::kFlat), outer_, inner_);
  ASSERT_EQ(outer_.size(), 2u);
  EXPECT_EQ(outer_[1], hole);
  ASSERT_EQ(surface_.size(), 1u);
  // 12 of coping inside the square and 12 outside the hole's 40 by 40.
  EXPECT_NEAR(UpArea(surface_), 76 * 76 - 64 * 64, 1e-2);
  EXPECT_EQ(coping_.size(), 2u);
}

class DeckingPools : public DeckingPoolSource {
 public:
  bool GetPoolOutlines(const ObjectRef& ref,
                       std::vector<std::vector<Point3>>& outlines) const override {
    if (ref.Index != 1) return false;
    outlines.push_back({{50, 7, 50}, {50, 7, 150}, {150, 7, 150}, {150, 7, 50}});
    return true;
  }
};

TEST_F(CopingBuilderTest, DeckingMeasuresPoolAndFreeEdges) {
  const std::vector<std::vector<Point3>> decking = {
      {{0, 10, 0}, {0, 10, 200}, {200, 10, 200}, {200, 10, 0}}};
  DeckingPools pools;
  struct Case {
    const char* name;
    ObjectRef pool;
    float poolEdge;
  } cases[] = {
      {"a live pool", {1, 1}, 400},
      {"a stale reference", {2, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WideLineGeometry line;
    MeshList overlay;
    overlay.push_back(nullptr);  // an old entry, dropped
    const DeckingEdges edges =
        BuildDeckingEdgeMeshes(10, decking, nullptr, {c.pool}, &pools, &line, &overlay);
    EXPECT_NEAR(edges.poolEdgeLength, c.poolEdge, 1e-2f);
    EXPECT_NEAR(edges.freeEdgeLength, 800, 1e-2f);
    EXPECT_NEAR(edges.area, 200 * 200, 1);
    ASSERT_EQ(overlay.size(), 1u);
    ASSERT_TRUE(overlay[0]);
    const Material& material = *overlay[0]->GetMaterial();
    EXPECT_EQ(material.materialType, 12);
    EXPECT_EQ(material.renderGroup, 128);
    EXPECT_NEAR(material.color.w, 192.0f / 255, 1e-6f);
    EXPECT_NEAR(overlay[0]->Bounds().minY, 10.2f, 1e-5f);
    ASSERT_FALSE(line.IsEmpty());
    for (const WideLineVertex& v : line.vertices) EXPECT_NEAR(v.y, 10.2f, 1e-5f);
  }
}

TEST_F(CopingBuilderTest, DeckingAreaIsMeasuredAfterClipping) {
  Bsp2D keepLeft;
  keepLeft.BuildFromPoints({{-50, 0, -50}, {50, 0, -50}, {50, 0, 250}, {-50, 0, 250}}, -100, 100,
                           false, 0.0f);
  const std::vector<const Bsp2D*> clips = {&keepLeft};
  const std::vector<std::vector<Point3>> decking = {
      {{0, 0, 0}, {0, 0, 200}, {200, 0, 200}, {200, 0, 0}}};
  const DeckingEdges edges =
      BuildDeckingEdgeMeshes(0, decking, &clips, {}, nullptr, nullptr, nullptr);
  EXPECT_NEAR(edges.area, 50 * 200, 1);
  EXPECT_NEAR(edges.freeEdgeLength, 800, 1e-2f);
  EXPECT_EQ(edges.poolEdgeLength, 0);

  const DeckingEdges none = BuildDeckingEdgeMeshes(0, {}, nullptr, {}, nullptr, nullptr, nullptr);
  EXPECT_EQ(none.area, 0);
  EXPECT_EQ(none.freeEdgeLength, 0);
}

}  // namespace
}  // namespace caldrix
