/*
 * Takes pools from creation to finished geometry and checks their defaults, saved keys, picking,
 * vertical moves, shell, floor and water. Each test makes its pools with the fixture's NewPool.
 * Text tests send a pool through Saved and back through LoadFrom or LoadPoolLines. Geometry tests
 * set fields first and then call BuildAll, because meshes, waters, wall paths and overlaps are
 * results of that build. Some tests leave out a second BuildAll on purpose, to show what takes
 * effect without one.
 */
#include "pools/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/pickrecord.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "pools/poolfixture.h"
#include "render/textures/texture.h"
#include "watersurfaces/water.h"
#include "watersurfaces/waterpool.h"

namespace caldrix::test {
namespace {

// Returns what follows "key=" on the first line that starts with it. The "=" is part of the match,
// so a key that is only the beginning of a longer one does not match. An absent key gives
// "<missing>", which keeps it apart from a key saved with an empty value.
std::string PoolValue(const std::vector<std::string>& lines, const std::string& key) {
  for (const std::string& line : lines)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "<missing>";
}

// Drops lines by key, to imitate a file that lacks those keys. The lines come in by value, so the
// caller's list stays whole, and the remaining ones keep their order.
std::vector<std::string> WithoutKeys(std::vector<std::string> lines,
                                     const std::vector<std::string>& keys) {
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [&keys](const std::string& line) {
                               for (const std::string& key : keys)
                                 if (line.rfind(key + "=", 0) == 0) return true;
                               return false;
                             }),
              lines.end());
  return lines;
}

// A vertical ray from top down to -top. With the default it starts at 100, so a surface at height
// y lies 100 - y along the ray.
PickRecord DownRay(float x, float z, float top = 100.0f) {
  return PickRecord({x, top, z}, {x, -top, z}, 0);
}

TEST_F(PoolTest, NewPoolTakesTheCreationDefaults) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->copingType, 2);
  EXPECT_FLOAT_EQ(pool->tileSize, 6.0f);
  EXPECT_EQ(pool->waterColor, 0xFFFFFFFFu);
  EXPECT_TRUE(pool->useOverlapTile && pool->useOverlapFinish);
  // Edge kind 1 is coping, so a new pool has coping along its whole outline.
  for (const CurvePoint& p : pool->outline.curves[0]->points)
    EXPECT_FLOAT_EQ(p.data[Pool::kEdgeKindSlot], 1.0f);
  // The depth profile is a curve of its own with two points. It begins at the left side of the
  // outline, at a depth of 36.
  ASSERT_EQ(pool->depthShape.curves.size(), 1u);
  const auto& depth = pool->depthShape.curves[0]->points;
  ASSERT_EQ(depth.size(), 2u);
  EXPECT_FLOAT_EQ(depth[0].data[Pool::kDepthSlot], 36.0f);
  EXPECT_FLOAT_EQ(depth[0].position.x, pool->outline.outline.GetBounds().minX);
}

TEST_F(PoolTest, KeysRoundTripByteForByte) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  // Every edge kind on one outline, and settings away from their defaults.
  auto& points = pool->outline.curves[0]->points;
  for (size_t i = 0; i < points.size(); ++i)
    points[i].data[Pool::kEdgeKindSlot] = static_cast<float>(i * 2 % 7);
  pool->waterColor = 0x00336699u;
  pool->height = 12.5f;
  pool->numTiers = 3;
  pool->addSteam = true;
  const std::string first = Saved(*pool);
  // The copy starts from another rectangle and the default settings, so equal text below can only
  // come from the keys it loaded.
  Pool* copy = NewPool(PoolRectangle(5, 5, 50, 50));
  ASSERT_NE(copy, nullptr);
  LoadFrom(*copy, first);
  EXPECT_EQ(Saved(*copy), first);
  const std::vector<std::string> lines = PoolLines(first);
  EXPECT_EQ(PoolValue(lines, "PFVersion"), "304");
  // The order of the keys is checked too: this one closes the block.
  EXPECT_EQ(lines.back(), "UseOverlapFinish=1");
}

TEST_F(PoolTest, MissingKeysLoadTheOldFilesDefaults) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  const std::vector<std::string> lines =
      WithoutKeys(PoolLines(Saved(*pool)),
                  {"TileSize", "CopingType", "WaterColor", "UseOverlapTile", "UseOverlapFinish"});
  // NewPool gives this pool tile size 6, coping type 2 and white water. The zeros below therefore
  // show that loading writes these fields even when their keys are absent, instead of leaving the
  // creation defaults in place.
  Pool* loaded = NewPool(PoolRectangle(0, 0, 10, 10));
  ASSERT_NE(loaded, nullptr);
  LoadPoolLines(*loaded, lines);
  EXPECT_FLOAT_EQ(loaded->tileSize, 0.0f);
  EXPECT_EQ(loaded->copingType, 0);
  EXPECT_EQ(loaded->waterColor, 0u);
  EXPECT_FALSE(loaded->useOverlapTile);
  EXPECT_FALSE(loaded->useOverlapFinish);
}

TEST_F(PoolTest, WaterColorIsStoredWithRedAndBlueExchanged) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  pool->waterColor = 0x000000FFu;
  // Only the lowest byte is set in memory. The exchange moves it to the third byte, 0x00FF0000,
  // which is 16711680 in decimal.
  EXPECT_EQ(PoolValue(PoolLines(Saved(*pool)), "WaterColor"), "16711680");
  Pool* copy = NewPool(PoolRectangle(0, 0, 10, 10));
  // Loading exchanges the bytes again. If only one direction did so, red and blue would change
  // places on each save and load.
  LoadFrom(*copy, Saved(*pool));
  EXPECT_EQ(copy->waterColor, 0x000000FFu);
}

TEST_F(PoolTest, AbsurdFileValuesAreClampedToTheRowsLimits) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  std::vector<std::string> lines = PoolLines(Saved(*pool));
  for (std::string& line : lines) {
    if (line.rfind("Height=", 0) == 0) line = "Height=1e30";
    if (line.rfind("WallWidth=", 0) == 0) line = "WallWidth=-4";
    if (line.rfind("TileSize=", 0) == 0) line = "TileSize=-2";
    if (line.rfind("CopingType=", 0) == 0) line = "CopingType=99";
  }
  LoadPoolLines(*pool, lines);
  // Height and wall width go to the nearest limit, and a negative tile size becomes 0. A coping
  // type out of range is different: 99 falls back to type 0, not to the highest type.
  EXPECT_FLOAT_EQ(pool->height, Pool::kMaxHeight);
  EXPECT_FLOAT_EQ(pool->wallWidth, Pool::kMinWallWidth);
  EXPECT_FLOAT_EQ(pool->tileSize, 0.0f);
  EXPECT_EQ(pool->copingType, 0);
  // The corrected pool must still build, even with tile size 0 and the narrowest wall.
  BuildAll({pool});
  EXPECT_GT(pool->model().Root()->CountMeshes(), 0);
}

TEST_F(PoolTest, RayPickTopStopsOneAboveTheTopOfACopedPool) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  BuildAll({pool});
  // The distance expected below rests on these two heights, so the test stops here if they differ.
  ASSERT_FLOAT_EQ(pool->topY, 0.0f);
  ASSERT_FLOAT_EQ(pool->waterY, -4.0f);
  // Water 4 below the top: the ray stops 5 above it, 1 above the top.
  EXPECT_NEAR(pool->RayPickTop(DownRay(120, 72)), 99.0f, 1e-3f);
  // At x = 400 the ray passes outside the pool, whose right side is at 240. A miss is reported as
  // a huge distance, so callers can take the smallest value without a special case.
  EXPECT_GE(pool->RayPickTop(DownRay(400, 72)), 9999999.0f);
  // This ray goes through the same plan point but starts below the pool and points up, and it
  // counts as a miss as well.
  PickRecord up({120, -100, 72}, {120, -50, 72}, 0);
  EXPECT_GE(pool->RayPickTop(up), 9999999.0f);
}

TEST_F(PoolTest, WaterIsPickedOnlyWithAWaterEffect) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  BuildAll({pool});
  PickRecord pick = DownRay(120, 72);
  pick.flags |= 0x8;
  pool->Pick(pick);
  ASSERT_TRUE(pick.hit);
  EXPECT_EQ(pick.hitValue, 5);
  EXPECT_NEAR(pick.hitPoint.y, pool->waterY, 1e-3f);
  // No BuildAll follows, so the water mesh of the first build may still be there. The pick has to
  // go by the present value of the effect.
  pool->waterEffect = 0;
  // Pick writes hit, hitValue and hitPoint into the record it is given, so the second pick needs a
  // fresh one.
  PickRecord dry = DownRay(120, 72);
  dry.flags |= 0x8;
  pool->Pick(dry);
  // Without water the ray may miss or may hit something deeper, such as the floor, but it must not
  // stop at the water level.
  EXPECT_TRUE(!dry.hit || dry.hitPoint.y < pool->waterY - 1e-3f);
}

TEST_F(PoolTest, VerticalMovesSnapToZeroAndStayInRange) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  BuildAll({pool});
  const Matrix start = pool->GetXform();
  struct Case {
    float delta;
    bool snap;
    float height;
  };
  // With snapping 1.5 is close enough to zero to become 0, while 30 stays as it is. The limits are
  // 0 and 600, so -50 gives 0 and 900 gives 600. Each move is measured from the same start matrix,
  // so the cases do not add up: 30 after 900 is still 30.
  for (const Case& c : {Case{1.5f, true, 0.0f}, Case{1.5f, false, 1.5f}, Case{-50, true, 0.0f},
                        Case{900, false, 600.0f}, Case{30, true, 30.0f}}) {
    pool->TranslateFrom(start, {0, 0, 0}, {0, c.delta, 0}, true, c.snap);
    EXPECT_FLOAT_EQ(pool->height, c.height) << c.delta;
  }
}

TEST_F(PoolTest, StepShapePointValueStepsByEditMode) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  CurvePoint& first = pool->outline.curves[0]->points[0];
  // Curve 0, point 0: the id names the same point that `first` refers to.
  const int32_t id = SubObjectId::Make(0, 0, 0);
  // In coping mode a step toggles between 0 and 1. The new outline starts at 1, so two steps give
  // 0 and then 1 again.
  pool->editMode = Pool::kEditCoping;
  pool->StepShapePointValue(Pool::kEdgeKindSlot, id);
  EXPECT_FLOAT_EQ(first.data[Pool::kEdgeKindSlot], 0.0f);
  pool->StepShapePointValue(Pool::kEdgeKindSlot, id);
  EXPECT_FLOAT_EQ(first.data[Pool::kEdgeKindSlot], 1.0f);
  pool->editMode = Pool::kEditNegativeEdges;
  // In negative edge mode the value runs on to 6 and then wraps to 1, not to 0, so stepping here
  // does not take the coping away.
  first.data[Pool::kEdgeKindSlot] = 6.0f;
  pool->StepShapePointValue(Pool::kEdgeKindSlot, id);
  EXPECT_FLOAT_EQ(first.data[Pool::kEdgeKindSlot], 1.0f);
  pool->StepShapePointValue(Pool::kEdgeKindSlot, id);
  EXPECT_FLOAT_EQ(first.data[Pool::kEdgeKindSlot], 2.0f);
}

TEST_F(PoolTest, BuildTagsEveryMeshByItsRoleAndMakesWater) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  BuildAll({pool});
  std::vector<Mesh*> meshes;
  pool->model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  std::vector<int32_t> tags;
  // A mesh is recognised by the type of its material, which holds the role tag.
  for (const Mesh* mesh : meshes) tags.push_back(mesh->GetMaterial()->type);
  for (int32_t tag :
       {Pool::kCopingTag, Pool::kTileTag, Pool::kFinishTag, Pool::kFloorTag, Pool::kWallTag})
    EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
  // The walls stand from the bottom of the outer face up to the coping, which tops them.
  Box3 walls;
  Box3 copings;
  for (const Mesh* mesh : meshes) {
    const int32_t tag = mesh->GetMaterial()->type;
    if (tag == Pool::kWallTag) mesh->ExtendBounds(Matrix::Identity, walls);
    if (tag == Pool::kCopingTag) mesh->ExtendBounds(Matrix::Identity, copings);
  }
  // Walls end at the underside of the coping, topY - copingHeight, so the two do not overlap. The
  // coping bounds get a wider tolerance, 0.2 against 0.01.
  EXPECT_NEAR(walls.minY, pool->outerBottomY, 0.01f);
  EXPECT_NEAR(walls.maxY, pool->topY - pool->copingHeight, 0.01f);
  EXPECT_NEAR(copings.maxY, pool->topY, 0.2f);
  EXPECT_NEAR(copings.minY, pool->topY - pool->copingHeight, 0.2f);
  ASSERT_EQ(pool->waters.Size(), 1u);
  EXPECT_EQ(pool->waters.At(0)->GetKind(), kWaterPool);
  EXPECT_EQ(pool->waterMeshes.size(), 1u);
  ASSERT_EQ(pool->outlinePaths.size(), 1u);
  ASSERT_EQ(pool->offsetPaths.size(), 1u);
  // The outer face lies outside the water side, a wall's width away.
  Box3 inner;
  Box3 outer;
  for (const Point3& p : pool->outlinePaths[0]) inner.AddPoint(p);
  for (const Point3& p : pool->offsetPaths[0]) outer.AddPoint(p);
  // The outer face has the smaller minX and the larger maxZ, so both differences are plus one wall
  // width. An offset to the wrong side would give minus one.
  EXPECT_NEAR(inner.minX - outer.minX, pool->wallWidth, 0.01f);
  EXPECT_NEAR(outer.maxZ - inner.maxZ, pool->wallWidth, 0.01f);
}

TEST_F(PoolTest, MaterialChangesRecolourTheBuiltMeshesAtOnce) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  // With coping type 3 the coping wears the wall material, so one change of that material has to
  // reach meshes of both tags.
  pool->copingType = 3;
  BuildAll({pool});
  // The row id is the base id of the wall material plus the row within a material. No BuildAll
  // follows, so SetProp itself must update the meshes that are already built.
  pool->SetProp(Pool::kWallMaterialBase + ObjectMaterial::kSizeRow, "7", nullptr);
  const Material expected = Material::FromObjectMaterial(pool->wallMaterial, Pool::kWallTag, -1);
  std::vector<Mesh*> meshes;
  pool->model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  int seen = 0;
  for (const Mesh* mesh : meshes) {
    const int32_t tag = mesh->GetMaterial()->type;
    if (tag != Pool::kCopingTag && tag != Pool::kWallTag) continue;
    EXPECT_FLOAT_EQ(mesh->GetMaterial()->uvMat0.x, expected.uvMat0.x) << tag;
    ++seen;
  }
  // Without this count the loop would also pass if no mesh had either tag.
  EXPECT_GE(seen, 2);
}

TEST_F(PoolTest, ARaisedSpaClipsThePoolWaterAndBorrowsItsTile) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 360, 240));
  Pool* spa = NewPool(PoolRectangle(240, 120, 96, 96));
  ASSERT_TRUE(pool && spa);
  // At the same height neither pool would be the higher one. The 18 lifts the spa above the pool
  // that surrounds it.
  spa->height = 18.0f;
  // The scene's pass builds the higher pool first.
  BuildAll({spa, pool});
  ASSERT_EQ(pool->overlaps.size(), 1u);
  // The flag describes the other pool in the overlap: it is true in the pool's entry for the spa
  // and false in the spa's entry for the pool.
  EXPECT_TRUE(pool->overlaps[0].higher);
  ASSERT_EQ(spa->overlaps.size(), 1u);
  EXPECT_FALSE(spa->overlaps[0].higher);
  const auto* water = dynamic_cast<const WaterPool*>(pool->waters.At(0));
  ASSERT_NE(water, nullptr);
  // No water vertex lies inside the spa.
  for (const WaterPoolVertex& v : water->vertices()) {
    // The spa covers x 240 to 336 and z 120 to 216. The test shrinks that by 0.5 on each side,
    // because the cut water has vertices on the spa's edge itself.
    const bool insideSpa = v.x > 240.5f && v.x < 335.5f && v.z > 120.5f && v.z < 215.5f;
    EXPECT_FALSE(insideSpa) << v.x << "," << v.z;
  }
  // The spa's wall faces inside the pool wear the pool's tile band.
  std::vector<Mesh*> meshes;
  spa->model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  int tiles = 0;
  for (const Mesh* mesh : meshes)
    if (mesh->GetMaterial()->type == Pool::kTileTag) ++tiles;
  // One tile mesh could be the spa's own band, so at least two are needed to show the borrowed
  // one.
  EXPECT_GE(tiles, 2);
}

TEST_F(PoolTest, ADraggedPoolKeepsItsShellAndWaterUntilTheDragEnds) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  BuildAll({pool});
  const int meshes = pool->model().Root()->CountMeshes();
  const float left = pool->GetBox3().minX;
  ASSERT_GT(meshes, 0);
  pool->BeginChange();
  Matrix moved = pool->GetXform();
  moved.Translate({24, 0, 0});
  pool->SetXform(moved);
  // Between BeginChange and EndChange a build leaves the old shell, water and bounds as they are,
  // although the matrix has already moved by 24.
  BuildAll({pool});
  EXPECT_EQ(pool->model().Root()->CountMeshes(), meshes);
  EXPECT_EQ(pool->waters.Size(), 1u);
  EXPECT_FLOAT_EQ(pool->GetBox3().minX, left);
  pool->EndChange();
  // The first build after EndChange catches up with the whole move, and still leaves one water,
  // not two.
  BuildAll({pool});
  EXPECT_NEAR(pool->GetBox3().minX, left + 24.0f, 1e-3f);
  EXPECT_EQ(pool->waters.Size(), 1u);
}

TEST_F(PoolTest, ApplyPropValuesGivesZeroForMissingRowsButWhiteWater) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  // The colour is set away from white first, so the white below must come from ApplyPropValues.
  pool->waterColor = 0x00123456u;
  // Only the wall width is passed. Fields whose rows are missing do not keep their values: coping
  // type goes from 2 to 0, for example.
  pool->ApplyPropValues({Prop::MakeSimple(Pool::kWallWidthRow, Prop::kFloat, "12")});
  EXPECT_EQ(pool->waterColor, 0xFFFFFFFFu);
  EXPECT_EQ(pool->copingType, 0);
  EXPECT_FLOAT_EQ(pool->copingHeight, 0.0f);
  EXPECT_FLOAT_EQ(pool->copingOverhang, 0.0f);
  EXPECT_FLOAT_EQ(pool->wallWidth, 12.0f);
  EXPECT_FALSE(pool->addTile || pool->useOverlapTile || pool->useOverlapFinish);
}

TEST_F(PoolTest, TakeShapeGivesAnotherKindsOutlineCopingAllRound) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  Shape source(0);
  // An open outline whose last point repeats its first: the repeat goes.
  std::vector<Point3> points = PoolRectangle(500, 0, 120, 120);
  points.push_back(points.front());
  // Five points go in as an open curve. TakeShape must close it and drop the repeated corner, or
  // an edge of no length would remain; four points are left.
  source.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0), false);
  pool->TakeShape(source, kObjectTypeId, {});
  ASSERT_EQ(pool->outline.curves.size(), 1u);
  const Curve& curve = *pool->outline.curves[0];
  EXPECT_TRUE(curve.closed);
  EXPECT_EQ(curve.points.size(), 4u);
  for (const CurvePoint& p : curve.points) EXPECT_FLOAT_EQ(p.data[Pool::kEdgeKindSlot], 1.0f);
  ASSERT_EQ(pool->depthShape.curves.size(), 1u);
  EXPECT_FLOAT_EQ(pool->depthShape.curves[0]->points[0].data[Pool::kDepthSlot], 36.0f);
  // The depth profile is laid out anew for the shape taken, so it starts at x = 500 and no longer
  // at the old pool's left side.
  EXPECT_NEAR(pool->depthShape.curves[0]->points[0].position.x, 500.0f, 1.0f);
  BuildAll({pool});
  EXPECT_GT(pool->model().Root()->CountMeshes(), 0);
}

TEST_F(PoolTest, AnIslandGetsItsOwnWallsFacingTheWater) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 360, 240));
  ASSERT_NE(pool, nullptr);
  // An island drawn the same way round as the outline: the loft turns it.
  auto* island = new Curve;
  const std::vector<Point3> points = PoolRectangle(120, 80, 96, 64);
  const std::vector<int32_t> types(points.size(), 0);
  island->SetPoints(points, &types, true);
  // Kind 0 leaves the island's edges without coping. It is set after SetPoints, which makes the
  // points.
  for (CurvePoint& p : island->points) p.data[Pool::kEdgeKindSlot] = 0.0f;
  pool->outline.curves.curves.push_back(island);
  // Adding a curve straight to the outline does not tell the pool anything, so it has to be marked
  // for a full build.
  pool->MarkDirty(Object::kDirtyFull);
  BuildAll({pool});
  // Paths follow the order of the outline's curves: index 0 is the pool's edge and index 1 the
  // island.
  ASSERT_EQ(pool->offsetPaths.size(), 2u);
  Box3 inner;
  Box3 outer;
  for (const Point3& p : pool->outlinePaths[1]) inner.AddPoint(p);
  for (const Point3& p : pool->offsetPaths[1]) outer.AddPoint(p);
  // The island's wall stands inside the island, its water side on the island's outline.
  EXPECT_NEAR(outer.minX - inner.minX, pool->wallWidth, 0.01f);
  // The signs are the reverse of those for the pool's own outline, because here the outer face is
  // the smaller rectangle.
  EXPECT_NEAR(inner.maxZ - outer.maxZ, pool->wallWidth, 0.01f);
  EXPECT_GT(pool->model().Root()->CountMeshes(), 0);
}

TEST_F(PoolTest, ASlopedFloorFollowsTheDepthProfileInsideTheWalls) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  auto& depths = pool->depthShape.curves[0]->points;
  depths[0].data[Pool::kDepthSlot] = 36.0f;
  depths[1].data[Pool::kDepthSlot] = 72.0f;
  BuildAll({pool});
  // The bottom lies 1 below the deepest point of the profile: 72 + 1 = 73 under the top. The floor
  // meshes themselves reach down to 72 only.
  EXPECT_FLOAT_EQ(pool->floorBottomY, pool->topY - 73.0f);
  std::vector<Mesh*> meshes;
  pool->model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  Box3 floor;
  for (const Mesh* mesh : meshes)
    if (mesh->GetMaterial()->type == Pool::kFloorTag) mesh->ExtendBounds(Matrix::Identity, floor);
  ASSERT_FALSE(floor.IsEmpty());
  EXPECT_NEAR(floor.minY, pool->topY - 72.0f, 0.5f);
  EXPECT_NEAR(floor.maxY, pool->topY - 36.0f, 0.5f);
  // Trimmed to the water side of the walls.
  EXPECT_NEAR(floor.minX, 0.0f, 0.5f);
  EXPECT_NEAR(floor.maxX, 240.0f, 0.5f);
  EXPECT_NEAR(floor.minZ, 0.0f, 0.5f);
  EXPECT_NEAR(floor.maxZ, 144.0f, 0.5f);
}

TEST_F(PoolTest, AFinishWithItsOwnPlanLookMakesTheFloorOnePlanShape) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  BuildAll({pool});
  // The plan shape exists only for a finish with its own plan look, so an ordinary build leaves it
  // empty.
  EXPECT_TRUE(pool->floorPlanGeom.IsEmpty());
  pool->finish.customView = true;
  // customView is set directly on the finish, so the pool must be marked before the next build
  // takes it up.
  pool->MarkDirty(Object::kDirtyFull);
  BuildAll({pool});
  ASSERT_FALSE(pool->floorPlanGeom.IsEmpty());
  for (const auto& v : pool->floorPlanGeom.vertices) {
    // The plan shape must stay within the pool's width, 0 to 240, give or take 0.5.
    EXPECT_GE(v.x, -0.5f);
    EXPECT_LE(v.x, 240.5f);
  }
}

}  // namespace
}  // namespace caldrix::test
