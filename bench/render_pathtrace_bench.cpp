// The path tracer on a small garden: a lawn, 400 boxes standing on it (beds, benches, a deck)
// and 20 lamps. Timed: building and committing its scene; closest-hit rays through our scene
// (surface, material and hit record filled) beside Embree's own query on the same top-level
// scene, printed with their ratio; one traced pass (one path per pixel on the tracer's
// workers) at 640 x 360 and 1920 x 1080 (wall time: the workers do the work, the caller
// waits); the denoiser at 1920 x 1080 (wall time, it runs on all processors) and its quality
// against many-sample pictures. The load average is among the context lines.

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchembree.h"
#include "benchframe.h"
#include "benchmain.h"
#include "foundation/geometry/meshvertex.h"
#include "mesh_ratio.h"
#include "render/pathtracer/integrator/denoiser.h"
#include "render/pathtracer/integrator/ptquality.h"
#include "render/pathtracer/integrator/pttracer.h"
#include "render/pathtracer/kernel/ptbsdf.h"
#include "render/pathtracer/scene/ptscene.h"

namespace caldrix {
namespace {

// The garden's grid takes its column from i % 20 and its row from i / 20, so 400 boxes fill
// exactly 20 rows of 20.
constexpr int kBoxes = 400;
constexpr int kLamps = 20;
// 65536 rays. The names of the two ray benchmarks spell this number out as text, so they have to
// be changed along with it.
constexpr int kRays = 1 << 16;

struct Triangles {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  // The corners go round the quad, and both triangles share the diagonal from a to c. For a quad
  // with an upward normal, (b - a) x (c - a) points up too, and the other callers keep that
  // winding. Each quad adds four vertices of its own, so neighbouring faces don't share normals.
  // With four vertices already present, base is 4 and the indices are 4, 5, 6, 4, 6, 7.
  void Quad(Point3 a, Point3 b, Point3 c, Point3 d, Point3 n) {
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const Point3& p : {a, b, c, d}) vertices.push_back({p, n, 0.0f, 0.0f});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  }
};

// A unit box (0..1 on every axis), outward normals.
Triangles UnitBox() {
  Triangles t;
  t.Quad({0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0});
  t.Quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, -1, 0});
  t.Quad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, -1});
  t.Quad({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1});
  t.Quad({0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {-1, 0, 0});
  t.Quad({1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0});
  return t;
}

PtMaterialDesc Grey(float grey) {
  PtMaterialDesc desc;
  desc.colour = {grey, grey, grey, 1.0f};
  desc.pbr = {0.0f, 0.3f, 0.0f};
  return desc;
}

// The garden: ground 6000 inches square, boxes on a grid (one shared mesh, placed by
// matrices), lamps in a ring.
std::unique_ptr<PtScene> BuildGarden() {
  auto scene = std::make_unique<PtScene>();
  scene->CreateDevice();
  Triangles ground;
  ground.Quad({-3000, 0, -3000}, {-3000, 0, 3000}, {3000, 0, 3000}, {3000, 0, -3000}, {0, 1, 0});
  scene->AddMesh(nullptr, ground.vertices.data(), static_cast<int>(ground.vertices.size()),
                 ground.indices.data(), static_cast<int>(ground.indices.size()), Grey(0.4f),
                 Matrix::Identity, Matrix::Identity, kPtMaskTerrain, nullptr);
  // The address of this one object is the last argument of every box's AddMesh, while the ground
  // passes null. Being static, it keeps its address and its arrays after the function returns, and
  // every garden built later uses the same ones.
  static const Triangles box = UnitBox();
  // The fixed seed gives each call the same boxes, so the builds of the different benchmarks are
  // comparable.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> size(20.0f, 120.0f);
  for (int i = 0; i < kBoxes; ++i) {
    Matrix world;
    // Footprints are 20 to 120 inches a side and heights 12 to 72. The unit box starts at y = 0
    // and gets no vertical offset, so each box stands on the ground.
    world.ScaleXYZ(size(random), size(random) * 0.6f, size(random));
    // The position is written after the scale and so isn't scaled itself. Box 45 is in column 5 of
    // row 2, which puts its corner at x = -500, z = -800. The step is 100 inches and a box can be
    // 120 wide, so neighbours may overlap.
    world.m[3][0] = -1000.0f + 100.0f * static_cast<float>(i % 20);
    world.m[3][2] = -1000.0f + 100.0f * static_cast<float>(i / 20);
    Point3 inverse[3];
    world.Invert3x3(inverse);
    Matrix normal;
    // Normals need the inverse of the scale, or they would tilt on unevenly scaled boxes. Entry j
    // of the inverse becomes column j here. A scale of (100, 30, 50) gives the diagonal (0.01,
    // 0.033, 0.02), and the box's position stays out of the normal matrix.
    for (int j = 0; j < 3; ++j) {
      normal.m[0][j] = inverse[j].x;
      normal.m[1][j] = inverse[j].y;
      normal.m[2][j] = inverse[j].z;
    }
    scene->AddMesh(nullptr, box.vertices.data(), static_cast<int>(box.vertices.size()),
                   box.indices.data(), static_cast<int>(box.indices.size()), Grey(0.5f), world,
                   normal, kPtMaskObjects, &box);
  }
  for (int i = 0; i < kLamps; ++i) {
    // The lamps are 18 degrees apart on a circle of radius 900. Lamp 5 is at about (0, 80, 900).
    // At height 80 they clear the tallest possible box, which is 72.
    const float a = 6.2831853f * static_cast<float>(i) / kLamps;
    PtEmitter lamp;
    lamp.position = {900.0f * std::cos(a), 80.0f, 900.0f * std::sin(a)};
    lamp.colour = {30, 27, 20};
    lamp.range = 600;
    lamp.shadows = true;
    scene->AddLight(std::make_unique<PtPsLight>(*scene, lamp));
  }
  // The commit comes last, once every mesh and lamp has been added.
  scene->Commit();
  return scene;
}

void BM_PtSceneBuild(benchmark::State& state) {
  // The scene is also destroyed inside the loop, so an iteration counts the device's creation, the
  // build, the commit and the teardown.
  for (auto _ : state) {
    std::unique_ptr<PtScene> scene = BuildGarden();
    benchmark::DoNotOptimize(scene.get());
  }
  state.counters["instances"] = kBoxes + 1;
}
BENCHMARK(BM_PtSceneBuild)->Unit(benchmark::kMillisecond);

// Rays from above the garden towards random points of the ground.
std::vector<std::pair<Point3, Point3>> GardenRays() {
  // The fixed seed hands both ray benchmarks the same rays.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> spread(-1500.0f, 1500.0f);
  std::vector<std::pair<Point3, Point3>> rays;
  for (int i = 0; i < kRays; ++i) {
    // Origins lie 600 inches up, with z from -4000 to -1000. The targets stay within 1500 inches
    // of the centre, well inside the ground's 3000, so each ray is aimed at a point that the
    // ground covers.
    const Point3 origin{spread(random), 600.0f, spread(random) - 2500.0f};
    Point3 direction = Point3{spread(random), 0.0f, spread(random)} - origin;
    // At unit length, distances along the ray are in inches. From (0, 600, -2500) to (0, 0, -1700)
    // the difference (0, -600, 800) becomes (0, -0.6, 0.8).
    direction.Normalize();
    rays.emplace_back(origin, direction);
  }
  return rays;
}

void BM_PtRaysOurs(benchmark::State& state) {
  const std::unique_ptr<PtScene> scene = BuildGarden();
  const auto rays = GardenRays();
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, direction] : rays) {
      PtRay ray{origin, 0.0f, direction, kPtFar};
      PtHit hit;
      scene->Intersect(ray, hit);
      // Counting the hits uses each result, and the total shows after the loop whether the rays
      // met anything at all.
      hits += hit.hit ? 1 : 0;
    }
  }
  if (hits == 0) state.SkipWithError("no ray hit the garden");
  state.SetItemsProcessed(state.iterations() * kRays);
}
// This name and the Embree one differ only in the middle part, and main passes that part,
// "Caldrix", to RunWithRatios. Renaming one of them alone would break the pair.
BENCHMARK(BM_PtRaysOurs)->Name("PtRays/Caldrix/65536")->Unit(benchmark::kMillisecond);

void BM_PtRaysEmbree(benchmark::State& state) {
  const std::unique_ptr<PtScene> scene = BuildGarden();
  const auto rays = GardenRays();
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, direction] : rays) {
      RTCRayHit rayHit = bench::EmbreeRay(origin, direction, kPtFar);
      RTCIntersectContext context;
      // The context is set up for each ray, so its small cost is part of Embree's time.
      rtcInitIntersectContext(&context);
      rtcIntersect1(scene->EmbreeScene(), &context, &rayHit);
      // Embree leaves geomID alone on a miss, so this test relies on the ray having started with
      // the invalid id.
      hits += rayHit.hit.geomID != RTC_INVALID_GEOMETRY_ID ? 1 : 0;
    }
  }
  if (hits == 0) state.SkipWithError("no ray hit the garden");
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_PtRaysEmbree)->Name("PtRays/Embree/65536")->Unit(benchmark::kMillisecond);

// One traced pass of the whole picture, the camera above the garden's edge looking across it.
void BM_PtPass(benchmark::State& state) {
  const int width = bench::PictureSide(static_cast<int>(state.range(0)));
  const int height = bench::PictureSide(static_cast<int>(state.range(1)));
  bench::BenchFrame frame(width, height);
  RenderPassParams params = frame.Perspective(6.0f, 48000.0f);
  params.mask = kRenderFinal;
  bench::LookAt(params, {0, 400, -2600}, {0, 0, 0}, {0, 1, 0});
  frame.Use(params);
  PtTracer tracer(16);
  tracer.StartWithScene(width, height, BuildGarden(), nullptr);
  tracer.sunColour = {2, 2, 2};
  tracer.sunDirection = {0.3f, 0.8f, 0.5f};
  tracer.sunDirection.Normalize();
  tracer.skyAmbient = {1, 1, 1.2f};
  // One pass runs before the clock starts, so first-use work stays out of the timing, and its
  // output view shows whether tracing works.
  tracer.TracePass();
  if (!tracer.diffuseView) state.SkipWithError("no pass was made");
  for (auto _ : state) tracer.TracePass();
  // One path per pixel and pass: 640 x 360 is 0.2304 million paths, so ten passes a second would
  // show as 2.304. The rate is taken over wall time because the benchmark is registered with
  // UseRealTime.
  state.counters["Mpaths/s"] = benchmark::Counter(
      static_cast<double>(width) * height * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
  // The device's default pass is put back before the local frame is destroyed.
  RenderPass::Apply(&frame.device.DefaultPass());
}
BENCHMARK(BM_PtPass)
    ->Args({640, 360})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PtDenoise(benchmark::State& state) {
  const int width = bench::PictureSide(static_cast<int>(state.range(0)));
  const int height = bench::PictureSide(static_cast<int>(state.range(1)));
  const size_t count = static_cast<size_t>(width) * height * 3;
  std::mt19937 random(3);
  // Exponential noise of rate 2 is never negative, averages 0.5 and has a long tail of bright
  // values.
  std::exponential_distribution<float> noise(2.0f);
  std::vector<float> picture(count);
  for (float& value : picture) value = noise(random);
  std::vector<float> albedo(count, 0.5f);
  std::vector<float> normals(count, 0.0f);
  // Starting at 1 in steps of 3 sets only the y component, so every pixel's normal is (0, 1, 0).
  for (size_t i = 1; i < count; i += 3) normals[i] = 1.0f;
  Denoiser denoiser;
  denoiser.Create(width, height);
  denoiser.SetGuides(albedo.data(), normals.data());
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    // Each run starts from the same noisy picture, copied in off the clock, and not from what the
    // previous run left in the buffer.
    std::copy(picture.begin(), picture.end(), denoiser.Buffer());
    state.ResumeTiming();
    if (!denoiser.Execute(&error)) state.SkipWithError("denoiser failed");
  }
}
BENCHMARK(BM_PtDenoise)->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

// The denoiser's quality on three small gardens (a lawn with a deck and a bench, a dense plant
// bed, a night of 20 lamps) at 640 x 360: 16 and 64 samples a pixel, noisy and denoised,
// against a picture of many samples of the same scene (4096, or CALDRIX_PT_REFERENCE_SAMPLES;
// the smoke run traces 64 x 36 pixels against 64). Reported: relative mean square errors and
// their ratio, SSIM of the shown luminance, the mean luminance's change by the denoiser and its
// difference from the reference's (percent), and the NaN left. Timed: the whole measurement.
struct QualityScene {
  const char* name;
  // This doesn't count the low slab that BuildQualityScene puts into every scene.
  int boxes;
  int lamps;
  // One value for all three channels of the ambient sky. The sun is black in these scenes, so
  // without lamps this is the only light that gets set.
  float sky;
};
constexpr QualityScene kQualityScenes[] = {
    {"LawnDeckBench", 1, 0, 3.0f}, {"PlantBed", 30, 0, 3.0f}, {"NightTwentyLamps", 4, 20, 0.02f}};

PtMaterialDesc Rough(float grey) {
  PtMaterialDesc desc = Grey(grey);
  desc.pbr = {0.0f, 0.0f, 0.0f};
  return desc;
}

// Maps the unit box onto lo..hi by scaling first and moving second; hi must be above lo on every
// axis. For lo (-300, 0, -60) and hi (300, 40, 60) the scale is (600, 40, 120), and corner (1, 1,
// 1) lands on hi. The plain normal matrix is enough because such a scale keeps axis-aligned
// normals on their axes.
void AddBox(PtScene& scene, const Point3& lo, const Point3& hi, const PtMaterialDesc& desc) {
  const Triangles box = UnitBox();
  Matrix world;
  world.ScaleXYZ(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
  world.TranslateXYZ(lo.x, lo.y, lo.z);
  scene.AddMesh(nullptr, box.vertices.data(), static_cast<int>(box.vertices.size()),
                box.indices.data(), static_cast<int>(box.indices.size()), desc, world, Matrix(),
                kPtMaskObjects, nullptr);
}

std::unique_ptr<PtScene> BuildQualityScene(const QualityScene& c) {
  auto scene = std::make_unique<PtScene>();
  Triangles ground;
  ground.Quad({-5000, 0, -5000}, {-5000, 0, 5000}, {5000, 0, 5000}, {5000, 0, -5000}, {0, 1, 0});
  scene->AddMesh(nullptr, ground.vertices.data(), static_cast<int>(ground.vertices.size()),
                 ground.indices.data(), static_cast<int>(ground.indices.size()), Rough(0.6f),
                 Matrix(), Matrix(), kPtMaskTerrain, nullptr);
  AddBox(*scene, {-300, 0, -60}, {300, 40, 60}, Rough(0.4f));
  for (int i = 0; i < c.boxes; ++i) {
    // Six columns, 250 inches apart, with the height following the column. Box 8 is in column 2 of
    // row 1: centre x = -125, z = -250, height 100. The 30 boxes of the plant bed fill five rows,
    // from z = -500 to 500.
    const float x = -625.0f + 250.0f * static_cast<float>(i % 6);
    const float z = -500.0f + 250.0f * static_cast<float>(i / 6);
    AddBox(*scene, {x - 60, 0, z - 60}, {x + 60, 60.0f + 20.0f * static_cast<float>(i % 3), z + 60},
           Rough(0.3f));
  }
  for (int i = 0; i < c.lamps; ++i) {
    // With no lamps the loop body doesn't run, so the division by c.lamps never meets zero.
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

PtGuidedPicture TraceQuality(const QualityScene& c, int width, int height, int passes,
                             int seedBase) {
  PtTracer tracer(16);
  // The caller gives the reference a seed base far from that of the noisy pictures. With a common
  // start, both could share the same noise and the measured error would come out too small.
  tracer.seedCounter = seedBase;
  tracer.StartWithScene(width, height, BuildQualityScene(c), nullptr);
  tracer.sunColour = {0, 0, 0};
  tracer.skyAmbient = {c.sky, c.sky, c.sky};
  return PtTraceGuided(tracer, passes);
}

void BM_PtDenoiseQuality(benchmark::State& state) {
  const QualityScene& c = kQualityScenes[state.range(0)];
  const int width = bench::Workload(640, 64);
  const int height = bench::Workload(360, 36);
  int referenceSamples = bench::Workload(4096, 64);
  if (const char* asked = std::getenv("CALDRIX_PT_REFERENCE_SAMPLES"); asked && !bench::Smoke())
    referenceSamples = std::max(std::atoi(asked), 64);
  bench::BenchFrame frame(width, height);
  RenderPassParams params = frame.Perspective(6.0f, 48000.0f);
  params.mask = kRenderFinal;
  // The camera looks almost straight down. The one-inch offset in z keeps the view direction from
  // being parallel to the up vector, which would leave the camera's sideways axis undefined.
  bench::LookAt(params, {0, 1500, -1}, {0, 0, 0}, {0, 1, 0});
  frame.Use(params);
  for (auto _ : state) {
    const std::vector<float> reference =
        TraceQuality(c, width, height, referenceSamples, 1000000).image;
    state.counters["reference"] = referenceSamples;
    for (const int samples : {16, 64}) {
      const PtGuidedPicture noisy = TraceQuality(c, width, height, samples, 0);
      // The denoiser works in place on this copy, because the noisy picture is still needed for
      // the comparisons below.
      std::vector<float> denoised = noisy.image;
      PtTracer denoiser(16);
      // This tracer only denoises and never starts a scene, so its size is set by hand.
      denoiser.width = width;
      denoiser.height = height;
      // The row pitch is in bytes: four floats, or 16 bytes, a pixel, which makes 10240 for a row
      // of 640.
      denoiser.Denoise(denoised.data(), static_cast<size_t>(width) * 16, noisy.albedo.data(),
                       noisy.normals.data(), noisy.depth.data());
      int nan = 0;
      // Counts single float values and not pixels, so one bad pixel can add several.
      for (float value : denoised) nan += std::isnan(value) ? 1 : 0;
      const std::string at = std::to_string(samples);
      const double before = PtRelativeMse(noisy.image, reference);
      const double after = PtRelativeMse(denoised, reference);
      const double mean = PtMeanLuminance(denoised);
      const double noisyMean = PtMeanLuminance(noisy.image);
      const double referenceMean = PtMeanLuminance(reference);
      state.counters["relMse" + at + "noisy"] = before;
      state.counters["relMse" + at + "denoised"] = after;
      // Above 1 the denoised picture is closer to the reference: errors of 0.08 before and 0.02
      // after give a gain of 4.
      state.counters["gain" + at] = before / after;
      state.counters["ssim" + at + "noisy"] = PtShownSsim(noisy.image, reference, width, height);
      state.counters["ssim" + at] = PtShownSsim(denoised, reference, width, height);
      // Signed percent: a mean that falls from 0.50 to 0.49 shows as -2.
      state.counters["lumChange" + at + "%"] = 100.0 * (mean - noisyMean) / noisyMean;
      state.counters["lumVsRef" + at + "%"] = 100.0 * (mean - referenceMean) / referenceMean;
      state.counters["nan" + at] = nan;
    }
  }
  state.SetLabel(c.name);
  RenderPass::Apply(&frame.device.DefaultPass());
}
// The range 0 to 2 indexes kQualityScenes, so a scene added there runs only if the range grows
// too. One iteration is enough to fill the counters, as the seeds are fixed.
BENCHMARK(BM_PtDenoiseQuality)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  benchmark::AddCustomContext("load", caldrix::bench::LoadAverages());
  // A named local, so it lives until the run below has returned.
  caldrix::bench::PrivateCacheFolder cache;
  return caldrix::bench::RunWithRatios(argc, argv, "Caldrix");
}
