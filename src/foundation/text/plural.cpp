/*
 * Chooses the Czech plural category of a number and puts the matching form into texts. The
 * floating-point overload rounds a value as it will be shown and hands whole results to the
 * integer one. ResolvePluralGroups finds the groups in a text and leaves the choice to PluralForm,
 * which uses the category's enum value as an index, so enum order and form order have to agree.
 */
#include "foundation/text/plural.h"

#include <cmath>
#include <vector>

namespace caldrix {

PluralCategory CzechPluralCategory(int64_t count) {
  // Adding 1 before negating keeps the smallest int64_t from overflowing; the 1 is added back once
  // the value is unsigned.
  const uint64_t magnitude =
      count < 0 ? static_cast<uint64_t>(-(count + 1)) + 1 : static_cast<uint64_t>(count);
  if (magnitude == 1) return PluralCategory::kOne;
  if (magnitude >= 2 && magnitude <= 4) return PluralCategory::kFew;
  return PluralCategory::kMany;
}

PluralCategory CzechPluralCategory(double value, int decimals) {
  if (!std::isfinite(value)) return PluralCategory::kMany;
  const double scale = std::pow(10.0, decimals > 0 ? decimals : 0);
  // With one decimal, 1.04 gives shown 10 and whole 1, so it counts as one; 1.5 gives shown 15
  // against 10 and is a fraction.
  const double shown = std::round(std::fabs(value) * scale);
  const double whole = std::floor(shown / scale);
  if (shown != whole * scale) return PluralCategory::kFraction;
  // Beyond this every double is whole, and the category of a huge count is "many".
  if (whole > 9.0e15) return PluralCategory::kMany;
  return CzechPluralCategory(static_cast<int64_t>(whole));
}

std::string PluralForm(std::string_view forms, PluralCategory category) {
  if (forms.size() >= 2 && forms.front() == '{' && forms.back() == '}')
    forms = forms.substr(1, forms.size() - 2);
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t bar = forms.find('|');
    parts.push_back(forms.substr(0, bar));
    if (bar == std::string_view::npos) break;
    forms.remove_prefix(bar + 1);
  }
  size_t index = static_cast<size_t>(category);
  if (category == PluralCategory::kFraction && parts.size() < 4) index = 1;
  // The loop above pushes at least one part, so size() - 1 cannot wrap, even for an empty text.
  if (index >= parts.size()) index = parts.size() - 1;
  return std::string(parts[index]);
}

std::string ResolvePluralGroups(std::string_view text, PluralCategory category) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    const size_t close = open == std::string_view::npos ? open : text.find('}', open);
    // An unclosed brace ends the search, and the rest of the text is appended unchanged after the
    // loop.
    if (close == std::string_view::npos) break;
    const std::string_view group = text.substr(open, close - open + 1);
    out.append(text.substr(at, open - at));
    if (group.find('|') == std::string_view::npos)
      out.append(group);
    else
      out += PluralForm(group, category);
    at = close + 1;
  }
  if (at < text.size()) out.append(text.substr(at));
  return out;
}

}  // namespace caldrix
