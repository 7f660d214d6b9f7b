#pragma once

#include <string>
#include <string_view>

namespace caldrix::platform {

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
