/*
 * Checks how meshes are created, cloned under a matrix, measured and handed to the renderer. Many
 * tests pass a small cube through Mesh::Create and compare the result with values that follow from
 * its corner numbering. The welding tests also use the cube at side 10, with shared or per-face
 * vertices. The registered GPU factory is state that outlives a test: the creation test expects
 * none, so the test that sets one has to clear it again.
 */
#include "mesh/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/screenrect.h"
#include "mesh/meshbuilder.h"
#include "mesh/testmaterial.h"

namespace caldrix {
namespace {

using test::MakeMaterial;

// A unit cube's corners as a closed mesh of 12 triangles, plus one vertex inside it.
struct Cube {
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
  // Bits 0, 1 and 2 of k give x, y and z, so corner 5 is (1, 0, 1) and corner 7 is (1, 1, 1).
  // Normals point away from the centre, u is x and v is z. Later tests rely on this numbering.
  Cube() {
    for (int k = 0; k < 8; ++k) {
      const Point3 p{float(k & 1), float((k >> 1) & 1), float((k >> 2) & 1)};
      Point3 n = p - Point3{0.5f, 0.5f, 0.5f};
      n.Normalize();
      vertices.push_back({p, n, p.x, p.z});
    }
    vertices.push_back({{0.5f, 0.5f, 0.5f}, {0, 1, 0}, 0, 0});
    // For each triangle (b - a) × (c - a) points out of the cube: 0, 2, 3 gives (0, 0, -1) on the
    // face z = 0. Vertex 8 is in no triangle.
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
  EXPECT_FALSE(mesh->Geometry().bvh.IsEmpty()) << "ready for picks";
}

TEST(MeshTest, CloneUnderAMirrorKeepsFrontFaces) {
  const Cube cube;
  std::unique_ptr<Mesh> mesh = Mesh::Create(MakeMaterial("m", 8), cube.indices, cube.vertices);
  Matrix mirror;
  // Together with the translation, x becomes 10 - 2x, which moves the centre from 0.5 to 9 and
  // corner 1 from x = 1 to 8. The negative determinant turns triangles over, so the clone must
  // swap the first and third index of each one to keep the faces outwards.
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
  // The scale in x would change the length of the normals if the clone did not normalize them
  // again.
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
  // Point data moves as a position: y goes from 2 to 2 + 5 = 7, and the fourth component stays 4.
  // Vertex data is copied unchanged.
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
  // arrays.indices still points into the changed vector, so this call sees the new value. With 9
  // vertices the highest valid index is 8, which makes 9 the first one refused.
  EXPECT_EQ(Mesh::CreateFromArrays(arrays, nullptr, false), nullptr);
}

TEST(MeshTest, BoundsOfTransformedMeshes) {
  const Cube cube;
  std::unique_ptr<Mesh> mesh = Mesh::Create(MakeMaterial("m", 8), cube.indices, cube.vertices);
  Matrix m;
  // The scale applies first and the translation is not scaled: corner (1, 1, 1) goes to (2 + 1, 3
  // + 1, 4 + 1).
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
  // The vector still holds the earlier result, and out[8] must show the new one, so the call
  // replaces the contents and does not append.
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
  // Starts from a recognizable rectangle, so that a reset to empty would show.
  Box2 kept{1, 2, 3, 4};
  mesh->ExtendScreenBounds(Matrix{}, kept, pass);
  EXPECT_EQ(kept, (Box2{1, 2, 3, 4}));
}

TEST(MeshTest, RendererGetsTheFinishedGeometry) {
  // Packs inside Create, so packed holds the geometry as it was at the moment of upload. The
  // tangent comparison below then shows that the tangents are ready by that time.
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
  // Cleared before uploads goes out of scope; otherwise later Create calls in the same process
  // would reach a destroyed object.
  SetMeshGpuFactory(nullptr);
  EXPECT_EQ(uploads.calls, 1);
  EXPECT_NE(mesh->Geometry().gpu, nullptr);
  ASSERT_EQ(uploads.packed.size(), 9u);
  EXPECT_EQ(uploads.packed[3].x, 1.0f);
  EXPECT_EQ(uploads.packed[3].u, 1.0f);
  EXPECT_EQ(uploads.packed[3].tangent, mesh->Geometry().tangents[3]);
}

// The cube scaled to side 10, as 8 shared corners or as 24 vertices (four per face, each with
// its own normal and texture coordinates).
std::unique_ptr<Mesh> SharedCube() {
  Cube cube;
  for (MeshVertex& v : cube.vertices) v.position = v.position * 10.0f;
  cube.vertices.pop_back();  // no inner vertex
  return Mesh::Create(MakeMaterial("cube", 8), cube.indices, cube.vertices);
}

std::unique_ptr<Mesh> FacetedCube() {
  MeshBuilder builder(false);
  builder.AddBox({0, 0, 0, 10, 10, 10}, Matrix{}, 0.1f, true, 0, false);
  MeshList meshes;
  builder.EmitMesh(meshes, MakeMaterial("cube", 8), true);
  return std::move(meshes.front());
}

// Both cubes must come down to the 8 corners with all 36 indices left. Welding drops the other
// attributes: each vertex gets the normal (0, 1, 0) and zero u and v, and the mesh gets the
// default material.
TEST(MeshTest, CloneWeldedKeepsOnlyTheShape) {
  test::ScopedTestMaterials materials;
  struct Case {
    const char* name;
    std::unique_ptr<Mesh> source;
    int sourceVertices;
  } cases[] = {{"shared corners", SharedCube(), 8}, {"four vertices per face", FacetedCube(), 24}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.source->VertexCount(), c.sourceVertices) << c.name;
    // Full copies, since references would compare the source with itself.
    const std::vector<MeshVertex> vertices = c.source->Geometry().vertices;
    const std::vector<uint32_t> indices = c.source->Geometry().indices;
    std::unique_ptr<Mesh> copy = c.source->CloneWelded(Matrix{}, 0.1f);
    ASSERT_TRUE(copy) << c.name;
    EXPECT_EQ(copy->VertexCount(), 8) << c.name;
    EXPECT_EQ(copy->IndexCount(), 36) << c.name;
    for (const MeshVertex& v : copy->Geometry().vertices) {
      EXPECT_EQ(v.normal, (Point3{0, 1, 0})) << c.name;
      EXPECT_EQ(v.u, 0.0f);
      EXPECT_EQ(v.v, 0.0f);
    }
    EXPECT_EQ(copy->GetMaterial()->name, "default") << c.name;
    EXPECT_EQ(c.source->Geometry().vertices, vertices) << c.name << ": the source is unchanged";
    EXPECT_EQ(c.source->Geometry().indices, indices) << c.name;
  }
}

// The near corner is vertex 3, the first one of the second triangle. It merges only when closer
// than the tolerance; a distance equal to it does not count. A merged corner takes the first
// point's position (0, 0, 0), not the midpoint at x = 0.025, and different normals or texture
// coordinates do not keep points apart.
TEST(MeshTest, CloneWeldedMergesWithinTheToleranceOnly) {
  struct Case {
    const char* name;
    Point3 nearCorner;
    int vertices;
  } cases[] = {
      {"0.05 apart: merged into the first", {0.05f, 0, 0}, 4},
      {"0.1 apart: kept", {0.1f, 0, 0}, 5},
      {"0.1 apart in z only: kept", {0, 0, 0.1f}, 5},
  };
  for (const Case& c : cases) {
    const std::vector<MeshVertex> vertices = {{{0, 0, 0}, {1, 0, 0}, 0.5f, 0.5f},
                                              {{10, 0, 0}, {0, 1, 0}},
                                              {{0, 0, 10}, {0, 1, 0}},
                                              {c.nearCorner, {0, 0, 1}, 0.9f, 0.1f},
                                              {{-10, 0, 0}, {0, 1, 0}}};
    std::unique_ptr<Mesh> mesh = Mesh::Create(MakeMaterial("m", 8), {0, 1, 2, 3, 2, 4}, vertices);
    std::unique_ptr<Mesh> copy = mesh->CloneWelded(Matrix{}, 0.1f);
    ASSERT_TRUE(copy) << c.name;
    const MeshGeometry& g = copy->Geometry();
    EXPECT_EQ(g.VertexCount(), c.vertices) << c.name;
    EXPECT_EQ(g.vertices[g.indices[3]].position, c.vertices == 4 ? Point3{} : c.nearCorner)
        << c.name << ": the kept point does not move";
  }
}

TEST(MeshTest, CloneWeldedPlacesAndMirrors) {
  std::unique_ptr<Mesh> cube = SharedCube();
  Matrix scale, mirror;
  scale.ScaleXYZ(2, 1, 1);
  scale.TranslateXYZ(0, 0, 100);
  mirror.ScaleXYZ(-2, 1, 1);
  mirror.TranslateXYZ(0, 0, 100);
  std::unique_ptr<Mesh> plain = cube->CloneWelded(scale, 0.1f);
  std::unique_ptr<Mesh> mirrored = cube->CloneWelded(mirror, 0.1f);
  ASSERT_TRUE(plain && mirrored);
  EXPECT_EQ(plain->Bounds(), (Box3{0, 0, 100, 20, 10, 110}));
  EXPECT_EQ(mirrored->Bounds(), (Box3{-20, 0, 100, 0, 10, 110}));
  const std::vector<uint32_t>& a = plain->Geometry().indices;
  const std::vector<uint32_t>& b = mirrored->Geometry().indices;
  ASSERT_EQ(a.size(), b.size());
  // The two matrices differ only in the sign of the x scale, so the triangles correspond one to
  // one and the mirrored ones must have their first and third index swapped.
  for (size_t t = 0; t < a.size(); t += 3) {
    EXPECT_EQ(b[t], a[t + 2]);
    EXPECT_EQ(b[t + 1], a[t + 1]);
    EXPECT_EQ(b[t + 2], a[t]);
  }
  Matrix turn;
  turn.RotateY(0.7f);
  std::unique_ptr<Mesh> turned = cube->CloneWelded(turn, 0.1f);
  EXPECT_EQ(turned->Geometry().indices, cube->CloneWelded(Matrix{}, 0.1f)->Geometry().indices)
      << "a rotation keeps the order";
}

TEST(MeshTest, CloneWeldedGivesNothingWithoutTriangles) {
  const Point3 up{0, 1, 0};
  const std::vector<MeshVertex> sliver = {
      {{0, 0, 0}, up}, {{0.05f, 0, 0}, up}, {{0, 0.05f, 0}, up}, {{5, 5, 5}, up}};
  std::unique_ptr<Mesh> tiny = Mesh::Create(MakeMaterial("m", 8), {0, 1, 2}, sliver);
  std::unique_ptr<Mesh> twoIndices = Mesh::Create(MakeMaterial("m", 8), {0, 3}, sliver);
  const Mesh empty;
  const std::unique_ptr<Mesh> cube = SharedCube();
  // The sliver's three corners are at most about 0.071 apart and fall into one point. At tolerance
  // 0 no distance is below the limit, so a point does not match even itself, and the cube's 36
  // triangle corners would give more points than its 8 vertices.
  struct Case {
    const char* name;
    const Mesh* mesh;
    float tolerance;
  } cases[] = {
      {"collapsed within the tolerance", tiny.get(), 0.1f},
      {"two indices", twoIndices.get(), 0.1f},
      {"no vertices", &empty, 0.1f},
      {"zero tolerance keeps more points than vertices", cube.get(), 0.0f},
  };
  // Both Create calls above must return a mesh, even for two indices, as the loop dereferences
  // each pointer.
  for (const Case& c : cases) {
    EXPECT_EQ(c.mesh->CloneWelded(Matrix{}, c.tolerance), nullptr) << c.name;
  }
}

// The flags decide what becomes of a group: 25 stays 25 when skinned but turns into 8 when rigid,
// and 8 turns into 18 when skinned but into 24 with point data.
TEST(MeshTest, LoadedRenderGroupDecisions) {
  struct Case {
    int group;
    bool skinned;
    bool pointData;
    // The first member is the resulting group; the second is true in just those cases where it
    // differs from the group passed in.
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
