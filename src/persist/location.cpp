#include "persist/location.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numbers>

#include "persist/persiststream.h"
#include "persist/settingsvalues.h"

namespace caldrix {

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Day 0 of OLE dates, 1899-12-30, counted from 1970-01-01.
constexpr int64_t kOleEpochDays = -25569;

// The day of the year (1 for 1 January) and whether the year is a leap year.
void DayOfYear(double oleDate, int& dayOfYear, bool& leap) {
  int64_t days = static_cast<int64_t>(std::floor(oleDate)) + kOleEpochDays;
  // Civil date from days (the inverse of DaysFromCivil).
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doyMarch = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doyMarch + 2) / 153;
  const unsigned d = doyMarch - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  dayOfYear = static_cast<int>(DaysFromCivil(y, m, d) - DaysFromCivil(y, 1, 1)) + 1;
}

}  // namespace

float GetTimeZoneInfo(std::string& name, bool& dst) {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  std::tm utc = *std::gmtime(&now);
  // The offset is the difference of the two broken-down times; whole days differ by at most
  // one either way.
  int dayDelta = local.tm_yday - utc.tm_yday;
  if (local.tm_year != utc.tm_year) dayDelta = local.tm_year > utc.tm_year ? 1 : -1;
  int minutes = dayDelta * 1440 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
  dst = local.tm_isdst > 0;
  char text[128] = {};
  name = std::strftime(text, sizeof(text), "%Z", &local) > 0 ? text : "";
  return static_cast<float>(minutes) / 60.0f;
}

double CurrentOleDate() {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                               static_cast<unsigned>(local.tm_mday)) -
                 kOleEpochDays;
  double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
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
  sunrise = 0.0f;
  sunset = 0.0f;
  date = CurrentOleDate();
}

bool Location::IsValid() {
  if (!enabled) return false;
  if (recheck) {
    valid = sunrise >= 3.0f && sunrise <= 10.0f && sunset >= 15.0f && sunset <= 23.0f;
    recheck = false;
  }
  return valid;
}

void Location::GetSunAngles(float hour, float& elevation, float& azimuth) const {
  // The fractional-year approximation of the equation of time and the declination.
  constexpr double kPi = std::numbers::pi;
  int dayOfYear = 1;
  bool leap = false;
  DayOfYear(date, dayOfYear, leap);
  const double yearDays = leap ? 366.0 : 365.0;
  const double g = 2.0 * kPi / yearDays * (dayOfYear - 1 + (hour - 12.0) / 24.0);
  const double eqTime = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                                  0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
  const double decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                      0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                      0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
  const double zone = tzOffset + (dst ? 1.0 : 0.0);
  const double trueSolarMinutes = hour * 60.0 + eqTime + 4.0 * longitude - 60.0 * zone;
  const double hourAngle = (trueSolarMinutes / 4.0 - 180.0) * kPi / 180.0;
  const double lat = latitude * kPi / 180.0;
  double cosZenith =
      std::sin(lat) * std::sin(decl) + std::cos(lat) * std::cos(decl) * std::cos(hourAngle);
  cosZenith = std::clamp(cosZenith, -1.0, 1.0);
  const double zenith = std::acos(cosZenith);
  // Azimuth from north, clockwise; atan2 keeps it defined at the poles and at the zenith.
  const double az = std::atan2(
      std::sin(hourAngle), std::cos(hourAngle) * std::sin(lat) - std::tan(decl) * std::cos(lat));
  // atan2 measures from south; turned to north, then by the half turn the renderer expects.
  const double fromNorth = az + kPi;
  elevation = static_cast<float>(kPi / 2.0 - zenith);
  azimuth = static_cast<float>(std::fmod(fromNorth + kPi, 2.0 * kPi));
}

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
