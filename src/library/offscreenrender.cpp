/*
 * Draws one frame into a texture of its own and reads it back as a picture. SetSquarePerspective
 * fills the camera part of the pass parameters, HourLitOptions builds a pass's light, and
 * RenderOffscreen creates the target, draws, filters and reads back in one call. The wind values
 * and the current pass are shared state, changed here only for a scope.
 */
#include "library/offscreenrender.h"

#include "persist/settings.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "render/shaders/post/picturefilter.h"
#include "render/textures/texutils.h"
#include "view/view.h"

namespace caldrix {

// Scopes may nest as long as they end in reverse order: an inner one saves 1 and puts 1 back, and
// the outermost restores the original value.
StillWind::StillWind() : settings_(Settings::Global()), inputs_(GetRenderInputs().windAmount) {
  if (settings_) {
    saved_ = settings_->WindAmt;
    settings_->WindAmt = 1;
  }
  GetRenderInputs().windAmount = 1;
}

StillWind::~StillWind() {
  if (settings_) settings_->WindAmt = saved_ == 0 ? 2 : saved_;
  GetRenderInputs().windAmount = inputs_ == 0 ? 2 : inputs_;
}

void SetSquarePerspective(RenderPassParams& params, const Matrix& view, float fieldOfView,
                          float nearPlane, float farPlane) {
  params.camera.view = view;
  params.camera.world = view;
  params.camera.world.Invert();
  params.projection.SetPerspective(fieldOfView, 1.0f, nearPlane, farPlane);
  params.fieldOfView = fieldOfView;
  params.nearPlane = nearPlane;
  params.farPlane = farPlane;
}

RenderPassOptions HourLitOptions(float hour, float pitch, float heading) {
  RenderPassOptions options;
  options.hourOfDay = hour;
  // The preset goes in first so that the fixed values below win over anything it sets; without
  // settings, its fields keep their defaults.
  if (Settings* settings = Settings::Global()) SetHourPresetLight(*settings, hour, options);
  options.sunAngleX = options.secondLightAngleX = pitch;
  options.sunAngleY = options.secondLightAngleY = heading;
  options.viewMode = 0;
  options.passSwitches = 0;
  options.exposure = 0;
  options.contrast = 0;
  options.saturation = -20;
  options.bloom = 0;
  options.shadows = 0;
  options.toneMapStrength = 0;
  options.whiteBalance = 6500;
  return options;
}

ScratchImage RenderOffscreen(RenderPassParams params, int width, int height, RenderItems* items,
                             uint32_t clearColour, const std::function<void(RenderPass&)>& adjust,
                             const std::function<void()>& finish, int pictureFilter) {
  RenderDevice* device = Device();
  if (!device || !device->IsCreated() || !CurrentPass() || width < 1 || height < 1) return {};
  platform::gpu::Texture output;
  platform::gpu::View outputView;
  platform::gpu::View outputRead;
  if (CreateTextureWithViews(platform::gpu::Format::kR8G8B8A8Unorm, static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height), &output, &outputView, &outputRead,
                             nullptr, false, 0, nullptr, 0, 0) != platform::gpu::Status::kOk)
    return {};
  RenderTargetSet targets(width, height, &outputView, false);
  params.targetSet = &targets;
  RenderPass pass(params);
  if (adjust) adjust(pass);
  // Taken before Apply, while the caller's pass is still current. Being declared after the pass
  // and the targets, it is destroyed before them, so the caller's pass is back before they go.
  RenderPassScope previous;
  RenderPass::Apply(&pass);
  device->RenderFrame(items, clearColour, nullptr);
  if (finish) finish();
  FilterPictureInPlace(pictureFilter, outputView, outputRead, static_cast<uint32_t>(width),
                       static_cast<uint32_t>(height), platform::gpu::Format::kR8G8B8A8Unorm);
  // The output is unbound as a target first, because a texture cannot be read while it is still
  // bound for writing.
  platform::gpu::SetRenderTargets({}, nullptr);
  return ReadBackTexture(outputRead, false, "offscreen");
}

}  // namespace caldrix
