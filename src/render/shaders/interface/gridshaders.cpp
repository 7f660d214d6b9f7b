/*
 * Draws the snap grid in 3D, top and plan views from one uniform block built out of the settings
 * and the shared GridInputs. GridShader fills and uploads the block, then either hands over to
 * GridPlaneShader, which binds the same buffer, or runs GridMaskShader and composites the lines
 * over the scene where the mask allows. The upload therefore has to come before the plane's draw,
 * and the mask before the composite. PlanGridShader goes its own way: it is queued as a plan item
 * and streams its own copy of the block.
 */
#include "render/shaders/interface/gridshaders.h"

#include "foundation/hash64.h"

#include <algorithm>

#include "foundation/math/angles.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Unpacks from the low byte up: bits 0-7 go to out[0] and the top byte to out[3]. The three colour
// channels are converted to linear, while alpha is coverage and is only scaled to 0..1.
void StoreColour(Colour packed, float out[4]) {
  auto channel = [&](int shift) { return static_cast<float>((packed >> shift) & 0xFF) / 255.0f; };
  out[0] = LinearChannel(channel(0));
  out[1] = LinearChannel(channel(8));
  out[2] = LinearChannel(channel(16));
  out[3] = channel(24);
}

// Precomputes the factors the programs need, so they need not divide per pixel. A spacing of 12
// gives 1/12, 360, 1/720 and 12.
void StoreSpacing(float spacing, float out[4]) {
  out[0] = 1.0f / spacing;
  out[1] = spacing * 30.0f;
  out[2] = 1.0f / (spacing * 60.0f);
  out[3] = spacing;
}

const gpu::Sampler* ClampSampler() {
  const RenderDevice* device = Device();
  return device ? &device->GetSampler(device->highQualityMode, SamplerKind::kAnisotropicClamp)
                : nullptr;
}

// Fills `parms` for the current settings and inputs; false without settings.
bool FillForPass(GridParms& parms, bool planeMode) {
  const Settings* settings = Settings::Global();
  if (!settings) return false;
  const GridInputs& inputs = GetGridInputs();
  // The perspective composite has no plane to place, so it gets the identity matrix.
  const Matrix plane =
      planeMode ? GridPlaneMatrix(inputs.terrainWidth, inputs.terrainDepth) : Matrix();
  FillGridParms(parms, *settings, inputs.terrainWidth, inputs.terrainDepth, plane,
                GridRotationMatrix(settings->GridAngle));
  return true;
}

}  // namespace

// One instance for the whole program, created on first use. The reference is writable: the
// application sets the fields through it and the shaders here read them.
GridInputs& GetGridInputs() {
  static GridInputs inputs;
  return inputs;
}

// Works in the quad's own x and y first and then tips it by a quarter turn about x, which carries
// y onto the z axis. For a terrain 200 wide, the two scales take an x of 1 to 1 x 100 x 9 = 900.
Matrix GridPlaneMatrix(float terrainWidth, float terrainDepth) {
  Matrix plane;
  const float halfWidth = terrainWidth / 2.0f;
  const float halfDepth = terrainDepth / 2.0f;
  // For a 2 by 2 terrain, the default of GridInputs, both halves are 1 and the scale would change
  // nothing.
  if (halfWidth != 1.0f || halfDepth != 1.0f) plane.ScaleXYZ(halfWidth, halfDepth, 1.0f);
  plane.ScaleXYZ(9.0f, 9.0f, 1.0f);
  plane.TranslateXYZ(-4.0f, -4.0f, 0.0f);
  plane.RotateX(kHalfPiF);
  return plane;
}

Matrix GridRotationMatrix(float angleDegrees) {
  Matrix rotation;
  // Degrees to radians with the sign turned: 90 becomes about -1.571.
  rotation.RotateY(-angleDegrees * kPiF / 180.0f);
  return rotation;
}

void FillGridParms(GridParms& out, const Settings& settings, float terrainWidth, float terrainDepth,
                   const Matrix& plane, const Matrix& rotation) {
  StoreColour(settings.GridMajorColor, out.majorColour);
  StoreColour(settings.GridColor, out.minorColour);
  const float minor = settings.GridSize;
  // A line count of 0 or less is treated as 1, so the major spacing does not fall below the minor
  // one. With a size of 12, 5 lines give 60 and 0 lines give 12.
  const float major = minor * static_cast<float>(std::max(1, settings.GridMajorLines));
  StoreSpacing(major, out.majorSpacing);
  StoreSpacing(minor, out.minorSpacing);
  out.extents[0] = terrainWidth;
  out.extents[1] = terrainDepth;
  StoreTransposed(out.plane, plane);
  StoreTransposed(out.rotation, rotation);
}

// ---- The 3D and top-view grid.

GridShader::GridShader() : Shader("data\\shaders\\grid.glsl") {
  // No depth test and no depth write: the composite runs without a depth buffer and reads the
  // linear depth as a texture.
  depthState = {false, false, gpu::Compare::kAlways};
  blendState.targets[0] = AlphaBlending();
  rasterState = 1;
  // GridPlaneShader binds this buffer too, finding it through the table's grid entry, so it has to
  // exist with the size of the full block.
  CreateConstantBuffer(sizeof(GridParms));
}

// The tests go from general to particular. Output needs "PrintGrid" as well as "ShowGrid". A pass
// that is not perspective and has a mask with an empty top byte is then accepted at once, before
// the walkthrough test; the rest must be interactive, or final with output and "PrintPerspDetail".
bool GridShader::IsEnabled() const {
  const Settings* settings = Settings::Global();
  const RenderPass* pass = CurrentPass();
  if (!settings || !pass) return false;
  const GridInputs& inputs = GetGridInputs();
  if (inputs.outputRender && !settings->PrintGrid) return false;
  if (!settings->ShowGrid) return false;
  if (pass->kind != kPassPerspective && (pass->mask >> 24) == 0) return true;
  if (inputs.walkthrough) return false;
  if (pass->mask == kRenderInteractive) return true;
  return pass->mask == kRenderFinal && inputs.outputRender && settings->PrintPerspDetail;
}

void GridShader::Draw() {
  if (!program || !IsEnabled()) return;
  const Settings* settings = Settings::Global();
  const RenderPass* pass = CurrentPass();
  const RenderDevice* device = Device();
  if (!settings || !pass || !device || !pass->targetSet) return;
  CheckReload();
  // Passes other than perspective take the plane as well, whatever "PlanarGrid" says.
  const bool planeMode = pass->kind != kPassPerspective || settings->PlanarGrid;
  if (!FillForPass(parms, planeMode)) return;
  // Uploaded before the branch, since the plane program draws from this same buffer.
  gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  gpu::BindUniformBuffer(1, constantBuffer, 0, sizeof(parms));
  if (planeMode) {
    if (Shader* plane = GetShader(kShaderGridPlane)) plane->Draw();
    return;
  }
  RenderTargetSet& set = *pass->targetSet;
  // Fills the first glow target, which is sampled below as texture 0. It changes the pipeline and
  // the render target, so this shader sets its own state only afterwards.
  if (Shader* mask = GetShader(kShaderGridMask)) mask->Draw();
  if (!set.Glow(0).shaderResourceView) return;
  BindPipeline(0);
  gpu::BindUniformBuffer(1, constantBuffer, 0, sizeof(parms));
  gpu::BindSampler(0, ClampSampler());
  const gpu::View* targets[] = {&set.sceneColour.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "shader", __LINE__);
  gpu::BindTexture(0, &set.Glow(0).shaderResourceView);
  gpu::BindTexture(1, &set.LinearDepth().shaderResourceView);
  // Three vertices without a vertex buffer: the input layout is empty, so the vertex program has
  // to derive the positions itself.
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  // The glow texture is a render target again when the mask next runs, so it must not stay bound
  // for reading.
  gpu::BindTexture(0, nullptr);
  gpu::BindTexture(1, nullptr);
}

GridMaskShader::GridMaskShader() : Shader("data\\shaders\\gridmask.glsl") {
  depthState = {false, false, gpu::Compare::kAlways};
  rasterState = 1;
}

void GridMaskShader::Draw() {
  const RenderPass* pass = CurrentPass();
  if (!program || !pass || !pass->targetSet) return;
  RenderTargetSet& set = *pass->targetSet;
  if (!set.Glow(0).renderTargetView) return;
  CheckReload();
  const float clear[4] = {0, 0, 0, 0};
  // Cleared to 0, meaning no ground, so that marks from an earlier use of the glow target do not
  // let grid lines through.
  gpu::ClearRenderTarget(set.Glow(0).renderTargetView, clear);
  BindPipeline(0);
  gpu::BindSampler(0, ClampSampler());
  const gpu::View* targets[] = {&set.Glow(0).renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "shader", __LINE__);
  gpu::BindTexture(0, &set.LinearDepth().shaderResourceView);
  gpu::BindTexture(1, &set.Normal().shaderResourceView);
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  gpu::BindTexture(0, nullptr);
  gpu::BindTexture(1, nullptr);
}

GridPlaneShader::GridPlaneShader() : Shader("data\\shaders\\gridplane.glsl") {
  // Tests depth without writing it, so the scene can hide the grid but the grid leaves the depth
  // buffer as it was.
  depthState = {true, false, gpu::Compare::kLessEqual};
  blendState.targets[0] = AlphaBlending();
  rasterState = 1;
}

std::vector<gpu::VertexAttrib> GridPlaneShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

void GridPlaneShader::Draw() {
  const RenderPass* pass = CurrentPass();
  const RenderDevice* device = Device();
  if (!program || !pass || !device || !pass->targetSet) return;
  RenderTargetSet& set = *pass->targetSet;
  CheckReload();
  BindPipeline(0);
  // The block comes from the grid shader's last upload, so this program relies on GridShader::Draw
  // having run first in the same pass.
  if (const Shader* grid = GetShader(kShaderGrid); grid && grid->constantBuffer)
    gpu::BindUniformBuffer(1, grid->constantBuffer, 0, sizeof(GridParms));
  gpu::BindSampler(0, ClampSampler());
  const gpu::View* targets[] = {&set.sceneColour.renderTargetView};
  // In other passes, or without a depth view, no depth buffer is bound and the scene does not hide
  // the grid.
  const bool depth = pass->kind == kPassPerspective && set.depthView;
  CheckGpuResult(gpu::SetRenderTargets(targets, depth ? &set.depthView : nullptr), "shader",
                 __LINE__);
  // A quad vertex takes 20 bytes; the stride must agree with ScreenQuadLayout.
  gpu::BindVertexBuffer(inputLayout, 0, device->ScreenQuad().vertexBuffer, 0, 20);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
}

// ---- The plan grid.

PlanGridShader::PlanGridShader()
    : PlanChildShader(kShaderPlanGrid, "PlanGrid", "data\\shaders\\plangrid.glsl") {}

std::vector<gpu::VertexAttrib> PlanGridShader::GetInputLayout() const { return ScreenQuadLayout(); }

void PlanGridShader::AddGrid() {
  ShaderItem* item = TakeItem();
  if (!item) return;
  item->kind = 4;
  // kPlanFirst sorts the grid ahead of the other plan items, and without a depth test that order
  // alone puts it beneath them.
  AppendSorted(item, kPlanBlendAlpha, kPlanDepthOff, kPlanFirst);
}

// Sets up what DrawItem relies on: program, block and quad. The block is filled in plane mode, as
// a plan view has no perspective composite.
void PlanGridShader::Begin() {
  BindProgram();
  GridParms parms{};
  if (!FillForPass(parms, true)) return;
  BindStreamedBlock(1, &parms, sizeof(parms));
  if (const RenderDevice* device = Device())
    gpu::BindVertexBuffer(inputLayout, 0, device->ScreenQuad().vertexBuffer, 0, 20);
}

void PlanGridShader::DrawItem(ShaderItem&) { gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0); }

bool PlanGridItem::AddToFrameKey(Hash64& key) const {
  const GridInputs& inputs = GetGridInputs();
  static_assert(sizeof(GridInputs) == 12, "a new grid input: add it here");
  key.Add(inputs.terrainWidth);
  key.Add(inputs.terrainDepth);
  // Packs the three flags into separate bits, so that different combinations give different
  // numbers: output and image export without walkthrough give 2 + 4 = 6.
  key.Add(static_cast<int>(inputs.walkthrough) | static_cast<int>(inputs.outputRender) << 1 |
          static_cast<int>(inputs.imageExport) << 2);
  return true;
}

PlanGridShader* GetPlanGridShader() {
  return dynamic_cast<PlanGridShader*>(GetShader(kShaderPlanGrid));
}

}  // namespace caldrix
