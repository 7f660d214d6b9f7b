/*
 * Decodes and encodes block-compressed pictures, converts between pixel formats, resizes, builds
 * mip chains and packs small floats. The picture functions check the formats, build a local result
 * item by item and level by level, and move it to the caller only when it is complete, so source
 * and target may be the same picture. Format conversion passes each pixel through four floats,
 * while resizing and mip levels share one tent-filter resampler that works on bytes. Rows, block
 * rows or pixel runs are spread over TBB tasks that write separate parts of the target, so no
 * locks are needed. The half-float and R11G11B10 conversions rest on one pair of unsigned-float
 * helpers.
 */
#include "render/textures/pictureops.h"

#include <squish.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace caldrix {

namespace pf = pixelformat;

namespace {

// Four bytes a pixel in either channel order. The resampler treats the four bytes alike, so this
// is the only format test that resizing and mip building need.
bool IsRgba8(uint32_t format) {
  return format == pf::kR8G8B8A8Unorm || format == pf::kR8G8B8A8UnormSrgb ||
         format == pf::kB8G8R8A8Unorm || format == pf::kB8G8R8A8UnormSrgb;
}
bool IsBgra8(uint32_t format) {
  return format == pf::kB8G8R8A8Unorm || format == pf::kB8G8R8A8UnormSrgb;
}
// LinearPixelFormat maps an sRGB format to its plain twin and leaves others as they are, so a
// changed value marks an sRGB format.
bool IsSrgb(uint32_t format) { return LinearPixelFormat(format) != format; }

// Rows per parallel task: small pictures stay on the calling thread.
constexpr size_t kRowGrain = 16;

// ---- Block decoding.

void Expand565(uint16_t c, uint8_t* rgb) {
  // The top bits are repeated in the freed low bits so that the full range is reached: red 31
  // gives 248 | 7 = 255, and 16 gives 128 | 4 = 132. A plain shift would stop at 248.
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  rgb[0] = static_cast<uint8_t>(r << 3 | r >> 2);
  rgb[1] = static_cast<uint8_t>(g << 2 | g >> 4);
  rgb[2] = static_cast<uint8_t>(b << 3 | b >> 2);
}

// The eight values of a BC4 block (BC3 alpha, BC5 channels).
void Bc4Palette(const uint8_t* block, uint8_t values[8]) {
  const int a0 = block[0], a1 = block[1];
  values[0] = static_cast<uint8_t>(a0);
  values[1] = static_cast<uint8_t>(a1);
  // The order of the two end values selects the mode. With a0 = 70 and a1 = 0 the six values
  // between are 60, 50, 40, 30, 20, 10.
  if (a0 > a1) {
    for (int i = 1; i < 7; ++i) values[i + 1] = static_cast<uint8_t>(((7 - i) * a0 + i * a1) / 7);
  } else {
    // With a0 <= a1 only four values lie between, and the last two slots hold exact 0 and 255. End
    // values 0 and 50 give 10, 20, 30, 40.
    for (int i = 1; i < 5; ++i) values[i + 1] = static_cast<uint8_t>(((5 - i) * a0 + i * a1) / 5);
    values[6] = 0;
    values[7] = 255;
  }
}

// Writes channel `channel` of the 16 pixels from a BC4 block.
void DecodeBc4Channel(const uint8_t* block, uint8_t* rgba, int channel) {
  uint8_t values[8];
  Bc4Palette(block, values);
  uint64_t bits = 0;
  // Six bytes, lowest first, form 48 bits: a 3-bit index for each of 16 pixels, with pixel 0 in
  // the lowest bits. Only one byte of each output pixel is written, so the other channels keep
  // what the caller put there.
  for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) rgba[4 * i + channel] = values[(bits >> (3 * i)) & 7];
}

// ---- Floating point.

uint32_t PackUnsignedFloat(float value, int mantissaBits) {
  // Packs into a 5-bit exponent with bias 15 above `mantissaBits` of mantissa, without a sign.
  // Halves use 10 mantissa bits, R11G11B10 uses 6 and 5.
  if (!(value > 0.0f)) return 0;  // negatives and not-a-number
  const uint32_t maxBits = (30u << mantissaBits) | ((1u << mantissaBits) - 1);
  // The largest finite value: 65504 for 10 mantissa bits, 65024 for 6, 64512 for 5. Anything
  // above, infinity included, is held there.
  const float maxValue = std::ldexp(2.0f - std::ldexp(1.0f, -mantissaBits), 15);
  if (value >= maxValue) return maxBits;
  int exponent = 0;
  const float fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent
  // frexp returns a fraction from 0.5 up to 1, while the stored form has its leading one before
  // the point, hence the exponent less 1 here and the doubled fraction below. For 1.0 it gives 0.5
  // and 1, so the biased exponent is 15 and the mantissa 0.
  int biased = exponent - 1 + 15;
  if (biased <= 0) {
    // Denormal: value / 2^-14 in units of 2^-mantissaBits; a carry makes the smallest normal.
    return static_cast<uint32_t>(std::lround(std::ldexp(value, 14 + mantissaBits)));
  }
  uint32_t mantissa =
      static_cast<uint32_t>(std::lround(std::ldexp(fraction * 2.0f - 1.0f, mantissaBits)));
  // Rounding can fill the mantissa completely: 1.999 with 6 bits gives 0.999 * 64, rounded to 64.
  // That must carry into the exponent and become 2.0, or the extra bit would be ORed into the
  // exponent field.
  if (mantissa == (1u << mantissaBits)) {
    mantissa = 0;
    ++biased;
  }
  // Exponent 31 is kept for infinity and not-a-number, so it must not come out of here.
  if (biased >= 31) return maxBits;
  return static_cast<uint32_t>(biased) << mantissaBits | mantissa;
}

float UnpackUnsignedFloat(uint32_t bits, int mantissaBits) {
  const uint32_t exponent = bits >> mantissaBits;
  const uint32_t mantissa = bits & ((1u << mantissaBits) - 1);
  // Exponent 0 has no implied leading one, so the mantissa counts in steps of 2^-14 /
  // 2^mantissaBits. Zero falls out of the same formula.
  if (exponent == 0) return std::ldexp(static_cast<float>(mantissa), -14 - mantissaBits);
  // Not-a-number reads as 0 here. HalfToFloat tests for it separately because halves do keep it.
  if (exponent == 31) return mantissa ? 0.0f : INFINITY;
  return std::ldexp(1.0f + std::ldexp(static_cast<float>(mantissa), -mantissaBits),
                    static_cast<int>(exponent) - 15);
}

uint8_t ToUnorm8(float value) {
  // Written as a negated comparison so that not-a-number also gives 0 and never reaches lround.
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(value * 255.0f));
}

// One pixel in floats, red, green, blue, alpha.
using Rgba = std::array<float, 4>;

// Channels come out in red, green, blue, alpha order whatever the byte order. Only `srgbInput`
// decides whether the gamma curve is removed, not the sRGB twin of the format, and it affects the
// 8-bit four-channel formats alone. A format without a case gives all zeros, alpha included.
Rgba ReadPixel(uint32_t format, const uint8_t* p, bool srgbInput) {
  Rgba c{};
  switch (LinearPixelFormat(format)) {
    case pf::kR8G8B8A8Unorm:
    case pf::kB8G8R8A8Unorm: {
      const bool bgra = IsBgra8(format);
      for (int i = 0; i < 4; ++i) c[static_cast<size_t>(i)] = p[i] / 255.0f;
      if (bgra) std::swap(c[0], c[2]);
      // Alpha is a coverage value and carries no gamma, so the loop stops before it.
      if (srgbInput)
        for (int i = 0; i < 3; ++i)
          c[static_cast<size_t>(i)] = SrgbToLinear(c[static_cast<size_t>(i)]);
      break;
    }
    case pf::kR8Unorm:
      c = {p[0] / 255.0f, 0.0f, 0.0f, 1.0f};
      break;
    case pf::kR16G16B16A16Float:
      for (int i = 0; i < 4; ++i) {
        uint16_t half = 0;
        // memcpy because the byte pointer need not be aligned for a 16-bit read.
        std::memcpy(&half, p + 2 * i, 2);
        c[static_cast<size_t>(i)] = HalfToFloat(half);
      }
      break;
    case pf::kR11G11B10Float: {
      uint32_t packed = 0;
      std::memcpy(&packed, p, 4);
      UnpackR11G11B10(packed, c.data());
      c[3] = 1.0f;
      break;
    }
    default:
      break;
  }
  return c;
}

// Stores the values as they stand: no gamma curve is added, even for an sRGB target. R8 keeps only
// red, and R11G11B10 drops alpha.
void WritePixel(uint32_t format, const Rgba& c, uint8_t* p) {
  switch (LinearPixelFormat(format)) {
    case pf::kR8G8B8A8Unorm:
    case pf::kB8G8R8A8Unorm: {
      const bool bgra = IsBgra8(format);
      p[0] = ToUnorm8(bgra ? c[2] : c[0]);
      p[1] = ToUnorm8(c[1]);
      p[2] = ToUnorm8(bgra ? c[0] : c[2]);
      p[3] = ToUnorm8(c[3]);
      break;
    }
    case pf::kR8Unorm:
      p[0] = ToUnorm8(c[0]);
      break;
    case pf::kR16G16B16A16Float:
      for (int i = 0; i < 4; ++i) {
        const uint16_t half = FloatToHalf(c[static_cast<size_t>(i)]);
        std::memcpy(p + 2 * i, &half, 2);
      }
      break;
    case pf::kR11G11B10Float: {
      const uint32_t packed = PackR11G11B10(c[0], c[1], c[2]);
      std::memcpy(p, &packed, 4);
      break;
    }
    default:
      break;
  }
}

// The pitch of a row one pixel wide. This is a pixel size only for uncompressed formats, so
// ConvertPicture turns block-compressed ones away first.
uint32_t PixelBytes(uint32_t format) { return static_cast<uint32_t>(PixelRowPitch(format, 1)); }

// ---- Resampling.

struct Tap {
  // Already clamped to the picture, so it can be used as an index without a check.
  uint32_t source;
  float weight;
};

// For each destination index, the source indices and weights of a tent filter.
std::vector<std::vector<Tap>> TentTaps(uint32_t sourceSize, uint32_t destSize) {
  std::vector<std::vector<Tap>> taps(destSize);
  const double scale = static_cast<double>(sourceSize) / destSize;
  // When shrinking, the tent widens with the scale so that no source pixel is skipped; when
  // enlarging it stays 1 pixel each way, which is linear interpolation. Shrinking 4 to 2 gives
  // scale 2, radius 2 and a first centre at 1.0.
  const double radius = std::max(1.0, scale);
  for (uint32_t i = 0; i < destSize; ++i) {
    const double centre = (i + 0.5) * scale;
    const int64_t first = static_cast<int64_t>(std::floor(centre - radius - 0.5));
    const int64_t last = static_cast<int64_t>(std::ceil(centre + radius));
    double total = 0.0;
    std::vector<Tap>& list = taps[i];
    for (int64_t j = first; j <= last; ++j) {
      const double distance = std::fabs((static_cast<double>(j) + 0.5) - centre);
      const double weight = 1.0 - distance / radius;
      if (weight <= 0.0) continue;
      // Positions outside the picture repeat the edge pixel, so one source index may appear in
      // several taps. In the 4 to 2 case, the first output has raw weights 0.25 and 0.75 on pixel
      // 0, 0.75 on pixel 1 and 0.25 on pixel 2.
      const uint32_t source =
          static_cast<uint32_t>(std::clamp<int64_t>(j, 0, static_cast<int64_t>(sourceSize) - 1));
      list.push_back({source, static_cast<float>(weight)});
      total += weight;
    }
    // Makes the weights add up to 1, so a flat colour keeps its value. The raw sum in that example
    // is 2.
    for (Tap& tap : list) tap.weight = static_cast<float>(tap.weight / total);
  }
  return taps;
}

// Resamples one 8-bit four-channel level.
void ResampleLevel(const uint8_t* source, uint32_t sourceWidth, uint32_t sourceHeight,
                   uint8_t* dest, uint32_t destWidth, uint32_t destHeight) {
  // The filter separates into columns and rows, so each output pixel needs the sum of two short
  // tap lists instead of their product. Bytes are averaged as stored, in whatever channel order or
  // encoding they have.
  const std::vector<std::vector<Tap>> columns = TentTaps(sourceWidth, destWidth);
  const std::vector<std::vector<Tap>> rows = TentTaps(sourceHeight, destHeight);
  // Horizontal pass into floats, one row of the source at a time.
  std::vector<float> wide(static_cast<size_t>(destWidth) * sourceHeight * 4);
  tbb::parallel_for(tbb::blocked_range<uint32_t>(0, sourceHeight, kRowGrain),
                    [&](const tbb::blocked_range<uint32_t>& range) {
                      for (uint32_t y = range.begin(); y != range.end(); ++y) {
                        const uint8_t* row = source + static_cast<size_t>(y) * sourceWidth * 4;
                        float* out = wide.data() + static_cast<size_t>(y) * destWidth * 4;
                        for (uint32_t x = 0; x < destWidth; ++x) {
                          float sum[4] = {0, 0, 0, 0};
                          for (const Tap& tap : columns[x]) {
                            const uint8_t* p = row + static_cast<size_t>(tap.source) * 4;
                            for (int c = 0; c < 4; ++c) sum[c] += tap.weight * p[c];
                          }
                          std::copy_n(sum, 4, out + static_cast<size_t>(x) * 4);
                        }
                      }
                    });
  // Starts only after the first pass has returned, since a destination row may draw on any rows of
  // `wide`. The values stay in floats until here, so rounding happens once.
  tbb::parallel_for(tbb::blocked_range<uint32_t>(0, destHeight, kRowGrain),
                    [&](const tbb::blocked_range<uint32_t>& range) {
                      // One accumulator per task, reused for its rows, which is why it is cleared
                      // for each.
                      std::vector<float> sum(static_cast<size_t>(destWidth) * 4);
                      for (uint32_t y = range.begin(); y != range.end(); ++y) {
                        std::fill(sum.begin(), sum.end(), 0.0f);
                        for (const Tap& tap : rows[y]) {
                          const float* in =
                              wide.data() + static_cast<size_t>(tap.source) * destWidth * 4;
                          for (size_t i = 0; i < sum.size(); ++i) sum[i] += tap.weight * in[i];
                        }
                        uint8_t* out = dest + static_cast<size_t>(y) * destWidth * 4;
                        for (size_t i = 0; i < sum.size(); ++i)
                          out[i] = static_cast<uint8_t>(std::clamp(std::lround(sum[i]), 0L, 255L));
                      }
                    });
}

}  // namespace

// ---- Block decoding.

void DecodeBc1Block(const uint8_t* block, uint8_t* rgba, bool allowTransparent) {
  // Both end colours are stored low byte first, and their order as 16-bit numbers selects the mode
  // below.
  const uint16_t c0 = static_cast<uint16_t>(block[0] | block[1] << 8);
  const uint16_t c1 = static_cast<uint16_t>(block[2] | block[3] << 8);
  uint8_t palette[4][4];
  Expand565(c0, palette[0]);
  Expand565(c1, palette[1]);
  palette[0][3] = palette[1][3] = 255;
  // Four-colour mode puts two blends at thirds. Red 0xF800 with blue 0x001F gives (170, 0, 85) and
  // (85, 0, 170).
  if (c0 > c1 || !allowTransparent) {
    for (int c = 0; c < 3; ++c) {
      palette[2][c] = static_cast<uint8_t>((2 * palette[0][c] + palette[1][c]) / 3);
      palette[3][c] = static_cast<uint8_t>((palette[0][c] + 2 * palette[1][c]) / 3);
    }
    palette[2][3] = palette[3][3] = 255;
  } else {
    // Three-colour mode has one midpoint, and index 3 means transparent black. The same two
    // colours swapped give (127, 0, 127).
    for (int c = 0; c < 3; ++c) {
      palette[2][c] = static_cast<uint8_t>((palette[0][c] + palette[1][c]) / 2);
      palette[3][c] = 0;
    }
    palette[2][3] = 255;
    palette[3][3] = 0;
  }
  const uint32_t indices = static_cast<uint32_t>(block[4]) | static_cast<uint32_t>(block[5]) << 8 |
                           static_cast<uint32_t>(block[6]) << 16 |
                           static_cast<uint32_t>(block[7]) << 24;
  // Two bits per pixel, pixel 0 in the lowest, running along each row of four.
  for (int i = 0; i < 16; ++i) std::memcpy(rgba + 4 * i, palette[(indices >> (2 * i)) & 3], 4);
}

void DecodeBc3Block(const uint8_t* block, uint8_t* rgba) {
  // The colour half of BC3 always has four colours.
  DecodeBc1Block(block + 8, rgba, false);
  // Must follow the colour half, which sets every alpha byte to 255. The alpha values are the
  // first 8 bytes of the block, the colours the last 8.
  DecodeBc4Channel(block, rgba, 3);
}

void DecodeBc5Block(const uint8_t* block, uint8_t* rgba) {
  // The block holds red and green only, so blue is fixed at 0 and alpha at 255. Blue is not
  // derived from the other two.
  for (int i = 0; i < 16; ++i) {
    rgba[4 * i + 2] = 0;
    rgba[4 * i + 3] = 255;
  }
  DecodeBc4Channel(block, rgba, 0);
  DecodeBc4Channel(block + 8, rgba, 1);
}

bool DecompressPicture(const ScratchImage& in, ScratchImage* out) {
  const uint32_t format = LinearPixelFormat(in.format());
  if (format != pf::kBC1Unorm && format != pf::kBC3Unorm && format != pf::kBC5Unorm) {
    out->Clear();
    return false;
  }
  ScratchImage result;
  // The result keeps the sRGB marking of the source; the bytes themselves are not converted.
  const uint32_t target = IsSrgb(in.format()) ? pf::kR8G8B8A8UnormSrgb : pf::kR8G8B8A8Unorm;
  if (!result.Initialize(target, in.width(), in.height(), in.mipLevels(), in.itemCount(),
                         in.isCube())) {
    out->Clear();
    return false;
  }
  const size_t blockBytes = format == pf::kBC1Unorm ? 8 : 16;
  for (uint32_t item = 0; item < in.itemCount(); ++item) {
    for (uint32_t level = 0; level < in.mipLevels(); ++level) {
      const uint32_t width = in.LevelWidth(level), height = in.LevelHeight(level);
      // Rounded up, so a level 5 pixels wide has 2 blocks a row and a 1 x 1 level still has one
      // whole block.
      const uint32_t blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
      const uint8_t* source = in.Level(level, item).data();
      uint8_t* dest = result.Level(level, item).data();
      tbb::parallel_for(
          tbb::blocked_range<uint32_t>(0, blocksHigh, kRowGrain / 4),
          [&](const tbb::blocked_range<uint32_t>& range) {
            uint8_t pixels[64];
            for (uint32_t by = range.begin(); by != range.end(); ++by) {
              for (uint32_t bx = 0; bx < blocksWide; ++bx) {
                const uint8_t* block =
                    source + (static_cast<size_t>(by) * blocksWide + bx) * blockBytes;
                if (format == pf::kBC1Unorm) {
                  DecodeBc1Block(block, pixels, true);
                } else if (format == pf::kBC3Unorm) {
                  DecodeBc3Block(block, pixels);
                } else {
                  DecodeBc5Block(block, pixels);
                }
                // Blocks reach past the edges of levels that are not multiples of 4.
                for (uint32_t py = 0; py < 4 && by * 4 + py < height; ++py)
                  for (uint32_t px = 0; px < 4 && bx * 4 + px < width; ++px)
                    std::memcpy(
                        dest + ((static_cast<size_t>(by) * 4 + py) * width + bx * 4 + px) * 4,
                        pixels + (py * 4 + px) * 4, 4);
              }
            }
          });
    }
  }
  *out = std::move(result);
  return true;
}

bool ConvertPicture(const ScratchImage& in, uint32_t format, ScratchImage* out, bool srgbInput) {
  ScratchImage result;
  // The format tests come first, so no result is allocated for a pair that cannot be converted.
  if (IsBlockCompressedFormat(in.format()) || IsBlockCompressedFormat(format) ||
      !IsKnownPixelFormat(in.format()) ||
      !result.Initialize(format, in.width(), in.height(), in.mipLevels(), in.itemCount(),
                         in.isCube())) {
    out->Clear();
    return false;
  }
  const uint32_t inBytes = PixelBytes(in.format()), outBytes = PixelBytes(format);
  for (uint32_t item = 0; item < in.itemCount(); ++item) {
    for (uint32_t level = 0; level < in.mipLevels(); ++level) {
      const uint8_t* source = in.Level(level, item).data();
      uint8_t* dest = result.Level(level, item).data();
      // Each level is treated as one run of pixels, which relies on rows lying back to back
      // without padding.
      const size_t count = static_cast<size_t>(in.LevelWidth(level)) * in.LevelHeight(level);
      tbb::parallel_for(
          tbb::blocked_range<size_t>(0, count, 4096), [&](const tbb::blocked_range<size_t>& range) {
            for (size_t i = range.begin(); i != range.end(); ++i)
              WritePixel(format, ReadPixel(in.format(), source + i * inBytes, srgbInput),
                         dest + i * outBytes);
          });
    }
  }
  *out = std::move(result);
  return true;
}

bool ResizePicture(const ScratchImage& in, uint32_t width, uint32_t height, ScratchImage* out) {
  ScratchImage result;
  // Reads only the top level of each item and produces a single level. Cube faces must be square,
  // so the result stays a cube only when the new sides are equal.
  if (!IsRgba8(in.format()) || !result.Initialize(in.format(), width, height, 1, in.itemCount(),
                                                  in.isCube() && width == height)) {
    out->Clear();
    return false;
  }
  for (uint32_t item = 0; item < in.itemCount(); ++item)
    ResampleLevel(in.Level(0, item).data(), in.width(), in.height(), result.Level(0, item).data(),
                  width, height);
  *out = std::move(result);
  return true;
}

bool GenerateMipChain(ScratchImage* image) {
  // A failure leaves the picture untouched, unlike the functions with a separate target, which
  // clear it.
  if (!IsRgba8(image->format())) return false;
  ScratchImage result;
  const uint32_t levels = ScratchImage::FullMipCount(image->width(), image->height());
  if (!result.Initialize(image->format(), image->width(), image->height(), levels,
                         image->itemCount(), image->isCube()))
    return false;
  for (uint32_t item = 0; item < image->itemCount(); ++item) {
    std::span<const uint8_t> top = image->Level(0, item);
    std::copy(top.begin(), top.end(), result.Level(0, item).begin());
    // Each level is filtered from the one before it, so this loop has to run in order. Only the
    // old top level is used; lower levels the picture already had are replaced.
    for (uint32_t level = 1; level < levels; ++level)
      ResampleLevel(result.Level(level - 1, item).data(), result.LevelWidth(level - 1),
                    result.LevelHeight(level - 1), result.Level(level, item).data(),
                    result.LevelWidth(level), result.LevelHeight(level));
  }
  *image = std::move(result);
  return true;
}

bool CompressPicture(const ScratchImage& in, uint32_t format, ScratchImage* out) {
  const uint32_t linear = LinearPixelFormat(format);
  ScratchImage result;
  // squish reads pixels as red, green, blue, alpha bytes, so BGRA pictures are refused and need
  // ConvertPicture first.
  if ((in.format() != pf::kR8G8B8A8Unorm && in.format() != pf::kR8G8B8A8UnormSrgb) ||
      (linear != pf::kBC1Unorm && linear != pf::kBC3Unorm && linear != pf::kBC5Unorm) ||
      !result.Initialize(format, in.width(), in.height(), in.mipLevels(), in.itemCount(),
                         in.isCube())) {
    out->Clear();
    return false;
  }
  // Range fit: cluster fit comes closer on blocks of many colours but is some twenty times
  // slower (seconds for a 2048 x 2048 picture), and pictures are compressed while a design
  // loads.
  const int flags = (linear == pf::kBC1Unorm   ? squish::kDxt1
                     : linear == pf::kBC3Unorm ? squish::kDxt5
                                               : squish::kBc5) |
                    squish::kColourRangeFit;
  const size_t blockBytes = linear == pf::kBC1Unorm ? 8 : 16;
  for (uint32_t item = 0; item < in.itemCount(); ++item) {
    for (uint32_t level = 0; level < in.mipLevels(); ++level) {
      const uint32_t width = in.LevelWidth(level), height = in.LevelHeight(level);
      const uint32_t blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
      const uint8_t* source = in.Level(level, item).data();
      uint8_t* dest = result.Level(level, item).data();
      tbb::parallel_for(
          tbb::blocked_range<uint32_t>(0, blocksHigh, 1),
          [&](const tbb::blocked_range<uint32_t>& range) {
            uint8_t pixels[64];
            for (uint32_t by = range.begin(); by != range.end(); ++by) {
              for (uint32_t bx = 0; bx < blocksWide; ++bx) {
                // Pixels past the edge of a small level take no part.
                int mask = 0;
                for (uint32_t py = 0; py < 4; ++py) {
                  for (uint32_t px = 0; px < 4; ++px) {
                    const uint32_t x = bx * 4 + px, y = by * 4 + py;
                    const int bit = static_cast<int>(py * 4 + px);
                    // Bit py * 4 + px of the mask marks a real pixel: a 2 x 1 level sets bits 0
                    // and 1, mask 3.
                    if (x < width && y < height) {
                      mask |= 1 << bit;
                      std::memcpy(pixels + 4 * bit,
                                  source + (static_cast<size_t>(y) * width + x) * 4, 4);
                    } else {
                      // The buffer is reused from block to block, so unused places are cleared of
                      // the previous block's pixels.
                      std::memset(pixels + 4 * bit, 0, 4);
                    }
                  }
                }
                squish::CompressMasked(
                    pixels, mask, dest + (static_cast<size_t>(by) * blocksWide + bx) * blockBytes,
                    flags);
              }
            }
          });
    }
  }
  *out = std::move(result);
  return true;
}

float HalfToFloat(uint16_t half) {
  // Without the sign bit, a half is the shared unsigned layout with 10 mantissa bits. 0xC000
  // leaves 0x4000, which is 2.0, and the sign makes it -2.0.
  const float magnitude = UnpackUnsignedFloat(half & 0x7FFFu, 10);
  const uint32_t exponent = (half >> 10) & 31;
  if (exponent == 31 && (half & 0x3FF)) return NAN;
  return (half & 0x8000) ? -magnitude : magnitude;
}

uint16_t FloatToHalf(float value) {
  // Every not-a-number becomes this one quiet pattern; its sign and payload are dropped.
  if (std::isnan(value)) return 0x7E00;
  const uint16_t sign = std::signbit(value) ? 0x8000 : 0;
  const float magnitude = std::fabs(value);
  // Handled before packing, which would turn infinity into 65504. Large finite values do end
  // there: 70000 becomes 0x7BFF.
  if (std::isinf(magnitude)) return static_cast<uint16_t>(sign | 0x7C00);
  return static_cast<uint16_t>(sign | PackUnsignedFloat(magnitude, 10));
}

uint32_t PackR11G11B10(float red, float green, float blue) {
  // Red takes bits 0 to 10, green 11 to 21, blue 22 to 31. There is no sign bit, so negatives
  // become 0. The value 1.0 packs to 0x3C0 in red and green and 0x1E0 in blue.
  return PackUnsignedFloat(red, 6) | PackUnsignedFloat(green, 6) << 11 |
         PackUnsignedFloat(blue, 5) << 22;
}

void UnpackR11G11B10(uint32_t packed, float rgb[3]) {
  rgb[0] = UnpackUnsignedFloat(packed & 0x7FF, 6);
  rgb[1] = UnpackUnsignedFloat((packed >> 11) & 0x7FF, 6);
  // Blue is one bit narrower than the others, hence the shorter mask and the 5-bit mantissa.
  rgb[2] = UnpackUnsignedFloat((packed >> 22) & 0x3FF, 5);
}

float SrgbToLinear(float value) {
  // Negative input takes the straight part, so pow never sees a negative base. An encoded 0.5
  // gives about 0.214.
  return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float value) {
  // The inverse curve, taking about 0.214 back to 0.5. Nothing is clamped, so values above 1 stay
  // above 1.
  return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace caldrix
