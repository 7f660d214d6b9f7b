#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "pools/pool.h"
#include "pools/poolfixture.h"
#include "pools/poolmeasure.h"
#include "pools/poolseat.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "scene/scene.h"

namespace caldrix::test {
namespace {

using PoolMeasureTest = PoolTest;

// A level pool without seats: the depth times the water's area, the outline's length, and
// areas for every material the shell wears.
TEST_F(PoolMeasureTest, ALevelPoolIsItsDepthTimesItsArea) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  BuildAll({pool});
  pool->Calculate();
  ASSERT_NE(pool->measure, nullptr);
  const PoolMeasure& m = *pool->measure;
  EXPECT_NEAR(m.waterArea, 240.0f * 144.0f, 1.0f);
  EXPECT_EQ(m.volume, static_cast<double>(36.0f) * m.waterArea);
  EXPECT_NEAR(m.perimeter, 2.0f * (240.0f + 144.0f), 0.01f);
  EXPECT_EQ(m.attachedParts, 0);
  EXPECT_GT(m.copingArea, 0.0f);
  EXPECT_GT(m.tileArea, 0.0f);
  // The floor and the walls below the tile band.
  EXPECT_GT(m.finishArea, 240.0f * 144.0f);
  ASSERT_FALSE(m.highlightMeshes.empty());
  EXPECT_NE(m.perimeterLine, nullptr);

  // The page's read-outs fill in; a rebuild drops the measurement.
  std::vector<Prop> props;
  pool->GetProps(props);
  const int row = FindPropIndex(props, Pool::kVolumeRow);
  ASSERT_GE(row, 0);
  EXPECT_FALSE(props[static_cast<size_t>(row)].value.empty());
  pool->Update();
  EXPECT_EQ(pool->measure, nullptr);
  props.clear();
  pool->GetProps(props);
  EXPECT_TRUE(props[static_cast<size_t>(FindPropIndex(props, Pool::kVolumeRow))].value.empty());
}

// A spa built before the pool cuts it: the pool's water ends at the spa's rim, and its
// perimeter runs along that rim instead of the pool's own edge there.
TEST_F(PoolMeasureTest, AnOverlappedPoolLeavesOutWhatTheEarlierPoolCovers) {
  Pool* pool = NewPool(PoolRectangle(0, 0, 240, 144));
  Pool* spa = NewPool(PoolRectangle(200, -40, 100, 224));
  ASSERT_TRUE(pool && spa);
  BuildAll({spa, pool});
  ASSERT_EQ(pool->overlaps.size(), 1u);
  ASSERT_TRUE(pool->overlaps[0].higher);
  ASSERT_FALSE(spa->offsetPaths.empty());
  float rim = 9999.0f;
  for (const Point3& p : spa->offsetPaths.front()) rim = std::min(rim, p.x);
  ASSERT_GT(rim, 0.0f);
  ASSERT_LT(rim, 200.0f);
  pool->Calculate();
  ASSERT_NE(pool->measure, nullptr);
  EXPECT_NEAR(pool->measure->perimeter, 2.0f * (rim + 144.0f), 0.05f);
  // The spa is not cut by the pool built after it.
  spa->Calculate();
  EXPECT_NEAR(spa->measure->perimeter, 2.0f * (100.0f + 224.0f), 0.05f);
}

TEST_F(PoolMeasureTest, SampledVolumeCountsOnlyWhatLiesBelowTheTop) {
  // Two level squares, one above the top: only the lower one holds water.
  MeshBuilder builder(true);
  builder.AddQuadUV({0, -10, 0}, {0, -10, 10}, {10, -10, 10}, {10, -10, 0}, 1.0f, 0.0f, nullptr);
  builder.AddQuadUV({20, 5, 0}, {20, 5, 10}, {30, 5, 10}, {30, 5, 0}, 1.0f, 0.0f, nullptr);
  MeshList meshes;
  builder.EmitMesh(meshes, std::make_shared<Material>(), true);
  ASSERT_EQ(meshes.size(), 1u);
  Box3 box;
  // Samples between the squares' edges.
  box.AddPoint({-0.875f, -20, -0.875f});
  box.AddPoint({31, 10, 11});
  const double volume = PoolMeasure::SampleVolume({meshes.front().get()}, box, 0.0f, -10.0f);
  // 40 x 40 samples land on the lower square, 10 deep each.
  EXPECT_NEAR(volume, 40.0 * 40.0 * 10.0 * 0.0625, 1e-6);
  EXPECT_EQ(PoolMeasure::SampleVolume({}, box, 0.0f, -10.0f), 0.0);
}

// Seats in a design: measured with the pool unless left out of the materials list.
class PoolMeasureSceneTest : public PoolSceneTest {
 protected:
  PoolSeat* AddSeat(const std::vector<Point3>& points) {
    auto* seat = dynamic_cast<PoolSeat*>(table.CreateObject(PoolSeat::TypeId));
    if (!seat) return nullptr;
    seat->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
    scene->AddObject(seat);
    return seat;
  }
};

TEST_F(PoolMeasureSceneTest, ASeatTakesItsVolumeOutOfTheWater) {
  Pool* pool = AddPool(PoolRectangle(0, 0, 48, 48));
  ASSERT_NE(pool, nullptr);
  scene->Tick();
  pool->Calculate();
  ASSERT_NE(pool->measure, nullptr);
  const double level = pool->measure->volume;
  EXPECT_EQ(level, 36.0 * pool->measure->waterArea);

  PoolSeat* seat = AddSeat(PoolRectangle(4, 4, 16, 40));
  ASSERT_NE(seat, nullptr);
  seat->depth = 12.0f;
  ++host.frame;
  scene->Tick();
  ASSERT_EQ(seat->FindLivePool(), pool);
  pool->Calculate();
  ASSERT_NE(pool->measure, nullptr);
  EXPECT_EQ(pool->measure->attachedParts, 1);
  // The seat fills 16 x 40 from 12 below the top down to the floor 36 below it; the cells
  // along the edges make the rest of the difference.
  EXPECT_NEAR(pool->measure->volume, level - 16.0 * 40.0 * 24.0, 2500.0);
  EXPECT_LT(pool->measure->volume, level - 12000.0);

  // Left out of the materials list, the seat is left out of the measurement.
  seat->advFlags &= ~Object::kAdvMaterialsList;
  pool->Calculate();
  EXPECT_EQ(pool->measure->attachedParts, 0);
  EXPECT_EQ(pool->measure->volume, level);
}

TEST_F(PoolMeasureSceneTest, TheMaterialsListGetsOneRowPerMeasuredMaterial) {
  Pool* pool = AddPool(PoolRectangle(0, 0, 240, 144));
  ASSERT_NE(pool, nullptr);
  scene->Tick();
  MaterialList list;
  PriceList prices;
  CompileMaterialsList(*scene, 1, prices, list);
  ASSERT_EQ(list.groups.size(), 1u);
  EXPECT_EQ(list.groups[0].groupId, 6525);
  std::vector<int32_t> captions;
  for (const MaterialListItem& item : list.groups[0].items) {
    captions.push_back(item.captionId);
    EXPECT_GT(item.quantity, 0.0f);
    EXPECT_EQ(item.unitKind, 9);
  }
  // Finish (the floor and the walls, one texture: one row), coping and tile.
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<int32_t>{8442, 8443, 8444}));
  // The list's measurement is not kept.
  EXPECT_EQ(pool->measure, nullptr);
}

}  // namespace
}  // namespace caldrix::test
