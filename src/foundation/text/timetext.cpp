/*
 * Turns times of day, time spans, plant ages and ground-plane directions into display texts, and
 * reads typed ages and bearings back into numbers. The formatters bring a value to whole units
 * with RoundToInt or TruncToInt, carry any overflow into the next larger unit, and join the digits
 * with words looked up in the string table at the time of the call. The two parsers compare typed
 * letters with the first letters of words from the same table, so the input they accept follows
 * the program's language. No state is kept here; unit settings come in as arguments.
 */
#include "foundation/text/timetext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/plural.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitparse.h"
#include "foundation/text/unitwords.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr float kHalfPi = 1.5707964f;  // pi/2 rounded to a float

// round() of a float as an int, halves away from zero; undefined values give 0 and values
// beyond the int range its ends, so hostile input never reaches an undefined conversion.
int RoundToInt(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  return static_cast<int>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

// Like RoundToInt, but drops the fraction toward zero, for callers that turn the fraction into a
// smaller unit themselves.
int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  if (value >= 0 && text.size() < 2) text.insert(0, 1, '0');
  return text;
}

// The first character (UTF-8 sequence) of `text`, upper-cased when asked.
std::string FirstCharacter(std::string_view text, bool upper) {
  if (text.empty()) return {};
  const std::string_view first = text.substr(0, Utf8CharacterLength(text, 0));
  return upper ? platform::ToUpperCase(first) : std::string(first);
}

// `at` must not exceed text.size(), because substr throws beyond it. An empty `part` counts as no
// match, so an empty table word cannot match everywhere.
bool StartsWithAt(std::string_view text, size_t at, std::string_view part) {
  return !part.empty() && text.substr(at, part.size()) == part;
}

}  // namespace

std::string FormatTimeOfDay(float hours, const UnitSettings& settings) {
  double x = hours;
  if (x > 24) x -= 24;
  if (x < 0) x += 24;
  int h = TruncToInt(x);
  // Rounded, not truncated: the float nearest 14.2 lies just below it, so the product is about
  // 11.99999 and must still show 12 minutes.
  int m = RoundToInt((x - h) * 60.0);
  // A fraction just under the hour rounds to 60 minutes: that is the next hour.
  if (m == 60) {
    m = 0;
    ++h;
  }
  if (settings.hour24) return TwoDigits(h) + ":" + TwoDigits(m);
  const std::string am = GetResString(kWordAm);
  const std::string pm = GetResString(kWordPm);
  // A 12-hour clock has no hour 0: hour 0 shows as 12 with the morning word, 12 stays 12 with the
  // afternoon word, and 13 becomes 1.
  if (h == 0) return "12:" + TwoDigits(m) + " " + am;
  if (h >= 1 && h <= 11) return std::to_string(h) + ":" + TwoDigits(m) + " " + am;
  if (h >= 12) return std::to_string(h == 12 ? 12 : h - 12) + ":" + TwoDigits(m) + " " + pm;
  return std::to_string(h) + ":" + TwoDigits(m) + " " + am;  // more than a day before
}

void FillHourList(std::vector<std::string>& list, std::optional<SunHours> sunHours,
                  const UnitSettings& settings) {
  int sunrise = 6, sunset = 18;
  if (sunHours) {
    sunrise = RoundToInt(sunHours->sunrise);
    sunset = RoundToInt(sunHours->sunset);
  }
  for (int i = 0; i < 24; ++i) {
    std::string text;
    if (settings.hour24) {
      text = TwoDigits(i) + ":00";
      // 0 means that the hour gets no word. The order of the tests below decides when hours
      // coincide: midnight beats sunrise, and sunrise beats noon and sunset.
      uint32_t word = 0;
      if (i == 0)
        word = kWordMidnight;
      else if (i == sunrise)
        word = kWordSunrise;
      else if (i == 12)
        word = kWordNoon;
      else if (i == sunset)
        word = kWordSunset;
      if (word) text += " " + GetResString(word);
    } else if (i == 0) {
      // Midnight and noon replace the AM or PM word here, so a sunrise or sunset on one of these
      // hours is not marked in the 12-hour list.
      text = "12:00 " + GetResString(kWordMidnight);
    } else if (i == 12) {
      text = "12:00 " + GetResString(kWordNoon);
    } else {
      text = std::to_string(i % 12) + ":00 " + GetResString(i <= 11 ? kWordAm : kWordPm);
      if (i == sunrise)
        text += " " + GetResString(kWordSunrise);
      else if (i == sunset)
        text += " " + GetResString(kWordSunset);
    }
    list.push_back(std::move(text));
  }
}

std::string FormatTimeRemaining(float seconds) {
  // A negative estimate would otherwise wrap to billions of minutes.
  const int64_t s = std::max(RoundToInt(seconds), 0);
  if (s >= 121) return FillNumberPlaceholder(GetResString(kWordRemainingMinutes), s / 60);
  // Goes to the next multiple of five above s: 0 shows 5, 12 shows 15 and 55 shows 60. From 56 to
  // 120 seconds the one-minute text below is used.
  if (s < 56) return FillNumberPlaceholder(GetResString(kWordRemainingSeconds), s / 5 * 5 + 5);
  return GetResString(kWordRemainingOneMinute);
}

std::string FormatDuration(float seconds) {
  const int64_t s = std::max(RoundToInt(seconds), 0);
  const int64_t hours = s / 3600;
  const int64_t rest = s % 3600;
  // Only the seconds are padded: 3725 seconds leave 1 hour and a rest of 125, which gives
  // "1:2:05".
  const std::string minutesAndSeconds =
      std::to_string(rest / 60) + ":" + TwoDigits(static_cast<int>(rest % 60));
  if (hours != 0) return std::to_string(hours) + ":" + minutesAndSeconds;
  return minutesAndSeconds;
}

std::string FormatDurationPair(float a, float b) {
  return FormatDuration(a) + " / " + FormatDuration(b);
}

std::string FormatAgeRange(float months, float maxMonths, bool precise,
                           const UnitSettings& settings) {
  // The number is capped while the "+" comes from the uncapped age: 50 months with a maximum of 36
  // show as 3 years with "+".
  const float shown = std::min(months, maxMonths);
  const int m = RoundToInt(shown);
  const std::string suffix = months > maxMonths ? "+" : "";
  // The word follows the number the user reads, by the plural rule of the program's language.
  auto withWord = [&suffix](const std::string& number, uint32_t forms, PluralCategory category) {
    return number + suffix + " " + PluralForm(GetResString(forms), category);
  };
  std::string text;
  // The unit is chosen by the rounded months, so 11.6 becomes 12 and reads as one year, not as 12
  // months.
  if (m <= 11) {
    text = withWord(std::to_string(m), kWordMonthForms, CzechPluralCategory(int64_t{m}));
  } else if (m == 12) {
    text = withWord("1", kWordYearForms, PluralCategory::kOne);
  } else if (precise) {
    // 30 months give "2.5" and 24 give "2". The plural rule gets the same decimal count as the
    // printed number, so that word and number agree.
    const float years = static_cast<float>(m) / 12.0f;
    const int decimals = m % 12 == 0 ? 0 : 1;
    text = withWord(FormatFixed(years, decimals), kWordYearForms,
                    CzechPluralCategory(years, decimals));
  } else {
    const int years = RoundToInt(shown / 12.0f);
    text = withWord(std::to_string(years), kWordYearForms, CzechPluralCategory(int64_t{years}));
  }
  LocalizeDecimalPoint(text, settings);
  return text;
}

float ParseAge(std::string_view typed) {
  std::string text(typed);
  NormalizeNumberText(text);
  // Neither letter is upper-cased, unlike the letters in ParseBearing, so the comparison below
  // depends on case.
  const std::string yearLetter = FirstCharacter(GetResString(kWordYearLetter), false);
  const std::string monthLetter = FirstCharacter(GetResString(kWordMonthLetter), false);
  auto passedOver = [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ' ' || (c >= '\t' && c <= '\r');
  };
  // The leading number is taken as years until a letter says otherwise. For "18m" this gives 216,
  // which the month letter divides back to 18; for "2R 6" it gives 24, to which the year letter
  // adds 6.
  double value = ParseCDouble(text) * 12.0;
  for (size_t i = 0; i < text.size();) {
    if (passedOver(text[i])) {
      ++i;
      continue;
    }
    if (StartsWithAt(text, i, yearLetter)) {
      // Skips the rest of a written-out word up to a digit, point or blank, where the months may
      // start. If nothing follows, `next` is the text's size, which substr still accepts.
      size_t next = i + yearLetter.size();
      while (next < text.size() && !passedOver(text[next])) ++next;
      value += ParseCDouble(std::string_view(text).substr(next));
      break;
    }
    if (StartsWithAt(text, i, monthLetter)) {
      value /= 12.0;
      break;
    }
    // Steps by whole UTF-8 characters, so that a letter is not compared from the middle of another
    // character.
    i += Utf8CharacterLength(text, i);
  }
  if (std::isnan(value)) return 0.0f;
  // The limits are the largest finite floats; a double beyond them must not reach the cast, whose
  // result would be undefined.
  return static_cast<float>(std::clamp(value, -3.4028234663852886e38, 3.4028234663852886e38));
}

std::string FormatBearing(const Point3& direction, const Point3& north) {
  Matrix rotation;
  // North's own angle goes negated into the rotation, and the turned direction is measured with
  // the same kHalfPi offset, which makes f relative to north.
  rotation.RotateY(-(GetHeadingXZ(north) + kHalfPi));
  Point3 turned = direction;
  rotation.TransformNormal(turned, false);
  double f = GetHeadingXZ(turned) + kHalfPi;
  // An infinite f would keep one of the folding loops below running forever, since adding or
  // subtracting a full turn does not change it.
  if (!std::isfinite(f)) f = 0.0;
  while (f < 0) f += 2 * kPi;
  while (f > 2 * kPi) f -= 2 * kPi;
  const float w = static_cast<float>(f * 180.0 / kPi);

  uint32_t first, second = 0;
  float a;
  // Each test relies on the ones before it having failed. A bearing counts from the nearer of
  // north and south: 315 gives 45 from north to the west, 120 gives 60 from south to the east.
  if (w >= 270.0f) {
    first = kWordNorth;
    a = 360.0f - w;
    second = kWordWest;
  } else if (w <= 90.0f) {
    first = kWordNorth;
    a = w;
    if (w > 0.1f) second = kWordEast;
  } else if (w <= 180.0f) {
    first = kWordSouth;
    a = 180.0f - w;
    second = kWordEast;
  } else {
    first = kWordSouth;
    a = w - 180.0f;
    second = kWordWest;
  }
  if (first == kWordSouth && std::fabs(w - 180.0f) < 0.1f) second = 0;

  // Splits the angle step by step: 12.5125 gives 12 degrees, t = 30.75, so 30 minutes, and 0.75 *
  // 60 = 45 seconds.
  int degrees = TruncToInt(a);
  const float t = (a - static_cast<float>(degrees)) * 60.0f;
  int minutes = TruncToInt(t);
  int seconds = RoundToInt((t - static_cast<float>(minutes)) * 60.0f);
  // Only the seconds are rounded, so they alone can start a carry, and they must be handled before
  // the minutes: 44.99999 comes out as 44, 59 and 60 and ends as 45 degrees.
  if (seconds == 60) {
    seconds = 0;
    ++minutes;
  }
  if (minutes == 60) {
    minutes = 0;
    ++degrees;
  }
  if (degrees == 360) degrees = 0;

  std::string text = GetResString(first) + " " + std::to_string(degrees) + kDegreeSign +
                     std::to_string(minutes) + "'" + std::to_string(seconds) + "\"";
  if (second) text += " " + GetResString(second);
  return text;
}

float ParseBearing(std::string_view text) {
  // Table letters and typed letters are both upper-cased, so bearings can be typed in either case.
  const std::string north = FirstCharacter(GetResString(kWordNorth), true);
  const std::string south = FirstCharacter(GetResString(kWordSouth), true);
  const std::string east = FirstCharacter(GetResString(kWordEast), true);
  const std::string west = FirstCharacter(GetResString(kWordWest), true);
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i >= text.size()) return 0.0f;
  const std::string quadrant = FirstCharacter(text.substr(i), true);
  const bool isNorth = quadrant == north;
  if (!isNorth && quadrant != south) return 0.0f;
  i += Utf8CharacterLength(text, i);

  // Degrees, minutes and seconds. `set` marks the slots already filled, so that a number without a
  // mark can take the first free one.
  float parts[3] = {0, 0, 0};
  bool set[3] = {false, false, false};
  auto setPart = [&](int index, float value) {
    parts[index] = value;
    set[index] = true;
  };
  for (int count = 0; count < 3; ++count) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    size_t end = i;
    bool digit = false, point = false, broken = false;
    for (; end < text.size(); ++end) {
      const char c = text[end];
      if (c >= '0' && c <= '9') {
        digit = true;
      } else if (c == '.') {
        if (point) {
          broken = true;
          break;
        }
        point = true;
      } else {
        break;
      }
    }
    // A second point or a missing digit ends the reading of numbers and drops this one; parts
    // stored earlier still count.
    if (broken || !digit) break;
    const double read = ParseCDouble(text.substr(i, end - i));
    const float value = static_cast<float>(std::clamp(read, 0.0, 359.99));
    i = end;
    // A number with a mark goes to that mark's slot in whatever order it was typed, and replaces a
    // value already there.
    if (StartsWithAt(text, i, kDegreeSign)) {
      setPart(0, value);
      i += std::string_view(kDegreeSign).size();
    } else if (i < text.size() && text[i] == '\'') {
      setPart(1, value);
      ++i;
    } else if (i < text.size() && text[i] == '"') {
      setPart(2, value);
      ++i;
    } else {
      const std::string next = i < text.size() ? FirstCharacter(text.substr(i), true) : "";
      const bool space = next == " ";
      // A number without a mark counts only before a blank, the east or west letter, or the end of
      // the text. In "N 45 30 E" 45 fills the degrees and 30 the minutes.
      if (!space && !next.empty() && next != east && next != west) break;
      for (int slot = 0; slot < 3; ++slot) {
        if (!set[slot]) {
          setPart(slot, value);
          break;
        }
      }
      if (!space) break;
      ++i;
    }
  }
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::string letter = i < text.size() ? FirstCharacter(text.substr(i), true) : "";
  const bool toEast = !letter.empty() && letter == east;
  const bool toWest = !letter.empty() && letter == west;

  const double a = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  // Bearings become clockwise azimuths: 30 from north to the west gives 330, 30 from south to the
  // east gives 150, and to the west 210. Without a second letter, north counts clockwise and south
  // adds to 180.
  double result;
  if (isNorth)
    result = toWest && a <= 90.0 ? 360.0 - a : a;
  else
    result = toEast ? 180.0 - a : 180.0 + a;
  while (result < 0) result += 360.0;
  while (result >= 360.0) result -= 360.0;
  const float azimuth = static_cast<float>(result);
  return azimuth >= 360.0f ? 0.0f : azimuth;  // just below 360 may round up to it
}

}  // namespace caldrix
