/*
 * Builds small meshes, shoots vertical rays at them through Mesh::Pick and checks what the pick
 * record holds afterwards. The meshes come from a builder, from plain arrays or from a mesh record
 * put together in memory, and the source matters: the static box is hit on its faces, the dynamic
 * square only at its bounds, and the skinned square where its bones place it. The record carries
 * both the question and the answer, so picking several meshes with one record keeps the best hit
 * so far. The water rule lives outside the record and is set globally, so the test that changes it
 * puts the old one back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh/testmaterial.h"
#include "persist/memstream.h"

namespace caldrix {
namespace {

// Stand-ins for objects and a model part: only their addresses are compared.
Object* const kTerrain = reinterpret_cast<Object*>(0x1000);
Object* const kPlainObject = reinterpret_cast<Object*>(0x2000);
ModelPart* const kPart = reinterpret_cast<ModelPart*>(0x3000);

// The cull value decides whether back faces count as hits, and the type comes back from a pick as
// hitValue and reaches the filter.
std::shared_ptr<Material> TestMaterial(uint8_t cull, int type) {
  auto material = test::MakeMaterial("m", 8);
  material->cull = cull;
  material->materialType = type;
  return material;
}

// A welded box from (0, 0, 0) to (10, 10, 10).
std::unique_ptr<Mesh> BoxMesh(uint8_t cull = 1, int type = 7) {
  // EmitMesh adds its result to the list, and front() relies on at least one mesh being there.
  MeshBuilder builder(true);
  builder.AddBox({0, 0, 0, 10, 10, 10}, Matrix{}, 1, true, 0, false);
  MeshList meshes;
  builder.EmitMesh(meshes, TestMaterial(cull, type), true);
  return std::move(meshes.front());
}

// A ground square at height y facing up (or down), 10 × 10 from the origin.
std::unique_ptr<Mesh> Square(float y, bool facingUp, uint8_t cull = 1, bool dynamic = false) {
  // The vertex normals point up for both facings. Only the index order differs, so a downward
  // square shows that culling goes by winding: (0,0,0), (0,0,10), (10,0,10) has its cross product
  // along +y.
  std::vector<MeshVertex> v = {{{0, y, 0}, {0, 1, 0}},
                               {{0, y, 10}, {0, 1, 0}},
                               {{10, y, 10}, {0, 1, 0}},
                               {{10, y, 0}, {0, 1, 0}}};
  std::vector<uint32_t> indices =
      facingUp ? std::vector<uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<uint32_t>{0, 2, 1, 0, 3, 2};
  // The arrays struct holds bare pointers into v and indices, so both must live until
  // CreateFromArrays returns.
  MeshArrays arrays;
  arrays.vertices = v.data();
  arrays.vertexCount = 4;
  arrays.indices = indices.data();
  arrays.indexCount = 6;
  return Mesh::CreateFromArrays(arrays, TestMaterial(cull, 3), dynamic);
}

// The ray starts at y = 100 and runs straight down, so a surface at height y is hit at distance
// 100 - y: the box top at 10 gives 90.
PickRecord Down(float x, float z, int32_t flags = 0) {
  return PickRecord({x, 100, z}, {x, -100, z}, flags);
}

// The fixture outlives the locals of a test body, so the test materials are still there when the
// meshes are destroyed.
struct PickFixture : testing::Test {
  test::ScopedTestMaterials materials;
};

TEST_F(PickFixture, NearestHitUnderTheWorldMatrix) {
  const std::unique_ptr<Mesh> box = BoxMesh();
  // The turn takes (x, y) to (-y, x), which puts the box at x from -10 to 0. The shift then moves
  // it to 90 to 100, so a ray at x = 95 goes through its middle and one at x = 50 misses.
  Matrix world;
  world.RotateZ(kHalfPiF);  // the box's +x face now faces +y
  world.TranslateXYZ(100, 0, 0);
  PickRecord pick = Down(95, 5);
  pick.subObjectId = 42;
  box->Pick(world, pick, kPart, kPlainObject);
  ASSERT_TRUE(pick.hit);
  EXPECT_NEAR(pick.hitPoint.x, 95, 1e-4f);
  EXPECT_NEAR(pick.hitPoint.y, 10, 1e-4f);
  EXPECT_NEAR(pick.bestDistance, 90, 1e-4f);
  EXPECT_NEAR(pick.hitNormal.y, 1, 1e-5f);
  EXPECT_EQ(pick.hitObject, kPlainObject);
  EXPECT_EQ(pick.hitPart, kPart);
  EXPECT_EQ(pick.hitValue, 7) << "the material type";
  EXPECT_EQ(pick.subObjectId, 42) << "left as it was";

  PickRecord miss = Down(50, 5);
  box->Pick(world, miss, kPart, kPlainObject);
  EXPECT_FALSE(miss.hit);
}

TEST_F(PickFixture, SingularWorldMatrixPicksAsIdentity) {
  const std::unique_ptr<Mesh> box = BoxMesh();
  Matrix singular;
  // A zero scale cannot be inverted, so the ray cannot be taken into mesh space. The pick logs
  // this and goes on as if the box were not transformed, which gives the same distance of 90 as an
  // identity matrix.
  singular.ScaleXYZ(0, 0, 0);
  LogCapture log;
  PickRecord pick = Down(5, 5);
  box->Pick(singular, pick, nullptr, kPlainObject);
  EXPECT_TRUE(log.Contains("Matrix is non-invertable"));
  ASSERT_TRUE(pick.hit);
  EXPECT_NEAR(pick.bestDistance, 90, 1e-4f);
}

// With cull 1 a square facing away from the ray is passed through; with cull 0 both sides are hit.
TEST_F(PickFixture, CullingFollowsTheMaterial) {
  struct Case {
    bool facingUp;
    uint8_t cull;
    bool hit;
  } cases[] = {{true, 1, true}, {false, 1, false}, {false, 0, true}, {true, 0, true}};
  for (const Case& c : cases) {
    const std::unique_ptr<Mesh> square = Square(0, c.facingUp, c.cull);
    PickRecord pick = Down(3, 4);
    square->Pick(Matrix{}, pick, nullptr, kPlainObject);
    EXPECT_EQ(pick.hit, c.hit) << "up " << c.facingUp << " cull " << int(c.cull);
  }
}

TEST_F(PickFixture, WaterHidesGroundBeyondItsSurface) {
  // Only EXPECT checks stand between here and the restore at the end. A failing ASSERT would
  // return early and leave this rule in place for later tests.
  const PickWaterRule saved = GetPickWaterRule();
  SetPickWaterRule([](Object* o) { return o == kTerrain; });
  struct Case {
    Object* object;
    float depth;  // of the surface below the ray's start at y = 100
    bool hit;
  } cases[] = {{kTerrain, 150, false}, {kPlainObject, 150, true}, {kTerrain, 50, true}};
  for (const Case& c : cases) {
    // With a limit of 100, the terrain at depth 150 (y = -50) is hidden and at depth 50 (y = 50)
    // it is hit. The plain object at 150 is hit too, because the rule answers false for it.
    const std::unique_ptr<Mesh> square = Square(100 - c.depth, true);
    PickRecord pick({3, 100, 4}, {3, -500, 4}, 0xC0000);
    pick.waterLimit = 100;
    square->Pick(Matrix{}, pick, nullptr, c.object);
    EXPECT_EQ(pick.hit, c.hit) << c.depth;
  }
  SetPickWaterRule(saved);
}

// The low square lies at distance 100 and the high one at 80. The comparison is strict: a second
// hit at exactly 80 does not replace the object already stored.
TEST_F(PickFixture, OnlyNearerHitsReplaceTheBest) {
  const std::unique_ptr<Mesh> low = Square(0, true);
  const std::unique_ptr<Mesh> high = Square(20, true);
  Object* const kHigh = reinterpret_cast<Object*>(0x4000);
  PickRecord pick = Down(3, 4);
  low->Pick(Matrix{}, pick, nullptr, kPlainObject);
  high->Pick(Matrix{}, pick, nullptr, kHigh);
  EXPECT_EQ(pick.hitObject, kHigh);
  low->Pick(Matrix{}, pick, nullptr, kPlainObject);
  EXPECT_EQ(pick.hitObject, kHigh) << "farther";
  high->Pick(Matrix{}, pick, nullptr, kPlainObject);
  EXPECT_EQ(pick.hitObject, kHigh) << "at exactly the best distance";

  // With kFirstHit the order of the calls decides instead of the distance: the low square at 100
  // stays although the high one at 80 is nearer.
  PickRecord first = Down(3, 4, PickRecord::kFirstHit);
  low->Pick(Matrix{}, first, nullptr, kPlainObject);
  high->Pick(Matrix{}, first, nullptr, kHigh);
  EXPECT_EQ(first.hitObject, kPlainObject) << "a first hit ends the pick";
}

TEST_F(PickFixture, FilterSeesTheMaterialType) {
  const std::unique_ptr<Mesh> box = BoxMesh(1, 9);
  struct Seen {
    int type = -1;
    bool answer = false;
  } seen;
  for (bool answer : {false, true}) {
    seen.answer = answer;
    // The lambda captures nothing and reaches the Seen object through userData. Its answer decides
    // whether the hit is accepted, so false leaves the record without a hit.
    PickRecord pick({5, 100, 5}, {5, -100, 5}, 0, &seen, nullptr, nullptr, 2,
                    [](PickRecord& p, Object*, int32_t type) {
                      auto* s = static_cast<Seen*>(p.userData);
                      s->type = type;
                      return s->answer;
                    });
    box->Pick(Matrix{}, pick, nullptr, kPlainObject);
    EXPECT_EQ(seen.type, 9);
    EXPECT_EQ(pick.hit, answer);
  }
}

TEST_F(PickFixture, MeshWithoutTreeIsHitAtItsBounds) {
  // The last argument makes the mesh dynamic, and such a mesh has no tree. The bounds of a flat
  // square at height 5 are a box without thickness, so the hit still lies at y = 5.
  const std::unique_ptr<Mesh> square = Square(5, false, 1, true);
  EXPECT_TRUE(square->Geometry().bvh.IsEmpty());
  PickRecord pick = Down(3, 4);
  square->Pick(Matrix{}, pick, nullptr, kPlainObject);
  ASSERT_TRUE(pick.hit) << "facing away, but only the box is tested";
  EXPECT_NEAR(pick.hitPoint.y, 5, 1e-4f);
  EXPECT_EQ(pick.hitNormal, (Point3{0, 1, 0}));
}

// A skinned square at height 10 whose four vertices hang on bone 0 alone, loaded from a mesh
// record as models bring them.
std::unique_ptr<Mesh> SkinnedSquare(bool facingUp) {
  std::vector<uint8_t> bytes;
  auto put = [&bytes](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
  auto u32 = [&put](uint32_t v) { put(&v, 4); };
  // The nine header words are the magic, 4 vertices, 2 triangles and the skin flag, followed by
  // five zeros for the optional sections that are absent.
  for (uint32_t field : {0x42424242u, 4u, 2u, 1u, 0u, 0u, 0u, 0u, 0u}) u32(field);
  bytes.insert(bytes.end(), 16, 0);
  const char name[] = "skin";
  // The name is stored as a length and its letters without the terminating zero, so 4 bytes of the
  // 5-byte array are written.
  u32(4);
  put(name, 4);
  u32(18);
  const Float4 uv[2] = {{1, 0, 0, 0}, {0, 1, 0, 0}};
  put(uv, sizeof(uv));
  bytes.push_back(0);  // no culling: skinned picks cull anyway
  const MeshVertex v[4] = {{{0, 10, 0}, {0, 1, 0}},
                           {{0, 10, 10}, {0, 1, 0}},
                           {{10, 10, 10}, {0, 1, 0}},
                           {{10, 10, 0}, {0, 1, 0}}};
  put(v, sizeof(v));
  bytes.insert(bytes.end(), 4 * 4, 0);  // tangents
  const uint32_t up[6] = {0, 1, 2, 0, 2, 3}, down[6] = {0, 2, 1, 0, 3, 2};
  put(facingUp ? up : down, sizeof(up));
  // A first weight of 1 lets one bone move the vertex alone. The same block is written once per
  // vertex, after the indices.
  SkinWeights weights;
  weights.weights[0] = 1;
  for (int i = 0; i < 4; ++i) put(&weights, sizeof(weights));
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kAnsi);
  auto mesh = std::make_unique<Mesh>();
  // A null result makes the caller's ASSERT report the failed load before the mesh is used.
  if (!LoadMeshGeometry(*mesh, stream, 108, false, nullptr, false)) return nullptr;
  return mesh;
}

TEST_F(PickFixture, SkinnedMeshesArePosedAndAlwaysCulled) {
  Matrix bones[1];
  bones[0].TranslateXYZ(0, 5, 0);
  // Bone 0 lifts the square from 10 to 15. Without bones there is no hit, and the downward square
  // is missed although its material has culling off.
  struct Case {
    bool facingUp;
    const Matrix* bones;
    bool hit;
  } cases[] = {{true, bones, true}, {true, nullptr, false}, {false, bones, false}};
  for (const Case& c : cases) {
    const std::unique_ptr<Mesh> mesh = SkinnedSquare(c.facingUp);
    ASSERT_TRUE(mesh && mesh->Geometry().IsSkinned());
    EXPECT_TRUE(mesh->Geometry().bvh.IsEmpty());
    PickRecord pick = Down(3, 4);
    // The world matrix is not used: the bones place the mesh.
    Matrix world;
    // If this shift were applied, the square would lie at x from 500 to 510 and the ray at x = 3
    // would miss it.
    world.TranslateXYZ(500, 0, 0);
    mesh->Pick(world, pick, nullptr, kPlainObject, c.bones);
    EXPECT_EQ(pick.hit, c.hit) << "up " << c.facingUp << " bones " << (c.bones != nullptr);
    if (!pick.hit) continue;
    EXPECT_NEAR(pick.hitPoint.y, 15, 1e-4f);
    EXPECT_EQ(pick.hitNormal, (Point3{0, 1, 0}));
  }
}

}  // namespace
}  // namespace caldrix
