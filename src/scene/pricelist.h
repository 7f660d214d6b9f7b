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

  static constexpr size_t kCategory = 0;
  static constexpr size_t kKey = 1;
  static constexpr size_t kDescription = 2;
  static constexpr size_t kPrice = 3;

  // Writes every entry that says something (a description other than its key, or a price
  // other than 0) as its fields joined by tabs (at least four: missing ones are empty; a
  // description equal to its key is written empty). Descriptions compare with their letter
  // case, so an edit that only changes the case is kept, then "[End]". Tabs and line breaks inside
  // a field are written as blanks, so a field never shifts the others. False when a line
  // could not be written whole.
  bool Save(DataStream& stream) const;
  // Empties the list and reads whole lines up to "[End]" (in any letter case), the end of the
  // stream or the byte position `end` (where a design's package begins). A line without a
  // category or a key is passed over, and so is a later line of a category and key already
  // read: the first one wins. A line of fewer than four fields gets empty ones; an empty
  // description takes the key. A price in an older locale form is read as such and kept in
  // the locale-free form.
  void Load(DataStream& stream, uint64_t end = UINT64_MAX);
  // Reads a price-list file through the data-file stack (its folder on disk when no stack is
  // installed), passing over its first line when `header` (the column titles that the price
  // lists users save begin with). False, with the list emptied, when it cannot be opened.
  bool LoadFile(std::string_view path, bool header = false);
  // Takes the entries and the two settings values of `other` (the price dialog's Cancel).
  void CopyFrom(const PriceList& other) { *this = other; }

  // The entry of a category and key (letter case aside), or null.
  const Entry* Find(std::string_view category, std::string_view key) const;
  // Finds or appends the entry of the category and key, then sets its description and price.
  void SetPriceEntry(std::string_view category, std::string_view key, std::string_view description,
                     double price);

  // Prices are kept as locale-free numbers (the shortest text that reads back the same), so a
  // price list written under one locale reads the same under any other.
  static std::string PriceText(double price);
  // The value of a locale-free price text; a text that is not one is read in the user's
  // locale form, which older price lists used. 0 for an empty text.
  static double PriceValue(std::string_view text);

  std::vector<Entry> entries;
  std::array<int32_t, 2> settingsValues{};

  friend bool operator==(const PriceList&, const PriceList&) = default;
};

}  // namespace caldrix
