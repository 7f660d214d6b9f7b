/*
 * Checks a stream built from a sloping strip of triangles: the wave height its flow rate selects,
 * the simulation grid it makes, and how picks, ripples and drawing use its geometry. A pick or
 * ripple point is carried over to the strip's texture coordinates, which lead to a cell of the
 * grid. Drawing adds a record to a frame queue shared by the whole program, so the test clears
 * that queue before and after.
 */
#include "watersurfaces/waterstream.h"

#include <gtest/gtest.h>

#include "foundation/math/pickrecord.h"
#include "render/device/renderpass.h"
#include "watersurfaces/waterframequeue.h"
#include "watersurfaces/watersim.h"

namespace caldrix {
namespace {

// A sloping strip 24 inches wide and 144 long, both triangles facing up.
std::unique_ptr<WaterStream> MakeStrip(int32_t flowRate) {
  // Each row is x, y, z, u, v, with 36 inches to a texture unit: 24 inches is 24/36 and 144 is 4,
  // hence the 24 x 144 grid.
  const WaterPoolVertex vertices[] = {
      {0, 10, 0, 0, 0},
      {0, 0, 144, 0, 4},
      {24, 10, 0, 24.0f / 36, 0},
      {24, 0, 144, 24.0f / 36, 4},
  };
  const uint32_t indices[] = {0, 1, 2, 2, 1, 3};
  Box3 box;
  for (const WaterPoolVertex& v : vertices) box.AddPoint({v.x, v.y, v.z});
  return std::make_unique<WaterStream>(vertices, 4, indices, 6, box, flowRate, 0xFF808080u);
}

TEST(WaterStreamTest, FlowRateChoosesTheWavesAndTheSimulationIsAStream) {
  struct {
    int32_t flowRate;
    // Rates outside 1 to 3 take the nearest end: 0 behaves as 1 and 9 as 3.
    float waveHeight;
  } cases[] = {{1, 0.5f}, {2, 0.65f}, {3, 0.8f}, {0, 0.5f}, {9, 0.8f}};
  for (const auto& c : cases) {
    auto stream = MakeStrip(c.flowRate);
    EXPECT_FLOAT_EQ(stream->waveHeight(), c.waveHeight) << c.flowRate;
    EXPECT_FLOAT_EQ(stream->flowFactor(), 0.5f);
    EXPECT_FALSE(stream->HasReflection());
    EXPECT_EQ(stream->GetKind(), kWaterStream);
    ASSERT_NE(stream->simulation(), nullptr);
    EXPECT_EQ(stream->simulation()->kind(), kWaterSimStream);
    EXPECT_EQ(stream->simulation()->width(), 24);
    EXPECT_EQ(stream->simulation()->height(), 144);
  }
}

TEST(WaterStreamTest, PicksAndRipplesFollowTheSlope) {
  auto stream = MakeStrip(2);
  // The mask lacks the water bit, so the ray goes through the strip without a hit.
  PickRecord noBit({12, 50, 72}, {12, -50, 72}, 0x7FFF0000);
  stream->HitTest(noBit, nullptr);
  EXPECT_FALSE(noBit.hit);
  PickRecord pick({12, 50, 72}, {12, -50, 72}, kPickWater);
  stream->HitTest(pick, nullptr);
  ASSERT_TRUE(pick.hit);
  // Halfway down the strip, at z = 72, the height has dropped from 10 to 5 and v is 2.
  EXPECT_NEAR(pick.hitPoint.y, 5.0f, 1e-4f);
  EXPECT_NEAR(pick.spare[1], 2.0f, 1e-5f);
  // The point is well above the surface, yet its row follows from z alone: v is 2, and 2 x 36 is
  // 72.
  const uint32_t id = stream->AddRipple(nullptr, {12, 40, 72}, 0, 0, 0, 0, false);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(stream->simulation()->sources().front()->row, 72);

  WaterFrameQueue& queue = GetWaterFrameQueue();
  queue.Clear();
  RenderPass pass;
  {
    CurrentPassForReading current(&pass);
    stream->Draw();
  }
  ASSERT_EQ(queue.streams.size(), 1u);
  EXPECT_FLOAT_EQ(queue.streams[0].waveHeight, 0.65f);
  EXPECT_EQ(queue.streams[0].geometry.stride, 36);
  queue.Clear();
}

}  // namespace
}  // namespace caldrix
