#include "render/textures/cubetex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log.h"
#include "objects/resmgr.h"
#include "render/textures/ddsfile.h"
#include "render/texturetest.h"

namespace caldrix {
namespace {

namespace pf = pixelformat;
namespace gpu = platform::gpu;

std::string CubeBytesText(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

ScratchImage Cube(uint32_t format, uint32_t size, uint32_t mips) {
  ScratchImage image;
  EXPECT_TRUE(image.Initialize(format, size, size, mips, 6, true));
  return image;
}

class CubeTextureTest : public test::TextureLibrary {};

// The cache reads a cube map once, makes its GPU cube and lets the faces go; a missing or
// unreadable file gives the default cube map.
TEST_F(CubeTextureTest, TheCacheLoadsCubeMapsAndFallsBack) {
  Put("data/env/sky.dds", CubeBytesText(WriteDds(Cube(pf::kR8G8B8A8Unorm, 8, 4))));
  ScratchImage flat;
  ASSERT_TRUE(flat.Initialize(pf::kR8G8B8A8Unorm, 8, 8));
  Put("data/env/flat.dds", CubeBytesText(WriteDds(flat)));
  Start();
  CubeTexture* sky = GetCubeTexture("data\\env\\sky.dds", 0);
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->name(), "data\\env\\sky.dds");
  EXPECT_TRUE(sky->flags & kCubeLoaded);
  EXPECT_EQ(sky->width, 8u);
  EXPECT_EQ(sky->mipCount, 4u);
  ASSERT_NE(sky->view, nullptr);
  EXPECT_EQ(sky->view->GetFormat(), gpu::Format::kR8G8B8A8UnormSrgb);
  EXPECT_TRUE(sky->image.IsEmpty());
  EXPECT_EQ(GetCubeTexture("DATA\\ENV\\SKY.DDS", 0), sky);
  EXPECT_EQ(registries->cubeTextures().Count(), 1);

  for (const char* path : {"data\\env\\none.dds", "data\\env\\flat.dds"}) {
    LogCapture log;
    CubeTexture* fallback = GetCubeTexture(path, 0);
    ASSERT_NE(fallback, nullptr) << path;
    EXPECT_NE(fallback->view, nullptr) << path;
    EXPECT_EQ(fallback->name(), path);
    EXPECT_TRUE(
        log.Contains(std::string(path) + " not found, loading " + std::string(kDefaultCubePath)))
        << path;
  }
}

// With the float flag every format ends as packed float on the GPU, block-compressed faces
// decoded first.
TEST_F(CubeTextureTest, ToFloatConvertsEveryFormat) {
  Start();
  for (uint32_t format : {pf::kR8G8B8A8Unorm, pf::kB8G8R8A8Unorm, pf::kBC1Unorm, pf::kBC3Unorm,
                          pf::kR16G16B16A16Float, pf::kR11G11B10Float}) {
    CubeTexture cube("cube", kCubeToFloat);
    ASSERT_TRUE(cube.LoadFromMemory(WriteDds(Cube(format, 8, 2)))) << format;
    ASSERT_TRUE(cube.CreateView()) << format;
    EXPECT_EQ(cube.view->GetFormat(), gpu::Format::kR11G11B10Float) << format;
  }
}

// Anything but a readable cube map is refused and leaves the texture as it was.
TEST_F(CubeTextureTest, BadFilesAreRefused) {
  Start();
  const std::vector<uint8_t> good = WriteDds(Cube(pf::kBC1Unorm, 16, 3));
  CubeTexture cube("cube", 0);
  ASSERT_TRUE(cube.LoadFromMemory(good));
  ScratchImage flat;
  ASSERT_TRUE(flat.Initialize(pf::kBC1Unorm, 16, 16, 3));
  for (const std::vector<uint8_t>& bad :
       {std::vector<uint8_t>{}, std::vector<uint8_t>(good.begin(), good.end() - 1),
        std::vector<uint8_t>(good.begin(), good.begin() + 128), WriteDds(flat)}) {
    EXPECT_FALSE(cube.LoadFromMemory(bad)) << bad.size();
    EXPECT_EQ(cube.width, 16u);
    EXPECT_EQ(cube.mipCount, 3u);
  }
  ASSERT_TRUE(cube.CreateView());
  EXPECT_EQ(cube.view->GetFormat(), gpu::Format::kBC1UnormSrgb);
}

}  // namespace
}  // namespace caldrix
