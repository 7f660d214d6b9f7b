#pragma once

#include <cstdint>

#include "render/textures/scratchimage.h"

// Operations on whole pictures that the texture loader, cube maps and texture arrays share:
// decoding of block-compressed pixels, format conversion, resizing, mip chains and block
// compression. Each works on every item of its input, leaves its input alone and returns false
// (output emptied) for a format it does not handle or when memory runs out. Safe to call from
// any thread on separate images; large images are worked on in parallel.

namespace caldrix {

// BC1, BC3 and BC5 pixels (and their sRGB twins) to 8-bit RGBA of the same size and mip count
// (BC5 gives red and green, blue 0, alpha 255; sRGB pictures stay sRGB). Other formats are
// refused.
bool DecompressPicture(const ScratchImage& in, ScratchImage* out);

// Uncompressed pixels to another uncompressed format: 8-bit RGBA or BGRA (either sRGB
// twin), 8-bit single channel (red kept), half-float RGBA or packed R11G11B10 float.
// `srgbInput`: 8-bit input holds sRGB-encoded colour that floating-point output wants linear.
// Colour beyond 0..1 is clamped for 8-bit output; negative and not-a-number values give 0 in
// the packed float format.
bool ConvertPicture(const ScratchImage& in, uint32_t format, ScratchImage* out,
                    bool srgbInput = false);

// Resamples level 0 of every item of an 8-bit RGBA or BGRA picture to `width` x `height`
// with a triangle (tent) filter, widened by the scale when shrinking; every channel, alpha
// included, is filtered on its own. The result has one mip level.
bool ResizePicture(const ScratchImage& in, uint32_t width, uint32_t height, ScratchImage* out);

// Replaces the mip chain of an 8-bit RGBA or BGRA picture by the full chain made from level 0,
// each level the triangle-filtered half of the one before (channels filtered apart).
bool GenerateMipChain(ScratchImage* image);

// 8-bit RGBA pixels (either twin) to BC1, BC3 or BC5 (an sRGB target for sRGB input is the
// caller's to choose). Pixels with alpha below 128 become transparent in BC1.
bool CompressPicture(const ScratchImage& in, uint32_t format, ScratchImage* out);

// Decoding of single 4x4 blocks to 16 RGBA pixels (64 bytes).
void DecodeBc1Block(const uint8_t* block, uint8_t* rgba, bool allowTransparent);
void DecodeBc3Block(const uint8_t* block, uint8_t* rgba);
void DecodeBc5Block(const uint8_t* block, uint8_t* rgba);

// Scalar conversions of the floating-point formats.
float HalfToFloat(uint16_t half);
uint16_t FloatToHalf(float value);
// Packs red, green and blue into 11, 11 and 10 bits of unsigned float (red lowest).
uint32_t PackR11G11B10(float red, float green, float blue);
void UnpackR11G11B10(uint32_t packed, float rgb[3]);
float SrgbToLinear(float value);
// The inverse: a linear value 0..1 encoded for display.
float LinearToSrgb(float value);

}  // namespace caldrix
