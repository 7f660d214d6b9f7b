/*
 * Computes the sun's position and its rising and setting hours for a place and day, and moves the
 * record of those values to and from a design's settings. Both solar computations take the day
 * from ComputeSolarDay, which uses only the calendar day of an OLE date, not its time. Calendar
 * conversions run through a day count from 1970, with years that start in March. ComputeSunTimes
 * hands its hours back to the caller, while IsValid judges the hours stored in the record and
 * caches the verdict. Code that changes those hours directly must set `recheck`, as Reset and Load
 * do.
 */
#include "persist/location.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numbers>

#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "persist/sunposition.h"
#include "platform/timezones.h"

namespace caldrix {

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the year before, so the leap day falls at the very end
  // of a year and shifts no month start.
  y -= m <= 2;
  // Subtracting 399 makes the truncating division round down for negative years: -1 gives era -1,
  // not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months run from March = 0, and (153 * month + 2) / 5 gives the days before each: 31 for April,
  // 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 is the day count of 1970-01-01 from
  // 0000-03-01, so that date yields 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Day 0 of OLE dates, 1899-12-30, counted from 1970-01-01.
constexpr int64_t kOleEpochDays = -25569;

// The day of the year (1 for 1 January) and whether the year is a leap year.
void DayOfYear(double oleDate, int& dayOfYear, bool& leap) {
  const CivilDate civil = CivilDateOf(oleDate);
  const int64_t y = civil.year;
  leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // 1 March is day 60 in a common year and 61 in a leap year.
  dayOfYear = static_cast<int>(DaysFromCivil(y, static_cast<unsigned>(civil.month),
                                             static_cast<unsigned>(civil.day)) -
                               DaysFromCivil(y, 1, 1)) +
              1;
}

// What both sun computations take of the date: the fractional year at `hour` (radians), the
// equation of time (minutes) and the sun's declination (radians).
struct SolarDay {
  double eqTime = 0.0;
  double decl = 0.0;
};

SolarDay ComputeSolarDay(double date, double hour) {
  constexpr double kPi = std::numbers::pi;
  int dayOfYear = 1;
  bool leap = false;
  DayOfYear(date, dayOfYear, leap);
  const double yearDays = leap ? 366.0 : 365.0;
  // The angle is 0 at noon on 1 January and grows by 2 pi over the year; an hour of 18 adds a
  // quarter of a day.
  const double g = 2.0 * kPi / yearDays * (dayOfYear - 1 + (hour - 12.0) / 24.0);
  SolarDay day;
  // The series gives radians; 229.18 (1440 / 2 pi) turns them into minutes of time.
  day.eqTime = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                         0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
  day.decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
             0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) +
             0.00148 * std::sin(3 * g);
  return day;
}

}  // namespace

SunPosition ComputeSunPosition(const Location& location, float hour) {
  constexpr double kPi = std::numbers::pi;
  const SolarDay day = ComputeSolarDay(location.date, hour);
  const double zone = location.tzOffset + (location.dst ? 1.0 : 0.0);
  // Solar time in minutes, divided by 4, gives degrees; taking off 180 puts zero at solar noon,
  // with the morning negative. At 12:00, longitude 15 and zone 1 with no equation of time, 720 +
  // 60 - 60 gives 0; daylight saving makes it -15 degrees.
  const double ha =
      ((hour * 60.0 + (4.0 * location.longitude + day.eqTime - 60.0 * zone)) / 4.0 - 180.0) * kPi /
      180.0;
  const double lat = location.latitude * kPi / 180.0;
  const double cosZ =
      std::sin(day.decl) * std::sin(lat) + std::cos(day.decl) * std::cos(lat) * std::cos(ha);
  double zenith = std::acos(cosZ);
  // With the sun overhead, rounding can lift cosZ just above 1, where acos gives NaN; 0 is the
  // zenith angle meant.
  if (std::isnan(zenith)) zenith = 0.0;
  SunPosition sun;
  sun.elevation = static_cast<float>(kPi / 2.0 - zenith);
  // The compass bearing from north, measured east in the morning and west after noon.
  double a = (std::sin(day.decl) - std::sin(lat) * cosZ) / (std::cos(lat) * std::sin(zenith));
  // Overhead (or at a pole) the quotient is no number: any finite bearing will do there.
  if (!std::isfinite(a)) a = 1.0;
  const float bearing = static_cast<float>(std::acos(std::clamp(a, -1.0, 1.0)));
  // acos covers only 0 to pi, so the sign of the hour angle picks the side of the sky. The added
  // pi is not wrapped: results run from pi to 3 pi, and a sun due east gives 3 pi / 2.
  sun.azimuth = (ha > 0.0 ? 6.2831855f - bearing : bearing) + 3.1415927f;
  return sun;
}

// Where the sun does not rise or set that day, the acos argument leaves -1..1 and both times come
// back as NaN. IsValid rejects such values once they are stored, since comparisons with NaN are
// false.
SunTimes ComputeSunTimes(double date, float tz, bool dst, double lat, double lon) {
  constexpr double kPi = std::numbers::pi;
  // The fractional year of the day's start: the hour term of the position is left out.
  const SolarDay day = ComputeSolarDay(date, 12.0);
  const double zone = tz + (dst ? 1.0 : 0.0);
  const double latRad = lat * kPi / 180.0;
  // 90.833 degrees: the sun's disc just touching a horizon lifted by refraction.
  const double has =
      std::acos(std::cos(1.5853349194640094) / (std::cos(latRad) * std::cos(day.decl)) -
                std::tan(latRad) * std::tan(day.decl)) *
      180.0 / kPi;
  // Moves a time by one day at most: -0.5 becomes 23.5, while exactly 24 stays.
  auto wrap = [](float hours) {
    if (hours > 24.0f) return hours - 24.0f;
    if (hours < 0.0f) return hours + 24.0f;
    return hours;
  };
  SunTimes times;
  // `has` is half the daylight arc in degrees, at 4 minutes each. On the equator with declination,
  // longitude, zone and equation of time all 0 it is 90.833, so sunrise is (720 - 363.3) / 60,
  // about 5.94, and sunset about 18.06.
  times.sunrise =
      wrap(static_cast<float>((zone * 60.0 + 720.0 - 4.0 * (lon + has) - day.eqTime) / 60.0));
  times.sunset =
      wrap(static_cast<float>((zone * 60.0 + 720.0 - 4.0 * (lon - has) - day.eqTime) / 60.0));
  return times;
}

CivilDate CivilDateOf(double oleDate) {
  // A date that is not finite counts as day 0, and the clamp keeps the integer conversion and the
  // resulting year in range.
  const double day = std::isfinite(oleDate) ? std::clamp(std::floor(oleDate), -1e8, 1e8) : 0.0;
  int64_t days = static_cast<int64_t>(day) + kOleEpochDays + 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // The corrections take out leap days so that the last day of a leap cycle stays in its own year:
  // day 146096 gives 145999 / 365 = 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doyMarch = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula of DaysFromCivil: day 306 gives month 10, which is January, and day
  // 1.
  const unsigned mp = (5 * doyMarch + 2) / 153;
  const unsigned d = doyMarch - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  return CivilDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// On failure `oleDate` is left untouched. The month is checked before it indexes the table.
bool OleDateOf(const CivilDate& date, double& oleDate) {
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
    return false;
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  const int monthDays = kMonthDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  if (date.day > monthDays) return false;
  // Midnight is a whole number: 1900-01-01 gives 2.
  oleDate = static_cast<double>(
      DaysFromCivil(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day)) -
      kOleEpochDays);
  return true;
}

float GetTimeZoneInfo(std::string& name, bool& dst) {
  const platform::TimeZoneInfo zone = platform::SystemTimeZone(dst);
  // The short name, as designs have always carried it; the zone list of the location dialog
  // matches names by offset.
  name = zone.abbreviation;
  return zone.offset;
}

// Neither `enabled` nor the cached validity is consulted, so a caller that cares must check
// IsValid itself.
void Location::GetSunAngles(float hour, float& elevation, float& azimuth) const {
  const SunPosition sun = ComputeSunPosition(*this, hour);
  elevation = sun.elevation;
  azimuth = sun.azimuth;
}

double CurrentOleDate() {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                               static_cast<unsigned>(local.tm_mday)) -
                 kOleEpochDays;
  double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  // The time of day is the fraction: 18:00 adds 0.75.
  return static_cast<double>(days) + seconds / 86400.0;
}

void Location::Reset() {
  enabled = false;
  valid = false;
  recheck = true;
  placeName.clear();
  latitude = 0.0;
  longitude = 0.0;
  tzOffset = GetTimeZoneInfo(tzName, dst);
  // Zero lies outside the accepted hours, so enabling a freshly reset record does not make it
  // valid.
  sunrise = 0.0f;
  sunset = 0.0f;
  date = CurrentOleDate();
}

bool Location::IsValid() {
  // Returns without touching the cache, so `valid` may still be true in a disabled record: ask
  // this method, not the field.
  if (!enabled) return false;
  if (recheck) {
    valid = sunrise >= 3.0f && sunrise <= 10.0f && sunset >= 15.0f && sunset <= 23.0f;
    recheck = false;
  }
  return valid;
}

// `valid` and `recheck` are not written, as they follow from the other fields.
void Location::Save(PersistStream& stream) const {
  stream.WriteInt("Enabled", enabled ? 1 : 0);
  stream.WriteString("Loc", placeName);
  stream.WriteEntry("Lat", detail::FormatDouble17(latitude));
  stream.WriteEntry("Lon", detail::FormatDouble17(longitude));
  stream.WriteEntry("Date", detail::FormatDouble17(date));
  stream.WriteEntry("TZ", detail::FormatFloatExact(tzOffset));
  stream.WriteInt("DST", dst ? 1 : 0);
  stream.WriteString("TZName", tzName);
  stream.WriteEntry("Sunrise", detail::FormatFloatExact(sunrise));
  stream.WriteEntry("Sunset", detail::FormatFloatExact(sunset));
}

void Location::Load(PersistStream& stream) {
  int32_t flag = enabled ? 1 : 0;
  if (stream.ReadInt("Enabled", flag)) enabled = flag > 0;
  // The fallback is a copy because `placeName` is itself the destination of the read.
  std::string text = placeName;
  stream.ReadString("Loc", placeName, text);
  detail::ReadFiniteDouble(stream, "Lat", latitude);
  detail::ReadFiniteDouble(stream, "Lon", longitude);
  detail::ReadFiniteDouble(stream, "Date", date);
  detail::ReadFiniteFloat(stream, "TZ", tzOffset);
  flag = dst ? 1 : 0;
  if (stream.ReadInt("DST", flag)) dst = flag > 0;
  text = tzName;
  stream.ReadString("TZName", tzName, text);
  detail::ReadFiniteFloat(stream, "Sunrise", sunrise);
  detail::ReadFiniteFloat(stream, "Sunset", sunset);
  recheck = true;
}

}  // namespace caldrix
