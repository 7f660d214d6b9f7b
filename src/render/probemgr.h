#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/point3.h"
#include "platform/gpu.h"

namespace caldrix {

class CubeTexture;
class RenderPass;
class RenderTargetSet;

// The edge of the probes' cube faces in texels.
inline constexpr int kProbeSize = 512;
// The same on the software device. Mesa's rasterizer shades on the processors: a capture (six
// faces of the whole scene, the mips and the prefilter) runs whenever the hour changes, and at
// 256 it still cost about as much as the 640 x 480 frame it serves; at 128 it costs well under
// half of that, and a reflection is the only thing it blurs.
inline constexpr int kSoftwareProbeSize = 128;
// The default environments, chosen by the hour when nothing was captured.
inline constexpr const char* kDefaultEnvironmentDay = "data\\sky\\default_env_day.dds";
inline constexpr const char* kDefaultEnvironmentNight = "data\\sky\\default_env_night.dds";
inline constexpr const char* kDefaultEnvironmentSunrise = "data\\sky\\default_env_sunrise.dds";

// One environment capture: the six rendered faces (`source`, with a mip chain the device
// generates) and their prefiltered copy (`filtered`, each level for a rougher reflection),
// both R11G11B10 float cubes with the full mip chain. Views of one level and face are kept
// at index face + 6 x level.
struct Probe {
  explicit Probe(int size);
  // Whether every texture and view was made.
  bool IsMade() const { return made; }

  // Renders face `face` (0..5, or -1 for none) of the scene around `capturePoint` into the
  // source cube with the environment of `environment` (its options, hour, purpose and sky),
  // drawn in `targets` (the probe's size); then, when asked, generates the source's mip
  // chain and prefilters it into the filtered cube. The current pass is current again
  // afterwards.
  static void RenderFace(Probe& probe, const Point3& capturePoint, RenderTargetSet& targets,
                         const RenderPass& environment, int face, bool generateMips,
                         bool prefilter);
  // Prefilters a loaded cube map of the probe's size and level count (or a larger one with a
  // complete mip chain, the defaults on the software device's smaller probes) through the
  // probe into a new cube of its own, whose view is returned (the view keeps the cube); none
  // when the cube does not fit the probe.
  static std::shared_ptr<const platform::gpu::View> FilterFromCube(Probe& probe,
                                                                   const CubeTexture& cube);

  int size = 0;
  int mipCount = 0;
  bool made = false;
  platform::gpu::Texture filteredCube;
  std::shared_ptr<const platform::gpu::View> filteredView;
  std::vector<platform::gpu::View> filteredFaceTargets;
  std::vector<platform::gpu::View> filteredFaceViews;
  platform::gpu::Texture sourceCube;
  platform::gpu::View sourceView;
  std::array<platform::gpu::View, 6> sourceFaceTargets;
};

// Gives every pass the environment cube it reflects: a capture of the scene around the eye,
// prefiltered for glossy reflection and blended in over three seconds, while the pass's
// render features have probes on; otherwise (and before the first capture) the default map
// of the hour. Owned by the render device; UI thread, inside the render of a frame.
class ProbeMgr {
 public:
  // Capture states: waiting for the eye to settle, the steps, complete.
  static constexpr int kWaiting = -1;
  static constexpr int kBlending = 8;
  static constexpr int kComplete = 9;

  // `capable`: the device renders probes (else nothing is captured, nothing held on the GPU
  // and the default maps are handed out unfiltered).
  ProbeMgr(int size, bool capable);
  ~ProbeMgr();
  ProbeMgr(const ProbeMgr&) = delete;
  ProbeMgr& operator=(const ProbeMgr&) = delete;

  // The capture step of one frame for the current pass, on the application's real-time clock
  // (`RenderInputs::applicationTime`). The first capture takes one frame; later ones take a
  // face a frame, then the mips, the prefilter, and a three-second blend. A new hour or render
  // purpose starts again; an eye that moved more than a foot recaptures once it has rested
  // for two seconds.
  void Update();
  // The cube `pass` reflects: the black cube inside a capture, the preview cube in previews,
  // the capture in 3D passes with probes on, else the default map of the pass's hour.
  const CubeTexture* GetEnvironment(const RenderPass& pass);
  // Drops the captures: the next update captures the whole probe at once.
  void Release();
  // After a change of the design or its light: a complete capture waits for the eye to
  // settle and is taken again, any other restarts.
  void RestartCapture();

  bool HasPrevious() const { return previous_ != nullptr; }

  int state = 0;
  float blendStart = 0.0f;
  int size = kProbeSize;
  int mipCount = 0;
  float settleTime = 0.0f;
  Point3 capturePoint{9999999.0f, 0.0f, 0.0f};
  float captureHour = -1.0f;
  int capturePurpose = -1;
  float lastDistance = 0.0f;

 private:
  void RunStep(RenderPass& pass, bool hadPrevious, float now);
  void Blend(RenderPass& pass, bool hadPrevious, float now);
  const CubeTexture* DefaultEnvironment(int index);

  bool capable_ = false;
  std::unique_ptr<RenderTargetSet> renderTargets_;
  std::unique_ptr<Probe> previous_;
  std::unique_ptr<Probe> current_;
  std::unique_ptr<Probe> blend_;
  platform::gpu::Texture environmentCube_;
  std::unique_ptr<CubeTexture> environment_;  // the completed capture, a view of the above
  std::unique_ptr<CubeTexture> blending_;     // the blend probe while a blend runs
  // The prefiltered default maps (day, night, sunrise) once loaded; none where the loaded map
  // does not fit the probes (the cache's own map is used then).
  std::array<std::unique_ptr<CubeTexture>, 3> defaults_;
  std::array<bool, 3> defaultsTried_{};
  bool filtering_ = false;
};

// The render device's probe manager dropping its captures (a design reset, closed or
// started, the walkthrough switched, a movie recording ended, the environment changed), and
// restarting its capture (a change of the design or its light). Nothing without a device.
void ReleaseEnvironmentProbes();
void RestartProbeCapture();

}  // namespace caldrix
