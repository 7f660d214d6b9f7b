#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Orders names the way lists show them: a trailing number counts by its value ("Layer 2"
// before "Layer 10") and letter case does not matter.

namespace caldrix {

// The key whose plain order (code unit by code unit, as UTF-16) gives that order: the name
// without its trailing decimal digits, then their value as at least eight digits (always
// appended; clamped to the 32-bit range), lower-cased, with the characters ' " . - ( ) `
// trimmed from the start. An absent (null) name gives an empty key.
std::string MakeNaturalSortKey(std::string_view name);
std::string MakeNaturalSortKey(const char* name);

// Collects names with the caller's indices, sorts them by their keys, and gives the indices
// back in that order. Items with equal keys come out in no particular order.
class StringSorter {
 public:
  struct Item {
    int32_t index = 0;
    std::string key;
  };

  virtual ~StringSorter() = default;

  // Appends {index, MakeNaturalSortKey(name)}.
  void Add(int32_t index, std::string_view name);
  // Sorts the items ascending by key, comparing UTF-16 code units as unsigned numbers (a key
  // that is a prefix of another comes first).
  void Sort();

  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
};

}  // namespace caldrix
