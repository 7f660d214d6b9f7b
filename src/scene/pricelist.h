#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class DataStream;

// The design's price list: one line per priced material, four tab-separated fields
// (category, key, description, price), ended by "[End]". It is kept in the design file after
// "[PriceList]" and in "Default Price List.lst"; the materials list looks prices up in it.
class PriceList {
 public:
  // At least the four fields; a line read with more keeps them all, in order, so that saving
  // gives the line back as it was.
  using Entry = std::vector<std::string>;
  static constexpr size_t kFields = 4;

  // Writes every entry as its fields joined by tabs (at least four: missing ones are empty),
  // then "[End]". False when a line could not be written whole.
  bool Save(DataStream& stream) const;
  // Empties the list and reads whole lines up to "[End]", the end of the stream or the byte
  // position `end` (where a design's package begins); empty lines are passed over, and a line
  // of fewer than four fields gets empty ones.
  void Load(DataStream& stream, uint64_t end = UINT64_MAX);
  // Reads a price-list file through the data-file stack (its folder on disk when no stack is
  // installed). False, with the list emptied, when it cannot be opened.
  bool LoadFile(std::string_view path);
  // Takes the entries and the two settings values of `other` (the price dialog's Cancel).
  void CopyFrom(const PriceList& other) { *this = other; }

  std::vector<Entry> entries;
  std::array<int32_t, 2> settingsValues{};

  friend bool operator==(const PriceList&, const PriceList&) = default;
};

}  // namespace caldrix
