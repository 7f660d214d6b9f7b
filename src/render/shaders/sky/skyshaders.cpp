/*
 * Draws the sky dome, moon and sun rays, runs the sun's visibility query, and holds the sky inputs
 * and hour mapping that these and other passes share. ReadSunSkySettings fills part of those
 * inputs; the Draw methods combine them with the current RenderPass. The dome is drawn with the
 * distant ground as a part of it, and that ground can mark the stencil. Rays take a fixed path:
 * occlusion into half target 1, the march into half target 0, a blur through both, then an
 * additive draw onto the scene colour. Moon, query and rays take their direction from
 * SkyLightDirection.
 */
#include "render/shaders/sky/skyshaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "persist/settings.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/terrain/tileshaders.h"

namespace caldrix {

namespace gpu = platform::gpu;

Point3 SkyLightDirection(const RenderPass& pass) {
  const float* d = pass.constants.sunDirection;
  // One infinite or NaN component would spread through every matrix and position built from the
  // direction, so the whole vector is replaced by straight up. The result is not normalised here.
  if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2]))
    return {0.0f, 1.0f, 0.0f};
  return {d[0], d[1], d[2]};
}

namespace {

HourMapping& Mapping() {
  // The mapping is created on first use and starts empty, which LocalHour treats as no mapping at
  // all.
  static HourMapping mapping;
  return mapping;
}

// Whether the march of the ray program can add anything: it adds nothing when the sun is
// below the horizon, behind the camera or without light, exactly as the program tests it
// (the same point 1,000 units towards the sun through the pass's own constants). Near the
// edge of each test the frame marches anyway, so rounding never drops rays that show.
bool RaysCanShow(const RenderPass& pass) {
  const PassConstants& c = pass.constants;
  Point3 sun = SkyLightDirection(pass);
  const float length = std::sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z);
  // A vector too short to normalise becomes straight up. Written as a negated test, it catches a
  // NaN length too.
  if (!(length > 1e-6f)) {
    sun = {0.0f, 1.0f, 0.0f};
  } else {
    sun = {sun.x / length, sun.y / length, sun.z / length};
  }
  if (c.sunFactor == 0.0f || (c.colour1[0] == 0.0f && c.colour1[1] == 0.0f && c.colour1[2] == 0.0f))
    return false;
  if (sun.y < -1e-4f) return false;
  // The constants hold the matrix transposed: each group of four is one column of `p * m`.
  const float p[4] = {c.eye[0] + sun.x * 1000.0f, c.eye[1] + sun.y * 1000.0f,
                      c.eye[2] + sun.z * 1000.0f, 1.0f};
  float w = 0.0f;
  // This is the clip-space w of the distant sun point; a negative value puts it behind the camera.
  // Elements 12 to 15 are the fourth column of the untransposed matrix.
  for (int j = 0; j < 4; ++j) w += p[j] * c.viewProjection[12 + j];
  // The tolerance grows with the terms that are summed into w. With a w column of (0, 0, 1, 0),
  // the camera at the origin and the sun straight behind it, w is -1000 and the limit -0.1, so no
  // rays are drawn. With the sun exactly to the side w is 0, and the march runs.
  const float scale = std::abs(c.viewProjection[12 + 3]) +
                      1000.0f * (std::abs(c.viewProjection[12]) + std::abs(c.viewProjection[13]) +
                                 std::abs(c.viewProjection[14]));
  // A NaN makes the comparison false, so the march runs rather than being skipped.
  return !(w < -1e-4f * scale);
}

}  // namespace

// Builds a full sphere, from the lowest point at ring 0 to the highest at the last ring. Both
// counts must be at least 1, since they are divisors. The result has (rings + 1) x (segments + 1)
// vertices and 6 x rings x segments indices: 2 rings and 4 segments give 15 and 48. Existing
// contents of the two vectors are discarded.
void BuildDomeSphere(float radius, int rings, int segments, std::vector<GpuMeshVertex>& vertices,
                     std::vector<uint32_t>& indices) {
  constexpr float kPi = 3.14159265f;
  vertices.clear();
  indices.clear();
  for (int ring = 0; ring <= rings; ++ring) {
    const float pitch = kPi * (static_cast<float>(ring) / static_cast<float>(rings) - 0.5f);
    // The loop includes the end value, so the first and last column share a position but have u =
    // 0 and u = 1. With a single shared column the texture would run backwards across the last
    // segment.
    for (int segment = 0; segment <= segments; ++segment) {
      const float yaw = 2.0f * kPi * static_cast<float>(segment) / static_cast<float>(segments);
      GpuMeshVertex v;
      v.nx = std::cos(pitch) * std::cos(yaw);
      v.ny = std::sin(pitch);
      v.nz = std::cos(pitch) * std::sin(yaw);
      v.x = v.nx * radius;
      v.y = v.ny * radius;
      v.z = v.nz * radius;
      v.u = static_cast<float>(segment) / static_cast<float>(segments);
      v.v = static_cast<float>(ring) / static_cast<float>(rings);
      vertices.push_back(v);
    }
  }
  for (int ring = 0; ring < rings; ++ring) {
    for (int segment = 0; segment < segments; ++segment) {
      // Here a is a corner in this ring and b the one directly above it in the next. With 4
      // segments, ring 1 and segment 0 give a = 5 and b = 10, hence the triangles 5, 10, 6 and 6,
      // 10, 11.
      const auto a = static_cast<uint32_t>(ring * (segments + 1) + segment);
      const uint32_t b = a + static_cast<uint32_t>(segments) + 1;
      for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) indices.push_back(i);
    }
  }
}

SkySource::~SkySource() = default;
SkylineSource::~SkylineSource() = default;

SkyInputs& GetSkyInputs() {
  // There is a single instance for the whole program, so a change made through the reference is
  // seen by the next draw that reads it.
  static SkyInputs inputs;
  return inputs;
}

float SnowAmount(const SkyInputs& inputs) {
  // The level is a percentage: 25 gives 0.25. It is not clamped, so a level above 100 gives more
  // than 1.
  return inputs.addSnow ? static_cast<float>(inputs.snowLevel) / 100.0f : 0.0f;
}

void SetHourMapping(HourMapping mapping) { Mapping() = std::move(mapping); }

void ReadSunSkySettings(Settings& settings) {
  SkyInputs& sky = GetSkyInputs();
  sky.addSkyline = settings.AddSkyline;
  sky.addSnow = settings.AddSnow;
  sky.snowLevel = settings.SnowLevel;
  GetLightingInputs().shadowQuality = settings.ShadowQual;
  // The mapping keeps a reference, so the settings object must live until the mapping is replaced.
  // Hours therefore follow later changes to the settings, while the values copied above stay as
  // they are until this function runs again.
  SetHourMapping([&settings](float hour) { return settings.MapHourToSunTimes(hour); });
}

// The moon uses this mapped hour to decide on night. The dome state and the test for ray hours
// take the pass's hour unmapped.
float LocalHour(const RenderPass& pass) {
  const float hour = pass.options.hourOfDay;
  return Mapping() ? Mapping()(hour) : hour;
}

// The masks are bit sets, and one shared bit is enough: a pass mask of 6 accepts a shader mask of
// 4 but not one of 8.
bool IsEnabledIn3DPass(const Shader& shader) {
  const RenderPass* pass = CurrentPass();
  return pass && pass->kind == kPassPerspective && (pass->mask & shader.renderModeMask) != 0;
}

// ---- Sky dome.

namespace {

struct SkydomeParms {
  float dome[16];
  float state1[16];
  float state2[16];
  // Three floats and the one after them fill a 16-byte row, which keeps blend and unused in the
  // gaps behind the colours. The total is 3 x 64 + 2 x 16 = 224 bytes.
  float colour1[3];
  float blend;
  float colour2[3];
  float unused;
};
static_assert(sizeof(SkydomeParms) == 224);

// The ground running on past the lot under the dome: the terrain's texture rows, the plane's
// height, which part of the dome a draw writes and whether there is a material to show.
struct SkyGroundParms {
  float fine[8];    // u row, then v row
  float coarse[8];
  float height;
  float part;
  float hasMaterial;
  float unused;
};
static_assert(sizeof(SkyGroundParms) == 80);

constexpr uint32_t kSkyGroundSlot = 2;
// Units 0 to 3 hold the dome's own textures, so the ground starts at 4. Draw unbinds six units to
// cover both groups.
constexpr uint32_t kGroundMaterialUnit = 4;
constexpr uint32_t kGroundFarDetailUnit = 5;
// The program receives these as a float in SkyGroundParms::part, so the numbers must agree with
// its tests.
enum SkyDomePart { kDomeSkyOnly = 0, kDomeGroundOnly = 1, kDomeWhole = 2 };

// The ground's rows are the terrain's own: each mapping holds its u row, then its v row.
SkyGroundParms GroundParms(const TerrainDrawInputs& terrain, bool hasMaterial) {
  SkyGroundParms parms{};
  // The copy length is that of the source, so a terrain mapping must not grow beyond the eight
  // floats reserved here. Height stays 0, and part is left for the caller to set before each
  // upload.
  std::memcpy(parms.fine, terrain.fineMapping, sizeof(terrain.fineMapping));
  std::memcpy(parms.coarse, terrain.coarseMapping, sizeof(terrain.coarseMapping));
  parms.hasMaterial = hasMaterial ? 1.0f : 0.0f;
  return parms;
}

}  // namespace

SkydomeShader::SkydomeShader() : Shader("data\\shaders\\skydome.glsl") {
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> SkydomeShader::GetInputLayout() const {
  return {{0, 0, 4, gpu::AttribType::kFloat, 0},
          {1, 0, 4, gpu::AttribType::kFloat, 16},
          {2, 0, 4, gpu::AttribType::kUnsignedByteNormalized, 32}};
}

bool SkydomeShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  return pass && (pass->kind == kPassPerspective || pass->kind == kPassDepthOnly) &&
         Shader::IsEnabled();
}

Matrix SkydomeShader::DomeMatrix(float rotation, float scale, const Point3& eye) {
  Matrix dome;
  dome.RotateY(rotation);
  if (scale != 1.0f) dome.ScaleXYZ(scale, scale, scale);
  // The dome follows the camera in x and z so that its edge is never reached. The eye's height is
  // left out on purpose of the horizon: it stays at y = 0 when the camera rises.
  if (eye.x != 0.0f || eye.z != 0.0f) dome.TranslateXYZ(eye.x, 0.0f, eye.z);
  return dome;
}

void SkydomeShader::Draw() {
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  SkySource* sky = GetSkyInputs().sky;
  if (!pass->targetSet || !sky) return;
  const RenderGeom* dome = sky->GetDomeGeometry();
  if (!dome || !dome->vertexBuffer || !dome->indexBuffer) return;
  CheckReload();
  BindPipeline(0);
  pass->targetSet->BindGBuffer();
  BindDeviceSamplers(0, 4, SamplerKind::kAnisotropicClamp);

  SkyDomeState state;
  const float blend = sky->GetDomeState(pass->skyStyle, pass->options.hourOfDay, &state);
  for (uint32_t i = 0; i < 4; ++i) {
    const gpu::View* texture = state.textures[i];
    // The first two textures may stay unbound, but the last two fall back to white when the source
    // supplies none.
    if (!texture && i >= 2) texture = DefaultTextureView(kDefaultWhite);
    gpu::BindTexture(i, texture && *texture ? texture : nullptr);
  }

  SkydomeParms parms{};
  StoreTransposed(parms.dome, DomeMatrix(pass->northAngle, sky->GetDomeScale(), pass->eye));
  StoreTransposed(parms.state1, state.states[0]);
  StoreTransposed(parms.state2, state.states[1]);
  StoreLinearColour(parms.colour1, state.colours[0]);
  parms.blend = blend;
  StoreLinearColour(parms.colour2, state.colours[1]);
  gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));

  // The stride of 36 is the layout above: two groups of four floats and four colour bytes, 16 + 16
  // + 4.
  gpu::BindVertexBuffer(inputLayout, 0, dome->vertexBuffer, 0, 36);
  gpu::BindIndexBuffer(inputLayout, dome->indexBuffer);
  DrawDomeParts(static_cast<uint32_t>(dome->indexCount));
  UnbindTextureUnits(0, 6);
}

// Expects Draw to have bound the pipeline, targets, geometry and textures 0 to 3. It adds the
// ground's textures and issues one draw, or two when the ground must be told apart from the sky in
// the stencil.
void SkydomeShader::DrawDomeParts(uint32_t indexCount) {
  const TerrainDrawInputs& terrain = GetTerrainDrawInputs();
  const gpu::View* material = terrain.material ? terrain.material.get() : nullptr;
  const bool hasMaterial = material && *material;
  BindDeviceSamplers(kGroundMaterialUnit, 2, SamplerKind::kAnisotropicWrap);
  gpu::BindTexture(kGroundMaterialUnit, hasMaterial ? material : nullptr);
  const gpu::View* far = terrain.farDetail ? terrain.farDetail.get() : nullptr;
  gpu::BindTexture(kGroundFarDetailUnit,
                   far && *far ? far : DefaultTextureView(kDefaultWhite));
  SkyGroundParms parms = GroundParms(terrain, hasMaterial);
  // Behind a photograph the ground stays unmarked, so that the picture covers it like the sky.
  if (!hasMaterial || GetSkyInputs().picture) {
    parms.part = kDomeWhole;
    BindStreamedBlock(kSkyGroundSlot, &parms, sizeof(parms));
    gpu::DrawIndexed(gpu::Topology::kTriangleList, indexCount, 0, 0);
    return;
  }
  // The sky part goes through the normal stencil state and leaves its pixels unmarked, so later
  // draws that require a stencil of 0 can still cover them.
  parms.part = kDomeSkyOnly;
  BindStreamedBlock(kSkyGroundSlot, &parms, sizeof(parms));
  gpu::DrawIndexed(gpu::Topology::kTriangleList, indexCount, 0, 0);
  // The ground marks its pixels as covered, so that the lights, shadows and fog take it.
  gpu::StencilState marking = stencilState;
  marking.writeMask = 0xFF;
  // A ground pixel that passes the test goes from 0 to 1, so a later draw that accepts only 0
  // skips it.
  marking.passOp = gpu::StencilOp::kIncrement;
  gpu::SetStencilState(marking, 0);
  parms.part = kDomeGroundOnly;
  BindStreamedBlock(kSkyGroundSlot, &parms, sizeof(parms));
  gpu::DrawIndexed(gpu::Topology::kTriangleList, indexCount, 0, 0);
  // The marking state is put back at once; otherwise draws that do not set their own stencil state
  // would go on incrementing.
  gpu::SetStencilState(stencilState, 0);
}

// ---- Moon.

MoonShader::MoonShader() : Shader("data\\shaders\\moon.glsl") { rasterState = kRasterScreenPass; }

std::vector<gpu::VertexAttrib> MoonShader::GetInputLayout() const { return ScreenQuadLayout(); }

void MoonShader::Draw() {
  drewMoon = false;
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  if (!IsNight(LocalHour(*pass)) || !pass->targetSet) return;
  CheckReload();
  SkySource* sky = GetSkyInputs().sky;
  const gpu::View* moon = sky ? sky->GetMoonTexture(pass->moonStyle) : nullptr;
  if (!moon || !*moon) return;

  Point3 direction = SkyLightDirection(*pass);
  // The moon must lie within the far plane or it would be clipped. With a far plane of 10,000 its
  // centre is 7,000 units away along a unit direction.
  const float distance = 0.7f * pass->farPlane;
  const Point3 p{pass->eye.x + direction.x * distance, pass->eye.y + direction.y * distance,
                 pass->eye.z + direction.z * distance};
  Point3 v;
  // Only the centre is taken into view space. The quad is then sized and placed there without any
  // rotation, so it always faces the camera. Its size is fixed at 900 units, so a larger far plane
  // makes the moon look smaller.
  pass->view.TransformCoord(v, p);
  Matrix matrix;
  matrix.ScaleXYZ(900.0f, 900.0f, 900.0f);
  if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) matrix.TranslateXYZ(v.x, v.y, v.z);
  matrix.Multiply(pass->projection);
  float block[16];
  StoreTransposed(block, matrix);
  gpu::UpdateBuffer(constantBuffer, 0, block, sizeof(block));

  BindPipeline(0);
  SetPassTargets({&pass->targetSet->colour.renderTargetView}, &pass->targetSet->depthView);
  BindDeviceSamplers(0, 1, SamplerKind::kAnisotropicClamp);
  gpu::BindTexture(0, moon);
  const ScreenQuadGeom& quad = Device()->ScreenQuad();
  gpu::BindVertexBuffer(inputLayout, 0, quad.vertexBuffer, 0, 20);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  UnbindTextureUnits(0, 1);
  drewMoon = true;
}

// ---- Sun visibility queries.

SunQueryShader::SunQueryShader() : Shader("data\\shaders\\sunquery.glsl") {
  // The quad is tested against the scene's depth but writes neither depth nor colour. Its one
  // effect is the count of samples that pass, so it can be drawn without showing.
  depthState = {true, false, gpu::Compare::kLess};
  for (gpu::TargetBlend& target : blendState.targets) target.writeMask = 0;
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> SunQueryShader::GetInputLayout() const { return ScreenQuadLayout(); }

// The item stores the pointer, and Draw uses it later, so the query must still exist then. If no
// item can be had, the request is dropped silently.
void SunQueryShader::AddQuery(gpu::OcclusionQuery* query, float distance, float size) {
  auto* item = static_cast<SunQueryItem*>(TakeItem());
  if (!item) return;
  item->query = query;
  item->distance = distance;
  item->size = size;
  Append(item);
}

void SunQueryShader::Draw() {
  if (!IsEnabled()) return;
  CheckReload();
  const auto* item = static_cast<const SunQueryItem*>(Queue().Head());
  RenderPass* pass = CurrentPass();
  if (!item || !item->query || !pass->targetSet) return;
  if (!constantBuffer) CreateConstantBuffer(16);
  Point3 d = SkyLightDirection(*pass);
  // The direction is turned into view space as a normal, so the camera's position has no part in
  // it. Multiplied by the distance it becomes the quad's centre: (0, 0, 1) at 100 with size 5
  // uploads (0, 0, 100, 5).
  pass->view.TransformNormal(d, true);
  const float block[4] = {d.x * item->distance, d.y * item->distance, d.z * item->distance,
                          item->size};
  gpu::UpdateBuffer(constantBuffer, 0, block, sizeof(block));
  BindPipeline(0);
  SetPassTargets({}, &pass->targetSet->depthView);
  const ScreenQuadGeom& quad = Device()->ScreenQuad();
  gpu::BindVertexBuffer(inputLayout, 0, quad.vertexBuffer, 0, 20);
  // Begin and End enclose this one draw, so the result counts the sun quad's samples and nothing
  // else.
  item->query->Begin();
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  item->query->End();
}

// ---- Sun rays.

SunrayShader::SunrayShader() : Shader("data\\shaders\\sunray.glsl") {
  depthState = {false, false, gpu::Compare::kAlways};
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> SunrayShader::GetInputLayout() const { return ScreenQuadLayout(); }

void SunrayShader::Draw() {
  drewRays = false;
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  // The cheap tests come first, and RaysCanShow last, as it needs the pass's matrices. Leaving
  // here skips the occlusion, march, blur and add together.
  if (!IsRayHour(pass->options.hourOfDay) || (pass->options.passSwitches & kEffectSunRays) == 0 ||
      !pass->targetSet || !RaysCanShow(*pass))
    return;
  CheckReload();
  RenderRays();
  // One 15-tap pass at half size smooths the dithered march; the rays end in half target A.
  if (BlurShader* blur = GetBlurShader(15)) {
    RenderTargetSet& set = *pass->targetSet;
    blur->Blur(set.HalfOutput(0).renderTargetView, set.HalfOutput(0).shaderResourceView,
               set.HalfOutput(0).shaderResourceView, set.HalfOutput(1).renderTargetView,
               set.HalfOutput(1).shaderResourceView, set.halfWidth, set.halfHeight, 1);
  }
  if (Shader* add = GetShader(kShaderSunrayAdd)) add->Draw();
  drewRays = true;
}

void SunrayShader::RenderRays() {
  RenderPass* pass = CurrentPass();
  RenderTargetSet& set = *pass->targetSet;

  // The same camera at half size.
  RenderPass half = *pass;
  half.width = set.halfWidth;
  half.height = set.halfHeight;
  half.viewport = {0.0f, 0.0f, static_cast<float>(half.width), static_cast<float>(half.height),
                   0.0f, 1.0f};
  half.constants.size[0] = static_cast<float>(half.width);
  half.constants.size[1] = static_cast<float>(half.height);
  // The size constants are width, height and their reciprocals, so 960 x 540 gives 1/960 and
  // 1/540. The lower bound of 1 avoids dividing by zero for an empty target.
  half.constants.size[2] = 1.0f / static_cast<float>(std::max(half.width, 1));
  half.constants.size[3] = 1.0f / static_cast<float>(std::max(half.height, 1));
  // The scope object gives the full-size pass back on return, before Draw blurs and adds. It is
  // declared after half and so is destroyed first, while the pass whose address was applied still
  // exists.
  RenderPassScope restore;
  RenderPass::Apply(&half);

  if (auto* occlusion = dynamic_cast<SunrayOcclusionShader*>(GetShader(kShaderSunrayOcclusion))) {
    occlusion->CheckReload();
    occlusion->BindPipeline(0);
    // The three vertices are drawn without a vertex buffer, and no depth buffer is attached,
    // because the linear depth is read as a texture instead.
    SetPassTargets({&set.HalfOutput(1).renderTargetView}, nullptr);
    BindDeviceSamplers(0, 1, SamplerKind::kPointClamp);
    gpu::BindTexture(0, &set.LinearDepth().shaderResourceView);
    gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
    UnbindTextureUnits(0, 1);
  }

  BindPipeline(0);
  // The target changes before half target 1 is bound for reading. A texture must not be a render
  // target and an input of the same draw.
  SetPassTargets({&set.HalfOutput(0).renderTargetView}, nullptr);
  gpu::BindTexture(0, &set.HalfOutput(1).shaderResourceView);
  // The march only reads the scene's colour, so it reads the target itself, not a copy.
  gpu::BindTexture(1, &set.sceneColour.shaderResourceView);
  const gpu::View* bayer = DefaultTextureView(kDefaultBayer);
  gpu::BindTexture(2, bayer && *bayer ? bayer : nullptr);
  BindDeviceSampler(0, SamplerKind::kLinearClamp);
  BindDeviceSampler(1, SamplerKind::kLinearClamp);
  // The small dither pattern repeats across the target, hence wrapping, and its thresholds must
  // arrive unmixed, hence point sampling.
  BindDeviceSampler(2, SamplerKind::kPointWrap);
  const ScreenQuadGeom& quad = Device()->ScreenQuad();
  gpu::BindVertexBuffer(inputLayout, 0, quad.vertexBuffer, 0, 20);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  UnbindTextureUnits(0, 3);
  // Half target 0 is released here because the blur and SunrayAddShader read it next.
  gpu::SetRenderTargets({}, nullptr);
}

SunrayOcclusionShader::SunrayOcclusionShader()
    : FullScreenShader(kShaderSunrayOcclusion, "data\\shaders\\sunrayocclusion.glsl") {}

// The shader table gives this entry additive blending: the rays (alpha 0) are added onto the
// scene's colour, whose alpha stays, so the frame needs no copy of the colour to read while it
// writes it.
SunrayAddShader::SunrayAddShader()
    : FullScreenShader(kShaderSunrayAdd, "data\\shaders\\sunrayadd.glsl") {}

// SunrayShader::Draw calls this directly once the rays are ready; the hour and effect switch are
// tested there and not again here. At this point half target 0 must hold the finished rays.
void SunrayAddShader::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet) return;
  const RenderTargetSet& set = *pass->targetSet;
  Begin(0);
  SetPassTargets({&set.sceneColour.renderTargetView}, nullptr);
  gpu::BindTexture(0, &set.HalfOutput(0).shaderResourceView);
  BindDeviceSamplers(0, 1, SamplerKind::kLinearClamp);
  DrawTriangle();
  UnbindTextureUnits(0, 1);
  gpu::SetRenderTargets({}, nullptr);
}

}  // namespace caldrix
