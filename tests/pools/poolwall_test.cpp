/*
 * Follows pool walls from their settings and saved keys to the meshes they build. A wall is laid
 * out from points, then fields or the data of single points are changed, and Update rebuilds the
 * model; the tests tell body, cap and coping meshes apart by the type of their material. Coping,
 * height and corner style are stored per outline point, and BuildVertexFlags carries coping and
 * corners over to the vertices of the built outline through their source ids.
 */
#include "pools/poolwall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/proptemplates.h"
#include "pools/poolpartsfixture.h"
#include "render/textures/texture.h"
#include "walls/wallsegmentbuilder.h"

namespace caldrix::test {
namespace {

class PoolWallTest : public PoolPartTest {
 protected:
  PoolWall* NewWall(const std::vector<Point3>& points, bool closed) {
    auto* wall = Make<PoolWall>();
    if (!wall) return nullptr;
    wall->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), closed, {});
    return wall;
  }
  // Meshes without a material are left out. The pointers are borrowed from the wall's model, so
  // they have to be collected again after an Update.
  static std::vector<const Mesh*> MeshesOfKind(PoolWall& wall, int32_t kind) {
    std::vector<Mesh*> all;
    wall.model().Root()->CollectMeshes(all, true, PartFilter::kAll);
    std::vector<const Mesh*> out;
    for (const Mesh* mesh : all)
      if (mesh->GetMaterial() && mesh->GetMaterial()->type == kind) out.push_back(mesh);
    return out;
  }
  // Whether a face of the body looks straight down (the underside of a raised wall).
  static bool HasUnderside(PoolWall& wall) {
    // One matching vertex is enough. The limit of -0.99 instead of -1 leaves room for rounding in
    // the normals.
    for (const Mesh* mesh : MeshesOfKind(wall, kWallBodyMaterialType))
      for (const MeshVertex& v : mesh->Geometry().vertices)
        if (v.normal.y < -0.99f) return true;
    return false;
  }
  // An empty list gives an empty box, so a caller has to test for that before using the limits.
  static Box3 BoundsOf(const std::vector<const Mesh*>& meshes) {
    Box3 box;
    for (const Mesh* mesh : meshes) mesh->ExtendBounds(Matrix::Identity, box);
    return box;
  }
};

TEST_F(PoolWallTest, NewWallTakesTheTemplateWithCopingAndMitresEverywhere) {
  PoolWall* wall = NewWall(PoolRectangle(0, 0, 120, 96), true);
  ASSERT_NE(wall, nullptr);
  EXPECT_FLOAT_EQ(wall->width, 9.0f);
  EXPECT_EQ(wall->copingType, 2);
  EXPECT_TRUE(wall->addTile);
  EXPECT_TRUE(wall->singleTile);
  for (const CurvePoint& p : wall->outline.curves[0]->points) {
    // In these slots a coping value of 1 means that the edge has coping, and a corner value of 1
    // means a mitre.
    EXPECT_FLOAT_EQ(p.data[PoolWall::kCopingSlot], 1.0f);
    EXPECT_FLOAT_EQ(p.data[PoolWall::kHeightSlot], 36.0f);
    EXPECT_FLOAT_EQ(p.data[PoolWall::kCornerSlot], 1.0f);
  }
  wall->Update();
  EXPECT_FALSE(MeshesOfKind(*wall, kWallBodyMaterialType).empty());
  EXPECT_FALSE(MeshesOfKind(*wall, kWallCapMaterialType).empty());
  EXPECT_FALSE(MeshesOfKind(*wall, kWallCopingMaterialType).empty());
  EXPECT_NEAR(wall->topY, 36.0f, 0.5f);
}

TEST_F(PoolWallTest, KeysRoundTripAndOldFilesGetTheirDefaults) {
  PoolWall* wall = NewWall(PoolRectangle(0, 0, 120, 96), true);
  ASSERT_NE(wall, nullptr);
  // These values differ from those of a new wall, and one point loses its coping, so a key that is
  // not saved or not read shows up in the comparison.
  wall->elevation = 4.5f;
  wall->switchSides = true;
  wall->copingType = 4;
  wall->outline.curves[0]->points[1].data[PoolWall::kCopingSlot] = 0.0f;
  const std::string first = SavedKeys(*wall);
  const std::vector<std::string> lines = PartKeyLines(first);
  EXPECT_EQ(PartKeyValue(lines, "PoolWallVersion"), "101");
  EXPECT_EQ(lines.back(), "SingleTile=1");
  // Starts open and with another outline, so the closed state and the points must come from the
  // file too.
  PoolWall* copy = NewWall(PoolRectangle(0, 0, 10, 10), false);
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, first);
  EXPECT_EQ(SavedKeys(*copy), first);
  // Without "SingleTile" tiles stay single; without "AddTile" the current value stays.
  copy->addTile = true;
  copy->singleTile = false;
  LoadPartLines(*copy, lines, {"SingleTile", "AddTile", "CopingType"});
  EXPECT_TRUE(copy->singleTile);
  EXPECT_TRUE(copy->addTile);
  // The copy held type 4 from the load before. A missing type is therefore read as no coping and
  // does not keep the current value, unlike AddTile.
  EXPECT_EQ(copy->copingType, 0);
}

// A wall lifted more than 0.1 closes its underside.
TEST_F(PoolWallTest, OnlyAWallLiftedAboveATenthHasAnUnderside) {
  for (const auto& [elevation, underside] :
       std::vector<std::pair<float, bool>>{{0.0f, false}, {0.1f, false}, {0.11f, true}}) {
    PoolWall* wall = NewWall({{0, 0, 0}, {120, 0, 0}}, false);
    ASSERT_NE(wall, nullptr);
    wall->elevation = elevation;
    wall->Update();
    EXPECT_EQ(HasUnderside(*wall), underside) << elevation;
  }
}

// Coping only on the first edge (the outline's own order): with the sides switched it stays
// on that edge.
TEST_F(PoolWallTest, SwitchingSidesOfAClosedWallKeepsEachEdgesCoping) {
  for (const bool switched : {false, true}) {
    PoolWall* wall = NewWall(PoolRectangle(0, 0, 240, 144), true);
    ASSERT_NE(wall, nullptr);
    auto& points = wall->outline.curves[0]->points;
    // Starts at 1, so only the edge from point 0 keeps its coping. That edge runs 240 along x.
    for (size_t i = 1; i < points.size(); ++i) points[i].data[PoolWall::kCopingSlot] = 0.0f;
    wall->switchSides = switched;
    wall->Update();
    const Box3 coping = BoundsOf(MeshesOfKind(*wall, kWallCopingMaterialType));
    ASSERT_FALSE(coping.IsEmpty()) << switched;
    const float edgeZ = points[0].position.z;
    // The opposite edge is 144 away, so a tolerance of 15 allows for the wall's width on either
    // side but not for coping on the wrong edge. The length check below rules out the two side
    // edges, which run along z.
    EXPECT_NEAR((coping.minZ + coping.maxZ) * 0.5f, edgeZ, 15.0f) << switched;
    EXPECT_GT(coping.maxX - coping.minX, 200.0f) << switched;
  }
}

TEST_F(PoolWallTest, SeamlessCopingWearsTheWallMaterial) {
  PoolWall* wall = NewWall(PoolRectangle(0, 0, 120, 96), true);
  ASSERT_NE(wall, nullptr);
  // Type 3 makes no separate coping meshes; the body meshes carry the wall's own colour texture
  // throughout.
  wall->SetProp(PoolWall::kCopingTypeRow, "3", nullptr);
  wall->Update();
  EXPECT_TRUE(MeshesOfKind(*wall, kWallCopingMaterialType).empty());
  for (const Mesh* mesh : MeshesOfKind(*wall, kWallBodyMaterialType))
    EXPECT_EQ(mesh->GetMaterial()->colorTex.get(), wall->wallMaterial.colorTex.get());
}

TEST_F(PoolWallTest, DataOfPointsGoneOrOutOfRangeGiveAMitreAndNoCoping) {
  PoolWall* wall = NewWall(PoolRectangle(0, 0, 120, 96), true);
  ASSERT_NE(wall, nullptr);
  auto& points = wall->outline.curves[0]->points;
  // Corner values 0 and 7 both fall back to the mitre, 1, while 3 is a known style and passes
  // through. Each coping flag follows the data of its own point.
  points[0].data[PoolWall::kCornerSlot] = 0.0f;
  points[1].data[PoolWall::kCornerSlot] = 7.0f;
  points[2].data[PoolWall::kCornerSlot] = 3.0f;
  points[2].data[PoolWall::kCopingSlot] = 0.0f;
  wall->Update();
  std::vector<uint8_t> corners;
  std::vector<uint8_t> coping;
  // Needs the Update above, which fills the outline vertices and the source ids that the flags are
  // looked up by.
  wall->BuildVertexFlags(corners, coping);
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[0], 1);
  EXPECT_EQ(corners[1], 1);
  EXPECT_EQ(corners[2], 3);
  EXPECT_EQ(coping[2], 0);
  EXPECT_EQ(coping[3], 1);
  // A source id that names no point any more.
  wall->outline.outline.vertexInfo[3].sourceId = 0x7FF0;
  // Called without another Update, which would write the source ids anew. The vectors still hold
  // the earlier flags, so the call has to replace them: coping[3] goes from 1 to 0.
  wall->BuildVertexFlags(corners, coping);
  EXPECT_EQ(corners[3], 1);
  EXPECT_EQ(coping[3], 0);
}

TEST_F(PoolWallTest, AOnePointWallBuildsNothingAndAnEmptyOneStandsAtZero) {
  PoolWall* wall = NewWall({{10, 0, 10}}, false);
  ASSERT_NE(wall, nullptr);
  wall->Update();
  EXPECT_TRUE(MeshesOfKind(*wall, kWallBodyMaterialType).empty());
  PoolWall* empty = Make<PoolWall>();
  ASSERT_NE(empty, nullptr);
  empty->Update();
  // With no point to sample the ground at, the base is plain 0.
  EXPECT_FLOAT_EQ(empty->terrainBase, 0.0f);
}

TEST_F(PoolWallTest, MirroringFlipsTheSideOfOpenWallsOnly) {
  Matrix mirror;
  // Negating x swaps left and right. An open wall has its body on one side of its line, so that
  // side must flip as well; a closed wall keeps its setting.
  mirror.m[0][0] = -1.0f;
  PoolWall* open = NewWall({{0, 0, 0}, {120, 0, 0}}, false);
  PoolWall* closed = NewWall(PoolRectangle(0, 0, 120, 96), true);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(closed, nullptr);
  open->TransformShape(mirror);
  closed->TransformShape(mirror);
  EXPECT_TRUE(open->switchSides);
  EXPECT_FALSE(closed->switchSides);
}

TEST_F(PoolWallTest, VerticalMovesStopAtTheLimitsAndSnapNearZero) {
  PoolWall* wall = NewWall({{0, 0, 0}, {120, 0, 0}}, false);
  ASSERT_NE(wall, nullptr);
  const Matrix start = wall->GetXform();
  // Each drag is measured from the same start matrix and not from the last result. That is why the
  // move of 5.5 further down ends at 5.5 although the wall stood at -3600 before.
  wall->TranslateFrom(start, {0, 0, 0}, {0, 5000, 0}, true, false);
  EXPECT_FLOAT_EQ(wall->elevation, 3600.0f);
  wall->TranslateFrom(start, {0, 0, 0}, {0, -5000, 0}, true, false);
  EXPECT_FLOAT_EQ(wall->elevation, -3600.0f);
  // The last argument turns snapping on: 5.5 is near enough to zero to become 0. The same move
  // without it keeps its 5.5.
  wall->TranslateFrom(start, {0, 0, 0}, {0, 5.5f, 0}, true, true);
  EXPECT_FLOAT_EQ(wall->elevation, 0.0f);
  wall->TranslateFrom(start, {0, 0, 0}, {0, 5.5f, 0}, true, false);
  EXPECT_FLOAT_EQ(wall->elevation, 5.5f);
}

TEST_F(PoolWallTest, ClosingDropsADuplicatedEndAndUnknownRowsMarkNothing) {
  // The last point repeats the first. Closing joins the two, which would leave an edge of no
  // length, so four points become three. Opening the wall again does not bring the dropped point
  // back.
  PoolWall* wall = NewWall({{0, 0, 0}, {120, 0, 0}, {120, 0, 96}, {0, 0, 0}}, false);
  ASSERT_NE(wall, nullptr);
  wall->SetProp(PoolWall::kClosedRow, "1", nullptr);
  EXPECT_TRUE(wall->IsClosed());
  EXPECT_EQ(wall->outline.curves[0]->points.size(), 3u);
  wall->SetProp(PoolWall::kClosedRow, "0", nullptr);
  EXPECT_FALSE(wall->IsClosed());
  EXPECT_EQ(wall->outline.curves[0]->points.size(), 3u);
  // Ids the wall does not know change nothing.
  wall->ClearDirtyBits(0xFFFFFFFFu);
  wall->SetProp(9999, "1", nullptr);
  EXPECT_EQ(wall->GetDirtyBits(), 0u);
}

}  // namespace
}  // namespace caldrix::test
