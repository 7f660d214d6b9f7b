/*
 * Draws the plan off-screen and returns its pixels as a picture. A job gets its camera from
 * PlanPictureView and its extent from PlanPictureProjection and passes both to RenderPlanPicture.
 * That runs the kept-picture hook, makes a target of the requested size, applies a plan pass with
 * fixed light values, renders one frame, waits for the GPU and reads the texture back. The hook is
 * a single global pointer, and without one PrepareKeptPicture does nothing.
 */
#include "view/planpicture.h"

#include <memory>

#include "foundation/log.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texutils.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kClearWhite = 0xffffffffu;
constexpr float kOutputLightValue = 3.1415901f;
constexpr float kHalfPi = 1.5707963f;

// The output renders' pass options: the defaults but for the light colours and angles, which
// the plan's output pass keeps fixed whatever the design's time of day.
RenderPassOptions OutputPassOptions() {
  RenderPassOptions options;
  for (float& value : options.colour1) value = kOutputLightValue;
  for (float& value : options.colour2) value = 0.0f;
  options.sunAngleX = kHalfPi;
  options.secondLightAngleX = kHalfPi;
  return options;
}

}  // namespace

Matrix PlanPictureView(float x, float z, float height, float scale) {
  Matrix look;
  // The camera looks along the Y axis, so Y cannot serve as the up direction; +Z takes its place.
  look.SetLookAt({x, height, z}, {x, 0.0f, z}, {0.0f, 0.0f, 1.0f});
  if (scale == 1.0f) return look;
  Matrix scaled;
  scaled.m[0][0] = scale;
  scaled.m[2][2] = scale;
  return MatrixProduct(scaled, look);
}

Matrix PlanPictureProjection(float halfWidth, float halfHeight) {
  Matrix projection;
  projection.SetOrthographic(halfWidth, halfHeight, kPlanPictureNear, kPlanPictureFar);
  return projection;
}

namespace {

void (*gKeptPictureHook)() = nullptr;

}  // namespace

// There is one slot: a later call replaces the earlier hook, and null removes it.
void SetKeptPictureHook(void (*prepare)()) { gKeptPictureHook = prepare; }

void PrepareKeptPicture() {
  if (gKeptPictureHook) gKeptPictureHook();
}

ScratchImage RenderPlanPicture(const Matrix& view, const Matrix& projection, int width,
                               int height) {
  // This comes before the pass is set up, so that what the hook finishes is in the frame.
  PrepareKeptPicture();
  RenderDevice* device = Device();
  if (!device || !device->IsCreated() || width <= 0 || height <= 0) return {};
  gpu::Texture output;
  gpu::View outputTarget;
  gpu::View outputPicture;
  const gpu::Status status = CreateTextureWithViews(
      gpu::Format::kR8G8B8A8UnormSrgb, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
      &output, &outputTarget, &outputPicture, nullptr, false, 0, nullptr, 0, 0);
  if (!CheckGpuResult(status, "planpicture", __LINE__)) return {};
  RenderTargetSet targets(width, height, &outputTarget, true);
  const RenderPassOptions options = OutputPassOptions();
  RenderPassParams params;
  params.kind = kPassPlan;
  params.mask = kRenderFinal;
  params.targetSet = &targets;
  params.camera = {view, MatrixInverse(view)};
  params.projection = projection;
  params.fieldOfView = kHalfPi;
  params.nearPlane = kPlanPictureNear;
  params.farPlane = kPlanPictureFar;
  params.options = &options;
  RenderPass pass(params);
  pass.options = options;
  // Declared after `pass` and therefore destroyed before it, so the former pass is current again
  // while `pass` still exists.
  RenderPassScope previous;
  RenderPass::Apply(&pass);
  if (!device->RenderFrame(nullptr, kClearWhite, nullptr)) return {};
  // The removal check follows the wait so that it also covers a device lost while the GPU was
  // drawing.
  device->WaitForGpu();
  if (device->DeviceRemoved()) {
    LogError("Plan picture: the graphics device was lost while rendering");
    return {};
  }
  // Opaque as the screen shows it: the plan shadows leave the target's alpha at 0.
  return ReadBackTexture(outputPicture, true, "Plan picture");
}

}  // namespace caldrix
