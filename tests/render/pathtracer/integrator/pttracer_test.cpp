#include "render/pathtracer/integrator/pttracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framerender.h"
#include "render/lightscene.h"
#include "render/pathtracer/integrator/ptquality.h"
#include "render/pathtracer/kernel/ptbsdf.h"
#include "render/pathtracer/pttest.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "render/rendertest.h"
#include "render/shaders/lights/sunlight.h"
#include "render/textures/cubetex.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texutils.h"

namespace caldrix {
namespace {

using test::PtTriangles;

TEST(PtTracerTest, SampleSettingIsClampedTo16Through256) {
  const int cases[][2] = {{8, 16}, {16, 16}, {64, 64}, {255, 255}, {300, 256}, {-1, 16}};
  for (const auto& c : cases) {
    EXPECT_EQ(PtSampleCount(c[0]), c[1]) << c[0];
    EXPECT_EQ(PtTracer(c[0]).samples, c[1]);
  }
}

TEST(PtTracerTest, TilesCoverEveryPixelOnce) {
  PtTracer tracer(16);
  tracer.width = 70;
  tracer.height = 40;
  tracer.BuildTiles();
  ASSERT_EQ(tracer.jobs.size(), 6u);  // 3 columns, 2 rows, row by row
  EXPECT_EQ(tracer.jobs[2].x0, 64);
  EXPECT_EQ(tracer.jobs[2].x1, 70);
  EXPECT_EQ(tracer.jobs[3].y0, 32);
  EXPECT_EQ(tracer.jobs[5].y1, 40);
  EXPECT_EQ(tracer.totalWork, 6 * 16);
  std::vector<int> covered(70 * 40, 0);
  for (const PtTileJob& job : tracer.jobs)
    for (int y = job.y0; y < job.y1; ++y)
      for (int x = job.x0; x < job.x1; ++x) ++covered[static_cast<size_t>(y) * 70 + x];
  for (int count : covered) ASSERT_EQ(count, 1);
  EXPECT_EQ(tracer.diffuseImage.size(), 70u * 40u * 4u);
}

PtHit Surface(float roughness, float metalness, const Point3& albedo) {
  PtHit hit;
  PtFillHit(hit, {0, -1, 0}, {}, {0, 1, 0}, albedo, {metalness, 1.0f - roughness, 0.0f});
  return hit;
}

TEST(PtBsdfTest, SmoothMetalReflectsInTheMirrorDirection) {
  const PtHit hit = Surface(0.01f, 1.0f, {1, 1, 1});
  std::mt19937 generator(1);
  Point3 weight;
  const Point3 wi = SampleSpecular(hit, {0.6f, 0.0f, 0.8f}, weight, generator);
  EXPECT_NEAR(wi.x, -0.6f, 1e-5f);
  EXPECT_NEAR(wi.z, 0.8f, 1e-5f);
  EXPECT_NEAR(weight.x, 1.0f, 1e-3f);  // F0 of white metal, no masking to speak of
}

TEST(PtBsdfTest, PathsEndBelowTheSurfaceAndOnBlack) {
  std::mt19937 generator(7);
  Point3 direction;
  Point3 weight;
  PtHit grey = Surface(1.0f, 0.0f, {0.5f, 0.5f, 0.5f});
  grey.diffuseLobe = true;
  EXPECT_FALSE(SampleBsdf(grey, {0, -1, 0}, direction, weight, generator));
  EXPECT_TRUE(SampleBsdf(grey, {0, 1, 0}, direction, weight, generator));
  EXPECT_GE(direction.y, 1e-5f);
  PtHit black = Surface(1.0f, 0.0f, {0, 0, 0});
  black.diffuseLobe = true;
  EXPECT_FALSE(SampleBsdf(black, {0, 1, 0}, direction, weight, generator));
  // Light from below, or a viewer below, lights nothing.
  EXPECT_EQ(EvaluateBrdf(grey, {0, 1, 0}, {0, -1, 0}, {0, 1, 0}).x, 0.0f);
  EXPECT_EQ(EvaluateBrdf(grey, {0, 1, 0}, {0, 1, 0}, {0, -1, 0}).x, 0.0f);
}

TEST(PtBsdfTest, DiffuseLobeKeepsTheEnergyTheFresnelLeaves) {
  PtHit white = Surface(1.0f, 0.0f, {1, 1, 1});
  white.diffuseLobe = true;
  std::mt19937 generator(3);
  double sum = 0.0;
  double cosine = 0.0;
  const int count = 20000;
  for (int i = 0; i < count; ++i) {
    Point3 direction;
    Point3 weight;
    ASSERT_TRUE(SampleBsdf(white, {0, 1, 0}, direction, weight, generator));
    sum += weight.x;
    cosine += direction.y;
  }
  // What the sampled microfacets' Fresnel leaves: at most 1 - F0 (seen head on).
  EXPECT_LE(sum / count, 0.96);
  EXPECT_GT(sum / count, 0.85);
  EXPECT_NEAR(cosine / count, 2.0 / 3.0, 0.01);  // cosine-weighted directions
}

// A 64 x 64 final 3D pass looking straight down at the origin from 1500 inches.
class PtTracerDeviceTest : public test::DeviceTest {
 protected:
  void SetUp() override {
    targets_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    Matrix view;
    view.SetLookAt({0, 1500, -1}, {0, 0, 0}, {0, 1, 0});
    Matrix world = view;
    world.Invert();
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderFinal;
    params.targetSet = targets_.get();
    params.camera = {view, world};
    params.projection.SetPerspective(1.0f, 1.0f, 6.0f, 48000.0f);
    params.fieldOfView = 1.0f;
    params.options = &options_;
    pass_ = std::make_unique<RenderPass>(params);
    previous_ = CurrentPass();
    RenderPass::Apply(pass_.get());
  }
  void TearDown() override { RenderPass::Apply(previous_); }

  static constexpr int kSize = 64;
  RenderPassOptions options_;
  std::unique_ptr<RenderTargetSet> targets_;
  std::unique_ptr<RenderPass> pass_;
  RenderPass* previous_ = nullptr;
};

class CancelAtOnce : public RenderProgress {
 public:
  bool IsCancelled() override { return true; }
  void SetPos(int) override {}
};

TEST_F(PtTracerDeviceTest, EscapingCameraRaysShowTheEnvironmentInTheDiffuseImage) {
  auto scene = std::make_unique<PtScene>();
  test::FillEnvironment(*scene, 0.2f, 0.4f, 0.6f);
  scene->Commit();
  PtTracer tracer(16);
  tracer.StartWithScene(kSize, kSize, std::move(scene), nullptr);
  tracer.TracePass();
  for (size_t i = 0; i < tracer.diffuseImage.size(); i += 4) {
    ASSERT_NEAR(tracer.diffuseImage[i + 1], 0.4f, 1e-6f);
    ASSERT_EQ(tracer.diffuseImage[i + 3], 1.0f);
    ASSERT_EQ(tracer.specularImage[i + 1], 0.0f);
  }
  EXPECT_TRUE(tracer.diffuseView);
  EXPECT_TRUE(tracer.specularView);
  EXPECT_EQ(tracer.finishedTiles, 4);
  // The textures the lighting reads hold the pass's pixels, not zeros.
  const ScratchImage diffuse = ReadBackTexture(tracer.diffuseView, false, "test");
  const ScratchImage specular = ReadBackTexture(tracer.specularView, false, "test");
  ASSERT_FALSE(diffuse.IsEmpty());
  ASSERT_FALSE(specular.IsEmpty());
  for (const auto& [image, green] : {std::pair{&diffuse, 0.4f}, std::pair{&specular, 0.0f}}) {
    const std::span<const uint8_t> level = image->Level(0);
    for (int y = 0; y < kSize; y += 7)
      for (int x = 0; x < kSize; x += 5) {
        uint16_t bits[4];
        std::memcpy(bits, level.data() + y * image->RowPitch(0) + x * 8, sizeof(bits));
        ASSERT_NEAR(HalfToFloat(bits[1]), green, 1e-3f) << x << ", " << y;
        ASSERT_EQ(HalfToFloat(bits[3]), 1.0f);
      }
  }
}

TEST_F(PtTracerDeviceTest, EveryPassHasASeedOfItsOwn) {
  auto scene = std::make_unique<PtScene>();
  scene->Commit();
  PtTracer tracer(16);
  tracer.processorCount = 8;
  tracer.StartWithScene(kSize, kSize, std::move(scene), nullptr);
  for (int pass = 0; pass < 16; ++pass) tracer.TracePass();
  EXPECT_EQ(tracer.seedCounter, 16);
  EXPECT_EQ(tracer.finishedTiles, tracer.totalWork);
}

TEST_F(PtTracerDeviceTest, ACancelledPassMakesNoTextures) {
  auto scene = std::make_unique<PtScene>();
  scene->Commit();
  PtTracer tracer(16);
  CancelAtOnce cancel;
  tracer.StartWithScene(kSize, kSize, std::move(scene), &cancel);
  tracer.TracePass();
  EXPECT_FALSE(tracer.diffuseView);
  EXPECT_FALSE(tracer.specularView);
}

// The ground around a tall box sees less of the sky than open ground: the traced irradiance
// next to the box is clearly lower than in the picture's corners.
TEST_F(PtTracerDeviceTest, TallBoxShadesTheSkyLightOfTheGroundBesideIt) {
  auto scene = std::make_unique<PtScene>();
  PtTriangles::Ground(5000).AddTo(*scene, test::GreyMaterial());
  PtTriangles::Box({-100, 0, -100}, {100, 300, 100}).AddTo(*scene, test::GreyMaterial());
  scene->Commit();
  PtTracer tracer(16);
  tracer.StartWithScene(kSize, kSize, std::move(scene), nullptr);
  tracer.sunColour = {0, 0, 0};
  tracer.skyAmbient = {3.14159265f, 3.14159265f, 3.14159265f};  // irradiance 1 from open sky
  double nearBox = 0.0;
  double corners = 0.0;
  int nearCount = 0;
  int cornerCount = 0;
  for (int pass = 0; pass < 16; ++pass) {
    tracer.TracePass();
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float value = tracer.diffuseImage[(static_cast<size_t>(y) * kSize + x) * 4];
        const int dx = std::abs(x - kSize / 2);
        const int dy = std::abs(y - kSize / 2);
        // Just outside the box's top, which covers 5 pixels each side of the centre.
        if (std::max(dx, dy) >= 6 && std::max(dx, dy) <= 8) {
          nearBox += value;
          ++nearCount;
        } else if (dx >= 28 && dy >= 28) {
          corners += value;
          ++cornerCount;
        }
      }
    }
  }
  nearBox /= nearCount;
  corners /= cornerCount;
  EXPECT_GT(corners, 0.5);
  EXPECT_LT(nearBox, corners * 0.92) << "near " << nearBox << " corners " << corners;
}

// The frame's final render with a path tracer: its scene comes from the registered sources,
// the accumulation runs the tracer's sample count and the picture is denoised.
class GroundContent : public PtSceneSource {
 public:
  bool AddToScene(PtScene& scene, RenderProgress* progress) override {
    ++calls;
    PtTriangles::Ground(5000).AddTo(scene, test::GreyMaterial());
    return !(progress && progress->IsCancelled());
  }
  int calls = 0;
};

class CountingProgress : public RenderProgress {
 public:
  bool IsCancelled() override { return cancel; }
  void SetPos(int percent) override { last = percent; }
  void SetText(std::string_view text) override { texts.emplace_back(text); }
  bool cancel = false;
  int last = 0;
  std::vector<std::string> texts;
};

TEST_F(PtTracerDeviceTest, FinalRenderTracesItsSamplesAndDenoises) {
  GroundContent content;
  RegisterPtSceneSource(&content);
  device().pathTracer = std::make_unique<PtTracer>(16);
  device().pathTracer->processorCount = 2;
  CountingProgress progress;
  EXPECT_TRUE(device().RenderFrame(nullptr, 0, &progress));
  EXPECT_EQ(content.calls, 1);
  EXPECT_EQ(device().pathTracer->seedCounter, 16);  // one seed a pass
  EXPECT_EQ(device().pathTracer->finishedTiles, 4 * 16);
  // The device's own sample text stays away while the tracer runs.
  for (const std::string& text : progress.texts)
    EXPECT_EQ(text.find("Vizualizace"), std::string::npos);
  EXPECT_FALSE(GetLightingInputs().pathTracer);  // the lighting is the rasteriser's again
  EXPECT_EQ(CurrentPass(), pass_.get());
  // A cancel during the scene's build renders nothing.
  progress.cancel = true;
  device().pathTracer = std::make_unique<PtTracer>(16);
  EXPECT_FALSE(device().RenderFrame(nullptr, 0, &progress));
  EXPECT_EQ(device().pathTracer->finishedTiles, 0);
  device().pathTracer.reset();
  UnregisterPtSceneSource(&content);
}

// The direct light a ground point at (x, 0, z) receives, as a path's later vertex sees it.
Point3 GroundDirectLight(const PtTracer& tracer, float x, float z) {
  PtRay down{{x, 1000.0f, z}, 0.0f, {0.0f, -1.0f, 0.0f}, kPtFar};
  PtHit hit;
  hit.bounceIndex = 1;
  tracer.Scene()->Intersect(down, hit);
  EXPECT_TRUE(hit.hit);
  PtRay from{hit.position + hit.normal * 0.01f, 0.0f, down.direction, kPtFar};
  return tracer.DirectLight(from, hit);
}

// Ground, a box and a lamp beside it: every traced pixel is finite, the ground away from the
// box is lit and the box's shadow falls on the side away from the lamp.
TEST_F(PtTracerDeviceTest, LampLightsTheGroundAndTheBoxCastsItsShadow) {
  auto scene = std::make_unique<PtScene>();
  PtTriangles::Ground(5000).AddTo(*scene, test::GreyMaterial());
  PtTriangles::Box({-100, 0, -100}, {100, 300, 100}).AddTo(*scene, test::GreyMaterial());
  PtEmitter lamp;
  lamp.position = {300, 400, 0};
  lamp.colour = {50, 50, 50};
  lamp.range = 2000;
  lamp.shadows = true;
  scene->AddLight(std::make_unique<PtPsLight>(*scene, lamp));
  scene->Commit();
  PtTracer tracer(16);
  tracer.StartWithScene(kSize, kSize, std::move(scene), nullptr);
  tracer.sunColour = {0, 0, 0};
  tracer.skyAmbient = {0.5f, 0.5f, 0.5f};
  for (int pass = 0; pass < 4; ++pass) {
    tracer.TracePass();
    for (float value : tracer.diffuseImage) ASSERT_TRUE(std::isfinite(value));
    for (float value : tracer.specularImage) ASSERT_TRUE(std::isfinite(value));
  }
  EXPECT_GT(GroundDirectLight(tracer, 250, 0).x, 0.0f);     // under the lamp
  EXPECT_GT(GroundDirectLight(tracer, -250, 400).x, 0.0f);  // beside the shadow
  EXPECT_EQ(GroundDirectLight(tracer, -250, 0).x, 0.0f);    // behind the box
}

// A tracer that cannot run reports it and traces nothing; an instruction-set name that would
// add options to Embree's configuration is ignored.
TEST_F(PtTracerDeviceTest, NoEmbreeDeviceAbandonsTheRender) {
  PtTracer tracer(16);
  tracer.embreeIsa = "9.9";  // a name Embree refuses: no device
  EXPECT_FALSE(tracer.Start(kSize, kSize, nullptr));
  EXPECT_TRUE(tracer.failed);
  tracer.TracePass();
  EXPECT_EQ(tracer.finishedTiles, 0);

  PtScene scene;
  scene.embreeIsa = "sse2,threads=1";
  EXPECT_TRUE(scene.CreateDevice());
  EXPECT_FALSE(scene.DeviceFailed());
}

// The denoiser measured against our own many-sample picture of the same tiny scene at 16 and
// 64 samples a pixel: the denoised picture is much closer to it than the noisy one, alike in
// structure at 64 samples, keeps its brightness and holds no NaN.
struct DenoiseScene {
  const char* name;
  int boxes;      // small boxes standing on the ground (a bench, a plant bed ...)
  int lamps;      // lamps in a ring (a night scene when the sky is dark)
  float sky;      // sky irradiance
  double gain16;  // how many times lower the denoised picture's relative error must be at 16
  double gain64;  // ... and at 64 samples
};

class PtDenoiseTest : public PtTracerDeviceTest,
                      public ::testing::WithParamInterface<DenoiseScene> {};

std::unique_ptr<PtScene> MakeDenoiseScene(const DenoiseScene& c) {
  auto scene = std::make_unique<PtScene>();
  PtTriangles::Ground(5000).AddTo(*scene, test::GreyMaterial(0.6f));
  PtTriangles::Box({-300, 0, -60}, {300, 40, 60}).AddTo(*scene, test::GreyMaterial(0.4f));
  for (int i = 0; i < c.boxes; ++i) {
    const float x = -625.0f + 250.0f * static_cast<float>(i % 6);
    const float z = -500.0f + 250.0f * static_cast<float>(i / 6);
    PtTriangles::Box({x - 60, 0, z - 60}, {x + 60, 60.0f + 20.0f * (i % 3), z + 60})
        .AddTo(*scene, test::GreyMaterial(0.3f));
  }
  for (int i = 0; i < c.lamps; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(c.lamps);
    PtEmitter lamp;
    lamp.position = {500.0f * std::cos(a), 100.0f, 500.0f * std::sin(a)};
    lamp.colour = {20, 18, 14};
    lamp.range = 1000;
    lamp.shadows = true;
    scene->AddLight(std::make_unique<PtPsLight>(*scene, lamp));
  }
  scene->Commit();
  return scene;
}

// A pass's picture follows from its seed alone: not from how many workers share the tiles nor
// from which of them happens to take which tile, so a render can be made again to the bit.
TEST_F(PtTracerDeviceTest, APassTracesTheSamePictureWhateverTheWorkers) {
  const DenoiseScene scene{"Yard", 3, 2, 3.0f, 0.0, 0.0};
  auto trace = [&](int workers, int seed) {
    PtTracer tracer(16);
    tracer.processorCount = workers;
    tracer.seedCounter = seed;
    tracer.StartWithScene(kSize, kSize, MakeDenoiseScene(scene), nullptr);
    tracer.skyAmbient = {scene.sky, scene.sky, scene.sky};
    return PtAveragePasses(tracer, 2);
  };
  const std::vector<float> single = trace(1, 7);
  EXPECT_EQ(trace(8, 7), single);
  EXPECT_EQ(trace(3, 7), single);
  EXPECT_NE(trace(8, 9), single) << "another seed draws other samples";
}

TEST_P(PtDenoiseTest, DenoisedPictureIsCloserToTheReference) {
  const DenoiseScene& c = GetParam();
  auto trace = [&](int passes, int seedBase) {
    PtTracer tracer(16);
    tracer.processorCount = 2;
    tracer.seedCounter = seedBase;
    tracer.StartWithScene(kSize, kSize, MakeDenoiseScene(c), nullptr);
    tracer.sunColour = {0, 0, 0};
    tracer.skyAmbient = {c.sky, c.sky, c.sky};
    // First-hit guides as the rasteriser gives them.
    return PtTraceGuided(tracer, passes);
  };
  const std::vector<float> reference = trace(512, 100000).image;
  struct Run {
    int samples;
    double gain;     // how many times lower the denoised relative error must be
    double minSsim;  // 0: not asked
  };
  for (const Run run : {Run{16, c.gain16, 0.0}, Run{64, c.gain64, 0.90}}) {
    PtGuidedPicture noisy = trace(run.samples, 0);
    std::vector<float> denoised = noisy.image;
    PtTracer denoiser(16);
    denoiser.width = kSize;
    denoiser.height = kSize;
    denoiser.Denoise(denoised.data(), static_cast<size_t>(kSize) * 16, noisy.albedo.data(),
                     noisy.normals.data(), noisy.depth.data());
    const std::string label = std::string(c.name) + " at " + std::to_string(run.samples);
    for (float value : denoised) ASSERT_FALSE(std::isnan(value)) << label;
    const double before = PtRelativeMse(noisy.image, reference);
    const double after = PtRelativeMse(denoised, reference);
    EXPECT_LT(after * run.gain, before) << label << ": " << before << " -> " << after;
    if (run.minSsim > 0.0) {
      const double ssim = PtShownSsim(denoised, reference, kSize, kSize);
      EXPECT_GE(ssim, run.minSsim)
          << label << " (noisy " << PtShownSsim(noisy.image, reference, kSize, kSize) << ")";
    }
    // The brightness the denoiser was given stays (the reference's differs by the noise of
    // the samples).
    const double mean = PtMeanLuminance(noisy.image);
    EXPECT_NEAR(PtMeanLuminance(denoised), mean, mean * 0.01) << label;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PtDenoiseTest,
                         // At 64 x 64 the plants and the lamps' pools are a few pixels
                         // across: edges the filter must keep hold more of the error there
                         // than on the open lawn, the more so at 64 samples, where what is
                         // left is mostly the blur of those edges.
                         ::testing::Values(DenoiseScene{"LawnDeckBench", 1, 0, 3.0f, 4.0, 2.0},
                                           DenoiseScene{"PlantBed", 30, 0, 3.0f, 2.5, 1.4},
                                           DenoiseScene{"NightTwentyLamps", 4, 20, 0.02f, 2.5,
                                                        2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drawn scene of the light tests (a grey ground with a box in its middle) for the tracer.
class GroundAndBoxContent : public PtSceneSource {
 public:
  bool AddToScene(PtScene& scene, RenderProgress*) override {
    PtTriangles::Ground(3000).AddTo(scene, test::GreyMaterial(0.6f));
    PtTriangles::Box({-50, 0, -50}, {50, 100, 50}).AddTo(scene, test::GreyMaterial(0.6f));
    return true;
  }
};

// The same final picture drawn and path-traced, in the 10:00 sun: the open ground in front of
// the camera is about as bright traced as drawn (the tracer's sky light is the lighting's, not
// a third of it), and its mean over the band of ground is compared in linear light.
class PtLitGroundTest : public test::LightSceneTest {
 protected:
  double MeanGroundLight() {
    RenderPass::Apply(&pass_);
    EXPECT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
    const platform::Image picture = Picture();
    double sum = 0.0;
    int count = 0;
    // The lowest fifth of the picture: ground near the camera, far from the box.
    for (int y = kSize * 4 / 5; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const platform::Color p = picture.Pixel(x, y);
        sum += 0.212656 * std::pow(p.r / 255.0, 2.2) + 0.715158 * std::pow(p.g / 255.0, 2.2) +
               0.072186 * std::pow(p.b / 255.0, 2.2);
        ++count;
      }
    }
    return sum / count;
  }
};

TEST_F(PtLitGroundTest, TracedOpenGroundIsAsBrightAsTheDrawnGround) {
  SetCamera({0, 300, -900}, {0, 0, 0}, test::SunOptions(10.0f), kRenderFinal);
  // Without a fill cube, and with the sky's, whose light on upward ground the tracer adds to its
  // sky as the drawn lighting samples it.
  for (const bool withCube : {false, true}) {
    LightingInputs& lighting = GetLightingInputs();
    const LightingInputs before = lighting;
    if (withCube) {
      CubeTexture* cube = GetCubeTexture("data\\sky\\irradiance.dds", 0);
      ASSERT_NE(cube, nullptr);
      lighting.irradiance = cube->view.get();
      ASSERT_TRUE(CubeFaceCentreColour("data\\sky\\irradiance.dds", 2, lighting.irradianceUp));
    }
    const double drawn = MeanGroundLight();

    GroundAndBoxContent content;
    RegisterPtSceneSource(&content);
    device().pathTracer = std::make_unique<PtTracer>(16);
    device().pathTracer->processorCount = 2;
    const double traced = MeanGroundLight();
    device().pathTracer.reset();
    UnregisterPtSceneSource(&content);
    lighting = before;
    ASSERT_GT(drawn, 0.02);
    EXPECT_NEAR(traced / drawn, 1.0, 0.15)
        << (withCube ? "with" : "without") << " the cube: drawn " << drawn << " traced " << traced;
  }
}

// The irradiance cube's light on a surface facing up: the sky's blue above the brown ground's
// light below; nothing from a path without a cube.
TEST_F(PtLitGroundTest, TheIrradianceCubeGivesTheSkyLightOfItsUpwardFace) {
  float up[3] = {-1.0f, -1.0f, -1.0f};
  float down[3] = {-1.0f, -1.0f, -1.0f};
  ASSERT_TRUE(CubeFaceCentreColour("data\\sky\\irradiance.dds", 2, up));
  ASSERT_TRUE(CubeFaceCentreColour("data\\sky\\irradiance.dds", 3, down));
  EXPECT_GT(up[2], up[0]);
  EXPECT_GT(down[0], down[2]);
  for (float value : up) EXPECT_TRUE(value > 0.0f && value < 1.0f) << value;
  float none[3] = {-1.0f, -1.0f, -1.0f};
  EXPECT_FALSE(CubeFaceCentreColour("data\\sky\\no_such_cube.dds", 2, none));
  EXPECT_FALSE(CubeFaceCentreColour("data\\sky\\irradiance.dds", 6, none));
  EXPECT_EQ(none[0], -1.0f);
}

}  // namespace
}  // namespace caldrix
