#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace caldrix {

// Kinds of texture a texture name can stand for.
inline constexpr int32_t kTextureSolidColour = 0;
inline constexpr int32_t kTextureGradient = 1;
inline constexpr int32_t kTexturePicture = 2;

// A texture name taken apart. A name is a data path, optionally followed by fields separated
// by '*' that turn it into a solid colour ("*0*C<colour>"), a two-colour gradient
// ("*1*C<colour>*C<colour>") or a picture with colour adjustments and a tint
// ("<path>*2*<brightness>*<contrast>*<saturation>*<hue>[*<tint>]"). Colours are packed red in
// bits 0-7 up to alpha in bits 24-31.
struct TextureSpec {
  int32_t kind = kTexturePicture;
  std::string name;        // the file part (relative data path); empty for colours and gradients
  int32_t brightness = 0;  // each adjustment -100..100
  int32_t contrast = 0;
  int32_t saturation = 0;
  int32_t hue = 0;
  uint32_t tint = 0;  // 0: no tint
  uint32_t colour = 0;
  uint32_t gradientColour1 = 0;
  uint32_t gradientColour2 = 0xFFFFFFFF;

  friend bool operator==(const TextureSpec&, const TextureSpec&) = default;
};

// Never fails: a malformed suffix leaves a picture named by the text before the first '*'.
// A picture without an explicit tint takes the tint of a tinted file name
// ("stone_$T336699.jpg").
TextureSpec ParseTextureSpec(std::string_view textureName);
// The texture name of a look; ParseTextureSpec gives the look back.
std::string FormatTextureSpec(const TextureSpec& look);
// What the texture chooser shows for a name: the colour's or the gradient's values (string
// table texts 10252 and 10253), or the picture's path.
std::string DescribeTextureSpec(std::string_view textureName);

}  // namespace caldrix
