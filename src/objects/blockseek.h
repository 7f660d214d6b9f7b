#pragma once

#include <cstddef>
#include <string_view>

namespace caldrix {

class DataStream;

namespace detail {

// Looks forward from the stream's position for a line that begins with `key` (compared
// without regard to case) directly followed by "=", reading lines of at most `capacity` - 1
// characters. Found: the position is at the start of that line and the answer true. Not
// found: the position is back where the search began and the answer false.
bool SeekBlockLine(DataStream& stream, std::string_view key, size_t capacity);

}  // namespace detail
}  // namespace caldrix
