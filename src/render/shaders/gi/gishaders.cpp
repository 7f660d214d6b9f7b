/*
 * Runs the global illumination's full-screen passes: one adds a ray's contribution to running
 * sums, one lights a volume by the sun, and one holds the state for resolving the sums. The two
 * Draw methods copy their inputs from the shared GlobalIllumination object into a uniform block,
 * draw one triangle and unbind what they sampled. The sun pass also depends on the sun shadow
 * shader for its parameters and cascade maps. MakeGIShader creates the three by table index.
 */
#include "render/shaders/gi/gishaders.h"

#include <cstring>

#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/globalillumination.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

void FillRay(float out[3], const Point3& direction) {
  out[0] = direction.x;
  out[1] = direction.y;
  out[2] = direction.z;
}

}  // namespace

// ---- Adding a ray.

GIAddRayShader::GIAddRayShader()
    : FullScreenShader(kShaderGIAddRay, "data\\shaders\\giaddray.glsl") {
  // Source times one plus destination times one: each draw adds to what the target holds, so the
  // sums must be cleared elsewhere before a new accumulation.
  blendState.targets[0] = Blending(gpu::BlendFactor::kOne, gpu::BlendFactor::kOne,
                                   gpu::BlendFactor::kOne, gpu::BlendFactor::kOne);
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
}

// Zeroes the block at the end of the frame; Draw fills the fields in use again before uploading
// it.
void GIAddRayShader::EndFrame() {
  parms = GIAddRayParms{};
  Shader::EndFrame();
}

void GIAddRayShader::Draw() {
  GlobalIllumination* gi = GetGlobalIllumination();
  RenderPass* pass = CurrentPass();
  if (!gi || !program || !pass || !pass->targetSet || !gi->accumulation.renderTargetView) return;
  const RenderTargetSet& set = *pass->targetSet;
  Begin(0);
  SetPassTargets({&gi->accumulation.renderTargetView}, nullptr);
  StoreTransposed(parms.rayMatrix, gi->rayMatrix);
  parms.rayParams[0] = gi->rayParams[0];
  parms.rayParams[1] = gi->rayParams[1];
  parms.rayOffset = gi->rayOffset;
  parms.rayIndex = gi->rayIndex;
  FillRay(parms.rayDirection, gi->rayDirection);
  if (!constantBuffer) CreateConstantBuffer(sizeof(parms));
  gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  gpu::BindUniformBuffer(1, constantBuffer, 0, sizeof(parms));
  const gpu::View* views[5] = {&set.Normal().shaderResourceView,
                               &set.LinearDepth().shaderResourceView, &gi->litVolume.shaderView,
                               &gi->albedoVolume.shaderView, &gi->normalVolume.shaderView};
  // A view that does not exist yet is bound as null, so its slot does not keep a texture from an
  // earlier pass.
  for (uint32_t slot = 0; slot < 5; ++slot)
    gpu::BindTexture(slot, *views[slot] ? views[slot] : nullptr);
  BindDeviceSampler(0, SamplerKind::kAnisotropicClamp);
  DrawTriangle();
  // Releases the inputs, so that a later pass can render into these textures without their still
  // being bound for reading.
  UnbindTextureUnits(0, 5);
  gpu::SetRenderTargets({}, nullptr);
}

// ---- Lighting the volume.

GISunLightShader::GISunLightShader()
    : FullScreenShader(kShaderGISunLight, "data\\shaders\\gisunlight.glsl") {
  // The result leaves through image stores, so colour writes are off for all eight targets.
  for (int i = 0; i < 8; ++i) blendState.targets[i].writeMask = 0;
}

void GISunLightShader::EndFrame() {
  parms = GISunLightParms{};
  Shader::EndFrame();
}

void GISunLightShader::Draw() {
  GlobalIllumination* gi = GetGlobalIllumination();
  SunShadowShader* sun = GetSunShadowShader();
  if (!gi || !program || !sun || !gi->albedoVolume.texture) return;
  // The raster area matches the volume's width and height, giving one fragment per column and row.
  const uint32_t columns = gi->albedoVolume.texture.Desc().width;
  const uint32_t rows = gi->albedoVolume.texture.Desc().height;
  Begin(0);
  // The sun's cascades as the screen's shadow mask reads them (pixel block 3).
  sun->UploadParms();
  StoreTransposed(parms.sunMatrix, gi->sunMatrix);
  FillRay(parms.rayDirection, gi->rayDirection);
  // The conditional applies to the whole conjunction: 1 needs both the volume's flag and a ready
  // shadow shader, anything else gives 0.
  parms.shadowsValid = gi->sunShadowsValid && sun->shadowReady ? 1.0f : 0.0f;
  if (!constantBuffer) CreateConstantBuffer(sizeof(parms));
  gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  gpu::BindUniformBuffer(2, constantBuffer, 0, sizeof(parms));
  // No attachment supplies a size here, so the target and the viewport are both set to the
  // volume's dimensions.
  CheckGpuResult(gpu::SetEmptyRenderTarget(columns, rows), "gishaders", __LINE__);
  gpu::SetViewport(0.0f, 0.0f, static_cast<float>(columns), static_cast<float>(rows), 0.0f, 1.0f);
  gpu::BindImage(1, &gi->litVolume.accessView, gpu::ImageAccess::kWrite);
  gpu::BindTexture(0, &gi->albedoVolume.shaderView);
  sun->BindShadowMaps(1);
  BindDeviceSamplers(1, 4, SamplerKind::kShadowComparison);
  gpu::BindTexture(5, &gi->normalVolume.shaderView);
  DrawTriangle();
  // Image stores are not ordered against later texture reads by themselves; without the barrier a
  // following pass could sample old values from the lit volume.
  gpu::ImageStoreBarrier();
  gpu::BindImage(1, nullptr, gpu::ImageAccess::kWrite);
  UnbindTextureUnits(0, 6);
  gpu::SetRenderTargets({}, nullptr);
  // The pass's own viewport again.
  RenderPass::Apply(CurrentPass());
}

// ---- Resolving the sums.

GIBackShader::GIBackShader() : FullScreenShader(kShaderGIBack, "data\\shaders\\giback.glsl") {
  // Only target 0 is written; the other seven are masked off.
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
}

// Returns null for an index that is not one of these three, which includes kShaderMeshGI.
std::unique_ptr<Shader> MakeGIShader(int index) {
  switch (index) {
    case kShaderGIBack:
      return std::make_unique<GIBackShader>();
    case kShaderGIAddRay:
      return std::make_unique<GIAddRayShader>();
    case kShaderGISunLight:
      return std::make_unique<GISunLightShader>();
    default:
      return nullptr;
  }
}

}  // namespace caldrix
