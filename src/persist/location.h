#pragma once

#include <string>

// The design's geographic place, date and sun times. Only what the settings need of it lives
// here: its fields, validity, the sun's position and its lines in the design settings block.

namespace caldrix {

class PersistStream;

struct Location {
  bool enabled = false;
  bool valid = false;      // cached by IsValid
  bool recheck = true;     // IsValid recomputes `valid` first
  std::string placeName;   // "Loc"
  double latitude = 0.0;   // degrees, "Lat"
  double longitude = 0.0;  // degrees, east positive, "Lon"
  double date = 0.0;       // OLE date and time (days since 1899-12-30, local), "Date"
  bool dst = false;        // daylight saving, "DST"
  float tzOffset = 0.0f;   // hours from UTC, "TZ"
  std::string tzName;      // "TZName"
  float sunrise = 0.0f;    // hours, "Sunrise"
  float sunset = 0.0f;     // hours, "Sunset"

  // Not enabled, no place, latitude and longitude 0, the machine's time zone, sunrise and
  // sunset 0, the current local date and time.
  void Reset();

  // False when not enabled; otherwise whether sunrise lies within 3..10 and sunset within
  // 15..23 (recomputed when `recheck` is set).
  bool IsValid();

  // The sun at `hour` (local clock time) of the record's day: its elevation over the horizon
  // (pi/2 minus the zenith angle) and its azimuth from north, clockwise, plus pi; radians.
  void GetSunAngles(float hour, float& elevation, float& azimuth) const;

  // "Enabled", "Loc", "Lat", "Lon", "Date", "TZ", "DST", "TZName", "Sunrise", "Sunset".
  void Save(PersistStream& stream) const;
  // The same keys in the same order; a missing key keeps the current value. Sets `recheck`.
  void Load(PersistStream& stream);

  bool operator==(const Location&) const = default;
};

// The machine's standard offset from UTC in hours (without daylight saving); `name` gets the
// zone's short name ("CET") and `dst` whether daylight saving is in effect now.
float GetTimeZoneInfo(std::string& name, bool& dst);

// The current local date and time as an OLE date.
double CurrentOleDate();

// A calendar date (proleptic Gregorian).
struct CivilDate {
  int year = 1899;
  int month = 12;  // 1..12
  int day = 30;    // 1..31
  bool operator==(const CivilDate&) const = default;
};
// The calendar day of an OLE date (the time of day is dropped).
CivilDate CivilDateOf(double oleDate);
// The OLE date of midnight at the start of `date`; false for a day that does not exist
// (30 February) or a year outside 1..9999.
bool OleDateOf(const CivilDate& date, double& oleDate);

}  // namespace caldrix
