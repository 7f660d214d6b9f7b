/*
 * Reads typed lengths, speeds, angles and plain numbers as floats. ParseUnitValue normalises a
 * copy of the text, picks a reader by kind and makes the result finite; ParseLength tries the
 * metric and the imperial grammar, the one its settings name first. Both grammars are built from
 * small readers that work on a copy of the cursor and write it back on success, so a caller can
 * try alternatives from the same place. The number readers know only ASCII digits and ".", so
 * NormalizeNumberText has to run before them.
 */
#include "foundation/text/unitparse.h"

#include <cmath>
#include <limits>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitwords.h"
#include "platform/locale.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr float kFractionTolerance = 1e-5f;

// A double as a float without undefined behaviour: finite values beyond the float range
// become the largest float of their sign.
float NarrowToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax)
    return std::isinf(value) ? std::numeric_limits<float>::infinity()
                             : std::numeric_limits<float>::max();
  if (value < -kMax)
    return std::isinf(value) ? -std::numeric_limits<float>::infinity()
                             : -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

// NarrowToFloat lets infinities through, and later float steps can overflow: a 40-digit number
// becomes the largest float, which the feet factor of 12 makes infinite. ParseUnitValue therefore
// applies this last.
float FiniteResult(float value) {
  if (std::isnan(value)) return 0.0f;
  if (std::isinf(value))
    return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  return value;
}

void SkipBlanks(ParseCursor& c) {
  while (!c.AtEnd() && c.text[c.pos] == ' ') ++c.pos;
}

bool OnlyBlanksLeft(ParseCursor c) {
  SkipBlanks(c);
  return c.AtEnd();
}

// Consumes `word` at the cursor when it is there, compared without case over its full length.
bool MatchWord(ParseCursor& c, std::string_view word) {
  // An empty word is no match, so an empty string-table text cannot pass for a typed unit. The
  // subtraction relies on pos lying within the text.
  if (word.empty() || c.text.size() - c.pos < word.size()) return false;
  if (!platform::EqualsNoCase(c.text.substr(c.pos, word.size()), word)) return false;
  c.pos += word.size();
  return true;
}

bool MatchWord(ParseCursor& c, uint32_t stringId) { return MatchWord(c, GetResString(stringId)); }

bool IsAsciiDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A run of digits and "." at the cursor, read as the C library reads the text from there.
bool ReadNumberRun(ParseCursor& c, float& out) {
  size_t end = c.pos;
  bool digit = false, point = false;
  for (; end < c.text.size(); ++end) {
    const char ch = c.text[end];
    if (IsAsciiDigit(ch)) {
      digit = true;
    } else if (ch == '.') {
      if (point) return false;
      point = true;
    } else {
      break;
    }
  }
  if (!digit) return false;
  out = NarrowToFloat(ParseCDouble(c.text.substr(c.pos)));
  c.pos = end;
  return true;
}

// Whether every point before `last` follows a digit and starts a group of exactly three digits
// that ends at the next point.
bool IsThousandsGrouping(std::string_view text, size_t last) {
  // Expects at least two points, with `last` the final one, so each find succeeds. "1.234.5" has
  // points at 1 and 5 with three digits between them and passes; "0.5.5" has them at 1 and 3 and
  // fails.
  const size_t first = text.find('.');
  if (first == 0 || !IsAsciiDigit(text[first - 1])) return false;
  for (size_t at = first; at != last;) {
    const size_t next = text.find('.', at + 1);
    if (next - at != 4) return false;
    for (size_t i = at + 1; i < next; ++i)
      if (!IsAsciiDigit(text[i])) return false;
    at = next;
  }
  return true;
}

// The sign is optional, so the result is true in every case. ReadNumberRun accepts no sign;
// callers multiply the finished value instead, so "-5 ft 6 in" is -66 inches.
bool ReadSign(ParseCursor& c, float& sign) {
  SkipBlanks(c);
  sign = 1.0f;
  if (MatchWord(c, "+")) return true;
  if (MatchWord(c, "-")) sign = -1.0f;
  return true;
}

}  // namespace

void NormalizeNumberText(std::string& text) {
  const size_t start = text.find_first_not_of(" \t");
  text.erase(0, start == std::string::npos ? text.size() : start);
  const platform::LocaleNumberSymbols symbols = platform::GetLocaleNumberSymbols();
  // An empty separator would match at each position without advancing i, and the loop below would
  // not end.
  const std::string decimal =
      symbols.decimalSeparator.empty() ? std::string(".") : symbols.decimalSeparator;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, decimal.size(), decimal) == 0) {
      out += '.';
      i += decimal.size();
    } else {
      out += text[i] == ',' ? '.' : text[i];
      ++i;
    }
  }
  // Native digits (each a UTF-8 sequence) to ASCII.
  if (symbols.nativeDigits != "0123456789" && !symbols.nativeDigits.empty()) {
    const size_t width = symbols.nativeDigits.size() / 10;
    if (width * 10 == symbols.nativeDigits.size()) {
      for (int digit = 0; digit < 10; ++digit) {
        const std::string native = symbols.nativeDigits.substr(digit * width, width);
        for (size_t at = out.find(native); at != std::string::npos; at = out.find(native, at + 1))
          out.replace(at, width, 1, static_cast<char>('0' + digit));
      }
    }
  }
  // Only the last point stays: the others must be thousands separators, as in "1,234.5" or a
  // grouped "1.234,5". A point that no grouping explains ("0.5.5") makes the text no number
  // at all: it is emptied, so that every reader takes it as 0 instead of guessing a value.
  const size_t last = out.rfind('.');
  // A single separator is taken as the decimal point, so "1,234" reads as 1.234.
  if (last != std::string::npos && out.find('.') != last) {
    if (!IsThousandsGrouping(out, last)) {
      text.clear();
      return;
    }
    std::string kept;
    kept.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i)
      if (out[i] != '.' || i == last) kept += out[i];
    out = std::move(kept);
  }
  text = std::move(out);
}

bool ParseFraction(ParseCursor& cursor, float& out) {
  ParseCursor c = cursor;
  float numerator, denominator;
  SkipBlanks(c);
  if (c.AtEnd() || !ReadNumberRun(c, numerator)) return false;
  SkipBlanks(c);
  if (!MatchWord(c, "/")) return false;
  SkipBlanks(c);
  if (c.AtEnd() || !ReadNumberRun(c, denominator)) return false;
  // "3/4" gives 0.75. A denominator near zero still counts as a successful read, with the value 0.
  out = std::fabs(denominator) < kFractionTolerance ? 0.0f : numerator / denominator;
  cursor = c;
  return true;
}

bool ParseNumberWithFraction(ParseCursor& cursor, float& out) {
  ParseCursor c = cursor;
  SkipBlanks(c);
  // The fraction goes first: in "1/2" a plain number read would take the 1 and leave "/2". In "1
  // 1/2" this attempt finds no slash after the first 1 and fails; the later one adds 0.5 to 1.
  if (ParseFraction(c, out)) {
    cursor = c;
    return true;
  }
  float value;
  if (c.AtEnd() || !ReadNumberRun(c, value)) return false;
  float fraction;
  if (ParseFraction(c, fraction)) value += fraction;
  out = value;
  cursor = c;
  return true;
}

bool ParseFeetPart(ParseCursor& cursor, float& out) {
  ParseCursor c = cursor;
  float value;
  SkipBlanks(c);
  if (!ParseNumberWithFraction(c, value)) return false;
  // Taken before blanks are skipped, so a "5" with a blank after it is not bare and is left to
  // ParseInchesPart, which reads 5 inches.
  const size_t afterNumber = c.pos;
  SkipBlanks(c);
  // "-" serves as a foot mark too, which makes "5-6" 5 feet 6 inches, or 66.
  const bool mark =
      MatchWord(c, "'") || MatchWord(c, "`") || MatchWord(c, kWordFeet) || MatchWord(c, "-");
  if (!mark) {
    // A bare number is feet only when nothing at all follows it.
    if (afterNumber != c.text.size()) return false;
    out = value * 12.0f;
    cursor.pos = c.text.size();
    return true;
  }
  ParseCursor rest = c;
  SkipBlanks(rest);
  if (MatchWord(rest, "-")) c = rest;
  rest = c;
  SkipBlanks(rest);
  if (MatchWord(rest, "/s")) c = rest;
  out = value * 12.0f;
  cursor = c;
  return true;
}

bool ParseInchesPart(ParseCursor& cursor, float& out) {
  ParseCursor c = cursor;
  float value;
  SkipBlanks(c);
  if (!ParseNumberWithFraction(c, value)) return false;
  SkipBlanks(c);
  // Mark, word and "/s" are optional, hence the ignored results: a bare number counts as inches.
  // Only the end of the text is required, which turns "30 mph" away.
  MatchWord(c, "\"");
  SkipBlanks(c);
  MatchWord(c, kWordInches);
  SkipBlanks(c);
  MatchWord(c, "/s");
  if (!OnlyBlanksLeft(c)) return false;
  out = value;
  cursor.pos = c.text.size();
  return true;
}

namespace {

// "<number> <word>" and nothing after it.
bool ParseSpeedForm(ParseCursor c, std::string_view word, float& out) {
  // `out` may be written even when the word then fails to match, and the caller's cursor stays
  // put. ParseImperialValue therefore passes a scratch variable and moves its own cursor.
  if (!ParseNumberWithFraction(c, out)) return false;
  SkipBlanks(c);
  return MatchWord(c, word) && OnlyBlanksLeft(c);
}

}  // namespace

bool ParseImperialValue(ParseCursor& cursor, float& out) {
  ParseCursor c = cursor;
  float sign;
  ReadSign(c, sign);
  float value, part;
  // Feet come before inches, because ParseInchesPart would take a bare "5" as 5 inches instead of
  // 60. Inches after feet may be absent: "5 ft" stays 60.
  if (ParseFeetPart(c, value)) {
    if (ParseInchesPart(c, part)) value += part;
  } else if (ParseInchesPart(c, value)) {
  } else if (ParseSpeedForm(c, "mph", part)) {
    // 30 mph is 30 * 5280 * 12 / 3600 = 528 inches per second.
    value = part * 5280.0f * 12.0f / 3600.0f;
    c.pos = c.text.size();
  } else if (ParseSpeedForm(c, "kph", part)) {
    value = part * 10.936133f;
    c.pos = c.text.size();
  } else {
    return false;
  }
  if (!OnlyBlanksLeft(c)) return false;
  out = sign * value;
  cursor.pos = c.text.size();
  return true;
}

bool ParseMetricValue(ParseCursor& cursor, float& out) {
  ParseCursor c = cursor;
  float sign, metres;
  ReadSign(c, sign);
  if (!ParseNumberWithFraction(c, metres)) return false;
  // A metre is about 39.37 inches, so a bare "5" is 196.85. "150 cm" gives 5905.5 here and 59.055
  // after the division by 100.
  float value = NarrowToFloat(metres * (1000.0 / 25.4));
  SkipBlanks(c);
  if (MatchWord(c, kWordMillimetres))
    value /= 1000.0f;
  else if (MatchWord(c, kWordCentimetres))
    value /= 100.0f;
  else
    MatchWord(c, kWordMetres);
  SkipBlanks(c);
  MatchWord(c, "/s");
  if (!OnlyBlanksLeft(c)) return false;
  out = sign * value;
  cursor.pos = c.text.size();
  return true;
}

float ParseLength(std::string_view text, const UnitSettings& settings) {
  // Read only after a reader has returned true. Text of the other system still works, such as "150
  // cm" under imperial settings, because a reader refuses text it cannot consume to the end.
  float value;
  ParseCursor metric{text};
  ParseCursor imperial{text};
  if (settings.metric) {
    if (ParseMetricValue(metric, value) || ParseImperialValue(imperial, value)) return value;
  } else {
    if (ParseImperialValue(imperial, value) || ParseMetricValue(metric, value)) return value;
  }
  return 0.0f;
}

float ParseAngle(std::string_view text) {
  ParseCursor c{text};
  float sign, n, m;
  ReadSign(c, sign);
  SkipBlanks(c);
  if (c.AtEnd() || !ReadNumberRun(c, n)) return 0.0f;
  SkipBlanks(c);
  double radians;
  bool ratio = true;
  // A ratio becomes the angle of its slope: "100%" gives 45 degrees and "1:2" about 26.57. atan2
  // needs no division, so "1/0" gives 90. Text after a bare number is ignored, which lets "45°"
  // read as 45.
  if (MatchWord(c, "%")) {
    radians = std::atan2(n, 100.0f);
  } else if (ParseCursor slash = c;
             MatchWord(slash, "/") && (SkipBlanks(slash), ReadNumberRun(slash, m))) {
    radians = std::atan2(n, m);
  } else if (ParseCursor colon = c; MatchWord(colon, ":") && ReadNumberRun(colon, m)) {
    radians = std::atan2(n, m);
  } else {
    ratio = false;
    radians = 0.0;
  }
  float degrees = n;
  if (ratio) {
    degrees = static_cast<float>(static_cast<float>(radians) * 180.0 / 3.141592653589793);
    if (std::isnan(degrees)) degrees = 0.0f;
  }
  return sign * degrees;
}

void AppendDefaultSmallUnit(std::string& text, const UnitSettings& settings) {
  const std::string centimetres = GetResString(kWordCentimetres);
  if (text.find_first_of("'\"" + centimetres) != std::string::npos) return;
  text += settings.metric ? centimetres : std::string("\"");
}

float ParseUnitValue(int kind, std::string_view text, const UnitSettings& settings) {
  std::string work(text);
  NormalizeNumberText(work);
  float value = 0.0f;
  switch (kind) {
    case kUnitLength:
    case kUnitSmallLength:
    case kUnitInchesPerSecond:
      value = ParseLength(work, settings);
      break;
    case kUnitFeetPerSecond: {
      // The imperial speed text shows "f/s", which the length grammar does not know: it is
      // read as the feet-per-second form "'/s" so that the shown text reads back.
      const std::string word = GetResString(kWordFeetPerSecond);
      // The unsigned subtraction would wrap for a text shorter than the word. An empty word is
      // refused below, as it would equal the empty tail and add "'/s" to the text.
      const size_t at = work.size() >= word.size() ? work.size() - word.size() : std::string::npos;
      if (!word.empty() && at != std::string::npos &&
          platform::EqualsNoCase(std::string_view(work).substr(at), word))
        work.replace(at, word.size(), "'/s");
      // "10 f/s" has become "10 '/s", which reads as 120 inches per second and returns to 10 here.
      value = ParseLength(work, settings) / 12.0f;
      break;
    }
    case kUnitAngle:
      value = ParseAngle(work);
      break;
    case kUnitNumber:
    case kUnitAngularSpeed:
    case kUnitSeconds:
    case kUnitPercent:
    case kUnitArea:
    case kUnitVolume:
    case kUnitKelvin:
    case kUnitFactor:
      value = NarrowToFloat(ParseCDouble(work));
      break;
    default:
      return 0.0f;
  }
  return FiniteResult(value);
}

}  // namespace caldrix
