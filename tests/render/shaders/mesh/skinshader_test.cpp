#include "render/shaders/mesh/skinshader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "render/lightscene.h"

namespace caldrix {
namespace {

// The palette goes up transposed, 16 floats a bone, identities past the given bones; a palette
// larger than the shaders hold is refused.
TEST(SkinPaletteTest, BonesArePackedTransposedAndBoundedByThePalette) {
  std::vector<Matrix> palette(3);
  palette[1].TranslateXYZ(10, 20, 30);
  palette[2].ScaleXYZ(2, 3, 4);
  std::vector<float> block(kSkinBoneBlockFloats, -1.0f);
  ASSERT_TRUE(PackBonePalette(palette.data(), 3, block.data()));
  EXPECT_EQ(sizeof(float) * block.size(), 7680u);
  // Row-vector translation sits in row 3; transposed it ends each of the first three groups.
  EXPECT_EQ(block[16 + 3], 10.0f);
  EXPECT_EQ(block[16 + 7], 20.0f);
  EXPECT_EQ(block[16 + 11], 30.0f);
  EXPECT_EQ(block[16 + 12], 0.0f);
  EXPECT_EQ(block[32 + 5], 3.0f);
  for (int bone : {0, 3, 119})
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(block[bone * 16 + i], i % 5 == 0 ? 1.0f : 0.0f) << bone << " " << i;
  std::vector<Matrix> large(kSkinPaletteSize + 1);
  EXPECT_TRUE(PackBonePalette(large.data(), kSkinPaletteSize, block.data()));
  EXPECT_FALSE(PackBonePalette(large.data(), kSkinPaletteSize + 1, block.data()));
}

// Shells by distance, pass and device; each shell's lift, density and opacity.
TEST(FurShellsTest, ShellsFadeWithDistanceAndOnlyIn3DPassesOfCapableDevices) {
  struct Case {
    uint32_t mask;
    int viewMode;
    int device;
    float distance;
    int shells;
    float fade;
  } cases[] = {
      {kRenderInteractive, 0, kDeviceDx11Class, 10, 6, 0},
      {kRenderInteractive, 0, kDeviceDx11Class, 48, 6, 0},
      {kRenderInteractive, 0, kDeviceDx11Class, 84, 4, 0.5f},  // 3.5 rounds away from zero
      {kRenderInteractive, 0, kDeviceDx11Class, 119, 0, 71.0f / 72.0f},
      {kRenderInteractive, 0, kDeviceDx11Class, 120, 0, 1},
      {kRenderInteractive, 0, kDeviceDx11Class, 500, 0, 1},
      {0x1000000, 0, kDeviceDx11Class, 10, 0, 0},  // a depth pass
      {0x1000000, 4, kDeviceDx11Class, 10, 0, 0},
      {0x1000000, 2, kDeviceDx11Class, 10, 6, 0},  // another view mode
      {kRenderInteractive, 0, kDeviceDx10Class, 10, 0, 0},
  };
  for (const Case& c : cases) {
    const FurShells shells = DecideFurShells(c.mask, c.viewMode, c.device, c.distance);
    EXPECT_EQ(shells.count, c.shells) << c.distance << " " << c.mask << " " << c.device;
    EXPECT_FLOAT_EQ(shells.fade, c.fade) << c.distance;
  }
  FurItem item;
  item.furMaterial = {4.0f, 48.0f, 0, 0};
  item.fade = 0.5f;
  const FurConstants base = FurShellConstants(item, 0, 7);
  EXPECT_EQ(base.lift, 0.0f);
  EXPECT_EQ(base.opacity, 1.0f);
  const FurConstants third = FurShellConstants(item, 3, 4);
  EXPECT_FLOAT_EQ(third.lift, 3 * 3.5f * 0.04f * 4.0f);
  EXPECT_FLOAT_EQ(third.opacity, 0.5f * 4.0f / 7.0f);
  EXPECT_EQ(third.density, 48.0f);
}

// Red skinned meshes of the group the test sets.
class SkinShading : public MeshShadingSource {
 public:
  void Describe(const Mesh& mesh, MeshShading* shading) const override {
    if (&mesh == ground) {
      shading->colour = {0.6f, 0.6f, 0.6f, 1.0f};
      return;
    }
    shading->colour = {0.8f, 0.1f, 0.1f, 1.0f};
    shading->renderGroup = group;
  }
  const Mesh* ground = nullptr;
  int group = kShaderSkin;
};

// A box whose every vertex follows bone 1.
std::unique_ptr<Mesh> SkinnedBox() {
  std::unique_ptr<Mesh> box = test::MakeBox({-30, 0, -30}, {30, 100, 30});
  const MeshGeometry& g = box->Geometry();
  std::vector<uint32_t> indices(g.indices.begin(), g.indices.end());
  SkinWeights onBone;
  onBone.bones[0] = 1;
  onBone.weights[0] = 1.0f;
  std::vector<SkinWeights> weights(g.vertices.size(), onBone);
  MeshArrays arrays;
  arrays.vertices = g.vertices.data();
  arrays.vertexCount = static_cast<int>(g.vertices.size());
  arrays.indices = indices.data();
  arrays.indexCount = static_cast<int>(indices.size());
  arrays.skinWeights = weights.data();
  return Mesh::CreateFromArrays(arrays, nullptr, false);
}

class SkinSceneTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    shading_.ground = ground_.get();
    SetMeshShadingSource(&shading_);
    SetCamera({0, 300, -600}, {0, 50, 0}, test::SunOptions(12.0f));
    figure_ = SkinnedBox();
    palette_.resize(2);
    items_.meshes = {ground_.get()};
    SetFrameQueue([this] {
      items_.Queue();
      DrawMesh(*figure_, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable,
               palette_.data(), static_cast<int>(palette_.size()));
    });
  }
  bool RedAt(Point3 at) {
    const auto [x, y] = Project(at);
    const std::array<int, 4> p = Pixel(x, y);
    return p[0] > p[1] + 30;
  }

  SkinShading shading_;
  std::unique_ptr<Mesh> figure_;
  std::vector<Matrix> palette_;
};

// The box stands where its bone puts it, not where its vertices lie; with more bones than the
// palette holds it is not drawn at all and the refusal is counted.
TEST_F(SkinSceneTest, TheFigureFollowsItsBonesAndTooManyBonesDrawNothing) {
  palette_[1].TranslateXYZ(150, 0, 0);
  RenderFrame();
  EXPECT_TRUE(RedAt({150, 50, 0}));
  EXPECT_FALSE(RedAt({0, 50, -31}));
  const int refusals = SkinPaletteRefusals();
  palette_.resize(kSkinPaletteSize + 1);
  RenderFrame();
  EXPECT_FALSE(RedAt({150, 50, 0}));
  EXPECT_GT(SkinPaletteRefusals(), refusals);
}

// Fur near the camera gets its shells in the second pass, on a device of the Direct3D 11
// class only; far away only the base is drawn.
class FurSceneTest : public SkinSceneTest {
 protected:
  static void SetUpTestSuite() { SetUpFullDeviceSuite(); }
  static void TearDownTestSuite() { TearDownFullDeviceSuite(); }
  void SetUp() override {
    SkinSceneTest::SetUp();
    shading_.group = kShaderFur0;
    base_ = dynamic_cast<FurShader*>(GetShader(kShaderFur0));
    shells_ = dynamic_cast<FurShader*>(GetShader(kShaderFur1));
    ASSERT_TRUE(base_ && shells_);
  }
  // Shells of the second pass in one frame from `eye`.
  uint64_t ShellsFrom(Point3 eye) {
    SetCamera(eye, {0, 50, 0}, test::SunOptions(12.0f));
    const uint64_t before = shells_->shellDraws;
    const uint64_t baseBefore = base_->shellDraws;
    RenderFrame();
    EXPECT_GT(base_->shellDraws, baseBefore) << "the base is always drawn";
    return shells_->shellDraws - before;
  }
  FurShader* base_ = nullptr;
  FurShader* shells_ = nullptr;
};

TEST_F(FurSceneTest, FurShellsNearAndNoneFar) {
  const uint64_t near = ShellsFrom({0, 35, -38});
  EXPECT_GT(near, 0u);
  EXPECT_EQ(near % 6, 0u) << "six shells each";
  EXPECT_EQ(ShellsFrom({0, 300, -600}), 0u);
  device().deviceType = kDeviceDx10Class;
  EXPECT_EQ(ShellsFrom({0, 35, -38}), 0u) << "none below the Direct3D 11 class";
  device().deviceType = kDeviceDx11Class;
}

// Hair draws in both passes: the cut-out pass and the blended pass over it.
TEST_F(SkinSceneTest, HairDrawsInBothPasses) {
  shading_.group = kShaderHair0;
  auto* first = dynamic_cast<SkinShaderBase*>(GetShader(kShaderHair0));
  auto* second = dynamic_cast<SkinShaderBase*>(GetShader(kShaderHair1));
  ASSERT_TRUE(first && second);
  const uint64_t a = first->skinDraws, b = second->skinDraws;
  RenderFrame();
  EXPECT_GT(first->skinDraws, a);
  EXPECT_EQ(second->skinDraws - b, first->skinDraws - a);
  EXPECT_TRUE(RedAt({0, 50, -31}));
}

}  // namespace
}  // namespace caldrix
