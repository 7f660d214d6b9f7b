/*
 * Checks the text form of a texture look, in which fields are separated by `*`, through parsing,
 * formatting and describing. A table pairs each input string with the look it should give and the
 * string that look should format to. Both directions run on the same row, so a parse error can
 * also show up as a formatting failure. Strings whose kind or field count doesn't fit fall back to
 * a plain picture named by the part before the first `*`.
 */
#include "render/textures/texturespec.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/stringtable.h"

namespace caldrix {
namespace {

// Sets nothing but the name, so a comparison with the result also checks that parsing left the
// other fields at their defaults.
TextureSpec Picture(std::string name) {
  TextureSpec look;
  look.name = std::move(name);
  return look;
}

// The names of the texture choosers, colour and gradient dialogs: each parses to its look and
// that look formats to the expected name.
TEST(TextureSpecTest, NamesParseAndFormatBack) {
  struct Case {
    const char* what;
    const char* name;
    TextureSpec look;
    // Differs from `name` where several spellings share one look: `*0*C255` comes back as
    // `*0*C4278190335`.
    const char* formatted;
  };
  TextureSpec red;
  red.kind = kTextureSolidColour;
  // Red is the lowest byte and alpha the highest. The form without `C` has red and blue the other
  // way round, so `*0*255` gives blue.
  red.colour = 0xFF0000FF;
  TextureSpec blue = red;
  blue.colour = 0xFFFF0000;
  TextureSpec clear = red;
  // Zero stays fully transparent, whereas a nonzero colour with zero alpha, such as `C255`,
  // becomes opaque.
  clear.colour = 0;
  TextureSpec gradient;
  gradient.kind = kTextureGradient;
  gradient.gradientColour1 = 0xFF000001;
  gradient.gradientColour2 = 0xFF000002;
  TextureSpec brighter = Picture("wall.jpg");
  brighter.brightness = 10;
  TextureSpec darker = Picture("wall.jpg");
  // Formatted as unsigned 32-bit: 4294967296 - 20 = 4294967276.
  darker.brightness = -20;
  TextureSpec clamped = Picture("wall.jpg");
  clamped.brightness = 100;
  clamped.contrast = -100;
  TextureSpec tinted = Picture("data\\stone.jpg");
  tinted.hue = 5;
  tinted.tint = 0xFF112233;
  TextureSpec fileTint = Picture("stone_$T336699.jpg");
  // The digits in the name run red, green, blue, so 336699 packs to 0xFF996633 with red 0x33
  // lowest. The name keeps its suffix.
  fileTint.tint = 0xFF996633;
  const Case cases[] = {
      {"opaque red", "*0*C4278190335", red, "*0*C4278190335"},
      {"older colour form", "*0*255", blue, "*0*C4294901760"},
      {"transparent black", "*0*C0", clear, "*0*C0"},
      {"colour without alpha made opaque", "*0*C255", red, "*0*C4278190335"},
      {"gradient", "*1*C1*C2", gradient, "*1*C4278190081*C4278190082"},
      {"four fields of kind 0: a picture with an empty name", "*0*C1*C2", Picture(""), ""},
      {"picture with adjustments", "wall.jpg*2*10*0*0*0", brighter, "wall.jpg*2*10*0*0*0*0"},
      {"negative adjustment as unsigned", "wall.jpg*2*4294967276*0*0*0*0", darker,
       "wall.jpg*2*4294967276*0*0*0*0"},
      {"negative adjustment as signed", "wall.jpg*2*-20*0*0*0", darker,
       "wall.jpg*2*4294967276*0*0*0*0"},
      {"adjustments clamped", "wall.jpg*2*500*-300*0*0", clamped,
       "wall.jpg*2*100*4294967196*0*0*0"},
      {"explicit tint", "data\\stone.jpg*2*0*0*0*5*C4279312947", tinted,
       "data\\stone.jpg*2*0*0*0*5*4279312947"},
      // The tint is written as its packed number, and read back as that number.
      {"tint as written", "data\\stone.jpg*2*0*0*0*5*4279312947", tinted,
       "data\\stone.jpg*2*0*0*0*5*4279312947"},
      {"kind 2 with too few fields", "wall.jpg*2*10", Picture("wall.jpg"), "wall.jpg"},
      {"unknown kind", "wall.jpg*7*1*2*3*4", Picture("wall.jpg"), "wall.jpg"},
      {"kind that is no number", "wall.jpg*x*1*2*3*4", Picture("wall.jpg"), "wall.jpg"},
      {"plain picture", "data\\plant\\rose.png", Picture("data\\plant\\rose.png"),
       "data\\plant\\rose.png"},
      {"tinted file name", "stone_$T336699.jpg", fileTint,
       "stone_$T336699.jpg*2*0*0*0*0*4288243251"},
      {"tinted name of another extension", "stone_$T336699.png", Picture("stone_$T336699.png"),
       "stone_$T336699.png"},
      {"forward slashes", "data/plant/rose.png", Picture("data\\plant\\rose.png"),
       "data\\plant\\rose.png"},
  };
  for (const Case& c : cases) {
    const TextureSpec look = ParseTextureSpec(c.name);
    EXPECT_EQ(look, c.look) << c.what;
    EXPECT_EQ(FormatTextureSpec(look), c.formatted) << c.what;
    // What is formatted parses back to the same look.
    EXPECT_EQ(ParseTextureSpec(FormatTextureSpec(look)), look) << c.what;
  }
}

TEST(TextureSpecTest, Descriptions) {
  LoadStringTable(CALDRIX_SOURCE_DIR);
  // 4278255360 is 0xFF00FF00, so only green is set.
  EXPECT_EQ(DescribeTextureSpec("*0*C4278255360"), "Barva R=0, G=255, B=0");
  EXPECT_EQ(DescribeTextureSpec("*1*C4278190335*C4294901760"), "Gradient 255,0,0 - 0,0,255");
  // The adjustments are left out of a picture's description.
  EXPECT_EQ(DescribeTextureSpec("wall.jpg*2*10*0*0*0"), "wall.jpg");
}

}  // namespace
}  // namespace caldrix
