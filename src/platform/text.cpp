#include "platform/text.h"

#include <QChar>
#include <algorithm>
#include <cstdint>

namespace caldrix::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar value from `s` at `i` and advances `i`. An ill-formed sequence yields
// U+FFFD and advances past its maximal subpart only (the longest prefix that could start a
// well-formed sequence), so one bad byte never swallows the valid text after it.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t lead = byte(i++);
  if (lead < 0x80) return lead;
  Utf8Lead shape;
  if (!ReadUtf8Lead(lead, shape)) return kReplacement;
  char32_t value = shape.value;
  for (int k = 0; k < shape.extra; ++k) {
    if (i >= s.size()) return kReplacement;
    uint8_t c = byte(i);
    if (k == 0 ? (c < shape.low || c > shape.high) : (c < 0x80 || c > 0xBF)) return kReplacement;
    value = (value << 6) | (c & 0x3F);
    ++i;
  }
  return value;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  return true;
}

// The uppercase form Windows uses for ordinal ignore-case comparison of one UTF-16 unit:
// the simple Unicode uppercase mapping, except that dotless i and long s stay themselves
// (the Windows case table does not fold them onto ASCII "I" and "S").
char16_t UpperForCompare(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? c - 0x20 : c;
  if (c == 0x0131 || c == 0x017F) return c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  return static_cast<char16_t>(QChar::toUpper(static_cast<char32_t>(c)));
}

template <typename Map>
std::string MapUnits(std::string_view utf8, Map map) {
  std::string out;
  out.reserve(utf8.size());
  if (IsAscii(utf8)) {
    for (char c : utf8) out += static_cast<char>(map(static_cast<char16_t>(c)));
    return out;
  }
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = DecodeUtf8(utf8, i);
    // Per code unit: characters outside the Basic Multilingual Plane are two surrogate
    // units, neither of which has a case mapping.
    if (c < 0x10000) c = map(static_cast<char16_t>(c));
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) AppendUtf16(out, DecodeUtf8(utf8, i));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3 / 2);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string SanitizeUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) AppendUtf8(out, DecodeUtf8(utf8, i));
  return out;
}

namespace {

char16_t Unit(char c) { return static_cast<uint8_t>(c); }
char16_t Unit(char16_t c) { return c; }

// Ordinal ignore-case order of two runs of code units (ASCII bytes or UTF-16 units).
template <typename Units>
int CompareUnits(const Units& a, const Units& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    char16_t x = UpperForCompare(Unit(a[k]));
    char16_t y = UpperForCompare(Unit(b[k]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
  // One pass while both are ASCII, which UTF-8 and UTF-16 spell unit for unit alike: the
  // first difference found before any other byte orders them either way. Names registered
  // by path share long prefixes, and sorted lookups compare them many times.
  const size_t n = std::min(a.size(), b.size());
  size_t k = 0;
  for (; k < n; ++k) {
    const auto x = static_cast<uint8_t>(a[k]);
    const auto y = static_cast<uint8_t>(b[k]);
    if ((x | y) >= 0x80) break;
    if (x == y) continue;
    const char16_t upperX = UpperForCompare(x);
    const char16_t upperY = UpperForCompare(y);
    if (upperX != upperY) return upperX < upperY ? -1 : 1;
  }
  // One is the other's start: what follows, however it is spelled, is at least one unit more.
  if (k == n) {
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
  }
  // Compare UTF-16 code units, as Windows does, so the order of characters outside the Basic
  // Multilingual Plane (surrogates, 0xD800..0xDFFF) against U+E000..U+FFFF matches it too.
  return CompareUnits(Utf8ToUtf16(a), Utf8ToUtf16(b));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() == b.size() && IsAscii(a) && IsAscii(b)) return CompareUnits(a, b) == 0;
  return CompareNoCase(a, b) == 0;
}

std::string NoCaseKey(std::string_view utf8) { return MapUnits(utf8, UpperForCompare); }

std::string ToLowerCase(std::string_view utf8) {
  return MapUnits(utf8, [](char16_t c) -> char16_t {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? c + 0x20 : c;
    return static_cast<char16_t>(QChar::toLower(static_cast<char32_t>(c)));
  });
}

std::string ToUpperCase(std::string_view utf8) {
  return MapUnits(utf8, [](char16_t c) -> char16_t {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? c - 0x20 : c;
    return static_cast<char16_t>(QChar::toUpper(static_cast<char32_t>(c)));
  });
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace caldrix::platform
