#pragma once

#include <string_view>

namespace caldrix {

class PersistStream;

// Whether the stored key `key` is on: it holds a whole number above 0. A missing key is off.
bool ReadKeyFlag(PersistStream& stream, std::string_view key);

}  // namespace caldrix
