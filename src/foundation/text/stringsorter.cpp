/*
 * Builds text keys that make names with trailing numbers sort naturally, and sorts collected items
 * by them. StringSorter::Add computes the key once per name, and Sort then orders the items in
 * place, so Items gives insertion order until Sort has run.
 */
#include "foundation/text/stringsorter.h"

#include <algorithm>
#include <limits>

#include "foundation/text/numbertext.h"
#include "platform/text.h"

namespace caldrix {

std::string MakeNaturalSortKey(const char* name) {
  return name ? MakeNaturalSortKey(std::string_view(name)) : std::string();
}

std::string MakeNaturalSortKey(std::string_view name) {
  size_t digitsStart = name.size();
  while (digitsStart > 0 && name[digitsStart - 1] >= '0' && name[digitsStart - 1] <= '9')
    --digitsStart;
  int64_t number = 0;
  if (digitsStart < name.size()) {
    number = std::min<int64_t>(ParseCInteger(name.substr(digitsStart)),
                               std::numeric_limits<int32_t>::max());
  }
  std::string digits = std::to_string(number);
  // Zero padding lets a plain text comparison rank numbers of up to eight digits by value: "Layer
  // 2" gives "layer 00000002", which precedes "layer 00000010". A name without trailing digits
  // gets eight zeros.
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  std::string key = platform::ToLowerCase(std::string(name.substr(0, digitsStart)) + digits);
  const size_t first = key.find_first_not_of("'\".-()`");
  const size_t last = key.find_last_not_of("'\".-()`");
  if (first == std::string::npos) return {};
  return key.substr(first, last - first + 1);
}

void StringSorter::Add(int32_t index, std::string_view name) {
  items_.push_back({index, MakeNaturalSortKey(name)});
}

void StringSorter::Sort() {
  // Compare once-converted UTF-16 keys rather than converting inside every comparison.
  std::vector<std::pair<std::u16string, Item>> keyed;
  keyed.reserve(items_.size());
  // std::move is only a cast here, so the key is converted before the pair's constructor moves the
  // item away.
  for (Item& item : items_) keyed.emplace_back(platform::Utf8ToUtf16(item.key), std::move(item));
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) items_[i] = std::move(keyed[i].second);
}

}  // namespace caldrix
