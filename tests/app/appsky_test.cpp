#include "app/appsky.h"

#include <gtest/gtest.h>

#include <array>

namespace caldrix {
namespace {

TEST(AppSkyTest, MoonPicturesByStyle) {
  const struct {
    int style;
    const char* path;
  } cases[] = {{0, ""},
               {1, "data\\sky\\moon_1_8.dds"},
               {3, "data\\sky\\moon_1_2.dds"},
               {5, "data\\sky\\moon_full.dds"},
               {6, "data\\sky\\moon_harvest.dds"},
               {7, ""},
               {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(AppSky::MoonPath(c.style), c.path) << c.style;
}

// No style, or a style whose picture is missing, is a plain sky of the hour's colour (never
// black by day: the dome's pictures are white and the colour is its tint), with neutral
// states and no blend. The dome is a closed sphere of 36-byte vertices.
TEST(AppSkyTest, AMissingStylePictureGivesAPlainSkyOfTheHour) {
  AppSky sky;
  for (const char* style : {"", "data\\sky\\style\\missing.jpg"}) {
    SkyDomeState state;
    state.colours = {1u, 2u};
    state.blend = 0.5f;
    EXPECT_EQ(sky.GetDomeState(style, 12.0f, &state), 0.0f) << style;
    EXPECT_EQ(state.colours[0], AppSky::PlainSkyColour(12.0f)) << style;
    EXPECT_EQ(state.colours[1], state.colours[0]) << style;
    EXPECT_EQ(state.blend, 0.0f) << style;
    EXPECT_EQ(state.states[0], Matrix()) << style;
  }
  EXPECT_EQ(sky.GetMoonTexture(0), nullptr);
  EXPECT_EQ(sky.GetDomeScale(), 1.0f);
}

// The plain sky is blue by day, dark blue by night and between the two at dusk and dawn;
// hours wrap around the day.
TEST(AppSkyTest, ThePlainSkyFollowsTheHour) {
  auto channels = [](uint32_t colour) {
    return std::array<int, 3>{static_cast<int>(colour & 0xFF),
                              static_cast<int>((colour >> 8) & 0xFF),
                              static_cast<int>((colour >> 16) & 0xFF)};
  };
  const auto noon = channels(AppSky::PlainSkyColour(12.0f));
  const auto dusk = channels(AppSky::PlainSkyColour(18.5f));
  const auto midnight = channels(AppSky::PlainSkyColour(0.0f));
  EXPECT_GT(noon[2], 180);  // a clear blue
  EXPECT_GT(noon[2], noon[0] + 60);
  EXPECT_LT(midnight[2], 60);
  for (int c = 0; c < 3; ++c) {
    EXPECT_LT(midnight[c], dusk[c]) << c;
    EXPECT_LT(dusk[c], noon[c]) << c;
  }
  const struct {
    float hour;
    float daylight;
  } cases[] = {{12.0f, 1.0f}, {8.0f, 1.0f},   {17.0f, 1.0f}, {4.0f, 0.0f},
               {20.0f, 0.0f}, {-12.0f, 1.0f}, {36.0f, 1.0f}, {23.5f, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(AppSky::Daylight(c.hour), c.daylight) << c.hour;
  EXPECT_GT(AppSky::Daylight(6.5f), 0.0f);
  EXPECT_LT(AppSky::Daylight(6.5f), 1.0f);
}

}  // namespace
}  // namespace caldrix
