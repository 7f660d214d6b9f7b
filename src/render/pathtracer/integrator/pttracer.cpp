#include "render/pathtracer/integrator/pttracer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <thread>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/framerender.h"
#include "render/textures/pictureops.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr int kTile = 32;
constexpr int kMinSamples = 16;
constexpr int kMaxSamples = 256;
constexpr int kMaxWorkers = 64;
constexpr int kLastVertex = 5;
constexpr int kRouletteVertex = 3;
constexpr float kSurfaceOffset = 0.01f;
constexpr float kInversePi = 0.31830987f;
constexpr uint32_t kPathTracingText = 10615;

Point3 Mul(const Point3& a, const Point3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Point3 Normalized(Point3 v) {
  v.Normalize();
  return v;
}

Point3 Fresnel(const Point3& f0, float c) {
  const float fc = std::pow(1.0f - c, 5.0f);
  return {f0.x + (1.0f - f0.x) * fc, f0.y + (1.0f - f0.y) * fc, f0.z + (1.0f - f0.z) * fc};
}

Point3 ToVector(const float v[3]) { return {v[0], v[1], v[2]}; }

}  // namespace

float PtUniform(std::mt19937& generator) {
  return static_cast<float>(static_cast<double>(generator()) * (1.0 / 4294967296.0) * 0.99999);
}

float PtLuminance(const Point3& c) { return 0.212656f * c.x + 0.715158f * c.y + 0.072186f * c.z; }

int PtSampleCount(int requested) { return std::clamp(requested, kMinSamples, kMaxSamples); }

// ---- BSDF.

Point3 EvaluateBrdf(const PtHit& hit, const Point3& n, const Point3& l, const Point3& v) {
  float a = Dot(n, l);
  float b = Dot(n, v);
  if (a < 1e-5f || b < 1e-5f) return {};
  a = std::min(a, 1.0f);
  b = std::min(b, 1.0f);
  const Point3 h = Normalized(l + v);
  const float nh = std::clamp(Dot(n, h), 0.0f, 1.0f);
  const float lh = std::clamp(Dot(l, h), 0.0f, 1.0f);
  const Point3 f = Fresnel(hit.f0, lh);
  const float a2 = hit.alphaSquared;
  const float denominator = (a2 - 1.0f) * nh * nh + 1.0f;
  const float d = a2 / (kPiF * denominator * denominator);
  const float vis =
      0.5f / (b * std::sqrt(a * a * (1.0f - a2) + a2) + a * std::sqrt(b * b * (1.0f - a2) + a2));
  const float specular = vis * d * a;
  const float diffuse = a / kPiF;
  return {(1.0f - f.x) * diffuse * hit.diffuseColour.x + f.x * specular,
          (1.0f - f.y) * diffuse * hit.diffuseColour.y + f.y * specular,
          (1.0f - f.z) * diffuse * hit.diffuseColour.z + f.z * specular};
}

Point3 SampleGgxVisibleNormal(const PtHit& hit, const Point3& wo, float u1, float u2) {
  const float alpha = hit.alpha;
  const Point3 vh = Normalized({alpha * wo.x, alpha * wo.y, wo.z});
  const float lengthSquared = vh.x * vh.x + vh.y * vh.y;
  const Point3 t1 = lengthSquared > 0.0f
                        ? Point3{-vh.y, vh.x, 0.0f} * (1.0f / std::sqrt(lengthSquared))
                        : Point3{1.0f, 0.0f, 0.0f};
  const Point3 t2 = Cross(vh, t1);
  const float r = std::sqrt(u1);
  const float phi = 2.0f * kPiF * u2;
  const float p1 = r * std::cos(phi);
  float p2 = r * std::sin(phi);
  const float s = 0.5f * (1.0f + vh.z);
  p2 = (1.0f - s) * std::sqrt(1.0f - p1 * p1) + s * p2;
  const Point3 nh = t1 * p1 + t2 * p2 + vh * std::sqrt(std::max(0.0f, 1.0f - p1 * p1 - p2 * p2));
  return Normalized({alpha * nh.x, alpha * nh.y, std::max(0.0f, nh.z)});
}

Point3 SampleSpecular(const PtHit& hit, const Point3& wo, Point3& weight, std::mt19937& generator) {
  Point3 h{0.0f, 0.0f, 1.0f};
  if (hit.roughness > 0.01f) {
    const float a = PtUniform(generator);
    const float b = PtUniform(generator);
    h = SampleGgxVisibleNormal(hit, wo, b, a);
  }
  const Point3 in = -wo;
  const Point3 wi = in - h * (2.0f * Dot(in, h));
  const float c = std::clamp(Dot(h, wi), 1e-5f, 1.0f);
  const Point3 f = Fresnel(hit.f0, c);
  const float a2 = hit.alphaSquared;
  auto g1 = [a2](float z) {
    return 2.0f / (1.0f + std::sqrt(((1.0f - z * z) * a2 + z * z) / (z * z)));
  };
  const float gOut = g1(std::clamp(wo.z, 1e-5f, 1.0f));
  const float gIn = g1(std::clamp(wi.z, 1e-5f, 1.0f));
  const float g = gIn / (gIn + gOut - gIn * gOut);
  weight = f * g;
  return wi;
}

bool SampleBsdf(const PtHit& hit, const Point3& wo, Point3& direction, Point3& weight,
                std::mt19937& generator) {
  const Point3& n = hit.normal;
  if (Dot(n, wo) < 1e-5f) return false;
  const Point3 axis =
      std::fabs(n.z) >= 0.999999f ? Point3{1.0f, 0.0f, 0.0f} : Point3{0.0f, 0.0f, 1.0f};
  const Point3 tangent = Normalized(Cross(axis, n));
  const Point3 bitangent = Cross(n, tangent);
  const Point3 local{Dot(tangent, wo), Dot(bitangent, wo), Dot(n, wo)};
  weight = {1.0f, 1.0f, 1.0f};
  Point3 out;
  if (!hit.diffuseLobe) {
    out = SampleSpecular(hit, local, weight, generator);
  } else {
    const float u1 = PtUniform(generator);
    const float u2 = PtUniform(generator);
    const float phi = 2.0f * kPiF * u1;
    const float r = std::sqrt(u2);
    out = {r * std::cos(phi), r * std::sin(phi), std::sqrt(std::max(0.0f, 1.0f - u2))};
    weight = hit.diffuseColour;
    const float a = PtUniform(generator);
    const float b = PtUniform(generator);
    const Point3 h = SampleGgxVisibleNormal(hit, local, b, a);
    const float c = std::clamp(Dot(h, local), 1e-5f, 1.0f);
    const Point3 f = Fresnel(hit.f0, c);
    weight = {weight.x * (1.0f - f.x), weight.y * (1.0f - f.y), weight.z * (1.0f - f.z)};
  }
  if (PtLuminance(weight) < 1e-5f) return false;
  direction = Normalized(tangent * out.x + bitangent * out.y + n * out.z);
  return Dot(direction, n) >= 1e-5f;
}

// ---- Lights.

Point3 PtPsLight::Evaluate(const PtTracer& tracer, const PtRay& ray, const PtHit& hit) const {
  const Point3& p = ray.origin;
  const Point3& n = hit.normal;
  Point3 l = emitter_.position - p;
  const float d = l.Normalize();
  if (d == 0.0f || Dot(n, l) < 1e-5f) return {};
  float f = PtWindowedFalloff(d, inverseRangeSquared_);
  if (f < 0.001f) return {};
  if (emitter_.kind == 1) {
    const float cone = std::clamp(
        Dot(-emitter_.direction, l) * emitter_.coneScale + emitter_.coneBias, 0.0f, 1.0f);
    f *= cone * cone;
  } else if (emitter_.profile) {
    const float angle = std::acos(std::clamp(Dot(-l, emitter_.forward), -1.0f, 1.0f));
    f *= emitter_.profile->SampleR(angle / kPiF, 0.0f);
  }
  if (f < 0.001f) return {};
  if (emitter_.shadows && tracer.Occluded(hit, p, l, d)) return {};
  return Mul(EvaluateBrdf(hit, n, l, -ray.direction), emitter_.colour) * f;
}

// ---- Tracer.

PtTracer::PtTracer(int requested)
    : samples(PtSampleCount(requested)), inverseSamples(1.0f / static_cast<float>(samples)) {}

PtTracer::~PtTracer() {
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
  Point3 sun = ToVector(c.sunDirection);
  if (!std::isfinite(sun.x) || !std::isfinite(sun.y) || !std::isfinite(sun.z) ||
      sun.Normalize() == 0.0f)
    sun = {0.0f, 1.0f, 0.0f};
  sunDirection = sun;
  sunColour = Mul(ToVector(c.colour1), ToVector(c.lightColour)) * c.sunFactor;
  skyAmbient = ToVector(c.colour2) * c.ambientScale;
}

bool PtTracer::Start(int w, int h, RenderProgress* report) {
  width = w;
  height = h;
  active = true;
  progress = report;
  TakePassValues();
  scene_ = std::make_unique<PtScene>();
  const bool built = scene_->Build(progress);
  BuildTiles();
  if (!denoiser_.Create(width, height)) LogMessage("Denoise error %s", "no buffer");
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

void PtTracer::BuildTiles() {
  const size_t pixels = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0);
  diffuseImage.assign(pixels * 4, 0.0f);
  specularImage.assign(pixels * 4, 0.0f);
  jobs.clear();
  for (int y0 = 0; y0 < height; y0 += kTile)
    for (int x0 = 0; x0 < width; x0 += kTile)
      jobs.push_back({x0, y0, std::min(x0 + kTile, width), std::min(y0 + kTile, height)});
  totalWork = static_cast<int>(jobs.size()) * samples;
}

PtRay PtTracer::CameraRay(int x, int y) const {
  PtRay ray;
  if (!pass_) return ray;
  const PassViewport& v = pass_->viewport;
  const float depthRange = v.maxDepth - v.minDepth;
  const Point3 ndc{(static_cast<float>(x) - v.x) * 2.0f / v.width - 1.0f,
                   1.0f - (static_cast<float>(y) - v.y) * 2.0f / v.height,
                   depthRange != 0.0f ? (1.0f - v.minDepth) / depthRange : 1.0f};
  Point3 far;
  pass_->inverseViewProjection.TransformCoord(far, ndc);
  const Point3 d = far - pass_->eye;
  const double length = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                                  static_cast<double>(d.z) * d.z);
  ray.origin = pass_->eye;
  ray.direction = d;
  if (length != 0.0) {
    ray.direction = {static_cast<float>(d.x / length), static_cast<float>(d.y / length),
                     static_cast<float>(d.z / length)};
  }
  ray.nearDistance = 0.0f;
  ray.farDistance = kPtFar;
  return ray;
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
        if (count == 1 && hit.hit && samples >= 128 && hit.firstHitRoughness <= 0.5f) {
          const float r = hit.firstHitRoughness;
          count = r < 0.1f   ? 200
                  : r < 0.2f ? 150
                  : r < 0.3f ? 100
                  : r < 0.4f ? 50
                  : r < 0.5f ? 25
                             : 1;
          weight = 1.0f / static_cast<float>(count);
        }
        if (hit.firstBounceDiffuse) {
          diffuse = diffuse + radiance;
        } else {
          specular = specular + radiance;
        }
      }
      const size_t at = (static_cast<size_t>(y) * width + x) * 4;
      diffuseImage[at] = diffuse.x * weight;
      diffuseImage[at + 1] = diffuse.y * weight;
      diffuseImage[at + 2] = diffuse.z * weight;
      diffuseImage[at + 3] = 1.0f;
      specularImage[at] = specular.x * weight;
      specularImage[at + 1] = specular.y * weight;
      specularImage[at + 2] = specular.z * weight;
      specularImage[at + 3] = 1.0f;
    }
  }
  std::lock_guard lock(mutex_);
  ++finishedTiles;
}

Point3 PtTracer::Trace(PtRay& ray, PtHit& hit, std::mt19937& generator) const {
  Point3 throughput{1.0f, 1.0f, 1.0f};
  Point3 radiance;
  for (int i = 0;;) {
    hit.bounceIndex = i;
    scene_->Intersect(ray, hit);
    if (!hit.hit) {
      if (hit.diffuseLobe) {
        radiance = radiance + Mul(throughput, skyAmbient) * kInversePi;
      } else {
        Point3 d = ray.direction;
        d.y = std::max(d.y, 0.001f);
        d.Normalize();
        const Float4 sky = SampleEnvironmentCube(scene_->environment, d);
        radiance = radiance + Mul(throughput, {sky.x, sky.y, sky.z});
      }
      return radiance;
    }
    ray.origin = hit.position + hit.normal * kSurfaceOffset;
    if (i == 0) {
      hit.firstHitRoughness = hit.roughness;
    } else {
      radiance = radiance + Mul(throughput, DirectLight(ray, hit)) + Mul(throughput, hit.emission);
      if (i == kLastVertex) return radiance;
      if (i >= kRouletteVertex) {
        const float p = std::clamp(PtLuminance(throughput), 0.01f, 0.95f);
        if (p < PtUniform(generator)) return radiance;
        throughput = throughput * (1.0f / p);
      }
    }
    if (!hit.mirror) {
      const float c = std::clamp(Dot(-ray.direction, hit.normal), 1e-5f, 1.0f);
      const float fs = PtLuminance(hit.f0);
      const float f = std::clamp(std::pow(1.0f - c, 5.0f) * (1.0f - fs) + fs, 0.0f, 1.0f);
      const float p = std::clamp(
          f / std::max(1e-4f, f + (1.0f - f) * PtLuminance(hit.diffuseColour)), 0.1f, 0.9f);
      if (p <= PtUniform(generator)) {
        hit.diffuseLobe = true;
        throughput = throughput * (1.0f / (1.0f - p));
      } else {
        throughput = throughput * (1.0f / p);
      }
    }
    if (i == 0) {
      hit.firstBounceDiffuse = hit.diffuseLobe;
      if (hit.diffuseLobe) {
        // The rasteriser multiplies the diffuse image by the surface's own albedo.
        const float m = hit.metalness;
        hit.albedo = {1.0f, 1.0f, 1.0f};
        hit.diffuseColour = {1.0f - m, 1.0f - m, 1.0f - m};
        const float f0 = 0.04f + 0.96f * m;
        hit.f0 = {f0, f0, f0};
      }
    }
    Point3 direction;
    Point3 weight;
    if (!SampleBsdf(hit, -ray.direction, direction, weight, generator)) return radiance;
    ray.direction = direction;
    throughput = Mul(throughput, weight);
    ++i;
    ray.nearDistance = 0.0f;
    ray.farDistance = kPtFar;
    if (i > kLastVertex) return radiance;
  }
}

bool PtTracer::Occluded(const PtHit& hit, const Point3& origin, const Point3& direction,
                        float distance) const {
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
  const int percentage = finishedTiles * 100 / totalWork;
  if (percentage == lastPercentage) return;
  if (progress) {
    progress->SetText(FillNumberPlaceholder(GetResString(kPathTracingText), percentage));
    progress->SetPos(percentage);
  }
  lastPercentage = percentage;
  if (progress) {
    progress->PumpMessages();
    // The workers finish the tiles they hold and find nothing more to do.
    if (progress->IsCancelled()) queue_.clear();
  }
}

void PtTracer::TracePass() {
  if (!scene_) return;
  pass_ = CurrentPass();
  if (!pass_) return;
  queue_.clear();
  for (const PtTileJob& job : jobs) queue_.push_back(&job);
  int workers =
      processorCount > 0 ? processorCount : static_cast<int>(std::thread::hardware_concurrency());
  workers = std::clamp(workers, 1, kMaxWorkers);
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(workers));
  {
    std::lock_guard lock(mutex_);
    running_ = workers;
  }
  for (int i = 0; i < workers; ++i) {
    const int seed = seedCounter++;
    threads.emplace_back([this, seed] {
      std::mt19937 generator(static_cast<std::mt19937::result_type>(seed));
      for (;;) {
        const PtTileJob* job = nullptr;
        {
          std::lock_guard lock(mutex_);
          if (queue_.empty()) break;
          job = queue_.back();
          queue_.pop_back();
        }
        if (!job) break;
        RenderTile(*job, generator);
      }
      std::lock_guard lock(mutex_);
      --running_;
      finished_.notify_all();
    });
  }
  {
    std::unique_lock lock(mutex_);
    while (running_ > 0) {
      if (!finished_.wait_for(lock, std::chrono::milliseconds(50),
                              [this] { return running_ == 0; }))
        UpdateProgress();
    }
  }
  for (std::thread& thread : threads) thread.join();
  if (progress && progress->IsCancelled()) return;
  CreateOutputTexture(false);
  CreateOutputTexture(true);
}

void PtTracer::CreateOutputTexture(bool specular) {
  gpu::Texture texture;
  gpu::View view;
  if (!MakeHalfFloatTexture(specular ? specularImage : diffuseImage, width, height, texture, view))
    return;
  (specular ? specularView : diffuseView) = std::move(view);
  (specular ? specularTexture : diffuseTexture) = std::move(texture);
}

bool MakeHalfFloatTexture(const std::vector<float>& pixels, int width, int height,
                          gpu::Texture& texture, gpu::View& view) {
  if (width < 1 || height < 1) return false;
  std::vector<uint16_t> halves(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) halves[i] = FloatToHalf(pixels[i]);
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

void PtTracer::Denoise(float* pixels, size_t rowPitch, const float* albedo, const float* normals) {
  if (!denoiser_.Ready()) denoiser_.Create(width, height);
  float* buffer = denoiser_.Buffer();
  if (!buffer) {
    LogMessage("Denoise error %s", "no buffer");
    return;
  }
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
  denoiser_.SetGuides(albedo, normals);
  std::string error;
  if (!denoiser_.Execute(&error)) {
    LogMessage("Denoise error %s", error.c_str());
    return;
  }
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
