#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace caldrix::platform {

// Number text for files, the profile and the clipboard. These never consult the process
// locale (Qt sets it from the user's, and a Czech or German one writes "1,5"), so text
// written here is byte-identical whatever the locale, and any text they write reads back.
// All functions are thread-safe.

// As printf("%.*f", decimals, value) in the "C" locale: "1.50", "-0.0", "inf", "-nan".
// A negative `decimals` means 6, as in printf.
std::string FormatFixed(double value, int decimals);

// As printf("%.*g", precision, value) in the "C" locale: "1.5", "1e+06", "0.0001". A
// `precision` of 0 means 1 and a negative one means 6, as in printf.
std::string FormatGeneral(double value, int precision = 6);

// Decimal integer text: "-42".
std::string FormatInt(int64_t value);

// Reads a whole text as a number. Leading and trailing blanks (spaces and tabs) are
// ignored; everything else must be the number, so "12abc", "1,5" and "" give nothing.
// ParseDouble takes an optional sign ("+" or "-"), decimal digits with an optional "."
// point and an optional exponent ("1e-3", ".5", "5."), and the words "inf", "infinity" and
// "nan" in any case; hexadecimal is refused. A value too large for a double gives nothing;
// one too small to represent becomes a zero of the same sign, as strtod would give.
std::optional<double> ParseDouble(std::string_view text);

// ParseInt takes an optional sign and decimal digits only; a value outside int64_t gives
// nothing.
std::optional<int64_t> ParseInt(std::string_view text);

}  // namespace caldrix::platform
