#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace caldrix {

// Encodes 8-bit four-channel pixels (rows top first, `rowBytes` apart; red first, or blue
// first when `bgra` is set) as a PNG file of 8-bit RGBA: each row filtered by the filter whose
// output has the smallest sum of magnitudes, compressed at the default level. The rows are
// compressed in bands of `bandRows` (0: the default) on the worker threads, each band with the
// end of the rows before it as its dictionary, and the bands joined into one stream, so a large
// picture encodes in a fraction of the time one thread takes. Empty for an empty picture.
std::vector<uint8_t> EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height,
                               size_t rowBytes, bool bgra, uint32_t bandRows = 0);

// The CRC a PNG chunk ends with, over the chunk's type and data.
uint32_t PngChunkCrc(std::string_view typeAndData);

}  // namespace caldrix
