#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace caldrix {

// A 64-bit hash built up from values (FNV-1a, eight bytes a step): a key that tells two states
// apart, as a frame's drawing compared with the last frame's. Not for values an attacker picks.
class Hash64 {
 public:
  void AddBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
      uint64_t word = 0;
      std::memcpy(&word, bytes + at, 8);
      Mix(word);
    }
    uint64_t tail = size;
    for (; at < size; ++at) tail = (tail << 8) | bytes[at];
    Mix(tail);
  }
  // A value without padding bytes (numbers, blocks of floats): its every byte is its value.
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    AddBytes(&value, sizeof(T));
  }
  void AddFloats(const float* values, size_t count) { AddBytes(values, count * sizeof(float)); }
  void AddText(std::string_view text) { AddBytes(text.data(), text.size()); }
  void AddPointer(const void* pointer) { Add(reinterpret_cast<uintptr_t>(pointer)); }
  uint64_t value() const { return hash_; }

 private:
  void Mix(uint64_t word) {
    hash_ ^= word;
    hash_ *= 0x100000001B3ull;
    hash_ ^= hash_ >> 29;
  }
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace caldrix
