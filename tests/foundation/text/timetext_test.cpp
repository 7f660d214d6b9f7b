/*
 * Tests how times, durations, plant ages and compass bearings are worded, and how typed ages and
 * bearings are read. The words come from the program's string table, which the fixture loads
 * before each test; clock and number style follow UnitSettings and the user locale. Bearings are
 * checked in both directions, since ParseBearing must read what FormatBearing writes.
 */
#include "foundation/text/timetext.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "foundation/programstrings.h"
#include "platform/locale.h"

namespace caldrix {
namespace {

// The two settings differ only in the last member, which selects the 24-hour clock.
constexpr UnitSettings k24{true, 0, true};
constexpr UnitSettings k12{true, 0, false};

struct TimeTextTest : testing::Test {
  void SetUp() override { ASSERT_TRUE(test::UseProgramStrings()); }
  // The locale is global, so one set by a test would otherwise carry over into the next.
  void TearDown() override { platform::SetUserLocale(""); }
};

TEST_F(TimeTextTest, TimeOfDayInBothClocks) {
  // Hours outside the day wrap around: -1 is 23:00 and 25 is 01:00. Exactly 24 does not wrap and
  // stays 24:00 on the 24-hour clock.
  const struct {
    float hours;
    const char* h24;
    const char* h12;
  } cases[] = {
      {0, "00:00", "12:00 AM"},
      {0.5f, "00:30", "12:30 AM"},
      {12.25f, "12:15", "12:15 PM"},
      {13.5f, "13:30", "1:30 PM"},
      {-1, "23:00", "11:00 PM"},
      {25, "01:00", "1:00 AM"},
      {24, "24:00", "12:00 PM"},
      {9.75f, "09:45", "9:45 AM"},
      {11.999f, "12:00", "12:00 PM"},
      // Minutes that round to 60 carry into the hour: "10:60" never appears.
      {10.9999f, "11:00", "11:00 AM"},
      {23.9999f, "24:00", "12:00 PM"},
      {0.9999f, "01:00", "1:00 AM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTimeOfDay(c.hours, k24), c.h24) << c.hours;
    EXPECT_EQ(FormatTimeOfDay(c.hours, k12), c.h12) << c.hours;
  }
  // A step is about 4.7 seconds, so several values fall into the half minute before each full
  // hour, where rounding could produce 60 minutes.
  for (float hours = -24; hours <= 48; hours += 0.0013f)
    EXPECT_EQ(FormatTimeOfDay(hours, k24).find(":60"), std::string::npos) << hours;
  EXPECT_FALSE(FormatTimeOfDay(std::numeric_limits<float>::quiet_NaN(), k24).empty());
  EXPECT_FALSE(FormatTimeOfDay(1e30f, k12).empty());
}

TEST_F(TimeTextTest, HourLists) {
  std::vector<std::string> list = {"existing"};
  FillHourList(list, std::nullopt, k24);
  // FillHourList appends: 24 hours follow the entry already there, hence the 1 added to the
  // indexes below.
  ASSERT_EQ(list.size(), 25u);
  EXPECT_EQ(list[1], "00:00 Půlnoc");
  EXPECT_EQ(list[1 + 6], "06:00 Východ slunce");
  EXPECT_EQ(list[1 + 7], "07:00");
  EXPECT_EQ(list[1 + 12], "12:00 Poledne");
  EXPECT_EQ(list[1 + 18], "18:00 Západ slunce");

  std::vector<std::string> twelve;
  FillHourList(twelve, std::nullopt, k12);
  ASSERT_EQ(twelve.size(), 24u);
  // Midnight and noon carry their name in place of AM or PM, unlike the hours of sunrise and
  // sunset.
  EXPECT_EQ(twelve[0], "12:00 Půlnoc");
  EXPECT_EQ(twelve[6], "6:00 AM Východ slunce");
  EXPECT_EQ(twelve[12], "12:00 Poledne");
  EXPECT_EQ(twelve[13], "1:00 PM");
  EXPECT_EQ(twelve[18], "6:00 PM Západ slunce");

  std::vector<std::string> located;
  // Sun hours are rounded to a list entry: 4.6 marks 05:00 and 20.4 marks 20:00. Without them the
  // marks stand at 6 and 18.
  FillHourList(located, SunHours{4.6f, 20.4f}, k24);
  EXPECT_EQ(located[5], "05:00 Východ slunce");
  EXPECT_EQ(located[6], "06:00");
  EXPECT_EQ(located[20], "20:00 Západ slunce");
}

TEST_F(TimeTextTest, RemainingTimesAndDurations) {
  // Seconds are shown in steps of five and not below 5, even for negative input. At 56 the next
  // step would be 60, so the text changes to minutes.
  EXPECT_EQ(FormatTimeRemaining(0), "Zbývající čas: 5 vteřin");
  EXPECT_EQ(FormatTimeRemaining(54), "Zbývající čas: 55 vteřin");
  EXPECT_EQ(FormatTimeRemaining(56), "Zbývající čas: 1 minuta");
  EXPECT_EQ(FormatTimeRemaining(120), "Zbývající čas: 1 minuta");
  EXPECT_EQ(FormatTimeRemaining(121), "Zbývající čas: 2 minuty");
  EXPECT_EQ(FormatTimeRemaining(300), "Zbývající čas: 5 minut");
  EXPECT_EQ(FormatTimeRemaining(-30), "Zbývající čas: 5 vteřin");
  // Rounding to whole seconds comes before the split, so 59.6 carries into 1:00. Minutes are not
  // padded behind an hour: 3725 is 3600 + 2 * 60 + 5 and reads 1:2:05.
  EXPECT_EQ(FormatDuration(59.6f), "1:00");
  EXPECT_EQ(FormatDuration(3725), "1:2:05");
  EXPECT_EQ(FormatDuration(0), "0:00");
  EXPECT_EQ(FormatDuration(-5), "0:00");
  EXPECT_EQ(FormatDurationPair(65, 3600), "1:05 / 1:0:00");
}

TEST_F(TimeTextTest, PlantAges) {
  // An age above the maximum shows the maximum with a plus: 40 of 36 months is "3+ roky", while 24
  // of 24 has no plus. From 12 months on the text is in years, with a decimal only when precise:
  // 18 months read 1.5 or, rounded, 2.
  const struct {
    float months, maxMonths;
    bool precise;
    const char* text;
  } cases[] = {
      // The word follows the number shown: 1 rok, 2 to 4 roky, 5 let, 1,5 roku.
      {1, 1, true, "1 měsíc"},     {2, 1, true, "1+ měsíc"},    {18, 12, true, "1+ rok"},
      {12, 24, false, "1 rok"},    {18, 24, true, "1.5 roku"},  {18, 24, false, "2 roky"},
      {24, 24, true, "2 roky"},    {0, 0, true, "0 měsíců"},    {5, 24, true, "5 měsíců"},
      {3, 24, true, "3 měsíce"},   {-3, 24, true, "-3 měsíce"}, {40, 36, true, "3+ roky"},
      {60, 600, false, "5 let"},   {360, 600, false, "30 let"}, {360, 600, true, "30 let"},
      {264, 600, false, "22 let"}, {48, 600, false, "4 roky"},  {390, 600, true, "32.5 roku"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatAgeRange(c.months, c.maxMonths, c.precise, k24), c.text) << c.months;
  platform::SetUserLocale("cs_CZ");
  EXPECT_EQ(FormatAgeRange(18, 24, true, UnitSettings{true, 1, true}), "1,5 roku");
}

TEST_F(TimeTextTest, TypedAges) {
  // Set explicitly because the "1.5" below needs a locale whose decimal separator is a point.
  platform::SetUserLocale("en_US");
  // A bare number means years, "m" months, and a number behind "R" adds months: "2R 6" is 2 * 12 +
  // 6 = 30. Text without a number gives 0.
  const std::pair<const char*, float> cases[] = {
      {"2", 24},  {"18m", 18},   {"2R 6", 30}, {"1.5", 18}, {"", 0},
      {"abc", 0}, {"2 x R", 24}, {"R", 0},     {"3R", 36},  {"6 m", 6},
  };
  for (const auto& [text, months] : cases) EXPECT_FLOAT_EQ(ParseAge(text), months) << text;
  // Ten thousand nines exceed a float, and the result is held at the largest finite value instead
  // of becoming infinite.
  EXPECT_EQ(ParseAge(std::string(10000, '9')), 3.4028234663852886e38f);
}

TEST_F(TimeTextTest, BearingsOfDirections) {
  // With north along +Z, the text gives the angle from N or S, then V for the +X side or Z for the
  // -X side. {1, 0, -1} lies 45 degrees from S towards V, so its azimuth is 180 - 45 = 135.
  const Point3 north{0, 0, 1};
  const struct {
    Point3 direction;
    const char* text;
    float azimuth;
  } cases[] = {
      {{0, 0, 1}, "N 0\u00B00'0\"", 0},        {{1, 0, 1}, "N 45\u00B00'0\" V", 45},
      {{-1, 0, 0}, "N 90\u00B00'0\" Z", 270},  {{0, 0, -1}, "S 0\u00B00'0\"", 180},
      {{1, 0, 0}, "N 90\u00B00'0\" V", 90},    {{1, 0, -1}, "S 45\u00B00'0\" V", 135},
      {{-1, 0, -1}, "S 45\u00B00'0\" Z", 225}, {{-1, 0, 1}, "N 45\u00B00'0\" Z", 315},
  };
  for (const auto& c : cases) {
    const std::string text = FormatBearing(c.direction, north);
    EXPECT_EQ(text, c.text);
    EXPECT_NEAR(ParseBearing(text), c.azimuth, 1e-3) << text;
  }
  // Turning north turns every bearing with it.
  EXPECT_EQ(FormatBearing({0, 0, -1}, {0, 0, -1}), "N 0\u00B00'0\"");
}

// Every azimuth in steps that hit odd seconds reads back to itself within the shown second.
TEST_F(TimeTextTest, BearingRoundTrip) {
  for (double azimuth = 0.05; azimuth < 360; azimuth += 0.731) {
    const double radians = azimuth * 3.141592653589793 / 180.0;
    const Point3 direction{static_cast<float>(std::sin(radians)), 0,
                           static_cast<float>(std::cos(radians))};
    const std::string text = FormatBearing(direction, {0, 0, 1});
    float back = ParseBearing(text);
    // Just below 360 the shown second may round up to a full turn and read back near 0; adding 360
    // keeps the comparison meaningful.
    if (azimuth > 359 && back < 1) back += 360;
    EXPECT_NEAR(back, azimuth, 1.0 / 3600 + 1e-3) << text;
  }
}

TEST_F(TimeTextTest, TypedBearings) {
  // S 30 Z is 180 + 30, S 30 V is 180 - 30 and N 10 Z is 360 - 10. Unmarked numbers are degrees,
  // minutes and seconds in turn, 45 + 30/60 + 15/3600 = 45.50417, but a mark sets the unit, so 30'
  // alone is half a degree. A malformed number gives 0, and one far too large is held at 359.99.
  const std::pair<const char*, float> cases[] = {
      {"N 45\u00B0 V", 45},
      {"S 30\u00B0 Z", 210},
      {"S 30\u00B0 V", 150},
      {"N 10\u00B0 Z", 350},
      {"N 45 30", 45.5f},
      {"n 45 30 15 v", 45.50417f},
      {"  \tS 10", 190},
      {"X 45", 0},
      {"", 0},
      {"N", 0},
      {"S", 180},
      {"N 45.5.5 V", 0},
      {"N 999999 V", 359.99f},
      {"N 45x V", 0},
      {"N 45V", 45},
      {"N 100 Z", 100},
      {"N 30'", 0.5f},
      {"N 36\"", 0.01f},
  };
  for (const auto& [text, azimuth] : cases) EXPECT_NEAR(ParseBearing(text), azimuth, 1e-3) << text;
  EXPECT_NEAR(ParseBearing("N " + std::string(10000, '9')), 359.99f, 1e-3);
}

}  // namespace
}  // namespace caldrix
