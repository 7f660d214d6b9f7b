/*
 * Draws queued strips of falling water as see-through items. AddItem fills a pooled item with the
 * owner's buffers and parameters and hands it to the base class with a depth to sort by; DrawItem
 * later turns one such item into one draw. BindState has to come first, because it sets the
 * program, the layout, the samplers and the streak views that DrawItem relies on. BeginFrame
 * zeroes the counter that DrawItem raises.
 */
#include "render/shaders/water/watercurtainshader.h"

#include <utility>

#include "render/device/device.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr const char* kCurtainTextures[3] = {"data\\effect\\watercurtain0.dds",
                                             "data\\effect\\watercurtain1.dds",
                                             "data\\effect\\watercurtain2.dds"};
constexpr uint32_t kCurtainTextureFlags = 0x84;
constexpr int kDefaultNoise = 9;

// Program texture units: the noise, then the three streak pictures.
constexpr uint32_t kCurtainNoise = 1;
constexpr uint32_t kCurtainFirstStreak = 7;

}  // namespace

// Letting go of both buffers here keeps an item waiting for reuse from holding its last owner's
// GPU memory.
void WaterCurtainItem::Reset() {
  vertices.reset();
  second.reset();
  vertexCount = 0;
  parms = {};
}

WaterCurtainShader::WaterCurtainShader() : AlphaChildShader("data\\shaders\\watercurtain.glsl") {}

// Three groups of four floats at 0, 16 and 32 mirror the 48 bytes of WaterCurtainVertex, so a
// change to that struct needs one here too.
std::vector<gpu::VertexAttrib> WaterCurtainShader::GetInputLayout() const {
  return {{0, 0, 4, gpu::AttribType::kFloat, 0},
          {1, 0, 4, gpu::AttribType::kFloat, 16},
          {2, 0, 4, gpu::AttribType::kFloat, 32}};
}

void WaterCurtainShader::BeginFrame() {
  AlphaChildShader::BeginFrame();
  drawn = 0;
}

void WaterCurtainShader::BindState() {
  gpu::UseProgram(program);
  gpu::BindVertexLayout(inputLayout);
  BindDeviceSampler(kCurtainNoise, SamplerKind::kLinearWrap);
  BindDeviceSamplers(kCurtainFirstStreak, 3, SamplerKind::kAnisotropicWrap);
  // The first view answers for all three: while it is null each call tries every picture again,
  // and once it is set a missing second or third picture is not retried and draws as white.
  if (!textures_[0]) {
    // Only the views are kept, so the shader may outlive the texture cache.
    for (int i = 0; i < 3; ++i)
      if (Texture* texture = GetTexture(kCurtainTextures[i], kCurtainTextureFlags))
        textures_[i] = texture->view;
  }
}

void WaterCurtainShader::AddItem(std::shared_ptr<gpu::Buffer> vertices,
                                 std::shared_ptr<gpu::Buffer> second, int32_t vertexCount,
                                 const WaterCurtainParms& parms, float viewDepth) {
  auto* item = static_cast<WaterCurtainItem*>(TakeItem());
  // With no item to be had the curtain is left out and the buffers passed in are released on
  // return.
  if (!item) return;
  item->kind = 4;
  item->vertices = std::move(vertices);
  item->second = std::move(second);
  item->vertexCount = vertexCount;
  item->parms = parms;
  AppendSorted(item, kAlphaBlendAlpha, kAlphaDepthTest, viewDepth);
}

void WaterCurtainShader::DrawItem(ShaderItem& entry) {
  auto& item = static_cast<WaterCurtainItem&>(entry);
  RenderDevice* device = Device();
  // A strip needs three vertices for its first triangle; fewer, or a missing buffer, leaves the
  // curtain undrawn and uncounted.
  if (!device || !item.vertices || !*item.vertices || item.vertexCount < 3) return;
  gpu::BindTexture(kCurtainNoise, DefaultTextureView(kDefaultNoise));
  for (uint32_t i = 0; i < 3; ++i) {
    const std::shared_ptr<const gpu::View>& view = textures_[i];
    gpu::BindTexture(kCurtainFirstStreak + i,
                     view && *view ? view.get() : DefaultTextureView(kDefaultWhite));
  }
  // Working on a copy lets the wireframe display change the colour while the queued item keeps its
  // own.
  WaterCurtainParms parms = item.parms;
  const bool wireframe = GetMeshDrawSettings().wireframe;
  if (wireframe) {
    // Only the lines are drawn, black and opaque.
    parms.colour[0] = parms.colour[1] = parms.colour[2] = 0.0f;
    parms.colour[3] = -1.0f;
    gpu::SetRasterState(device->GetRasterState(kRasterWireframe));
  }
  BindStreamedBlock(1, &parms, sizeof(parms));
  gpu::BindVertexBuffer(inputLayout, 0, *item.vertices, 0, sizeof(WaterCurtainVertex));
  gpu::Draw(gpu::Topology::kTriangleStrip, static_cast<uint32_t>(item.vertexCount), 0);
  // The raster state outlasts the draw, so the item's own culling is put back before the next item
  // follows.
  if (wireframe) gpu::SetRasterState(device->GetCullState(item.cullMode));
  // Falling water runs: the view keeps drawing while a curtain shows.
  if (!wireframe) device->pictureAnimated = true;
  ++drawn;
}

WaterCurtainShader* GetWaterCurtainShader() {
  return dynamic_cast<WaterCurtainShader*>(GetShader(kShaderWaterCurtain));
}

}  // namespace caldrix
