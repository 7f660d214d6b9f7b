#include "foundation/polylines/linestyle.h"

#include <algorithm>
#include <vector>

#include "foundation/text/numbertext.h"
#include "foundation/text/textutils.h"

namespace caldrix {

std::string LineStyleToText(const LineStyle& style) {
  return std::to_string(style.style) + "," + FormatFixed(style.width, 4) + "," +
         std::to_string(style.corner) + ",C" + std::to_string(style.color) + "," +
         std::to_string(style.offset);
}

bool LineStyleFromText(LineStyle& style, std::string_view text) {
  std::vector<std::string> fields;
  SplitString(text, fields, ',');
  if (fields.size() == 4) fields.emplace_back("0");
  if (fields.size() != 5) return false;
  const int64_t kind = ParseCInteger(fields[0]);
  if (kind >= 0 && kind <= 5) style.style = static_cast<int32_t>(kind);
  const auto width = static_cast<float>(ParseCDouble(fields[1]));
  if (width > 0.0f) style.width = std::clamp(width, 0.1f, 72.0f);
  const int64_t corner = ParseCInteger(fields[2]);
  if (corner >= 0 && corner <= 2) style.corner = static_cast<int32_t>(corner);
  std::string_view colour = fields[3];
  // Only an upper-case "C" marks the record's own order; the older form without it holds a
  // colour with red in the third byte, which is turned round into the record's order.
  const bool ownOrder = !colour.empty() && colour.front() == 'C';
  if (ownOrder) colour.remove_prefix(1);
  const auto value = static_cast<uint32_t>(ParseCInteger(colour));
  if (value != 0) {
    style.color = ownOrder ? value | 0xFF000000u
                           : 0xFF000000u | ((value & 0xFFu) << 16) | (value & 0xFF00u) |
                                 ((value >> 16) & 0xFFu);
  }
  const int64_t offset = ParseCInteger(fields[4]);
  if (offset >= 0 && offset <= 2) style.offset = static_cast<int32_t>(offset);
  return true;
}

}  // namespace caldrix
