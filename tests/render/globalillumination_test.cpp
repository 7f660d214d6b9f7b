#include "render/globalillumination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "render/lightscene.h"
#include "render/textures/pictureops.h"

namespace caldrix {
namespace {

// The sums restart with every new layout of the view (another pass number), another picture
// size and every `BeginPass` (a change of the design or its environment); only `BeginPass`
// rebuilds the volume. A complete light adds no rays until the next restart.
TEST(GlobalIlluminationTest, RestartRules) {
  GlobalIllumination gi;
  constexpr int kRays = 3;
  enum class Event { kFrame, kBeginPass, kSunAt, kSunMoved };
  struct Step {
    const char* what;
    Event event;
    uint32_t passNumber;
    int width;
    int height;
    bool restart;
    int ray;
    bool volume;  // the volume is due to be rebuilt before this frame
  };
  const Step steps[] = {
      {"first frame", Event::kFrame, 7, 100, 50, true, 0, true},
      {"same view", Event::kFrame, 7, 100, 50, false, 1, false},
      {"same view again", Event::kFrame, 7, 100, 50, false, 2, false},
      {"complete", Event::kFrame, 7, 100, 50, false, -1, false},
      {"still complete", Event::kFrame, 7, 100, 50, false, -1, false},
      {"new layout", Event::kFrame, 8, 100, 50, true, 0, false},
      {"resized", Event::kFrame, 8, 120, 50, true, 0, false},
      {"taller", Event::kFrame, 8, 120, 60, true, 0, false},
      {"continues", Event::kFrame, 8, 120, 60, false, 1, false},
      {"design changed", Event::kBeginPass, 0, 0, 0, false, 0, false},
      {"after the change", Event::kFrame, 8, 120, 60, true, 0, true},
      {"continues after it", Event::kFrame, 8, 120, 60, false, 1, false},
      {"the sun as before", Event::kSunAt, 0, 0, 0, false, 0, false},
      {"continues under it", Event::kFrame, 8, 120, 60, false, 2, false},
      {"another hour", Event::kSunMoved, 0, 0, 0, false, 0, false},
      {"under the new sun", Event::kFrame, 8, 120, 60, true, 0, true},
  };
  gi.NoteSun({0.0f, 1.0f, 0.0f});
  for (const Step& step : steps) {
    if (step.event == Event::kBeginPass) {
      gi.BeginPass();
      continue;
    }
    if (step.event == Event::kSunAt || step.event == Event::kSunMoved) {
      gi.NoteSun(step.event == Event::kSunAt ? Point3{0.0f, 1.0f, 0.0f} : Point3{0.6f, 0.8f, 0.0f});
      continue;
    }
    EXPECT_EQ(gi.TakeVolumeRebuild(), step.volume) << step.what;
    const GiFrame frame = gi.NextFrame(step.passNumber, step.width, step.height, kRays);
    EXPECT_EQ(frame.restart, step.restart) << step.what;
    EXPECT_EQ(frame.ray, step.ray) << step.what;
  }
}

// A volume that could not be made is tried again in the next frames, a bounded number of
// times (each failure is reported), and again in full after the next change of the design.
TEST(GlobalIlluminationTest, AFailedVolumeIsTriedAgainAFewTimesThenAfterTheNextChange) {
  GlobalIllumination gi;
  struct Frame {
    const char* what;
    bool beginPass;  // the design changed before this frame
    bool due;        // a rebuild is due in this frame
    bool fails;      // the build tried fails
  };
  const Frame frames[] = {
      {"first frame, fails", false, true, true},
      {"first retry, fails", false, true, true},
      {"second retry, fails", false, true, true},
      {"retries used up", false, false, false},
      {"still nothing tried", false, false, false},
      {"design changed, builds", true, true, false},
      {"built", false, false, false},
      {"design changed, fails", true, true, true},
      {"retried, builds", false, true, false},
      {"built after the retry", false, false, false},
  };
  static_assert(GlobalIllumination::kVolumeRetries == 2);
  for (const Frame& frame : frames) {
    if (frame.beginPass) gi.BeginPass();
    const bool due = gi.TakeVolumeRebuild();
    EXPECT_EQ(due, frame.due) << frame.what;
    if (due && frame.fails) gi.VolumeBuildFailed();
  }
}

// Every run of the first rays (the light shown while it builds up) is spread over the whole
// sphere: as many rays above the horizon as below, no side favoured.
TEST(GlobalIlluminationTest, EveryRunOfRaysCoversTheSphere) {
  for (int count : {8, 16, 32, 64, 128}) {
    Point3 sum{0, 0, 0};
    int up = 0;
    for (int i = 0; i < count; ++i) {
      const Point3 d = GlobalIllumination::RayDirection(i);
      EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1.0f, 1e-4f) << i;
      sum = sum + d;
      if (d.y > 0.0f) ++up;
    }
    EXPECT_EQ(up * 2, count) << count << " rays";
    EXPECT_LT(std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z), 0.15f * count)
        << count << " rays";
  }
}

// On the renderer (the software device taken for a full one): the ground in front of a wall
// that the sun lights receives the wall's light with global illumination on, and ground far
// from any wall nearly nothing more.
class GlobalIlluminationSceneTest : public test::LightSceneTest {
 protected:
  static constexpr int kRays = 16;

  static void SetUpTestSuite() { SetUpFullDeviceSuite(); }
  static void TearDownTestSuite() { TearDownFullDeviceSuite(); }
  void SetUp() override {
    LightSceneTest::SetUp();
    ASSERT_NE(GetGlobalIllumination(), nullptr);
    GetGlobalIllumination()->volumeBox = test::MakeBox3(-1200, -110, -1200, 1200, 690, 1200);
  }
  void TearDown() override {
    SetSubPassScene(nullptr);
    GetGlobalIllumination()->volumeBox = Box3{};
    GetGlobalIllumination()->BeginPass();
    LightSceneTest::TearDown();
  }

  // A wall across the axis nearest the sun's heading, 200 units from the origin on the side
  // away from the sun, its lit face towards the origin; the points to compare: ground 40 units
  // in front of the lit face and ground 700 units from it, on the sun's side.
  void BuildWall() {
    const Point3 sun = TowardsSun();
    alongX_ = std::fabs(sun.x) > std::fabs(sun.z);
    sign_ = (alongX_ ? sun.x : sun.z) > 0.0f ? 1.0f : -1.0f;
    const float near = -sign_ * 170.0f;
    const float far = -sign_ * 230.0f;
    const float lo = std::min(near, far);
    const float hi = std::max(near, far);
    wall_ = alongX_ ? test::MakeBox({lo, 0, -300}, {hi, 300, 300})
                    : test::MakeBox({-300, 0, lo}, {300, 300, hi});
    items_.meshes = {ground_.get(), wall_.get()};
    scene_.Add(*ground_);
    scene_.Add(*wall_);
    SetSubPassScene(&scene_);
  }
  // The red of the global illumination's light at a world point (light x albedo = what the
  // lighting adds, before exposure).
  float Light(Point3 world) {
    const auto [x, y] = Project(world);
    std::array<uint16_t, 4> rgba{};
    EXPECT_TRUE(platform::gpu::ReadPixels(GetGlobalIllumination()->lighting.shaderResourceView,
                                          static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, 1,
                                          std::as_writable_bytes(std::span(rgba))));
    return HalfToFloat(rgba[0]);
  }
  Point3 Ground(float along) const {
    return alongX_ ? Point3{along * sign_, 0, 0} : Point3{0, 0, along * sign_};
  }

  std::unique_ptr<Mesh> wall_;
  test::MeshCasterScene scene_;
  bool alongX_ = true;
  float sign_ = 1.0f;
};

TEST_F(GlobalIlluminationSceneTest, ALitWallBrightensTheGroundFacingIt) {
  RenderPassOptions options = test::SunOptions(9.0f);
  options.passSwitches &= ~kEffectGlobalIllumination;
  SetCamera({0, 1400, -10}, {0, 0, 0}, options);
  BuildWall();
  const Point3 inFront = Ground(-130.0f);
  const Point3 away = Ground(530.0f);
  RenderFrame();
  const int inFrontOff = Brightness(inFront);
  const int awayOff = Brightness(away);

  options.passSwitches |= kEffectGlobalIllumination;
  SetCamera({0, 1400, -10}, {0, 0, 0}, options);
  // Every run of the first rays covers the sphere: a part of them gives the light's measure.
  for (int i = 0; i < kRays; ++i) RenderFrame();
  const float lightInFront = Light(inFront);
  const float lightAway = Light(away);
  EXPECT_GT(lightInFront, 5.0f * lightAway) << lightInFront << " against " << lightAway;
  const int inFrontOn = Brightness(inFront);
  const int awayOn = Brightness(away);
  EXPECT_GT(inFrontOn, inFrontOff + 6)
      << "in front of the wall: " << inFrontOff << " to " << inFrontOn;
  EXPECT_LE(std::abs(awayOn - awayOff), 3) << "far from it: " << awayOff << " to " << awayOn;
}

// Without its switch the pass gathers nothing: the picture is the one without global
// illumination, and no ray is added.
TEST_F(GlobalIlluminationSceneTest, NothingIsGatheredWithoutTheSwitch) {
  RenderPassOptions options = test::SunOptions(9.0f);
  options.passSwitches &= ~kEffectGlobalIllumination;
  SetCamera({0, 1400, -10}, {0, 0, 0}, options);
  BuildWall();
  GetGlobalIllumination()->BeginPass();
  RenderFrame();
  EXPECT_TRUE(GetGlobalIllumination()->TakeVolumeRebuild()) << "no volume was built";
}


// A picture for a file with global illumination lets go of its screen-size buffers once it is
// rendered, unless it has the view's size; the view's next frame makes them at its size.
TEST_F(GlobalIlluminationSceneTest, APictureOfAnotherSizeLetsGoOfItsBuffers) {
  const RenderPassOptions options = test::SunOptions(9.0f);
  ASSERT_TRUE(options.passSwitches & kEffectGlobalIllumination);
  SetCamera({0, 1400, -10}, {0, 0, 0}, options);
  BuildWall();
  RenderFrame();
  GlobalIllumination& gi = *GetGlobalIllumination();
  auto bufferSize = [&gi] {
    return gi.accumulation.texture
               ? std::pair{static_cast<int>(gi.accumulation.texture.Desc().width),
                           static_cast<int>(gi.accumulation.texture.Desc().height)}
               : std::pair{0, 0};
  };
  ASSERT_EQ(bufferSize(), (std::pair{kSize, kSize}));

  auto renderPicture = [&](int width, int height) -> uint32_t {
    platform::gpu::Texture output;
    platform::gpu::View target;
    EXPECT_EQ(CreateTextureWithViews(platform::gpu::Format::kR8G8B8A8Unorm,
                                     static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                     &output, &target, nullptr, nullptr, false, 0, nullptr, 0, 0),
              platform::gpu::Status::kOk);
    RenderTargetSet targets(width, height, &target, false);
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderFinal;
    params.targetSet = &targets;
    params.camera = {pass_.view, pass_.world};
    params.projection = pass_.projection;
    params.fieldOfView = pass_.fieldOfView;
    params.options = &options;
    RenderPass picture(params);
    RenderPassScope previous;
    RenderPass::Apply(&picture);
    EXPECT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
    return picture.passNumber;
  };
  // Gathered at the picture's size (the view's buffers gave way to it), then let go.
  renderPicture(96, 48);
  EXPECT_EQ(bufferSize(), (std::pair{0, 0})) << "a picture of another size";
  RenderFrame();
  EXPECT_EQ(bufferSize(), (std::pair{kSize, kSize})) << "the view's next frame";
  const uint32_t passNumber = renderPicture(kSize, kSize);
  EXPECT_EQ(bufferSize(), (std::pair{kSize, kSize})) << "a picture of the view's size";
  // The kept buffers hold the picture's sums: whatever draws next (the view, or the next tile
  // of a tiled picture with the same pass number) starts its own.
  EXPECT_TRUE(gi.NextFrame(passNumber, kSize, kSize, 8).restart);
}

}  // namespace
}  // namespace caldrix
