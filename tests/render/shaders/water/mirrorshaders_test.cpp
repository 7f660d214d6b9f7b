/*
 * Checks planar water reflections in stages: planes are merged into shared reflections, mirrors
 * facing the eye are queued, and their drawn mask steers a copy into the reflection target. The
 * grouping tests work on bare planes and boxes, while the others share a fixture that applies a
 * small render pass and reads single texels back from its targets. Masks have to be drawn before
 * the masked copy, which takes its coverage from them. The last test covers the light that
 * caustics add to a mesh below the water.
 */
#include "render/shaders/water/mirrorshaders.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "mesh/meshgpu.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/rendertest.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/water/causticsshader.h"
#include "render/textures/pictureops.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// Flat box at height y, centred on z = 0. BoxAt(300, 10, 50) spans x 250 to 350 and z -50 to 50.
Box3 BoxAt(float x, float y, float half) {
  Box3 box;
  box.AddPoint({x - half, y, -half});
  box.AddPoint({x + half, y, half});
  return box;
}

TEST(GroupMirrorPlanesTest, NearPlanesShareOneReflection) {
  struct Case {
    float secondHeight;
    size_t groups;
  };
  // Water 1.5 apart shares the reflection; 2.5 apart each surface has its own.
  for (const Case& c : {Case{1.5f, 1}, Case{2.5f, 2}, Case{-1.9f, 1}, Case{0.0f, 1}}) {
    // With an upward unit normal, d is the negated height: a second surface 1.5 above the first
    // has d = -11.5.
    const std::vector<Plane> planes = {{0.0f, 1.0f, 0.0f, -10.0f},
                                       {0.0f, 1.0f, 0.0f, -(10.0f + c.secondHeight)}};
    const std::vector<Box3> boxes = {BoxAt(0.0f, 10.0f, 50.0f),
                                     BoxAt(300.0f, 10.0f + c.secondHeight, 50.0f)};
    const std::vector<MirrorGroup> groups = GroupMirrorPlanes(planes, boxes);
    ASSERT_EQ(groups.size(), c.groups) << c.secondHeight;
    // Two groups have no shared plane to check. For 1.5 the shared d is -10.75, halfway between
    // -10 and -11.5.
    if (c.groups != 1) continue;
    // The shared plane lies midway; the box spans both surfaces.
    EXPECT_NEAR(groups[0].plane.d, -(10.0f + c.secondHeight / 2.0f), 1e-5f);
    EXPECT_FLOAT_EQ(groups[0].box.minX, -50.0f);
    EXPECT_FLOAT_EQ(groups[0].box.maxX, 350.0f);
  }
}

TEST(GroupMirrorPlanesTest, TiltedNormalsAverageAndEmptyBoxesAreLeftOut) {
  const float tilt = 0.05f;
  // The second normal leans slightly and is a little longer than 1; the third is perpendicular to
  // the first, so it needs its own group although its d is equal.
  const std::vector<Plane> planes = {{0.0f, 1.0f, 0.0f, 0.0f},
                                     {tilt, 1.0f, 0.0f, 0.0f},
                                     {0.0f, 0.0f, 1.0f, 0.0f}};
  // The middle surface has an empty box: it still joins the first group as a member but must not
  // stretch that group's box.
  const std::vector<Box3> boxes = {BoxAt(0.0f, 0.0f, 10.0f), Box3(), BoxAt(5.0f, 0.0f, 1.0f)};
  const std::vector<MirrorGroup> groups = GroupMirrorPlanes(planes, boxes);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].members, (std::vector<size_t>{0, 1}));
  const Plane& p = groups[0].plane;
  // Averaging (0, 1, 0) and (0.05, 1, 0) gives a length of about 1.0003, outside the tolerance, so
  // the result has to be normalised again.
  EXPECT_NEAR(std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c), 1.0f, 1e-5f);
  EXPECT_GT(p.a, 0.0f);
  EXPECT_FLOAT_EQ(groups[0].box.minX, -10.0f);
  EXPECT_FLOAT_EQ(groups[0].box.maxX, 10.0f);
  EXPECT_TRUE(GroupMirrorPlanes({}, {}).empty());
}

// A 32 x 32 perspective pass looking down at a plane of water at height 0.
class MirrorShaderTest : public test::ShaderDeviceTest {
 protected:
  static constexpr int kSize = 32;
  // The target set must exist before the pass is set up with it. The eye sits at z = -1, which
  // keeps the view direction just off vertical.
  void SetUp() override {
    GetRenderInputs().environmentReady = true;
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    pass_.Setup(test::LookAtPassParams(set_.get(), {0.0f, 300.0f, -1.0f}, {}, 1.0f, &options_));
    RenderPass::Apply(&pass_);
  }
  // The shader frame ends while the pass is still applied; the pass is then detached before its
  // member is destroyed. The environment flag is global and would otherwise leak into later tests.
  void TearDown() override {
    EndShaderFrame();
    RenderPass::Apply(nullptr);
    GetRenderInputs().environmentReady = false;
  }
  // Reads four 8-bit channels, red first; targets holding half floats need HalfPixel, whose texels
  // are twice as large.
  std::array<uint8_t, 4> Pixel(const gpu::View& view, int x, int y) {
    std::array<uint8_t, 4> texel{};
    EXPECT_TRUE(gpu::ReadPixels(view, x, y, 1, 1, std::as_writable_bytes(std::span(texel))));
    return texel;
  }
  std::array<float, 4> HalfPixel(const gpu::View& view, int x, int y) {
    uint16_t texel[4] = {};
    EXPECT_TRUE(gpu::ReadPixels(view, x, y, 1, 1, std::as_writable_bytes(std::span(texel))));
    return {HalfToFloat(texel[0]), HalfToFloat(texel[1]), HalfToFloat(texel[2]),
            HalfToFloat(texel[3])};
  }
  // A flat square of water `half` inches each way from x = `x`, at height 0.
  static std::unique_ptr<MaskRenderGeom> Square(float x, float half) {
    const float positions[4][3] = {
        {x - half, 0, -half}, {x + half, 0, -half}, {x + half, 0, half}, {x - half, 0, half}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    return std::make_unique<MaskRenderGeom>(positions, 4, indices, 6);
  }

  // Members are destroyed in reverse order, so the pass goes before the targets and options it was
  // set up with.
  RenderPassOptions options_;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPass pass_;
};

TEST_F(MirrorShaderTest, AMirrorSeenFromBehindIsNeverQueued) {
  MirrorMaskShader* mirrors = GetMirrorMaskShader();
  ASSERT_NE(mirrors, nullptr);
  MirrorDescription above;
  above.box = BoxAt(0.0f, 0.0f, 50.0f);
  EXPECT_TRUE(mirrors->QueueMirror(above));
  MirrorDescription overhead = above;
  overhead.box = BoxAt(0.0f, 400.0f, 50.0f);  // the eye is below this one
  EXPECT_FALSE(mirrors->QueueMirror(overhead));
  // Only the accepted mirror is in the queue; the rejected one left no item behind.
  EXPECT_EQ(mirrors->Queue().Count(), 1u);
  const auto* item = static_cast<const MirrorMaskItem*>(mirrors->Queue().Head());
  EXPECT_FLOAT_EQ(item->plane.d, 0.0f);
  EXPECT_EQ(item->geometry, nullptr);
}

// The mask carries the fade into the sun-shadow target's alpha; the masked copy moves the
// rendered reflection into the reflection target only there and keeps the rest.
TEST_F(MirrorShaderTest, TheMaskedCopyWritesOnlyWhereTheMirrorIs) {
  MirrorMaskShader* mirrors = GetMirrorMaskShader();
  auto* copy = dynamic_cast<CopyMaskShader*>(GetShader(kShaderCopyMask));
  ASSERT_NE(copy, nullptr);
  const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  // Each target starts with its own colour, so a texel shows its origin: blue was kept, red was
  // copied.
  gpu::ClearRenderTarget(set_->Mask().renderTargetView, none);
  gpu::ClearRenderTarget(set_->Reflection().renderTargetView, blue);
  gpu::ClearRenderTarget(set_->Glow(0).renderTargetView, red);
  // Water over the left part of the view only (x grows to the left seen from above here).
  const std::unique_ptr<MaskRenderGeom> square = Square(120.0f, 100.0f);
  MirrorDescription mirror;
  // Matches the square's x range, 20 to 220, leaving the point under the eye uncovered.
  mirror.box = BoxAt(120.0f, 0.0f, 100.0f);
  mirror.fade = 0.5f;
  mirror.mask = square.get();
  ASSERT_TRUE(mirrors->QueueMirror(mirror));
  mirrors->DrawMasks({static_cast<const MirrorMaskItem*>(mirrors->Queue().Head())});
  const float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  copy->Copy(set_->Reflection().renderTargetView, set_->Glow(0).shaderResourceView, colour, 1.0f);
  int mirrored = 0;
  int kept = 0;
  for (int x = 0; x < kSize; x += 2) {
    const std::array<uint8_t, 4> mask = Pixel(set_->Mask().shaderResourceView, x, kSize / 2);
    const std::array<uint8_t, 4> pixel = Pixel(set_->Reflection().shaderResourceView, x, kSize / 2);
    if (mask[3] > 0) {
      // A fade of 0.5 is stored as about 127.5 of 255. The copied pixel's alpha below carries this
      // fade too, not the source's full alpha.
      EXPECT_NEAR(mask[3], 128, 2) << x;
      EXPECT_GT(pixel[0], 200) << x;
      EXPECT_LT(pixel[2], 50) << x;
      EXPECT_NEAR(pixel[3], 128, 2) << x;
      ++mirrored;
    } else {
      EXPECT_GT(pixel[2], 200) << x;
      EXPECT_LT(pixel[0], 50) << x;
      ++kept;
    }
  }
  // Both counts guard against a mask that covers nothing or the whole row, which would leave one
  // branch untested.
  EXPECT_GT(mirrored, 2);
  EXPECT_GT(kept, 2);
}

// The caustics light of the colour copy's alpha is added onto a shell mesh, only with the
// caustics switched on.
TEST_F(MirrorShaderTest, CausticsLightTheShellOnlyWhenSwitchedOn) {
  CausticsMeshShader* shader = GetCausticsMeshShader();
  ASSERT_NE(shader, nullptr);
  // Colour is zero and only alpha is set, so light on the shell can come only from alpha.
  const float lit[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  gpu::ClearRenderTarget(set_->SecondSceneColour().renderTargetView, lit);
  gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
  gpu::ClearDepthStencil(set_->depthView, 1.0f, 0);
  // The shell's floor under the whole view, facing up.
  GpuMeshVertex quad[4];
  const float corners[4][2] = {{-500, -500}, {-500, 500}, {500, 500}, {500, -500}};
  for (int i = 0; i < 4; ++i) {
    quad[i].x = corners[i][0];
    quad[i].y = -40.0f;
    quad[i].z = corners[i][1];
    quad[i].ny = 1.0f;
  }
  // Both triangles appear in both windings, so the floor is drawn whichever side is culled.
  const uint32_t indices[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
  MeshRenderGeom geom(quad, 4, indices, 12, nullptr, nullptr, nullptr, false);
  // The item keeps a pointer to the local geometry, which must outlive the draw.
  auto queue = [&] {
    auto* item = static_cast<CausticsMeshItem*>(shader->TakeItem());
    item->geometry = &geom;
    shader->Append(item);
  };
  pass_.options.passSwitches &= ~kEffectCaustics;
  queue();
  shader->Draw();
  EXPECT_EQ(shader->drawn, 0);
  EXPECT_FLOAT_EQ(HalfPixel(set_->sceneColour.shaderResourceView, kSize / 2, kSize / 2)[1], 0.0f);
  // Ends the frame so that the item queued while caustics were off is not counted in the second
  // draw.
  EndShaderFrame();
  pass_.options.passSwitches |= kEffectCaustics;
  queue();
  shader->Draw();
  EXPECT_EQ(shader->drawn, 1);
  const std::array<float, 4> pixel = HalfPixel(set_->sceneColour.shaderResourceView, 16, 16);
  EXPECT_GT(pixel[1], 0.1f);
  // The target was cleared to black, so more blue than red means the added light itself is tinted.
  EXPECT_GT(pixel[2], pixel[0]);
}

}  // namespace
}  // namespace caldrix
