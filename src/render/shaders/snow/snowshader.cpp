/*
 * Lays snow over a pass's G-buffer and draws falling flakes over its scene colour, both against
 * one top-down depth map. An installed SnowMapSource supplies the map, its view-projection and the
 * flake quads. SnowShader::BeginFrame is where the source refreshes the map; the flake shader only
 * reads it, so that call has to come before either Draw for the map to match the pass. Both draws
 * pack the map's matrix and the design settings through MakeSnowParms, and both draw nothing while
 * the map is absent.
 */
#include "render/shaders/snow/snowshader.h"

#include <algorithm>

#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The one slot behind the setter and getter. It is a function-local static, so it is ready
// whenever first used, and it holds a plain pointer that is not owned: whoever installs a source
// must clear it before destroying the source.
SnowMapSource*& SourceHook() {
  static SnowMapSource* source = nullptr;
  return source;
}

// The screen passes' rasterizer state (no culling, no depth clip).
constexpr uint32_t kRasterScreen = 1;

}  // namespace

SnowMapSource::~SnowMapSource() = default;

void SetSnowMapSource(SnowMapSource* source) { SourceHook() = source; }
SnowMapSource* GetSnowMapSource() { return SourceHook(); }

// Percentages are clamped before division, so a SnowLevel of 35 gives 0.35 and 140 gives 1.0.
// Without global settings the block falls back to full level, patch size 0 and density 0.5.
SnowParms MakeSnowParms(const Matrix& viewProjection) {
  SnowParms p{};
  StoreTransposed(p.viewProjection, viewProjection);
  p.texel = 1.0f / static_cast<float>(kSnowMapEdge);
  p.cameraHeight = kSnowMapCameraHeight;
  p.inverseDepthRange = 1.0f / kSnowMapDepthRange;
  const Settings* settings = Settings::Global();
  p.level = settings ? static_cast<float>(std::clamp(settings->SnowLevel, 0, 100)) / 100.0f : 1.0f;
  p.patchSize =
      settings ? static_cast<float>(std::clamp(settings->SnowPatchSize, 0, 100)) / 100.0f : 0.0f;
  p.patchDensity =
      settings ? static_cast<float>(std::clamp(settings->SnowPatchDensity, 0, 100)) / 100.0f : 0.5f;
  p.patchScale = 1843.2f;
  p.inversePatchScale = 1.0f / 921.6f;
  return p;
}

SnowShader::SnowShader() : Shader("data\\shaders\\snow.glsl") {
  depthState = {false, false, gpu::Compare::kAlways};
  // Pixels something was drawn on (stencil 1 or more): not the sky or the backdrop.
  stencilState = CoveredPixels();
  // Colour and surface values take the snow by its cover; nothing else is written.
  blendState.targets[0] = AlphaBlending();
  blendState.targets[1] = AlphaBlending();
  // Draw binds two targets, matching slots 0 and 1; the remaining slots are masked off.
  for (int i = 2; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = static_cast<int>(kRasterScreen);
}

// Draw relies on this having proved that the pass exists, since it then uses CurrentPass without
// another check.
bool SnowShader::IsEnabledForPass() const {
  const RenderPass* pass = CurrentPass();
  const Settings* settings = Settings::Global();
  return pass && program && settings && settings->AddSnow && pass->kind == kPassPerspective &&
         (pass->mask & renderModeMask) != 0;
}

void SnowShader::BeginFrame() {
  Shader::BeginFrame();
  if (!IsEnabledForPass()) return;
  // Reached only when the snow will be drawn for this pass, so a design without snow never pays
  // for rendering the map.
  if (SnowMapSource* source = GetSnowMapSource()) source->UpdateForPass(*CurrentPass());
}

void SnowShader::Draw() {
  // Cleared before the checks, so every early return reports that nothing was drawn.
  drew = false;
  if (!IsEnabledForPass()) return;
  const SnowMapSource* source = GetSnowMapSource();
  const gpu::View* depth = source ? source->DepthView() : nullptr;
  const RenderPass* pass = CurrentPass();
  RenderTargetSet* set = pass->targetSet;
  if (!depth || !*depth || !set) return;
  CheckReload();
  BindPipeline(1);
  // The two images written here are not among those sampled below, so the pass never reads a
  // target it is blending into.
  const gpu::View* targets[] = {&set->colour.renderTargetView, &set->GBuffer2().renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &set->depthView), "shader", __LINE__);
  const SnowParms parms = MakeSnowParms(source->ViewProjection());
  BindStreamedBlock(1, &parms, sizeof(parms));
  gpu::BindTexture(0, &set->Normal().shaderResourceView);
  gpu::BindTexture(1, &set->GBuffer3().shaderResourceView);
  gpu::BindTexture(2, &set->LinearDepth().shaderResourceView);
  gpu::BindTexture(3, depth);
  // No vertex buffer is bound for these three vertices; their positions have to come from the
  // program itself.
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  // Released so that later passes can render into these images without their still being bound for
  // reading.
  for (uint32_t unit = 0; unit < 4; ++unit) gpu::BindTexture(unit, nullptr);
  drew = true;
}

SnowflakeShader::SnowflakeShader() : Shader("data\\shaders\\snowflake.glsl") {
  // Flakes are tested against the scene's depth but do not write it, so one translucent flake
  // cannot cut out another behind it.
  depthState = {true, false, gpu::Compare::kLess};
  blendState.targets[0] = AlphaBlending();
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = static_cast<int>(kRasterScreen);
  // A pass qualifies when its mask shares at least one bit with this: mask 2 does, mask 4 does
  // not.
  renderModeMask = 0xB;
}

std::vector<gpu::VertexAttrib> SnowflakeShader::GetInputLayout() const {
  // The first attribute takes position and opacity together (bytes 0 to 15), the second the
  // texture coordinates (bytes 16 to 23), which must stay in step with SnowflakeVertex.
  return {{0, 0, 4, gpu::AttribType::kFloat, 0}, {1, 0, 2, gpu::AttribType::kFloat, 16}};
}

bool SnowflakeShader::IsEnabledForPass() const {
  const RenderPass* pass = CurrentPass();
  const Settings* settings = Settings::Global();
  return pass && program && settings && settings->AddSnow && settings->Snowfall > 0 &&
         pass->kind == kPassPerspective && (pass->mask & renderModeMask) != 0;
}

void SnowflakeShader::Draw() {
  flakesDrawn = 0;
  if (!IsEnabledForPass()) return;
  SnowMapSource* source = GetSnowMapSource();
  const RenderPass* pass = CurrentPass();
  RenderTargetSet* set = pass->targetSet;
  const gpu::View* depth = source ? source->DepthView() : nullptr;
  const std::vector<SnowflakeVertex>* quads = source ? source->SnowflakeQuads(*pass) : nullptr;
  if (!quads || quads->empty() || !set || !depth || !*depth) return;
  CheckReload();
  const size_t bytes = quads->size() * sizeof(SnowflakeVertex);
  // The buffer only grows: 100 flakes need 400 vertices, or 9600 bytes, and a later frame with
  // fewer flakes reuses it. If creation fails the member is left empty and the next Draw tries
  // again.
  if (!vertices_ || gpu::BufferSize(vertices_) < bytes) {
    vertices_ = gpu::CreateBuffer(bytes, gpu::BufferUsage::kDefault, nullptr);
    if (!vertices_) return;
  }
  const uint32_t flakes = static_cast<uint32_t>(quads->size() / 4);
  // Indices depend on the flake count alone, so a list built for many flakes also serves fewer and
  // can be immutable. Each flake takes six: 100 flakes need 600 indices, or 2400 bytes.
  if (!indices_ || gpu::BufferSize(indices_) < flakes * 6 * sizeof(uint32_t)) {
    const std::vector<uint32_t> list = QuadIndices(flakes);
    indices_ = gpu::CreateBuffer(list.size() * sizeof(uint32_t), gpu::BufferUsage::kImmutable,
                                 list.data());
    if (!indices_) return;
  }
  gpu::UpdateBuffer(vertices_, 0, quads->data(), bytes);
  BindPipeline(0);
  const gpu::View* targets[] = {&set->sceneColour.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &set->depthView), "shader", __LINE__);
  const SnowParms parms = MakeSnowParms(source->ViewProjection());
  BindStreamedBlock(1, &parms, sizeof(parms));
  gpu::BindTexture(1, depth);
  gpu::BindVertexBuffer(inputLayout, 0, vertices_, 0, sizeof(SnowflakeVertex));
  gpu::BindIndexBuffer(inputLayout, indices_);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, flakes * 6, 0, 0);
  gpu::BindTexture(1, nullptr);
  flakesDrawn = static_cast<int>(flakes);
}

// Null when the table's entry is absent or of another type, so callers must check.
SnowShader* GetSnowShader() { return dynamic_cast<SnowShader*>(GetShader(kShaderSnow)); }

SnowflakeShader* GetSnowflakeShader() {
  return dynamic_cast<SnowflakeShader*>(GetShader(kShaderSnowflake));
}

std::unique_ptr<Shader> MakeSnowShader(int index) {
  if (index == kShaderSnow) return std::make_unique<SnowShader>();
  if (index == kShaderSnowflake) return std::make_unique<SnowflakeShader>();
  return nullptr;
}

}  // namespace caldrix
