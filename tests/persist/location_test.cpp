#include "persist/location.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/log.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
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

TEST(Location, SunAngles) {
  Location where;
  where.latitude = 0.0;
  where.longitude = 0.0;
  where.tzOffset = 0.0f;
  where.date = 46101.0;  // 2026-03-21, near the equinox
  float elevation = 0, azimuth = 0;
  // Solar noon on the equator at the equinox: the sun is nearly overhead.
  where.GetSunAngles(12.1f, elevation, azimuth);
  EXPECT_GT(elevation, 87.0 * kDegree);
  // Mid-morning: about 45 degrees up, in the east (azimuth from north 90°, plus a half turn).
  where.GetSunAngles(9.1f, elevation, azimuth);
  EXPECT_NEAR(elevation, 45.0 * kDegree, 2.0 * kDegree);
  EXPECT_NEAR(azimuth, 270.0 * kDegree, 3.0 * kDegree);
  // Midnight: below the horizon.
  where.GetSunAngles(0.0f, elevation, azimuth);
  EXPECT_LT(elevation, 0.0f);

  // Northern summer at 49°N: noon elevation about 90 - 49 + 23.4.
  where.latitude = 49.0;
  where.longitude = 15.0;
  where.tzOffset = 1.0f;
  where.date = 46193.0;  // 2026-06-21
  where.GetSunAngles(12.0f, elevation, azimuth);
  EXPECT_NEAR(elevation, 64.4 * kDegree, 1.0 * kDegree);
  // Due south: 180° plus a half turn, a whole turn.
  EXPECT_NEAR(std::remainder(azimuth, 2.0 * std::numbers::pi), 0.0, 5.0 * kDegree);
}

TEST(Location, ResetTakesTheMachinesTimeZoneAndToday) {
  Location where;
  where.enabled = true;
  where.Reset();
  EXPECT_FALSE(where.enabled);
  EXPECT_GT(where.date, 45000.0);  // after 2023
  EXPECT_GE(where.tzOffset, -12.0f);
  EXPECT_LE(where.tzOffset, 14.0f);
}

}  // namespace
}  // namespace caldrix
