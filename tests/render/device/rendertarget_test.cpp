/*
 * Checks the render targets made for one output size: their sizes, formats, clear values and
 * lifetime. The device tests build a RenderTargetSet, ask it for targets through its accessors,
 * and compare the views' sizes and formats or read pixels back. Clearing a target through its own
 * view takes the place of drawing, so a known colour can be looked for later. Several targets come
 * into being only when an accessor is called, so the order of clear, first access and release is
 * itself under test. The last test compares the preset output sizes and needs no device.
 */
#include "render/device/rendertarget.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "render/rendertest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;
using RenderTargetSetTest = test::DeviceTest;

using Size = std::array<int, 2>;

// Casts to int so that a view's size compares directly with the int pairs in the test tables.
Size SizeOf(const gpu::View& view) {
  return {static_cast<int>(view.Width()), static_cast<int>(view.Height())};
}

TEST_F(RenderTargetSetTest, CompleteAtAnySizeWithItsChains) {
  struct Case {
    Size requested;
    // Differs from the requested size only for 1 x 1, which is raised to 2 x 2 so that the half
    // size is still 1 x 1.
    Size size;
    Size half;
    // Starts at the half size, then halves each side, rounding down and stopping at 1: 1080 gives
    // 540, 270, 135, 67, 33, and 7 x 5 gives 3 x 2, then 1 x 1 for the rest.
    std::array<Size, 5> reduction;
  };
  const Case cases[] = {
      {{1, 1}, {2, 2}, {1, 1}, {{{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}}},
      {{7, 5}, {7, 5}, {3, 2}, {{{3, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}}},
      {{1920, 1080},
       {1920, 1080},
       {960, 540},
       {{{960, 540}, {480, 270}, {240, 135}, {120, 67}, {60, 33}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.requested[0] << "x" << c.requested[1]);
    RenderTargetSet set(c.requested[0], c.requested[1], nullptr, true);
    EXPECT_EQ((Size{set.width, set.height}), c.size);
    EXPECT_EQ((Size{set.halfWidth, set.halfHeight}), c.half);
    EXPECT_FLOAT_EQ(set.aspect, static_cast<float>(c.size[0]) / static_cast<float>(c.size[1]));

    // Full-size targets, half-size targets, and each alone complete as a render target.
    const std::vector<const RenderTarget*> full = {
        &set.LinearDepth(),       &set.colour,     &set.Normal(),
        &set.GBuffer2(),          &set.GBuffer3(), &set.sceneColour,
        &set.SecondSceneColour(), &set.Overlay(),  &set.Mask(),
        &set.Reflection(),        &set.Glow(0),    &set.Glow(1)};
    // Calling the accessors in the list has already made the late targets, so each pointer here
    // leads to real views.
    for (const RenderTarget* target : full) {
      EXPECT_EQ(SizeOf(target->renderTargetView), c.size);
      EXPECT_EQ(SizeOf(target->shaderResourceView), c.size);
      // Checked singly and without depth, so a failure points at one target and not at a bad
      // combination.
      const gpu::View* views[] = {&target->renderTargetView};
      EXPECT_EQ(gpu::CheckRenderTargets(views, nullptr), gpu::Status::kOk);
    }
    for (const RenderTarget* target : {&set.HalfOutput(0), &set.HalfOutput(1)}) {
      EXPECT_EQ(SizeOf(target->renderTargetView), c.half);
      const gpu::View* views[] = {&target->renderTargetView};
      EXPECT_EQ(gpu::CheckRenderTargets(views, nullptr), gpu::Status::kOk);
    }
    EXPECT_EQ(SizeOf(set.depthView), c.size);
    // An empty colour list with a depth view is the depth-only case, which has to be complete as
    // well.
    EXPECT_EQ(gpu::CheckRenderTargets({}, &set.depthView), gpu::Status::kOk);
    // The index runs over the set's own levels, so the table must hold as many sizes as the chain
    // has levels.
    for (size_t i = 0; i < set.Reduction().size(); ++i) {
      const ReductionLevel& level = set.Reduction()[i];
      EXPECT_EQ((Size{level.width, level.height}), c.reduction[i]) << "level " << i;
      EXPECT_EQ(SizeOf(level.renderTargetView), c.reduction[i]) << "level " << i;
      const gpu::View* views[] = {&level.renderTargetView};
      EXPECT_EQ(gpu::CheckRenderTargets(views, nullptr), gpu::Status::kOk);
    }
    // The G-buffer is drawn into at once: five targets with the depth buffer.
    const gpu::View* gbuffer[] = {&set.colour.renderTargetView, &set.Normal().renderTargetView,
                                  &set.GBuffer2().renderTargetView,
                                  &set.GBuffer3().renderTargetView,
                                  &set.LinearDepth().renderTargetView};
    // Targets that pass alone can still fail together, so this checks the combination that
    // BindGBuffer relies on.
    EXPECT_EQ(gpu::CheckRenderTargets(gbuffer, &set.depthView), gpu::Status::kOk);
    set.BindGBuffer();
  }
  // An empty list and no depth unbind the targets, so nothing from the loop's BindGBuffer calls
  // stays bound after the test.
  gpu::SetRenderTargets({}, nullptr);
}

TEST_F(RenderTargetSetTest, FormatsFollowTheOutputFlag) {
  RenderTargetSet srgb(4, 4, nullptr, true);
  RenderTargetSet plain(4, 4, nullptr, false);
  // The flag decides whether the reflection target is sRGB; the same accessor is asked on both
  // sets.
  EXPECT_EQ(srgb.Reflection().renderTargetView.GetFormat(), gpu::Format::kR8G8B8A8UnormSrgb);
  EXPECT_EQ(plain.Reflection().renderTargetView.GetFormat(), gpu::Format::kR8G8B8A8Unorm);
  // The overlay is sRGB even with the flag off, so it must not be tied to the output format.
  EXPECT_EQ(plain.Overlay().renderTargetView.GetFormat(), gpu::Format::kR8G8B8A8UnormSrgb);
  EXPECT_EQ(plain.Normal().renderTargetView.GetFormat(), gpu::Format::kR10G10B10A2Unorm);
  EXPECT_EQ(plain.LinearDepth().renderTargetView.GetFormat(), gpu::Format::kR32Float);
  // The depth buffer has two views with different formats: one to test and write depth, one for
  // shaders to read its 24 depth bits.
  EXPECT_EQ(plain.depthView.GetFormat(), gpu::Format::kD24UnormS8Uint);
  EXPECT_EQ(plain.depthShaderView.GetFormat(), gpu::Format::kR24UnormX8Typeless);
  // Serial numbers grow with creation, so the set built second has the larger one.
  EXPECT_GT(plain.serialNumber, srgb.serialNumber);
}

TEST_F(RenderTargetSetTest, ReleaseLeavesTheOutputViewToItsOwner) {
  gpu::View output;
  // The texture handle ends with the lambda, so afterwards the output view alone keeps the storage
  // alive.
  ASSERT_EQ(gpu::Status::kOk, [&] {
    gpu::Status status;
    gpu::Texture texture =
        gpu::CreateTexture({gpu::Format::kR8G8B8A8Unorm, 4, 4, gpu::kBindRenderTarget}, &status);
    output = gpu::View::Create(texture, gpu::ViewKind::kRenderTarget, gpu::Format::kR8G8B8A8Unorm,
                               &status);
    return status;
  }());
  {
    // The block makes the set's destructor run after an explicit Release, so both have happened
    // before the view is used again.
    RenderTargetSet set(4, 4, &output, false);
    // Compares addresses: the set refers to the caller's view and holds no copy, so the view has
    // to outlive the set's use of it.
    EXPECT_EQ(set.outputView, &output);
    set.Release();
    EXPECT_FALSE(set.colour.renderTargetView);
  }
  const float blue[4] = {0, 0, 1, 1};
  // Drawing into the view shows that it still works: blue is the third byte of an RGBA texel, so
  // pixel[2] must read 255.
  gpu::ClearRenderTarget(output, blue);
  std::array<std::byte, 4> pixel{};
  ASSERT_TRUE(gpu::ReadPixels(output, 0, 0, 1, 1, pixel));
  EXPECT_EQ(std::to_integer<int>(pixel[2]), 255);
}

// The scratch targets cost their full size at creation: a set makes them when first asked for,
// once, and a release drops them with the rest.
TEST_F(RenderTargetSetTest, ScratchTargetsAreMadeOnceAtFirstUse) {
  RenderTargetSet set(6, 4, nullptr, true);
  struct Scratch {
    const char* name;
    // The accessors take a const set yet return a target that can be drawn into, so first use can
    // create one through a const reference.
    RenderTarget& (*get)(const RenderTargetSet&);
    gpu::Format format;
  };
  const Scratch scratches[] = {
      {"glow 0", [](const RenderTargetSet& s) -> RenderTarget& { return s.Glow(0); },
       gpu::Format::kR16G16B16A16Float},
      {"glow 1", [](const RenderTargetSet& s) -> RenderTarget& { return s.Glow(1); },
       gpu::Format::kR16G16B16A16Float},
      {"second scene colour",
       [](const RenderTargetSet& s) -> RenderTarget& { return s.SecondSceneColour(); },
       gpu::Format::kR16G16B16A16Float},
      {"reflection", [](const RenderTargetSet& s) -> RenderTarget& { return s.Reflection(); },
       gpu::Format::kR8G8B8A8UnormSrgb},
      {"overlay", [](const RenderTargetSet& s) -> RenderTarget& { return s.Overlay(); },
       gpu::Format::kR8G8B8A8UnormSrgb},
      {"mask", [](const RenderTargetSet& s) -> RenderTarget& { return s.Mask(); },
       gpu::Format::kR8G8B8A8Unorm},
  };
  std::vector<const RenderTarget*> made;
  for (const Scratch& scratch : scratches) {
    SCOPED_TRACE(scratch.name);
    RenderTarget& target = scratch.get(set);
    EXPECT_TRUE(RenderTargetSet::IsMade(target));
    EXPECT_EQ(target.renderTargetView.GetFormat(), scratch.format);
    EXPECT_EQ(SizeOf(target.shaderResourceView), (Size{6, 4}));
    // Asked again: the same target with what was drawn into it.
    const float red[4] = {1, 0, 0, 1};
    // If the second request made or cleared the target anew, the red would be gone.
    gpu::ClearRenderTarget(target.renderTargetView, red);
    RenderTarget& again = scratch.get(set);
    EXPECT_EQ(&again, &target);
    // Eight bytes hold one texel of the 16-bit float targets; the 8-bit formats need only the
    // first four.
    std::array<std::byte, 8> pixel{};
    ASSERT_TRUE(gpu::ReadPixels(again.shaderResourceView, 0, 0, 1, 1, pixel));
    // Both low bytes are summed because red 1.0 as a 16-bit float is 0x3C00, stored as 00 3C, so
    // its first byte is zero. In the 8-bit formats the first byte alone is 255.
    EXPECT_NE(std::to_integer<int>(pixel[0]) + std::to_integer<int>(pixel[1]), 0);
    made.push_back(&target);
  }
  // Compares each pair once, so two accessors that share a target are caught.
  for (size_t i = 0; i < made.size(); ++i)
    for (size_t j = i + 1; j < made.size(); ++j) EXPECT_NE(made[i], made[j]);
  set.Release();
  // Release empties the targets but leaves the objects in the set, so the pointers gathered
  // earlier can still be asked.
  for (const RenderTarget* target : made) EXPECT_FALSE(RenderTargetSet::IsMade(*target));
}

// A frame that draws no photo back leaves the overlay transparent black: clearing one not yet
// made leaves it unmade, one made late reads so, and one drawn into is cleared again.
TEST_F(RenderTargetSetTest, TheOverlayReadsTransparentBlackUntilDrawnInto) {
  RenderTargetSet set(6, 4, nullptr, true);
  // Sums the four bytes, so 0 means that every channel, alpha included, is zero, and opaque white
  // gives 1020.
  auto firstPixel = [](const RenderTarget& target) {
    std::array<std::byte, 4> pixel{};
    EXPECT_TRUE(gpu::ReadPixels(target.shaderResourceView, 0, 0, 1, 1, pixel));
    return std::to_integer<int>(pixel[0]) + std::to_integer<int>(pixel[1]) +
           std::to_integer<int>(pixel[2]) + std::to_integer<int>(pixel[3]);
  };
  set.ClearOverlay();
  RenderTarget& overlay = set.Overlay();
  EXPECT_EQ(firstPixel(overlay), 0);
  const float white[4] = {1, 1, 1, 1};
  gpu::ClearRenderTarget(overlay.renderTargetView, white);
  // Asking for the overlay again must not clear it, or the white would be lost.
  EXPECT_EQ(firstPixel(set.Overlay()), 4 * 255);
  set.ClearOverlay();
  EXPECT_EQ(firstPixel(set.Overlay()), 0);
}

// A frame that draws nothing in 3D never binds the G-buffer: its targets after colour are made
// when first asked for and then read as the frame's clear leaves them; drawn into, the frame
// clear (or the plan's own clear of one) gives that value back.
TEST_F(RenderTargetSetTest, GBufferTargetsMadeLateReadAsClearedByTheFrame) {
  RenderTargetSet set(6, 4, nullptr, true);
  struct Late {
    const char* name;
    RenderTarget& (*get)(const RenderTargetSet&);
    // The call that resets this target: normal and gbuffer 3 go with the whole G-buffer clear,
    // while linear depth and gbuffer 2 are reset by calls of their own.
    void (*clear)(const RenderTargetSet&);
    uint32_t cleared;  // the first texel as stored
  };
  // The values are raw texels. In the 10-10-10-2 normal format green takes bits 10 to 19, so full
  // green alone is 0x3FF << 10. In gbuffer 3 the third byte is blue, so 255 there gives 0x00FF0000
  // with zero alpha.
  const Late lates[] = {
      {"linear depth", [](const RenderTargetSet& s) -> RenderTarget& { return s.LinearDepth(); },
       [](const RenderTargetSet& s) { s.ClearLinearDepth(); }, 0x3F800000u},  // 1.0f, far
      {"normal", [](const RenderTargetSet& s) -> RenderTarget& { return s.Normal(); },
       [](const RenderTargetSet& s) { s.ClearGBuffer(); }, 0x3FFu << 10},  // up
      {"gbuffer 2", [](const RenderTargetSet& s) -> RenderTarget& { return s.GBuffer2(); },
       [](const RenderTargetSet& s) { s.ClearGBuffer2(); }, 0u},
      {"gbuffer 3", [](const RenderTargetSet& s) -> RenderTarget& { return s.GBuffer3(); },
       [](const RenderTargetSet& s) { s.ClearGBuffer(); }, 0x00FF0000u},  // blue
  };
  // Joins the four bytes with the lowest first, so 00 00 FF 00 becomes 0x00FF0000 whatever the
  // byte order of the host.
  auto firstTexel = [](const RenderTarget& target) {
    std::array<std::byte, 4> texel{};
    EXPECT_TRUE(gpu::ReadPixels(target.shaderResourceView, 0, 0, 1, 1, texel));
    uint32_t value = 0;
    for (size_t i = 0; i < texel.size(); ++i)
      value |= static_cast<uint32_t>(std::to_integer<int>(texel[i])) << (8 * i);
    return value;
  };
  // Clearing before any is made leaves nothing to see: each still reads its cleared value.
  set.ClearGBuffer();
  for (const Late& late : lates) {
    SCOPED_TRACE(late.name);
    RenderTarget& target = late.get(set);
    EXPECT_EQ(firstTexel(target), late.cleared);
    // Differs from the cleared value of every row; linear depth keeps only the first channel, 0.25
    // against a cleared 1.0.
    const float drawn[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    gpu::ClearRenderTarget(target.renderTargetView, drawn);
    // A later request has to keep what was drawn; only the first one may fill in the cleared
    // value.
    EXPECT_NE(firstTexel(late.get(set)), late.cleared);
    late.clear(set);
    EXPECT_EQ(firstTexel(late.get(set)), late.cleared);
  }
}

TEST(ResolutionPresets, TheSixOutputSizes) {
  const std::array<std::array<int, 2>, 6> expected = {
      {{640, 480}, {1280, 720}, {1920, 1080}, {3840, 2160}, {4096, 2048}, {8192, 4096}}};
  // Compares by index, so the order of the presets counts as well as their sizes.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(kResolutionPresets[i].width, expected[i][0]);
    EXPECT_EQ(kResolutionPresets[i].height, expected[i][1]);
  }
}

}  // namespace
}  // namespace caldrix
