#include "render/shaders/mesh/clothshader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render/rendertest.h"

namespace caldrix {
namespace {

class ClothShaderTest : public test::ShaderDeviceTest {
 protected:
  void TearDown() override {
    device().dimDepth = 0;
    for (int index : {kShaderCloth, kShaderClothDepth, kShaderClothSelGlow})
      if (Shader* shader = GetShader(index)) shader->EndFrame();
  }
};

// The cloth entries draw with their own programs and report the kinds and names of the table;
// the selection glow reports those of the depth shader it derives from.
TEST_F(ClothShaderTest, TheEntriesAreTheClothShaders) {
  struct Case {
    int index;
    int kind;
    const char* name;
  };
  for (const Case& c :
       {Case{kShaderCloth, 29, "data\\shaders\\cloth.glsl"},
        Case{kShaderClothDepth, 80, "ClothDepth"}, Case{kShaderClothSelGlow, 80, "ClothDepth"}}) {
    ClothShaderBase* shader = GetClothShader(c.index);
    ASSERT_NE(shader, nullptr) << c.index;
    EXPECT_EQ(shader->GetKind(), c.kind) << c.index;
    EXPECT_EQ(shader->GetName(), c.name) << c.index;
    EXPECT_FALSE(GetShaderTableEntryInfo(c.index).standIn) << c.index;
    EXPECT_TRUE(shader->program) << "compiled: " << c.index;
  }
  auto* glow = dynamic_cast<ClothDepthShader*>(GetShader(kShaderClothSelGlow));
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->EntryName(), "ClothSelGlow");
}

// The block: linear colour, the material's PBR values unless it has a PBR texture of its own
// (then the texture's, scaled by 1, 1 and 0), the selection flags over 255.
TEST_F(ClothShaderTest, TheQueuedBlockFollowsTheMaterial) {
  ClothShaderBase* shader = GetClothShader(kShaderCloth);
  ASSERT_NE(shader, nullptr);
  auto texture = std::make_shared<const platform::gpu::View>();
  struct Case {
    bool ownPbr;
    int dimDepth;
    float pbr[3];
    float flags;
  };
  for (const Case& c : {Case{false, 0, {0.2f, 0.4f, 0.1f}, 32.0f / 255.0f},
                        Case{true, 0, {1.0f, 1.0f, 0.0f}, 32.0f / 255.0f},
                        Case{false, 1, {0.2f, 0.4f, 0.1f}, 40.0f / 255.0f}}) {
    MeshShading material;
    material.colour = {0.5f, 1.0f, 0.0f, 0.75f};
    material.pbr[0] = 0.2f;
    material.pbr[1] = 0.4f;
    material.pbr[2] = 0.1f;
    material.ownPbrTexture = c.ownPbr;
    material.textures[2] = texture;
    device().dimDepth = c.dimDepth;
    auto indices = std::make_shared<const platform::gpu::Buffer>();
    ClothItem* item = shader->QueueCloth(nullptr, {}, indices, 4446, material);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->parms.colour[0], std::pow(0.5f, 2.2f));
    EXPECT_EQ(item->parms.colour[1], 1.0f);
    EXPECT_EQ(item->parms.colour[3], 0.75f);
    EXPECT_EQ(item->parms.pbr01[0], c.pbr[0]);
    EXPECT_EQ(item->parms.pbr01[1], c.pbr[1]);
    EXPECT_EQ(item->parms.pbr2, c.pbr[2]);
    EXPECT_FLOAT_EQ(item->parms.flags, c.flags);
    EXPECT_EQ(item->textures[1] != nullptr, c.ownPbr);
    EXPECT_EQ(item->selection, 0) << "no owner, no glow";
    EXPECT_EQ(item->indexCount, 4446);
  }
  EXPECT_EQ(shader->Queue().Count(), 3u);
}

}  // namespace
}  // namespace caldrix
