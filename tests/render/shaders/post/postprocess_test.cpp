/*
 * Runs the full-screen copy, blend and blur shaders on small textures and compares the pixels read
 * back with values worked out on the CPU. The first tests need no drawing: they check the
 * functions that turn options and rectangles into shader constants. The drawing tests make an 8 by
 * 8 pass current, fill a source texture, let a shader draw it into a target and read single
 * texels. The current pass is the state they share: a shader may draw in a pass of another size,
 * but the fixture's pass must be current again, with its viewport unchanged, when the call
 * returns.
 */
#include "render/shaders/post/postprocess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>
#include <span>
#include <vector>

#include "render/device/renderpass.h"
#include "render/device/textureviews.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/post/blendshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// Default options land on the middle of the contrast, strength and balance ranges, 0.5, while
// exposure and tone map value stay 0. Default auto exposure gives adaptation rates of 0.
TEST(TonemapParmsTest, DefaultOptionsGiveTheNeutralBlock) {
  const RenderPassOptions options;
  const TonemapParms parms = MakeTonemapParms(options, kRenderInteractive, AutoExposure{});
  EXPECT_FLOAT_EQ(parms.exposure, 0.0f);
  EXPECT_FLOAT_EQ(parms.contrast, 0.5f);
  EXPECT_FLOAT_EQ(parms.saturation, 0.4f);
  EXPECT_FLOAT_EQ(parms.strength, 0.5f);
  for (float balance : parms.balance) EXPECT_FLOAT_EQ(balance, 0.5f);
  EXPECT_FLOAT_EQ(parms.whiteBalance, 0.5f);  // 6500 K
  EXPECT_FLOAT_EQ(parms.toneMapValue, 0.0f);
  EXPECT_FLOAT_EQ(parms.adaptDown, 0.0f);
  EXPECT_FLOAT_EQ(parms.adaptUp, 0.0f);
}

// Both rates are a tenth of the given speeds, 5 to 0.5 and 20 to 2.0, and exposure is scaled the
// same way, 25 to 2.5. Contrast 100 gives 1, balance -100 gives 0 and a white balance of 2000
// gives 0, so these inputs reach an end of the 0 to 1 range. The tone map value passes through
// unscaled.
TEST(TonemapParmsTest, AdaptationOnlyWithAutoExposureInInteractiveAndFinalPasses) {
  RenderPassOptions options;
  options.exposure = 25;
  options.contrast = 100;
  options.balance[2] = -100;
  options.whiteBalance = 2000;
  options.toneMapValue = 0.75f;
  const AutoExposure on{true, 5, 20};
  struct Case {
    uint32_t mask;
    AutoExposure autoExposure;
    float down;
    float up;
  };
  // The mirror row shows that the pass kind alone can switch adaptation off. The last row keeps
  // the speeds 5 and 20 but clears the flag, so the flag and not a zero speed must decide.
  const Case cases[] = {
      {kRenderInteractive, on, 0.5f, 2.0f},
      {kRenderFinal, on, 0.5f, 2.0f},
      {kRenderMirror, on, 0.0f, 0.0f},
      {kRenderInteractive, AutoExposure{false, 5, 20}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const TonemapParms parms = MakeTonemapParms(options, c.mask, c.autoExposure);
    EXPECT_FLOAT_EQ(parms.adaptDown, c.down) << c.mask;
    EXPECT_FLOAT_EQ(parms.adaptUp, c.up) << c.mask;
    // The remaining values must not depend on the pass or on auto exposure, so they are checked
    // again for each case.
    EXPECT_FLOAT_EQ(parms.exposure, 2.5f);
    EXPECT_FLOAT_EQ(parms.contrast, 1.0f);
    EXPECT_FLOAT_EQ(parms.balance[2], 0.0f);
    EXPECT_FLOAT_EQ(parms.whiteBalance, 0.0f);
    EXPECT_FLOAT_EQ(parms.toneMapValue, 0.75f);
  }
}

// A null source rectangle must give the same texture transform as one that spans the 64 by 32
// source. The destination equals the viewport, which is why the quad transform comes out as the
// identity.
TEST(CopyRectParmsTest, WithoutASourceRectangleTheWholeSourceIsCopied) {
  PassViewport viewport;
  viewport.width = 100.0f;
  viewport.height = 50.0f;
  const PassRect destination{0, 0, 100, 50};
  const CopyRectParms whole = CopyRectShader::MakeParms(viewport, 64, 32, destination, nullptr);
  const PassRect all{0, 0, 64, 32};
  const CopyRectParms same = CopyRectShader::MakeParms(viewport, 64, 32, destination, &all);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(whole.texture[i], same.texture[i]);
  // The identity quad and texture transform for the whole viewport and source.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(whole.quad[i], identity[i]) << i;
  // Columns 0 and 1 (transposed rows) take (u, v, 1) into the source rectangle.
  const PassRect part{16, 8, 48, 24};
  // Rectangles hold left, top, right and bottom, the last two exclusive. For this part the u scale
  // is (48 - 16) / 64 = 0.5 and its offset 16 / 64 = 0.25; the v scale is (24 - 8) / 32 = 0.5 and
  // its offset 8 / 32 = 0.25.
  const CopyRectParms parms = CopyRectShader::MakeParms(viewport, 64, 32, destination, &part);
  EXPECT_FLOAT_EQ(parms.texture[0], 0.5f);   // u scale
  EXPECT_FLOAT_EQ(parms.texture[2], 0.25f);  // u offset (row 2)
  EXPECT_FLOAT_EQ(parms.texture[5], 0.5f);   // v scale
  EXPECT_FLOAT_EQ(parms.texture[6], 0.25f);  // v offset
}

// Gives each drawing test its own 8 by 8 pass, with helpers to make textures and read texels back.
class PostProcessTest : public test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    RenderPass::InitDefault(pass_, kPassPerspective, 8, 8);
    RenderPass::Apply(&pass_);
  }
  // The current pass is held by address and pass_ dies with the fixture, so the device's default
  // pass has to replace it first.
  void TearDown() override { RenderPass::Apply(&device().DefaultPass()); }

  // One texture with both views, so that a test can draw into it, read it back and hand it to a
  // shader as a source.
  struct Target {
    gpu::Texture texture;
    gpu::View renderTarget;
    gpu::View shaderResource;
  };
  static Target MakeTarget(gpu::Format format, uint32_t width, uint32_t height) {
    Target target;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. After a failure the test carries on with whatever the target
    // holds.
    EXPECT_EQ(CreateTextureWithViews(format, width, height, &target.texture, &target.renderTarget,
                                     &target.shaderResource, nullptr, false, 0, nullptr, 0, 0),
              gpu::Status::kOk);
    return target;
  }
  // An RGBA8 texture whose texels `colour` gives by position.
  static Target MakePicture(
      uint32_t width, uint32_t height,
      const std::function<std::array<uint8_t, 4>(uint32_t, uint32_t)>& colour) {
    Target target = MakeTarget(gpu::Format::kR8G8B8A8Unorm, width, height);
    std::vector<std::byte> texels;
    // Texels go in row by row with x running fastest, four bytes each and no padding between rows.
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x)
        for (uint8_t c : colour(x, y)) texels.push_back(std::byte{c});
    EXPECT_TRUE(gpu::WritePixels(target.texture, 0, 0, width, height, texels));
    return target;
  }
  // The buffer is four bytes, so this suits only formats of 8 bits per channel such as RGBA8.
  static std::array<uint8_t, 4> Texel(const gpu::View& view, uint32_t x, uint32_t y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(gpu::ReadPixels(view, x, y, 1, 1, std::as_writable_bytes(std::span(rgba))));
    return rgba;
  }
  // Sampled at its centre a texel comes back as it is, up to rounding.
  static void ExpectTexel(const gpu::View& view, uint32_t x, uint32_t y,
                          std::array<int, 4> expected) {
    const std::array<uint8_t, 4> actual = Texel(view, x, y);
    for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], 1) << x << "," << y;
  }
  // Reads 16 bytes, so the view must be of a texture with four 32-bit floats per texel.
  static float Red(const gpu::View& view, uint32_t x, uint32_t y) {
    std::array<float, 4> rgba{};
    EXPECT_TRUE(gpu::ReadPixels(view, x, y, 1, 1, std::as_writable_bytes(std::span(rgba))));
    return rgba[0];
  }

  RenderPass pass_;
};

// The copies keep the picture the right way up and the current pass in place, whatever the
// target's size.
TEST_F(PostProcessTest, CopiesKeepRowsInPlaceAndRestoreThePass) {
  // The top two rows are red and the bottom two blue, so a flipped copy would swap the colours of
  // the first and last texel.
  const Target source = MakePicture(4, 4, [](uint32_t, uint32_t y) {
    return y < 2 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255};
  });
  using CopyFn = std::function<void(const gpu::View&, int)>;
  // The three shaders take the same arguments, so one loop can test them all under a name for the
  // failure messages.
  const std::array<std::pair<const char*, CopyFn>, 3> copies = {{
      {"copy",
       [&](const gpu::View& t, int s) { GetCopyShader()->Copy(t, source.shaderResource, s, s); }},
      {"copysample", [&](const gpu::View& t,
                         int s) { GetCopySampleShader()->Copy(t, source.shaderResource, s, s); }},
      {"copyaa",
       [&](const gpu::View& t, int s) { GetCopyAAShader()->Copy(t, source.shaderResource, s, s); }},
  }};
  for (const auto& [name, copy] : copies) {
    // Size 4 differs from the 8 by 8 pass and size 8 matches it, so both a copy that needs another
    // viewport and one that does not are covered.
    for (int size : {4, 8}) {
      // The pass is set up afresh for each copy, so that a viewport left changed by one case
      // cannot affect the next.
      RenderPass::InitDefault(pass_, kPassPerspective, 8, 8);
      RenderPass::Apply(&pass_);
      const Target target = MakeTarget(gpu::Format::kR8G8B8A8Unorm, static_cast<uint32_t>(size),
                                       static_cast<uint32_t>(size));
      copy(target.renderTarget, size);
      EXPECT_EQ(CurrentPass(), &pass_) << name;
      EXPECT_EQ(pass_.viewport.width, 8.0f) << name;
      EXPECT_EQ(Texel(target.renderTarget, 0, 0)[0], 255) << name << " " << size;
      const uint32_t last = static_cast<uint32_t>(size - 1);
      EXPECT_EQ(Texel(target.renderTarget, last, last)[2], 255) << name << " " << size;
    }
  }
}

// White with alpha 128 over black gives 255 * 128 / 255 = 128. A plain copy would leave 255
// instead.
TEST_F(PostProcessTest, CopyAABlendsBySourceAlpha) {
  const Target source = MakePicture(8, 8, [](uint32_t, uint32_t) {
    return std::array<uint8_t, 4>{255, 255, 255, 128};
  });
  const Target target = MakeTarget(gpu::Format::kR8G8B8A8Unorm, 8, 8);
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  gpu::ClearRenderTarget(target.renderTarget, black);
  GetCopyAAShader()->Copy(target.renderTarget, source.shaderResource, 8, 8);
  EXPECT_NEAR(Texel(target.renderTarget, 3, 3)[0], 128, 2);
}

// The blend lays the source over the target by its alpha times the weight, texel for texel (a
// lone texel does not spread to its neighbours), in a pass of the size it is given when the
// current one has another.
TEST_F(PostProcessTest, BlendLaysTheSourceOverByAlphaTimesTheWeight) {
  ASSERT_NE(GetBlendShader(), nullptr);
  struct Case {
    float weight;
    int size;
    int red;  // and blue = 255 - red
  };
  // The expected red is 128 times the weight: 128, 64 and 0 for weights 1, 0.5 and 0. The size 4
  // case is the one that differs from the current pass.
  for (const Case& c : {Case{1.0f, 8, 128}, Case{1.0f, 4, 128}, Case{0.5f, 8, 64},
                        Case{0.0f, 8, 0}}) {
    const auto size = static_cast<uint32_t>(c.size);
    // Only texel (2, 2) has colour, and the rest have alpha 0. Filtering between texels would
    // therefore show up as red in the neighbours.
    const Target source = MakePicture(size, size, [](uint32_t x, uint32_t y) {
      return x == 2 && y == 2 ? std::array<uint8_t, 4>{255, 0, 0, 128}
                              : std::array<uint8_t, 4>{0, 0, 0, 0};
    });
    const Target target = MakeTarget(gpu::Format::kR8G8B8A8Unorm, size, size);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    gpu::ClearRenderTarget(target.renderTarget, blue);
    GetBlendShader()->Blend(target.renderTarget, source.shaderResource, c.weight, c.size, c.size);
    EXPECT_EQ(CurrentPass(), &pass_) << c.size;
    EXPECT_EQ(pass_.viewport.width, 8.0f) << c.size;
    const std::array<uint8_t, 4> blended = Texel(target.renderTarget, 2, 2);
    EXPECT_NEAR(blended[0], c.red, 2) << "weight " << c.weight << " size " << c.size;
    EXPECT_NEAR(blended[2], 255 - c.red, 2) << "weight " << c.weight << " size " << c.size;
    // The neighbours are compared without a tolerance, because a source alpha of 0 must leave the
    // blue exactly as it was cleared.
    for (auto [x, y] : {std::pair{1u, 2u}, std::pair{3u, 2u}, std::pair{2u, 1u}, std::pair{2u, 3u}})
      EXPECT_EQ(Texel(target.renderTarget, x, y), (std::array<uint8_t, 4>{0, 0, 255, 255}))
          << x << "," << y << " weight " << c.weight;
  }
}

// Texel colours encode their position, 60 per column in red and 60 per row in green, so a wrong
// offset or a swapped axis shows in the value read.
TEST_F(PostProcessTest, CopyRectCopiesOneRectangleIntoAnother) {
  const Target source = MakePicture(4, 4, [](uint32_t x, uint32_t y) {
    return std::array<uint8_t, 4>{static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 60), 0,
                                  255};
  });
  const Target target = MakeTarget(gpu::Format::kR8G8B8A8Unorm, 8, 8);
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  gpu::ClearRenderTarget(target.renderTarget, black);
  // Source texels (2..3, 0..1) into destination pixels (4..5, 4..5).
  const PassRect from{2, 0, 4, 2};
  GetCopyRectShader()->Copy(target.renderTarget, source.shaderResource, 4, 4, {4, 4, 6, 6}, &from);
  EXPECT_EQ(CurrentPass(), &pass_);
  // Destination (4, 4) takes source (2, 0), which is red 120, and (5, 5) takes (3, 1), red 180 and
  // green 60. Pixels (3, 3) and (6, 6) touch the rectangle's corners from outside and must stay
  // black.
  ExpectTexel(target.renderTarget, 4, 4, {120, 0, 0, 255});
  ExpectTexel(target.renderTarget, 5, 5, {180, 60, 0, 255});
  ExpectTexel(target.renderTarget, 3, 3, {0, 0, 0, 255});
  ExpectTexel(target.renderTarget, 6, 6, {0, 0, 0, 255});
  // Without a source rectangle the whole source fills the destination.
  GetCopyRectShader()->Copy(target.renderTarget, source.shaderResource, 4, 4, {0, 0, 4, 4},
                            nullptr);
  ExpectTexel(target.renderTarget, 3, 0, {180, 0, 0, 255});
  ExpectTexel(target.renderTarget, 0, 3, {0, 180, 0, 255});
}

// Each blur pass is the normalised Gaussian of its tap count (a standard deviation of a third
// of the half width), down and then across, with texels beyond the edges repeating the edge
// texel; a picture wider than high catches an axis swapped or a size taken from the wrong side.
TEST_F(PostProcessTest, BlurIsTheGaussianOfItsTapsWithEdgesRepeated) {
  constexpr int kWide = 23;
  constexpr int kHigh = 11;
  // A pattern without symmetry, in steps of 1/16 from 0 to 1: (1, 1) gives 20 % 17 = 3, so 3/16.
  // Only red carries it; the other channels are constant.
  const auto value = [](int x, int y) { return static_cast<float>((x * 7 + y * 13) % 17) / 16.0f; };
  std::vector<float> texels;
  for (int y = 0; y < kHigh; ++y)
    for (int x = 0; x < kWide; ++x)
      for (float c : {value(x, y), 0.5f, 0.0f, 1.0f}) texels.push_back(c);
  for (const int taps : {5, 15}) {
    // Float textures are needed for the tolerance of 1e-5, since a step of an 8-bit channel is
    // about 0.004.
    const Target source = MakeTarget(gpu::Format::kR32G32B32A32Float, kWide, kHigh);
    ASSERT_TRUE(
        gpu::WritePixels(source.texture, 0, 0, kWide, kHigh, std::as_bytes(std::span(texels))));
    const Target destination = MakeTarget(gpu::Format::kR32G32B32A32Float, kWide, kHigh);
    const Target temporary = MakeTarget(gpu::Format::kR32G32B32A32Float, kWide, kHigh);
    GetBlurShader(taps)->Blur(destination.renderTarget, destination.shaderResource,
                              source.shaderResource, temporary.renderTarget,
                              temporary.shaderResource, kWide, kHigh, 1);
    const int half = taps / 2;
    const double sigma = half / 3.0;
    std::vector<double> weights;
    double total = 0.0;
    // For 5 taps the half width is 2 and sigma 2/3, so the weights are about 0.011, 0.325, 1,
    // 0.325 and 0.011 with a total near 1.67. They are left unnormalised here.
    for (int i = -half; i <= half; ++i)
      total += weights.emplace_back(std::exp(-0.5 * i * i / (sigma * sigma)));
    // Computes both directions at once: the product of two weights equals one pass down followed
    // by one across, and dividing by the squared total normalises both. Clamping the coordinates
    // repeats the edge texels.
    const auto blurred = [&](int x, int y) {
      double sum = 0.0;
      for (int j = -half; j <= half; ++j)
        for (int i = -half; i <= half; ++i)
          sum += weights[j + half] * weights[i + half] *
                 value(std::clamp(x + i, 0, kWide - 1), std::clamp(y + j, 0, kHigh - 1));
      return sum / (total * total);
    };
    // The points include corners and an edge. With 15 taps, reaching 7 texels, even the centre
    // (11, 5) runs past the top and bottom, and (20, 7) past the right and bottom.
    for (const auto& [x, y] : {std::pair{0, 0}, {kWide - 1, 0}, {3, kHigh - 1}, {11, 5}, {20, 7}})
      EXPECT_NEAR(Red(destination.renderTarget, x, y), blurred(x, y), 1e-5)
          << taps << " taps at " << x << "," << y;
  }
  EXPECT_EQ(CurrentPass(), &pass_);
}

// A second blur pass starts from the first one's result: a single bright texel spreads twice
// as far. Were the source read again, it would spread no farther than after one pass.
TEST_F(PostProcessTest, SecondBlurPassBlursTheFirstPassResult) {
  constexpr uint32_t kEdge = 21;
  constexpr uint32_t kCentre = kEdge / 2;
  // Blurs a fresh single bright texel the given number of times and returns the centre's red and
  // the sum of red beyond one pass's reach.
  const auto blurred = [&](int passes) {
    Target source = MakeTarget(gpu::Format::kR32G32B32A32Float, kEdge, kEdge);
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    gpu::ClearRenderTarget(source.renderTarget, black);
    const std::array<float, 4> bright = {1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_TRUE(
        gpu::WritePixels(source.texture, kCentre, kCentre, 1, 1, std::as_bytes(std::span(bright))));
    Target destination = MakeTarget(gpu::Format::kR32G32B32A32Float, kEdge, kEdge);
    Target temporary = MakeTarget(gpu::Format::kR32G32B32A32Float, kEdge, kEdge);
    GetBlurShader(5)->Blur(destination.renderTarget, destination.shaderResource,
                           source.shaderResource, temporary.renderTarget, temporary.shaderResource,
                           kEdge, kEdge, passes);
    // The share of the light that went farther than one pass's reach of two texels (the taps
    // fall on texel centres, so the filtering adds no spread of its own).
    float far = 0.0f;
    // The centre is column 10, so one pass reaches column 12 and two reach column 14. Summing from
    // 13 catches only light that the second pass moved.
    for (uint32_t x = kCentre + 3; x < kEdge; ++x) far += Red(destination.renderTarget, x, kCentre);
    return std::array<float, 2>{Red(destination.renderTarget, kCentre, kCentre), far};
  };
  const std::array<float, 2> once = blurred(1);
  const std::array<float, 2> twice = blurred(2);
  // By the weights of 5 taps the centre falls from about 0.36 to 0.19, and the far sum rises from
  // 0 to about 0.001, well over the 1e-4 demanded below.
  EXPECT_LT(twice[0], once[0]);
  EXPECT_LT(once[1], 1e-3f);
  EXPECT_GT(twice[1], 10.0f * once[1] + 1e-4f);
  EXPECT_EQ(CurrentPass(), &pass_);
  EXPECT_NE(GetBlurShader(9), nullptr);
  EXPECT_NE(GetBlurShader(15), nullptr);
  // A tap count without a shader gives null rather than the nearest one, so a caller with a
  // variable count has to check.
  EXPECT_EQ(GetBlurShader(7), nullptr);
  EXPECT_EQ(GetBlurShader(15)->GetKind(), 148);
}

}  // namespace
}  // namespace caldrix
