#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/textures/scratchimage.h"

namespace caldrix {

// What a DDS header says, before any pixel is read.
struct DdsInfo {
  uint32_t format = pixelformat::kUnknown;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t mipLevels = 0;
  uint32_t itemCount = 0;  // array slices, times 6 for cubes
  bool cube = false;
  size_t dataOffset = 0;  // where the pixels start
};

// Reads the header of a DDS file held in memory. False for anything that is not a 2D or cube
// DDS of a format this code stores, and for a header whose sizes, mip count, array size or
// pitch disagree with each other or with the number of bytes given (the pixels must all be
// there; bytes after them are ignored). Reads nothing outside `bytes`.
bool ReadDdsInfo(std::span<const uint8_t> bytes, DdsInfo* info);

// Reads a whole DDS file: every item and mip level, in the file's format. `forceRgb` turns
// B8G8R8A8 pictures into R8G8B8A8 ones. False (with `image` emptied) under the same terms as
// ReadDdsInfo, or when the pixels cannot be allocated.
bool ReadDds(std::span<const uint8_t> bytes, ScratchImage* image, bool forceRgb = false);

// The DDS file of an image: the classic header wherever one can say the format (8-bit RGBA and
// BGRA with masks, BC1 as "DXT1", BC3 as "DXT5", BC5 as "ATI2", half-float RGBA by its format
// code), the extended header for the others and for arrays. Reading what this writes and
// writing it again gives the same bytes. Empty for an empty image.
std::vector<uint8_t> WriteDds(const ScratchImage& image);

}  // namespace caldrix
