/*
 * Provides stateless helpers for splitting, formatting, escaping and measuring UTF-8 text,
 * together with lookups of command texts in the string table. The caption and placeholder
 * functions fetch texts by number and build new strings from them, while plural choice is left to
 * the plural functions. Utf8CharacterLength is the common step for walking text by character. The
 * only state kept here is the registered tool-tip lookup, guarded by a mutex.
 */
#include "foundation/text/textutils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "foundation/text/numbertext.h"
#include "foundation/text/plural.h"
#include "foundation/text/stringtable.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed. Bytes
// of multi-byte UTF-8 characters fall outside it whether char is signed or not, so trimming cannot
// cut into one.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::mutex toolTipMutex;
ToolTipTextLookup toolTipLookup;

}  // namespace

void SplitString(std::string_view text, std::vector<std::string>& list, char separator) {
  if (text.empty()) return;
  for (;;) {
    // A separator at the end leaves an empty remainder that is still added: "a;b;" split at ";"
    // gives "a", "b" and "".
    const size_t at = text.find(separator);
    list.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  // The trimmed view points into part itself, so it is copied to a new string before the
  // assignment.
  for (std::string& part : list) part = std::string(TrimWhiteSpace(part));
}

std::string_view TrimWhiteSpace(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string ResolveTextRef(std::string_view text, uint32_t* id) {
  if (!text.empty() && text[0] == '#') {
    // Numbers outside 1 to the 32-bit maximum become 0, whose text is empty, instead of wrapping
    // round to some other string.
    const int64_t number = ParseCInteger(text.substr(1));
    const uint32_t n = number > 0 && number <= std::numeric_limits<uint32_t>::max()
                           ? static_cast<uint32_t>(number)
                           : 0;
    if (id) *id = n;
    return GetResString(n);
  }
  if (id) {
    *id = 0;
    // This search runs only when the caller wants the number. It uses Find rather than Get, so a
    // candidate the table lacks is not logged as missing.
    for (uint32_t candidate : {6286u, 6683u, 10793u}) {
      const std::string* known = GetStringTable().Find(candidate);
      if (known && platform::EqualsNoCase(*known, text)) {
        *id = candidate;
        break;
      }
    }
  }
  return std::string(text);
}

std::string FormatHashNumber(uint32_t id) { return "#" + std::to_string(id); }

std::string GetCommandTextPart(int part, uint32_t id) {
  if (part == 3) {
    // The lookup runs while the mutex is held, so it must not ask for part 3 itself or register
    // another lookup; the mutex is not recursive and the thread would block on itself.
    std::lock_guard<std::mutex> lock(toolTipMutex);
    return toolTipLookup ? toolTipLookup(id) : std::string();
  }
  if (part < 0 || part > 2) part = 0;
  std::string_view text;
  // The views below point into this string, so it has to live until the result is copied out.
  const std::string whole = GetResString(id);
  text = whole;
  // Stopping at the last line gives the fallback: part 2 of a text "Name\nTip" skips "Name", finds
  // no further break and returns "Tip".
  for (int line = 0; line < part; ++line) {
    const size_t at = text.find('\n');
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return std::string(text.substr(0, text.find('\n')));
}

std::string AddCaptionIcon(std::string_view caption, bool disabled) {
  struct Entry {
    uint32_t id;
    int icon;
    bool after = false;  // the icon follows the text
  };
  // In lookup order: the first text that matches gives the icon.
  static constexpr Entry kEntries[] = {
      {8324, 26},  {6286, 27},  {7255, 23},  {7256, 24},  {7257, 25},  {7258, 28},  {8325, 5, true},
      {6513, 29},  {9319, 30},  {9320, 30},  {9313, 31},  {9314, 31},  {9315, 31},  {6502, 32},
      {6683, 33},  {6514, 34},  {8315, 35},  {8330, 36},  {8331, 37},  {8406, 38},  {9992, 59},
      {8445, 40},  {8567, 40},  {9225, 27},  {9325, 41},  {9324, 41},  {9323, 41},  {10005, 60},
      {10006, 61}, {10059, 62}, {10060, 63}, {10007, 64}, {10008, 65}, {10009, 66}, {10275, 19},
      {10300, 77}, {10301, 76}, {10298, 78},
  };
  // The caption is read again at every call: the string table may load after the first.
  for (const Entry& entry : kEntries) {
    const std::string text = GetResString(entry.id);
    // The whole caption, with any "<#" suffix, must match; the suffix is cut only afterwards.
    // Skipping empty texts keeps an empty caption from matching an id the table lacks.
    if (text.empty() || !platform::EqualsNoCase(text, caption)) continue;
    const std::string shown = CopyStringLimited(caption.substr(0, caption.find("<#")), 80);
    // The two bytes are U+00FF in UTF-8. For icon 26 on a disabled control the mark is followed by
    // "-26", then a blank and the caption.
    const std::string mark = "\xC3\xBF" + std::to_string(disabled ? -entry.icon : entry.icon);
    return entry.after ? shown + " " + mark : mark + " " + shown;
  }
  return std::string(caption);
}

void SetToolTipTextLookup(ToolTipTextLookup lookup) {
  std::lock_guard<std::mutex> lock(toolTipMutex);
  toolTipLookup = std::move(lookup);
}

std::string FillNumberPlaceholder(std::string_view format, int64_t value) {
  std::string text;
  bool filled = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const char next = i + 1 < format.size() ? format[i + 1] : '\0';
    // "%%" is tested first, so "%%d" comes out as a literal "%d" and does not use up the number.
    if (format[i] == '%' && next == '%') {
      text.push_back('%');
      ++i;
    } else if (format[i] == '%' && next == 'd' && !filled) {
      text += std::to_string(value);
      filled = true;
      ++i;
    } else {
      text.push_back(format[i]);
    }
  }
  // Groups are resolved after the number is in place: the value 3 turns "%d {minuta|minuty|minut}"
  // into "3 minuty".
  return ResolvePluralGroups(text, CzechPluralCategory(value));
}

std::string FillTextPlaceholder(std::string_view format, std::string_view text) {
  return FillTextPlaceholders(format, {text});
}

std::string FillTextPlaceholders(std::string_view format,
                                 std::initializer_list<std::string_view> texts) {
  std::string filled(format);
  size_t at = 0;
  for (std::string_view text : texts) {
    at = filled.find("%s", at);
    if (at == std::string::npos) break;
    filled.replace(at, 2, text);
    // Moving past the inserted text is what keeps a "%s" inside it from being taken as the next
    // placeholder.
    at += text.size();
  }
  return filled;
}

std::string FormatResString(uint32_t formatId, uint32_t argumentId) {
  // Both temporary strings live until the end of the full expression, so the views passed on stay
  // valid during the call.
  return FillTextPlaceholder(GetResString(formatId), GetResString(argumentId));
}

std::string CopyStringLimited(std::string_view text, size_t capacity) {
  if (capacity <= 1) return {};
  size_t units = 0;
  size_t at = 0;
  while (at < text.size()) {
    // The length is at least 1 while at lies inside the text, so the loop always advances.
    const size_t length = Utf8CharacterLength(text, at);
    // Characters beyond the Basic Multilingual Plane take two UTF-16 units.
    const size_t needed = length == 4 ? 2 : 1;
    // With a capacity of 3, a letter followed by a four-byte character keeps only the letter,
    // because 1 + 2 units exceed the 2 available.
    if (units + needed > capacity - 1) break;
    units += needed;
    at += length;
  }
  return std::string(text.substr(0, at));
}

size_t FindSubstringNoCase(std::string_view text, std::string_view pattern) {
  if (text.empty()) return std::string_view::npos;
  if (pattern.empty()) return 0;
  // The simple case mapping keeps one UTF-16 unit per unit, so positions in the mapped text
  // are positions in the text.
  const std::u16string haystack = platform::Utf8ToUtf16(platform::ToUpperCase(text));
  const std::u16string needle = platform::Utf8ToUtf16(platform::ToUpperCase(pattern));
  const size_t unit = haystack.find(needle);
  if (unit == std::u16string::npos) return std::string_view::npos;
  const std::u16string original = platform::Utf8ToUtf16(text);
  // The match position counts UTF-16 units, so the original text before it is converted back to
  // measure its bytes. Finding "BA" in "Žába" gives unit 2 and byte 4, as "Ž" and "á" take two
  // bytes each.
  return platform::Utf16ToUtf8(std::u16string_view(original).substr(0, unit)).size();
}

bool NoCaseStringSet::Less::operator()(std::string_view a, std::string_view b) const {
  return platform::CompareNoCase(a, b) < 0;
}

bool NoCaseStringSet::Insert(std::string_view text) {
  // The transparent comparator allows searching by view, so no string is built for a text already
  // held.
  if (texts_.find(text) != texts_.end()) return false;
  texts_.emplace(text);
  return true;
}

bool NoCaseStringSet::Contains(std::string_view text) const {
  return texts_.find(text) != texts_.end();
}

void StripNumericSuffix(std::string& name) {
  // "123" keeps its first digit and becomes "1". The blank trimming below has no such limit, so a
  // blank followed by "7" ends up empty.
  while (name.size() > 1) {
    const char last = name.back();
    if (!((last >= '0' && last <= '9') || last == '-' || last == '_')) break;
    name.pop_back();
  }
  while (!name.empty() && IsWhiteSpace(name.back())) name.pop_back();
}

uint32_t SrgbToLinearColor(uint32_t colour) {
  uint32_t result = colour & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float x = static_cast<float>((colour >> shift) & 0xFF) * (1.0f / 255.0f);
    const float linear = 255.0f * std::pow(x, 2.2f);
    // The cast drops the fraction: a channel of 128 gives about 55.98 and is stored as 55. The
    // upper limit keeps a channel from spilling into the next one.
    const uint32_t channel = std::min<uint32_t>(static_cast<uint32_t>(linear), 255u);
    result |= channel << shift;
  }
  return result;
}

std::string UrlEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // An unsigned byte keeps both table indices within 0 to 15 even where char is signed; "Ž",
    // stored as C5 BD, becomes "%C5%BD".
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      escaped.push_back(c);
    } else {
      escaped.push_back('%');
      escaped.push_back(kHex[byte >> 4]);
      escaped.push_back(kHex[byte & 0xF]);
    }
  }
  return escaped;
}

size_t Utf8CharacterLength(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  // Only the lead byte is examined, so the bytes that follow are not validated here. The limit
  // below keeps a character cut short from reaching past the end.
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size() - at);
}

std::string RemoveControlCharacters(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8CharacterLength(text, at);
    const std::string_view character = text.substr(at, length);
    const unsigned char lead = static_cast<unsigned char>(character[0]);
    // A single byte must be ASCII. Leads C0 and C1 could only start overlong forms, and those
    // above F4 would exceed U+10FFFF, so they count as stray.
    bool sound = length == 1 ? lead < 0x80 : lead >= 0xC2 && lead <= 0xF4;
    for (size_t i = 1; sound && i < length; ++i)
      sound = (static_cast<unsigned char>(character[i]) & 0xC0) == 0x80;
    // A character cut short at the end counts as a stray byte too.
    if (sound && length > 1 && length != (lead >= 0xF0 ? 4u : lead >= 0xE0 ? 3u : 2u))
      sound = false;
    // A stray byte goes alone: what follows it is read afresh.
    at += sound ? length : 1;
    if (!sound) continue;
    // These are the UTF-8 forms of U+2028 and U+2029, which become a blank like the other breaks.
    // A carriage return and line feed pair gives two blanks.
    const bool separator = character == "\xE2\x80\xA8" || character == "\xE2\x80\xA9";
    if (lead == '\t' || lead == '\n' || lead == '\r' || separator) {
      clean.push_back(' ');
      continue;
    }
    // U+0080 to U+009F are encoded as C2 80 to C2 9F, so the second byte tells them from printable
    // characters; the no-break space, C2 A0, is kept.
    const bool c1 = lead == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F;
    if (lead < 0x20 || lead == 0x7F || c1) continue;
    clean.append(character);
  }
  return clean;
}

}  // namespace caldrix
