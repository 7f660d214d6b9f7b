#include "watersurfaces/watergeometryservices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "materials/material.h"
#include "mesh/meshcollector.h"
#include "objects/geometryservices.h"
#include "objects/objectsfixture.h"
#include "objects/typeids.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/waterpool.h"
#include "watersurfaces/waterstream.h"

namespace caldrix {
namespace {

// Still water at height `y` over the rectangle (0, 0) .. (sizeX, sizeZ), facing up, with any
// extra indices appended to its two triangles.
std::unique_ptr<WaterPool> MakeCollectedPool(float sizeX, float sizeZ, float y,
                                             std::vector<uint32_t> indices, uint32_t colour) {
  const WaterPoolVertex vertices[] = {
      {0, y, 0, 0, 0},
      {0, y, sizeZ, 0, sizeZ / 36},
      {sizeX, y, 0, sizeX / 36, 0},
      {sizeX, y, sizeZ, sizeX / 36, sizeZ / 36},
  };
  Box3 box;
  for (const WaterPoolVertex& v : vertices) box.AddPoint({v.x, v.y, v.z});
  return std::make_unique<WaterPool>(vertices, 4, indices.data(),
                                     static_cast<int32_t>(indices.size()), box, 2, colour, true);
}

float TriangleArea(const Mesh& mesh) {
  const MeshGeometry& g = mesh.Geometry();
  float area = 0.0f;
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const Point3 a = g.vertices[g.indices[i]].position;
    const Point3 e1 = g.vertices[g.indices[i + 1]].position - a;
    const Point3 e2 = g.vertices[g.indices[i + 2]].position - a;
    const Point3 n = Cross(e1, e2);
    area += 0.5f * std::sqrt(Dot(n, n));
  }
  return area;
}

// An object that draws one mesh of its own and owns water: still water, a stream beside it.
class WetObject : public test::TestObject {
 public:
  WetObject() : TestObject(ObjectRef{}, kPoolTypeId) {}
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) override {
    meshes.push_back(drawn.get());
  }
  WaterList* GetWaterList() override { return water.Empty() ? nullptr : &water; }
  std::unique_ptr<Mesh> drawn = Mesh::Create(
      nullptr, {0, 1, 2},
      {{{0, 0, 0}, {0, 1, 0}, 0, 0}, {{1, 0, 0}, {0, 1, 0}, 1, 0}, {{0, 0, 1}, {0, 1, 0}, 0, 1}});
  WaterList water;
};

class WaterGeometryServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGeometryServices(&services_); }
  void TearDown() override { SetGeometryServices(nullptr); }
  WaterGeometryServices services_;
};

TEST_F(WaterGeometryServicesTest, EachStillWaterAddsOnePlainMeshBesideTheDrawnMeshes) {
  WetObject object;
  // 100 x 50 inches of blue water at 10 with a triangle without area; red lowest in the colour.
  object.water.Add(MakeCollectedPool(100, 50, 10, {0, 1, 2, 2, 1, 3, 0, 0, 1}, 0x80FF0000u));
  const WaterPoolVertex strip[] = {{0, 0, 0, 0, 0}, {0, 0, 9, 0, 1}, {9, 0, 0, 1, 0}};
  const uint32_t stripIndices[] = {0, 1, 2};
  object.water.Add(std::make_unique<WaterStream>(strip, 3, stripIndices, 3, Box3{}, 1, ~0u));
  // Two indices make no triangle: the surface has no mesh to give.
  object.water.Add(MakeCollectedPool(10, 10, 0, {0, 1}, ~0u));

  MeshCollector collector;
  object.CollectMeshes(collector, 0, 0);
  EXPECT_EQ(collector.Meshes(), std::vector<Mesh*>{object.drawn.get()});
  // Streams hand out nothing; the still water without triangles leaves its null entry.
  ASSERT_EQ(collector.WaterMeshes().size(), 2u);
  EXPECT_EQ(collector.WaterMeshes()[1], nullptr);
  const Mesh* water = collector.WaterMeshes()[0].get();
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->Geometry().IndexCount(), 6);
  EXPECT_NEAR(TriangleArea(*water), 5000.0f, 1e-2f);
  for (const MeshVertex& v : water->Geometry().vertices) {
    EXPECT_EQ(v.position.y, 10.0f);
    EXPECT_EQ(v.normal, (Point3{0, 1, 0}));
  }
  EXPECT_FLOAT_EQ(water->Geometry().vertices[3].u, 100.0f / 36);
  ASSERT_NE(water->GetMaterial(), nullptr);
  const Material& material = *water->GetMaterial();
  EXPECT_EQ(material.type, 5);
  EXPECT_EQ(material.shader, kPhotoWaterShader);
  EXPECT_TRUE(Float4::IsNear(material.color, {0, 0, 1, 128.0f / 255}, 1e-6f));

  // Without water only the drawn mesh is collected.
  WetObject dry;
  MeshCollector dryCollector;
  dry.CollectMeshes(dryCollector, 0, 0);
  EXPECT_EQ(dryCollector.Meshes().size(), 1u);
  EXPECT_TRUE(dryCollector.WaterMeshes().empty());
}

TEST(WaterPoolPlainMeshTest, OnlyTrianglesWithAreaMakeAMesh) {
  EXPECT_EQ(MakeCollectedPool(10, 10, 0, {0, 0, 1, 2, 2, 2}, ~0u)->PlainMesh(), nullptr);
  EXPECT_EQ(MakeCollectedPool(10, 10, 0, {}, ~0u)->PlainMesh(), nullptr);
  const std::unique_ptr<Mesh> one = MakeCollectedPool(10, 10, 0, {0, 1, 2}, ~0u)->PlainMesh();
  ASSERT_NE(one, nullptr);
  EXPECT_NEAR(TriangleArea(*one), 50.0f, 1e-4f);
}

}  // namespace
}  // namespace caldrix
