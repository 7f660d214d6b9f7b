#include "app/appsky.h"

#include <gtest/gtest.h>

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

// No style, or a style whose picture is missing, is the empty style: no tint, neutral states,
// no blend. The dome is a closed sphere of 36-byte vertices.
TEST(AppSkyTest, AMissingStylePictureGivesTheEmptyStyle) {
  AppSky sky;
  for (const char* style : {"", "data\\sky\\style\\missing.jpg"}) {
    SkyDomeState state;
    state.colours = {1u, 2u};
    state.blend = 0.5f;
    EXPECT_EQ(sky.GetDomeState(style, 12.0f, &state), 0.0f) << style;
    EXPECT_EQ(state.colours[0], 0u) << style;
    EXPECT_EQ(state.colours[1], 0u) << style;
    EXPECT_EQ(state.blend, 0.0f) << style;
    EXPECT_EQ(state.states[0], Matrix()) << style;
  }
  EXPECT_EQ(sky.GetMoonTexture(0), nullptr);
  EXPECT_EQ(sky.GetDomeScale(), 1.0f);
}

}  // namespace
}  // namespace caldrix
