#include "render/textures/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "objects/resmgr.h"
#include "platform/gpu.h"
#include "platform/image.h"
#include "render/textures/ddsfile.h"
#include "render/textures/texturespec.h"
#include "render/texturetest.h"

namespace caldrix {
namespace {

namespace pf = pixelformat;
namespace gpu = platform::gpu;

using PixelFn = std::function<platform::Color(int x, int y)>;

std::vector<uint8_t> Picture(int width, int height, const PixelFn& pixel, const char* format) {
  platform::Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, pixel(x, y));
  return image.Encode(format);
}

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

ScratchImage SolidRgbaPicture(uint32_t width, uint32_t height, std::array<uint8_t, 4> colour) {
  ScratchImage image;
  EXPECT_TRUE(image.Initialize(pf::kR8G8B8A8Unorm, width, height));
  std::span<uint8_t> pixels = image.Level(0);
  for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], colour.data(), 4);
  return image;
}

std::array<uint8_t, 4> PixelAt(const ScratchImage& image, uint32_t x, uint32_t y) {
  std::array<uint8_t, 4> pixel{};
  std::memcpy(pixel.data(),
              image.Level(0).data() + (static_cast<size_t>(y) * image.width() + x) * 4, 4);
  return pixel;
}

constexpr platform::Color kRed{255, 0, 0, 255};
constexpr platform::Color kGreen{0, 255, 0, 255};

class TextureTest : public test::TextureLibrary {};

// A picture that is not a power of two is centred on the next power-of-two canvas (transparent
// around it) and keeps its own size and aspect; one beyond 8192 is first shrunk to fit.
TEST_F(TextureTest, FitAndPadToPowersOfTwo) {
  Start();
  const std::vector<uint8_t> png = Picture(
      300, 200, [](int x, int y) { return x == 0 && y == 0 ? kGreen : kRed; }, "png");
  Texture texture("data\\pic.png", kTexFitPow2 | kTexCpuAsLoaded);
  ASSERT_TRUE(texture.LoadFromMemory(png));
  EXPECT_EQ(texture.width, 512u);
  EXPECT_EQ(texture.height, 256u);
  EXPECT_EQ(texture.logicalWidth, 300u);
  EXPECT_EQ(texture.logicalHeight, 200u);
  EXPECT_FLOAT_EQ(texture.aspect, 1.5f);
  EXPECT_EQ(PixelAt(texture.image, 106, 28), (std::array<uint8_t, 4>{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(texture.image, 405, 227), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  for (auto [x, y] :
       {std::pair{105u, 28u}, std::pair{106u, 27u}, std::pair{406u, 227u}, std::pair{405u, 228u}})
    EXPECT_EQ(PixelAt(texture.image, x, y)[3], 0) << x << "," << y;

  struct Case {
    uint32_t width, height;
    uint32_t fitWidth, fitHeight, logicalWidth, logicalHeight;
  };
  for (const Case& c : {Case{1, 1, 4, 4, 1, 1}, Case{16384, 4, 8192, 4, 8192, 2},
                        Case{64, 32, 64, 32, 64, 32}, Case{3, 9000, 4, 8192, 3, 8192}}) {
    Texture fitted("data\\pic.dds", kTexFitPow2 | kTexCpuAsLoaded);
    ASSERT_TRUE(
        fitted.LoadFromMemory(WriteDds(SolidRgbaPicture(c.width, c.height, {9, 9, 9, 255}))))
        << c.width << "x" << c.height;
    EXPECT_EQ(fitted.width, c.fitWidth) << c.width << "x" << c.height;
    EXPECT_EQ(fitted.height, c.fitHeight) << c.width << "x" << c.height;
    EXPECT_EQ(fitted.logicalWidth, c.logicalWidth) << c.width << "x" << c.height;
    EXPECT_EQ(fitted.logicalHeight, c.logicalHeight) << c.width << "x" << c.height;
  }
}

// The GPU form: power-of-two size, a full mip chain, and the block format the flags and the
// picture's alpha call for.
TEST_F(TextureTest, BlockFormatFollowsTheFlagsAndTheAlpha) {
  Start();
  struct Case {
    const char* name;
    uint32_t flags;
    uint8_t alpha;
    uint32_t format;
  };
  for (const Case& c : {
           Case{"data\\a.png", 0, 255, pf::kBC1Unorm},
           Case{"data\\a.png", 0, 100, pf::kBC3Unorm},
           Case{"data\\a.png", kTexNormalMap, 100, pf::kBC5Unorm},
           Case{"data\\a.png", kTexHasAlpha, 255, pf::kBC3Unorm},
           Case{"data\\a.png", kTexOpaque, 100, pf::kBC1Unorm},
           Case{"data\\a.png", kTexOpaqueHint, 100, pf::kBC1Unorm},
           Case{"data\\a.png", kTexDynamic, 255, pf::kBC3Unorm},
           Case{"data\\a.JPG", 0, 100, pf::kBC1Unorm},
           Case{"data\\a.png", kTexUncompressed, 100, pf::kR8G8B8A8Unorm},
       }) {
    Texture texture(c.name, c.flags);
    texture.SetImage(SolidRgbaPicture(64, 48, {200, 100, 50, c.alpha}));
    ASSERT_TRUE(texture.PrepareForGpu()) << c.name << " " << c.flags;
    EXPECT_EQ(texture.format, c.format) << c.name << " " << c.flags << " " << int(c.alpha);
    EXPECT_EQ(texture.width, 64u);
    EXPECT_EQ(texture.height, 64u);
    EXPECT_EQ(texture.mipLevels, 7u);
    EXPECT_EQ(texture.image.mipLevels(), 7u);
  }
  // Made on the GPU as sRGB unless linear; the CPU picture is then let go.
  Texture texture("data\\a.png", 0);
  texture.SetImage(SolidRgbaPicture(8, 8, {1, 2, 3, 255}));
  ASSERT_TRUE(texture.CreateGpuResource());
  ASSERT_NE(texture.view, nullptr);
  EXPECT_EQ(texture.view->GetFormat(), gpu::Format::kBC1UnormSrgb);
  EXPECT_TRUE(texture.image.IsEmpty());
  Texture linear("data\\a.png", kTexLinear | kTexUncompressed);
  linear.SetImage(SolidRgbaPicture(8, 8, {1, 2, 3, 255}));
  ASSERT_TRUE(linear.CreateGpuResource());
  EXPECT_EQ(linear.view->GetFormat(), gpu::Format::kR8G8B8A8Unorm);
}

// Names become textures through the registry: files, colours, gradients, adjusted pictures;
// a missing file falls back to the default picture; the reload flag loads again in place.
TEST_F(TextureTest, TheCacheLoadsEachKindOfName) {
  Put("data/textures/brick.png", Text(Picture(
                                     8, 8, [](int, int) { return kRed; }, "png")));
  Start();
  Texture* brick = GetTexture("data\\textures\\brick.png", 0);
  ASSERT_NE(brick, nullptr);
  EXPECT_TRUE(brick->loadFlags & kTexFromFile);
  EXPECT_NE(brick->view, nullptr);
  EXPECT_EQ(brick->format, pf::kBC1Unorm);
  EXPECT_EQ(GetTexture("DATA\\Textures\\BRICK.png", 0), brick);
  EXPECT_EQ(registries->textures().Count(), 1);

  {
    LogCapture log;
    Texture* missing = GetTexture("data\\textures\\none.png", 0);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->loadFlags & kTexFromFile);
    EXPECT_NE(missing->view, nullptr);
    EXPECT_TRUE(log.Contains(
        "Texture data\\textures\\none.png not found, loading data\\default\\default.dds"));
  }

  Texture* red = GetTexture("*0*C4278190335", kTexCpuRgba);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->kind, 0u);
  EXPECT_EQ(red->image.width(), 32u);
  EXPECT_EQ(PixelAt(red->image, 31, 31), (std::array<uint8_t, 4>{255, 0, 0, 255}));

  Texture* gradient = GetTexture("*1*C4278190335*C4294901760", kTexCpuRgba);
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->kind, 1u);
  EXPECT_EQ(PixelAt(gradient->image, 0, 10), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(gradient->image, 255, 10), (std::array<uint8_t, 4>{0, 0, 255, 255}));

  // Saturation -100 turns red into its grey, 0.3 x 255.
  Texture* grey = GetTexture("data\\textures\\brick.png*2*0*0*-100*0", kTexCpuRgba);
  ASSERT_NE(grey, nullptr);
  EXPECT_TRUE(grey->loadFlags & kTexFromFile);
  const std::array<uint8_t, 4> greyPixel = PixelAt(grey->image, 3, 3);
  EXPECT_NEAR(greyPixel[0], 76, 1);
  EXPECT_EQ(greyPixel[0], greyPixel[1]);
  EXPECT_EQ(greyPixel[1], greyPixel[2]);

  Texture* cpu = GetTexture("data\\textures\\brick.png", 0);
  ASSERT_EQ(cpu, brick) << "one texture per name, whatever the flags";
  Put("data/textures/brick.png", Text(Picture(
                                     16, 16, [](int, int) { return kGreen; }, "png")));
  EXPECT_EQ(GetTexture("data\\textures\\brick.png", kTexReload), brick);
  EXPECT_EQ(brick->width, 16u);
  EXPECT_NE(brick->view, nullptr);
}

// What a load keeps of a file: a cube map shows its item 4; a block-compressed picture with
// its mip chain goes up as it is; the as-loaded flag keeps level 0 only; a float picture is
// neither compressed nor sampled as sRGB. A reload says so and keeps the serial number; an
// empty name loads without a line.
TEST_F(TextureTest, WhatALoadKeeps) {
  ScratchImage cube;
  ASSERT_TRUE(cube.Initialize(pf::kR8G8B8A8Unorm, 4, 4, 1, 6, true));
  for (uint32_t face = 0; face < 6; ++face)
    std::fill(cube.Level(0, face).begin(), cube.Level(0, face).end(), uint8_t(face * 10));
  ScratchImage bc1;
  ASSERT_TRUE(bc1.Initialize(pf::kBC1Unorm, 16, 16, 5));
  for (size_t i = 0; i < bc1.pixels().size(); ++i) bc1.pixels()[i] = static_cast<uint8_t>(i);
  ScratchImage half;
  ASSERT_TRUE(half.Initialize(pf::kR16G16B16A16Float, 8, 8));
  Put("data/t/cube.dds", Text(WriteDds(cube)));
  Put("data/t/bc1.dds", Text(WriteDds(bc1)));
  Put("data/t/half.dds", Text(WriteDds(half)));
  Start();

  Texture* face = GetTexture("data\\t\\cube.dds", kTexCpuAsLoaded);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->image.itemCount(), 1u);
  EXPECT_EQ(face->image.Level(0)[0], 40);

  Texture* blocks = GetTexture("data\\t\\bc1.dds", 0);
  ASSERT_NE(blocks, nullptr);
  EXPECT_EQ(blocks->mipLevels, 5u);
  Texture kept("data\\t\\bc1.dds", kTexCpuAsLoaded);
  kept.Load();
  ASSERT_TRUE(kept.PrepareForGpu());
  EXPECT_TRUE(std::equal(kept.image.pixels().begin(), kept.image.pixels().end(),
                         bc1.pixels().begin(), bc1.pixels().end()))
      << "uploaded as it is";
  Texture first("data\\t\\bc1.dds", kTexAsLoaded | kTexCpuAsLoaded);
  first.Load();
  EXPECT_EQ(first.image.mipLevels(), 1u);

  Texture* floats = GetTexture("data\\t\\half.dds", 0);
  ASSERT_NE(floats, nullptr);
  EXPECT_TRUE(floats->loadFlags & kTexUncompressed);
  EXPECT_TRUE(floats->loadFlags & kTexLinear);
  EXPECT_EQ(floats->view->GetFormat(), gpu::Format::kR16G16B16A16Float);

  LogCapture log;
  const int32_t serial = blocks->serial;
  GetTexture("data\\t\\bc1.dds", kTexReload);
  EXPECT_TRUE(log.Contains("Reloading data\\t\\bc1.dds"));
  EXPECT_EQ(blocks->serial, serial);
  log.Clear();
  Texture unnamed("", kTexCpuRgba);
  unnamed.Load();
  EXPECT_FALSE(log.Contains("Loading")) << "nothing said of an empty name";
}

// A picture container as the texture converter writes it: a 256-byte header, then each level
// as a picture file and each alpha plane run-length coded.
std::vector<uint8_t> Container(uint32_t logicalW, uint32_t logicalH, uint32_t storedW,
                               uint32_t storedH, const std::vector<std::vector<uint8_t>>& levels,
                               const std::vector<std::vector<uint8_t>>& alpha) {
  std::vector<uint8_t> bytes(256, 0);
  auto put = [&](size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
  put(0, 0x12427898);
  put(4, 100);
  put(8, logicalW);
  put(12, logicalH);
  put(16, storedW);
  put(20, storedH);
  put(24, static_cast<uint32_t>(levels.size()));
  const uint16_t planes = static_cast<uint16_t>(alpha.size());
  std::memcpy(&bytes[28], &planes, 2);
  bytes[30] = alpha.empty() ? 0 : 1;
  for (size_t i = 0; i < levels.size() + alpha.size(); ++i) {
    const std::vector<uint8_t>& block = i < levels.size() ? levels[i] : alpha[i - levels.size()];
    const size_t table = i < levels.size() ? 32 + 8 * i : 144 + 8 * (i - levels.size());
    put(table, static_cast<uint32_t>(bytes.size()));
    put(table + 4, static_cast<uint32_t>(block.size()));
    bytes.insert(bytes.end(), block.begin(), block.end());
  }
  return bytes;
}

// Containers are read level by level with their alpha planes; every count, offset and size
// is checked against the file first, and a container that fails any check fails the load.
TEST_F(TextureTest, PictureContainers) {
  Start();
  const std::vector<uint8_t> level0 = WriteDds(SolidRgbaPicture(8, 8, {10, 20, 30, 255}));
  const std::vector<uint8_t> level1 = WriteDds(SolidRgbaPicture(4, 4, {40, 50, 60, 255}));
  // Alpha: a run of 3 pixels at 7, one literal 254 (opaque), then literal 9s.
  std::vector<uint8_t> plane = {255, 3, 0, 7, 254};
  plane.insert(plane.end(), 60, 9);
  const std::vector<uint8_t> good = Container(6, 5, 8, 8, {level0, level1}, {plane});
  Texture texture("data\\c.tex", kTexCpuAsLoaded);
  ASSERT_TRUE(texture.LoadFromMemory(good));
  EXPECT_EQ(texture.image.mipLevels(), 2u);
  EXPECT_EQ(texture.logicalWidth, 6u);
  EXPECT_EQ(texture.logicalHeight, 5u);
  EXPECT_FLOAT_EQ(texture.aspect, 1.2f);
  EXPECT_TRUE(texture.loadFlags & kTexHasAlpha);
  EXPECT_EQ(PixelAt(texture.image, 0, 0), (std::array<uint8_t, 4>{10, 20, 30, 7}));
  EXPECT_EQ(PixelAt(texture.image, 3, 0)[3], 255);
  EXPECT_EQ(PixelAt(texture.image, 4, 0)[3], 9);
  EXPECT_EQ(texture.image.Level(1)[0], 40);

  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  for (const Case& c :
       {Case{"no levels", 24, 0}, Case{"15 levels", 24, 15}, Case{"15 alpha planes", 28, 15},
        Case{"zero width", 8, 0}, Case{"too wide", 8, 16385}, Case{"level before the table", 32, 8},
        Case{"level past the end", 32, 0xFFFFFF00u},
        Case{"level longer than the file", 36, 0x7FFFFFFFu},
        Case{"second level past the end", 40, static_cast<uint32_t>(good.size())},
        Case{"alpha plane past the end", 148, 0xFFFFFFFFu},
        Case{"stored size beyond the levels", 16, 1u << 20}}) {
    std::vector<uint8_t> bad = good;
    std::memcpy(&bad[c.at], &c.value, 4);
    Texture broken("data\\c.tex", kTexCpuAsLoaded);
    EXPECT_FALSE(broken.LoadFromMemory(bad)) << c.what;
  }
  // Cut anywhere, it fails or reads only what is there.
  for (size_t size : {size_t{0}, size_t{255}, size_t{256}, good.size() - 1}) {
    Texture cut("data\\c.tex", kTexCpuAsLoaded);
    EXPECT_FALSE(cut.LoadFromMemory(std::span(good).first(size))) << size;
  }
}

// Damaged picture files of every kind fail the load (the cache then falls back); small and
// odd-sized but sound ones load.
TEST_F(TextureTest, DamagedPicturesFailSoundOnesLoad) {
  Start();
  const std::vector<uint8_t> png = Picture(
      16, 16, [](int, int) { return kRed; }, "png");
  const std::vector<uint8_t> jpg = Picture(
      16, 16, [](int, int) { return kRed; }, "jpg");
  // A 2x2 uncompressed true-colour TGA, bottom-up, 32 bits a pixel.
  std::vector<uint8_t> tga{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8};
  for (int i = 0; i < 4; ++i) tga.insert(tga.end(), {0, 0, 255, 255});
  // The version 2 footer (no extension or developer areas), which the toolkit's reader wants.
  const std::string footer("\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0", 26);
  tga.insert(tga.end(), footer.begin(), footer.end());
  const std::vector<uint8_t> dds = WriteDds(SolidRgbaPicture(8, 8, {1, 2, 3, 4}));
  for (const std::vector<uint8_t>* good :
       {&png, &jpg, static_cast<const std::vector<uint8_t>*>(&tga), &dds}) {
    Texture texture("data\\t", kTexCpuAsLoaded);
    EXPECT_TRUE(texture.LoadFromMemory(*good)) << good->size();
  }
  Texture targa("data\\t.tga", kTexCpuAsLoaded);
  ASSERT_TRUE(targa.LoadFromMemory(tga));
  EXPECT_EQ(PixelAt(targa.image, 1, 1), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  auto corrupt = [](std::vector<uint8_t> bytes, size_t at) {
    bytes[at] ^= 0xFF;
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c :
       {Case{"empty", {}}, Case{"png cut", {png.begin(), png.begin() + 40}},
        Case{"png header", corrupt(png, 1)},
        Case{"tga header only", {tga.begin(), tga.begin() + 18}},
        Case{"dds cut", {dds.begin(), dds.end() - 1}}, Case{"dds header", corrupt(dds, 0)}}) {
    Texture texture("data\\t", kTexCpuAsLoaded);
    EXPECT_FALSE(texture.LoadFromMemory(c.bytes)) << c.what;
  }
  // Block-compressed data whose size is no power of two (nor a whole number of blocks) goes
  // to the GPU at its own size, its mips made from the decoded picture.
  ScratchImage bc;
  ASSERT_TRUE(bc.Initialize(pf::kBC1Unorm, 6, 10));
  Texture odd("data\\odd.dds", 0);
  ASSERT_TRUE(odd.LoadFromMemory(WriteDds(bc)));
  ASSERT_TRUE(odd.PrepareForGpu());
  EXPECT_EQ(odd.width, 8u);
  EXPECT_EQ(odd.height, 16u);
  EXPECT_EQ(odd.format, pf::kBC1Unorm);
  EXPECT_EQ(odd.mipLevels, 5u);
}

// A rendered picture becomes a texture: read back, then prepared like a loaded one.
TEST_F(TextureTest, LoadFromGpuTexture) {
  Start();
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR8G8B8A8Unorm;
  desc.width = 4;
  desc.height = 2;
  desc.bindings = gpu::kBindShaderResource;
  gpu::Texture source = gpu::CreateTexture(desc);
  std::vector<uint8_t> pixels(4 * 2 * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(gpu::WritePixels(source, 0, 0, 4, 2, std::as_bytes(std::span(pixels))));
  const gpu::View view = gpu::View::Create(source, gpu::ViewKind::kShaderResource, desc.format);

  Texture copy("rendered", 0);
  copy.LoadFromGpuTexture(view, kTexCpuRgba);
  ASSERT_EQ(copy.image.width(), 4u);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), copy.image.Level(0).begin()));
  Texture opaque("rendered", 0);
  opaque.LoadFromGpuTexture(view, kTexCpuRgba | kTexOpaqueHint);
  EXPECT_EQ(PixelAt(opaque.image, 0, 0)[3], 255);
  Texture shown("rendered", 0);
  shown.LoadFromGpuTexture(view, kTexUncompressed);
  ASSERT_NE(shown.view, nullptr);
  EXPECT_EQ(shown.view->Width(), 4u);
  EXPECT_EQ(shown.view->Height(), 4u) << "made a power of two";
}

// Every well-known texture of the data library loads from its own file.
TEST_F(TextureTest, DefaultTexturesComeFromTheDataLibrary) {
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  Start(false);
  std::map<Texture*, int> entries;
  for (int i = 0; i < kDefaultTextureCount; ++i) {
    Texture* texture = GetDefaultTexture(i);
    ASSERT_NE(texture, nullptr) << i;
    const DefaultTextureEntry& entry = GetDefaultTextureEntry(i);
    EXPECT_TRUE(texture->loadFlags & kTexFromFile) << entry.path;
    // CPU-only entries keep their picture and make no view.
    EXPECT_EQ(texture->view != nullptr, !(entry.loadFlags & kTexCpuRgba)) << entry.path;
    EXPECT_EQ(texture->image.IsEmpty(), !(entry.loadFlags & kTexCpuRgba)) << entry.path;
    ++entries[texture];
  }
  // The registry's reference and one of the table's for each entry (two entries share a
  // file twice).
  for (auto [texture, count] : entries)
    EXPECT_EQ(texture->refCount(), 1 + count) << texture->name();
  EXPECT_EQ(entries.size(), size_t{kDefaultTextureCount - 2});
  EXPECT_EQ(GetDefaultTexture(3), GetTexture("data\\default\\default_white.dds", 0));
  EXPECT_EQ(GetDefaultTexture(47), nullptr);
  EXPECT_EQ(GetDefaultTexture(-1), nullptr);
}

// Without the fallback picture a failed load ends the program with its message, after the
// fatal-error path (recovery copy, message) has run.
using TextureDeathTest = TextureTest;
TEST_F(TextureDeathTest, MissingFallbackIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Start(false);
  EXPECT_EXIT(
      {
        SetFatalErrorHandler([](const std::string& text) {
          std::fprintf(stderr, "recovery copy written; %s\n", text.c_str());
        });
        GetTexture("data\\textures\\none.png", kTexCpuRgba);
      },
      ::testing::ExitedWithCode(1),
      "recovery copy written; Error opening data.default.default\\.dds");
}

}  // namespace
}  // namespace caldrix
