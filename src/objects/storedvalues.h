#pragma once

#include <string_view>

namespace caldrix {

class PersistStream;

// What a kind reads back from its stored keys, as the kinds have always read them.

// Whether the stored key `key` is on: it holds a whole number above 0. A missing key is off.
bool ReadKeyFlag(PersistStream& stream, std::string_view key);

// `value` when it is finite; `fallback` for NaN and infinities (a value read from a file or
// a row that must not reach the build).
float FiniteOr(float value, float fallback);

}  // namespace caldrix
