#include "persist/location.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "foundation/log.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/sunposition.h"
#include "streamtestutil.h"

namespace caldrix {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

TEST(Location, SaveAndLoadKeepEveryField) {
  Location where;
  where.Reset();
  where.enabled = true;
  where.placeName = "Český Krumlov";
  where.latitude = 48.81091234567891;
  where.longitude = -14.31521;
  where.date = 46193.123456789;
  where.tzOffset = -3.5f;
  where.dst = true;
  where.tzName = "NST";
  where.sunrise = 5.123f;
  where.sunset = 21.0f;
  DynMemStream stream;
  PersistStream out(&stream, PersistStream::kWrite);
  where.Save(out);
  stream.Seek(0);
  const auto lines = test::ReadAllLines(stream, PersistStream::kLineCapacity);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Enabled=1");
  EXPECT_TRUE(lines[2].starts_with("Lat=48.810912345678")) << lines[2];
  // "%.17f" without trailing zeros.
  EXPECT_TRUE(lines[3].starts_with("Lon=-14.3152100000000")) << lines[3];
  EXPECT_EQ(lines[9], "Sunset=21");

  stream.Seek(0);
  PersistStream in(&stream, PersistStream::kRead);
  Location back;
  back.recheck = false;
  back.Load(in);
  EXPECT_TRUE(back.recheck);
  back.valid = where.valid;
  back.recheck = where.recheck;
  EXPECT_EQ(back, where);
}

TEST(Location, MissingKeysKeepAndBadNumbersAreSaid) {
  DynMemStream stream;
  for (const char* line : {"Enabled=1", "Lat=nan", "TZName=UTC", "Sunset=19.5", "Other=1"})
    stream.WriteLine(line);
  stream.Seek(0);
  PersistStream in(&stream, PersistStream::kRead);
  Location where;
  where.latitude = 10.0;
  where.tzOffset = 2.0f;
  LogCapture log;
  where.Load(in);
  EXPECT_TRUE(where.enabled);
  EXPECT_EQ(where.latitude, 10.0);
  EXPECT_EQ(where.tzOffset, 2.0f);
  EXPECT_EQ(where.tzName, "UTC");
  EXPECT_EQ(where.sunset, 19.5f);
  EXPECT_EQ(log.Count(), 1u);
  std::string next;
  stream.ReadLine(next, 100);
  EXPECT_EQ(next, "Other=1");
}

TEST(Location, ValidOnlyWithPlausibleSunTimes) {
  struct {
    bool enabled;
    float sunrise, sunset;
    bool valid;
  } cases[] = {{true, 5, 20, true},  {false, 5, 20, false},   {true, 2.9f, 20, false},
               {true, 10, 15, true}, {true, 5, 23.5f, false}, {true, 0, 0, false}};
  for (const auto& c : cases) {
    Location where;
    where.enabled = c.enabled;
    where.sunrise = c.sunrise;
    where.sunset = c.sunset;
    EXPECT_EQ(where.IsValid(), c.valid) << c.sunrise << ".." << c.sunset;
  }
  // The answer is cached until a recheck is asked for.
  Location where;
  where.enabled = true;
  where.sunrise = 6;
  where.sunset = 18;
  EXPECT_TRUE(where.IsValid());
  where.sunrise = 1;
  EXPECT_TRUE(where.IsValid());
  where.recheck = true;
  EXPECT_FALSE(where.IsValid());
}

TEST(Location, SunPosition) {
  Location where;
  where.latitude = 0.0;
  where.longitude = 0.0;
  where.tzOffset = 0.0f;
  where.date = 45737.0;  // 2025-03-21, near the equinox
  // Solar noon on the equator at the equinox: the sun is nearly overhead.
  EXPECT_GT(ComputeSunPosition(where, 12.1f).elevation, 87.0 * kDegree);
  // 9 o'clock: about 43 degrees up in the east (a compass bearing of 90 plus a half turn);
  // 15 o'clock: as high in the west (270 plus a half turn).
  SunPosition sun = ComputeSunPosition(where, 9.0f);
  EXPECT_NEAR(sun.elevation, 43.0 * kDegree, 1.0 * kDegree);
  EXPECT_NEAR(sun.azimuth, 270.0 * kDegree, 1.0 * kDegree);
  sun = ComputeSunPosition(where, 15.0f);
  EXPECT_NEAR(sun.elevation, 47.0 * kDegree, 1.0 * kDegree);
  EXPECT_NEAR(std::remainder(sun.azimuth, 2.0 * std::numbers::pi), 90.0 * kDegree, 1.0 * kDegree);
  // Midnight: below the horizon.
  EXPECT_LT(ComputeSunPosition(where, 0.0f).elevation, 0.0f);

  // Northern summer at 49°N: noon elevation about 90 - 49 + 23.4, due south (180° plus a half
  // turn: a whole turn).
  where.latitude = 49.0;
  where.longitude = 15.0;
  where.tzOffset = 1.0f;
  where.date = 46193.0;  // 2026-06-21
  sun = ComputeSunPosition(where, 12.0f);
  EXPECT_NEAR(sun.elevation, 64.4 * kDegree, 1.0 * kDegree);
  EXPECT_NEAR(std::remainder(sun.azimuth, 2.0 * std::numbers::pi), 0.0, 5.0 * kDegree);
  // Straight overhead the bearing is undefined but must stay a number.
  where.latitude = 23.44;
  where.longitude = 0.0;
  where.tzOffset = 0.0f;
  EXPECT_TRUE(std::isfinite(ComputeSunPosition(where, 12.03f).azimuth));
}

TEST(Location, SunTimes) {
  struct Case {
    double date;
    float tz;
    bool dst;
    double lat, lon;
    float sunrise, sunset;  // NaN: the sun neither rises nor sets
  };
  constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {45737.0, 0.0f, false, 0.0, 0.0, 6.0754f, 18.1865f},    // 2025-03-21 at 0°, 0°
      {45737.5, 0.0f, false, 0.0, 0.0, 6.0754f, 18.1865f},    // the time of day does not count
      {45737.0, 0.0f, true, 0.0, 0.0, 7.0754f, 19.1865f},     // daylight saving: an hour later
      {45737.0, 0.0f, false, 0.0, 97.5, 23.5754f, 11.6865f},  // -0.42 wraps to 23.58
      {45737.0, 12.0f, false, 0.0, 0.0, 18.0754f, 6.1865f},   // 30.19 wraps to 6.19
      {46193.0, 1.0f, false, 70.0, 15.0, kNone, kNone},       // 2026-06-21: polar day
      {46010.0, 1.0f, false, 70.0, 15.0, kNone, kNone},       // 2025-12-19: polar night
  };
  for (const Case& c : cases) {
    const SunTimes times = ComputeSunTimes(c.date, c.tz, c.dst, c.lat, c.lon);
    if (std::isnan(c.sunrise)) {
      EXPECT_TRUE(std::isnan(times.sunrise) && std::isnan(times.sunset)) << c.date;
      continue;
    }
    EXPECT_NEAR(times.sunrise, c.sunrise, 1e-3f) << c.date << " " << c.lon;
    EXPECT_NEAR(times.sunset, c.sunset, 1e-3f) << c.date << " " << c.lon;
  }
  // Polar times fail the validity rule.
  Location where;
  where.enabled = true;
  where.sunrise = kNone;
  where.sunset = kNone;
  EXPECT_FALSE(where.IsValid());
}

TEST(Location, ResetTakesTheMachinesTimeZoneAndToday) {
  Location where;
  where.enabled = true;
  where.Reset();
  EXPECT_FALSE(where.enabled);
  EXPECT_GT(where.date, 45000.0);  // after 2023
  EXPECT_GE(where.tzOffset, -12.0f);
  EXPECT_LE(where.tzOffset, 14.0f);

  // The zone's standard offset whatever the season: daylight saving is the DST flag's hour.
  const char* saved = std::getenv("TZ");
  const std::string before = saved ? saved : "";
  const std::pair<const char*, float> zones[] = {
      {"Europe/Prague", 1.0f}, {"America/New_York", -5.0f}, {"Asia/Kolkata", 5.5f}, {"UTC", 0.0f}};
  for (const auto& [zone, offset] : zones) {
    setenv("TZ", zone, 1);
    std::string name;
    bool dst = true;
    EXPECT_FLOAT_EQ(GetTimeZoneInfo(name, dst), offset) << zone;
    EXPECT_FALSE(name.empty()) << zone;
  }
  if (saved)
    setenv("TZ", before.c_str(), 1);
  else
    unsetenv("TZ");
}

}  // namespace
}  // namespace caldrix
