#include "foundation/numbertext.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace caldrix {

namespace {

// "%.6f" of any double fits: 309 integral digits, a sign, a point and six decimals.
constexpr size_t kFixedBufferSize = 330;

// Writes `value` with `decimals` fixed decimals into `buffer`; returns the length.
size_t PrintFixed(char* buffer, double value, int decimals) {
  auto result =
      std::to_chars(buffer, buffer + kFixedBufferSize, value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? static_cast<size_t>(result.ptr - buffer) : 0;
}

}  // namespace

void AppendFloatShort(std::string& out, float value, char suffix) {
  const double wide = value;
  if (!std::isfinite(wide)) {
    // The C library's spelling, sign included, which std::to_chars does not promise.
    if (std::signbit(wide)) out += '-';
    out += std::isnan(wide) ? "nan" : "inf";
  } else {
    char buffer[kFixedBufferSize];
    size_t length = PrintFixed(buffer, wide, 6);
    // Trailing zeros of the decimals go, then a point left bare.
    size_t last = length - 1;
    while (last > 1 && buffer[last] == '0') --last;
    if (buffer[last] == '.') --last;
    out.append(buffer, last + 1);
  }
  if (suffix != '\0') out += suffix;
}

std::string FormatFloatShort(float value, char suffix) {
  std::string text;
  AppendFloatShort(text, value, suffix);
  return text;
}

std::string FormatByteSize(uint64_t count) {
  if (count < 1000000) return std::to_string(count);
  // The count goes through a float first, as the size was always computed.
  const double asFloat = static_cast<float>(count);
  const bool giga = count >= 1000000000;
  char buffer[kFixedBufferSize];
  size_t length = PrintFixed(buffer, asFloat / (giga ? 1e9 : 1e6), 1);
  std::string text(buffer, length);
  text += giga ? " GB" : " MB";
  return text;
}

}  // namespace caldrix
