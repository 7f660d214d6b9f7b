/*
 * Translates between texture names with '*'-separated fields and the TextureSpec struct, and turns
 * a name into display text. Parsing splits the relative name at its stars, takes the second field
 * as the kind and fills in the members which that kind uses, leaving the rest at their defaults.
 * Formatting writes numbers in forms the readers here accept: colours behind a 'C', tints and
 * adjustments as plain decimals. The description parses first and works from the result. No state
 * is kept between calls.
 */
#include "render/textures/texturespec.h"

#include <algorithm>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/datapaths.h"
#include "persist/tintedtexturename.h"

namespace caldrix {

namespace {

// Reads like the C library's decimal conversion: leading blanks, a sign, then digits up to
// the first other character (none: 0). Kept to 64 bits with wrap-around; callers take the low
// 32 bits, so "4294967276" and "-20" read alike.
int64_t ReadDecimal64(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // Either sign is stepped over, but just '-' makes the number negative.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  // Negating in unsigned arithmetic wraps instead of overflowing: "-20" becomes 2^64 - 20, whose
  // low 32 bits are 4294967276.
  return static_cast<int64_t>(negative ? 0 - value : value);
}

int32_t ReadInt32(std::string_view text) {
  return static_cast<int32_t>(static_cast<uint32_t>(ReadDecimal64(text)));
}

// Narrowing comes before clamping. "4294967276" turns into -20 and stays -20; clamped as a 64-bit
// value it would end up as 100.
int32_t ReadAdjustment(std::string_view text) { return std::clamp(ReadInt32(text), -100, 100); }

// A tint: "C<packed>" as a colour field, or the packed number itself, the form the tint is
// written in (read as an older 0xRRGGBB colour it would come back with red and blue swapped).
uint32_t ReadTint(std::string_view text) {
  if (!text.empty() && text[0] == 'C') {
    const uint32_t packed = static_cast<uint32_t>(ReadDecimal64(text.substr(1)));
    return packed ? packed | 0xFF000000u : 0;
  }
  // The plain form keeps its alpha bits as written, since FormatTextureSpec writes the tint with
  // all 32 bits.
  return static_cast<uint32_t>(ReadDecimal64(text));
}

// "C<packed>" (alpha forced opaque unless 0), or the older plain 0xRRGGBB number.
uint32_t ReadColour(std::string_view text) {
  if (!text.empty() && text[0] == 'C') {
    const uint32_t packed = static_cast<uint32_t>(ReadDecimal64(text.substr(1)));
    return packed ? packed | 0xFF000000u : 0;
  }
  const uint32_t rgb = static_cast<uint32_t>(ReadDecimal64(text));
  if (rgb == 0) return 0;
  // Swaps the outer bytes and makes the colour opaque: 0x336699 becomes 0xFF996633.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16 | 0xFF000000u;
}

// The fields are views into `text`, which must outlive them. Empty text gives one empty field, and
// a leading star gives an empty first field, so the kind sits at index 1 with or without a path.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t star = text.find('*', start);
    fields.push_back(text.substr(start, star == std::string_view::npos ? star : star - start));
    if (star == std::string_view::npos) break;
    start = star + 1;
  }
  return fields;
}

std::string FillNumbers(std::string text, std::initializer_list<int64_t> values) {
  for (int64_t value : values) text = FillNumberPlaceholder(text, value);
  return text;
}

}  // namespace

TextureSpec ParseTextureSpec(std::string_view textureName) {
  TextureSpec look;
  const std::string relative = MakeRelativeDataPath(textureName);
  look.name = MakeRelativeDataPath(SplitResourcePath(textureName));
  const std::vector<std::string_view> fields = SplitFields(relative);
  if (fields.size() >= 2) {
    const int32_t kind = ReadInt32(fields[1]);
    // The field count must match exactly. "*0*C255*1" has four fields, so it falls through and
    // stays a picture.
    if (kind == kTextureSolidColour && fields.size() == 3) {
      look.kind = kTextureSolidColour;
      look.name.clear();
      look.colour = ReadColour(fields[2]);
      return look;
    }
    if (kind == kTextureGradient && fields.size() == 4) {
      look.kind = kTextureGradient;
      look.name.clear();
      look.gradientColour1 = ReadColour(fields[2]);
      look.gradientColour2 = ReadColour(fields[3]);
      return look;
    }
    if (kind == kTexturePicture && fields.size() >= 6) {
      look.brightness = ReadAdjustment(fields[2]);
      look.contrast = ReadAdjustment(fields[3]);
      look.saturation = ReadAdjustment(fields[4]);
      look.hue = ReadAdjustment(fields[5]);
      if (fields.size() == 7) look.tint = ReadTint(fields[6]);
    } else if (kind != kTextureSolidColour && kind != kTextureGradient && kind != kTexturePicture) {
      return look;  // an unknown kind: the picture, untinted
    }
  }
  // An explicit tint wins; a missing or zero one falls back to the tint in the file name.
  if (look.tint == 0) look.tint = ParseTintedTextureName(look.name);
  return look;
}

std::string FormatTextureSpec(const TextureSpec& look) {
  // Fields already in the name are cut off, so that a second set is not appended behind them.
  const std::string name = look.name.substr(0, look.name.find('*'));
  if (look.kind == kTextureSolidColour) return StringPrintf("*%d*C%u", 0, look.colour);
  if (look.kind == kTextureGradient)
    return StringPrintf("*%d*C%u*C%u", 1, look.gradientColour1, look.gradientColour2);
  // One non-zero value is enough to write all the fields, because the parser finds them by
  // position. Brightness -20 alone gives "<name>*2*4294967276*0*0*0*0", which ReadInt32 turns back
  // into -20.
  if (look.brightness || look.contrast || look.saturation || look.hue || look.tint)
    return StringPrintf("%s*%d*%u*%u*%d*%d*%u", name.c_str(), 2,
                        static_cast<uint32_t>(look.brightness),
                        static_cast<uint32_t>(look.contrast), look.saturation, look.hue, look.tint);
  return name;
}

std::string DescribeTextureSpec(std::string_view textureName) {
  const TextureSpec look = ParseTextureSpec(textureName);
  auto channel = [](uint32_t colour, int shift) {
    return static_cast<int64_t>((colour >> shift) & 0xFF);
  };
  switch (look.kind) {
    case kTextureSolidColour:
      return FillNumbers(GetResString(10252), {channel(look.colour, 0), channel(look.colour, 8),
                                               channel(look.colour, 16)});
    case kTextureGradient:
      return FillNumbers(GetResString(10253),
                         {channel(look.gradientColour1, 0), channel(look.gradientColour1, 8),
                          channel(look.gradientColour1, 16), channel(look.gradientColour2, 0),
                          channel(look.gradientColour2, 8), channel(look.gradientColour2, 16)});
    case kTexturePicture:
      return look.name;
    default:
      return {};
  }
}

}  // namespace caldrix
