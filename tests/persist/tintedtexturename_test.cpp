/*
 * Checks that a file name ending in _$T, six digits and .jpg yields an opaque tint and the name
 * without the mark, with the digits read as red, green, blue and returned with red lowest.
 */
#include "persist/tintedtexturename.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

TEST(TintedTextureNameTest, RecognisesTintedPictureNames) {
  struct Case {
    const char* name;
    uint32_t tint;
    const char* base;
  };
  const Case cases[] = {
      {"data\\textures\\stone_$T8040C0.jpg", 0xFFC04080u, "data\\textures\\stone.jpg"},
      {"stone_$T8040c0.JPG", 0xFFC04080u, "stone.JPG"},
      {"a_$Tzz1001.jpg", 0xFF011000u, "a.jpg"},  // a pair that is not hexadecimal reads as 0
      {"first_$T000000_$T112233.jpg", 0u, "first_$T000000_$T112233.jpg"},  // the first mark counts
      {"stone_$T8040C0.png", 0u, "stone_$T8040C0.png"},
      {"stone_$T8040C.jpg", 0u, "stone_$T8040C.jpg"},
      {"stone_$T8040C0.jpg.bak", 0u, "stone_$T8040C0.jpg.bak"},
      {"stone_$t8040C0.jpg", 0u, "stone_$t8040C0.jpg"},  // the mark is case-sensitive
      {"stone.jpg", 0u, "stone.jpg"},
      {"", 0u, ""},
  };
  for (const Case& c : cases) {
    // The starting text shows that the base name is written even when there is no tint; it then
    // equals the whole name.
    std::string base = "unchanged";
    EXPECT_EQ(ParseTintedTextureName(c.name, &base), c.tint) << c.name;
    EXPECT_EQ(base, c.base) << c.name;
  }
  // The base name is optional.
  EXPECT_EQ(ParseTintedTextureName("x_$T010203.jpg"), 0xFF030201u);
}

}  // namespace
}  // namespace caldrix
