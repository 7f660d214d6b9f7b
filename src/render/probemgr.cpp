/*
 * Captures the surroundings of the eye into a cube, filters it for reflections and fades it in
 * over the capture shown before. ProbeMgr::Update drives this through `state`: six faces, mips,
 * prefilter, then a timed blend, one step per update when an earlier capture exists, otherwise all
 * in one update. `current_` takes the new capture, `previous_` holds the finished one and `blend_`
 * their mix; at the end the result is copied to the environment cube and the two probes swap.
 * GetEnvironment picks what a pass reflects, falling back to default cubes by time of day.
 */
#include "render/probemgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "persist/dayphase.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/shaders/post/blendshader2.h"
#include "render/shaders/post/calcspecularshader.h"
#include "render/textures/cubetex.h"
#include "render/textures/scratchimage.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr gpu::Format kProbeFormat = gpu::Format::kR11G11B10Float;
constexpr int kProbeFaces = 6;
// States 0 to 5 each render the face of that number and 6 makes the mips, so the prefilter comes
// at 7.
constexpr int kPrefilterStep = 7;
constexpr float kProbeBlendSeconds = 3.0f;
constexpr float kProbeSettleSeconds = 2.0f;
// Eye movements up to a foot never recapture; one that keeps changing the distance by more
// than an inch a frame is still moving.
constexpr float kProbeRecaptureDistance = 12.0f;
constexpr float kProbeStillDistance = 1.0f;
// In hours: 1e-5 is 0.036 seconds of the day, so practically any change of the time starts a new
// capture.
constexpr float kProbeHourTolerance = 1e-5f;
constexpr float kProbeNear = 1.0f;
constexpr float kProbeFar = 48000.0f;
// A quarter turn: with an aspect of 1, six such views meet edge to edge and cover every direction.
constexpr float kProbeFieldOfView = std::numbers::pi_v<float> / 2.0f;

// Probes, environment cube and filtered defaults share this description; equal format, size and
// mip count let CopyTextureLevels copy between them.
gpu::TextureDesc ProbeCubeDesc(int size, int mipCount, uint32_t bindings) {
  gpu::TextureDesc desc;
  desc.format = kProbeFormat;
  desc.width = desc.height = static_cast<uint32_t>(size);
  desc.bindings = bindings;
  desc.mipLevels = static_cast<uint32_t>(mipCount);
  desc.arraySize = kProbeFaces;
  desc.cube = true;
  return desc;
}

// A cube view handed to passes in the shape they take environments in.
std::unique_ptr<CubeTexture> WrapProbeView(std::shared_ptr<const gpu::View> view, int size,
                                           int mipCount) {
  auto cube = std::make_unique<CubeTexture>("", kCubeLoaded);
  cube->view = std::move(view);
  cube->width = cube->height = static_cast<uint32_t>(size);
  cube->mipCount = static_cast<uint32_t>(mipCount);
  return cube;
}

bool IsProbePass3D(const RenderPass& pass) {
  return pass.kind == kPassPerspective || pass.kind == kPassDepthOnly;
}

}  // namespace

Probe::Probe(int edge)
    : size(edge),
      mipCount(static_cast<int>(ScratchImage::FullMipCount(static_cast<uint32_t>(edge),
                                                           static_cast<uint32_t>(edge)))) {
  const gpu::TextureDesc desc =
      ProbeCubeDesc(size, mipCount, gpu::kBindRenderTarget | gpu::kBindShaderResource);
  gpu::Status status = gpu::Status::kOk;
  sourceCube = gpu::CreateTexture(desc, &status);
  if (!CheckGpuResult(status, "probemgr", __LINE__)) return;
  sourceView = gpu::View::Create(sourceCube, gpu::ViewKind::kShaderResource, kProbeFormat, &status);
  if (!CheckGpuResult(status, "probemgr", __LINE__)) return;
  for (int face = 0; face < kProbeFaces; ++face) {
    // Level 0 only: faces are drawn at full size, and the lower levels come from GenerateMips.
    sourceFaceTargets[static_cast<size_t>(face)] =
        gpu::View::CreateRange(sourceCube, gpu::ViewKind::kRenderTarget, kProbeFormat, 0, 1,
                               static_cast<uint32_t>(face), 1, &status);
    if (!CheckGpuResult(status, "probemgr", __LINE__)) return;
  }
  filteredCube = gpu::CreateTexture(desc, &status);
  if (!CheckGpuResult(status, "probemgr", __LINE__)) return;
  auto whole = std::make_shared<gpu::View>(
      gpu::View::Create(filteredCube, gpu::ViewKind::kShaderResource, kProbeFormat, &status));
  if (!CheckGpuResult(status, "probemgr", __LINE__)) return;
  filteredView = std::move(whole);
  for (int level = 0; level < mipCount; ++level) {
    for (int face = 0; face < kProbeFaces; ++face) {
      const auto l = static_cast<uint32_t>(level);
      const auto f = static_cast<uint32_t>(face);
      // Stored level by level with six faces each, so an entry is at level * 6 + face: level 2,
      // face 3 is entry 15. filteredFaceViews keeps the same order.
      filteredFaceTargets.push_back(gpu::View::CreateRange(
          filteredCube, gpu::ViewKind::kRenderTarget, kProbeFormat, l, 1, f, 1, &status));
      if (!CheckGpuResult(status, "probemgr", __LINE__)) return;
      filteredFaceViews.push_back(gpu::View::CreateRange(
          filteredCube, gpu::ViewKind::kShaderResource, kProbeFormat, l, 1, f, 1, &status));
      if (!CheckGpuResult(status, "probemgr", __LINE__)) return;
    }
  }
  // Set last: a texture or view that fails returns before this line, with the later members
  // unfilled.
  made = true;
}

// The three jobs can be asked for separately, so that ProbeMgr::RunStep can spread them over
// updates; a face of -1 draws none. The faces must all be drawn before the mips are made, and the
// mips before the prefilter, which is given the whole chain through sourceView.
void Probe::RenderFace(Probe& probe, const Point3& capturePoint, RenderTargetSet& targets,
                       const RenderPass& environment, int face, bool generateMips, bool prefilter) {
  RenderDevice* device = Device();
  if (!device || !probe.IsMade()) return;
  if (face >= 0 && face < kProbeFaces) {
    Matrix projection;
    projection.SetPerspective(kProbeFieldOfView, 1.0f, kProbeNear, kProbeFar);
    const Matrix view = CubeFaceView(capturePoint, face);
    RenderPassParams params;
    params.kind = kPassPerspective;
    // GetEnvironment answers this mask with the black cube, which keeps earlier captures out of
    // the new one.
    params.mask = kRenderProbe;
    params.targetSet = &targets;
    params.camera = {view, MatrixInverse(view)};
    params.projection = projection;
    params.fieldOfView = kProbeFieldOfView;
    params.nearPlane = kProbeNear;
    params.farPlane = kProbeFar;
    params.options = &environment.options;
    RenderPass facePass(params);
    // Time, sky styles and north come from the pass being drawn, so that the captured sky matches
    // the one it shows.
    facePass.timeOfDay = environment.timeOfDay;
    facePass.renderPurpose = environment.renderPurpose;
    facePass.skyStyle = environment.skyStyle;
    facePass.moonStyle = environment.moonStyle;
    facePass.northAngle = environment.northAngle;
    // The frame ends by copying its picture into the output view: the face itself.
    targets.outputView = &probe.sourceFaceTargets[static_cast<size_t>(face)];
    {
      RenderPassScope restore;
      RenderPass::Apply(&facePass);
      device->RenderFrame(nullptr, 0, nullptr);
      gpu::SetRenderTargets({}, nullptr);
    }
    // The target set is used again for the next face; a pointer left here would send a later frame
    // into this one.
    targets.outputView = nullptr;
  }
  if (generateMips) gpu::GenerateMips(probe.sourceCube);
  if (prefilter) {
    // Level 0 reflects as a mirror does: the rendered faces as they are, copied rather than
    // sampled again texel by texel (both cubes have one format and size); should the copy be
    // refused, the filter draws level 0 too.
    const int first = gpu::CopyTextureLevels(probe.filteredCube, probe.sourceCube, 1) ? 1 : 0;
    if (CalcSpecularShader* filter = GetCalcSpecularShader())
      filter->Prefilter(probe.filteredFaceTargets, probe.size, probe.mipCount, probe.sourceView,
                        probe.size, first);
  }
}

std::shared_ptr<const gpu::View> Probe::FilterFromCube(Probe& probe, const CubeTexture& cube) {
  CalcSpecularShader* filter = GetCalcSpecularShader();
  if (!probe.IsMade() || !filter || !cube.view || !*cube.view) return nullptr;
  // Takes a cube of the probe's own size and mip count, or a larger one with a complete mip chain:
  // for a probe of edge 128 with 8 levels, a cube of 256 needs 9. Anything else gives null.
  const bool same = cube.width == static_cast<uint32_t>(probe.size) &&
                    cube.mipCount == static_cast<uint32_t>(probe.mipCount);
  const bool larger = cube.width > static_cast<uint32_t>(probe.size) &&
                      cube.mipCount == ScratchImage::FullMipCount(cube.width, cube.width);
  if (!same && !larger) return nullptr;
  filter->Prefilter(probe.filteredFaceTargets, probe.size, probe.mipCount, *cube.view,
                    static_cast<int>(cube.width));
  gpu::Status status = gpu::Status::kOk;
  // The result moves to a texture of its own, because the probe's filtered cube is overwritten by
  // the next filtering and DefaultEnvironment's probe is a local.
  const gpu::Texture copy = gpu::CreateTexture(
      ProbeCubeDesc(probe.size, probe.mipCount, gpu::kBindShaderResource), &status);
  if (!CheckGpuResult(status, "probemgr", __LINE__)) return nullptr;
  auto view = std::make_shared<gpu::View>(
      gpu::View::Create(copy, gpu::ViewKind::kShaderResource, kProbeFormat, &status));
  if (!CheckGpuResult(status, "probemgr", __LINE__)) return nullptr;
  gpu::CopyTextureLevels(copy, probe.filteredCube);
  return view;
}

ProbeMgr::ProbeMgr(int edge, bool capable) : size(edge), capable_(capable) {
  // Nothing is allocated then: Update returns at once, and as `previous_` stays null
  // GetEnvironment never offers a capture.
  if (!capable_) return;
  renderTargets_ = std::make_unique<RenderTargetSet>(size, size, nullptr, false);
  current_ = std::make_unique<Probe>(size);
  blend_ = std::make_unique<Probe>(size);
  mipCount = current_->mipCount;
  gpu::Status status = gpu::Status::kOk;
  // Needs no render target binding, as Blend fills this cube by copying.
  environmentCube_ =
      gpu::CreateTexture(ProbeCubeDesc(size, mipCount, gpu::kBindShaderResource), &status);
  if (!CheckGpuResult(status, "probemgr", __LINE__)) return;
  auto view = std::make_shared<gpu::View>(
      gpu::View::Create(environmentCube_, gpu::ViewKind::kShaderResource, kProbeFormat, &status));
  if (!CheckGpuResult(status, "probemgr", __LINE__)) return;
  environment_ = WrapProbeView(std::move(view), size, mipCount);
  // Wraps the blend probe's own view, so what BlendCubes draws is shown without a copy.
  blending_ = WrapProbeView(blend_->filteredView, size, mipCount);
}

ProbeMgr::~ProbeMgr() = default;

// With `previous_` gone the next capture runs to its end in one update and appears without a fade.
// Until then passes get the default cubes.
void ProbeMgr::Release() {
  state = 0;
  previous_.reset();
}

// `previous_` is kept, so the old capture stays visible and the new one fades in over it. A
// finished capture goes to the waiting state; in any other state the capture starts again at face
// 0.
void ProbeMgr::RestartCapture() { state = state == kComplete ? kWaiting : 0; }

void ProbeMgr::Update() {
  RenderPass* pass = CurrentPass();
  if (!capable_ || !pass || !environment_ || !current_ || !current_->IsMade() ||
      (pass->options.passSwitches & kEffectProbes) == 0)
    return;
  const float now = GetRenderInputs().applicationTime;
  // A new hour or purpose makes the old picture wrong as a whole, so it is dropped rather than
  // faded from. Both are compared with what RunStep stored when the capture began.
  if (std::fabs(pass->timeOfDay - captureHour) >= kProbeHourTolerance ||
      pass->renderPurpose != capturePurpose) {
    Release();
  } else if (state != kBlending) {
    const Point3 offset = pass->eye - capturePoint;
    const float d = std::sqrt(Dot(offset, offset));
    if (state == kWaiting) {
      // Each change above an inch puts the recapture off to 2 seconds from now. lastDistance moves
      // only with such a change, so slow drift adds up: from 40, a distance of 40.6 passes as
      // still, but 41.2 does not.
      if (std::fabs(d - lastDistance) > kProbeStillDistance) {
        lastDistance = d;
        settleTime = now + kProbeSettleSeconds;
      } else if (now >= settleTime) {
        state = 0;
      }
    } else if (d > kProbeRecaptureDistance) {
      lastDistance = d;
      // An unfinished capture starts over from the new eye at once, since its faces show a place
      // already left; a finished one waits for the eye to settle.
      state = state == kComplete ? kWaiting : 0;
    }
  }
  if (state == kComplete || state == kWaiting) return;
  const bool hadPrevious = previous_ != nullptr;
  // Without a previous capture every step runs now, the last one completing it.
  for (int step = 0; step <= kBlending; ++step) {
    RunStep(*pass, hadPrevious, now);
    // With an earlier capture to show, the cost is spread: eight updates for faces, mips and
    // prefilter, then one blend per update until the fade ends.
    if (hadPrevious || state == kComplete) break;
  }
}

void ProbeMgr::RunStep(RenderPass& pass, bool hadPrevious, float now) {
  // Fixed at the first step: the eye may move during the following updates, but all six faces have
  // to be taken from one point.
  if (state == 0) {
    capturePoint = pass.eye;
    captureHour = pass.timeOfDay;
    capturePurpose = pass.renderPurpose;
  }
  if (state < kProbeFaces) {
    Probe::RenderFace(*current_, capturePoint, *renderTargets_, pass, state, false, false);
    ++state;
  } else if (state == kProbeFaces) {
    Probe::RenderFace(*current_, capturePoint, *renderTargets_, pass, -1, true, false);
    ++state;
  } else if (state == kPrefilterStep) {
    Probe::RenderFace(*current_, capturePoint, *renderTargets_, pass, -1, false, true);
    ++state;
    // The first blend follows in the same update, so that `blend_` holds a current picture before
    // GetEnvironment hands it out.
    blendStart = now;
    Blend(pass, hadPrevious, now);
  } else {
    Blend(pass, hadPrevious, now);
  }
}

void ProbeMgr::Blend(RenderPass& pass, bool hadPrevious, float now) {
  // Nothing shown before: the capture replaces it at once (t is 1 exactly, whatever the
  // clock's rounding makes of now - blend start).
  bool instant = !hadPrevious;
  if (!previous_) {
    previous_ = std::make_unique<Probe>(size);
    instant = true;
  }
  if (instant) blendStart = now - kProbeBlendSeconds;
  // A fade begun at 10.0 seconds is at 0.5 at 11.5 and complete at 13.0.
  const float t = instant ? 1.0f : (now - blendStart) / kProbeBlendSeconds;
  if (t < 0.99999f) {
    if (BlendShader2* blend = GetBlendShader2())
      blend->BlendCubes(blend_->filteredFaceTargets, previous_->filteredFaceViews,
                        current_->filteredFaceViews, std::max(t, 0.0f), size, size, mipCount);
    return;
  }
  // The environment cube is a texture of its own, so that the next capture can overwrite the
  // probes while passes still reflect this one.
  gpu::CopyTextureLevels(environmentCube_, current_->filteredCube);
  // The finished capture becomes the one the next fade starts from, and the probe it replaces is
  // reused for the next capture.
  std::swap(previous_, current_);
  state = kComplete;
  // `state` is already complete here, so the running pass gets the new environment cube instead of
  // the blend.
  pass.probe = GetEnvironment(pass);
}

const CubeTexture* ProbeMgr::GetEnvironment(const RenderPass& pass) {
  // Has to come before the test for a capture: face passes are perspective passes too and would
  // otherwise reflect the previous capture.
  if (pass.mask == kRenderProbe) return GetCubeTexture(kBlackCubePath, 0);
  if (pass.mask == kRenderPreviewFirst) return GetCubeTexture(kPreviewCubePath, 0);
  if (previous_ && IsProbePass3D(pass) && (pass.options.passSwitches & kEffectProbes) != 0)
    return state == kBlending ? blending_.get() : environment_.get();
  Settings* settings = Settings::Global();
  const float hour = settings ? settings->MapHourToSunTimes(pass.timeOfDay) : pass.timeOfDay;
  // Whole hour from 0 to 23: 14.7 gives 14. An hour that is not finite gives 23, as converting it
  // to int would be undefined.
  const int whole = std::isfinite(hour) ? std::clamp(static_cast<int>(hour), 0, 23) : 23;
  const int phase = HourPhase(whole);
  // Phases 0 and 4 take the sunrise cube, phase 5 the night cube and the others the day cube.
  return DefaultEnvironment(phase == 0 || phase == 4 ? 2 : phase == 5 ? 1 : 0);
}

// Gives the filtered cube once there is one, and until then the cube as loaded, which may be null.
const CubeTexture* ProbeMgr::DefaultEnvironment(int index) {
  static constexpr const char* kPaths[] = {kDefaultEnvironmentDay, kDefaultEnvironmentNight,
                                           kDefaultEnvironmentSunrise};
  const auto i = static_cast<size_t>(index);
  if (defaults_[i]) return defaults_[i].get();
  CubeTexture* loaded = GetCubeTexture(kPaths[i], kCubeToFloat);
  // Filtering draws: never in the middle of another frame's shaders or of another filtering
  // (the temporary passes they make ask for an environment too).
  const RenderDevice* device = Device();
  if (!capable_ || defaultsTried_[i] || !loaded || !device || device->passGuard || filtering_)
    return loaded;
  // Marked before the work, so a filtering that fails is not repeated on every call. When the test
  // above turns the call away because a frame is being drawn, the mark stays unset and a later
  // call tries again.
  defaultsTried_[i] = true;
  filtering_ = true;
  Probe filter(size);
  if (std::shared_ptr<const gpu::View> view = Probe::FilterFromCube(filter, *loaded))
    defaults_[i] = WrapProbeView(std::move(view), size, filter.mipCount);
  filtering_ = false;
  return defaults_[i] ? defaults_[i].get() : loaded;
}

// Unlike RestartProbeCapture this also drops the capture being shown. Both do nothing without a
// device or probe manager.
void ReleaseEnvironmentProbes() {
  if (RenderDevice* device = Device(); device && device->probeMgr) device->probeMgr->Release();
}

void RestartProbeCapture() {
  if (RenderDevice* device = Device(); device && device->probeMgr)
    device->probeMgr->RestartCapture();
}

}  // namespace caldrix
