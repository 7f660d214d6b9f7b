/*
 * Creates the kinds of render geometry on a test device and checks their buffer sizes and counts,
 * and reads some buffers back to check the contents. A buffer size is the element count times the
 * stride, so a changed vertex format shows up as a wrong number. The mesh factory test follows a
 * MeshGeometry from its source arrays to the packed GPU streams.
 */
#include "render/device/geom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "mesh/meshgeometry.h"
#include "render/rendertest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;
using GeomTest = test::DeviceTest;

// Copies count 32-bit indices from the start of the buffer. A failed read is recorded as a test
// failure but does not stop the caller, whose comparison still runs.
std::vector<uint32_t> ReadIndices(const gpu::Buffer& buffer, size_t count) {
  std::vector<uint32_t> indices(count);
  std::vector<std::byte> bytes(count * 4);
  EXPECT_TRUE(gpu::ReadBuffer(buffer, 0, bytes));
  std::memcpy(indices.data(), bytes.data(), bytes.size());
  return indices;
}

TEST_F(GeomTest, BuffersMatchTheirClassSizes) {
  struct Case {
    const char* name;
    std::unique_ptr<RenderGeom> geom;
    size_t vertexBytes;  // 0: no vertex buffer
    size_t indexBytes;   // 0: no index buffer
    int vertexCount;
    int indexCount;
  };
  // One zeroed block is the source for vertices and indices alike. It must cover the largest
  // upload taken from it, which is 144 bytes for the water sheet.
  std::vector<std::byte> data(4096);
  const auto* bytes = data.data();
  const auto* indices = reinterpret_cast<const uint32_t*>(data.data());
  std::vector<GpuMeshVertex> meshVertices(3);
  std::vector<Case> cases;
  // 3 vertices of 36 bytes make 108, and 3 indices of 4 bytes make 12.
  cases.push_back({"mesh",
                   std::make_unique<MeshRenderGeom>(meshVertices.data(), 3, indices, 3, nullptr,
                                                    nullptr, nullptr, false),
                   108, 12, 3, 3});
  // Without source data the dynamic mesh has no buffers, yet it keeps the counts it was given.
  cases.push_back(
      {"mesh dynamic",
       std::make_unique<MeshRenderGeom>(nullptr, 30, nullptr, 60, nullptr, nullptr, nullptr, true),
       0, 0, 30, 60});
  // 4 vertices of 20 bytes; the wide line below has the same stride, 6 * 20 = 120, but no indices.
  cases.push_back(
      {"plan shape", std::make_unique<PlanShapeRenderGeom>(bytes, 4, indices, 6), 80, 24, 4, 6});
  cases.push_back({"wide line", std::make_unique<WideLineRenderGeom>(bytes, 6), 120, 0, 6, 0});
  cases.push_back(
      {"tile", std::make_unique<TileRenderGeom>(bytes, nullptr, 9, indices, 24), 72, 96, 9, 24});
  // A count of zero makes no buffer even though the pointers are valid.
  cases.push_back(
      {"empty tile", std::make_unique<TileRenderGeom>(bytes, bytes, 0, indices, 0), 0, 0, 0, 0});
  cases.push_back({"water sheet",
                   std::make_unique<WaterSheetRenderGeom>(bytes, 4, indices, 6, false), 144, 24, 4,
                   6});
  // Null vertex data still gives a buffer of full size here, 4 * 36 = 144, unlike the dynamic
  // mesh.
  cases.push_back(
      {"jet", std::make_unique<WaterSheetRenderGeom>(nullptr, 4, indices, 6, true), 144, 24, 4, 6});
  // Each particle is a quad of 4 vertices and 6 indices: 500 give 2000 and 3000, and 3000 * 4 =
  // 12000 index bytes. With true there is no vertex buffer; with false, 10 quads take 40 * 24 =
  // 960 bytes.
  cases.push_back({"particles", std::make_unique<ParticleGeom>(500, true), 0, 12000, 2000, 3000});
  cases.push_back({"decals", std::make_unique<ParticleGeom>(10, false), 960, 240, 40, 60});
  // indexCount is 150 even when no index buffer exists, so it can't be used to tell whether there
  // is one.
  cases.push_back({"snow", std::make_unique<SnowflakeGeom>(25, false), 2400, 0, 100, 150});
  cases.push_back({"snow indexed", std::make_unique<SnowflakeGeom>(25, true), 2400, 600, 100, 150});
  cases.push_back({"bulbs", std::make_unique<StringLightGeom>(3), 480, 72, 12, 18});
  cases.push_back({"mask", std::make_unique<MaskRenderGeom>(bytes, 4, indices, 6), 48, 24, 4, 6});
  // Box and pyramid vertices take 12 bytes each, the screen quad's 20.
  cases.push_back({"box", std::make_unique<BoxGeom>(), 96, 144, 8, 36});
  cases.push_back({"screen quad", std::make_unique<ScreenQuadGeom>(), 80, 0, 4, 0});
  cases.push_back({"pyramid", std::make_unique<PyramidGeom>(), 60, 72, 5, 18});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A buffer that was not made reports size 0, which lets one table cover both situations.
    EXPECT_EQ(gpu::BufferSize(c.geom->vertexBuffer), c.vertexBytes);
    EXPECT_EQ(gpu::BufferSize(c.geom->indexBuffer), c.indexBytes);
    EXPECT_EQ(c.geom->vertexCount, c.vertexCount);
    EXPECT_EQ(c.geom->indexCount, c.indexCount);
  }
}

TEST_F(GeomTest, MeshExtraStreamsAndTileSecondStream) {
  std::vector<GpuMeshVertex> vertices(5);
  std::vector<std::byte> extra(5 * 16);
  // The three extra streams read from the same 80 bytes, enough for the widest of them: 5 * 16 =
  // 80, while the narrow one takes 5 * 4 = 20.
  MeshRenderGeom mesh(vertices.data(), 5, nullptr, 0, extra.data(), extra.data(), extra.data(),
                      false);
  EXPECT_EQ(gpu::BufferSize(mesh.skinWeightBuffer), 80u);
  EXPECT_EQ(gpu::BufferSize(mesh.extra16Buffer), 80u);
  EXPECT_EQ(gpu::BufferSize(mesh.extra4Buffer), 20u);
  EXPECT_FALSE(mesh.indexBuffer);

  TileRenderGeom tile(extra.data(), extra.data(), 5, nullptr, 0);
  EXPECT_EQ(gpu::BufferSize(tile.secondVertexBuffer), 40u);
}

// Finished meshes get their GPU geometry through the factory the device registers.
TEST_F(GeomTest, MeshesGetTheirGeometryFromTheDevice) {
  ASSERT_NE(GetMeshGpuFactory(), nullptr);
  MeshGeometry geometry;
  geometry.vertices = {{{1, 2, 3}, {0, 1, 0}, 0.5f, 0.25f},
                       {{4, 5, 6}, {0, 1, 0}, 0, 0},
                       {{7, 8, 9}, {0, 1, 0}, 0, 0}};
  geometry.indices = {0, 1, 2};
  geometry.vertexData = {1, 2, 3};
  std::unique_ptr<MeshGpuGeometry> made = GetMeshGpuFactory()->Create(geometry, false);
  auto* mesh = dynamic_cast<MeshRenderGeom*>(made.get());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount, 3);
  EXPECT_EQ(mesh->indexCount, 3);
  EXPECT_EQ(gpu::BufferSize(mesh->extra4Buffer), 12u);
  EXPECT_FALSE(mesh->skinWeightBuffer);
  // The upload reorders each vertex: the 0.5 that follows the normal in the source moves in behind
  // the position, and 0.25 ends up behind the normal.
  std::array<float, 8> first{};
  ASSERT_TRUE(gpu::ReadBuffer(mesh->vertexBuffer, 0, std::as_writable_bytes(std::span(first))));
  EXPECT_EQ(first, (std::array<float, 8>{1, 2, 3, 0.5f, 0, 1, 0, 0.25f}));

  // Skin weights go up as three weights then four bone bytes; morph targets as deltas.
  geometry.skinWeights = {{{1, 2, 3, 4}, {0.5f, 0.25f, 0.125f}}, {}, {}};
  // Only the first vertex differs from the base mesh, by 2 - 1 = 1 in x, hence the delta {1, 0, 0}
  // below. With a single target the second morph buffer stays empty.
  geometry.morphTargets = {{{2, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
  made = GetMeshGpuFactory()->Create(geometry, false);
  mesh = dynamic_cast<MeshRenderGeom*>(made.get());
  ASSERT_NE(mesh, nullptr);
  std::array<float, 3> weights{};
  std::array<uint8_t, 4> bones{};
  ASSERT_TRUE(gpu::ReadBuffer(mesh->skinWeightBuffer, 0, std::as_writable_bytes(std::span(weights))));
  // Three floats fill the first 12 bytes, so the bones start at offset 12.
  ASSERT_TRUE(gpu::ReadBuffer(mesh->skinWeightBuffer, 12, std::as_writable_bytes(std::span(bones))));
  EXPECT_EQ(weights, (std::array<float, 3>{0.5f, 0.25f, 0.125f}));
  EXPECT_EQ(bones, (std::array<uint8_t, 4>{1, 2, 3, 4}));
  std::array<float, 3> delta{};
  ASSERT_TRUE(gpu::ReadBuffer(mesh->morphBuffers[0], 0, std::as_writable_bytes(std::span(delta))));
  EXPECT_EQ(delta, (std::array<float, 3>{1, 0, 0}));
  EXPECT_FALSE(mesh->morphBuffers[1]);
  geometry.skinWeights.clear();
  geometry.morphTargets.clear();

  // A dynamic mesh gets no vertex buffer from the factory although the geometry has vertices; just
  // the count is carried over.
  made = GetMeshGpuFactory()->Create(geometry, true);
  mesh = dynamic_cast<MeshRenderGeom*>(made.get());
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->vertexBuffer);
  EXPECT_EQ(mesh->vertexCount, 3);
}

TEST_F(GeomTest, QuadPoolIndicesAndUnitBoxTriangles) {
  StringLightGeom bulbs(2);
  // Each quad is split along its 0-2 diagonal, and the second quad repeats the pattern shifted by
  // 4.
  EXPECT_EQ(ReadIndices(bulbs.indexBuffer, 12),
            (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

  BoxGeom box;
  const std::vector<uint32_t> boxIndices = ReadIndices(box.indexBuffer, 36);
  EXPECT_EQ(boxIndices.size() / 3, 12u);
  EXPECT_EQ(boxIndices[0], 0u);
  EXPECT_EQ(boxIndices[35], 5u);
}

}  // namespace
}  // namespace caldrix
