#include "environment/sky.h"

#include "environment/skyline.h"

#include <gtest/gtest.h>

#include <memory>

#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "render/lightscene.h"

namespace caldrix {
namespace {

constexpr float kDegree = 3.14159265f / 180.0f;
constexpr const char* kStyle = "data\\sky\\style\\Sky8.jpg";

TEST(SkyRulesTest, ArcAngleByHour) {
  const std::pair<float, float> cases[] = {
      {6.0f, 0.0f},   {7.0f, 25.0f},  {8.6f, 25.0f},   {9.4f, 25.0f},   {10.0f, 55.0f},
      {12.0f, 85.0f}, {13.4f, 85.0f}, {14.0f, 125.0f}, {16.5f, 155.0f}, {18.0f, 180.0f},
      {0.0f, 85.0f},  {21.0f, 45.0f}, {3.0f, 135.0f},  {23.9f, 85.0f}};
  for (const auto& [hour, degrees] : cases) {
    EXPECT_NEAR(GetSkyArcAngle(hour), degrees * kDegree, 1e-5f) << hour;
  }
}

TEST(SkyRulesTest, ParseRgb255) {
  const std::pair<const char*, std::array<float, 3>> cases[] = {
      {"255,0,51", {1.0f, 0.0f, 0.2f}},
      {" 51 , 102 ,255 ", {0.2f, 0.4f, 1.0f}},
      {"1,2", {}},
      {"1,2,3,4", {}},
      {"a,2,3", {}},
      {"", {}}};
  for (const auto& [text, rgb] : cases) {
    const std::array<float, 3> got = ParseRgb255(text);
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(got[i], rgb[i]) << text;
  }
}

// The program's own sky styles and moon pictures on the software renderer.
class SkyTest : public test::LightSceneTest {
 protected:
  static void SetUpTestSuite() {
    LightSceneTest::SetUpTestSuite();
    tags_ = new ResourceTags();
    SetResourceTags(tags_);
    info_ = new ResourceInfoTable(*tags_);
    LoadResourceInfo(*info_);
    SetResourceInfoTable(info_);
  }
  static void TearDownTestSuite() {
    SetResourceInfoTable(nullptr);
    delete info_;
    SetResourceTags(nullptr);
    delete tags_;
    LightSceneTest::TearDownTestSuite();
  }

  // The centre of a frame looking 30 degrees up into the sky with the design's style at
  // `hour`.
  std::array<int, 4> SkyAt(Sky& sky, float hour) {
    GetSkyInputs().sky = &sky;
    GetRenderInputs().skyStyle = kStyle;
    SetCamera({0, 100, 0}, {0, 100.577f, 1}, test::SunOptions(hour));
    RenderFrame(false);
    GetRenderInputs().skyStyle.clear();
    return Pixel(kSize / 2, kSize / 2);
  }

  static inline ResourceTags* tags_ = nullptr;
  static inline ResourceInfoTable* info_ = nullptr;
};

TEST_F(SkyTest, PhasesByHour) {
  Sky sky;
  SkySelection out;
  // Noon: the noon phase alone, turned half round.
  EXPECT_EQ(sky.SelectForHour(kStyle, 12.0f, out), 0.0f);
  EXPECT_EQ(sky.currentStyle(), kStyle);
  const Texture* noon = out.phaseTextures[0].get();
  ASSERT_NE(noon, nullptr);
  EXPECT_NE(noon->name().find("Sky8_phase6"), std::string::npos) << noon->name();
  EXPECT_EQ(out.phaseTextures[1].get(), GetTexture("data\\default\\default_white.dds", 0));
  EXPECT_EQ(out.colours[1], (std::array<float, 3>{1, 1, 1}));
  EXPECT_NE(out.uvMatrices[0], Matrix());
  EXPECT_NE(out.uvMatrices[1], Matrix());
  // Half past five: night into sunrise, only the first turned.
  EXPECT_FLOAT_EQ(sky.SelectForHour(kStyle, 5.5f, out), 0.5f);
  EXPECT_NE(out.phaseTextures[0]->name().find("Sky8_phase2"), std::string::npos);
  EXPECT_NE(out.phaseTextures[1]->name().find("Sky8_phase3"), std::string::npos);
  EXPECT_EQ(out.styleTextures[0].get(), out.styleTextures[1].get());
  EXPECT_NE(out.uvMatrices[0], Matrix());
  EXPECT_EQ(out.uvMatrices[1], Matrix());
  EXPECT_LT(out.colours[0][0], out.colours[1][0]);  // night colour, then twilight

  // No style: white, black, no blend; the loaded style stays and is not loaded again.
  EXPECT_EQ(sky.SelectForHour("", 9.0f, out), 0.0f);
  EXPECT_EQ(out.styleTextures[0].get(), GetTexture("data\\default\\default_white.dds", 0));
  EXPECT_EQ(out.colours[0], (std::array<float, 3>{}));
  EXPECT_EQ(sky.currentStyle(), kStyle);
  sky.SelectForHour("DATA\\SKY\\STYLE\\SKY8.JPG", 12.0f, out);
  EXPECT_EQ(out.phaseTextures[0].get(), noon);
  EXPECT_EQ(sky.currentStyle(), kStyle);

  // A style nothing describes keeps the phases: here the first sky's plain colours.
  Sky plain;
  plain.SelectForHour("data\\sky\\style\\missing.jpg", 12.0f, out);
  EXPECT_GT(out.colours[0][2], out.colours[0][0] + 0.3f);
}

TEST_F(SkyTest, MoonByStyle) {
  Sky sky;
  Texture* full = sky.MoonTexture(5);
  ASSERT_NE(full, nullptr);
  EXPECT_NE(full->name().find("moon_full"), std::string::npos);
  EXPECT_EQ(sky.MoonTexture(0), nullptr);  // none, the picture stays cached
  EXPECT_EQ(sky.MoonTexture(5), full);
  EXPECT_EQ(sky.MoonTexture(7), nullptr);
  EXPECT_EQ(sky.GetMoonTexture(7), nullptr);
  EXPECT_NE(sky.MoonTexture(1), nullptr);
}

// Blue by day, warm and dim at sunrise, dark blue at night.
TEST_F(SkyTest, SkyColoursFollowTheHour) {
  Sky sky;
  const std::array<int, 4> noon = SkyAt(sky, 12.0f);
  const std::array<int, 4> dawn = SkyAt(sky, 6.0f);
  const std::array<int, 4> night = SkyAt(sky, 21.0f);
  auto sum = [](const std::array<int, 4>& p) { return p[0] + p[1] + p[2]; };
  EXPECT_GT(noon[2], noon[0] + 40) << noon[0] << "," << noon[1] << "," << noon[2];
  EXPECT_GT(noon[2], 150);
  EXPECT_GT(sum(noon), sum(dawn));
  EXPECT_GT(sum(dawn), sum(night));
  EXPECT_GT(dawn[0] - dawn[2], noon[0] - noon[2]);  // warmer than noon
  EXPECT_LT(sum(night), 150);
  EXPECT_GE(night[2], night[0]);
}

// The skyline stands on the horizon all round: just above the horizon the view shows its
// hills instead of the sky, and switching it off gives the sky back. Only the city marks a
// night version.
TEST_F(SkyTest, SkylineOnTheHorizon) {
  const RenderPassOptions noon = test::SunOptions(12.0f);  // before the design's settings
  Settings settings;
  settings.LoadProgramSettings();
  settings.Skyline = "data\\skyline\\Skyline1.dds";
  Sky sky;
  GetSkyInputs().sky = &sky;
  auto row = [&](bool on, Point3 target) {
    GetSkyInputs().skyline = &sky.skyline();
    GetSkyInputs().addSkyline = on;
    SetCamera({0, 100, 0}, target, noon);
    RenderFrame(false);
    std::vector<std::array<int, 4>> pixels;
    for (int x = 0; x < kSize; x += 8) pixels.push_back(Pixel(x, kSize / 2 - 4));
    return pixels;
  };
  for (const Point3 target : {Point3{0, 100, 1}, Point3{1, 100, 0}, Point3{-1, 100, -1}}) {
    const auto without = row(false, target);
    const auto with = row(true, target);
    int hills = 0;
    for (size_t i = 0; i < with.size(); ++i) {
      // The sky is bluer than the hills.
      const int skyBlue = without[i][2] - without[i][0];
      const int hillBlue = with[i][2] - with[i][0];
      if (hillBlue + 20 < skyBlue) ++hills;
    }
    EXPECT_GT(hills, static_cast<int>(with.size()) * 3 / 4) << target.x << "," << target.z;
  }
  EXPECT_FALSE(sky.skyline().IsDirty());
  EXPECT_FALSE(sky.skyline().GetFlag());
  EXPECT_NE(sky.skyline().GetLayer(2), nullptr);
  settings.SkylineSize = 10.0f;
  EXPECT_TRUE(sky.skyline().IsDirty());  // a changed setting rebuilds the ring
  EXPECT_TRUE(SkylineHasNight("data\\skyline\\Skyline2.dds"));
  EXPECT_FALSE(SkylineHasNight("data\\skyline\\Skyline1.dds"));
  EXPECT_FALSE(SkylineHasNight("data\\skyline\\missing.dds"));
  GetSkyInputs().skyline = nullptr;
  GetSkyInputs().addSkyline = true;
  GetSkyInputs().sky = nullptr;
}

TEST(LensFlareRulesTest, FadesAndHours) {
  struct Case {
    float distance, base, ghost, glow;
  };
  // A view 1000 pixels wide, the sun fully visible.
  const Case cases[] = {{0.0f, 1.0f, 0.0f, 1.0f},
                        {200.0f, 0.5f, 0.5f, 0.5f / 3.0f},
                        {75.0f, 1.0f, 0.5f, 1.0f},
                        {260.0f, 0.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    const FlareFades f = FlareFadesFor(c.distance, 1000.0f, 1.0f);
    EXPECT_NEAR(f.base, c.base, 1e-5f) << c.distance;
    EXPECT_NEAR(f.ghost, c.ghost, 1e-5f) << c.distance;
    EXPECT_NEAR(f.glow, c.glow, 1e-5f) << c.distance;
  }
  EXPECT_NEAR(FlareFadesFor(200.0f, 1000.0f, 0.5f).base, 0.25f, 1e-5f);
  const std::tuple<float, int, int, bool> hours[] = {
      {6.5f, 6, 18, false}, {7.0f, 6, 18, true},  {17.0f, 6, 18, true}, {17.2f, 6, 18, false},
      {5.9f, 5, 21, true},  {20.1f, 5, 21, true}, {20.2f, 5, 21, false}};
  for (const auto& [hour, rise, set, shows] : hours)
    EXPECT_EQ(IsFlareHour(hour, rise, set), shows) << hour;
}

// Looking into the sun, the flare brightens the view a frame after its query is answered; a
// box before the sun hides it again.
TEST_F(SkyTest, LensFlareFollowsTheSunsVisibility) {
  Sky sky;
  GetSkyInputs().sky = &sky;
  GetRenderInputs().skyStyle = kStyle;
  SetFrameQueue([&] {
    items_.Queue();
    sky.DrawLensFlare();
  });
  const RenderPassOptions morning = test::SunOptions(9.0f);
  SetCamera({0, 100, 0}, {0, 100, 1}, morning);
  const Point3 sun = TowardsSun();
  const Point3 eye{0, 100, 0};
  const Point3 target{eye.x + sun.x, eye.y + sun.y, eye.z + sun.z};
  auto frames = [&](bool flare) {
    RenderPassOptions options = morning;
    if (!flare) options.passSwitches &= ~kEffectLensFlare;
    for (int i = 0; i < 4; ++i) {
      SetCamera(eye, target, options);
      RenderFrame();
    }
    // Between the sun and the middle of the view, where the glow is.
    const std::array<int, 4> p = Pixel(kSize / 2 + 20, kSize / 2 + 20);
    return p[0] + p[1] + p[2];
  };
  const int plain = frames(false);
  const int flared = frames(true);
  EXPECT_GT(sky.lensFlare().visibility, 0.5f);
  EXPECT_EQ(sky.lensFlare().spritesQueued, 7);  // the streak waits for the sun to leave the middle
  EXPECT_GT(flared, plain + 30) << plain << " " << flared;

  // A box just before the camera, across the sun.
  const Point3 c{eye.x + sun.x * 300, eye.y + sun.y * 300, eye.z + sun.z * 300};
  std::unique_ptr<Mesh> wall =
      test::MakeBox({c.x - 150, c.y - 150, c.z - 150}, {c.x + 150, c.y + 150, c.z + 150});
  items_.meshes.push_back(wall.get());
  const int hiddenPlain = frames(false);
  const int hidden = frames(true);
  EXPECT_LT(sky.lensFlare().visibility, 0.05f);
  EXPECT_EQ(sky.lensFlare().spritesQueued, 0);
  EXPECT_LE(hidden, hiddenPlain + 3) << hiddenPlain << " " << hidden;
  items_.meshes.pop_back();
  SetFrameQueue(nullptr);
  GetRenderInputs().skyStyle.clear();
  GetSkyInputs().sky = nullptr;
}

}  // namespace
}  // namespace caldrix
