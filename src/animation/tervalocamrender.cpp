// Drawing a camera tour as pictures: one frame of its frame list with its transition and
// caption, and the still view from one stop.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "animation/tervalocam.h"
#include "animation/tourtransition.h"
#include "foundation/math/angles.h"
#include "panels/panelhost.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/framerender.h"
#include "render/probemgr.h"
#include "render/shaders/post/posteffects.h"
#include "render/textures/imagefiles.h"
#include "render/textures/texutils.h"
#include "scene/scene.h"
#include "view/view.h"

namespace caldrix {

namespace {

// The items of one tour frame: its caption (unless left out) and the design.
class TervaloCamItems final : public RenderItems {
 public:
  TervaloCamItems(TervaloCam& tour, int32_t caption) : tour_(tour), caption_(caption) {}
  void Queue() override {
    // 0 stands for no caption here, which is what RenderFrame passes when a frame has none to
    // show.
    if (caption_ > 0) tour_.DrawCaption(caption_);
    PanelHost* host = GetPanelHost();
    if (Scene* scene = host ? host->GetScene() : nullptr) scene->Draw();
  }

 private:
  TervaloCam& tour_;
  int32_t caption_;
};

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr uint32_t kPointViewMask = kRenderCapture;
constexpr uint32_t kGroundPickMask = 0x10000;
// The preview strip's pass: the capture mode of the options, the switches it keeps of
// "RenderToFileType", its near and far planes.
constexpr int32_t kPreviewViewMode = 4;
// Keeps bits 0 and 8 of the option and drops the others: 0x113 becomes 0x101.
constexpr uint32_t kPreviewSwitchMask = 0x101;
constexpr float kPreviewNear = 6.0f;
constexpr float kPreviewFar = 48000.0f;

// A 3D pass of the current pass's projection on `targets`, looking through `view`.
RenderPassParams FramePass(const RenderPass& current, TransitionTargets& targets,
                           const Matrix& view, uint32_t mask, const RenderPassOptions& options) {
  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = mask;
  params.targetSet = targets.set;
  params.camera.view = view;
  params.camera.world = MatrixInverse(view);
  params.projection = current.projection;
  params.fieldOfView = current.fieldOfView;
  params.nearPlane = current.nearPlane;
  params.farPlane = current.farPlane;
  // Only the address is stored, so the caller's options must outlive the use of the returned
  // params.
  params.options = &options;
  return params;
}

// The camera of a frame: its eye towards its target, or its eye looking through the current
// pass's rotation.
Matrix FrameView(const TourFrame& frame, const RenderPass& current, bool faceCamera) {
  Matrix view;
  if (!faceCamera) {
    view.SetLookAt(frame.eye, frame.target, {0.0f, 1.0f, 0.0f});
    return view;
  }
  Matrix rotation = current.view;
  // Clearing the translation row leaves the pure rotation. The eye is then moved to the origin
  // first and the rotation applied after it; in the other order the eye's offset would not be
  // rotated with the scene.
  rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
  view.Translate({-frame.eye.x, -frame.eye.y, -frame.eye.z});
  view.Multiply(rotation);
  return view;
}

// A pass of `params` that sees the design as `current` does: its sky, moon, north, purpose
// and the environment of `hour`.
void SetUpLike(RenderPass& pass, const RenderPassParams& params, const RenderPass& current,
               float hour) {
  // Setup comes first so that it cannot overwrite the values copied below.
  pass.Setup(params);
  pass.timeOfDay = hour;
  pass.skyStyle = current.skyStyle;
  pass.moonStyle = current.moonStyle;
  pass.northAngle = current.northAngle;
  pass.renderPurpose = current.renderPurpose;
  RenderDevice* device = Device();
  // Looked up last because it takes the pass itself, which by now has the hour and sky it should
  // match.
  if (device && device->probeMgr && pass.probe) pass.probe = device->probeMgr->GetEnvironment(pass);
}

// Renders `items` through a pass of `params` set up like `current`, leaving the pass current
// before in place.
bool RenderThrough(const RenderPassParams& params, const RenderPass& current, float hour,
                   RenderItems& items, RenderProgress* progress) {
  RenderDevice* device = Device();
  if (!device || !device->IsCreated()) return false;
  // Opened before the local pass is made current; without it the current pass would still be that
  // local after the return.
  RenderPassScope restore;
  RenderPass pass;
  SetUpLike(pass, params, current, hour);
  RenderPass::Apply(&pass);
  device->RenderFrame(&items, 0, progress);
  // Without a progress object nothing can be cancelled, so the result is true.
  return !(progress && progress->IsCancelled());
}

}  // namespace

void ApplyFrameLighting(RenderPassOptions& options, const TourFrame& frame) {
  if (Settings* settings = Settings::Global()) SetHourLight(*settings, frame.hour, options);
  options.hourOfDay = frame.hour;
  options.atmosphere[12] = frame.focusStart;
  options.atmosphere[13] = frame.focusRange;
  options.atmosphere[14] = frame.blur;
  // The switch is only ever added, so one already set in the options stays on at a blur of 0. The
  // frame's blur goes in as it is, while RenderPointView scales a stop's percentage first.
  if (frame.blur > 0.0f) options.passSwitches |= kEffectDepthOfField;
}

// Draws in up to three steps: the transition's look-ahead view into a separate picture, the frame
// itself into the output, then the picture blended over it through a mask. A missing pass, unready
// targets, an empty tour or a cancelled render gives false.
bool TervaloCam::RenderFrame(TransitionTargets& targets, int32_t index, bool faceCamera,
                             RenderProgress* progress) {
  const int32_t count = BuildFrames();
  RenderPass* current = CurrentPass();
  if (count < 1 || !current || !targets.IsReady()) return false;
  // With 120 frames, index 500 becomes 119 and -3 becomes 0. The count check above keeps the upper
  // bound from falling below 0.
  const int32_t i = std::clamp(index, 0, count - 1);
  // A still picture drawn without progress, such as the preview strip's, leaves transitions out
  // unless the tour is playing or in change.
  const bool showTransition = playing || progress != nullptr || IsInChange();
  const uint32_t mask = current->options.viewMode == 4   ? kRenderCapture
                        : current->options.viewMode == 1 ? kRenderInteractive
                                                         : kRenderFinal;
  // Transition frames share their index with the frames. A list that is too short and a null entry
  // both mean that this frame has no transition.
  const TourTransitionFrame* transition =
      showTransition && static_cast<size_t>(i) < transitionFrames_.size()
          ? transitionFrames_[static_cast<size_t>(i)].get()
          : nullptr;
  const TourFrame& frame = *frames_[static_cast<size_t>(i)];
  // A frame's segment is the index of the stop whose data holds its caption number; a segment
  // outside the points, or a view facing the current camera's way, gives 0.
  const auto captionOf = [this, faceCamera](const TourFrame& f) -> int32_t {
    const CurvePointList* points = Points();
    if (faceCamera || !points || f.segment < 0 ||
        static_cast<size_t>(f.segment) >= points->size())
      return 0;
    return static_cast<int32_t>((*points)[static_cast<size_t>(f.segment)].data[kCaptionSlot]);
  };
  if (transition) {
    // The look-ahead view goes into the transition picture in place of the set's output.
    const platform::gpu::View* output = targets.set->outputView;
    targets.set->outputView = &targets.picture.renderTargetView;
    RenderPassOptions options = current->options;
    ApplyFrameLighting(options, *transition);
    TervaloCamItems items(*this, captionOf(*transition));
    const bool going = RenderThrough(
        FramePass(*current, targets, FrameView(*transition, *current, faceCamera), mask, options),
        *current, transition->hour, items, progress);
    // Put back before the cancel check, so a cancelled render cannot leave the set drawing into
    // the transition picture.
    targets.set->outputView = output;
    if (!going) return false;
  }
  RenderPassOptions options = current->options;
  ApplyFrameLighting(options, frame);
  TervaloCamItems items(*this, captionOf(frame));
  const RenderPassParams params =
      FramePass(*current, targets, FrameView(frame, *current, faceCamera), mask, options);
  if (!RenderThrough(params, *current, frame.hour, items, progress)) return false;
  if (!transition) return true;
  // RenderThrough has already restored the earlier pass, so the frame's pass is made current once
  // more for the mask and the blend.
  RenderPassScope restore;
  RenderPass pass;
  SetUpLike(pass, params, *current, frame.hour);
  RenderPass::Apply(&pass);
  targets.DrawMask(transition->type, transition->progress);
  targets.BlendPicture();
  return true;
}

bool TervaloCam::RenderPointView(TransitionTargets& targets) {
  const CurvePointList* points = Points();
  RenderPass* current = CurrentPass();
  if (!points || points->empty() || !current || !targets.IsReady()) return false;
  // A currentPoint of -1 becomes 0, and 7 with 4 stops becomes 3.
  const int32_t i = std::max(std::min(currentPoint, static_cast<int32_t>(points->size()) - 1), 0);
  const CurvePoint& point = (*points)[static_cast<size_t>(i)];
  Point3 eye;
  path.matrix.TransformCoord(eye, point.position);
  float ground = 0.0f;
  PanelHost* host = GetPanelHost();
  if (Scene* scene = host ? host->GetScene() : nullptr) {
    if (!scene->PickSurfaceHeight(eye.x, eye.z, kGroundPickMask, &ground)) ground = 0.0f;
  }
  // The stop's height counts from the surface below it, not from the path: ground at 12 and a
  // height of 66 put the eye at 78. Where no surface is found, the ground is 0.
  eye.y = ground + point.data[kHeightSlot];
  Point3 target;
  // Stops store degrees, and the heading changes sign on the way: 90 goes in as about -1.571
  // radians.
  PointAhead(target, eye, -point.data[kHeadingSlot] * kDegreesToRadians,
             point.data[kPitchSlot] * kDegreesToRadians);
  Matrix view;
  view.SetLookAt(eye, target, {0.0f, 1.0f, 0.0f});
  RenderPassOptions options = current->options;
  // Without depth of field the options keep what the current pass had. With it, a blur of 40 is
  // passed on as 0.4.
  if (point.data[kDepthSlot] > 0.00001f) {
    options.atmosphere[12] = point.data[kFocusStartSlot];
    options.atmosphere[13] = point.data[kFocusRangeSlot];
    options.atmosphere[14] = point.data[kBlurSlot] / 100.0f;
    if (options.atmosphere[14] > 0.0f) options.passSwitches |= kEffectDepthOfField;
  }
  TervaloCamItems items(*this, static_cast<int32_t>(point.data[kCaptionSlot]));
  return RenderThrough(FramePass(*current, targets, view, kPointViewMask, options), *current,
                       current->timeOfDay, items, nullptr);
}

platform::Image TervaloCam::RenderPreview(std::unique_ptr<TransitionTargets>& targets, int width,
                                          int height, int32_t frame, bool pointEditing) {
  RenderDevice* device = Device();
  Settings* settings = Settings::Global();
  if (!device || !device->IsCreated() || !settings || width < 1 || height < 1) return {};
  // Sizes below 2 are compared as 2, the smallest size expected of the targets; they are rebuilt
  // only when the strip's size changes.
  if (targets && (targets->width != std::max(width, 2) || targets->height != std::max(height, 2)))
    targets.reset();
  if (!targets) targets = std::make_unique<TransitionTargets>(width, height, nullptr);
  if (!targets->IsReady()) return {};
  const float fieldOfView = settings->PerspFov * kDegreesToRadians;
  RenderPassOptions options;
  SetHourLight(*settings, settings->HourOfDay, options);
  options.viewMode = kPreviewViewMode;
  options.passSwitches = static_cast<uint32_t>(settings->RenderToFileType) & kPreviewSwitchMask;
  options.whiteBalance = 6500;
  options.saturation = -20;
  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = kRenderCapture;
  params.targetSet = targets->set;
  params.projection.SetPerspective(
      fieldOfView, static_cast<float>(width) / static_cast<float>(height), kPreviewNear,
      kPreviewFar);
  params.fieldOfView = fieldOfView;
  params.nearPlane = kPreviewNear;
  params.farPlane = kPreviewFar;
  params.options = &options;
  RenderPassScope restore;
  RenderPass pass(params);
  pass.timeOfDay = settings->HourOfDay;
  // The compass angle is in degrees: 90 gives -pi/2 - pi/2, that is -pi.
  pass.northAngle = -settings->CompassAngle * kDegreesToRadians - std::numbers::pi_v<float> / 2.0f;
  // RenderPointView and RenderFrame both start from the current pass, so this one has to be
  // applied before either is called.
  RenderPass::Apply(&pass);
  // Frame 0 and below, like point editing, show the current stop; higher frames come from the
  // frame list.
  const bool drawn = frame < 1 || pointEditing ? RenderPointView(*targets)
                                               : RenderFrame(*targets, frame, false, nullptr);
  if (!drawn) return {};
  return ImageToBitmapSource(
      ReadBackTexture(targets->output.shaderResourceView, true, "tour preview"));
}

void TervaloCam::DrawCaption(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= captions.size() || !captions[index]) return;
  TourCaption& caption = *captions[static_cast<size_t>(index)];
  const RenderPass* pass = CurrentPass();
  if (!caption.enabled || !pass || caption.text.empty()) return;
  // The layout is built on first use and must exist before the placement below, which takes the
  // text's width and height.
  if (!caption.text.HasLayout()) caption.text.BuildGlyphRuns(pass, 1.0f, 1.0f, false);
  const CaptionPlacement place =
      PlaceCaption(caption, pass->viewport.width, pass->viewport.height, caption.text.width,
                   caption.text.height);
  if (place.opacity <= 0.0f) return;
  if (caption.shadow) {
    // The shadow is a recolored copy, so the caption keeps its own color. It is drawn first, under
    // the text, shifted by 0.05 of the scale: at a scale of 40 that is 2 both ways, and an opacity
    // of 0.8 becomes 0.6.
    RichText shadow;
    shadow.CopyFrom(caption.text);
    shadow.SetColor(RichText::kBlack);
    shadow.Draw({place.x + 0.05f * place.scale, place.y + 0.05f * place.scale}, place.scale, 0.0f,
                1.0f, 0.75f * place.opacity, RichText::kOverlayDepth);
  }
  caption.text.Draw({place.x, place.y}, place.scale, 0.0f, 1.0f, place.opacity,
                    RichText::kOverlayDepth);
}

}  // namespace caldrix
