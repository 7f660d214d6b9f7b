#pragma once

#include <cstdint>
#include <string>

// Number texts that never follow the process locale: the float text of every file, clipboard
// text and property value the program writes, and the memory sizes of the log.

namespace caldrix {

// The float text of every file the program writes: the value widened to double, printed with
// six decimals and a "." point, then trailing zeros and a trailing point removed ("1.5", "10",
// "0", "-0" for a small negative value). Non-finite values print as the C library prints them
// ("inf", "-inf", "nan", "-nan"). A non-zero `suffix` is appended (the program passes "," when
// it writes several values as one list). Thread-safe: the text is returned by value.
std::string FormatFloatShort(float value, char suffix = '\0');

// Appends the same text to `out` without a temporary string (for writers of long lists).
void AppendFloatShort(std::string& out, float value, char suffix = '\0');

// A memory size for the log, in decimal units: below 1000000 the plain count, below 1e9
// "<x.x> MB", else "<x.x> GB".
std::string FormatByteSize(uint64_t count);

}  // namespace caldrix
