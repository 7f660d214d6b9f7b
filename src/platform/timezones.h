#pragma once

#include <string>
#include <vector>

// The world's time zones from the system's zone database (tzdata), for the design's location.

namespace caldrix::platform {

struct TimeZoneInfo {
  std::string id;            // "Europe/Prague"
  std::string displayName;   // "(UTC+01:00) Europe/Prague"
  std::string abbreviation;  // "CET", "CEST": the zone's short name now
  float offset = 0.0f;       // standard offset from UTC in hours, east positive
};

// Every zone the database knows, sorted by standard offset and then by id. Empty when the
// system has no zone database.
std::vector<TimeZoneInfo> ListTimeZones();

// The system's own zone: its display name, its standard offset and whether daylight saving
// time is in effect now.
TimeZoneInfo SystemTimeZone(bool& daylightNow);

}  // namespace caldrix::platform
