#include "render/probemgr.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "render/device/rendertarget.h"
#include "render/lightscene.h"
#include "render/shaders/post/blendshader2.h"
#include "render/shaders/post/calcspecularshader.h"
#include "render/textures/cubetex.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

using test::LightSceneTest;

// An 8-bit cube of `size` with its whole mip chain, drawable and readable level by level and
// face by face (index face + 6 x level).
struct TestCube {
  TestCube(int size, int levels) : levelCount(levels) {
    gpu::TextureDesc desc;
    desc.format = gpu::Format::kR8G8B8A8Unorm;
    desc.width = desc.height = static_cast<uint32_t>(size);
    desc.bindings = gpu::kBindRenderTarget | gpu::kBindShaderResource;
    desc.mipLevels = static_cast<uint32_t>(levels);
    desc.arraySize = 6;
    desc.cube = true;
    texture = gpu::CreateTexture(desc);
    EXPECT_TRUE(texture);
    whole = gpu::View::Create(texture, gpu::ViewKind::kShaderResource, desc.format);
    for (uint32_t level = 0; level < desc.mipLevels; ++level) {
      for (uint32_t face = 0; face < 6; ++face) {
        targets.push_back(gpu::View::CreateRange(texture, gpu::ViewKind::kRenderTarget, desc.format,
                                                 level, 1, face, 1));
        views.push_back(gpu::View::CreateRange(texture, gpu::ViewKind::kShaderResource, desc.format,
                                               level, 1, face, 1));
        EXPECT_TRUE(targets.back() && views.back());
      }
    }
  }
  // Level 0 of every face from `texel` (face, x, y) -> RGBA packed low byte red.
  template <typename Fn>
  void Fill(int size, Fn texel) {
    for (int face = 0; face < 6; ++face) {
      std::vector<uint32_t> texels;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) texels.push_back(texel(face, x, y));
      EXPECT_TRUE(gpu::WriteLevel(texture, 0, static_cast<uint32_t>(face),
                                  std::as_bytes(std::span(texels))));
    }
  }
  std::array<int, 4> Texel(int level, int face, int x, int y) const {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(gpu::ReadPixels(views[static_cast<size_t>(face + 6 * level)],
                                static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, 1,
                                std::as_writable_bytes(std::span(rgba))));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  int levelCount;
  gpu::Texture texture;
  gpu::View whole;
  std::vector<gpu::View> targets;
  std::vector<gpu::View> views;
};

uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
         0xFF000000u;
}

class ProbeMgrTest : public LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    GetRenderInputs().applicationTime = 100.0f;
  }
  void At(float seconds) { GetRenderInputs().applicationTime = seconds; }
  void LookFrom(Point3 eye, float hour = 12.0f) {
    SetCamera(eye, eye + Point3{0, 0, 100}, test::SunOptions(hour));
  }
};

TEST_F(ProbeMgrTest, BlendsEveryFaceAndLevelByTheWeight) {
  TestCube first(8, 4), second(8, 4), blended(8, 4);
  first.Fill(8, [](int face, int, int) { return Rgb(40 * face, 200, 0); });
  second.Fill(8, [](int face, int, int) { return Rgb(0, 0, 40 * face); });
  gpu::GenerateMips(first.texture);
  gpu::GenerateMips(second.texture);
  ASSERT_NE(GetBlendShader2(), nullptr);
  RenderPass* before = CurrentPass();
  GetBlendShader2()->BlendCubes(blended.targets, first.views, second.views, 0.25f, 8, 8, 4);
  for (int level = 0; level < 4; ++level) {
    for (int face = 0; face < 6; ++face) {
      const std::array<int, 4> texel = blended.Texel(level, face, 0, 0);
      EXPECT_NEAR(texel[0], 30 * face, 2) << "level " << level << " face " << face;
      EXPECT_NEAR(texel[1], 150, 2) << "level " << level << " face " << face;
      EXPECT_NEAR(texel[2], 10 * face, 2) << "level " << level << " face " << face;
    }
  }
  // The pass current before is current again.
  EXPECT_EQ(CurrentPass(), before);
}

// The +X face lit on its left half (towards +Z), every other face black.
TEST_F(ProbeMgrTest, PrefilterCopiesLevelZeroAndSpreadsLightToTheRightNeighbours) {
  constexpr int kEdge = 16;
  constexpr int kLevels = 5;
  TestCube source(kEdge, kLevels), filtered(kEdge, kLevels);
  source.Fill(kEdge, [](int face, int x, int) {
    return face == 0 && x < kEdge / 2 ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
  });
  gpu::GenerateMips(source.texture);
  ASSERT_NE(GetCalcSpecularShader(), nullptr);
  GetCalcSpecularShader()->Prefilter(filtered.targets, kEdge, kLevels, source.whole, kEdge);

  for (int face = 0; face < 6; ++face) {
    for (int x : {0, kEdge / 2 - 1, kEdge / 2, kEdge - 1}) {
      const int expected = face == 0 && x < kEdge / 2 ? 255 : 0;
      EXPECT_NEAR(filtered.Texel(0, face, x, 5)[0], expected, 1) << "face " << face << " x " << x;
    }
  }
  // A rougher level blurs the edge but keeps the light on its side of the face.
  const int left = filtered.Texel(2, 0, 0, 2)[0];
  const int right = filtered.Texel(2, 0, 3, 2)[0];
  EXPECT_GT(left, right + 40);
  EXPECT_LT(left, 255);
  // The light reaches over the edge into +Z (its +X side is the right column), not -Z.
  EXPECT_GT(filtered.Texel(2, 4, 3, 2)[0], filtered.Texel(2, 4, 0, 2)[0] + 10);
  EXPECT_GT(filtered.Texel(2, 4, 3, 2)[0], filtered.Texel(2, 5, 0, 2)[0] + 10);
  // The roughest level still faces the light: +X bright, -X dark.
  EXPECT_GT(filtered.Texel(4, 0, 0, 0)[0], filtered.Texel(4, 1, 0, 0)[0] + 20);
}

// A source four times the target's edge (the default maps on the software device's smaller
// probes) is read at level 0 from the level of the target's texels: every fourth column lit
// gives a quarter of the light everywhere, not the columns that a sample of level 0 happens
// to hit.
TEST_F(ProbeMgrTest, PrefilterReadsALargerSourceAtTheTargetsOwnLevel) {
  constexpr int kSourceEdge = 16;
  constexpr int kEdge = 4;
  TestCube source(kSourceEdge, 5), filtered(kEdge, 3);
  source.Fill(kSourceEdge,
              [](int, int x, int) { return x % 4 == 0 ? Rgb(255, 255, 255) : Rgb(0, 0, 0); });
  gpu::GenerateMips(source.texture);
  ASSERT_NE(GetCalcSpecularShader(), nullptr);
  GetCalcSpecularShader()->Prefilter(filtered.targets, kEdge, 3, source.whole, kSourceEdge);
  for (int x = 0; x < kEdge; ++x) EXPECT_NEAR(filtered.Texel(0, 1, x, 1)[0], 64, 3) << x;
}

// A finished capture reflects at level 0 exactly what was rendered into its faces, every face
// and texel (packed R11G11B10 float texels of 1/32 to 4), and the rougher levels are all
// filtered anew.
TEST_F(ProbeMgrTest, PrefilteredCaptureKeepsItsRenderedFacesAtLevelZero) {
  constexpr int kEdge = 16;
  Probe probe(kEdge);
  ASSERT_TRUE(probe.IsMade());
  ASSERT_EQ(probe.mipCount, 5);
  std::mt19937 random(7);
  std::uniform_int_distribution<uint32_t> exponent(10, 16), mantissa6(0, 63), mantissa5(0, 31);
  std::array<std::vector<uint32_t>, 6> rendered;
  for (int face = 0; face < 6; ++face) {
    for (int i = 0; i < kEdge * kEdge; ++i) {
      const uint32_t r = exponent(random) << 6 | mantissa6(random);
      const uint32_t g = exponent(random) << 6 | mantissa6(random);
      const uint32_t b = exponent(random) << 5 | mantissa5(random);
      rendered[static_cast<size_t>(face)].push_back(r | g << 11 | b << 22);
    }
    ASSERT_TRUE(gpu::WriteLevel(probe.sourceCube, 0, static_cast<uint32_t>(face),
                                std::as_bytes(std::span(rendered[static_cast<size_t>(face)]))));
  }
  // Far brighter than anything rendered: a texel left at it was never filtered.
  const float stale[4] = {1000.0f, 1000.0f, 1000.0f, 1.0f};
  for (const gpu::View& target : probe.filteredFaceTargets) gpu::ClearRenderTarget(target, stale);
  RenderTargetSet targets(kEdge, kEdge, nullptr, false);
  Probe::RenderFace(probe, {0, 0, 0}, targets, pass_, -1, true, true);

  auto level = [&](int mip, int face) {
    const int edge = kEdge >> mip;
    std::vector<uint32_t> texels(static_cast<size_t>(edge * edge));
    EXPECT_TRUE(gpu::ReadPixels(probe.filteredFaceViews[static_cast<size_t>(face + 6 * mip)], 0, 0,
                                static_cast<uint32_t>(edge), static_cast<uint32_t>(edge),
                                std::as_writable_bytes(std::span(texels))));
    return texels;
  };
  for (int face = 0; face < 6; ++face)
    EXPECT_EQ(level(0, face), rendered[static_cast<size_t>(face)]) << "face " << face;
  constexpr uint32_t kStaleExponent = 24;  // 1000 = 2^9 x 1.95: exponent 9 + 15
  for (int mip = 1; mip < probe.mipCount; ++mip) {
    for (int face = 0; face < 6; ++face) {
      for (uint32_t texel : level(mip, face)) {
        EXPECT_LT(texel >> 6 & 31, kStaleExponent) << "level " << mip << " face " << face;
        if ((texel >> 6 & 31) >= kStaleExponent) break;
      }
    }
  }
}

TEST_F(ProbeMgrTest, CapturesFaceByFaceAfterTheEyeRestsAndBlendsOverThreeSeconds) {
  ProbeMgr probes(16, true);
  const Point3 eye{0, 150, -400};
  LookFrom(eye);
  // Nothing captured yet: the first frame captures everything and shows it at once.
  At(10.0f);
  probes.Update();
  EXPECT_EQ(probes.state, ProbeMgr::kComplete);
  ASSERT_TRUE(probes.HasPrevious());
  const CubeTexture* captured = probes.GetEnvironment(pass_);
  ASSERT_NE(captured, nullptr);
  EXPECT_TRUE(captured->view && *captured->view);
  EXPECT_EQ(pass_.probe, captured);

  // Ten inches away is still the same place.
  LookFrom(eye + Point3{10, 0, 0});
  probes.Update();
  EXPECT_EQ(probes.state, ProbeMgr::kComplete);

  // Moving on: the capture waits until the eye has rested for two seconds.
  At(11.0f);
  LookFrom(eye + Point3{20, 0, 0});
  probes.Update();
  EXPECT_EQ(probes.state, ProbeMgr::kWaiting);
  At(11.1f);
  LookFrom(eye + Point3{40, 0, 0});
  probes.Update();
  At(13.0f);
  probes.Update();
  EXPECT_EQ(probes.state, ProbeMgr::kWaiting);
  At(13.2f);
  probes.Update();
  EXPECT_EQ(probes.state, 1) << "face 0 rendered in the frame the wait ended";

  // One step a frame: faces 1 to 5, the mip chain, then the prefilter, which starts the blend.
  for (int expected = 2; expected <= 7; ++expected) {
    probes.Update();
    EXPECT_EQ(probes.state, expected);
    EXPECT_EQ(probes.GetEnvironment(pass_), captured) << "the old capture until the blend";
  }
  At(14.0f);
  probes.Update();
  EXPECT_EQ(probes.state, ProbeMgr::kBlending);
  const CubeTexture* blending = probes.GetEnvironment(pass_);
  EXPECT_NE(blending, captured);

  // A blend runs its three seconds whatever the eye does.
  LookFrom(eye + Point3{500, 0, 0});
  At(15.5f);
  probes.Update();
  EXPECT_EQ(probes.state, ProbeMgr::kBlending);
  At(16.99f);
  probes.Update();
  EXPECT_EQ(probes.state, ProbeMgr::kBlending);
  At(17.0f);
  probes.Update();
  EXPECT_EQ(probes.state, ProbeMgr::kComplete);
  EXPECT_EQ(probes.GetEnvironment(pass_), captured);
  EXPECT_EQ(pass_.probe, captured);
}

TEST_F(ProbeMgrTest, ChangesOfHourDesignAndLightRestartTheCapture) {
  ProbeMgr probes(16, true);
  LookFrom({0, 150, -400}, 12.0f);
  probes.Update();
  ASSERT_EQ(probes.state, ProbeMgr::kComplete);

  // Another hour, by any amount: captured again at once, in one frame.
  LookFrom({0, 150, -400}, 12.01f);
  probes.Update();
  EXPECT_EQ(probes.state, ProbeMgr::kComplete);
  EXPECT_FLOAT_EQ(probes.captureHour, 12.01f);

  // A changed design or light: a complete capture waits for the eye, any other restarts.
  struct Case {
    int state;
    int after;
  };
  for (const Case& c : {Case{ProbeMgr::kComplete, ProbeMgr::kWaiting}, Case{ProbeMgr::kWaiting, 0},
                        Case{3, 0}, Case{ProbeMgr::kBlending, 0}}) {
    probes.state = c.state;
    probes.RestartCapture();
    EXPECT_EQ(probes.state, c.after) << "from " << c.state;
  }
  // The eye has not moved: the waiting capture starts in the next frame.
  probes.state = ProbeMgr::kComplete;
  probes.RestartCapture();
  probes.Update();
  EXPECT_EQ(probes.state, 1);

  // Released (a design closed, the environment changed): the captures go and the default
  // map of the hour is handed out until the next frame captures everything again.
  probes.Release();
  EXPECT_EQ(probes.state, 0);
  EXPECT_FALSE(probes.HasPrevious());
  EXPECT_NE(probes.GetEnvironment(pass_), nullptr);
  probes.Update();
  EXPECT_EQ(probes.state, ProbeMgr::kComplete);
}

TEST_F(ProbeMgrTest, DefaultMapsFollowTheHourAndPassesPickTheirOwnCubes) {
  ProbeMgr probes(16, false);  // the cache's maps themselves, unfiltered
  struct Case {
    float hour;
    const char* map;
  };
  for (const Case& c :
       {Case{6.5f, kDefaultEnvironmentSunrise}, Case{12.0f, kDefaultEnvironmentDay},
        Case{18.9f, kDefaultEnvironmentSunrise}, Case{19.0f, kDefaultEnvironmentNight},
        Case{3.0f, kDefaultEnvironmentNight}, Case{9.0f, kDefaultEnvironmentDay}}) {
    LookFrom({0, 150, -400}, c.hour);
    const CubeTexture* cube = probes.GetEnvironment(pass_);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->name(), c.map) << c.hour;
    EXPECT_EQ(cube->width, static_cast<uint32_t>(kProbeSize)) << "made to be prefiltered";
  }
  RenderPass capture = pass_;
  capture.mask = kRenderProbe;
  EXPECT_EQ(probes.GetEnvironment(capture)->name(), kBlackCubePath);
  RenderPass preview = pass_;
  preview.mask = kRenderPreviewFirst;
  EXPECT_EQ(probes.GetEnvironment(preview)->name(), kPreviewCubePath);
}

TEST_F(ProbeMgrTest, PresetsWithoutProbesKeepTheDefaultMapAfterACapture) {
  ProbeMgr probes(16, true);
  LookFrom({0, 150, -400});
  probes.Update();
  const CubeTexture* captured = probes.GetEnvironment(pass_);
  RenderPassOptions options = test::SunOptions(12.0f);
  options.passSwitches &= ~kEffectProbes;
  SetCamera({0, 150, -400}, {0, 150, 0}, options);
  const CubeTexture* fallback = probes.GetEnvironment(pass_);
  ASSERT_NE(fallback, nullptr);
  EXPECT_NE(fallback, captured);
  // The default map of the hour, larger than these probes, filtered down to their size.
  EXPECT_EQ(fallback->width, 16u);
  EXPECT_EQ(probes.GetEnvironment(pass_), fallback) << "filtered once";
  // And such a pass captures nothing.
  probes.Release();
  probes.Update();
  EXPECT_EQ(probes.state, 0);
  EXPECT_FALSE(probes.HasPrevious());
}

// A mirror facing the camera, a red wall behind the camera: the mirror shows the wall only
// through the probe captured around the eye.
class MirrorShading : public MeshShadingSource {
 public:
  void Describe(const Mesh& mesh, MeshShading* shading) const override {
    shading->cull = false;
    if (&mesh == mirror) {
      shading->colour = {0.95f, 0.95f, 0.95f, 1.0f};
      shading->pbr[0] = 1.0f;
      shading->pbr[1] = 1.0f;
      shading->pbr[2] = 0.0f;
    } else if (&mesh == wall) {
      shading->colour = {0.9f, 0.05f, 0.05f, 1.0f};
      shading->pbr[2] = 0.5f;
    } else {
      shading->colour = {0.5f, 0.5f, 0.5f, 1.0f};
    }
  }
  const Mesh* mirror = nullptr;
  const Mesh* wall = nullptr;
};

TEST_F(ProbeMgrTest, AMirrorReflectsTheCapturedSceneBehindTheCamera) {
  const std::unique_ptr<Mesh> mirror = test::MakeBox({-300, 0, 300}, {300, 600, 320});
  const std::unique_ptr<Mesh> wall = test::MakeBox({-4000, 0, -620}, {4000, 4000, -600});
  MirrorShading shading;
  shading.mirror = mirror.get();
  shading.wall = wall.get();
  SetMeshShadingSource(&shading);
  items_.meshes = {ground_.get(), mirror.get(), wall.get()};

  const Point3 centre{0, 200, 300};
  auto mirrorColour = [&](uint32_t switches) {
    RenderPassOptions options = test::SunOptions(12.0f);
    options.passSwitches = switches;
    SetCamera({0, 200, 0}, centre, options);
    RenderFrame();
    const auto [x, y] = Project(centre);
    return Pixel(x, y);
  };
  const std::array<int, 4> reflected = mirrorColour(0xFFFFFFFFu);
  EXPECT_EQ(device().probeMgr->state, ProbeMgr::kComplete);
  EXPECT_GT(reflected[0], reflected[1] + 30) << reflected[0] << " " << reflected[1];
  EXPECT_GT(reflected[0], reflected[2] + 30) << reflected[0] << " " << reflected[2];
  // Without probes the mirror shows the default sky instead: no red wall in it.
  const std::array<int, 4> sky = mirrorColour(0xFFFFFFFFu & ~kEffectProbes);
  EXPECT_LT(sky[0], sky[2] + 10) << sky[0] << " " << sky[2];
}

}  // namespace
}  // namespace caldrix
