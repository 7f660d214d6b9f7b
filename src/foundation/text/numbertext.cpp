#include "foundation/text/numbertext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "foundation/text/textutils.h"
#include "platform/locale.h"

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

// Writes "nan" or "inf" at `out`, as the C library spells them, sign included (which
// std::to_chars does not promise); returns the end (at most 4 characters).
char* PutNonFinite(char* out, double value) {
  if (std::signbit(value)) *out++ = '-';
  std::memcpy(out, std::isnan(value) ? "nan" : "inf", 3);
  return out + 3;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  std::string text;
  if (!std::isfinite(value)) {
    char spelled[4];
    text.assign(spelled, PutNonFinite(spelled, value));
    return text;
  }
  decimals = std::clamp(decimals, 0, 400);
  char buffer[kFixedBufferSize + 400];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  text.assign(buffer, result.ptr);
  return text;
}

namespace {

// The two digits of every number below 100, for writers that put digits two at a time.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The same pairs as UTF-16LE units, four bytes a pair.
constexpr auto kWidePairs = [] {
  std::array<char, 400> wide{};
  for (size_t i = 0; i < 200; ++i) wide[2 * i] = kPairs[i];
  return wide;
}();

// The formatters below write each character as `kUnit` bytes: one (text) or two (UTF-16LE, at
// any alignment, for writers that keep their lines in that form). Writing the units directly
// spares such a writer a copy it would widen, whose wide loads of bytes just stored one or two
// at a time would wait for the stores to drain (measured: a third of a line writer's time).
template <size_t kUnit>
char* PutCharacter(char* out, char c) {
  out[0] = c;
  if constexpr (kUnit == 2) out[1] = '\0';
  return out + kUnit;
}

// The digits of `value` below 100, always two; returns the end.
template <size_t kUnit>
char* PutPair(char* out, uint32_t value) {
  if constexpr (kUnit == 1) {
    std::memcpy(out, kPairs + 2 * value, 2);
  } else {
    std::memcpy(out, kWidePairs.data() + 4 * value, 4);
  }
  return out + 2 * kUnit;
}

// Characters already formatted as text, in the units of the writer; returns the end.
template <size_t kUnit>
char* PutText(char* out, const char* text, const char* end) {
  for (; text != end; ++text) out = PutCharacter<kUnit>(out, *text);
  return out;
}

// `value` below 100 in one digit or two; returns the end.
template <size_t kUnit>
char* PutOneOrTwoDigits(char* out, uint32_t value) {
  if (value < 10) return PutCharacter<kUnit>(out, static_cast<char>('0' + value));
  return PutPair<kUnit>(out, value);
}

// `value` below 10000 in one to four digits; returns the end.
template <size_t kUnit>
char* PutUpToFourDigits(char* out, uint32_t value) {
  if (value < 100) return PutOneOrTwoDigits<kUnit>(out, value);
  return PutPair<kUnit>(PutOneOrTwoDigits<kUnit>(out, value / 100), value % 100);
}

// `value` below 10000 in exactly four digits, leading zeros kept; returns the end.
template <size_t kUnit>
char* PutFourDigits(char* out, uint32_t value) {
  return PutPair<kUnit>(PutPair<kUnit>(out, value / 100), value % 100);
}

// `value` as to_chars writes it; returns the end.
template <size_t kUnit>
char* PutWhole(char* out, uint64_t value) {
  if constexpr (kUnit == 1) {
    return std::to_chars(out, out + kFloatShortRoom, value).ptr;
  } else {
    char text[24];
    return PutText<kUnit>(out, text, std::to_chars(text, text + sizeof text, value).ptr);
  }
}

// `value` below 10^8 as "%u" writes it, in pairs of digits without a call: the digit or two
// most keys hold (flags, counts, switches, a layer), the few digits of a handle's index or of
// a design's sizes and places; returns the end.
template <size_t kUnit>
char* PutDecimalBelow1e8(char* out, uint32_t value) {
  if (value < 10000) return PutUpToFourDigits<kUnit>(out, value);
  return PutFourDigits<kUnit>(PutUpToFourDigits<kUnit>(out, value / 10000), value % 10000);
}

// The short text of a float below 2^40 in size, by integer arithmetic: the float is m·2^e
// exactly, so its "%.6f" is m·2^e·10^6 rounded to an integer as printf rounds (to nearest,
// a tie to even), then split into whole part and decimals. Answers null for larger and
// non-finite values, which take the general path; else the end of the text written at `out`.
template <size_t kUnit>
char* PutFloatShortExact(char* out, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t biased = (bits >> 23) & 0xFF;
  if (biased == 0xFF) return nullptr;
  uint64_t mantissa = bits & 0x7FFFFF;
  int exponent = -149;  // of a subnormal
  if (biased != 0) {
    mantissa |= 0x800000;
    exponent = static_cast<int>(biased) - 150;
  }
  constexpr uint64_t kMillion = 1000000;
  uint64_t scaled;  // the value in millionths, rounded
  if (exponent >= 0) {
    if (exponent > 16) return nullptr;
    scaled = (mantissa << exponent) * kMillion;  // below 2^60
  } else {
    const int shift = -exponent;
    const uint64_t exact = mantissa * kMillion;  // below 2^44
    if (shift > 45) {
      scaled = 0;  // below half a millionth
    } else {
      scaled = exact >> shift;
      const uint64_t rest = exact & ((uint64_t{1} << shift) - 1);
      const uint64_t half = uint64_t{1} << (shift - 1);
      // Without branches: either way is as likely as the other, and a guess missed costs more
      // than the few instructions.
      scaled += static_cast<uint64_t>(rest > half) | (static_cast<uint64_t>(rest == half) & scaled);
    }
  }
  char* end = out;
  PutCharacter<kUnit>(end, '-');  // kept by a negative value only, and likewise without a branch
  end += kUnit * (bits >> 31);
  const uint64_t whole = scaled / kMillion;
  // The whole parts of a design's values (sizes, places, angles) have a few digits: written
  // two at a time without a call.
  end = whole < 100000000 ? PutDecimalBelow1e8<kUnit>(end, static_cast<uint32_t>(whole))
                          : PutWhole<kUnit>(end, whole);
  const auto decimals = static_cast<uint32_t>(scaled - whole * kMillion);
  if (decimals != 0) {
    // All six decimals two at a time, then the trailing zeros dropped.
    const uint32_t high = decimals / 10000, middle = decimals / 100 % 100, low = decimals % 100;
    end = PutCharacter<kUnit>(end, '.');
    end = PutPair<kUnit>(PutPair<kUnit>(PutPair<kUnit>(end, high), middle), low);
    while (end[-static_cast<ptrdiff_t>(kUnit)] == '0') end -= kUnit;
  }
  return end;
}

// The general path of PutFloatShort, for the very large and the non-finite: kept out of line
// so that the common path needs no large stack frame.
[[gnu::noinline]] char* PutFloatShortRare(char* out, float value) {
  if (!std::isfinite(value)) return PutNonFinite(out, value);
  // A float of 2^40 or more is a whole number of at most 39 digits: "%.6f" gives it six
  // zero decimals, which the short form drops with the point.
  char buffer[kFixedBufferSize];
  const size_t length = PrintFixed(buffer, static_cast<double>(value), 6);
  size_t last = length - 1;
  while (last > 1 && buffer[last] == '0') --last;
  if (buffer[last] == '.') --last;
  std::memcpy(out, buffer, last + 1);
  return out + last + 1;
}

template <size_t kUnit>
char* PutFloatShortIn(char* out, float value, char suffix) {
  char* end = PutFloatShortExact<kUnit>(out, value);
  if (!end) {
    if constexpr (kUnit == 1) {
      end = PutFloatShortRare(out, value);
    } else {
      char text[kFloatShortRoom];
      end = PutText<kUnit>(out, text, PutFloatShortRare(text, value));
    }
  }
  if (suffix != '\0') end = PutCharacter<kUnit>(end, suffix);
  return end;
}

template <size_t kUnit>
char* PutDecimalIn(char* out, uint32_t value) {
  if (value < 100000000) return PutDecimalBelow1e8<kUnit>(out, value);
  // Nine or ten digits (a colour with its alpha, a seed, a handle's magic number): the first
  // one or two, then the other eight in pairs, with no loop over the digits.
  const uint32_t rest = value % 100000000;
  char* end = PutOneOrTwoDigits<kUnit>(out, value / 100000000);
  end = PutFourDigits<kUnit>(end, rest / 10000);
  return PutFourDigits<kUnit>(end, rest % 10000);
}

}  // namespace

char* PutFloatShort(char* out, float value, char suffix) {
  return PutFloatShortIn<1>(out, value, suffix);
}

char* PutFloatShortUtf16(char* out, float value, char suffix) {
  return PutFloatShortIn<2>(out, value, suffix);
}

char* PutDecimal(char* out, uint32_t value) { return PutDecimalIn<1>(out, value); }

char* PutDecimalUtf16(char* out, uint32_t value) { return PutDecimalIn<2>(out, value); }

void AppendFloatShort(std::string& out, float value, char suffix) {
  char text[kFloatShortRoom];
  out.append(text, PutFloatShort(text, value, suffix));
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

namespace caldrix {

namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// Whether a decimal text that std::from_chars found out of range is too large (true) or too
// small (false): the power of ten of its first significant digit decides.
bool IsOverflow(std::string_view number) {
  size_t i = 0;
  long long leadingPower = 0;
  bool seenPoint = false, seenDigit = false;
  long long integerDigits = 0, zerosAfterPoint = 0;
  for (; i < number.size(); ++i) {
    const char c = number[i];
    if (c == '.') {
      seenPoint = true;
    } else if (IsDigit(c)) {
      if (!seenPoint) {
        if (c != '0' || integerDigits > 0) ++integerDigits;
      } else if (!seenDigit && integerDigits == 0) {
        if (c == '0') {
          ++zerosAfterPoint;
        } else {
          seenDigit = true;
        }
      }
    } else {
      break;
    }
  }
  leadingPower = integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1);
  long long exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    exponent = ParseCInteger(number.substr(i + 1));
  }
  // Compared without adding: the exponent may be clamped to the 64-bit limits.
  return exponent > -leadingPower;
}

}  // namespace

double ParseCDouble(std::string_view text, size_t* consumed) {
  if (consumed) *consumed = 0;
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const double sign = negative ? -1.0 : 1.0;
  if (StartsWithNoCase(text, i, "inf")) {
    i += StartsWithNoCase(text, i, "infinity") ? 8 : 3;
    if (consumed) *consumed = i;
    return sign * std::numeric_limits<double>::infinity();
  }
  if (StartsWithNoCase(text, i, "nan")) {
    i += 3;
    if (consumed) *consumed = i;
    return sign * std::numeric_limits<double>::quiet_NaN();
  }
  const char* begin = text.data() + i;
  const char* end = text.data() + text.size();
  std::chars_format format = std::chars_format::general;
  if (StartsWithNoCase(text, i, "0x") && i + 2 < text.size() &&
      (std::isxdigit(static_cast<unsigned char>(text[i + 2])) ||
       (text[i + 2] == '.' && i + 3 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 3]))))) {
    begin += 2;
    format = std::chars_format::hex;
  }
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(begin, end, value, format);
  if (ptr == begin) return 0.0;  // no number: nothing consumed
  if (ec == std::errc::result_out_of_range) {
    value =
        format == std::chars_format::general && !IsOverflow(std::string_view(begin, ptr - begin))
            ? 0.0
            : std::numeric_limits<double>::infinity();
  }
  if (consumed) *consumed = static_cast<size_t>(ptr - text.data());
  return sign * value;
}

int64_t ParseCInteger(std::string_view text, size_t* consumed) {
  if (consumed) *consumed = 0;
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digitsStart = i;
  int64_t value = 0;
  bool clamped = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const int digit = text[i] - '0';
    if (clamped) continue;
    if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) {
      clamped = true;
      continue;
    }
    value = value * 10 + digit;
  }
  if (i == digitsStart) return 0;
  if (consumed) *consumed = i;
  if (clamped)
    return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return negative ? -value : value;
}

}  // namespace caldrix

namespace caldrix {

namespace {

// The characters (UTF-8 sequences) of `text`, split at character boundaries.
std::vector<std::string_view> SplitCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8CharacterLength(text, i);
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

void AppendMissing(std::string& chars, std::string_view character) {
  if (chars.find(character) == std::string::npos) chars += character;
}

std::string BuildAllowedChars(const platform::LocaleNumberSymbols& symbols,
                              const std::string& decimal, const std::string* thousands) {
  std::string chars = symbols.nativeDigits + "0123456789";
  chars += decimal.empty() ? std::string(".") : decimal;
  if (thousands) chars += thousands->empty() ? std::string(",") : *thousands;
  AppendMissing(chars, ".");
  AppendMissing(chars, ",");
  return chars;
}

}  // namespace

std::string FormatLocaleNumber(double value, bool currency) {
  return platform::FormatLocaleNumberText(value, currency);
}

std::string GetLocaleNumberChars() {
  const platform::LocaleNumberSymbols symbols = platform::GetLocaleNumberSymbols();
  return BuildAllowedChars(symbols, symbols.decimalSeparator, &symbols.thousandsSeparator);
}

std::string GetLocaleCurrencyChars(bool withThousands) {
  const platform::LocaleNumberSymbols symbols = platform::GetLocaleNumberSymbols();
  return BuildAllowedChars(symbols, symbols.monetaryDecimalSeparator,
                           withThousands ? &symbols.monetaryThousandsSeparator : nullptr);
}

float ParseLocaleNumber(std::string_view text) {
  const platform::LocaleNumberSymbols symbols = platform::GetLocaleNumberSymbols();
  const std::string allowed = BuildAllowedChars(symbols, symbols.monetaryDecimalSeparator, nullptr);
  const std::vector<std::string_view> allowedChars = SplitCharacters(allowed);
  const size_t start = text.find_first_not_of(" \t");
  text.remove_prefix(start == std::string_view::npos ? text.size() : start);

  const std::string decimal = symbols.monetaryDecimalSeparator.empty()
                                  ? std::string(".")
                                  : symbols.monetaryDecimalSeparator;
  const std::vector<std::string_view> nativeDigits = SplitCharacters(symbols.nativeDigits);
  std::string kept;
  for (std::string_view character : SplitCharacters(text)) {
    if (std::find(allowedChars.begin(), allowedChars.end(), character) == allowedChars.end())
      continue;
    if (character == decimal || character == ",") {
      kept += '.';
      continue;
    }
    const auto native = std::find(nativeDigits.begin(), nativeDigits.end(), character);
    if (nativeDigits.size() == 10 && native != nativeDigits.end())
      kept += static_cast<char>('0' + (native - nativeDigits.begin()));
    else
      kept += character;
  }
  const size_t last = kept.rfind('.');
  std::string number;
  for (size_t i = 0; i < kept.size(); ++i)
    if (kept[i] != '.' || i == last) number += kept[i];
  const double value = ParseCDouble(number);
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()
             ? static_cast<float>(value)
             : std::numeric_limits<float>::max();
}

}  // namespace caldrix
