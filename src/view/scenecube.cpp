// The six 90-degree views around a point that a 360-degree picture is unfolded from.
#include "view/scenecube.h"

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/point3.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kStrSection = 6179;  // "Rendering section %d of %d..."
constexpr int kFaces = 6;
constexpr float kNear = 6.0f;
constexpr float kFar = 48000.0f;
// Six square views of 90 degrees cover every direction without gap or overlap.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
// Effects whose look depends on the picture's frame, so that neighbouring faces would not
// meet: bloom, the two effects after it, sun rays and the one after them.
constexpr uint32_t kFrameEffects = 0x008 | 0x010 | 0x400 | 0x800;
// The vignette and depth-of-field amounts among the pass's atmosphere values.
constexpr int kVignetteSlot = 8;
constexpr int kDepthOfFieldSlot = 14;

// One face's share of the capture's progress bar; the face's own texts are not shown, the
// section text is.
class FaceProgress : public RenderProgress {
 public:
  FaceProgress(RenderProgress& whole, int face) : whole_(whole), face_(face) {}
  bool IsCancelled() override { return whole_.IsCancelled(); }
  // Maps a face's 0 to 100 onto its sixth of the bar: face 2 at 50 gives (200 + 50) / 6 = 41, and
  // face 5 at 100 gives 100.
  void SetPos(int percent) override { whole_.SetPos((face_ * 100 + percent) / kFaces); }
  void PumpMessages() override { whole_.PumpMessages(); }

 private:
  RenderProgress& whole_;
  int face_;
};

// The automatic exposure off for the capture, as it was afterwards on every path.
class AutoExposureOff {
 public:
  // The old values are saved before they are cleared. Exposure that adapted from face to face
  // would leave shared edges unequally bright. Null settings make both constructor and destructor
  // do nothing.
  explicit AutoExposureOff(Settings* settings) : settings_(settings) {
    if (!settings_) return;
    on_ = settings_->AutoExp;
    decrement_ = settings_->AutoExpDec;
    increment_ = settings_->AutoExpInc;
    settings_->AutoExp = false;
    settings_->AutoExpDec = 0;
    settings_->AutoExpInc = 0;
  }
  ~AutoExposureOff() {
    if (!settings_) return;
    settings_->AutoExp = on_;
    settings_->AutoExpDec = decrement_;
    settings_->AutoExpInc = increment_;
  }
  // A copy would write the saved values back a second time, at the end of its own life.
  AutoExposureOff(const AutoExposureOff&) = delete;
  AutoExposureOff& operator=(const AutoExposureOff&) = delete;

 private:
  Settings* settings_;
  bool on_ = false;
  int32_t decrement_ = 0;
  int32_t increment_ = 0;
};

}  // namespace

// Each failed step returns early, and renderTargets_ is made last, so Render can take its presence
// as a sign that all the steps before it succeeded.
SceneCubeRenderer::SceneCubeRenderer(int faceSize) : faceSize_(faceSize) {
  const auto side = static_cast<uint32_t>(faceSize_);
  gpu::Status status =
      CreateTextureWithViews(gpu::Format::kR8G8B8A8UnormSrgb, side, side, &faceTexture_,
                             &faceTarget_, nullptr, nullptr, false, 0, nullptr, 0, 0);
  if (!CheckGpuResult(status, "scenecube", __LINE__)) return;
  // The faces are drawn one after another into the single flat target; this second texture only
  // receives the copies, one array slice for each face.
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR8G8B8A8UnormSrgb;
  desc.width = side;
  desc.height = side;
  desc.bindings = gpu::kBindShaderResource;
  desc.arraySize = kFaces;
  desc.cube = true;
  cubeTexture_ = gpu::CreateTexture(desc, &status);
  if (!CheckGpuResult(status, "scenecube", __LINE__)) return;
  cubeView_ = gpu::View::Create(cubeTexture_, gpu::ViewKind::kShaderResource, desc.format, &status);
  if (!CheckGpuResult(status, "scenecube", __LINE__)) return;
  renderTargets_ = std::make_unique<RenderTargetSet>(faceSize_, faceSize_, &faceTarget_, true);
}

SceneCubeRenderer::~SceneCubeRenderer() { Release(); }

void SceneCubeRenderer::Release() {
  // The set was built with a pointer to faceTarget_, so it goes before that view, and each view
  // goes before its texture.
  renderTargets_.reset();
  faceTarget_.Reset();
  faceTexture_.Reset();
  cubeView_.Reset();
  cubeTexture_.Reset();
}

// Draws the faces in turn and copies each into the cube. The cube is complete only when the result
// is true: a cancel or an error leaves the faces done so far in it.
bool SceneCubeRenderer::Render(const RenderPass& pass, RenderProgress* progress,
                               Settings* settings) {
  RenderDevice* device = Device();
  if (!IsReady() || !renderTargets_ || !device) return false;
  // A copy, so the changes for the capture do not reach the caller's pass.
  RenderPassOptions options = pass.options;
  options.passSwitches &= ~kFrameEffects;
  options.atmosphere[kVignetteSlot] = 0.0f;
  options.atmosphere[kDepthOfFieldSlot] = 0.0f;
  AutoExposureOff exposure(settings);
  RenderPass* before = CurrentPass();
  RenderPassScope previousPass;

  const auto side = static_cast<uint32_t>(faceSize_);
  // Four bytes per texel, in one buffer that all faces reuse. The cast makes the product size_t;
  // in 32 bits a side of 32768 would wrap to 0.
  std::vector<uint8_t> texels(static_cast<size_t>(side) * side * 4);
  Matrix projection;
  projection.SetPerspective(kQuarterTurn, 1.0f, kNear, kFar);
  for (int face = 0; face < kFaces; ++face) {
    if (progress) {
      if (progress->IsCancelled()) return false;
      // The placeholders are filled one after the other, the face counted from 1, so the first
      // face reads as section 1 of 6.
      progress->SetText(
          FillNumberPlaceholder(FillNumberPlaceholder(GetResString(kStrSection), face + 1), 6));
    }
    // A tour frame brings its own eye: the face turns about the origin.
    const Matrix view = CubeFaceView(faceDrawer_ ? Point3{} : pass.eye, face);
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderFinal;
    params.targetSet = renderTargets_.get();
    params.camera = {view, MatrixInverse(view)};
    params.projection = projection;
    params.fieldOfView = kQuarterTurn;
    params.nearPlane = kNear;
    params.farPlane = kFar;
    params.options = &options;
    RenderPass facePass(params);
    facePass.options = options;
    // The sky, north and time values are carried over one by one, so that the faces show the
    // caller's scene.
    facePass.skyStyle = pass.skyStyle;
    facePass.moonStyle = pass.moonStyle;
    facePass.northAngle = pass.northAngle;
    facePass.timeOfDay = pass.timeOfDay;
    facePass.renderPurpose = pass.renderPurpose;
    RenderPass::Apply(&facePass);
    bool drawn = false;
    // An installed face drawer takes the place of the device's own frame and gets the same target
    // and the same share of the progress.
    if (faceDrawer_) {
      if (progress) {
        FaceProgress faceProgress(*progress, face);
        drawn = faceDrawer_(*renderTargets_, &faceProgress);
      } else {
        drawn = faceDrawer_(*renderTargets_, nullptr);
      }
    } else if (progress) {
      FaceProgress faceProgress(*progress, face);
      drawn = device->RenderFrame(nullptr, 0, &faceProgress);
    } else {
      drawn = device->RenderFrame(nullptr, 0, nullptr);
    }
    // The face texture is unbound as a render target before its pixels are read.
    gpu::SetRenderTargets({}, nullptr);
    // This precedes the test of `drawn` because facePass ends with this iteration and must not
    // stay current, even after a failed draw.
    RenderPass::Apply(before);
    if (!drawn) return false;
    // Into its place in the cube, texel for texel.
    if (!gpu::ReadPixels(faceTarget_, 0, 0, side, side,
                         std::as_writable_bytes(std::span(texels))) ||
        !gpu::WriteLevel(cubeTexture_, 0, static_cast<uint32_t>(face),
                         std::as_bytes(std::span(texels)))) {
      LogError("Panorama: face %d could not be copied into the cube", face);
      return false;
    }
  }
  return true;
}

}  // namespace caldrix
