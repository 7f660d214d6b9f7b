/*
 * Traces a picture in passes on a pool of worker threads and leaves its light in two images, split
 * by whether the first bounce was diffuse. `Start` or `StartWithScene` must run first, as they set
 * the size, the scene and the tiles; `TracePass` then queues the tiles, waits for the workers and
 * uploads half-float copies. The workers share the queue and two counters under `mutex_`, while
 * pixels need no lock because each tile is held by one worker. A pass overwrites the images, so
 * averaging over passes is left to the caller. `Denoise` stands apart and filters a picture handed
 * in.
 */
#include "render/pathtracer/integrator/pttracer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <span>
#include <string>

#include <embree3/rtcore.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/task_arena.h>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "platform/clock.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/framerender.h"
#include "render/shaders/lights/sunlight.h"
#include "render/textures/pictureops.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr int kTile = 32;
constexpr int kMinSamples = 16;
constexpr int kMaxSamples = 256;
constexpr int kMaxWorkers = 64;
// Counted from 0 at the camera ray's first hit: a path gathers light at vertex 5 at the latest,
// and from vertex 3 on it may end at random.
constexpr int kLastVertex = 5;
constexpr int kRouletteVertex = 3;
constexpr float kSurfaceOffset = 0.01f;
constexpr float kInversePi = 0.31830987f;
constexpr uint32_t kPathTracingText = 10615;

Point3 Mul(const Point3& a, const Point3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Point3 ToVector(const float v[3]) { return {v[0], v[1], v[2]}; }

// Adds the wall time of its scope to a total, however the scope is left.
class StageTimer {
 public:
  // `total` is kept by reference and must outlive the timer.
  explicit StageTimer(double& total) : total_(total), started_(platform::TimeMicroseconds()) {}
  ~StageTimer() {
    total_ += static_cast<double>(platform::TimeMicroseconds() - started_) / 1e6;
  }
  StageTimer(const StageTimer&) = delete;
  StageTimer& operator=(const StageTimer&) = delete;

 private:
  double& total_;
  int64_t started_;
};

}  // namespace

int PtSampleCount(int requested) { return std::clamp(requested, kMinSamples, kMaxSamples); }

bool PtTracerAvailable() {
  // Asked once: whether Embree gives a device does not change while the program runs.
  static const bool available = [] {
    RTCDevice device = rtcNewDevice(nullptr);
    if (!device) {
      LogWarning("Path tracer: Embree gives no device (error %d); path tracing is off",
                 static_cast<int>(rtcGetDeviceError(nullptr)));
      return false;
    }
    rtcReleaseDevice(device);
    return true;
  }();
  return available;
}

// ---- Lights.

Point3 PtPsLight::Evaluate(const PtTracer& tracer, const PtRay& ray, const PtHit& hit) const {
  // `Trace` has already moved the origin to the hit while the direction still points at the
  // surface, so the origin is the lit point and the negated direction leads back along the path.
  const Point3& p = ray.origin;
  Point3 l;
  float d = 0.0f;
  const float f = PtLocalLightFactor(light_, hit, p, l, d);
  if (f == 0.0f) return {};
  if (shadows_ && tracer.Occluded(hit, p, l, d)) return {};
  return Mul(EvaluateBrdf(hit, hit.normal, l, -ray.direction), colour_) * f;
}

Point3 PtStripLight::Evaluate(const PtTracer& tracer, const PtRay& ray, const PtHit& hit) const {
  const Point3& p = ray.origin;
  Point3 sum{0, 0, 0};
  for (const PtStripSegment& segment : desc_.segments) {
    Point3 l;
    float d = 0.0f;
    const float f = PtStripSegmentFactor(segment, hit.normal, p, desc_.coneScale, desc_.coneBias,
                                         desc_.startMetres, desc_.inverseReachSquared, l, d);
    if (f == 0.0f) continue;
    // The segment's nearest point stands for the whole segment in the shadow test.
    if (tracer.Occluded(hit, p, l, d)) continue;
    sum = sum + EvaluateBrdf(hit, hit.normal, l, -ray.direction) * (f * desc_.feetPerMetre);
  }
  return Mul(sum, desc_.colour);
}

// ---- Tracer.

// The workers: a oneTBB arena kept for the whole render, so that no pass starts threads of
// its own; no slot is kept for the UI thread, which only waits and pumps. oneTBB makes one
// worker thread fewer than the processors by default (it counts on the calling thread to
// join in), which would leave one slot of the arena empty: the limit is raised by one while
// the pool lives, so every slot gets its thread.
struct PtTracer::Pool {
  explicit Pool(int workers)
      : threads(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(workers) + 1),
        arena(workers, 0) {}
  // Declared before the arena, so the raised limit stands when the arena is made and is lifted
  // only after the arena is gone.
  tbb::global_control threads;
  tbb::task_arena arena;
};

PtTracer::PtTracer(int requested)
    : samples(PtSampleCount(requested)), inverseSamples(1.0f / static_cast<float>(samples)) {}

PtTracer::~PtTracer() {
  // The pool goes before the scene and images its workers use. `TracePass` returns only once
  // `running_` is 0, so no tile is being traced by now.
  pool_.reset();
  scene_.reset();
  diffuseImage.clear();
  specularImage.clear();
  diffuseView.Reset();
  specularView.Reset();
}

void PtTracer::TakePassValues() {
  pass_ = CurrentPass();
  if (!pass_) return;
  const PassConstants& c = pass_->constants;
  // `Normalize` works in place and returns 0 for a vector without length. Such a sun, or one that
  // is not finite, becomes straight up, so that no NaN spreads into the light sums.
  Point3 sun = ToVector(c.sunDirection);
  if (!std::isfinite(sun.x) || !std::isfinite(sun.y) || !std::isfinite(sun.z) ||
      sun.Normalize() == 0.0f)
    sun = {0.0f, 1.0f, 0.0f};
  sunDirection = sun;
  sunColour = Mul(ToVector(c.colour1), ToVector(c.lightColour)) * c.sunFactor;
  // The lighting gives open ground facing up its albedo times the sky colour and the
  // irradiance cube's fill (both by the ambient scale) as sky light; a diffuse path escaping
  // to the sky adds the sky ambient / pi, so the sky ambient is pi times that light and the
  // traced ground under an open sky is as bright as the drawn one.
  skyAmbient = (ToVector(c.colour2) + ToVector(GetLightingInputs().irradianceUp)) *
               (c.ambientScale * kPiF);
}

// A failed device sets `failed`, which turns later `TracePass` calls into no-ops. An unfinished
// build or a cancel also returns false, but with the tiles and images laid out.
bool PtTracer::Start(int w, int h, RenderProgress* report) {
  width = w;
  height = h;
  active = true;
  progress = report;
  TakePassValues();
  scene_ = std::make_unique<PtScene>();
  scene_->embreeIsa = embreeIsa;
  bool built = false;
  {
    const StageTimer timer(buildSeconds);
    built = scene_->Build(progress);
  }
  if (scene_->DeviceFailed()) {
    failed = true;
    active = false;
    return false;
  }
  BuildTiles();
  if (!denoiser_.Create(width, height)) LogMessage("Denoise error %s", "no buffer");
  // The scene's build moved the bar; the tracing counts its tiles from an empty one.
  if (built && progress) progress->SetPos(0);
  return built && !(progress && progress->IsCancelled());
}

void PtTracer::StartWithScene(int w, int h, std::unique_ptr<PtScene> scene,
                              RenderProgress* report) {
  width = w;
  height = h;
  active = true;
  progress = report;
  TakePassValues();
  scene_ = std::move(scene);
  BuildTiles();
  denoiser_.Create(width, height);
}

// Needs `width` and `height` set. `queue_` will hold pointers into `jobs`, so the list must stay
// unchanged during a pass.
void PtTracer::BuildTiles() {
  const size_t pixels = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0);
  diffuseImage.assign(pixels * 4, 0.0f);
  specularImage.assign(pixels * 4, 0.0f);
  diffuseHalves.assign(pixels * 4, 0);
  specularHalves.assign(pixels * 4, 0);
  jobs.clear();
  // A 100 x 40 picture gives starts 0, 32, 64, 96 across and 0, 32 down: 8 tiles, the last of 4 x
  // 8 pixels. With 64 samples `totalWork` is then 512.
  for (int y0 = 0; y0 < height; y0 += kTile)
    for (int x0 = 0; x0 < width; x0 += kTile)
      jobs.push_back({x0, y0, std::min(x0 + kTile, width), std::min(y0 + kTile, height)});
  totalWork = static_cast<int>(jobs.size()) * samples;
}

PtRay PtTracer::CameraRay(int x, int y) const {
  if (!pass_) return {};
  const PassViewport& v = pass_->viewport;
  PtCamera camera;
  camera.x = v.x;
  camera.y = v.y;
  camera.width = v.width;
  camera.height = v.height;
  camera.minDepth = v.minDepth;
  camera.maxDepth = v.maxDepth;
  camera.inverseViewProjection = pass_->inverseViewProjection;
  camera.eye = pass_->eye;
  return PtCameraRay(camera, x, y);
}

void PtTracer::RenderTile(const PtTileJob& job, std::mt19937& generator) {
  for (int y = job.y0; y < job.y1; ++y) {
    for (int x = job.x0; x < job.x1; ++x) {
      PtHit hit;
      hit.normal = {0.0f, 0.0f, 1.0f};
      Point3 diffuse;
      Point3 specular;
      int count = 1;
      float weight = 1.0f;
      for (int i = 0; i < count; ++i) {
        PtRay ray = CameraRay(x, y);
        const Point3 radiance = Trace(ray, hit, generator);
        // The first sample tells how smooth the surface is; with `samples` at 128 or more, a
        // roughness up to 0.5 may raise `count`. That sample stays one of them: if 4 are asked
        // for, three more follow and each weighs 0.25.
        if (count == 1 && hit.hit && samples >= 128 && hit.firstHitRoughness <= 0.5f) {
          count = PtSmoothSurfaceSamples(hit.firstHitRoughness);
          weight = 1.0f / static_cast<float>(count);
        }
        if (hit.firstBounceDiffuse) {
          diffuse = diffuse + radiance;
        } else {
          specular = specular + radiance;
        }
      }
      const size_t at = (static_cast<size_t>(y) * width + x) * 4;
      // Both sums are weighted by the full count, not by how many samples fell to each, so the two
      // images add up to the mean radiance.
      diffuseImage[at] = diffuse.x * weight;
      diffuseImage[at + 1] = diffuse.y * weight;
      diffuseImage[at + 2] = diffuse.z * weight;
      diffuseImage[at + 3] = 1.0f;
      specularImage[at] = specular.x * weight;
      specularImage[at + 1] = specular.y * weight;
      specularImage[at + 2] = specular.z * weight;
      specularImage[at + 3] = 1.0f;
      for (size_t c = 0; c < 4; ++c) {
        diffuseHalves[at + c] = FloatToHalf(diffuseImage[at + c]);
        specularHalves[at + c] = FloatToHalf(specularImage[at + c]);
      }
    }
  }
  std::lock_guard lock(mutex_);
  ++finishedTiles;
}

// Follows one path and returns the light it brings back, scaled by `throughput`, the product of
// the bounce weights so far. The first hit's own direct light and emission are left out; gathering
// starts at the next vertex. `hit` carries the first hit's roughness and the first bounce's kind
// back to `RenderTile`.
Point3 PtTracer::Trace(PtRay& ray, PtHit& hit, std::mt19937& generator) const {
  Point3 throughput{1.0f, 1.0f, 1.0f};
  Point3 radiance;
  for (int i = 0;;) {
    hit.bounceIndex = i;
    scene_->Intersect(ray, hit);
    if (!hit.hit) {
      // `diffuseLobe` still tells how the path left its last surface: a diffuse bounce takes the
      // even sky ambient, another looks up the environment in its direction.
      if (hit.diffuseLobe) {
        radiance = radiance + Mul(throughput, skyAmbient) * kInversePi;
      } else {
        Point3 d = ray.direction;
        // Directions below the horizon read the cube just above it: (1, -0.5, 0) becomes (1,
        // 0.001, 0) before it is normalised.
        d.y = std::max(d.y, 0.001f);
        d.Normalize();
        const Float4 sky = SampleEnvironmentCube(scene_->environment, d);
        radiance = radiance + Mul(throughput, {sky.x, sky.y, sky.z});
      }
      return radiance;
    }
    // Must precede `DirectLight`, whose lights take the ray's origin as the lit point. The offset
    // keeps new rays from hitting the surface they leave.
    ray.origin = hit.position + hit.normal * kSurfaceOffset;
    if (i == 0) {
      hit.firstHitRoughness = hit.roughness;
    } else {
      radiance = radiance + Mul(throughput, DirectLight(ray, hit)) + Mul(throughput, hit.emission);
      if (i == kLastVertex) return radiance;
      if (i >= kRouletteVertex) {
        // Ending paths at random keeps the mean, as survivors are scaled up: with p = 0.25 one
        // path in four goes on, at four times the weight.
        const float p = PtSurvivalProbability(throughput);
        if (p < PtUniform(generator)) return radiance;
        throughput = throughput * (1.0f / p);
      }
    }
    if (!hit.mirror) {
      // One lobe is followed and divided by its chance. With p = 0.8 the diffuse lobe is taken one
      // time in five and counts 5 times; the specular one counts 1.25 times.
      const float p = PtSpecularProbability(hit, ray.direction);
      if (p <= PtUniform(generator)) {
        hit.diffuseLobe = true;
        throughput = throughput * (1.0f / (1.0f - p));
      } else {
        throughput = throughput * (1.0f / p);
      }
    }
    if (i == 0) {
      // The first bounce decides which image gets the whole path. The hit is altered before
      // `SampleBsdf`, so the weight drawn there is already that of the altered surface.
      hit.firstBounceDiffuse = hit.diffuseLobe;
      if (hit.diffuseLobe) PtMakeFirstHitWhite(hit);
    }
    Point3 direction;
    Point3 weight;
    if (!SampleBsdf(hit, -ray.direction, direction, weight, generator)) return radiance;
    ray.direction = direction;
    throughput = Mul(throughput, weight);
    ++i;
    // `Intersect` shortened the ray to the last hit; without a reset the next search would end at
    // that distance.
    ray.nearDistance = 0.0f;
    ray.farDistance = kPtFar;
    if (i > kLastVertex) return radiance;
  }
}

bool PtTracer::Occluded(const PtHit& hit, const Point3& origin, const Point3& direction,
                        float distance) const {
  // The mask names what may block light: terrain and the no-shadow fixtures are left out at every
  // vertex, and from vertex 3 on plants, pictures and characters are too.
  uint32_t mask = ~(kPtMaskTerrain | kPtMaskNoShadowFixtures);
  if (hit.bounceIndex >= 3) mask &= ~(kPtMaskPlants | kPtMaskPictures | kPtMaskCharacters);
  return scene_->Occluded(origin, direction, distance, mask);
}

Point3 PtTracer::DirectLight(const PtRay& ray, const PtHit& hit) const {
  Point3 out;
  const Point3& n = hit.normal;
  if (Dot(n, sunDirection) >= 1e-5f && !Occluded(hit, ray.origin, sunDirection, kPtFar))
    out = out + Mul(EvaluateBrdf(hit, n, sunDirection, -ray.direction), sunColour);
  if (const std::vector<PtLight*>* lights = scene_->LightsAt(hit.position)) {
    for (const PtLight* light : *lights) out = out + light->Evaluate(*this, ray, hit);
  }
  return out;
}

void PtTracer::UpdateProgress() {
  if (totalWork <= 0) return;
  int finished = 0;
  {
    std::lock_guard lock(mutex_);
    finished = finishedTiles;
  }
  // Rounded down: 130 of 512 tiles give 25. The text, the bar and the message pump are served only
  // when this number changes.
  const int percentage = finished * 100 / totalWork;
  if (percentage == lastPercentage) return;
  if (progress) {
    progress->SetText(FillNumberPlaceholder(GetResString(kPathTracingText), percentage));
    progress->SetPos(percentage);
  }
  lastPercentage = percentage;
  if (progress) {
    // Pumped without the work lock, so the workers keep taking tiles meanwhile.
    progress->PumpMessages();
    if (progress->IsCancelled()) {
      // The workers finish the tiles they hold and find nothing more to do.
      std::lock_guard lock(mutex_);
      queue_.clear();
    }
  }
}

void PtTracer::TracePass() {
  if (!scene_ || failed) return;
  pass_ = CurrentPass();
  if (!pass_) return;
  const StageTimer timer(passSeconds);
  queue_.clear();
  for (const PtTileJob& job : jobs) queue_.push_back(&job);
  // The processors this process may run on (its affinity), as oneTBB counts them.
  int workers = processorCount > 0 ? processorCount : tbb::info::default_concurrency();
  workers = std::clamp(workers, 1, kMaxWorkers);
  try {
    // The pool is kept across passes and rebuilt only for another worker count. `initialize` makes
    // the arena here, so that a failure lands in this `try`.
    if (!pool_ || poolSize_ != workers) {
      pool_ = std::make_unique<Pool>(workers);
      pool_->arena.initialize();
      poolSize_ = workers;
    }
  } catch (const std::exception& error) {
    pool_.reset();
    failed = true;
    LogError("Path tracer: its %d workers cannot be started (%s); the render is abandoned", workers,
             error.what());
    return;
  }
  // One seed a pass; each tile draws from a generator of the pass's seed and its own index,
  // so the picture does not depend on which worker happens to take which tile.
  const uint32_t passSeed = static_cast<uint32_t>(seedCounter++);
  int started = 0;
  try {
    for (; started < workers; ++started) {
      {
        std::lock_guard lock(mutex_);
        // Counted before the job is queued: a quick worker could otherwise lower the count before
        // it was raised.
        ++running_;
      }
      pool_->arena.enqueue([this, passSeed] { WorkerLoop(passSeed); });
    }
  } catch (const std::exception& error) {
    {
      std::lock_guard lock(mutex_);
      --running_;  // the one that did not start
      // Workers already started find the queue empty and stop; the loop below still waits for
      // them, as they use this object.
      queue_.clear();
    }
    failed = true;
    LogError("Path tracer: worker %d of %d cannot be started (%s); the render is abandoned",
             started + 1, workers, error.what());
  }
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // The wait gives up the lock and ends after about 50 ms, so progress and cancelling are
      // handled on the calling thread while tiles are traced.
      if (finished_.wait_for(lock, std::chrono::milliseconds(50), [this] { return running_ == 0; }))
        break;
    }
    UpdateProgress();
  }
  // A failed or cancelled pass leaves the textures of the last complete pass in place.
  if (failed) return;
  if (progress && progress->IsCancelled()) return;
  CreateOutputTexture(false);
  CreateOutputTexture(true);
}

void PtTracer::WorkerLoop(uint32_t passSeed) {
  for (;;) {
    const PtTileJob* job = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) break;
      job = queue_.back();
      queue_.pop_back();
    }
    if (!job) break;
    std::seed_seq seeds{passSeed, static_cast<uint32_t>(job - jobs.data())};
    std::mt19937 generator(seeds);
    RenderTile(*job, generator);
  }
  std::lock_guard lock(mutex_);
  --running_;
  // Sent under the lock, so the waiting thread cannot see 0 and go on before this call has run.
  finished_.notify_all();
}

void PtTracer::CreateOutputTexture(bool specular) {
  gpu::Texture texture;
  gpu::View view;
  // Made in locals first: a failure keeps the former texture and view.
  if (!MakeHalfFloatTexture(specular ? specularHalves : diffuseHalves, width, height, texture,
                            view))
    return;
  (specular ? specularView : diffuseView) = std::move(view);
  (specular ? specularTexture : diffuseTexture) = std::move(texture);
}

bool MakeHalfFloatTexture(const std::vector<float>& pixels, int width, int height,
                          gpu::Texture& texture, gpu::View& view) {
  std::vector<uint16_t> halves(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) halves[i] = FloatToHalf(pixels[i]);
  return MakeHalfFloatTexture(halves, width, height, texture, view);
}

bool MakeHalfFloatTexture(const std::vector<uint16_t>& halves, int width, int height,
                          gpu::Texture& texture, gpu::View& view) {
  if (width < 1 || height < 1 || halves.size() < static_cast<size_t>(width) * height * 4)
    return false;
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR16G16B16A16Float;
  desc.width = static_cast<uint32_t>(width);
  desc.height = static_cast<uint32_t>(height);
  desc.bindings = gpu::kBindShaderResource;
  gpu::Status status = gpu::Status::kOk;
  texture = gpu::CreateTexture(desc, &status);
  if (!CheckGpuResult(status, "pt", __LINE__)) return false;
  gpu::WritePixels(texture, 0, 0, desc.width, desc.height,
                   std::as_bytes(std::span<const uint16_t>(halves)));
  view = gpu::View::Create(texture, gpu::ViewKind::kShaderResource, desc.format, &status);
  return CheckGpuResult(status, "pt", __LINE__);
}

void PtTracer::Denoise(float* pixels, size_t rowPitch, const float* albedo, const float* normals,
                       const float* depth) {
  const StageTimer timer(denoiseSeconds);
  if (!denoiser_.Ready()) denoiser_.Create(width, height);
  float* buffer = denoiser_.Buffer();
  if (!buffer) {
    LogMessage("Denoise error %s", "no buffer");
    return;
  }
  // The pitch is in bytes and may exceed the row: 100 pixels padded to 1792 bytes give a stride of
  // 448 floats, of which 400 are pixels.
  const size_t stride = rowPitch / sizeof(float);
  for (int y = 0; y < height; ++y) {
    const float* row = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      float* out = buffer + (static_cast<size_t>(y) * width + x) * 3;
      out[0] = row[x * 4];
      out[1] = row[x * 4 + 1];
      out[2] = row[x * 4 + 2];
    }
  }
  // Set on each call, so a guide left null here also clears that of the call before.
  denoiser_.SetGuides(albedo, normals, depth);
  std::string error;
  if (!denoiser_.Execute(&error)) {
    LogMessage("Denoise error %s", error.c_str());
    return;
  }
  // Reached only on success, so a failed filter leaves the caller's picture untouched. Alpha comes
  // back as 1 whatever it was.
  for (int y = 0; y < height; ++y) {
    float* row = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const float* in = buffer + (static_cast<size_t>(y) * width + x) * 3;
      row[x * 4] = in[0];
      row[x * 4 + 1] = in[1];
      row[x * 4 + 2] = in[2];
      row[x * 4 + 3] = 1.0f;
    }
  }
}

}  // namespace caldrix
