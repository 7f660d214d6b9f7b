#include "render/shaders/post/luminance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"
#include "render/textures/pictureops.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

TEST(LumSceneParmsTest, HalfSizesAndScale) {
  const LumSceneParms p = LumSceneParms::For(1280, 720);
  EXPECT_FLOAT_EQ(p.halfWidth, 640.0f);
  EXPECT_FLOAT_EQ(p.halfHeight, 360.0f);
  EXPECT_FLOAT_EQ(p.scale, 1.0f / 320.0f);
  const LumSceneParms one = LumSceneParms::For(1, 1);
  EXPECT_FLOAT_EQ(one.scale, 4.0f);
  const LumSceneParms none = LumSceneParms::For(0, -3);
  EXPECT_TRUE(std::isfinite(none.scale));
}

// The measurement runs only on a device of the modern type; the software device of the tests
// is taken for one.
class LuminanceTest : public test::DeviceTest {
 protected:
  static void SetUpTestSuite() {
    DeviceTest::SetUpTestSuite();
    device().deviceType = kDeviceDx11Class;
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    DeviceTest::TearDownTestSuite();
  }
  void TearDown() override {
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }
  // A current 3D pass of `width` x `height` whose final colour is `grey` all over.
  void MakeScene(int width, int height, float grey, uint32_t mask) {
    set_ = std::make_unique<RenderTargetSet>(width, height, nullptr, false);
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = mask;
    params.targetSet = set_.get();
    params.options = &options_;
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
    const float colour[4] = {grey, grey, grey, 1.0f};
    gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, colour);
  }
  static float Red(const gpu::View* view) {
    float red = -1.0f;
    std::vector<std::byte> texel(4);
    if (view && gpu::ReadPixels(*view, 0, 0, 1, 1, texel)) std::memcpy(&red, texel.data(), 4);
    return red;
  }

  std::unique_ptr<RenderTargetSet> set_;
  RenderPassOptions options_;
  RenderPass pass_;
};

// A flat grey picture measures its own luminance, on a normal size, an odd size and 1 x 1;
// an off-screen pass adapts to it at once.
TEST_F(LuminanceTest, AFlatPictureMeasuresItsLuminance) {
  LumSceneShader* scene = GetLumSceneShader();
  LumPixelShader* pixel = GetLumPixelShader();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(pixel, nullptr);
  const struct {
    int width;
    int height;
    float grey;
  } cases[] = {{64, 64, 0.5f}, {37, 21, 2.0f}, {1, 1, 0.1f}};
  for (const auto& c : cases) {
    MakeScene(c.width, c.height, c.grey, kRenderFinal);
    ASSERT_TRUE(scene->IsEnabled());
    scene->Draw();
    EXPECT_NEAR(Red(scene->Average()), c.grey, c.grey * 0.01f) << c.width << "x" << c.height;
    pixel->Draw();
    EXPECT_NEAR(Red(pixel->CurrentLuminance()), c.grey, c.grey * 0.01f) << c.width;
    EXPECT_EQ(CurrentPass(), &pass_);
  }
}

// The interactive view moves toward the scene's value over time instead of jumping.
TEST_F(LuminanceTest, TheInteractiveViewAdaptsGradually) {
  MakeScene(32, 32, 0.05f, kRenderFinal);
  GetLumSceneShader()->Draw();
  GetLumPixelShader()->Draw();
  const float start = Red(GetLumPixelShader()->CurrentLuminance());
  ASSERT_NEAR(start, 0.05f, 0.001f);
  MakeScene(32, 32, 1.0f, kRenderInteractive);
  EXPECT_FALSE(LumPixelShader::AdaptsAtOnce(pass_));
  pass_.constants.frameTimeStep = 0.5f;
  RenderPass::Apply(&pass_);
  GetLumSceneShader()->Draw();
  GetLumPixelShader()->Draw();
  const float adapted = Red(GetLumPixelShader()->CurrentLuminance());
  EXPECT_GT(adapted, start + 0.1f);
  EXPECT_LT(adapted, 0.9f);
}

// The interactive view of the design, the walkthrough and a movie's preview adapt over time;
// other passes and the frames of pictures and movies adapt at once.
TEST(LumPixelShaderTest, PicturesAndMovieFramesAdaptAtOnce) {
  struct Case {
    uint32_t mask;
    int purpose;
    bool atOnce;
  };
  for (const Case& c : {Case{kRenderInteractive, kPurposeDesignView, false},
                        Case{kRenderInteractive, kPurposeWalkthrough, false},
                        Case{kRenderInteractive, kPurposeMoviePreview, false},
                        Case{kRenderInteractive, kPurposeMovieFrame, true},
                        Case{kRenderInteractive, kPurposePicture, true},
                        Case{kRenderFinal, kPurposeDesignView, true},
                        Case{kRenderCapture, kPurposeMoviePreview, true}}) {
    RenderPass pass;
    pass.mask = c.mask;
    pass.renderPurpose = c.purpose;
    EXPECT_EQ(LumPixelShader::AdaptsAtOnce(pass), c.atOnce) << c.mask << " " << c.purpose;
  }
}

// Outside 3D passes nothing is measured.
TEST_F(LuminanceTest, PlanPassesMeasureNothing) {
  MakeScene(16, 16, 1.0f, kRenderInteractive);
  pass_.kind = kPassPlan;
  EXPECT_FALSE(GetLumSceneShader()->IsEnabled());
  EXPECT_FALSE(GetLumPixelShader()->IsEnabled());
}

// Below the modern device type the shaders have no programs and draw nothing.
TEST(LuminanceSoftwareTest, ASoftwareDeviceMeasuresNothing) {
  GetRenderInputs() = RenderInputs();
  RenderDevice device;
  device.Create(nullptr, 16, 16);
  ASSERT_EQ(device.deviceType, kDeviceSoftware);
  CreateShaders();
  EXPECT_FALSE(GetLumSceneShader()->program);
  EXPECT_FALSE(GetLumPixelShader()->IsEnabled());
  EXPECT_EQ(GetLumPixelShader()->CurrentLuminance(), nullptr);
  ReleaseShaders();
}

}  // namespace
}  // namespace caldrix
