/*
 * Draws grass blades into the G-buffer as instances, one call per level of detail. Load prepares a
 * small index list per level and a second program for the levels after the first. Each frame
 * BeginFrame has the installed GrassBladeSource update its blades for the pass, and Draw then
 * takes each level's buffer and count from that source. The source is not owned here, and without
 * one the shader is disabled.
 */
#include "render/shaders/terrain/grassshaders.h"

#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

GrassBladeSource*& GrassSourceHook() {
  static GrassBladeSource* source = nullptr;
  return source;
}

}  // namespace

GrassBladeSource::~GrassBladeSource() = default;

void SetGrassBladeSource(GrassBladeSource* source) { GrassSourceHook() = source; }
GrassBladeSource* GetGrassBladeSource() { return GrassSourceHook(); }

// Level 0 has three segments, so 8 vertices and 18 indices; other levels have one segment, 4
// vertices and 6 indices. Draw takes its counts from kGrassLevelIndices, which must agree with
// these lengths.
std::vector<uint32_t> GrassBladeIndices(int level) {
  // Rows of two vertices (left, right) from the root up; each segment is two triangles.
  const uint32_t segments = level == 0 ? 3 : 1;
  std::vector<uint32_t> indices;
  for (uint32_t s = 0; s < segments; ++s) {
    const uint32_t a = 2 * s;
    // For the second segment a is 2, giving triangles 2,4,3 and 3,4,5. They share the edge 3-4 and
    // wind the same way, and the next segment starts from vertices 4 and 5.
    indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  return indices;
}

GrassInstShader::GrassInstShader() : Shader("data\\shaders\\grassinst.glsl") {
  needsModernDevice = true;
  depthState = {true, true, gpu::Compare::kLess};
  stencilState = StencilWriteState();
  for (int i = 5; i < 8; ++i) blendState.targets[i].writeMask = 0;
  // Blades are seen from both sides.
  rasterState = 1;
  renderModeMask = 0x203;
}

bool GrassInstShader::Load(ShaderLoadMode mode) {
  if (!Shader::Load(mode)) return false;
  if (!program) return true;  // a device that cannot draw grass
  std::vector<ShaderDefine> defines = Defines();
  defines.push_back({"GRASS_FAR", "1"});
  // The far program is compiled from the same source with the same defines plus GRASS_FAR, so a
  // change to Defines reaches both.
  if (!CompileProgram(mode, defines, farProgram_)) return false;
  for (int level = 0; level < kGrassLevels; ++level) {
    // The lists do not depend on the program, so loading again keeps the buffers already made.
    if (indices_[level]) continue;
    const std::vector<uint32_t> list = GrassBladeIndices(level);
    indices_[level] = gpu::CreateBuffer(list.size() * sizeof(uint32_t),
                                        gpu::BufferUsage::kImmutable, list.data());
  }
  return true;
}

std::vector<gpu::VertexAttrib> GrassInstShader::GetInputLayout() const {
  // One blade per instance: root and heading, then height, width, shade and phase.
  return {{0, 0, 4, gpu::AttribType::kFloat, 0}, {1, 0, 4, gpu::AttribType::kFloat, 16}};
}

bool GrassInstShader::IsEnabledForPass() const {
  const RenderPass* pass = CurrentPass();
  // Checking the source here lets BeginFrame and Draw use it without a null test of their own.
  if (!pass || !program || !GetGrassBladeSource()) return false;
  return pass->kind == kPassPerspective && (pass->mask & renderModeMask) != 0 &&
         (pass->options.passSwitches & kEffectGrass) != 0;
}

void GrassInstShader::BeginFrame() {
  Shader::BeginFrame();
  // Several accumulated samples of one picture share the blades of the first.
  const RenderPass* pass = CurrentPass();
  // The enabled test comes first because it also proves that the pass is not null. Sample 0
  // updates the blades; samples 1 and up reuse them.
  if (!IsEnabledForPass() || pass->accumulationSample > 0) return;
  GetGrassBladeSource()->UpdateForPass(*pass);
}

void GrassInstShader::Draw() {
  bladesDrawn[0] = bladesDrawn[1] = 0;
  if (!IsEnabledForPass()) return;
  CheckReload();
  const RenderPass* pass = CurrentPass();
  // A pass without a target set draws into whatever targets are already bound.
  if (pass->targetSet) pass->targetSet->BindGBuffer();
  BindPipeline(1);
  const GrassBladeSource* source = GetGrassBladeSource();
  for (int level = 0; level < kGrassLevels; ++level) {
    uint32_t count = 0;
    const gpu::Buffer* blades = source->BladeBuffer(level, &count);
    // An empty or missing level is passed over on its own, so the other levels still draw.
    if (!blades || !*blades || count == 0 || !indices_[level]) continue;
    // Chosen after BindPipeline, so the levels share its state and differ only in program and
    // buffers.
    gpu::UseProgram(level == 0 ? program : farProgram_);
    gpu::BindVertexBuffer(inputLayout, 0, *blades, 0, sizeof(GrassBlade));
    gpu::BindIndexBuffer(inputLayout, indices_[level]);
    gpu::DrawIndexedInstanced(gpu::Topology::kTriangleList,
                              static_cast<uint32_t>(kGrassLevelIndices[level]), count, 0, 0);
    bladesDrawn[level] = count;
  }
}

GrassInstShader* GetGrassInstShader() {
  return dynamic_cast<GrassInstShader*>(GetShader(kShaderGrassInst));
}

}  // namespace caldrix
