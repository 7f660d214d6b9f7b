#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu.h"
#include "render/textures/imagefiles.h"
#include "render/textures/texturespec.h"

namespace caldrix {

class ScratchImage;

// Colour adjustments of 32-bit pixels (bytes red, green, blue, alpha; with `swapRedBlue`
// blue, green, red, alpha as the window toolkit's images hold them), done with colour
// matrices: a hue rotation about the grey axis that keeps luminance (0.3, 0.59, 0.11), a
// saturation and a contrast scale, then a brightness offset. Each adjustment is -100..100;
// `tint` (packed red lowest, 0 for none) scales red, green and blue first. Alpha is kept.
// Pitches count pixels; `source` and `dest` may be the same buffer. All zero leaves every
// pixel as it was.
void AdjustImageColors(const uint8_t* source, uint8_t* dest, uint32_t width, uint32_t height,
                       uint32_t sourcePitch, uint32_t destPitch, int32_t brightness,
                       int32_t contrast, int32_t saturation, int32_t hue, uint32_t tint,
                       bool swapRedBlue);

// The centre weight of the sharpening kernel, a process-wide setting (11 at start). Callers
// set it before FilterImage3x3 and pass 1 / (weight - 8) as the scale. UI thread only.
void SetSharpenCentreWeight(int32_t weight);
int32_t SharpenCentreWeight();

// Sharpens 32-bit pixels in place with the 3x3 kernel 0 -2 0 / -2 w -2 / 0 -2 0 times
// `scale`, colour bytes only; the outermost rows and columns and every alpha byte are kept.
void FilterImage3x3(uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch, float scale);

// Fills 32-bit pixels with a left-to-right blend from `colour1` (column 0) to `colour2` (last
// column) in red, green and blue, alpha 255; colours packed red lowest. `swapRedBlue` writes
// blue first.
void FillGradient(uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch,
                  uint32_t colour1, uint32_t colour2, bool swapRedBlue);

// The detail texture beside a texture file: "<folder>detail\<title><suffix><extension>" of the
// untinted file part (suffix "~p" for colour, "~b" for bump), when the data files hold it;
// else empty.
std::string FindDetailTexture(std::string_view textureName, std::string_view suffix);

// Columns and rows of an animated sprite sheet from its file name ("smoke_8x4.dds" gives 8
// and 4); 1 and 1 for any other name.
struct FrameGrid {
  int32_t columns = 1;
  int32_t rows = 1;
  friend bool operator==(const FrameGrid&, const FrameGrid&) = default;
};
FrameGrid ParseFrameGrid(std::string_view fileName);

// One GPU texture array of the named pictures, each mip-chained and compressed to BC3, as a
// shader view over every layer and level. Null for an empty list, when a picture is missing
// (each one is logged "Texture %s not found") or when the pictures differ in size. Needs the
// device.
std::shared_ptr<const platform::gpu::View> CreateTextureArray(
    std::span<const std::string> textureNames);

// Copies level 0 of a GPU colour view into a new picture of its size: 8-bit views (sRGB
// ones as the encoded bytes they hold) as R8G8B8A8 unorm, 16-bit float ones as R16G16B16A16
// float. `forceOpaque` sets every 8-bit alpha to 255. Waits for the GPU. An empty picture,
// with one log line naming `what`, for any other format or when the device cannot read it.
ScratchImage ReadBackTexture(const platform::gpu::View& source, bool forceOpaque,
                             std::string_view what);

// Loads `sourceName` with the adjustments, tint and colours of `look` (when given) and writes
// the result to `target`. False when the picture could not be loaded or written.
bool SaveTextureSpecImage(std::string_view target, std::string_view sourceName,
                          const TextureSpec* look = nullptr);

}  // namespace caldrix
