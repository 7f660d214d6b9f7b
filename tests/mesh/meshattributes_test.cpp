#include "mesh/meshattributes.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/matrix.h"

namespace caldrix {
namespace {

uint8_t Byte(uint32_t word, int k) { return static_cast<uint8_t>(word >> (8 * k)); }

TEST(MeshAttributesTest, TangentsFollowTheTextureDirection) {
  // A ground quad with u along x and v along z, normal up.
  const std::vector<MeshVertex> quad = {{{0, 0, 0}, {0, 1, 0}, 0, 0},
                                        {{1, 0, 0}, {0, 1, 0}, 1, 0},
                                        {{1, 0, 1}, {0, 1, 0}, 1, 1},
                                        {{0, 0, 1}, {0, 1, 0}, 0, 1}};
  const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3};
  struct Case {
    const char* name;
    Float4 rows[2];
    uint8_t x, z, handedness;
  };
  const Case cases[] = {
      // Bitangent along +z against normal × tangent = −z: handedness −1.
      {"identity", {{1, 0, 0, 0}, {0, 1, 0, 0}}, 255, 128, 0},
      {"u mirrored", {{-1, 0, 0, 0}, {0, 1, 0, 0}}, 0, 128, 255},
      {"u and v swapped", {{0, 1, 0, 0}, {1, 0, 0, 0}}, 128, 255, 255},
      {"flat texture: no tangent", {{0, 0, 0, 0}, {0, 0, 0, 0}}, 128, 128, 255},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> tangents(4);
    ComputeTangents(tangents.data(), quad.data(), indices.data(), 4, 6, c.rows);
    for (uint32_t t : tangents) {
      EXPECT_EQ(Byte(t, 0), c.x) << c.name;
      EXPECT_EQ(Byte(t, 1), 128) << c.name;
      EXPECT_EQ(Byte(t, 2), c.z) << c.name;
      EXPECT_EQ(Byte(t, 3), c.handedness) << c.name;
    }
  }
  EXPECT_EQ(PackUnitComponent(2.0f), 255);
  EXPECT_EQ(PackUnitComponent(-3.0f), 0);
}

TEST(MeshAttributesTest, ConvexityOfVertexPolygons) {
  auto polygon = [](std::vector<Point3> points) {
    std::vector<MeshVertex> v;
    for (const Point3& p : points) v.push_back({p, {0, 1, 0}, 0, 0});
    return v;
  };
  struct Case {
    const char* name;
    std::vector<MeshVertex> vertices;
    bool convex;
  };
  const Case cases[] = {
      {"triangle", polygon({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}), true},
      {"square", polygon({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}), true},
      {"L shape", polygon({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}}),
       false},
      {"straight corner", polygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPolygonConvex(c.vertices.data(), static_cast<int>(c.vertices.size())), c.convex)
        << c.name;
  }
}

TEST(MeshAttributesTest, SkinPointBlendsFourBones) {
  Matrix bones[3];
  bones[1].TranslateXYZ(10, 0, 0);
  bones[2].RotateY(3.14159265f / 2);
  SkinWeights skin;
  skin.bones[0] = 0;
  skin.bones[1] = 1;
  skin.bones[2] = 1;
  skin.bones[3] = 2;
  skin.weights[0] = 0.25f;
  skin.weights[1] = 0.25f;
  skin.weights[2] = 0.25f;  // the fourth weight is what is left: 0.25
  Point3 normal{0, 1, 0};
  const Point3 p = SkinPoint({1, 0, 0}, bones, skin, &normal);
  Point3 rotated{1, 0, 0};
  bones[2].TransformPoints(&rotated, 1);
  EXPECT_NEAR(p.x, 0.25f * 1 + 0.5f * 11 + 0.25f * rotated.x, 1e-5);
  EXPECT_NEAR(p.z, 0.25f * rotated.z, 1e-5);
  EXPECT_NEAR(normal.y, 1, 1e-6);
}

}  // namespace
}  // namespace caldrix
