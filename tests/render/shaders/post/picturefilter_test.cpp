#include "render/shaders/post/picturefilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "render/device/renderpass.h"
#include "render/device/textureviews.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"
#include "render/texturetest.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

using FilterRgba = std::array<int, 4>;

// A pass of kSize x kSize pixels over the data library's three style media, with a picture,
// an intermediate and an output target (8-bit RGBA, not sRGB, so values compare exactly).
class PictureFilterTest : public test::TextureLibrary {
 protected:
  static constexpr uint32_t kSize = 32;
  struct Target {
    gpu::Texture texture;
    gpu::View renderTarget;
    gpu::View shaderResource;
  };

  void SetUp() override {
    for (const char* name :
         {"renderstyle_pencil.dds", "renderstyle_painting.dds", "renderstyle_watercolor.dds"})
      Put(std::string("data/default/") + name,
          test::TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/default/" + name));
    Start();
    // The style slots keep what they loaded for the shaders' life: the shaders live within
    // one library, as in the program.
    CreateShaders();
    RenderPass::InitDefault(pass_, kPassPerspective, kSize, kSize);
    RenderPass::Apply(&pass_);
    for (Target* target : {&picture_, &intermediate_, &output_})
      ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, kSize, kSize, &target->texture,
                                       &target->renderTarget, &target->shaderResource, nullptr,
                                       false, 0, nullptr, 0, 0),
                gpu::Status::kOk);
    Fill(output_, [](uint32_t, uint32_t) { return kMarker; });
  }
  void TearDown() override {
    RenderPass::Apply(&Device()->DefaultPass());
    ReleaseShaders();
    TextureLibrary::TearDown();
  }

  static void Fill(Target& target, const std::function<FilterRgba(uint32_t, uint32_t)>& colour) {
    std::vector<std::byte> texels;
    for (uint32_t y = 0; y < kSize; ++y)
      for (uint32_t x = 0; x < kSize; ++x)
        for (int c : colour(x, y)) texels.push_back(static_cast<std::byte>(c));
    ASSERT_TRUE(gpu::WritePixels(target.texture, 0, 0, kSize, kSize, texels));
  }
  static std::vector<FilterRgba> Read(const Target& target) {
    std::vector<std::byte> texels(kSize * kSize * 4);
    EXPECT_TRUE(gpu::ReadPixels(target.renderTarget, 0, 0, kSize, kSize, texels));
    std::vector<FilterRgba> pixels(kSize * kSize);
    for (size_t i = 0; i < pixels.size(); ++i)
      for (size_t c = 0; c < 4; ++c) pixels[i][c] = static_cast<int>(texels[i * 4 + c]);
    return pixels;
  }
  static const FilterRgba& At(const std::vector<FilterRgba>& pixels, uint32_t x, uint32_t y) {
    return pixels[y * kSize + x];
  }
  static double MeanRed(const std::vector<FilterRgba>& pixels, uint32_t x0, uint32_t x1,
                        uint32_t y0, uint32_t y1) {
    double sum = 0;
    for (uint32_t y = y0; y < y1; ++y)
      for (uint32_t x = x0; x < x1; ++x) sum += At(pixels, x, y)[0];
    return sum / ((x1 - x0) * (y1 - y0));
  }

  static constexpr FilterRgba kMarker = {1, 2, 3, 4};
  RenderPass pass_;
  Target picture_, intermediate_, output_;
};

// Dark left half, light right half; a one-pixel speck and a 3 x 3 block of the light colour
// in the dark half.
constexpr FilterRgba kDark = {40, 60, 80, 255};
constexpr FilterRgba kLight = {200, 100, 50, 255};
FilterRgba SpeckAndBlock(uint32_t x, uint32_t y) {
  if (x >= 16) return kLight;
  if (x == 5 && y == 5) return kLight;
  if (x >= 7 && x <= 9 && y >= 23 && y <= 25) return kLight;
  return kDark;
}

// The median takes a picture colour unmixed: specks below half the window go, the straight
// edge stays; the block's centre survives the 3 x 3 window but not the 5 x 5 one. No radius
// (or NaN) copies.
TEST_F(PictureFilterTest, MedianRemovesSpecksAndKeepsEdges) {
  struct Case {
    float value;
    FilterRgba speck, blockCentre, blockCorner;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {{1, kDark, kLight, kDark},
                        {2, kDark, kDark, kDark},
                        {0, kLight, kLight, kLight},
                        {nan, kLight, kLight, kLight}};
  Fill(picture_, SpeckAndBlock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    GetMedianShader()->Apply(output_.renderTarget, picture_.shaderResource, c.value);
    const std::vector<FilterRgba> out = Read(output_);
    EXPECT_EQ(At(out, 5, 5), c.speck);
    EXPECT_EQ(At(out, 8, 24), c.blockCentre);
    EXPECT_EQ(At(out, 7, 23), c.blockCorner);
    for (uint32_t y = 0; y < kSize; ++y) {
      EXPECT_EQ(At(out, 15, y), kDark) << y;
      EXPECT_EQ(At(out, 16, y), kLight) << y;
      EXPECT_EQ(At(out, 0, y), kDark) << y;
    }
  }
}

// Pictures of one pixel and of odd sizes: the window repeats the border pixels, so a uniform
// picture stays uniform to its corners under the widest median and the strongest style.
TEST_F(PictureFilterTest, BordersRepeatOnSmallAndOddPictures) {
  struct Size {
    uint32_t width, height;
  };
  for (const Size size : {Size{1, 1}, Size{7, 5}}) {
    SCOPED_TRACE(size.width);
    RenderPass pass;
    RenderPass::InitDefault(pass, kPassPerspective, static_cast<int>(size.width),
                            static_cast<int>(size.height));
    RenderPass::Apply(&pass);
    Target picture, output;
    for (Target* target : {&picture, &output})
      ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, size.width, size.height,
                                       &target->texture, &target->renderTarget,
                                       &target->shaderResource, nullptr, false, 0, nullptr, 0, 0),
                gpu::Status::kOk);
    const std::vector<std::byte> light(size.width * size.height * 4, std::byte{200});
    ASSERT_TRUE(gpu::WritePixels(picture.texture, 0, 0, size.width, size.height, light));
    std::vector<std::byte> out(light.size());
    GetMedianShader()->Apply(output.renderTarget, picture.shaderResource, 2.0f);
    ASSERT_TRUE(gpu::ReadPixels(output.renderTarget, 0, 0, size.width, size.height, out));
    EXPECT_EQ(out, light);
    // Pencil on a flat light picture: no outline anywhere, the corners included.
    GetRenderStyleShader()->Apply(kPictureFilterPencil, output.renderTarget, picture.shaderResource,
                                  1.0f);
    ASSERT_TRUE(gpu::ReadPixels(output.renderTarget, 0, 0, size.width, size.height, out));
    for (size_t i = 0; i < out.size(); i += 4) EXPECT_GT(static_cast<int>(out[i]), 120) << i;
    RenderPass::Apply(&pass_);
  }
}

// Each style index loads its own medium from the cache (pencil for 0 and 1); an index past
// the slots draws nothing.
TEST_F(PictureFilterTest, StyleIndexPicksItsMedium) {
  RenderStyleShader* style = GetRenderStyleShader();
  Fill(picture_, SpeckAndBlock);
  const std::string media[] = {"pencil", "pencil", "painting", "watercolor"};
  for (int index = 0; index < kRenderStyleCount; ++index) {
    const std::string path = RenderStyleShader::StyleTexturePath(index);
    EXPECT_EQ(path, "data\\default\\renderstyle_" + media[index] + ".dds");
    style->Apply(index, output_.renderTarget, picture_.shaderResource, 1.0f);
    ASSERT_NE(style->StyleTexture(index), nullptr) << index;
    EXPECT_EQ(style->StyleTexture(index), GetTexture(path, kTexUncompressed)->view.get());
  }
  for (int index : {-1, kRenderStyleCount}) {
    Fill(output_, [](uint32_t, uint32_t) { return kMarker; });
    style->Apply(index, output_.renderTarget, picture_.shaderResource, 1.0f);
    EXPECT_EQ(At(Read(output_), 20, 20), kMarker) << index;
    EXPECT_EQ(style->StyleTexture(index), nullptr);
  }
}

// Strength 0 (or NaN) leaves the picture as it is in every style.
TEST_F(PictureFilterTest, NoStrengthLeavesThePicture) {
  Fill(picture_, SpeckAndBlock);
  for (int index = 0; index < kRenderStyleCount; ++index) {
    for (float strength : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
      GetRenderStyleShader()->Apply(index, output_.renderTarget, picture_.shaderResource, strength);
      const std::vector<FilterRgba> out = Read(output_);
      for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
          for (size_t c = 0; c < 4; ++c)
            ASSERT_NEAR(At(out, x, y)[c], SpeckAndBlock(x, y)[c], 1)
                << index << " " << strength << " at " << x << "," << y;
    }
  }
}

// Pencil draws in grey: light areas stay paper, dark areas take strokes, and the edge between
// them is drawn as a dark line.
TEST_F(PictureFilterTest, PencilDrawsGreyStrokesAndOutlines) {
  Fill(picture_, [](uint32_t x, uint32_t) {
    return x < 16 ? FilterRgba{255, 230, 200, 255} : FilterRgba{20, 10, 40, 255};
  });
  GetRenderStyleShader()->Apply(kPictureFilterPencil, output_.renderTarget, picture_.shaderResource,
                                1.0f);
  const std::vector<FilterRgba> out = Read(output_);
  for (const FilterRgba& p : out) {
    ASSERT_NEAR(p[0], p[1], 1);
    ASSERT_NEAR(p[0], p[2], 1);
    ASSERT_EQ(p[3], 255);
  }
  const double paper = MeanRed(out, 0, 13, 0, kSize);
  const double shaded = MeanRed(out, 19, 32, 0, kSize);
  const double outline = MeanRed(out, 15, 16, 0, kSize);
  EXPECT_GT(paper, 180);
  EXPECT_LT(shaded, paper - 40);
  EXPECT_LT(outline, 60);
}

// Painting and watercolour keep the hue and lay the medium's texture over flat colour.
TEST_F(PictureFilterTest, PaintingAndWatercolourKeepHueWithTexture) {
  const FilterRgba red = {200, 40, 40, 255};
  Fill(picture_, [&](uint32_t, uint32_t) { return red; });
  for (int index : {kPictureFilterPainting, kPictureFilterWatercolour}) {
    SCOPED_TRACE(index);
    GetRenderStyleShader()->Apply(index, output_.renderTarget, picture_.shaderResource, 1.0f);
    const std::vector<FilterRgba> out = Read(output_);
    int lowest = 255, highest = 0;
    for (const FilterRgba& p : out) {
      ASSERT_GT(p[0], p[1] + 50);
      ASSERT_GT(p[0], p[2] + 50);
      lowest = std::min(lowest, p[0]);
      highest = std::max(highest, p[0]);
    }
    EXPECT_GT(highest - lowest, 5);
  }
}

// The whole filter, in place: type 0 and unknown types leave the picture; pencil (radius 1)
// keeps the light block's centre, watercolour (radius 2) removes it.
TEST_F(PictureFilterTest, FilterTypesRunMedianThenStyleInPlace) {
  for (int type : {kPictureFilterNone, -1, kRenderStyleCount}) {
    Fill(picture_, SpeckAndBlock);
    EXPECT_FALSE(ApplyImageFilterPass(type, picture_.renderTarget, intermediate_.renderTarget,
                                      intermediate_.shaderResource, picture_.shaderResource));
    const std::vector<FilterRgba> out = Read(picture_);
    EXPECT_EQ(At(out, 5, 5), kLight) << type;
    EXPECT_EQ(At(out, 8, 24), kLight) << type;
  }
  struct Case {
    int type;
    bool blockKept;
  };
  for (const Case& c : {Case{kPictureFilterPencil, true}, Case{kPictureFilterWatercolour, false}}) {
    SCOPED_TRACE(c.type);
    Fill(picture_, [](uint32_t x, uint32_t y) {
      return x >= 7 && x <= 9 && y >= 23 && y <= 25 ? FilterRgba{255, 255, 255, 255}
                                                    : FilterRgba{0, 0, 0, 255};
    });
    EXPECT_TRUE(ApplyImageFilterPass(c.type, picture_.renderTarget, intermediate_.renderTarget,
                                     intermediate_.shaderResource, picture_.shaderResource));
    EXPECT_EQ(At(Read(picture_), 8, 24)[0] > 128, c.blockKept);
  }
}

}  // namespace
}  // namespace caldrix
