/*
 * Checks that a copied bitmap is opaque and outlives its source, and that a numbered bitmap
 * resource comes back as an image, or as an empty one when its file is damaged or absent.
 */
#include "ui/imageconversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image.h"
#include "uilibrary.h"

namespace caldrix {
namespace {

class ImageConversionsTest : public test::UiLibrary {};

TEST_F(ImageConversionsTest, CopiesAreOpaqueAndIndependentOfTheirSource) {
  platform::Image copies[2];
  {
    platform::Image source(3, 2);
    // Alpha 0 here and 128 below must both become 255 with the colour bytes untouched, neither
    // blended nor cleared.
    source.SetPixel(0, 0, {10, 20, 30, 0});
    source.SetPixel(2, 1, {200, 100, 50, 128});
    copies[0] = CopyFromBitmap(source);
    copies[1] = CopyFromBitmap(source);
    source.SetPixel(0, 0, {1, 1, 1, 1});  // the source changes, then goes
  }
  for (const platform::Image& copy : copies) {
    ASSERT_EQ(copy.size(), (platform::Size{3, 2}));
    EXPECT_EQ(copy.Pixel(0, 0), (platform::Color{10, 20, 30, 255}));
    EXPECT_EQ(copy.Pixel(2, 1), (platform::Color{200, 100, 50, 255}));
    EXPECT_EQ(copy.Pixel(1, 1), (platform::Color{0, 0, 0, 255}));
  }
  EXPECT_TRUE(CopyFromBitmap(platform::Image()).IsEmpty());
}

TEST_F(ImageConversionsTest, BitmapResourcesLoadOrGiveNothing) {
  platform::Image red(4, 5);
  red.Fill({255, 0, 0, 255});
  const std::vector<uint8_t> png = red.Encode("png");
  Put("data/ui/bitmaps/7001.png", std::string(png.begin(), png.end()));
  // A PNG signature and header chunk take 33 bytes, so 30 bytes end inside the header's checksum.
  Put("data/ui/bitmaps/7002.png", std::string(png.begin(), png.begin() + 30));  // cut short
  Put("data/ui/bitmaps/7003.png", "");
  Start();
  const platform::Image loaded = LoadBitmapResource(7001);
  ASSERT_EQ(loaded.size(), (platform::Size{4, 5}));
  EXPECT_EQ(loaded.Pixel(3, 4), (platform::Color{255, 0, 0, 255}));
  // 7002 is cut short, 7003 is empty and 7004 was not put there; each gives an empty image.
  for (int id : {7002, 7003, 7004}) EXPECT_TRUE(LoadBitmapResource(id).IsEmpty()) << id;
}

}  // namespace
}  // namespace caldrix
