#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace caldrix::platform {

namespace {

// The longest "%.*f" text has 309 integral digits, a sign, a point and the decimals; "%g"
// needs far less. Headroom keeps to_chars from ever running short.
constexpr int kIntegralRoom = 330;

std::string Format(double value, std::chars_format format, int precision) {
  std::string text(static_cast<size_t>(kIntegralRoom + precision), '\0');
  auto result = std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
  text.resize(result.ec == std::errc() ? static_cast<size_t>(result.ptr - text.data()) : 0);
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Removes the blanks around `text` and one leading sign, which from_chars would not take
// ("+") or would take again after ours ("-"); returns whether the sign was "-".
bool TakeSign(std::string_view& text) {
  text = TrimBlanks(text);
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  return negative;
}

// True when the exponent of a decimal floating-point text is negative, which tells an
// underflow from an overflow when from_chars reports the value out of range.
bool HasNegativeExponent(std::string_view text) {
  size_t e = text.find_first_of("eE");
  return e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  return Format(value, std::chars_format::fixed, decimals < 0 ? 6 : decimals);
}

std::string FormatGeneral(double value, int precision) {
  if (precision < 0) precision = 6;
  if (precision == 0) precision = 1;
  return Format(value, std::chars_format::general, precision);
}

std::string FormatInt(int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<double> ParseDouble(std::string_view text) {
  bool negative = TakeSign(text);
  // A second sign would be read by from_chars; neither may follow the first.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  double value = 0;
  auto result =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ptr != text.data() + text.size()) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range) {
    if (!HasNegativeExponent(text)) return std::nullopt;
    value = 0;
  } else if (result.ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<int64_t> ParseInt(std::string_view text) {
  bool negative = TakeSign(text);
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  // Parse the magnitude unsigned so that INT64_MIN, whose magnitude exceeds INT64_MAX, reads.
  uint64_t magnitude = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(INT64_MAX);
  if (negative) {
    if (magnitude > kMaxPositive + 1) return std::nullopt;
    return magnitude == kMaxPositive + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
  }
  if (magnitude > kMaxPositive) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

}  // namespace caldrix::platform
