/*
 * Turns Qt's time zone data into TimeZoneInfo records, for a sorted list or for the system's own
 * zone. Both callers take one reading of the UTC clock and pass it to InfoOf, so all the zones of
 * a list are described at the same moment.
 */
#include "platform/timezones.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>

namespace caldrix::platform {

namespace {

TimeZoneInfo InfoOf(const QTimeZone& zone, const QDateTime& now) {
  TimeZoneInfo info;
  info.id = zone.id().toStdString();
  // Leaves daylight time out, while the abbreviation below includes it: Prague in summer has
  // +01:00 and "CEST".
  const int seconds = zone.standardTimeOffset(now);
  info.offset = static_cast<float>(seconds) / 3600.0f;
  // The sign is printed apart from the digits: -12600 seconds are 210 minutes and give "-03:30".
  const int minutes = std::abs(seconds) / 60;
  char prefix[32];
  std::snprintf(prefix, sizeof(prefix), "(UTC%c%02d:%02d) ", seconds < 0 ? '-' : '+', minutes / 60,
                minutes % 60);
  info.displayName = prefix + info.id;
  info.abbreviation = zone.abbreviation(now).toStdString();
  return info;
}

}  // namespace

std::vector<TimeZoneInfo> ListTimeZones() {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  std::vector<TimeZoneInfo> zones;
  for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
    const QTimeZone zone(id);
    if (zone.isValid()) zones.push_back(InfoOf(zone, now));
  }
  std::sort(zones.begin(), zones.end(), [](const TimeZoneInfo& a, const TimeZoneInfo& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.id < b.id;
  });
  return zones;
}

TimeZoneInfo SystemTimeZone(bool& daylightNow) {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const QTimeZone zone = QTimeZone::systemTimeZone();
  daylightNow = zone.isDaylightTime(now);
  return InfoOf(zone, now);
}

}  // namespace caldrix::platform
