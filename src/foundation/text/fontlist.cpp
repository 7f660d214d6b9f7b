/*
 * Turns the system's font families into a filtered, sorted list and resolves names to positions in
 * it. Build fills the names before it looks up the default font, because that lookup searches the
 * new list. Another Build can shift positions that were handed out earlier.
 */
#include "foundation/text/fontlist.h"

#include <algorithm>
#include <set>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "platform/font.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrFont = 6295;  // "Font"
constexpr std::string_view kFallbackFamily = "Arial";

}  // namespace

void FontList::Build(const std::vector<std::string>& families) {
  std::vector<std::u16string> accepted;
  std::set<std::string> seen;  // without regard to case: the first spelling reported stays
  for (const std::string& family : families) {
    if (family.empty() || family.front() == '@' || platform::EqualsNoCase(family, "ZWAdobeF"))
      continue;
    if (!seen.insert(platform::NoCaseKey(family)).second) continue;
    accepted.push_back(platform::Utf8ToUtf16(family));
  }
  // Sorted before the conversion back because UTF-8 bytes order differently: U+1F600 (first unit
  // D83D) precedes U+FF21 here, yet its first byte F0 would follow EF.
  std::sort(accepted.begin(), accepted.end());
  names_.clear();
  listText_ = GetResString(kStrFont);
  for (const std::u16string& family : accepted) {
    names_.push_back(platform::Utf16ToUtf8(family));
    listText_ += ',';
    listText_ += names_.back();
  }
  defaultFont_ = FindFontWithFallback(kFallbackFamily);
}

int FontList::FindFont(std::string_view name) const {
  const auto found = std::find(names_.begin(), names_.end(), name);
  return found == names_.end() ? -1 : static_cast<int>(found - names_.begin());
}

int FontList::FindFontWithFallback(std::string_view name) const {
  // Not built (no window toolkit yet): nothing to fall back to and nothing worth a line.
  if (names_.empty()) return 0;
  for (std::string_view candidate : {name, kFallbackFamily}) {
    int position = FindFont(candidate);
    if (position < 0) {
      const std::string standIn = platform::FontStandIn(candidate);
      if (!standIn.empty()) position = FindFont(standIn);
    }
    if (position >= 0) return position;
  }
  LogMessage("Arial font not found");
  // The list is not empty here, so 0 is a real position: the first family in sort order.
  return 0;
}

std::string FontList::GetFontName(int position) const {
  if (position < 0 || static_cast<size_t>(position) >= names_.size()) return {};
  return names_[static_cast<size_t>(position)];
}

FontList& GetFontList() {
  static FontList list;
  return list;
}

void BuildInstalledFontList() { GetFontList().Build(platform::InstalledFontFamilies()); }

}  // namespace caldrix
