#pragma once

// The sun's place in the sky and the day's sunrise and sunset for a geographic location.

namespace caldrix {

struct Location;

// The sun at local clock time `hour` (fractions allowed) of the location's date, time zone
// and daylight-saving flag: the elevation over the horizon and the azimuth, the compass
// bearing (clockwise from north) plus pi, both radians. With the sun straight overhead the
// azimuth is some finite value.
struct SunPosition {
  float elevation = 0.0f;
  float azimuth = 0.0f;
};
SunPosition ComputeSunPosition(const Location& location, float hour);

// Local sunrise and sunset in hours (0..24) of the day of `date` (an OLE date) at latitude
// `lat` and longitude `lon` (degrees, north and east positive) in a zone `tz` hours from UTC,
// an hour later with `dst`. Both are NaN where the sun neither rises nor sets that day.
struct SunTimes {
  float sunrise = 0.0f;
  float sunset = 0.0f;
};
SunTimes ComputeSunTimes(double date, float tz, bool dst, double lat, double lon);

}  // namespace caldrix
