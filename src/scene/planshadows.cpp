/*
 * Decides frame by frame whether the plan view's shadow mask must be rebuilt, draws it off screen
 * and lays it over the view. Build saves the pass's camera through Prepare, runs DrawCasters twice
 * and then filters the result; during DrawCasters this object is the mesh sink, so casters hand
 * their meshes back through AddObject. The second run reads the colours of the first, so their
 * order is fixed. `dirty_` and `dueTime_` carry the wait and the fade from one frame to the next;
 * final pictures skip both.
 */
#include "scene/planshadows.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "objects/object.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/textureviews.h"
#include "render/shaders/plan/planshadows.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/post/selglow.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr int kMargin = 16;  // view pixels of margin on each side of the mask
constexpr int kMaxTargetEdge = 4096;
constexpr float kFadeHeight = 720.0f;  // inches: no shadows from a plan eye above this
constexpr int kBlurShader = 146;
// The shifted casters sink this far, so that a caster's shadow lies under anything as high.
constexpr float kShadowDrop = 4.0f;

bool CreateColourTarget(int width, int height, gpu::Texture& texture, gpu::View& rtv,
                        gpu::View& srv) {
  const gpu::Status status = CreateTextureWithViews(
      gpu::Format::kR8G8B8A8Unorm, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
      &texture, &rtv, &srv, nullptr, false, 0, nullptr, 0, 0);
  return CheckGpuResult(status, "planshadows", __LINE__);
}

}  // namespace

PlanShadowSettings ReadPlanShadowSettings(const Settings& settings) {
  PlanShadowSettings values;
  values.enabled = settings.PlanShadowsEnabled;
  values.offset = settings.PlanShadowOffset;
  values.darkness = settings.PlanShadowDarkness;
  values.useCustomDir = settings.PlanShadowsUseCustomDir;
  values.customDir = settings.PlanShadowsCustomDir;
  return values;
}

void WritePlanShadowSettings(const PlanShadowSettings& values, Settings& settings) {
  settings.PlanShadowsEnabled = values.enabled;
  settings.PlanShadowOffset = values.offset;
  settings.PlanShadowDarkness = values.darkness;
  settings.PlanShadowsUseCustomDir = values.useCustomDir;
  settings.PlanShadowsCustomDir = values.customDir;
}

// A custom angle a gives (cos a, 0, sin a) before scaling. At 315 degrees that is (0.707, 0,
// -0.707), 45 degrees from an axis, and dividing by cos 45 makes it (1, 0, -1). At 30 degrees the
// result is (1, 0, 0.577).
Point3 PlanShadowDirection(bool useCustomDir, int32_t customDir, float sunAngle, float sunHeading) {
  float t = 0.0f;
  if (useCustomDir) {
    t = -(static_cast<float>(customDir) * static_cast<float>(kPi) / 180.0f);
  } else {
    t = sunHeading - static_cast<float>(kPi) / 2.0f;
    if (sunAngle > static_cast<float>(kPi) / 2.0f) t += static_cast<float>(kPi);
  }
  // A sun angle that is not finite falls back to +x, since NaN would otherwise spread into the
  // shifted casters' matrices.
  if (!std::isfinite(t)) t = 0.0f;
  Point3 d{std::cos(t), 0.0f, -std::sin(t)};
  const float length = std::sqrt(d.x * d.x + d.z * d.z);
  if (length > 0.0f) d = d * (1.0f / length);
  // Whole quarter turns bring t into [-pi/4, pi/4]: the angle to the nearer axis.
  t = std::remainder(t, static_cast<float>(kPi) / 2.0f);
  return d * (1.0f / std::max(std::cos(t), 1e-5f));
}

PlanShadows::PlanShadows() = default;
PlanShadows::~PlanShadows() = default;

// Two texels to a view pixel, margins included: 800 x 600 gives 1664 x 1264. The edges are capped
// separately, once a view edge passes 2016 pixels, so the two scales can differ; QueueComposite
// works in fractions of the mask and is not affected.
void PlanShadows::TargetSize(int width, int height, int& targetWidth, int& targetHeight) {
  targetWidth = std::min(2 * (width + 2 * kMargin), kMaxTargetEdge);
  targetHeight = std::min(2 * (height + 2 * kMargin), kMaxTargetEdge);
}

// Each call sets the deadline afresh, so a run of changes leads to one build after the last. Once
// the mask is built, the same time marks the start of its fade.
void PlanShadows::MarkDirty(float now, float delay) {
  dirty_ = true;
  dueTime_ = now + delay;
}

void PlanShadows::ReleaseTargets() {
  identityRtv_ = gpu::View();
  identitySrv_ = gpu::View();
  identityTexture_ = gpu::Texture();
  shadowRtv_ = gpu::View();
  shadowSrv_.reset();
  shadowTexture_ = gpu::Texture();
  workRtv_ = gpu::View();
  workSrv_ = gpu::View();
  workTexture_ = gpu::Texture();
  depthDsv_ = gpu::View();
  depthTexture_ = gpu::Texture();
  targetWidth_ = 0;
  targetHeight_ = 0;
  // Without a mask there is nothing to show: the next frame that may build, builds.
  dirty_ = true;
}

// The view draws only when something asks it to: while the quiet second runs and while the
// shadows fade in, the frames that show them are owed even if nothing else moves.
void PlanShadows::KeepDrawing() {
  if (RenderDevice* device = Device()) device->pictureSettling = true;
}

void PlanShadows::Draw(const FrameInputs& inputs) {
  RenderPass* pass = CurrentPass();
  if (!pass || !inputs.settings) return;
  const float now = inputs.now;
  float fade = 1.0f;
  if (pass->mask & kRenderFinal) {
    DrawForPicture(inputs, *pass);
    return;
  }
  if (pictureMask_) {
    // The mask was made for a picture: the view's own is built again at once.
    pictureMask_ = false;
    MarkDirty(now, 0.0f);
    // Taking over the size and eye here keeps the comparison below from starting a new one-second
    // wait.
    viewWidth_ = pass->width;
    viewHeight_ = pass->height;
    eye_ = pass->eye;
  }
  // While the mouse is held, a pending rebuild stays a second ahead and no shadow is shown. A mask
  // that is up to date remains visible until the view changes.
  if (inputs.mouseCaptured && dirty_) {
    dueTime_ = now + 1.0f;
    return;
  }
  if (pass->width != viewWidth_ || pass->height != viewHeight_ ||
      std::fabs(pass->eye.x - eye_.x) > 1e-5f || std::fabs(pass->eye.y - eye_.y) > 1e-5f ||
      std::fabs(pass->eye.z - eye_.z) > 1e-5f) {
    MarkDirty(now);
    viewWidth_ = pass->width;
    viewHeight_ = pass->height;
    eye_ = pass->eye;
  }
  if (dirty_ && !inputs.mouseCaptured) {
    if (now < dueTime_) {
      KeepDrawing();
      return;
    }
    // The mask stays dirty after a failed build, and a zero deadline lets the next frame try again
    // without waiting.
    if (!Build(inputs)) {
      dueTime_ = 0.0f;
      return;
    }
  }
  if (!shadowSrv_) return;
  // The fade counts from the deadline, not from the end of the build: due at 12.0, a frame at
  // 12.25 shows a quarter of the strength, and a mask built over a second late appears in full.
  // Zero means the fade is done.
  if (dueTime_ > 0.0f) {
    fade = std::clamp(now - dueTime_, 0.0f, 1.0f);
    if (fade >= 1.0f)
      dueTime_ = 0.0f;
    else
      KeepDrawing();
  }
  fade *= zoomFade_;
  if (fade < 1e-5f) return;
  PlanShadowsShader* composite = GetPlanShadowsShader();
  if (!composite || !shadowSrv_) return;
  QueueComposite(*composite, fade);
}

void PlanShadows::DrawForPicture(const FrameInputs& inputs, const RenderPass& pass) {
  // A picture has no quiet second to wait for: its mask is built for its pass (once for all
  // the samples of an accumulated picture, which share the pass number; again for each tile)
  // and shown at full strength.
  if (!pictureMask_ || pass.passNumber != picturePass_ || pass.width != viewWidth_ ||
      pass.height != viewHeight_) {
    // Recorded before the build, so that after a failure the later samples of this pass do not try
    // again.
    pictureMask_ = true;
    picturePass_ = pass.passNumber;
    if (!Build(inputs)) {
      ReleaseTargets();
      return;
    }
  }
  PlanShadowsShader* composite = GetPlanShadowsShader();
  if (!composite || !shadowSrv_) return;
  QueueComposite(*composite, 1.0f);
}

void PlanShadows::QueueComposite(PlanShadowsShader& composite, float strength) {
  // The view's clip square lies inside the mask, `kMargin` view pixels in from each side.
  const float sx = static_cast<float>(viewWidth_) / static_cast<float>(viewWidth_ + 2 * kMargin);
  const float sy = static_cast<float>(viewHeight_) / static_cast<float>(viewHeight_ + 2 * kMargin);
  Matrix quadToShadow;
  // Maps clip space to texture space, with y turned over because texture rows run downwards. For a
  // view 800 wide, clip x = -1 lands at 16 / 832, just inside the left margin.
  quadToShadow.ScaleXYZ(0.5f * sx, -0.5f * sy, 1.0f);
  quadToShadow.TranslateXYZ(0.5f, 0.5f, 0.0f);
  const float values[4] = {strength, 0.0f, 0.0f, 0.0f};
  composite.QueueShadow(quadToShadow, shadowSrv_, values);
}

// Saves what Build needs from the current pass and makes the targets fit it. It must run before
// Build applies its own pass, because it reads CurrentPass(). False means no pass, an eye too high
// for shadows, or targets that could not be made.
bool PlanShadows::Prepare() {
  RenderPass* pass = CurrentPass();
  if (!pass) return false;
  eye_ = pass->eye;
  viewWidth_ = std::max(pass->width, 1);
  viewHeight_ = std::max(pass->height, 1);
  view_ = pass->view;
  nearPlane_ = pass->nearPlane;
  farPlane_ = pass->farPlane;

  zoomFade_ = 1.0f;
  // Full strength up to 540 inches, none above 720, falling evenly between: at 630 the fade is
  // 0.5. Passes with any other mask keep full strength.
  if (pass->mask == kRenderInteractive) {
    const float full = 0.75f * kFadeHeight;
    const float y = eye_.y;
    if (y > kFadeHeight) {
      zoomFade_ = 0.0f;
    } else if (y >= full) {
      zoomFade_ = 1.0f - (y - full) / std::max(kFadeHeight - full, 1.0f);
    }
  }
  if (zoomFade_ < 1e-5f) return false;

  // Holds until Build reaches its end, so an early return on the way leaves the rebuild owed.
  dirty_ = true;
  int width = 0;
  int height = 0;
  TargetSize(viewWidth_, viewHeight_, width, height);
  projection_ = pass->projection;
  // Shrinks the clip coordinates to make room for the margin, by the same ratios that
  // QueueComposite uses to find the view inside the mask. The two must change together.
  projection_.ScaleXYZ(
      static_cast<float>(viewWidth_) / static_cast<float>(viewWidth_ + 2 * kMargin),
      static_cast<float>(viewHeight_) / static_cast<float>(viewHeight_ + 2 * kMargin), 1.0f);
  viewProjection_ = MatrixProduct(view_, projection_);

  if (width != targetWidth_ || height != targetHeight_ || !identityTexture_) {
    ReleaseTargets();
    // Kept aside until the whole set exists, because a non-null `shadowSrv_` is what tells Draw
    // there is a mask to show.
    auto shadowSrv = std::make_shared<gpu::View>();
    if (!CreateColourTarget(width, height, identityTexture_, identityRtv_, identitySrv_) ||
        !CreateColourTarget(width, height, shadowTexture_, shadowRtv_, *shadowSrv) ||
        !CreateColourTarget(width, height, workTexture_, workRtv_, workSrv_) ||
        !CheckGpuResult(
            CreateTextureWithViews(gpu::Format::kR32Typeless, static_cast<uint32_t>(width),
                                   static_cast<uint32_t>(height), &depthTexture_, nullptr, nullptr,
                                   &depthDsv_, false, 0, nullptr, 0, 0),
            "planshadows", __LINE__)) {
      ReleaseTargets();
      return false;
    }
    shadowSrv_ = std::move(shadowSrv);
    targetWidth_ = width;
    targetHeight_ = height;
  }
  return true;
}

bool PlanShadows::Build(const FrameInputs& inputs) {
  if (!Prepare() || !identityTexture_) return false;
  // Cleared once: the second run works with the depth that the first left behind.
  gpu::ClearDepthStencil(depthDsv_, 1.0f, 0);
  // Zero stands for no caster, as DrawCasters numbers from 1. The mask starts white, which changes
  // nothing when multiplied over the view.
  const float clearIdentity[4] = {0, 0, 0, 0};
  const float clearShadow[4] = {1, 1, 1, 0};
  gpu::ClearRenderTarget(identityRtv_, clearIdentity);
  gpu::ClearRenderTarget(shadowRtv_, clearShadow);

  const PassRect rect{0, 0, targetWidth_, targetHeight_};
  RenderPassParams params;
  params.kind = kPassDepthOnly;
  params.mask = kRenderPlanShadowMap;
  params.rect = &rect;
  params.camera = {view_, MatrixInverse(view_)};
  params.projection = projection_;
  params.fieldOfView = static_cast<float>(kPi) / 2.0f;
  params.nearPlane = nearPlane_;
  params.farPlane = farPlane_;
  RenderPassScope restore;
  RenderPass shadowPass(params);
  RenderPass::Apply(&shadowPass);

  const gpu::View* identityTargets[] = {&identityRtv_};
  CheckGpuResult(gpu::SetRenderTargets(identityTargets, &depthDsv_), "planshadows", __LINE__);
  // A darkness of 45 gives 0.55, and the power 2.2 turns that into about 0.27. The clamp matters
  // for a darkness over 100, where a negative base would give NaN.
  const float g = 1.0f - static_cast<float>(inputs.settings->PlanShadowDarkness) / 100.0f;
  const float linear = std::pow(std::clamp(g, 0.0f, 1.0f), 2.2f);
  shadowColour_ = {linear, linear, linear, 1.0f};
  DrawCasters(0, inputs);

  float sunAngle = 0.0f;
  float sunHeading = 0.0f;
  if (!inputs.settings->PlanShadowsUseCustomDir)
    const_cast<Settings*>(inputs.settings)->GetSunPathHour(inputs.hour, true, sunAngle, sunHeading);
  direction_ = PlanShadowDirection(inputs.settings->PlanShadowsUseCustomDir,
                                   inputs.settings->PlanShadowsCustomDir, sunAngle, sunHeading);

  // World to the mask's texels (upper-left origin), half a texel in.
  Matrix toTexels;
  toTexels.m[0][0] = 0.5f;
  toTexels.m[1][1] = -0.5f;
  toTexels.m[2][2] = 1.0f;
  toTexels.m[3][3] = 1.0f;
  toTexels.m[3][0] = 0.5f + 0.5f / static_cast<float>(targetWidth_);
  toTexels.m[3][1] = 0.5f + 0.5f / static_cast<float>(targetHeight_);
  textureMatrix_ = MatrixProduct(viewProjection_, toTexels);

  shadowPass.mask = kRenderPlanShadowBlend;
  // Switching to the mask also unbinds the identity texture as a target, which must happen before
  // the blend shader can read it.
  const gpu::View* shadowTargets[] = {&shadowRtv_};
  CheckGpuResult(gpu::SetRenderTargets(shadowTargets, &depthDsv_), "planshadows", __LINE__);
  if (auto* blend = dynamic_cast<MeshPSBlendShader*>(GetShader(kShaderMeshPSBlend)))
    blend->depthMap = &identitySrv_;
  DrawCasters(1, inputs);
  if (auto* blend = dynamic_cast<MeshPSBlendShader*>(GetShader(kShaderMeshPSBlend)))
    blend->depthMap = nullptr;
  // The filters read the mask as a texture, so it must stop being a target first.
  gpu::SetRenderTargets({}, nullptr);

  // Slivers thinner than the filters' reach go, and the edges soften.
  if (ContractShader* contract = GetContractShader())
    contract->Run(shadowRtv_, *shadowSrv_, workRtv_, workSrv_, targetWidth_, targetHeight_);
  if (ExpandShader* expand = GetExpandShader())
    expand->Run(shadowRtv_, *shadowSrv_, *shadowSrv_, workRtv_, workSrv_, targetWidth_,
                targetHeight_);
  if (auto* blur = dynamic_cast<BlurShader*>(GetShader(kBlurShader)))
    blur->Blur(shadowRtv_, *shadowSrv_, *shadowSrv_, workRtv_, workSrv_, targetWidth_,
               targetHeight_, 1);
  gpu::SetRenderTargets({}, nullptr);
  dirty_ = false;
  return true;
}

void PlanShadows::DrawCasters(int passIndex, const FrameInputs& inputs) {
  passIndex_ = passIndex;
  // The blend shader's number must directly follow the depth shader's: AddObject fetches the two
  // by name and has to fill the one chosen here.
  Shader* shader = GetShader(kShaderMeshPSDepth + passIndex);
  if (!shader || !inputs.renderOrder) return;
  shader->BeginFrame();
  // Both runs restart at zero and apply the same tests to the same list, so a caster keeps its
  // number: the third is 3 both times.
  casterCount_ = 0;
  RenderPass* pass = CurrentPass();
  MeshDrawSink* previous = SetMeshDrawSink(this);
  for (Object* object : *inputs.renderOrder) {
    if (!object || object->IsInChange() || (object->flags & Object::kHidden)) continue;
    if (!(object->flags & Object::kCapPlanShadow) || !(object->advFlags & Object::kAdvPlanShadow))
      continue;
    if (pass && !pass->frustum.IntersectsBox(object->GetRenderBox())) continue;
    ++casterCount_;
    // At least one inch, so a caster with a zero or negative offset is still shifted.
    casterOffset_ = std::max(object->GetPlanShadowOffset(), 1.0f);
    object->QueuePlanShadows(*this);
  }
  SetMeshDrawSink(previous);
  shader->Draw();
  shader->EndFrame();
}

void PlanShadows::AddObject(const Matrix& world, const Mesh& mesh) {
  const auto* geom = dynamic_cast<const MeshRenderGeom*>(mesh.Geometry().gpu.get());
  if (!geom) return;
  // Leaf cards and flower pictures cast the shape of their pictures, not their quads.
  MeshShading shading;
  if (const MeshShadingSource* source = GetMeshShadingSource()) source->Describe(mesh, &shading);
  const PlanShadowCutout cutout = PlanShadowCutoutOf(shading);
  TextureRef picture = cutout.alpha[1] > 0.0f ? shading.textures[0] : nullptr;
  if (passIndex_ == 0) {
    if (auto* depth = dynamic_cast<MeshPSDepthShader*>(GetShader(kShaderMeshPSDepth)))
      depth->AddItem(geom, world, casterCount_, cutout, std::move(picture));
    return;
  }
  if (casterOffset_ < 1e-5f) return;
  Matrix shifted = world;
  // Applied after the world transform, so the caster's own rotation and scale do not affect the
  // shift. With offset 5 and direction (1, 0, -1) the copy moves by (5, -4, -5).
  shifted.TranslateXYZ(casterOffset_ * direction_.x, -kShadowDrop, casterOffset_ * direction_.z);
  if (auto* blend = dynamic_cast<MeshPSBlendShader*>(GetShader(kShaderMeshPSBlend)))
    blend->AddItem(geom, shifted, textureMatrix_, shadowColour_, casterCount_, cutout,
                   std::move(picture));
}

}  // namespace caldrix
