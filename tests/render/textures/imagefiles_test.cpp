/*
 * Saves small pictures through the image file writers and reads the results back with the
 * platform's decoder, the DDS reader or the PDF reader, comparing pixels, sizes and the number of
 * files left in the folder. The file tests share a fixture that gives them a temporary folder, and
 * they call Start() before they touch a writer or the GPU. The remaining tests need no fixture:
 * they check fitting a picture into a box, the bounds of opaque pixels, flattening alpha onto a
 * colour and the conversion to a canvas image, mostly from tables of worked cases.
 */
#include "render/textures/imagefiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "persist/nativepath.h"
#include "platform/gpu.h"
#include "platform/image.h"
#include "platform/pdfdocument.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texutils.h"
#include "render/texturetest.h"
#include "support/unprivileged.h"

namespace caldrix {
namespace {

namespace pf = pixelformat;
namespace gpu = platform::gpu;

// R8G8B8A8 pixels in which every channel varies, so a swapped or dropped channel shows.
ScratchImage Fixture(uint32_t width, uint32_t height, bool opaque) {
  ScratchImage image;
  image.Initialize(pf::kR8G8B8A8Unorm, width, height);
  // The pointer runs through the level without a jump at row ends, so this relies on rows that
  // have no padding.
  uint8_t* p = image.Level(0).data();
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x, p += 4) {
      // Values wrap at 256. The translucent alpha runs 7, 38, 69 and so on, and reaches 255 at x =
      // 8, so a row mixes opaque and translucent pixels.
      p[0] = static_cast<uint8_t>(x * 9 + y);
      p[1] = static_cast<uint8_t>(y * 13 + 40);
      p[2] = static_cast<uint8_t>((x + y) * 5 + 90);
      p[3] = opaque ? 255 : static_cast<uint8_t>(x * 31 + 7);
    }
  return image;
}

// Works only for formats of 4 bytes a pixel, and only on the top level. The pointer leads into the
// picture and must not outlive it.
const uint8_t* At(const ScratchImage& image, uint32_t x, uint32_t y) {
  return image.Level(0).data() + y * image.RowPitch(0) + x * 4;
}

// gtest builds a new fixture object for each test, so tests do not see each other's files and the
// counts of directory entries below start from an empty folder.
class ImageFilesTest : public test::TextureLibrary {
 protected:
  // The savers are given the portable form of the path, while the checks open the same file by its
  // native path.
  std::string Target(const std::string& name) const {
    return PortableFromNative(dir.path() / name);
  }
  std::string Bytes(const std::string& name) const {
    return test::TempDir::Read(dir.path() / name);
  }

  test::TempDir dir;
};

// Each extension is written in its own format and reads back: Qt's readers for the toolkit's
// formats, ours for DDS. Lossless formats keep every byte.
TEST_F(ImageFilesTest, EveryExtensionRoundTrips) {
  Start();
  struct Case {
    const char* name;
    const char* magic;  // the file's first bytes
    bool keepsAlpha;
    int tolerance;  // 0: lossless
  };
  // Upper-case extensions stand beside lower-case ones to show that case does not matter in
  // choosing the format.
  const Case cases[] = {
      {"a.png", "\x89PNG", true, 0},
      {"a.PNG", "\x89PNG", true, 0},
      {"a.bmp", "BM", false, 0},
      {"a.dib", "BM", false, 0},
      // The toolkit's TIFF writer keeps alpha premultiplied, which rounds the colour of
      // translucent pixels: opaque pictures round-trip exactly.
      {"a.tif", "II*", false, 0},
      {"a.tiff", "II*", false, 0},
      {"a.tga", "", true, 0},
      {"a.jpg", "\xFF\xD8", false, 8},
      {"a.JPEG", "\xFF\xD8", false, 8},
  };
  const ScratchImage opaque = Fixture(37, 23, true), translucent = Fixture(37, 23, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Formats that lose alpha get the opaque picture, so the alpha of 255 they decode to still
    // matches the source.
    const ScratchImage& image = c.keepsAlpha ? translucent : opaque;
    ASSERT_TRUE(SaveImageByExtension(Target(c.name), image));
    const std::string bytes = Bytes(c.name);
    ASSERT_EQ(bytes.compare(0, std::strlen(c.magic), c.magic), 0);
    const platform::Image back = platform::Image::Decode(bytes.data(), bytes.size());
    ASSERT_EQ(back.width(), 37);
    ASSERT_EQ(back.height(), 23);
    int worst = 0, total = 0;
    for (uint32_t y = 0; y < 23; ++y)
      for (uint32_t x = 0; x < 37; ++x) {
        const uint8_t* want = At(image, x, y);
        const platform::Color got = back.Pixel(static_cast<int>(x), static_cast<int>(y));
        const int errors[4] = {std::abs(got.r - want[0]), std::abs(got.g - want[1]),
                               std::abs(got.b - want[2]), std::abs(got.a - want[3])};
        // The comma makes both updates part of the loop body: worst keeps the largest single error
        // and total sums them for the average.
        for (int e : errors) worst = std::max(worst, e), total += e;
      }
    // Lossless formats keep every byte; JPEG, its colour subsampled, stays close on average
    // and is written at a higher quality than the writer's default.
    if (c.tolerance == 0) {
      EXPECT_EQ(worst, 0);
    } else {
      // The average runs over 37 * 23 * 4 = 3404 channel values. Integer division drops the
      // fraction, so anything below 9 passes a tolerance of 8.
      EXPECT_LE(total / (37 * 23 * 4), c.tolerance);
      EXPECT_GT(bytes.size(), ImageToBitmapSource(image).Encode("jpg").size());
    }
  }
  // Nine cases give nine files. This needs a file system that tells a.png from a.PNG; otherwise
  // the second would replace the first.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 9)
      << "no temporary file is left beside the targets";
}

// DDS files hold B8G8R8A8: linear colour gamma-encoded for full-size pictures, the bytes as
// they are for previews; a requested size resamples.
TEST_F(ImageFilesTest, DdsFilesInBgraOrder) {
  Start();
  ScratchImage grey;
  grey.Initialize(pf::kR8G8B8A8Unorm, 4, 4);
  for (size_t i = 0; i < grey.Level(0).size(); i += 4) {
    uint8_t* p = grey.Level(0).data() + i;
    // Red, green and blue differ, so a file that kept R8G8B8A8 order would show in the checks
    // below.
    p[0] = 128, p[1] = 64, p[2] = 0, p[3] = 77;
  }
  // Linear colour in half floats: 0.5 and 0.25 with alpha 77 / 255.
  ScratchImage linear;
  // Four halves of 2 bytes make 8 bytes a pixel, hence the step of the loop.
  linear.Initialize(pf::kR16G16B16A16Float, 4, 4);
  for (size_t i = 0; i < linear.Level(0).size(); i += 8) {
    const uint16_t halves[4] = {FloatToHalf(128 / 255.0f), FloatToHalf(64 / 255.0f), 0,
                                FloatToHalf(77 / 255.0f)};
    std::memcpy(linear.Level(0).data() + i, halves, 8);
  }
  struct Case {
    const char* name;
    const ScratchImage* image;
    uint32_t size;
    bool srgb;
    uint8_t red, green;
  };
  // Size 0 keeps the picture's own size. The srgb flag changes only the linear picture: 128 / 255
  // = 0.502 encodes to 188 and 64 / 255 = 0.251 to 137, while the 8-bit picture keeps 128 and 64
  // with the flag on or off.
  const Case cases[] = {
      {"full.dds", &grey, 0, true, 128, 64},        {"preview.dds", &grey, 0, false, 128, 64},
      {"big.dds", &grey, 8, false, 128, 64},        {"whole.dds", &grey, 0, true, 128, 64},
      {"linear.dds", &linear, 0, true, 188, 137},   {"linearplain.dds", &linear, 0, false, 128, 64},
      {"linearbig.dds", &linear, 8, true, 188, 137}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This one case takes the route by extension and must give the same values as full.dds, which
    // asks for gamma encoding at full size.
    const bool byExtension = std::string(c.name) == "whole.dds";
    ASSERT_TRUE(byExtension ? SaveImageByExtension(Target(c.name), *c.image)
                            : SaveImageDds(Target(c.name), *c.image, c.size, c.size, c.srgb));
    const std::string bytes = Bytes(c.name);
    ScratchImage back;
    ASSERT_TRUE(
        ReadDds(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &back));
    EXPECT_EQ(back.format(), pf::kB8G8R8A8Unorm);
    EXPECT_EQ(back.width(), c.size ? c.size : 4u);
    // The picture is one flat colour, so resampling must not change it and any pixel will do. The
    // bytes are in B, G, R, A order: p[2] is red and p[0] is blue.
    const uint8_t* p = At(back, 1, 1);
    // One step of slack covers rounding in the gamma curve and the resampling. Alpha is compared
    // exactly because it is never gamma-encoded.
    EXPECT_NEAR(p[2], c.red, 1);
    EXPECT_NEAR(p[1], c.green, 1);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[3], 77);
  }
}

// The ".pdf" branch gives one page 96 pixels to the inch holding the picture.
TEST_F(ImageFilesTest, PdfFilesHoldThePicture) {
  Start();
  ASSERT_TRUE(SaveImageByExtension(Target("view.pdf"), Fixture(960, 480, true)));
  platform::PdfStatus status;
  std::unique_ptr<platform::PdfDocument> doc =
      platform::PdfDocument::Open((dir.path() / "view.pdf").string(), &status);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->PageCount(), 1);
  // PDF lengths are in points, 72 to the inch: 960 pixels / 96 = 10 inches = 720 points, and 480
  // pixels give 360.
  EXPECT_DOUBLE_EQ(doc->PageWidth(0), 720);
  EXPECT_DOUBLE_EQ(doc->PageHeight(0), 360);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A refusal must return false and also leave nothing on disk, which the count of directory entries
// further down confirms for the whole run of refused names.
TEST_F(ImageFilesTest, RefusedTargetsWriteNothing) {
  Start();
  const ScratchImage image = Fixture(4, 4, true);
  EXPECT_FALSE(SaveImageByExtension(Target("package.cxt"), image));
  EXPECT_FALSE(SaveImageByExtension(Target("package.CXT"), image));
  EXPECT_FALSE(SaveImageByExtension(Target("picture.xyz"), image));
  EXPECT_FALSE(SaveImageByExtension(Target("noextension"), image));
  EXPECT_FALSE(SaveImageByExtension(Target("empty.png"), ScratchImage()));
  EXPECT_FALSE(SaveImageDds(Target("empty.dds"), ScratchImage(), 0, 0, true));
  ScratchImage wide;
  wide.Initialize(pf::kR16G16B16A16Float, 4, 4);
  // Half-float pixels are refused for PNG, although the DDS writer takes them.
  EXPECT_FALSE(SaveImageByExtension(Target("float.png"), wide));
  // Block-compressed pictures go to DDS files as they are, at their own size only.
  ScratchImage compressed;
  ASSERT_TRUE(CompressPicture(Fixture(8, 8, false), pf::kBC3Unorm, &compressed));
  // The blocks are stored without being decoded, so a request for 16 x 16 from an 8 x 8 picture
  // cannot be met.
  EXPECT_FALSE(SaveImageDds(Target("bc3big.dds"), compressed, 16, 16, false));
  EXPECT_FALSE(SaveImageByExtension(Target("bc3.png"), compressed));
  ASSERT_TRUE(SaveImageByExtension(Target("bc3.dds"), compressed));
  const std::string bc3 = Bytes("bc3.dds");
  ScratchImage back;
  ASSERT_TRUE(ReadDds(std::span(reinterpret_cast<const uint8_t*>(bc3.data()), bc3.size()), &back));
  EXPECT_EQ(back.format(), pf::kBC3Unorm);
  EXPECT_TRUE(std::equal(back.pixels().begin(), back.pixels().end(), compressed.pixels().begin()));
  // A file stands where the folder would be made.
  dir.Write("file", "x");
  EXPECT_FALSE(SaveImageByExtension(Target("file/inside.png"), image));
  // The two entries are bc3.dds and the plain file named "file"; the refused saves added none.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  // Missing folders are made.
  EXPECT_TRUE(SaveImageByExtension(Target("new/folder/a.bmp"), image));
  // Sides of one pixel write and read back.
  EXPECT_TRUE(SaveImageByExtension(Target("one.png"), Fixture(1, 1, false)));
  EXPECT_TRUE(SaveImageByExtension(Target("one.dds"), Fixture(1, 1, false)));
}

// The folder is made read-only, so no new file can be created in it, and the save must fail with
// the existing picture untouched.
TEST_F(ImageFilesTest, FailedWriteLeavesTheOldFile) {
  Start();
  const auto old = dir.Write("locked/old.bmp", "old picture");
  std::filesystem::permissions(
      old.parent_path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const ScratchImage image = Fixture(4, 4, true);
  const std::string target = Target("locked/old.bmp");
  // A superuser is not held back by permission bits, so the save has to run without privileges. A
  // result of 0 is the false of a refused save; 77 reports that the privileges could not be
  // dropped.
  const int code = test::RunUnprivileged([&] { return SaveImageByExtension(target, image); });
  // Restored before the skip below can return early, since removing the folder's contents needs
  // write permission.
  std::filesystem::permissions(old.parent_path(), std::filesystem::perms::owner_all);
  if (code == 77) GTEST_SKIP() << "could not drop privileges";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Bytes("locked/old.bmp"), "old picture");
  // Only old.bmp may remain: a temporary file left beside it would make the count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(old.parent_path()), {}), 1);
}

// A read-back with force-opaque has alpha 255 everywhere, even where the texture holds 0.
TEST_F(ImageFilesTest, ReadBackForcedOpaque) {
  Start();
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR8G8B8A8Unorm;
  desc.width = 5;
  desc.height = 3;
  desc.bindings = gpu::kBindShaderResource;
  gpu::Texture source = gpu::CreateTexture(desc);
  std::vector<uint8_t> pixels(5 * 3 * 4, 0);
  ASSERT_TRUE(gpu::WritePixels(source, 0, 0, 5, 3, std::as_bytes(std::span(pixels))));
  const gpu::View view = gpu::View::Create(source, gpu::ViewKind::kShaderResource, desc.format);
  const ScratchImage opaque = ReadBackTexture(view, true, "test");
  ASSERT_EQ(opaque.width(), 5u);
  // Starts at byte 3 and steps by 4, so it visits the alpha bytes alone.
  for (size_t i = 3; i < opaque.Level(0).size(); i += 4) ASSERT_EQ(opaque.Level(0)[i], 255);
  // The same view without the flag returns the stored 0, which shows that the 255 came from the
  // read-back and not from the texture.
  EXPECT_EQ(ReadBackTexture(view, false, "test").Level(0)[3], 0);

  // A format the read-back does not take gives an empty picture and one log line.
  desc.format = gpu::Format::kR32Float;
  // The description is reused with only its format changed, so size and bindings cannot be the
  // reason for the refusal.
  gpu::Texture single = gpu::CreateTexture(desc);
  const gpu::View singleView =
      gpu::View::Create(single, gpu::ViewKind::kShaderResource, desc.format);
  // Capturing starts after the texture and view exist, so the count covers the read-back alone.
  // The name passed as the third argument must appear in the line.
  LogCapture log;
  EXPECT_TRUE(ReadBackTexture(singleView, true, "odd").IsEmpty());
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("odd"));
}

TEST(ImageFitTest, FitsIntoTheBoxOnTransparentBands) {
  struct Case {
    uint32_t imageWidth, imageHeight, boxWidth, boxHeight;
    float aspect;
    uint32_t left, top, width, height;  // the picture's place in the box
  };
  // The aspect argument decides the shape, not the pixel counts. With aspect 2 in 800 x 600 the
  // picture is 800 wide and 800 / 2 = 400 high, leaving (600 - 400) / 2 = 100 rows above and
  // below. The 7 x 3 picture with aspect 1 fills its 1 x 1 box.
  const Case cases[] = {
      {200, 100, 800, 600, 2.0f, 0, 100, 800, 400},
      {100, 200, 600, 600, 0.5f, 150, 0, 300, 600},
      {64, 64, 300, 300, 1.0f, 0, 0, 300, 300},
      {7, 3, 1, 1, 1.0f, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxWidth * 1000 + c.boxHeight);
    ScratchImage image;
    image.Initialize(pf::kR8G8B8A8Unorm, c.imageWidth, c.imageHeight);
    // Fills alpha along with the colour, so alpha 200 marks the picture and 0 marks a band.
    std::fill(image.Level(0).begin(), image.Level(0).end(), uint8_t{200});
    const ScratchImage fitted = ResizeImageToFit(image, c.boxWidth, c.boxHeight, c.aspect);
    ASSERT_EQ(fitted.width(), c.boxWidth);
    ASSERT_EQ(fitted.height(), c.boxHeight);
    EXPECT_EQ(fitted.format(), pf::kR8G8B8A8Unorm);
    EXPECT_EQ(At(fitted, c.left, c.top)[3], 200);
    EXPECT_EQ(At(fitted, c.left + c.width - 1, c.top + c.height - 1)[3], 200);
    // The check also keeps c.top - 1 from wrapping, since the coordinates are unsigned.
    if (c.top > 0) {
      EXPECT_EQ(At(fitted, c.left, c.top - 1)[3], 0);
      EXPECT_EQ(At(fitted, c.left, c.top + c.height)[3], 0);
    }
    if (c.left > 0) {
      EXPECT_EQ(At(fitted, c.left - 1, c.top)[3], 0);
    }
  }
}

TEST(ImageFitTest, RefusesWhatCannotFit) {
  ScratchImage image;
  image.Initialize(pf::kR8G8B8A8Unorm, 4, 4);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The last two are finite and positive, but one side would shrink to far less than a pixel: 600
  // * 1e-12 wide or 800 / 1e12 high.
  for (float aspect : {0.0f, -1.0f, inf, nan, 1e-12f, 1e12f})
    EXPECT_TRUE(ResizeImageToFit(image, 800, 600, aspect).IsEmpty()) << aspect;
  EXPECT_TRUE(ResizeImageToFit(image, 0, 600, 1.0f).IsEmpty());
  EXPECT_TRUE(ResizeImageToFit(ScratchImage(), 800, 600, 1.0f).IsEmpty());
  EXPECT_EQ(FitSizeIntoBox(800, 600, 2.0f), (platform::Size{800, 400}));
}

TEST(OpaqueBoundsTest, WidenedBoxOfTheOpaquePixels) {
  struct Case {
    int width, height;
    std::vector<std::pair<int, int>> opaque;
    platform::Rect bounds;
  };
  // Bounds are left, top, right, bottom. The pair (10, 20) and (80, 60) grows by 8 on each side to
  // 2, 12, 88, 68, whereas the lone pixel at (50, 50) grows by 16 to 34 and 66. Results are cut
  // off at the picture's edges, as the two corner pixels show. With no opaque pixel the result is
  // the 16 x 16 square at the bottom right, and a picture 2 wide gives an empty box.
  const Case cases[] = {
      {100, 100, {}, {84, 84, 100, 100}},
      {2, 50, {{1, 1}}, {0, 0, 0, 0}},
      {100, 100, {{50, 50}}, {34, 34, 66, 66}},
      {100, 100, {{10, 20}, {80, 60}}, {2, 12, 88, 68}},
      {100, 100, {{0, 0}, {99, 99}}, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    // Rows are 3 pixels longer than the picture, so code that took the width for the stride would
    // find the pixels in the wrong place. The background is white with alpha 0 and the marked
    // pixels are black with alpha 1: the lowest non-zero alpha already counts as opaque, and
    // colour plays no part.
    std::vector<uint32_t> pixels(static_cast<size_t>(c.width + 3) * c.height, 0x00FFFFFFu);
    for (auto [x, y] : c.opaque) pixels[static_cast<size_t>(y) * (c.width + 3) + x] = 0x01000000u;
    EXPECT_EQ(GetOpaqueBounds(pixels.data(), c.width, c.height, c.width + 3), c.bounds)
        << c.width << "x" << c.height << " with " << c.opaque.size();
  }
}

TEST(FlattenAlphaTest, BlendsOverTheColour) {
  struct Case {
    uint8_t pixel[4];
    uint32_t colour;
    uint8_t out[3];
  };
  // The colour holds red in its lowest byte, so 0x00332211 gives red 0x11 and blue 0x33. Alpha 128
  // over black turns 100 into 100 * 128 / 255 = 50. Alpha 51 is one fifth: green is 255 from both
  // sides and stays 255, and blue becomes 100 / 5 = 20.
  const Case cases[] = {
      {{200, 100, 0, 255}, 0x00FFFFFF, {200, 100, 0}},
      {{200, 100, 0, 0}, 0x00332211, {0x11, 0x22, 0x33}},
      {{255, 0, 100, 128}, 0x00000000, {128, 0, 50}},
      {{0, 255, 100, 51}, 0x0000FF00, {0, 255, 20}},
  };
  for (const Case& c : cases) {
    ScratchImage image;
    image.Initialize(pf::kR8G8B8A8Unorm, 1, 1);
    std::memcpy(image.Level(0).data(), c.pixel, 4);
    FlattenAlphaOntoColor(&image, c.colour);
    const uint8_t* p = image.Level(0).data();
    EXPECT_EQ(p[0], c.out[0]);
    EXPECT_EQ(p[1], c.out[1]);
    EXPECT_EQ(p[2], c.out[2]);
    // The result is opaque whatever alpha went in.
    EXPECT_EQ(p[3], 255);
  }
}

TEST(BitmapSourceTest, OpaqueCanvasImageInToolkitOrder) {
  const ScratchImage image = Fixture(3, 2, false);
  const platform::Image canvas = ImageToBitmapSource(image);
  ASSERT_EQ(canvas.width(), 3);
  // The source pixel here is translucent, with alpha 2 * 31 + 7 = 69. The canvas image must keep
  // its colour unblended, red 19 and blue 105, and only replace alpha with 255.
  const platform::Color p = canvas.Pixel(2, 1);
  EXPECT_EQ(p.r, At(image, 2, 1)[0]);
  EXPECT_EQ(p.b, At(image, 2, 1)[2]);
  EXPECT_EQ(p.a, 255);
  EXPECT_TRUE(ImageToBitmapSource(ScratchImage()).IsEmpty());
}

}  // namespace
}  // namespace caldrix
