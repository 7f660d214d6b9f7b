#include "watersurfaces/waterpool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/water/mirrorshaders.h"
#include "render/shaders/water/watersurface.h"
#include "watersurfaces/ripplebelow.h"
#include "watersurfaces/spasteam.h"
#include "watersurfaces/watereffects.h"
#include "watersurfaces/waterframequeue.h"
#include "watersurfaces/watersim.h"
#include "watersurfaces/watertrianglegrid.h"

namespace caldrix {
namespace {

// A flat rectangle of water at height y from (0, 0) to (sizeX, sizeZ), texture coordinates in
// ground inches / 36, both triangles facing up.
std::unique_ptr<WaterPool> MakeRectPool(float sizeX, float sizeZ, float y = 0.0f,
                                        int32_t effect = 2, bool allowReflection = true) {
  const WaterPoolVertex vertices[] = {
      {0, y, 0, 0, 0},
      {0, y, sizeZ, 0, sizeZ / 36},
      {sizeX, y, 0, sizeX / 36, 0},
      {sizeX, y, sizeZ, sizeX / 36, sizeZ / 36},
  };
  const uint32_t indices[] = {0, 1, 2, 2, 1, 3};
  Box3 box;
  for (const WaterPoolVertex& v : vertices) box.AddPoint({v.x, v.y, v.z});
  return std::make_unique<WaterPool>(vertices, 4, indices, 6, box, effect, 0xFFFFFFFFu,
                                     allowReflection);
}

struct PoolSizeCase {
  float sizeX, sizeZ;  // half diagonal = radius
  float reflectRange, waveScale;
};

TEST(WaterPoolTest, ReflectRangeAndWaveScaleFollowTheRadius) {
  const PoolSizeCase cases[] = {
      {12.0f, 16.0f, 121.0f, 0.5f},    // radius 10
      {240.0f, 320.0f, 400.0f, 6.0f},  // radius 200
      {60.0f, 80.0f, 121.0f, 2.5f},    // radius 50
  };
  for (const PoolSizeCase& c : cases) {
    auto pool = MakeRectPool(c.sizeX, c.sizeZ);
    EXPECT_FLOAT_EQ(pool->reflectRange(), c.reflectRange) << c.sizeX;
    EXPECT_FLOAT_EQ(pool->waveScale(), c.waveScale) << c.sizeX;
    EXPECT_EQ(pool->GetKind(), kWaterPool);
  }
}

TEST(WaterPoolTest, ReflectionOnlyForWideNonSpaWaterThatAllowsIt) {
  EXPECT_TRUE(MakeRectPool(37.0f, 100.0f)->HasReflection());
  EXPECT_FALSE(MakeRectPool(36.0f, 100.0f)->HasReflection());
  EXPECT_FALSE(MakeRectPool(100.0f, 36.0f)->HasReflection());
  EXPECT_FALSE(MakeRectPool(100.0f, 100.0f, 0.0f, kWaterEffectSpa)->HasReflection());
  EXPECT_FALSE(MakeRectPool(100.0f, 100.0f, 0.0f, 2, false)->HasReflection());
  const auto pool = MakeRectPool(100.0f, 100.0f);
  ASSERT_NE(pool->reflection(), nullptr);
  EXPECT_EQ(pool->reflection()->maskPositions.size(), 4u);
  EXPECT_EQ(pool->reflection()->maskIndices.size(), 6u);
}

TEST(WaterPoolTest, MaskFadesOverTheLastHundredAndTwentyUnits) {
  auto pool = MakeRectPool(240.0f, 320.0f);  // radius 200, reflect range 400
  const float full = pool->radius() + pool->reflectRange();
  EXPECT_FLOAT_EQ(pool->ReflectionFade(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(pool->ReflectionFade(full), 1.0f);
  EXPECT_FLOAT_EQ(pool->ReflectionFade(full + 60.0f), 0.5f);
  EXPECT_FLOAT_EQ(pool->ReflectionFade(full + 120.0f), 0.0f);

  WaterFrameQueue& queue = GetWaterFrameQueue();
  queue.Clear();
  RenderPass pass;
  pass.eye = {pool->centre().x, 1.0f, pool->centre().z + full + 60.0f};
  {
    CurrentPassForReading current(&pass);
    pool->DrawReflectionMask();
  }
  ASSERT_EQ(queue.mirrors.size(), 1u);
  EXPECT_NEAR(queue.mirrors[0]->fade, 0.5f, 1e-3f);
  pass.eye.z += 60.0f;
  {
    CurrentPassForReading current(&pass);
    pool->DrawReflectionMask();
  }
  EXPECT_EQ(queue.mirrors.size(), 1u);
  queue.Clear();
}

TEST(WaterPoolTest, SpaQueuesBothItemsAndSurfacesSortByTheirTop) {
  WaterFrameQueue& queue = GetWaterFrameQueue();
  queue.Clear();
  RenderPass pass;
  pass.mask = kRenderInteractive;
  auto high = MakeRectPool(50.0f, 50.0f, 20.0f);
  auto spa = MakeRectPool(50.0f, 50.0f, 5.0f, kWaterEffectSpa);
  {
    CurrentPassForReading current(&pass);
    high->Draw();
    spa->Draw();
  }
  ASSERT_EQ(queue.pools.size(), 2u);
  EXPECT_EQ(queue.pools[0].serial, spa->serial());
  EXPECT_EQ(queue.pools[1].serial, high->serial());
  ASSERT_EQ(queue.spas.size(), 1u);
  EXPECT_EQ(queue.spas[0].serial, spa->serial());
  EXPECT_EQ(spa->serial(), high->serial() + 1);
  // What nobody drew is gone when the next frame starts.
  ++GetRenderInputs().frameCounter;
  EXPECT_TRUE(GetWaterFrameQueue().pools.empty());
  EXPECT_TRUE(GetWaterFrameQueue().spas.empty());
}

TEST(WaterPoolTest, PicksReportTheTextureCoordinatesOfTheHit) {
  auto pool = MakeRectPool(72.0f, 36.0f);
  PickRecord pick({54.0f, 50.0f, 9.0f}, {54.0f, -50.0f, 9.0f}, kPickWater);
  pool->HitTest(pick, nullptr);
  ASSERT_TRUE(pick.hit);
  EXPECT_NEAR(pick.spare[0], 1.5f, 1e-5f);
  EXPECT_NEAR(pick.spare[1], 0.25f, 1e-5f);
  EXPECT_NEAR(pick.bestDistance, 50.0f, 1e-4f);
  EXPECT_EQ(pick.hitValue, 5);
  EXPECT_EQ(pick.hitExtra, pool.get());

  // Without the water bit, from below (back faces) and beside the box nothing is hit.
  PickRecord noBit({54.0f, 50.0f, 9.0f}, {54.0f, -50.0f, 9.0f}, 0x7FFF0000);
  PickRecord below({54.0f, -50.0f, 9.0f}, {54.0f, 50.0f, 9.0f}, kPickWater);
  PickRecord beside({100.0f, 50.0f, 9.0f}, {100.0f, -50.0f, 9.0f}, kPickWater);
  for (PickRecord* miss : {&noBit, &below, &beside}) {
    pool->HitTest(*miss, nullptr);
    EXPECT_FALSE(miss->hit);
  }

  // Water within 6 inches behind another surface still wins when no object was hit yet.
  PickRecord near({54.0f, 50.0f, 9.0f}, {54.0f, -50.0f, 9.0f}, kPickWater);
  near.bestDistance = 47.0f;
  pool->HitTest(near, nullptr);
  EXPECT_TRUE(near.hit);
}

TEST(WaterPoolTest, RipplesLandOnTheGridAndMissOffTheSurface) {
  auto pool = MakeRectPool(72.0f, 36.0f);
  WaterSim* sim = pool->simulation();
  ASSERT_NE(sim, nullptr);
  EXPECT_EQ(sim->width(), 72);
  EXPECT_EQ(sim->height(), 36);
  // On the far corner: the last column and row, never the width.
  const uint32_t edge = pool->AddRipple(nullptr, {72.0f, 3.0f, 36.0f}, 1, 0, 0, 0, false);
  ASSERT_NE(edge, 0u);
  EXPECT_EQ(sim->sources().back()->column, 71);
  EXPECT_EQ(sim->sources().back()->row, 35);
  EXPECT_EQ(sim->sources().back()->size, RippleSource::kSmallRipple);
  EXPECT_EQ(pool->AddRipple(nullptr, {200.0f, 0.0f, 10.0f}, 1, 0, 0, 0, false), 0u);
  pool->RemoveRipple(edge);
  pool->RemoveRipple(edge);
  EXPECT_TRUE(sim->sources().empty());
}

// The probe reaches 4 inches up and down: a point 3 above the water rings it, 5 above does
// not; a pick that meets no water (or no pick at all) adds nothing.
TEST(WaterPoolTest, RipplesBelowAPointReachOnlyWaterWithinFourInches) {
  auto pool = MakeRectPool(72.0f, 36.0f, 10.0f);
  const WaterRayTest pickWater = [&](PickRecord& pick) { pool->HitTest(pick, nullptr); };
  const uint32_t id = AddRippleBelow(pickWater, {36.0f, 13.0f, 18.0f}, 0.5f, 0.25f);
  ASSERT_NE(id, 0u);
  const RippleSource& source = *pool->simulation()->sources().back();
  EXPECT_EQ(source.id, id);
  EXPECT_EQ(source.size, RippleSource::kSmallRipple);
  EXPECT_FLOAT_EQ(source.span, 0.5f);
  EXPECT_FLOAT_EQ(source.offset, 0.25f);
  EXPECT_FALSE(source.repeat);
  EXPECT_EQ(AddRippleBelow(pickWater, {36.0f, 15.0f, 18.0f}, 0.5f, 0.0f), 0u);
  EXPECT_EQ(AddRippleBelow(pickWater, {36.0f, 5.0f, 18.0f}, 0.5f, 0.0f), 0u);
  const WaterRayTest pickGround = [](PickRecord& pick) {
    pick.AddHit(nullptr, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f);
  };
  EXPECT_EQ(AddRippleBelow(pickGround, {36.0f, 11.0f, 18.0f}, 0.5f, 0.0f), 0u);
  EXPECT_EQ(AddRippleBelow(WaterRayTest(), {36.0f, 11.0f, 18.0f}, 0.5f, 0.0f), 0u);
  EXPECT_EQ(pool->simulation()->sources().size(), 1u);
}

TEST(WaterPoolTest, IndicesPastTheVerticesLeaveNoTriangles) {
  const WaterPoolVertex vertices[] = {{0, 0, 0, 0, 0}, {0, 0, 10, 0, 1}, {10, 0, 0, 1, 0}};
  const uint32_t indices[] = {0, 1, 7};
  Box3 box;
  box.AddPoint({0, 0, 0});
  box.AddPoint({10, 0, 10});
  WaterPool pool(vertices, 3, indices, 3, box, 2, 0xFFFFFFFFu, true);
  EXPECT_TRUE(pool.indices().empty());
  PickRecord pick({1, 5, 1}, {1, -5, 1}, kPickWater);
  pool.HitTest(pick, nullptr);
  EXPECT_FALSE(pick.hit);
}

// A bumpy, irregular surface of 2 x 24 x 24 triangles: vertical picks through the triangle grid
// meet the same triangle, at the same point, as the walk over every triangle; slanted picks
// still walk them all.
TEST(WaterTriangleGridTest, VerticalPicksFindWhatTheFullWalkFinds) {
  constexpr int kCells = 24;
  std::vector<WaterPoolVertex> vertices;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      const float x = 10.0f * i + 3.0f * std::sin(j * 1.7f);
      const float z = 10.0f * j + 2.0f * std::cos(i * 0.9f);
      vertices.push_back({x, 0.5f * std::sin(x * 0.1f), z, x / 36.0f, z / 36.0f});
    }
  std::vector<uint32_t> indices;
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const auto a = static_cast<uint32_t>(j * (kCells + 1) + i);
      const uint32_t b = a + kCells + 1;
      indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  Box3 box;
  for (const WaterPoolVertex& v : vertices) box.AddPoint({v.x, v.y, v.z});
  WaterTriangleGrid grid;
  grid.Build(vertices, indices);
  ASSERT_FALSE(grid.Empty());
  int hits = 0;
  for (int n = 0; n < 400; ++n) {
    // Points over the surface, on its vertices and edges, and beyond it.
    const float x = -20.0f + 0.71f * static_cast<float>(n);
    const float z = -15.0f + static_cast<float>((n * 37) % 290);
    for (const float dx : {0.0f, 0.3f}) {
      PickRecord walked({x, 50, z}, {x + dx, -50, z}, kPickWater);
      PickRecord gridded = walked;
      const bool a = HitTestWaterTriangles(walked, nullptr, nullptr, box, vertices, indices);
      const bool b =
          HitTestWaterTriangles(gridded, nullptr, nullptr, box, vertices, indices, &grid);
      ASSERT_EQ(a, b) << x << "," << z << " slant " << dx;
      if (!a) continue;
      ++hits;
      EXPECT_EQ(walked.hitPoint.y, gridded.hitPoint.y);
      EXPECT_EQ(walked.spare[0], gridded.spare[0]);
    }
  }
  EXPECT_GT(hits, 400);
  // A small surface is walked whole.
  WaterTriangleGrid small;
  small.Build(vertices, {0, 1, 25});
  EXPECT_TRUE(small.Empty());
}

TEST(SpaSteamTest, ProbeGridsKeepBetweenNineAndFortyEightASide) {
  struct Case {
    float sizeX, sizeZ;
    size_t columns, rows;
  };
  for (const Case& c : {Case{5.0f, 5.0f, 9, 9}, Case{240.0f, 120.0f, 20, 10},
                        Case{600.0f, 1000.0f, 48, 48}, Case{119.0f, 12.0f, 9, 9}}) {
    Box3 box;
    box.AddPoint({10.0f, 0.0f, 20.0f});
    box.AddPoint({10.0f + c.sizeX, 0.0f, 20.0f + c.sizeZ});
    const std::vector<Point2> probes = SpaSteamProbes(box);
    ASSERT_EQ(probes.size(), c.columns * c.rows) << c.sizeX;
    EXPECT_FLOAT_EQ(probes[0].x, 10.0f);
    EXPECT_FLOAT_EQ(probes[0].y, 20.0f);
    EXPECT_FLOAT_EQ(probes[1].x, 10.0f + c.sizeX / static_cast<float>(c.columns));
    EXPECT_FLOAT_EQ(probes[c.columns].y, 20.0f + c.sizeZ / static_cast<float>(c.rows));
  }
  EXPECT_TRUE(SpaSteamProbes(Box3()).empty());
}

// A 5 x 5 inch spa still probes 9 x 9 points, each of which lands on its water; water that no
// probe finds gets one puff at the top centre of its box.
TEST(SpaSteamTest, SteamRisesWhereTheProbesFindWater) {
  auto spa = MakeRectPool(5.0f, 5.0f, 30.0f, kWaterEffectSpa);
  const std::vector<Point3> points = SpaSteamPoints(*spa, nullptr);
  EXPECT_EQ(points.size(), 81u);
  for (const Point3& p : points) EXPECT_FLOAT_EQ(p.y, 30.0f);
  Box3 box;
  box.AddPoint({0.0f, 12.0f, 0.0f});
  box.AddPoint({40.0f, 12.0f, 60.0f});
  const WaterPoolVertex vertices[] = {{0, 12, 0, 0, 0}};
  WaterPool dry(vertices, 1, nullptr, 0, box, 2, 0xFFFFFFFFu, false);
  const std::vector<Point3> centre = SpaSteamPoints(dry, nullptr);
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_FLOAT_EQ(centre[0].x, 20.0f);
  EXPECT_FLOAT_EQ(centre[0].y, 12.0f);
  EXPECT_FLOAT_EQ(centre[0].z, 30.0f);
  // Without effect definitions nothing is made and nothing is kept.
  AddSpaSteam(*spa, nullptr);
  EXPECT_TRUE(spa->steam().empty());
}

// A reflecting pool queues its plane with the mirror shader, and its surface then takes the
// mirror image, except inside a reflection, where the image is the one being made.
class WaterPoolMirrorTest : public test::ShaderDeviceTest {
 protected:
  void TearDown() override {
    EndShaderFrame();
    RenderPass::Apply(nullptr);
  }
};

TEST_F(WaterPoolMirrorTest, AQueuedMirrorLetsTheSurfaceShowTheImage) {
  auto pool = MakeRectPool(100.0f, 100.0f);
  ASSERT_NE(pool->reflection(), nullptr);
  ASSERT_NE(pool->reflection()->geometry, nullptr);
  MirrorMaskShader* mirrors = GetMirrorMaskShader();
  WaterPoolShader* surfaces = GetWaterPoolShader();
  ASSERT_TRUE(mirrors && surfaces);
  RenderPass pass;
  pass.mask = kRenderInteractive;
  pass.eye = {50.0f, 120.0f, -80.0f};
  auto lastMask = [&] {
    const ShaderItem* item = surfaces->Queue().Tail();
    return item ? static_cast<const WaterPoolItem*>(item)->mask : uint8_t{77};
  };
  {
    CurrentPassForReading current(&pass);
    pool->Draw();
    EXPECT_EQ(lastMask(), 0);  // no mirror queued yet this frame
    pool->DrawReflectionMask();
    ASSERT_EQ(mirrors->Queue().Count(), 1u);
    const auto* item = static_cast<const MirrorMaskItem*>(mirrors->Queue().Head());
    EXPECT_EQ(item->geometry, pool->reflection()->geometry.get());
    EXPECT_EQ(item->indexCount, 6);
    EXPECT_FLOAT_EQ(item->fade, 1.0f);
    pool->Draw();
    EXPECT_EQ(lastMask(), 255);
  }
  pass.mask = kRenderMirror;
  {
    CurrentPassForReading current(&pass);
    pool->Draw();
    EXPECT_EQ(lastMask(), 0);
  }
}

}  // namespace
}  // namespace caldrix
