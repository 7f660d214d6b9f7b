#pragma once

#include <cstdint>
#include <string>

namespace caldrix {

class Object;
struct LineStyle;

// The rows every sprinkler kind (heads, lines) has beside its own: the product name, which
// only feeds the materials list, and the style of its plan line.
struct SprinklerRows {
  int32_t productRow;
  int32_t lineStyleRow;
};

// The text of a shared row; false for any other id.
bool GetSprinklerRow(const SprinklerRows& rows, const std::string& product,
                     const LineStyle& lineStyle, int32_t id, std::string& value);
// Sets a shared row from `value`: the product name without white space at its ends (nothing
// to rebuild), or the line style (marking `kind` for a full rebuild); false for any other id.
bool SetSprinklerRow(const SprinklerRows& rows, Object& kind, std::string& product,
                     LineStyle& lineStyle, int32_t id, const std::string& value);

}  // namespace caldrix
