#include "render/shaders/mesh/hdplantshader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "render/coarsepicture.h"
#include "render/lightscene.h"

namespace caldrix {
namespace {

// Every mesh is a plant mesh: green, with the fade and sidedness the test sets.
class PlantShading : public MeshShadingSource {
 public:
  void Describe(const Mesh& mesh, MeshShading* shading) const override {
    if (&mesh == ground) {
      shading->colour = {0.6f, 0.6f, 0.6f, 1.0f};
      return;
    }
    shading->colour = {0.2f, 0.7f, 0.2f, 1.0f};
    shading->renderGroup = kShaderHDPlant;
    shading->scale = fade;
    shading->cull = oneSided;
  }
  const Mesh* ground = nullptr;
  float fade = 1.0f;
  bool oneSided = true;
};

// A plant box with (or without) the plant streams: every vertex's branch root at the box's
// foot with flex 0.5 and wind matrix 3, and the root's height.
std::unique_ptr<Mesh> PlantBox(bool streams, float rootHeight = 0.0f) {
  std::unique_ptr<Mesh> box = test::MakeBox({-50, 0, -50}, {50, 100, 50});
  const MeshGeometry& g = box->Geometry();
  std::vector<uint32_t> indices(g.indices.begin(), g.indices.end());
  std::vector<Float4> wind(g.vertices.size(), Float4{0.0f, 0.0f, 0.0f, 3.5f});
  std::vector<uint32_t> heights(g.vertices.size(), std::bit_cast<uint32_t>(rootHeight));
  MeshArrays arrays;
  arrays.vertices = g.vertices.data();
  arrays.vertexCount = static_cast<int>(g.vertices.size());
  arrays.indices = indices.data();
  arrays.indexCount = static_cast<int>(indices.size());
  if (streams) {
    arrays.pointData = wind.data();
    arrays.vertexData = heights.data();
  }
  return Mesh::CreateFromArrays(arrays, nullptr, false);
}

float TrimmingHeightOfFifty(Object*) { return 50.0f; }

// Upright quads (pieces of their own), one per {x, width, height}, side by side along x.
std::unique_ptr<Mesh> Pieces(const std::vector<std::array<float, 3>>& quads) {
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
  for (const auto& [x, width, height] : quads) {
    const int32_t base = static_cast<int32_t>(vertices.size());
    for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
      vertices.push_back({{x + u * width, v * height, 0.0f}, {0, 0, -1}, u, v});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return Mesh::Create(nullptr, indices, vertices);
}

float Height(const Mesh& mesh) { return mesh.Bounds().maxY - mesh.Bounds().minY; }

class HDPlantSceneTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    plantShading_.ground = ground_.get();
    SetMeshShadingSource(&plantShading_);
    SetCamera({0, 300, -600}, {0, 50, 0}, test::SunOptions(12.0f));
    shader_ = GetHDPlantShader();
    ASSERT_NE(shader_, nullptr);
    saved_ = shader_->wind;
    GetRenderInputs().frameTimeStep = 0.05f;
  }
  void TearDown() override {
    shader_->wind = saved_;
    SetPlantClearanceFunction(nullptr);
    GetRenderInputs() = RenderInputs();
    GetRenderInputs().environmentReady = true;
    LightSceneTest::TearDown();
  }
  // One application frame of the wind.
  void WindFrame() {
    ++GetRenderInputs().frameCounter;
    shader_->wind.Update();
  }
  // A plan pass over the same targets.
  void PlanPass() {
    RenderPassParams params;
    params.kind = kPassPlan;
    params.targetSet = set_.get();
    plan_.Setup(params);
    RenderPass::Apply(&plan_);
  }
  bool AllIdentity() const {
    for (const Matrix& m : shader_->wind.matrices)
      if (!(m == Matrix())) return false;
    return true;
  }

  PlantShading plantShading_;
  HDPlantShader* shader_ = nullptr;
  HDPlantWind saved_;
  RenderPass plan_;
};

// No wind leaves every branch at rest; more wind raises the strength gradually, once per
// frame; passes that are not 3D see the plants at rest.
TEST_F(HDPlantSceneTest, WindEasesTowardsTheDesignAmountOncePerFrame) {
  const float targets[][2] = {{0, 0.25f}, {1, 0.0f}, {2, 0.25f}, {3, 0.5f}, {4, 1.0f}, {7, 0.0f}};
  for (const auto& row : targets)
    EXPECT_EQ(HDPlantWind::TargetStrength(static_cast<int>(row[0])), row[1]) << row[0];

  HDPlantWind& wind = shader_->wind;
  wind.strength = 0.0f;
  GetRenderInputs().windAmount = 1;
  for (int i = 0; i < 3; ++i) WindFrame();
  EXPECT_EQ(wind.strength, 0.0f);
  EXPECT_TRUE(AllIdentity());

  GetRenderInputs().windAmount = 4;
  float previous = 0.0f;
  for (int i = 0; i < 5; ++i) {
    WindFrame();
    EXPECT_GT(wind.strength, previous);
    EXPECT_LT(wind.strength, 1.0f) << "never in one step";
    previous = wind.strength;
  }
  EXPECT_FLOAT_EQ(shader_->wind.strength, 1.0f - std::pow(0.6f, 5.0f));
  EXPECT_FALSE(AllIdentity());
  wind.Update();  // the same frame again changes nothing
  EXPECT_EQ(wind.strength, previous);

  PlanPass();
  WindFrame();
  EXPECT_TRUE(AllIdentity());
  EXPECT_FALSE(wind.valid);
}

// The variant follows the mesh's wind stream and the material's fade; one-sided materials are
// marked in the flags; a second item with the same material uploads and binds nothing again.
TEST_F(HDPlantSceneTest, ItemsPickTheirVariantAndShareTheMaterialCache) {
  const std::unique_ptr<Mesh> still = PlantBox(false);
  const std::unique_ptr<Mesh> swaying = PlantBox(true);
  struct Case {
    const Mesh* mesh;
    float fade;
    bool oneSided;
    int variant;
  } cases[] = {
      {still.get(), 1.0f, true, 0},
      {swaying.get(), 1.0f, false, kHDPlantWindVariant},
      {still.get(), 0.5f, true, kHDPlantDitherVariant},
      {swaying.get(), 0.5f, true, kHDPlantWindVariant | kHDPlantDitherVariant},
  };
  for (const Case& c : cases) {
    plantShading_.fade = c.fade;
    plantShading_.oneSided = c.oneSided;
    auto* item =
        static_cast<HDPlantItem*>(DrawMesh(*c.mesh, nullptr, nullptr, nullptr, Matrix(), 5.0f));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->variant, c.variant) << c.fade;
    EXPECT_EQ(std::lround(item->record.info[0] * 255.0f), c.oneSided ? 0x30 : 0x20)
        << "16 added to the flags of one-sided materials";
    EXPECT_EQ(item->record.info[1], 0.0f) << "no trimming height without a plant";
  }
  EndShaderFrame();

  plantShading_.fade = 1.0f;
  DrawMesh(*still, nullptr, nullptr, nullptr, Matrix(), 5.0f);
  DrawMesh(*still, nullptr, nullptr, nullptr, Matrix(), 6.0f);
  const uint64_t uploads = shader_->constantUploads;
  const uint64_t rebinds = shader_->textureRebinds;
  const uint64_t variants = shader_->variantBinds;
  shader_->Draw();
  EXPECT_EQ(shader_->constantUploads, uploads + 1);
  EXPECT_EQ(shader_->textureRebinds, rebinds + 1);
  EXPECT_EQ(shader_->variantBinds, variants + 1);
  EndShaderFrame();
}

// The plant draws into the lit frame; branches rooted below the plant's trimming height are
// left out.
TEST_F(HDPlantSceneTest, PlantsDrawAndTrimBranchesBelowTheClearance) {
  const std::unique_ptr<Mesh> plant = PlantBox(true, 10.0f);
  test::RenderTestObject owner(plant->Bounds());
  items_.meshes = {ground_.get()};
  SetFrameQueue([&] {
    items_.Queue();
    DrawMesh(*plant, &owner, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
  });
  const auto [x, y] = Project({0, 100, 0});
  RenderFrame();
  const std::array<int, 4> drawn = Pixel(x, y);
  EXPECT_GT(drawn[1], drawn[0] + 20) << "the green plant";
  SetPlantClearanceFunction(TrimmingHeightOfFifty);
  RenderFrame();
  const std::array<int, 4> trimmed = Pixel(x, y);
  EXPECT_LT(std::abs(trimmed[1] - trimmed[0]), 12) << "the grey ground behind";
}

// A moving camera's stand-in keeps one small piece in three, enlarged by the square root of
// three about its centre (long ones only across their length); a trunk among few pieces stays
// whole; a mesh nothing would be left out of has no stand-in.
TEST(ThinPlantMeshTest, KeepsOnePieceInThreeEnlarged) {
  const float root3 = std::sqrt(3.0f);
  std::vector<std::array<float, 3>> crown;
  for (int i = 0; i < 30; ++i) crown.push_back({10.0f * static_cast<float>(i), 2.0f, 2.0f});
  const std::unique_ptr<Mesh> thinned = ThinPlantMesh(*Pieces(crown));
  ASSERT_NE(thinned, nullptr);
  EXPECT_EQ(thinned->IndexCount(), 10 * 6) << "pieces 0, 3, ... 27";
  EXPECT_NEAR(Height(*thinned), 2.0f * root3, 1e-4f);
  EXPECT_NEAR(thinned->Bounds().minX, 1.0f - root3, 1e-4f) << "about the piece's centre";

  std::vector<std::array<float, 3>> blades;
  for (int i = 0; i < 20; ++i) blades.push_back({5.0f * static_cast<float>(i), 1.0f, 100.0f});
  const std::unique_ptr<Mesh> grass = ThinPlantMesh(*Pieces(blades));
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(grass->IndexCount(), 7 * 6);
  EXPECT_NEAR(Height(*grass), 100.0f, 1e-3f) << "a blade keeps its length";
  EXPECT_NEAR(grass->Bounds().minX, 0.5f - 0.5f * root3, 1e-3f) << "and widens";

  std::vector<std::array<float, 3>> tree = {{0.0f, 4.0f, 200.0f}};
  for (int i = 1; i <= 9; ++i) tree.push_back({10.0f * static_cast<float>(i), 2.0f, 2.0f});
  const std::unique_ptr<Mesh> stem = ThinPlantMesh(*Pieces(tree));
  ASSERT_NE(stem, nullptr);
  EXPECT_EQ(stem->IndexCount(), 6 + 3 * 6) << "the trunk and pieces 3, 6 and 9";
  EXPECT_NEAR(stem->Bounds().maxY, 200.0f, 1e-3f);
  EXPECT_NEAR(stem->Bounds().minX, 0.0f, 1e-4f) << "the trunk as it was";

  EXPECT_EQ(ThinPlantMesh(*Pieces({{0.0f, 4.0f, 4.0f}})), nullptr) << "one piece: nothing left out";
}

// The stand-in is made once per geometry and shared by every mesh over that geometry; the
// plant shader draws it in a moving camera's coarse picture only.
TEST_F(HDPlantSceneTest, TheCoarsePictureDrawsTheStandInMadeOnce) {
  std::vector<std::array<float, 3>> crown;
  for (int i = 0; i < 12; ++i) crown.push_back({10.0f * static_cast<float>(i), 4.0f, 4.0f});
  const std::unique_ptr<Mesh> plant = Pieces(crown);
  const std::unique_ptr<Mesh> copy = Mesh::ShareGeometry(*plant, nullptr);
  const Mesh& standIn = MovingPlantMesh(*plant);
  ASSERT_NE(&standIn, plant.get());
  EXPECT_EQ(standIn.IndexCount(), 4 * 6);
  EXPECT_EQ(&MovingPlantMesh(*plant), &standIn) << "made once";
  EXPECT_EQ(&MovingPlantMesh(*copy), &standIn) << "shared by the copies";

  auto* still = static_cast<HDPlantItem*>(
      DrawMesh(*copy, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable));
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->mesh, copy.get());
  DrawingCoarsePicture() = true;
  auto* moving = static_cast<HDPlantItem*>(
      DrawMesh(*copy, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable));
  DrawingCoarsePicture() = false;
  ASSERT_NE(moving, nullptr);
  EXPECT_EQ(moving->mesh, &standIn);
  EXPECT_EQ(moving->geom, dynamic_cast<const MeshRenderGeom*>(standIn.Geometry().gpu.get()));
  EndShaderFrame();
}

}  // namespace
}  // namespace caldrix
