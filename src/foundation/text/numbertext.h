#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Number texts that never follow the process locale: the float text of every file, clipboard
// text and property value the program writes, and the memory sizes of the log.

namespace caldrix {

// The float text of every file the program writes: the value widened to double, printed with
// six decimals and a "." point, then trailing zeros and a trailing point removed ("1.5", "10",
// "0", "-0" for a small negative value). Non-finite values print as the C library prints them
// ("inf", "-inf", "nan", "-nan"). A non-zero `suffix` is appended (the program passes "," when
// it writes several values as one list). Thread-safe: the text is returned by value.
std::string FormatFloatShort(float value, char suffix = '\0');

// printf's "%.*f" of `value` with a "." point whatever the process locale; non-finite values
// as the C library prints them ("inf", "-inf", "nan", "-nan"). Decimals are capped at 400.
std::string FormatFixed(double value, int decimals);

// Appends the same text to `out` without a temporary string (for writers of long lists).
void AppendFloatShort(std::string& out, float value, char suffix = '\0');

// The most characters that text takes, its suffix included ("-" and 39 digits for the
// largest floats).
inline constexpr size_t kFloatShortRoom = 48;
// Writes the same text at `out`, which has room for kFloatShortRoom characters (any of which
// it may use on the way), and returns its end: for writers that gather a whole line in a
// buffer of their own.
char* PutFloatShort(char* out, float value, char suffix = '\0');
// The same text as UTF-16LE, two bytes a character (at any alignment), at `out`, which has
// room for twice kFloatShortRoom bytes: for writers that gather lines in that form.
char* PutFloatShortUtf16(char* out, float value, char suffix = '\0');

// The most characters PutDecimal writes.
inline constexpr size_t kDecimalRoom = 10;
// printf's "%u" of `value` at `out`, which has room for kDecimalRoom characters; returns its end.
// For writers that gather a whole line in a buffer of their own.
char* PutDecimal(char* out, uint32_t value);
// The same text as UTF-16LE at `out`, which has room for twice kDecimalRoom bytes.
char* PutDecimalUtf16(char* out, uint32_t value);

// A memory size for the log, in decimal units: below 1000000 the plain count, below 1e9
// "<x.x> MB", else "<x.x> GB".
std::string FormatByteSize(uint64_t count);

}  // namespace caldrix

namespace caldrix {

// The C library's text-to-double reading (strtod) without its dependence on the process
// locale: leading white space, an optional sign, decimal digits with "." as the point and an
// optional exponent, hexadecimal "0x" forms, "inf", "infinity" and "nan". A value too large
// gives ±infinity, one too small ±0. `consumed`, when given, receives the number of bytes
// read (0 when no number starts the text, and the result is then 0).
double ParseCDouble(std::string_view text, size_t* consumed = nullptr);

// The C library's text-to-integer reading (strtol, base 10): leading white space, an optional
// sign and decimal digits; a value beyond the 64-bit range is clamped to it. 0 when no number
// starts the text.
int64_t ParseCInteger(std::string_view text, size_t* consumed = nullptr);

}  // namespace caldrix

namespace caldrix {

// Number and money texts of the material and price lists, in the user's locale (see
// platform/locale.h). Empty when the value cannot be formatted (not finite).
std::string FormatLocaleNumber(double value, bool currency);

// The characters a typed number may hold: the locale's native digits (so the first
// character is its native zero), "0123456789", its decimal separator ("." when it has none),
// its thousands separator ("," when it has none), then "." and "," when not yet present.
std::string GetLocaleNumberChars();

// The same for amounts, with the monetary separators; the thousands separator only when
// `withThousands` (the in-place amount editor accepts exactly these keys).
std::string GetLocaleCurrencyChars(bool withThousands);

// Reads back what FormatLocaleNumber writes, with or without the currency format: every
// character outside GetLocaleCurrencyChars(false) is dropped (currency symbols, blanks, signs,
// grouping), the monetary decimal separator and "," become ".", only the last "." stays and
// native digits become ASCII. A text with no digits reads as 0; the sign is not kept.
float ParseLocaleNumber(std::string_view text);

}  // namespace caldrix
