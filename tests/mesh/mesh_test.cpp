#include "mesh/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/screenrect.h"
#include "mesh/testmaterial.h"

namespace caldrix {
namespace {

using test::MakeMaterial;

// A unit cube's corners as a closed mesh of 12 triangles, plus one vertex inside it.
struct Cube {
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
  Cube() {
    for (int k = 0; k < 8; ++k) {
      const Point3 p{float(k & 1), float((k >> 1) & 1), float((k >> 2) & 1)};
      Point3 n = p - Point3{0.5f, 0.5f, 0.5f};
      n.Normalize();
      vertices.push_back({p, n, p.x, p.z});
    }
    vertices.push_back({{0.5f, 0.5f, 0.5f}, {0, 1, 0}, 0, 0});
    indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
               2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
  }
};

TEST(MeshTest, EmptyListsMakeNoMesh) {
  const Cube cube;
  EXPECT_EQ(Mesh::Create(MakeMaterial("m", 8), {}, cube.vertices), nullptr);
  EXPECT_EQ(Mesh::Create(MakeMaterial("m", 8), cube.indices, {}), nullptr);
}

TEST(MeshTest, CreateFinishesBoundsHullAndTangents) {
  const Cube cube;
  std::unique_ptr<Mesh> mesh = Mesh::Create(MakeMaterial("m", 8), cube.indices, cube.vertices);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Bounds(), (Box3{0, 0, 0, 1, 1, 1}));
  std::vector<uint32_t> hull = mesh->Geometry().hullIndices;
  std::sort(hull.begin(), hull.end());
  EXPECT_EQ(hull, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}))
      << "the inner vertex is not on it";
  EXPECT_EQ(mesh->Geometry().tangents.size(), 9u);
  EXPECT_EQ(mesh->Geometry().gpu, nullptr) << "no renderer registered";
}

TEST(MeshTest, CloneUnderAMirrorKeepsFrontFaces) {
  const Cube cube;
  std::unique_ptr<Mesh> mesh = Mesh::Create(MakeMaterial("m", 8), cube.indices, cube.vertices);
  Matrix mirror;
  mirror.ScaleXYZ(-2, 1, 1);
  mirror.TranslateXYZ(10, 0, 0);
  std::unique_ptr<Mesh> clone = mesh->CloneTransformed(mirror, false);
  ASSERT_TRUE(clone);
  const MeshGeometry& a = mesh->Geometry();
  const MeshGeometry& b = clone->Geometry();
  // Whether a face's (b − a) × (c − a) points away from the centre.
  auto facesOut = [](const MeshGeometry& g, size_t t, const Point3& centre) {
    const Point3& p0 = g.vertices[g.indices[t]].position;
    const Point3 n = Cross(g.vertices[g.indices[t + 1]].position - p0,
                           g.vertices[g.indices[t + 2]].position - p0);
    return Dot(n, p0 - centre) > 0;
  };
  for (size_t t = 0; t < a.indices.size(); t += 3) {
    EXPECT_EQ(b.indices[t], a.indices[t + 2]);
    EXPECT_EQ(b.indices[t + 2], a.indices[t]);
    EXPECT_EQ(facesOut(b, t, {9, 0.5f, 0.5f}), facesOut(a, t, {0.5f, 0.5f, 0.5f}));
  }
  for (const MeshVertex& v : b.vertices) {
    EXPECT_NEAR(Dot(v.normal, v.normal), 1.0f, 1e-5f);
  }
  EXPECT_EQ(b.vertices[1].position, (Point3{8, 0, 0}));
  EXPECT_EQ(b.hullIndices, a.hullIndices);
  EXPECT_EQ(clone->GetMaterial(), mesh->GetMaterial());
}

TEST(MeshTest, CloneCarriesPointAndVertexData) {
  const Cube cube;
  std::vector<Float4> pointData(9, Float4{1, 2, 3, 4});
  std::vector<uint32_t> vertexData(9, 77);
  std::vector<uint32_t> indices(cube.indices.begin(), cube.indices.end());
  MeshArrays arrays;
  arrays.vertices = cube.vertices.data();
  arrays.vertexCount = 9;
  arrays.indices = indices.data();
  arrays.indexCount = static_cast<int>(indices.size());
  arrays.pointData = pointData.data();
  arrays.vertexData = vertexData.data();
  std::unique_ptr<Mesh> mesh = Mesh::CreateFromArrays(arrays, MakeMaterial("m", 24), false);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Geometry().tangents, std::vector<uint32_t>(9, 0))
      << "not computed with point data";
  Matrix move;
  move.TranslateXYZ(0, 5, 0);
  std::unique_ptr<Mesh> clone = mesh->CloneTransformed(move, false);
  EXPECT_EQ(clone->Geometry().pointData[0], (Float4{1, 7, 3, 4}));
  EXPECT_EQ(clone->Geometry().vertexData, vertexData);

  MeshList in;
  in.push_back(std::move(mesh));
  MeshList out;
  Mesh::CloneAllTransformed(out, in, move, true);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0]->Geometry().dynamic);

  // Indices outside the vertices are refused.
  indices[4] = 9;
  EXPECT_EQ(Mesh::CreateFromArrays(arrays, nullptr, false), nullptr);
}

TEST(MeshTest, BoundsOfTransformedMeshes) {
  const Cube cube;
  std::unique_ptr<Mesh> mesh = Mesh::Create(MakeMaterial("m", 8), cube.indices, cube.vertices);
  Matrix m;
  m.ScaleXYZ(2, 3, 4);
  m.TranslateXYZ(1, 1, 1);
  Box3 box;
  mesh->ExtendBounds(m, box);
  EXPECT_EQ(box, (Box3{1, 1, 1, 3, 4, 5}));

  std::vector<MeshVertex> out;
  mesh->GetTransformedVertices(m, out);
  ASSERT_EQ(out.size(), 9u);
  EXPECT_EQ(out[7].position, (Point3{3, 4, 5}));
  // Normals go by the inverse transpose: (1, 1, 1) scaled by (1/2, 1/3, 1/4), normalized.
  Point3 expected{0.5f, 1.0f / 3, 0.25f};
  expected.Normalize();
  EXPECT_NEAR(out[7].normal.x, expected.x, 1e-5f);
  EXPECT_NEAR(out[7].normal.z, expected.z, 1e-5f);

  // A translation never turns a normal over (dividing by the w of a translated normal would).
  Matrix lift;
  lift.TranslateXYZ(0, 100, 0);
  mesh->GetTransformedVertices(lift, out);
  EXPECT_EQ(out[8].normal, (Point3{0, 1, 0}));
  EXPECT_EQ(out[8].position, (Point3{0.5f, 100.5f, 0.5f}));
}

TEST(MeshTest, ScreenBoundsOfProjectedMeshes) {
  const Cube cube;
  std::unique_ptr<Mesh> mesh = Mesh::Create(MakeMaterial("m", 8), cube.indices, cube.vertices);
  ScreenView pass;
  pass.viewRect = {0, 0, 100, 100};
  // With the identity the unit cube covers x 50..100 and y 0..50 of the view (y down).
  Box2 rect;
  mesh->ExtendScreenBounds(Matrix{}, rect, pass);
  EXPECT_EQ(rect, (Box2{50, 0, 100, 50}));

  // Everything behind the eye leaves the rectangle as it came.
  pass.viewProjection.m[3][2] = -10;
  Box2 kept{1, 2, 3, 4};
  mesh->ExtendScreenBounds(Matrix{}, kept, pass);
  EXPECT_EQ(kept, (Box2{1, 2, 3, 4}));
}

TEST(MeshTest, RendererGetsTheFinishedGeometry) {
  struct Uploads : MeshGpuFactory {
    int calls = 0;
    std::vector<GpuMeshVertex> packed;
    std::unique_ptr<MeshGpuGeometry> Create(const MeshGeometry& geometry, bool) override {
      ++calls;
      PackGpuMeshVertices(geometry, packed);
      return std::make_unique<MeshGpuGeometry>();
    }
  } uploads;
  SetMeshGpuFactory(&uploads);
  const Cube cube;
  std::unique_ptr<Mesh> mesh = Mesh::Create(MakeMaterial("m", 8), cube.indices, cube.vertices);
  SetMeshGpuFactory(nullptr);
  EXPECT_EQ(uploads.calls, 1);
  EXPECT_NE(mesh->Geometry().gpu, nullptr);
  ASSERT_EQ(uploads.packed.size(), 9u);
  EXPECT_EQ(uploads.packed[3].x, 1.0f);
  EXPECT_EQ(uploads.packed[3].u, 1.0f);
  EXPECT_EQ(uploads.packed[3].tangent, mesh->Geometry().tangents[3]);
}

TEST(MeshTest, LoadedRenderGroupDecisions) {
  struct Case {
    int group;
    bool skinned;
    bool pointData;
    MaterialLoadFixUp expected;
  };
  const Case cases[] = {
      {18, true, false, {18, false, false, false, false}},
      {25, true, false, {25, false, false, false, false}},
      {26, true, false, {26, false, true, false, false}},
      {8, true, false, {18, true, false, false, false}},
      {8, false, true, {24, true, false, true, false}},
      {25, false, false, {8, true, false, true, true}},
      {26, false, false, {8, true, false, true, true}},
      {9, false, false, {9, false, false, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecideLoadedMaterialFixUp(c.group, c.skinned, c.pointData), c.expected)
        << c.group << (c.skinned ? " skinned" : " rigid") << (c.pointData ? " with points" : "");
  }
}

}  // namespace
}  // namespace caldrix
