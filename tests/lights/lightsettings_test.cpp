#include "lights/lightsettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace caldrix {
namespace {

// Every switching mode at every hour of the day, without a location: full night is lit 19:00
// to 05:59, all night also in the sunrise and sunset hours, always on always, off and unknown
// modes never.
TEST(LightSettingsTest, OnTimeTableOverTheDay) {
  struct Row {
    int32_t onTime;
    const char* hours;  // one character per hour 0..23: 'x' lit
  };
  const Row rows[] = {
      {kLightOff, "........................"},
      {kLightFullNight, "xxxxxx.............xxxxx"},
      {kLightAllNight, "xxxxxxx...........xxxxxx"},
      {kLightAlwaysOn, "xxxxxxxxxxxxxxxxxxxxxxxx"},
      {7, "........................"},
      {-1, "........................"},
  };
  for (const Row& row : rows) {
    for (int hour = 0; hour < 24; ++hour) {
      SCOPED_TRACE(testing::Message() << "mode " << row.onTime << " hour " << hour);
      const bool lit = row.hours[hour] == 'x';
      EXPECT_EQ(IsLightOnAtHour(static_cast<float>(hour), row.onTime), lit);
      EXPECT_EQ(IsLightOnAtHour(static_cast<float>(hour) + 0.99f, row.onTime), lit);
    }
  }
  // Hours outside the day count as 23 (night).
  EXPECT_TRUE(IsLightOnAtHour(-3.0f, kLightFullNight));
  EXPECT_TRUE(IsLightOnAtHour(24.0f, kLightFullNight));
  EXPECT_TRUE(IsLightOnAtHour(NAN, kLightAllNight));
  // The worked examples: all night lit at 18:30, 23:00, 03:00, 06:30; not at 07:00, 17:59.
  for (float hour : {18.5f, 23.0f, 3.0f, 6.5f}) EXPECT_TRUE(IsLightOnAtHour(hour, kLightAllNight));
  for (float hour : {7.0f, 17.99f}) EXPECT_FALSE(IsLightOnAtHour(hour, kLightAllNight));
  for (float hour : {18.5f, 6.5f}) EXPECT_FALSE(IsLightOnAtHour(hour, kLightFullNight));
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

class LightColourTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTemperatureTable(TemperatureColorTable()); }
};

// 1000 K is the first entry, 10000 K and above the last, 5500 K the middle; the table runs
// from red embers to a blue-white sky with the red channel full up to 6600 K.
TEST_F(LightColourTest, TemperatureTableAndItsIndex) {
  struct Case {
    float kelvin;
    int32_t index;
  };
  for (const Case c : {Case{1000, 0}, Case{500, 0}, Case{-1e9f, 0}, Case{5500, 128},
                       Case{10000, 255}, Case{25000, 255}, Case{NAN, 0}})
    EXPECT_EQ(TemperatureIndex(c.kelvin), c.index) << c.kelvin;
  const TemperatureTable& table = TemperatureColorTable();
  EXPECT_FLOAT_EQ(table[0][0], 1.0f);
  EXPECT_LT(table[0][2], 0.001f);           // no blue at 1000 K
  EXPECT_FLOAT_EQ(table[128][0], 1.0f);     // 5517 K: red still full
  EXPECT_GT(table[255][2], table[255][0]);  // 10000 K: bluer than red
  EXPECT_FLOAT_EQ(table[255][2], 1.0f);
  for (const auto& entry : table)
    for (float channel : entry) EXPECT_TRUE(channel >= 0.0f && channel <= 1.0f);
}

// White light of 300 lumens: candela 300 / 4 pi, the display colour white (6500 K is nearly
// neutral); blinking lights the second half of every second; the colour cycle holds white
// for 7 units, blends into red in the eighth and starts over after 56.
TEST_F(LightColourTest, EffectsOverTime) {
  const uint32_t white = 0xFFFFFFFFu;
  const LightColour steady = ComputeLightColourAt(white, 300, 6500, 0, 100, 0, 12.3f);
  EXPECT_NEAR(steady.light.x, 300.0f / (4.0f * 3.14159265f), 0.5f);
  EXPECT_NEAR(steady.display.x, 1.0f, 0.01f);
  struct Blink {
    float clock;
    bool off;
  };
  for (const Blink b : {Blink{0.25f, true}, Blink{0.75f, false}, Blink{1.5f, true},
                        Blink{1.51f, false}, Blink{-0.25f, true}}) {
    const LightColour c =
        ComputeLightColourAt(white, 300, 6500, kLightEffectBlink, 100, 0, b.clock);
    EXPECT_EQ(c.blinkedOff, b.off) << b.clock;
    EXPECT_EQ(c.light.x == 0.0f, b.off) << b.clock;
  }
  // Speed 200 doubles the time, the offset shifts it.
  EXPECT_FALSE(ComputeLightColourAt(white, 300, 6500, 1, 200, 0, 0.3f).blinkedOff);
  EXPECT_FALSE(ComputeLightColourAt(white, 300, 6500, 1, 100, 0.5f, 0.25f).blinkedOff);
  auto cycle = [&](float t) {
    return ComputeLightColourAt(0xFFFFFFFFu, 300, 6500, kLightEffectColourCycle, 100, 0, t);
  };
  const float full = cycle(0).light.x;
  EXPECT_NEAR(cycle(3).light.y, full * cycle(0).light.y / full, 0.01f);
  EXPECT_NEAR(cycle(7.5f).light.y / cycle(0).light.y, 0.55f, 0.01f);  // halfway to red
  EXPECT_NEAR(cycle(9).light.y / cycle(0).light.y, 0.1f, 0.01f);      // red
  EXPECT_NEAR(cycle(9).light.x / cycle(0).light.x, 1.0f, 0.01f);
  EXPECT_NEAR(cycle(57).light.y / cycle(0).light.y, 1.0f, 0.01f);  // white again
  // Candle flicker stays between half and full strength; an unknown effect is none.
  for (float t = 0; t < 5; t += 0.37f) {
    const float k =
        ComputeLightColourAt(white, 300, 6500, kLightEffectCandle, 100, 0, t).light.x / full;
    EXPECT_GE(k, 0.5f - 1e-4f);
    EXPECT_LE(k, 1.0f + 1e-4f);
  }
  EXPECT_EQ(ComputeLightColourAt(white, 300, 6500, 99, 100, 0, 0.25f).light.x, full);
  // Speeds and offsets from a damaged file: a time out of range holds the first colour.
  EXPECT_EQ(ComputeLightColourAt(white, 300, 6500, kLightEffectColourCycle, 1e38f, 0, 10).light.x,
            full);
  EXPECT_EQ(ComputeLightColourAt(white, 300, 6500, kLightEffectColourCycle, 100, -20, 0).light.y,
            cycle(0).light.y);
}

// The range where a source lights a facing surface with 0.25 lux, in inches, at least 4; a
// set range as it is (at least 4).
TEST(LightRangeTest, EffectiveRange) {
  EXPECT_NEAR(EffectiveLightRange(300, 36, false),
              std::sqrt(300 / (4 * 3.14159265) / 0.25) * 1000 / 25.4, 0.01);
  EXPECT_FLOAT_EQ(EffectiveLightRange(0, 36, false), 4.0f);
  EXPECT_FLOAT_EQ(EffectiveLightRange(300, 36, true), 36.0f);
  EXPECT_FLOAT_EQ(EffectiveLightRange(300, 1, true), 4.0f);
}

}  // namespace
}  // namespace caldrix
