/*
 * Prints the program's inch-based quantities as metric or imperial texts and rounds values for
 * totals and defaults. FormatUnitValue picks a formatter by kind through UnitText; the formatters
 * convert the value, print it with FormatNumber and mostly append a word from the string table.
 * Decimal points stay "." throughout that path and are localized in one last step. The
 * program-wide settings sit behind a mutex and are handed out as copies, while the formatters that
 * depend on them take a UnitSettings argument.
 */
#include "foundation/text/unitformat.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <system_error>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitwords.h"
#include "platform/locale.h"

namespace caldrix {

namespace {

// Guards programSettings. Readers get a copy made under the lock, so one text is built from one
// consistent set of settings even if another thread changes them meanwhile.
std::mutex settingsMutex;
UnitSettings programSettings;

// Keeps the scale in FormatNumber finite: even the largest float, about 3.4e38, times 10^250 stays
// within the range of a double.
constexpr unsigned kMaxDecimals = 250;
// Above this every double is an integer, and the 64-bit rounding step could overflow.
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53
constexpr float kZeroTolerance = 1e-5f;

std::string WithWord(std::string number, uint32_t word) {
  number += ' ';
  number += GetResString(word);
  return number;
}

// Lets a caller decide by the number the reader will see, not by the unrounded value. It needs
// text with a "." as decimal point, that is, before localization.
double ReadBack(const std::string& text) { return ParseCDouble(text); }

}  // namespace

void SetUnitSettings(const UnitSettings& settings) {
  std::lock_guard<std::mutex> lock(settingsMutex);
  programSettings = settings;
}

UnitSettings GetUnitSettings() {
  std::lock_guard<std::mutex> lock(settingsMutex);
  return programSettings;
}

std::string FormatNumber(float value, unsigned decimals) {
  decimals = std::min(decimals, kMaxDecimals);
  const double scale = std::pow(10.0, static_cast<double>(decimals));
  // Kept as it is when the integer step below is skipped. Otherwise -0.04 with one decimal goes
  // through -0.4 and integer 0 and ends as "0".
  double rounded = value;
  const double scaled = static_cast<double>(value) * scale;
  // The integer step drops the sign of a rounded zero; it is skipped where a 64-bit integer
  // cannot hold the value (and where rounding has nothing left to do).
  if (std::isfinite(scaled) && std::fabs(scaled) < kExactIntegerLimit)
    rounded = static_cast<double>(static_cast<int64_t>(std::round(scaled))) / scale;
  std::string text = FormatFixed(rounded, static_cast<int>(decimals));
  // Zeros are cut only after a decimal point, so "100" keeps its own. "2.50" becomes "2.5", and
  // "3.00" loses its zeros and then the point.
  if (text.find('.') != std::string::npos) {
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (text.size() > 1 && text.back() == '.') text.pop_back();
  }
  return text;
}

std::string FormatLengthImperial(float inches, unsigned decimals, bool inchesOnly) {
  if (inchesOnly) return FormatInches(inches, decimals);
  // Feet of an infinite or undefined length have no meaning: such a value prints as inches.
  if (!std::isfinite(inches)) return FormatNumber(inches, decimals) + '"';
  const bool negative = inches < 0.0f;
  const float absolute = std::fabs(inches);
  // Whole feet as a float: exact for every float, and no integer overflow for huge lengths.
  float feet = std::trunc(absolute / 12.0f);
  const float rest = absolute - feet * 12.0f;
  std::string inchText = FormatNumber(rest, decimals);
  // Rounding can fill the foot: 71.99 inches with one decimal leave a rest of 11.99, which prints
  // as "12". Checking the printed text turns this into 6' instead of 5'-12".
  double restBack = ReadBack(inchText);
  if (std::fabs(restBack - 12.0) < kZeroTolerance) {  // the rest rounded up to a whole foot
    inchText = "0";
    feet += 1.0f;
    restBack = 0.0;
  }
  // Also true for a rest that merely prints as zero, such as 0.04 inches with one decimal, so no
  // "-0"" is appended to the feet.
  const bool noInches = std::fabs(restBack) < kZeroTolerance;
  inchText += '"';
  // The split into feet and rest works on the absolute value, so the sign is put back once, in
  // front of the whole text.
  if (feet >= 1.0f) {
    std::string text = negative ? "-" : "";
    text += FormatNumber(feet, 0);
    text += '\'';
    if (!noInches) {
      text += '-';
      text += inchText;
    }
    return text;
  }
  // A negative length that rounds to nothing loses its sign here.
  if (noInches) return "0'";
  return negative ? "-" + inchText : inchText;
}

std::string FormatLengthMetric(float inches, unsigned decimals, bool millimetres, bool withUnit) {
  // The factor amounts to 0.0254 metres per inch: 66 inches give 1.6764 and print as "1.68" with
  // two decimals.
  const float metres = static_cast<float>(inches * (1.0 / (1000.0 / 25.4)));
  if (millimetres) {
    // Millimetres are printed whole; `decimals` has no effect on them.
    std::string text = FormatNumber(metres * 1000.0f, 0);
    return withUnit ? WithWord(std::move(text), kWordMillimetres) : text;
  }
  const unsigned places = std::max(decimals, 2u);
  std::string text;
  uint32_t word = kWordMetres;
  // Lengths under 10 cm switch to centimetres: 2 inches are 0.0508 m and show as 5.08. The test
  // uses the unrounded metres.
  if (std::fabs(metres) < 0.1f) {
    // Practically zero, under a hundredth of a millimetre: prints a plain 0 and keeps the metre
    // word chosen above.
    if (std::fabs(metres) < kZeroTolerance) {
      text = "0";
    } else {
      text = FormatNumber(metres * 100.0f, places);
      word = kWordCentimetres;
    }
  } else {
    text = FormatNumber(metres, places);
  }
  return withUnit ? WithWord(std::move(text), word) : text;
}

std::string FormatFeet(float feet, unsigned decimals) {
  // Without this test a leftover such as 0.000004 would show its digits when many decimals are
  // asked for.
  if (std::fabs(feet) < kZeroTolerance) return "0'";
  return FormatNumber(feet, decimals) + '\'';
}

std::string FormatInches(float inches, unsigned decimals) {
  if (std::fabs(inches) < kZeroTolerance) return "0\"";
  return FormatNumber(inches, decimals) + '"';
}

std::string FormatSpeedFeetPerSecond(float value, unsigned decimals, const UnitSettings& settings) {
  if (!settings.metric) return WithWord(FormatNumber(value, decimals), kWordFeetPerSecond);
  // Feet go through inches to metres: 10 feet per second are 120 inches and give 3.048 metres per
  // second.
  const float inchesPerSecond = value * 12.0f;
  return WithWord(FormatNumber(static_cast<float>(inchesPerSecond * 0.0254), decimals),
                  kWordMetresPerSecond);
}

std::string FormatSpeedInchesPerSecond(float value, unsigned decimals,
                                       const UnitSettings& settings) {
  if (!settings.metric) return WithWord(FormatNumber(value, decimals), kWordInchesPerSecond);
  return WithWord(FormatNumber(static_cast<float>(value * 2.54), decimals),
                  kWordCentimetresPerSecond);
}

std::string FormatArea(float value, unsigned decimals, const UnitSettings& settings) {
  if (!settings.metric)
    return WithWord(FormatNumber(static_cast<float>(value / 144.0), decimals), kWordSquareFeet);
  // Converts the side of a square of equal area and squares it again: 10000 square inches have a
  // side of 100, or 2.54 m, and give 6.4516. The area must not be negative, as its root would be
  // undefined.
  const float side = std::sqrt(value) * 0.0254f;
  return WithWord(FormatNumber(side * side, decimals), kWordSquareMetres);
}

std::string FormatVolume(float value, unsigned decimals, const UnitSettings& settings) {
  // 1728 cubic inches make a cubic foot. The metric text starts from cubic feet too: 17280 cubic
  // inches are 10 cubic feet, or about 0.283 cubic metres.
  const double cubicFeet = value / 1728.0;
  if (!settings.metric)
    return WithWord(FormatNumber(static_cast<float>(cubicFeet), decimals), kWordCubicFeet);
  return WithWord(FormatNumber(static_cast<float>(cubicFeet * 0.0283168466), decimals),
                  kWordCubicMetres);
}

std::string FormatLiquidVolume(float value, unsigned decimals, const UnitSettings& settings) {
  // One cubic foot, 1728 cubic inches, gives about 7.48 gallons, and from these about 28.32
  // litres. The product is narrowed to float before the division, which can affect the last
  // digits.
  const double gallons = static_cast<float>(value * 7.4805193) / 1728.0;
  if (!settings.metric)
    return WithWord(FormatNumber(static_cast<float>(gallons), decimals), kWordGallons);
  return WithWord(FormatNumber(static_cast<float>(gallons * 3.785411834716797), decimals),
                  kWordLitres);
}

namespace {

// `separator` stands between number and degree sign: none for angles, a blank for angular speeds.
std::string AngleNumber(float value, unsigned decimals, const char* separator) {
  std::string text = FormatNumber(value, decimals);
  text += separator;
  text += kDegreeSign;
  return text;
}

// Whole 0.05 steps, truncated toward zero in single precision. Values whose hundredfold
// leaves the integer range are shown unchanged.
float FactorSteps(float value) {
  const float hundredfold = value * 100.0f;
  // Written as a negated "less than" so that NaN, for which every such comparison fails, also
  // returns here and never reaches the integer cast.
  if (!(std::fabs(hundredfold) < 2147483647.0f)) return value;
  // The integer division drops the remainder: 0.38 gives at most 38, then 7 steps of 5, so 35 and
  // finally 0.35; -0.38 gives -0.35.
  const int32_t steps = static_cast<int32_t>(hundredfold) / 5 * 5;
  return static_cast<float>(steps / 100.0);
}

// Results still carry "." as decimal point; FormatUnitValue localizes them. The metric setting
// matters for the two general length kinds and for speeds, areas and volumes, while the feet, inch
// and millimetre kinds further down ignore it.
std::string UnitText(int kind, float v, unsigned d, const UnitSettings& settings) {
  switch (kind) {
    case kUnitNumber:
      return FormatNumber(v, d);
    case kUnitLength:
      return settings.metric ? FormatLengthMetric(v, d, false, true)
                             : FormatLengthImperial(v, d, false);
    case kUnitSmallLength:
      return settings.metric ? FormatLengthMetric(v, d, true, true)
                             : FormatLengthImperial(v, d, true);
    case kUnitAngle:
      // With no decimals this is the rounded whole number, as FormatNumber gives it.
      return AngleNumber(v, d, "");
    case kUnitAngularSpeed:
      return AngleNumber(v, d, " ") + "/" + GetResString(kWordSeconds);
    case kUnitSeconds:
      return WithWord(FormatNumber(v, d), kWordSeconds);
    case kUnitPercent:
      return FormatNumber(v, d) + "%";
    case kUnitFeetPerSecond:
      return FormatSpeedFeetPerSecond(v, d, settings);
    case kUnitInchesPerSecond:
      return FormatSpeedInchesPerSecond(v, d, settings);
    case kUnitArea:
      return FormatArea(v, d, settings);
    case kUnitVolume:
      return FormatVolume(v, d, settings);
    case kUnitLiquidVolume:
      return FormatLiquidVolume(v, d, settings);
    case kUnitFeet:
      // The value comes in inches, so 18 prints as 1.5 feet. At least two decimals are used,
      // whatever was asked for.
      return FormatFeet(v / 12.0f, std::max(d, 2u));
    case kUnitInches:
      return FormatInches(v, std::max(d, 2u));
    case kUnitImperialLength:
      return FormatLengthImperial(v, d, false);
    case kUnitMetricLength:
      return FormatLengthMetric(v, d, false, true);
    case kUnitMillimetres:
      return FormatLengthMetric(v, d, true, true);
    case kUnitMillimetreNumber:
      return FormatLengthMetric(v, d, true, false);
    case kUnitKelvin:
      return FormatNumber(v, d) + " K";
    case kUnitFactor:
      return FormatNumber(FactorSteps(v), d);
    default:
      return {};
  }
}

}  // namespace

std::string FormatUnitValue(int kind, float value, unsigned decimals,
                            const UnitSettings& settings) {
  std::string text = UnitText(kind, value, decimals, settings);
  // Must stay the last step: FormatLengthImperial reads its own number back with a "." as decimal
  // point, which an earlier replacement would break.
  LocalizeDecimalPoint(text, settings);
  return text;
}

void LocalizeDecimalPoint(std::string& text, const UnitSettings& settings) {
  if (settings.decimalSep != 1) return;
  const std::string separator = platform::GetLocaleNumberSymbols().decimalSeparator;
  if (separator.empty() || separator[0] == '.') return;
  // Built anew instead of replaced in place, since a locale's separator may be longer than one
  // byte.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '.')
      out += separator;
    else
      out += c;
  }
  text = std::move(out);
}

float ToDisplayUnits(int kind, float value, const UnitSettings& settings) {
  const double v = value;
  if (settings.metric) {
    double r;
    if (kind == kUnitLength || kind == kUnitSmallLength)
      r = v * 0.0254;
    else if (kind == kUnitArea)
      r = v * 0.0254 * 0.0254;
    else if (kind == kUnitVolume)
      r = v * 0.0254 * 0.0254 * 0.0254;
    else
      return value;
    // Rounds to one decimal, halves away from zero: 100 inches are 2.54 m, then 25.4, 25 and
    // finally 2.5.
    return static_cast<float>(std::trunc(std::round(r * 10.0)) / 10.0);
  }
  // Adding 0.5 before floor sends halves upward: 18 inches are 1.5 feet and give 2, while -18
  // inches give -1.
  if (kind == kUnitLength || kind == kUnitSmallLength) return std::floor(v / 12.0 + 0.5);
  if (kind == kUnitArea) return std::floor(v / 144.0 + 0.5);
  if (kind == kUnitVolume) return std::floor(v / 1728.0 + 0.5);
  return value;
}

std::string FormatQuantity(int kind, float value, const UnitSettings& settings) {
  // The value is already rounded in its display unit. The tests below must pick the same kinds as
  // ToDisplayUnits, or the word would not fit the number.
  const float shown = ToDisplayUnits(kind, value, settings);
  const bool length = kind == kUnitLength || kind == kUnitSmallLength;
  if (settings.metric) {
    if (length) return WithWord(FormatNumber(shown, 1), kWordMetres);
    if (kind == kUnitArea) return WithWord(FormatNumber(shown, 1), kWordSquareMetres);
    if (kind == kUnitVolume) return WithWord(FormatNumber(shown, 1), kWordCubicMetres);
    return FormatNumber(shown, 0);
  }
  if (length) return WithWord(FormatNumber(shown, 0), kWordFeet);
  if (kind == kUnitArea) return WithWord(FormatNumber(shown, 0), kWordSquareFeet);
  if (kind == kUnitVolume) return WithWord(FormatNumber(shown, 0), kWordCubicFeet);
  return FormatNumber(shown, 0);
}

float MetricDefault(int kind, float value) {
  if ((kind != kUnitLength && kind != kUnitSmallLength) || !std::isfinite(value)) return value;
  constexpr double kMetresPerInch = 0.0254;
  const double metres = value * kMetresPerInch;
  // The step depends on the magnitude, so a negative length is rounded like its positive
  // counterpart.
  const double size = std::fabs(metres);
  double step = 1.0;
  if (size < 0.02)
    step = 0.001;
  else if (size < 0.1)
    step = 0.005;
  else if (size < 1.0)
    step = 0.05;
  else if (size < 5.0)
    step = 0.1;
  else if (size < 20.0)
    step = 0.5;
  // Rounds to whole steps in metres, then goes back to inches: 36 inches are 0.9144 m, or 18.288
  // steps of 0.05, so 18 steps, 0.9 m and about 35.43 inches.
  return static_cast<float>(std::round(metres / step) * step / kMetresPerInch);
}

}  // namespace caldrix
