/*
 * Checks how a render pass turns its parameters and the global render inputs into the constant
 * block that shaders read, and how passes become current and are restored. Setup, which can be
 * called again on the same pass, fills the constants; Apply uploads them and makes the pass
 * current. Inputs must therefore be set before a pass is built or set up again. Both the inputs
 * and the current pass are global state, which the fixture puts back after each test. Later tests
 * cover the choice of shader for a material and the rectangle arithmetic.
 */
#include "render/device/renderpass.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/rendertest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// Reads the block declaration from the source tree, so the programs here compile the same text as
// the file holds. If the file can't be opened the result is an empty string, and the shaders then
// fail to compile on the undeclared pass members.
std::string PassBlockSource() {
  std::ifstream file(std::string(CALDRIX_SOURCE_DIR) + "/data/shaders/pass.glsl");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Tests apply passes that live on their own stack. Re-applying the saved pass in TearDown keeps
// the global current pass from pointing at one that is already gone.
class RenderPassTest : public test::DeviceTest {
 protected:
  void SetUp() override {
    saved_ = CurrentPass();
    // Without this flag a pass leaves its block unbuilt, and the value checks would see zeros.
    GetRenderInputs().environmentReady = true;
  }
  void TearDown() override {
    GetRenderInputs() = RenderInputs();
    RenderPass::Apply(saved_);
  }
  // Stores the pointer, not the rectangle, so the caller's PassRect must still exist when the
  // parameters are used to set up a pass. Kind and mask keep their defaults.
  static RenderPassParams Perspective(const PassRect* rect) {
    RenderPassParams params;
    params.rect = rect;
    return params;
  }
  RenderPass* saved_ = nullptr;
};

// The block the shaders declare must match the bytes the device uploads, member for member.
TEST_F(RenderPassTest, BlockOffsetsOfTheLinkedProgramMatchTheUploadedBytes) {
  struct Member {
    const char* name;
    int offset;
    size_t uploaded;
  };
  // Entries must follow the order of the declaration, because they are compared by index. A
  // three-float vector is followed by a scalar that fills its 16-byte slot: passEye starts at 400
  // and passSunAngleX at 412. The options52 array is one run of seven floats on the C++ side but
  // two members in the shader, so passOptions68 is checked 16 bytes into it.
  const Member members[] = {
      {"passView", 0, offsetof(PassConstants, view)},
      {"passProjection", 64, offsetof(PassConstants, projection)},
      {"passViewProjection", 128, offsetof(PassConstants, viewProjection)},
      {"passInverseProjection", 192, offsetof(PassConstants, inverseProjection)},
      {"passWorld", 256, offsetof(PassConstants, world)},
      {"passLightMatrix", 320, offsetof(PassConstants, lightMatrix)},
      {"passSize", 384, offsetof(PassConstants, size)},
      {"passEye", 400, offsetof(PassConstants, eye)},
      {"passSunAngleX", 412, offsetof(PassConstants, sunAngleX)},
      {"passTerrainWallColor", 416, offsetof(PassConstants, terrainWallColor)},
      {"passSunAngleY", 428, offsetof(PassConstants, sunAngleY)},
      {"passSunDirection", 432, offsetof(PassConstants, sunDirection)},
      {"passZero444", 444, offsetof(PassConstants, zero444)},
      {"passColour1", 448, offsetof(PassConstants, colour1)},
      {"passSunFactor", 460, offsetof(PassConstants, sunFactor)},
      {"passColour2", 464, offsetof(PassConstants, colour2)},
      {"passZero476", 476, offsetof(PassConstants, zero476)},
      {"passColourSum", 480, offsetof(PassConstants, colourSum)},
      {"passAmbientScale", 492, offsetof(PassConstants, ambientScale)},
      {"passMirror", 496, offsetof(PassConstants, mirrorPass)},
      {"passProbe", 500, offsetof(PassConstants, probePass)},
      {"passFrameTime", 504, offsetof(PassConstants, frameTimeStep)},
      {"passZero508", 508, offsetof(PassConstants, zero508)},
      {"passOptions52", 512, offsetof(PassConstants, options52)},
      {"passOptions68", 528, offsetof(PassConstants, options52) + 16},
      {"passWind", 540, offsetof(PassConstants, windStrength)},
      {"passOptions80", 544, offsetof(PassConstants, options80)},
      {"passFinalRender", 552, offsetof(PassConstants, finalRender)},
      {"passDesignFlag", 556, offsetof(PassConstants, designFlag400)},
      {"passOptions88", 560, offsetof(PassConstants, options88)},
      {"passOptions96", 568, offsetof(PassConstants, options96)},
      {"passAnimationClock", 572, offsetof(PassConstants, animationClock)},
      {"passSecondLightDirection", 576, offsetof(PassConstants, secondLightDirection)},
      {"passApplicationTime", 588, offsetof(PassConstants, applicationTime)},
      {"passLightColour", 592, offsetof(PassConstants, lightColour)},
      {"passZero604", 604, offsetof(PassConstants, zero604)},
      {"passPreviousEye", 608, offsetof(PassConstants, previousEye)},
      {"passZero620", 620, offsetof(PassConstants, zero620)},
  };
  // The version line has to come before the block text, since GLSL allows no declaration ahead of
  // it.
  const std::string vertex = "#version 450 core\n" + PassBlockSource() +
                             "void main() { gl_Position = vec4(passEye, 1.0) * passView; }\n";
  const std::string fragment =
      "#version 450 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
  std::string log;
  gpu::Program program = gpu::CreateProgram(vertex, fragment, &log);
  ASSERT_TRUE(program) << log;
  const gpu::BlockLayout layout = gpu::QueryBlockLayout(program, "PassBlock");
  // The last scalar starts at 620 and takes 4 bytes, which gives 624.
  EXPECT_EQ(layout.size, 624);
  // This must stop the test on a mismatch, as the loop below indexes both lists with the same
  // counter.
  ASSERT_EQ(layout.members.size(), std::size(members));
  for (size_t i = 0; i < std::size(members); ++i) {
    EXPECT_EQ(layout.members[i].name, members[i].name);
    // The table is compared with the linked program first and with the C++ struct second, so a
    // failure tells which side has moved.
    EXPECT_EQ(layout.members[i].offset, members[i].offset) << members[i].name;
    EXPECT_EQ(static_cast<size_t>(members[i].offset), members[i].uploaded) << members[i].name;
  }
  // A stride of 16 means four tightly packed floats per matrix vector, matching the 64 bytes each
  // matrix takes in the struct.
  EXPECT_EQ(layout.members[0].matrixStride, 16);
}

// A program reads what Apply uploaded, matrices included: a translation in the view matrix
// moves a point when the shader multiplies row-vector style.
TEST_F(RenderPassTest, ShadersReadTheAppliedBlock) {
  // Both views belong to one texture: the draw goes through the first and the pixels are read
  // through the second. The float format keeps values above 1, such as 33, from being clamped.
  gpu::View target;
  gpu::View readBack;
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR32G32B32A32Float, 2, 2, nullptr, &target,
                                   &readBack, nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);
  // Vertex numbers 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that covers the
  // whole target. No vertex buffer is needed, so an empty layout is bound below.
  const std::string vertex =
      "#version 450 core\n"
      "void main() {\n"
      "  vec2 p = vec2((gl_VertexID & 1) * 4.0 - 1.0, (gl_VertexID >> 1) * 4.0 - 1.0);\n"
      "  gl_Position = vec4(p, 0.5, 1.0);\n"
      "}\n";
  // The vector stands on the left of the matrix: (1, 2, 3, 1) moved by (10, 20, 30) gives (11, 22,
  // 33). The alpha adds the width 2 and the wind strength 0.5, which gives 2.5.
  const std::string fragment = "#version 450 core\n" + PassBlockSource() +
                               "out vec4 colour;\n"
                               "void main() {\n"
                               "  colour = vec4((vec4(1.0, 2.0, 3.0, 1.0) * passView).xyz,\n"
                               "                passSize.x + passWind);\n"
                               "}\n";
  std::string log;
  gpu::Program program = gpu::CreateProgram(vertex, fragment, &log);
  ASSERT_TRUE(program) << log;

  // Amount 3 stands for a strength of 0.5. It must be set before the pass is constructed, because
  // the constructor already fills the block.
  GetRenderInputs().windAmount = 3;
  const PassRect rect{0, 0, 2, 2};
  RenderPassParams params = Perspective(&rect);
  params.camera.view.TranslateXYZ(10.0f, 20.0f, 30.0f);
  // The world matrix is the inverse of the view, so it carries the opposite translation.
  params.camera.world.TranslateXYZ(-10.0f, -20.0f, -30.0f);
  RenderPass pass(params);
  RenderPass::Apply(&pass);
  const gpu::View* targets[] = {&target};
  ASSERT_EQ(gpu::SetRenderTargets(targets, nullptr), gpu::Status::kOk);
  // No depth target is bound, so depth testing and writing are both off for this draw.
  gpu::SetDepthState({false, false, gpu::Compare::kAlways});
  gpu::SetRasterState(device().GetRasterState(1));
  gpu::UseProgram(program);
  gpu::BindVertexLayout(gpu::VertexLayout());
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);

  std::array<float, 4> pixel{};
  ASSERT_TRUE(gpu::ReadPixels(readBack, 1, 1, 1, 1, std::as_writable_bytes(std::span(pixel))));
  // Exact comparison works because these sums are small numbers that a float holds without
  // rounding.
  EXPECT_EQ(pixel[0], 11.0f);
  EXPECT_EQ(pixel[1], 22.0f);
  EXPECT_EQ(pixel[2], 33.0f);
  EXPECT_EQ(pixel[3], 2.5f);
  // The target is unbound before its views go out of scope, and depth and raster state return to
  // their defaults so that later tests don't inherit them.
  gpu::SetRenderTargets({}, nullptr);
  gpu::SetDepthState({});
  gpu::SetRasterState(device().GetRasterState(0));
}

TEST_F(RenderPassTest, BlockValues) {
  RenderInputs& inputs = GetRenderInputs();
  inputs.terrainWallColor = 0x00FF00FF;  // red and blue full, green none
  inputs.frameTimeStep = 0.02f;
  inputs.animationClock = 5.0f;
  inputs.applicationTime = 7.0f;
  inputs.flags = 0x400;
  RenderPassOptions options;
  options.colour1[0] = 2.0f;
  options.colour2[0] = 0.5f;
  // Each element carries its own index, so a constant shows where it came from: 0 to 6 land in
  // options52, 108 is element 8 in options80, 109 is element 9 in options88, and 111 is element 11
  // in options96.
  for (int i = 0; i < 15; ++i) options.atmosphere[i] = static_cast<float>(100 + i);

  const PassRect rect{0, 0, 200, 100};
  RenderPassParams params = Perspective(&rect);
  params.camera.world.TranslateXYZ(1.0f, 2.0f, 3.0f);
  params.options = &options;
  RenderPass pass(params);
  const PassConstants& c = pass.constants;
  ASSERT_TRUE(pass.constantsBuilt);
  EXPECT_EQ(c.size[0], 200.0f);
  EXPECT_EQ(c.size[1], 100.0f);
  // The third value is the reciprocal of the width.
  EXPECT_FLOAT_EQ(c.size[2], 1.0f / 200.0f);
  EXPECT_EQ(c.eye[0], 1.0f);
  EXPECT_EQ(c.eye[2], 3.0f);
  EXPECT_EQ(c.previousEye[1], 2.0f);  // no previous pass: its own eye
  EXPECT_FLOAT_EQ(c.terrainWallColor[0], 1.0f);
  EXPECT_FLOAT_EQ(c.terrainWallColor[1], 0.0f);
  EXPECT_FLOAT_EQ(c.terrainWallColor[2], 1.0f);
  EXPECT_EQ(c.frameTimeStep, 0.02f);
  EXPECT_EQ(c.animationClock, 5.0f);
  EXPECT_EQ(c.applicationTime, 7.0f);
  EXPECT_EQ(c.lightColour[1], 1.0f);
  // This is the value outside a preview; a sub-pass of a preview pass gets 0.2 instead.
  EXPECT_EQ(c.ambientScale, 0.4f);
  EXPECT_EQ(c.sunFactor, 1.0f);
  // Comes from bit 0x400 of the input flags.
  EXPECT_EQ(c.designFlag400, 1.0f);
  // The sum of the two option colours, 2 + 0.5.
  EXPECT_EQ(c.colourSum[0], 2.5f);
  EXPECT_EQ(c.options52[0], 100.0f);
  EXPECT_EQ(c.options52[6], 106.0f);
  EXPECT_EQ(c.options80[1], 108.0f);
  EXPECT_EQ(c.options88[0], 109.0f);
  EXPECT_EQ(c.options96, 111.0f);
  // Sun angles 0: the sun lies along +z; the block holds the direction towards it negated.
  EXPECT_NEAR(c.sunDirection[2], -1.0f, 1e-6f);
  // A non-zero corner element shows that the light matrix was filled; without options it stays 0,
  // as checked further down.
  EXPECT_NE(c.lightMatrix[15], 0.0f);
  // The block's matrices are the transposes: the camera's translation ends in column 3.
  EXPECT_EQ(c.world[3], 1.0f);
  EXPECT_EQ(c.world[7], 2.0f);

  // Mask indicators and the wind table.
  struct MaskCase {
    uint32_t mask;
    float mirror, probe, final;
  };
  // The same pass is set up again for each mask, so an indicator raised by one case must fall back
  // to 0 in the next. An interactive pass raises none of the three.
  for (const MaskCase& m :
       {MaskCase{kRenderMirror, 1, 0, 0}, MaskCase{kRenderProbe, 0, 1, 0},
        MaskCase{kRenderFinal, 0, 0, 1}, MaskCase{kRenderInteractive, 0, 0, 0}}) {
    params.mask = m.mask;
    pass.Setup(params);
    EXPECT_EQ(pass.constants.mirrorPass, m.mirror) << m.mask;
    EXPECT_EQ(pass.constants.probePass, m.probe) << m.mask;
    EXPECT_EQ(pass.constants.finalRender, m.final) << m.mask;
  }
  params.mask = kRenderInteractive;
  // Indexed by wind amount. The scale is not monotonic: amount 0 gives the same 0.25 as amount 2,
  // and amount 1 is the one without wind.
  const float wind[5] = {0.25f, 0.0f, 0.25f, 0.5f, 1.0f};
  for (int amount = 0; amount <= 4; ++amount) {
    inputs.windAmount = amount;
    pass.Setup(params);
    EXPECT_EQ(pass.constants.windStrength, wind[amount]) << amount;
  }
  params.headset = true;
  pass.Setup(params);
  // A headset pass gets a tenth of the sun factor that the same options gave before.
  EXPECT_FLOAT_EQ(pass.constants.sunFactor, 0.1f);

  // Without options the lighting part stays zero.
  params.options = nullptr;
  params.headset = false;
  pass.Setup(params);
  // The previous Setup left non-zero values here, so these zeros also show that a new Setup
  // doesn't keep old lighting.
  EXPECT_EQ(pass.constants.colour1[0], 0.0f);
  EXPECT_EQ(pass.constants.lightMatrix[15], 0.0f);
  EXPECT_EQ(pass.constants.sunFactor, 0.0f);
}

TEST_F(RenderPassTest, PlanViewsUseThePhotoLightPreset) {
  RenderInputs& inputs = GetRenderInputs();
  // Red sits in the lowest byte: 0x000080FF is red 255, green 128 and blue 0. The time of day is
  // the index into the list, and the plain preset in slot 0 would give other colours if the wrong
  // one were taken.
  inputs.photoLightPresets = {PhotoLightPreset{}, PhotoLightPreset{0x000080FF, 0, 0.0f, 0.0f, 0}};
  inputs.photoTimeOfDay = 1;
  RenderPassOptions options;
  const PassRect rect{0, 0, 10, 10};
  RenderPassParams params = Perspective(&rect);
  params.kind = kPassPlan;
  params.options = &options;
  RenderPass pass(params);
  const PassConstants& c = pass.constants;
  // For a plan pass the two light colours are pi and a tenth of pi.
  EXPECT_FLOAT_EQ(c.colour1[0], 3.14159265f);
  EXPECT_FLOAT_EQ(c.colour2[2], 0.314159265f);
  EXPECT_FLOAT_EQ(c.lightColour[0], 1.0f);
  EXPECT_FLOAT_EQ(c.lightColour[1], 128.0f / 255.0f);
  // Blue is zero and drops out, so the luminance is about 0.572 and the sun factor, its square,
  // about 0.327.
  const float luminance = 0.212656f + 0.715158f * 128.0f / 255.0f;
  EXPECT_FLOAT_EQ(c.sunFactor, luminance * luminance);
  // The extra quarter turn about x lifts the sun from the horizon to straight overhead.
  EXPECT_NEAR(c.sunDirection[1], 1.0f, 1e-5f);
}

TEST_F(RenderPassTest, UnbuiltBlockBeforeTheEnvironmentExists) {
  GetRenderInputs().environmentReady = false;
  const PassRect rect{0, 0, 10, 10};
  RenderPass pass(Perspective(&rect));
  // Construction succeeds without the environment, but the block stays zero even though the
  // rectangle has a size. As ready is still true, constantsBuilt is what tells whether the block
  // holds values.
  EXPECT_FALSE(pass.constantsBuilt);
  EXPECT_EQ(pass.constants.size[0], 0.0f);
  EXPECT_EQ(pass.probe, nullptr);
  EXPECT_TRUE(pass.ready);
}

TEST_F(RenderPassTest, SizeAspectAndViewport) {
  // The sides are left, top, right and bottom, so the size is 110 - 10 by 70 - 20 and the aspect
  // 100 / 50 = 2.
  const PassRect rect{10, 20, 110, 70};
  RenderPass pass(Perspective(&rect));
  EXPECT_EQ(pass.width, 100);
  EXPECT_EQ(pass.height, 50);
  EXPECT_EQ(pass.aspect, 2.0f);
  EXPECT_EQ(pass.viewport.x, 10.0f);
  EXPECT_EQ(pass.viewport.y, 20.0f);
  EXPECT_EQ(pass.viewport.width, 100.0f);
  EXPECT_EQ(pass.viewport.maxDepth, 1.0f);
  // The screen view the projections take: the viewport and the view-projection.
  EXPECT_EQ(ViewRectOf(pass), (ViewRect{10, 20, 100, 50}));
  const ScreenView screen = ScreenViewOf(pass);
  EXPECT_EQ(screen.viewRect, ViewRectOf(pass));
  EXPECT_EQ(screen.viewProjection, pass.viewProjection);

  // Without a rectangle the viewport takes the size of the target set, here 30 by 20 with an
  // aspect of 1.5.
  RenderTargetSet set(30, 20, nullptr, false);
  RenderPassParams params;
  params.targetSet = &set;
  pass.Setup(params);
  EXPECT_EQ(pass.viewportRect.right, 30);
  EXPECT_EQ(pass.width, 30);
  EXPECT_EQ(pass.aspect, 1.5f);

  // When the parameters give no number, each Setup draws a higher one. An explicit number is taken
  // as it is.
  const uint32_t before = pass.passNumber;
  pass.Setup(params);
  EXPECT_GT(pass.passNumber, before);
  params.passNumber = 5;
  pass.Setup(params);
  EXPECT_EQ(pass.passNumber, 5u);
}

TEST_F(RenderPassTest, PixelSize) {
  // A plan pass 1000 pixels wide that shows 5000 units.
  const PassRect rect{0, 0, 1000, 500};
  RenderPassParams params = Perspective(&rect);
  params.kind = kPassPlan;
  // Clip space is 2 wide, so a scale of 2 / 5000 shows 5000 units; over 1000 pixels that makes 5
  // units each. The height agrees: 2500 units over 500 pixels.
  params.projection.m[0][0] = 2.0f / 5000.0f;
  params.projection.m[1][1] = 2.0f / 2500.0f;
  params.projection.m[2][2] = 1.0f / 1000.0f;
  RenderPass plan(params);
  EXPECT_NEAR(plan.pixelSize, 5.0f, 1e-3f);

  params.kind = kPassPerspective;
  RenderPass perspective(params);
  // In perspective the size of a pixel varies with distance, so the pass reports 1 whatever the
  // projection holds.
  EXPECT_EQ(perspective.pixelSize, 1.0f);
}

// A plan camera sliding across its view keeps the size of a pixel to the last bit: what is
// sized by it (the lot's edge shadow) would be made again in every frame of a pan otherwise.
TEST_F(RenderPassTest, PixelSizeStaysWhileThePlanSlides) {
  // The sizes are uneven on purpose of rounding: 3187.3 units over 1541 pixels is about 2.068,
  // which a float can't hold exactly, so a different order of arithmetic could change the last
  // bit.
  const PassRect rect{0, 0, 1541, 839};
  RenderPassParams params = Perspective(&rect);
  params.kind = kPassPlan;
  params.projection.m[0][0] = 2.0f / 3187.3f;
  params.projection.m[1][1] = 2.0f / 1735.2f;
  params.projection.m[2][2] = 1.0f / 1000.0f;
  const RenderPass still(params);
  // Near 65432 neighbouring floats are about 0.004 apart. A pixel size derived from translated
  // points would lose digits there and differ from the one at the origin.
  for (const float x : {1.0f, 17.3f, 1234.5f, 4096.1f, 65432.1f, -877.7f}) {
    for (const float z : {0.0f, 3.3f, -2000.7f}) {
      params.camera.world = Matrix::Identity;
      params.camera.world.TranslateXYZ(x, z, 0.0f);
      // The view is rebuilt from the world matrix for each position, so the two always describe
      // the same camera.
      params.camera.view = params.camera.world;
      params.camera.view.Invert();
      const RenderPass slid(params);
      // EXPECT_EQ rather than a tolerance, as a difference in the last bit already counts as a
      // change.
      EXPECT_EQ(slid.pixelSize, still.pixelSize) << x << ", " << z;
    }
  }
}

TEST_F(RenderPassTest, SubPassLinksToTheCurrentPassAndScopesRestoreIt) {
  const PassRect rect{0, 0, 10, 10};
  RenderPass viewPass(Perspective(&rect));
  RenderPass::Apply(&viewPass);
  {
    // Remembers the pass that is current here and makes it current again when the block ends,
    // whatever was applied in between.
    RenderPassScope scope;
    RenderPassParams params = Perspective(&rect);
    // The shadow mask is what makes this a sub-pass. The link is taken at construction from the
    // current pass, so viewPass has to be applied first.
    params.mask = kRenderSunShadow;
    params.kind = kPassDepthOnly;
    RenderPass cascade(params);
    EXPECT_EQ(cascade.previousPass, &viewPass);
    EXPECT_EQ(cascade.GetRoot(), &viewPass);
    RenderPass::Apply(&cascade);
    EXPECT_EQ(CurrentPass(), &cascade);
  }
  EXPECT_EQ(CurrentPass(), &viewPass);
  // A pass without a previous pass is its own root, which ends the walk along the links.
  EXPECT_EQ(viewPass.GetRoot(), &viewPass);

  // A preview pass makes sub-passes darker in ambient light.
  RenderPassParams previewParams = Perspective(&rect);
  previewParams.mask = kRenderPreviewFirst;
  RenderPass preview(previewParams);
  // The preview has to be current before the sub-pass is built, because the ambient scale is
  // settled while its constants are filled: 0.2 here against the usual 0.4.
  RenderPass::Apply(&preview);
  RenderPassParams subParams = Perspective(&rect);
  subParams.mask = kRenderSpotShadow;
  {
    // Does for a heap-allocated pass what the scope does above: once the holder is gone, the
    // preview is current again.
    RenderPassHolder holder(new RenderPass(subParams));
    EXPECT_EQ(holder.Get()->constants.ambientScale, 0.2f);
    RenderPass::Apply(holder.Get());
  }
  EXPECT_EQ(CurrentPass(), &preview);
  // A non-sub-pass is linked to nothing.
  RenderPass plain(Perspective(&rect));
  // The preview is still current at this point, so it is the mask that decides about linking, not
  // merely the presence of a current pass.
  EXPECT_EQ(plain.previousPass, nullptr);
}

TEST_F(RenderPassTest, DefaultPassOfTheDevice) {
  const RenderPass& pass = device().DefaultPass();
  EXPECT_EQ(pass.kind, kPassPerspective);
  EXPECT_EQ(pass.mask, kRenderInteractive);
  EXPECT_EQ(pass.targetSet, &device().DefaultTargetSet());
  EXPECT_EQ(pass.width, 8);
  EXPECT_EQ(pass.nearPlane, 6.0f);
  EXPECT_EQ(pass.farPlane, 48000.0f);

  RenderPass init;
  // Fills an existing pass from just a kind and a size. The viewport then spans 40 by 30, and the
  // field of view is a right angle in radians.
  RenderPass::InitDefault(init, kPassTopDown, 40, 30);
  EXPECT_EQ(init.kind, kPassTopDown);
  EXPECT_EQ(init.mask, kRenderInteractive);
  EXPECT_EQ(init.width, 40);
  EXPECT_EQ(init.viewportRect.bottom, 30);
  EXPECT_FLOAT_EQ(init.fieldOfView, 1.5707963f);
}

// The shader depends on material type, pass kind and render mask together; -1 means the material
// has no shader in that pass.
TEST(MapMaterialTypeToShader, Table) {
  struct Case {
    int type;
    int kind;
    uint32_t mask;
    int expected;
  };
  // Type 8 shows the three-way choice: it keeps its own number in a perspective view, becomes 75
  // in a sun shadow and 135 in the lit volume. The mask matters even within one kind: among
  // depth-only passes, type 14 maps to 76 for a spot shadow but to -1 for snow depth.
  const Case cases[] = {
      {8, kPassPerspective, kRenderMirror, 8},
      {7, kPassPerspective, kRenderMirror, -1},
      {8, kPassDepthOnly, kRenderSunShadow, 75},
      {15, kPassPlan, kRenderInteractive, 104},
      {125, kPassDepthOnly, kRenderSnowDepth, 81},
      {14, kPassDepthOnly, kRenderSnowDepth, -1},
      {14, kPassDepthOnly, kRenderSpotShadow, 76},
      {25, kPassDepthOnly, kRenderSunShadow, 77},
      {24, kPassDepthOnly, kRenderSunShadow, 79},
      {3, kPassDepthOnly, kRenderSunShadow, -1},
      {10, kPassPlan, kRenderInteractive, 110},
      {128, kPassPlan, kRenderInteractive, 109},
      {100, kPassPlan, kRenderInteractive, 100},
      {105, kPassPlan, kRenderInteractive, -1},
      {56, kPassTopDown, kRenderProbe, -1},
      {126, kPassPerspective, kRenderProbe, -1},
      {56, kPassPerspective, kRenderInteractive, 56},
      // The global illumination's voxelisation takes opaque meshes only.
      {8, kPassPerspective, kRenderLitVolume, 135},
      {23, kPassTopDown, kRenderLitVolume, 135},
      {15, kPassPerspective, kRenderLitVolume, -1},
      {56, kPassPerspective, kRenderLitVolume, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapMaterialTypeToShader(c.type, c.kind, c.mask), c.expected)
        << c.type << " " << c.kind << " " << c.mask;
}

}  // namespace
// Puts the four sides into an array so that one EXPECT_EQ compares and prints them together.
std::array<int, 4> SidesOf(const PassRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// The changed part of a picture: grown, joined and kept within the picture.
TEST(PassRectTest, GrowJoinAndClampToThePicture) {
  PassRect joined;
  EXPECT_TRUE(joined.IsEmpty());
  joined.Include({10, 20, 30, 40});
  // Joining takes the smaller left and top and the larger right and bottom: 10 and 5, then 50 and
  // 40.
  joined.Include({25, 5, 50, 35});
  EXPECT_EQ(SidesOf(joined), (std::array<int, 4>{10, 5, 50, 40}));
  // Growing moves each side outwards by the amount and knows nothing of the picture, so a side can
  // go below zero until the rectangle is clamped.
  EXPECT_EQ(SidesOf(PassRect{10, 20, 30, 40}.GrownBy(4)), (std::array<int, 4>{6, 16, 34, 44}));
  struct Case {
    PassRect rect;
    std::array<int, 4> clamped;  // in a 100 x 80 picture
  };
  // Right and bottom are exclusive: a rectangle that starts at x 100 or ends at y 0 shares no
  // pixel with the picture. Such a result comes back inside out, with left and top at the largest
  // int and right and bottom at its negative.
  const Case cases[] = {
      {{10, 20, 30, 40}, {10, 20, 30, 40}},                                      // inside
      {{-5, -6, 30, 90}, {0, 0, 30, 80}},                                        // over the edges
      {{100, 10, 120, 20}, {2147483647, 2147483647, -2147483647, -2147483647}},  // right of it
      {{10, -30, 20, 0}, {2147483647, 2147483647, -2147483647, -2147483647}},    // above it
  };
  for (const Case& c : cases)
    EXPECT_EQ(SidesOf(ClampedToPicture(c.rect, 100, 80)), c.clamped)
        << c.rect.left << "," << c.rect.top;
  // An empty rectangle stays empty when clamped; its extreme sides must not turn into the whole
  // picture.
  EXPECT_TRUE(ClampedToPicture(PassRect{}, 100, 80).IsEmpty());
}

}  // namespace caldrix
