/*
 * Checks how AddModelPartWater turns a flat model part into a pool in a WaterList, and when it
 * refuses. The tests vary the quad's stored normal, the placement matrix and the effect number,
 * then read the pool's box and vertices or send a pick ray straight down.
 */
#include "watersurfaces/modelpartwater.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/modelpart.h"
#include "render/textures/texture.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/waterpool.h"

namespace caldrix {
namespace {

// A 72 x 36 inch quad at height 30 from (10, 20), its triangles facing up, every normal `normal`.
std::unique_ptr<ModelPart> QuadPart(const Point3& normal) {
  // The geometry stays flat whatever normal is passed, so a part counts as sloped here by its
  // vertex normals alone.
  auto part = std::make_unique<ModelPart>("pool_basin", nullptr);
  std::vector<MeshVertex> vertices = {
      {{10, 30, 20}, normal, 0, 0},
      {{10, 30, 56}, normal, 0, 1},
      {{82, 30, 20}, normal, 1, 0},
      {{82, 30, 56}, normal, 1, 1},
  };
  part->AddMesh(Mesh::Create(std::make_shared<Material>(), {0, 1, 2, 2, 1, 3}, vertices));
  return part;
}

TEST(ModelPartWaterTest, FlatPartBecomesStillWaterMappedFromItsCorner) {
  WaterList list;
  auto part = QuadPart({0, 1, 0});
  Matrix lift;
  // Row 3 holds the translation: the quad rises from 30 to 35.
  lift.m[3][1] = 5.0f;
  ASSERT_TRUE(AddModelPartWater(list, *part, lift, 2, false));
  ASSERT_EQ(list.Size(), 1u);
  auto* pool = static_cast<WaterPool*>(list.FindFirstPool());
  ASSERT_NE(pool, nullptr);
  EXPECT_FALSE(pool->HasReflection());
  EXPECT_FLOAT_EQ(pool->box().maxY, 35.0f);
  // Mapped at 36 inches a repeat from corner (10, 20), not by the mesh's own coordinates: (82 -
  // 10) / 36 = 2 and (56 - 20) / 36 = 1.
  EXPECT_FLOAT_EQ(pool->vertices()[3].u, 2.0f);
  EXPECT_FLOAT_EQ(pool->vertices()[3].v, 1.0f);
  EXPECT_FLOAT_EQ(pool->vertices()[0].u, 0.0f);
  PickRecord pick({46, 100, 38}, {46, -100, 38}, kPickWater);
  list.HitTest(pick, nullptr);
  EXPECT_TRUE(pick.hit);
}

TEST(ModelPartWaterTest, SlopedPartsNoEffectAndNoMeshBuildNothing) {
  WaterList list;
  Point3 tilted{0.0f, 0.985f, 0.172654f};  // y of the unit normal 0.985
  // About 10 degrees off upright is already too steep.
  tilted.Normalize();
  EXPECT_FALSE(AddModelPartWater(list, *QuadPart(tilted), Matrix::Identity, 2, true));
  EXPECT_FALSE(AddModelPartWater(list, *QuadPart({1, 0, 0}), Matrix::Identity, 2, true));
  // This quad is flat, so effect 0 alone causes the refusal.
  EXPECT_FALSE(AddModelPartWater(list, *QuadPart({0, 1, 0}), Matrix::Identity, 0, true));
  ModelPart empty("pool", nullptr);
  EXPECT_FALSE(AddModelPartWater(list, empty, Matrix::Identity, 2, true));
  EXPECT_TRUE(list.Empty());
}

TEST(ModelPartWaterTest, MirroredPlacementStillFacesUp) {
  WaterList list;
  auto part = QuadPart({0, 1, 0});
  Matrix mirror;
  // Negating x turns the span 10..82 into -82..-10, hence the ray at -46. It also reverses the
  // triangles' winding, which would leave the water facing down if it were kept.
  mirror.m[0][0] = -1.0f;
  ASSERT_TRUE(mirror.IsMirrored());
  ASSERT_TRUE(AddModelPartWater(list, *part, mirror, 2, true));
  PickRecord fromAbove({-46, 100, 38}, {-46, -100, 38}, kPickWater);
  list.HitTest(fromAbove, nullptr);
  EXPECT_TRUE(fromAbove.hit);
  EXPECT_FLOAT_EQ(list.At(0)->box().minX, -82.0f);
}

}  // namespace
}  // namespace caldrix
