/*
 * Checks that a water jet keeps two vertex buffers and fills them in turn, so an update leaves the
 * buffer last drawn untouched. Without a device the jet still has its box, flips its current index
 * and queues itself for drawing, but uploads nothing. With a device, Update writes the caller's
 * vertices to the other buffer and makes that one current, while both geometries share one index
 * buffer.
 */
#include "watersurfaces/waterjet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "render/rendertest.h"
#include "watersurfaces/waterframequeue.h"

namespace caldrix {
namespace {

std::vector<WaterVertex> Arc() {
  std::vector<WaterVertex> vertices(4);
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].x = static_cast<float>(i);
    vertices[i].y = static_cast<float>(i % 2) * 3.0f;
  }
  return vertices;
}

float FirstXIn(const WaterRenderGeom& geometry) {
  WaterVertex v;
  std::span<std::byte> out(reinterpret_cast<std::byte*>(&v), sizeof(v));
  EXPECT_TRUE(platform::gpu::ReadBuffer(*geometry.vertices, 0, out));
  return v.x;
}

TEST(WaterJetTest, WithoutADeviceTheJetQueuesAndNeverWrites) {
  std::vector<WaterVertex> vertices = Arc();
  // The first two triangles are valid, but index 9 is past the last vertex, 3. The expected count
  // of 0 means one bad index costs the whole list, not just its triangle.
  const uint32_t indices[] = {0, 1, 2, 1, 3, 2, 3, 9, 1};
  WaterJet jet(vertices.data(), 4, indices, 9);
  EXPECT_EQ(jet.GetKind(), kWaterJet);
  EXPECT_FLOAT_EQ(jet.box().maxX, 3.0f);
  EXPECT_FLOAT_EQ(jet.box().maxY, 3.0f);
  // A list naming a vertex past the arc is dropped.
  EXPECT_EQ(jet.geometry(0).indexCount, 0);
  EXPECT_EQ(jet.current(), 0);
  jet.Update();
  EXPECT_EQ(jet.current(), 1);
  EXPECT_EQ(jet.uploads(), 0);

  WaterFrameQueue& queue = GetWaterFrameQueue();
  // The frame queue is shared between tests, so it is emptied before and after to keep foreign
  // sheets out of the counts.
  queue.Clear();
  jet.SetLightColor(1.0f, 0.5f, 0.0f);
  jet.Draw();
  jet.DrawSnowDepth();
  ASSERT_EQ(queue.sheets.size(), 1u);
  EXPECT_FLOAT_EQ(queue.sheets[0].waveFactor, 4.0f);
  EXPECT_FLOAT_EQ(queue.sheets[0].waveHeight, 1.5f);
  EXPECT_FLOAT_EQ(queue.sheets[0].colour.a, 1.0f);
  EXPECT_FLOAT_EQ(queue.sheets[0].lightColour[1], 0.5f);
  EXPECT_TRUE(queue.snowDepth.empty());
  queue.Clear();
}

class WaterJetDeviceTest : public test::DeviceTest {};

TEST_F(WaterJetDeviceTest, UpdatesAlternateTheBuffers) {
  std::vector<WaterVertex> vertices = Arc();
  const uint32_t indices[] = {0, 1, 2, 1, 3, 2};
  vertices[0].x = 5.0f;
  WaterJet jet(vertices.data(), 4, indices, 6);
  ASSERT_TRUE(jet.geometry(0).vertices && jet.geometry(1).vertices);
  EXPECT_NE(jet.geometry(0).vertices, jet.geometry(1).vertices);
  EXPECT_EQ(jet.geometry(0).indices, jet.geometry(1).indices);
  EXPECT_FLOAT_EQ(FirstXIn(jet.geometry(0)), 5.0f);
  EXPECT_FLOAT_EQ(FirstXIn(jet.geometry(1)), 5.0f);

  // Update reads this same array again, so the vector must outlive the jet and must not reallocate
  // while the jet uses it.
  vertices[0].x = 7.0f;
  jet.Update();
  EXPECT_EQ(jet.current(), 1);
  EXPECT_FLOAT_EQ(FirstXIn(jet.geometry(1)), 7.0f);
  EXPECT_FLOAT_EQ(FirstXIn(jet.geometry(0)), 5.0f);  // the buffer possibly still drawn

  vertices[0].x = 9.0f;
  jet.Update();
  EXPECT_EQ(jet.current(), 0);
  EXPECT_FLOAT_EQ(FirstXIn(jet.geometry(0)), 9.0f);
  EXPECT_FLOAT_EQ(FirstXIn(jet.geometry(1)), 7.0f);
  EXPECT_EQ(jet.uploads(), 2);
}

}  // namespace
}  // namespace caldrix
