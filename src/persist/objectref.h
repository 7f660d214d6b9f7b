#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

namespace caldrix {

// A handle to a live object: `Index` is the slot in the application's object table and
// `Magic` the serial the object received when its handle was allocated. {-1, 0} stands for
// no object. The table that resolves a handle lives in the object model; streams only read
// and write the two numbers (keys "Index" then "Magic").
struct ObjectRef {
  int32_t Index = -1;
  uint32_t Magic = 0;

  bool IsNone() const { return Index < 0; }
  // Ordered by Index, then by Magic (the order of the loader's handle map).
  friend auto operator<=>(const ObjectRef&, const ObjectRef&) = default;
  friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

// For the hashed maps of loaders: one entry per object of a design.
struct ObjectRefHash {
  size_t operator()(const ObjectRef& ref) const {
    const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(ref.Index)) << 32 | ref.Magic;
    return static_cast<size_t>(key * 0x9E3779B97F4A7C15ull >> 16);
  }
};

}  // namespace caldrix
