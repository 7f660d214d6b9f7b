#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace caldrix::platform {

// What a lead byte (0x80 or above) of a well-formed UTF-8 sequence says: how many
// continuation bytes follow, the value bits it carries, and the range the first continuation
// byte must lie in (which rules out overlong forms, encoded surrogates and values above
// U+10FFFF). False for a byte that cannot start a sequence. Inline: both decoders run it per
// character.
struct Utf8Lead {
  int extra = 0;
  uint32_t value = 0;
  uint32_t low = 0x80;
  uint32_t high = 0xBF;
};
inline bool ReadUtf8Lead(uint32_t lead, Utf8Lead& out) {
  out = Utf8Lead{};
  if (lead >= 0xC2 && lead <= 0xDF) {
    out.extra = 1;
    out.value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    out.extra = 2;
    out.value = lead & 0x0F;
    if (lead == 0xE0) out.low = 0xA0;   // overlong
    if (lead == 0xED) out.high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    out.extra = 3;
    out.value = lead & 0x07;
    if (lead == 0xF0) out.low = 0x90;   // overlong
    if (lead == 0xF4) out.high = 0x8F;  // above U+10FFFF
  } else {
    return false;
  }
  return true;
}

// Conversions between the program's UTF-8 text and UTF-16LE (the form some files keep on
// disk). Malformed input never fails and never crashes: every ill-formed sequence (bad lead
// byte, truncated or overlong sequence, encoded surrogate, value above U+10FFFF, unpaired
// surrogate in UTF-16) becomes one U+FFFD REPLACEMENT CHARACTER, following the Unicode
// "maximal subpart" practice, and conversion continues with the next unit.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Appends the UTF-8 form of the scalar value `c`.
void AppendUtf8(std::string& out, char32_t c);

// Replaces every ill-formed sequence in `utf8` with U+FFFD; well-formed text comes back
// unchanged.
std::string SanitizeUtf8(std::string_view utf8);

// Case-insensitive comparison of names, as the Windows file system and registry compare
// them (ordinal ignore-case): each UTF-16 code unit is mapped through the simple Unicode
// uppercase mapping, then the units are compared as unsigned numbers. No normalisation and
// no multi-character mappings ("ß" does not equal "SS"). Returns <0, 0 or >0.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);

// A key for hashing names without regard to case: NoCaseKey(a) == NoCaseKey(b) exactly when
// EqualsNoCase(a, b). The key is UTF-8 text but not meant for display.
std::string NoCaseKey(std::string_view utf8);

// Simple (one-to-one, per UTF-16 code unit) case mapping of UTF-8 text; characters outside
// the Basic Multilingual Plane and those without a simple mapping are kept. Ill-formed input
// is sanitised as above.
std::string ToLowerCase(std::string_view utf8);
std::string ToUpperCase(std::string_view utf8);

}  // namespace caldrix::platform
