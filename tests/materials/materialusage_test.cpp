#include "materials/materialusage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "scene/scenefixture.h"

namespace caldrix {
namespace {

class MaterialUsageTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    PutPicture("data/region/paver.dds");
    Start();
    paver =
        Material::FromColor({1, 1, 1, 1}, GetTexture("data\\region\\paver.dds", 0), 12, -1, false);
  }
  void TearDown() override {
    paver.reset();
    MaterialLibrary::TearDown();
  }

  // One square of `side` inches, two triangles, turned `tilt` radians about the x axis out of
  // the level (counterclockwise seen from above when level).
  static std::vector<float> Square(float side, float tilt) {
    const float c = std::cos(tilt), s = std::sin(tilt);
    std::vector<float> v;
    for (const auto& [x, z] : {std::pair{0.0f, 0.0f}, {0.0f, side}, {side, side}, {side, 0.0f}}) {
      v.insert(v.end(), {x, z * s, z * c});
    }
    return v;
  }
  float Measure(int32_t kind, const std::vector<float>& vertices) {
    std::vector<MaterialUsageType> usage = {{12, kind, {}}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    Material::AddToUsageList(*paver, vertices.data(), indices, 6, usage);
    return usage[0].sums.empty() ? 0.0f : usage[0].sums[0].area;
  }

  std::optional<Material> paver;  // made and dropped while the texture registry lives
};

TEST_F(MaterialUsageTest, MeasureKindsOfLevelSlopedAndUprightSquares) {
  const float pi = 3.14159265f;
  struct Case {
    float tilt;
    float area[4];  // kinds 0, 1, 2, 3
  };
  const Case cases[] = {
      {0.0f, {144, 144, 0, 144}},
      {pi / 4, {144 * 0.70710678f, 144, 0, 144}},
      {pi / 2, {0, 0, 144, 144}},
  };
  for (const Case& c : cases) {
    for (int32_t kind = 0; kind < 4; ++kind) {
      EXPECT_NEAR(Measure(kind, Square(12, c.tilt)), c.area[kind], 1e-3f)
          << "tilt " << c.tilt << " kind " << kind;
    }
  }
}

TEST_F(MaterialUsageTest, SumsPerTextureOfTheListedTypesOnly) {
  std::vector<MaterialUsageType> usage = {{5, 3, {}},
                                          {12, 3, {{10.0f, "DATA\\REGION\\PAVER.DDS"}}}};
  const std::vector<float> square = Square(12, 0);
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  Material::AddToUsageList(*paver, square.data(), indices, 6, usage);
  // The texture name matches the seeded sum without regard to case.
  ASSERT_EQ(usage[1].sums.size(), 1u);
  EXPECT_FLOAT_EQ(usage[1].sums[0].area, 154.0f);
  EXPECT_TRUE(usage[0].sums.empty());

  // A plain colour counts under its solid-colour name; another type is not counted.
  Material paint = Material::FromColor({0, 0, 1, 1}, nullptr, 12, -1, false);
  Material::AddToUsageList(paint, square.data(), indices, 6, usage);
  ASSERT_EQ(usage[1].sums.size(), 2u);
  EXPECT_EQ(usage[1].sums[1].textureName, "*0*C4294901760");
  paint.type = 7;
  Material::AddToUsageList(paint, square.data(), indices, 6, usage);
  EXPECT_FLOAT_EQ(usage[1].sums[1].area, 144.0f);

  // A transform places the corners first; a degenerate triangle adds nothing.
  Matrix doubled;
  doubled.ScaleXYZ(2, 2, 2);
  std::vector<MaterialUsageType> placed = {{12, 0, {}}};
  Material::AddToUsageList(*paver, square.data(), indices, 6, placed, &doubled);
  EXPECT_NEAR(placed[0].sums[0].area, 576.0f, 1e-3f);
  const uint32_t flat[3] = {0, 0, 1};
  std::vector<MaterialUsageType> none = {{12, 1, {}}};
  Material::AddToUsageList(*paver, square.data(), flat, 3, none);
  EXPECT_FLOAT_EQ(none[0].sums[0].area, 0.0f);
}

class AccentObject : public test::SceneTestObject {
 public:
  explicit AccentObject(const ObjectRef& handle) : SceneTestObject(handle, kAccentTypeId) {}
};

// A design with a flat terrain, and accents the object table can make.
class UsageSceneTest : public test::TerrainSceneTest {
 protected:
  void SetUp() override {
    TerrainSceneTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kAccentTypeId, &accentCreator));
  }
  test::TestCreatorOf<AccentObject> accentCreator{kAccentTypeId};
};

TEST_F(UsageSceneTest, AccentsOfTheMaterialsListAddTheirPieces) {
  Object* listed = static_cast<Object*>(table.CreateObject(kAccentTypeId));
  Object* leftOut = static_cast<Object*>(table.CreateObject(kAccentTypeId));
  leftOut->advFlags &= ~Object::kAdvMaterialsList;
  Object* notAnAccent = Make();
  Material stone;
  stone.type = 20;
  const float vertices[9] = {0, 0, 0, 0, 0, 10, 10, 0, 10};
  const uint32_t indices[3] = {0, 1, 2};
  const AccentUsagePiece piece{vertices, indices, 3, &stone};
  std::vector<AccentUsageEntry> accents = {{listed->handle, {piece, piece}},
                                           {leftOut->handle, {piece}},
                                           {notAnAccent->handle, {piece}},
                                           {{12345, 99}, {piece}}};
  std::vector<MaterialUsageType> usage = {{20, kUsagePlanArea, {}}};
  CollectObjectMaterials(accents, usage);
  ASSERT_EQ(usage[0].sums.size(), 1u);
  EXPECT_FLOAT_EQ(usage[0].sums[0].area, 100.0f);
}

using AreaAboveGroundTest = UsageSceneTest;

TEST_F(AreaAboveGroundTest, SamplesOneInchApart) {
  // A level edge 10 inches long, 24 inches over the flat terrain: samples at 0 to 8.
  const std::vector<Point3> edge = {{100, 24, 100}, {110, 24, 100}};
  EXPECT_NEAR(MeasureAreaAboveGround(edge, 0.0f, *scene), 216.0f, 1e-3f);
  // A floor above the top edge, and lines of an inch or less, give nothing.
  EXPECT_FLOAT_EQ(MeasureAreaAboveGround(edge, 30.0f, *scene), 0.0f);
  EXPECT_FLOAT_EQ(MeasureAreaAboveGround({{100, 24, 100}, {101, 24, 100}}, 0.0f, *scene), 0.0f);
  EXPECT_FLOAT_EQ(MeasureAreaAboveGround({}, 0.0f, *scene), 0.0f);
  // The floor counts where it is higher than the ground.
  EXPECT_NEAR(MeasureAreaAboveGround(edge, 4.0f, *scene), 180.0f, 1e-3f);
}

}  // namespace
}  // namespace caldrix
