#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/gpu.h"
#include "render/pathtracer/integrator/denoiser.h"
#include "render/pathtracer/kernel/ptbsdf.h"
#include "render/pathtracer/kernel/ptpath.h"
#include "render/pathtracer/scene/ptscene.h"

// The path tracer of still pictures. It never replaces the rasteriser: each accumulated sample
// of a final render traces every pixel once on worker threads into a diffuse image (irradiance
// that the path-traced sun light multiplies by the rasterised albedo) and a specular image, and
// the averaged picture is denoised at the end. This is the integrator: it schedules tiles on
// workers, walks each path through the scene (scene/) with the kernel's steps (kernel/),
// reports progress, honours a cancel and denoises.

namespace caldrix {

class RenderPass;
class RenderProgress;

// One tile of the picture: pixels [x0, x1) x [y0, y1).
struct PtTileJob {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

// The sample count a path-traced render takes of its setting: 16 .. 256.
int PtSampleCount(int requested);
// Whether this machine can path-trace at all (Embree gives a device); asked once.
bool PtTracerAvailable();

class PtTracer {
 public:
  // `samples` is clamped to 16 .. 256.
  explicit PtTracer(int samples);
  ~PtTracer();
  PtTracer(const PtTracer&) = delete;
  PtTracer& operator=(const PtTracer&) = delete;

  // Start of a render of the current pass: size, active, progress, the scene built from the
  // design, the tiles and the denoiser. False when the progress reported a cancel or the
  // tracer cannot run (`failed`: no Embree device).
  bool Start(int width, int height, RenderProgress* progress);
  // The same with a scene made by the caller (committed), for tests and previews.
  void StartWithScene(int width, int height, std::unique_ptr<PtScene> scene,
                      RenderProgress* progress);

  // The two output images and the tile jobs (row by row, 32 x 32 pixels).
  void BuildTiles();
  // One sample of every pixel of the current pass on the tracer's workers (a pool that lives
  // as long as the tracer); the two textures are made anew unless the progress reported a
  // cancel. When the workers cannot be started, `failed` is set, an error logged and the
  // pass left untraced: the caller abandons the render. Waits in 50 ms slices, pumping the
  // progress in between.
  void TracePass();
  // Denoises RGBA float pixels (rows `rowPitch` bytes apart) in place, guided where given by
  // the first surfaces' albedo (RGB), normals (XYZ) and depth (one float), each packed at the
  // picture's size; a failure logs and leaves them.
  void Denoise(float* pixels, size_t rowPitch, const float* albedo = nullptr,
               const float* normals = nullptr, const float* depth = nullptr);

  // The radiance of one path; the ray and the record are changed.
  Point3 Trace(PtRay& ray, PtHit& hit, std::mt19937& generator) const;
  // Sun and local lights at a vertex whose offset shading point is the ray's origin.
  Point3 DirectLight(const PtRay& ray, const PtHit& hit) const;
  // The shadow test, with the rays' masks by the vertex's bounce.
  bool Occluded(const PtHit& hit, const Point3& origin, const Point3& direction,
                float distance) const;
  // Traces the pixels of one job (one sample each, more on smooth first hits of renders of
  // 128 samples or more).
  void RenderTile(const PtTileJob& job, std::mt19937& generator);

  // The camera ray through a pixel of the current pass.
  PtRay CameraRay(int x, int y) const;

  int width = 0;
  int height = 0;
  int samples = 64;
  float inverseSamples = 1.0f / 64.0f;
  bool active = false;
  RenderProgress* progress = nullptr;
  int lastPercentage = 0;
  // The seed of the next pass; every pass takes one.
  int seedCounter = 0;
  int finishedTiles = 0;
  int totalWork = 0;
  // Processors the workers use (0: the machine's count), at least 1 and at most 64.
  int processorCount = 0;
  // The instruction set asked of Embree (empty: the best the processor has).
  std::string embreeIsa;
  // Set when the tracer could not run (no Embree device, workers not started): the render
  // is abandoned and the error reported, never a partial picture.
  bool failed = false;
  // Wall seconds this tracer has spent building its scene, tracing its passes and denoising:
  // the render's log line and the benchmarks read them.
  double buildSeconds = 0.0;
  double passSeconds = 0.0;
  double denoiseSeconds = 0.0;
  // RGBA floats of the last pass, row by row.
  std::vector<float> diffuseImage;
  std::vector<float> specularImage;
  // The same as 16-bit floats, written by the workers beside the floats, so that the pass's
  // textures are made without a conversion on the waiting thread.
  std::vector<uint16_t> diffuseHalves;
  std::vector<uint16_t> specularHalves;
  std::vector<PtTileJob> jobs;
  // The last pass's images on the GPU (16-bit float RGBA).
  platform::gpu::Texture diffuseTexture;
  platform::gpu::Texture specularTexture;
  platform::gpu::View diffuseView;
  platform::gpu::View specularView;

  PtScene* Scene() const { return scene_.get(); }
  // The scene's environment, sun and sky as the tracer reads them from the current pass.
  Point3 sunDirection{0.0f, 1.0f, 0.0f};
  Point3 sunColour{1.0f, 1.0f, 1.0f};
  Point3 skyAmbient{0.0f, 0.0f, 0.0f};

 private:
  void UpdateProgress();
  void CreateOutputTexture(bool specular);
  void TakePassValues();

  struct Pool;
  // The tile loop of one worker: jobs taken from the end of the queue until it is empty.
  void WorkerLoop(uint32_t passSeed);

  std::unique_ptr<PtScene> scene_;
  std::unique_ptr<Pool> pool_;
  int poolSize_ = 0;
  const RenderPass* pass_ = nullptr;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<const PtTileJob*> queue_;
  int running_ = 0;
  Denoiser denoiser_;
};

// A shader-readable 16-bit float RGBA texture of `pixels` (four floats a pixel, row by row,
// `width` x `height`); false, with a log line, when the device refuses it.
bool MakeHalfFloatTexture(const std::vector<float>& pixels, int width, int height,
                          platform::gpu::Texture& texture, platform::gpu::View& view);
// The same of pixels already in 16-bit floats.
bool MakeHalfFloatTexture(const std::vector<uint16_t>& halves, int width, int height,
                          platform::gpu::Texture& texture, platform::gpu::View& view);

}  // namespace caldrix
