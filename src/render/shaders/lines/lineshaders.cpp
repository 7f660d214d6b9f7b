/*
 * Overlay draws run in two steps: AddItem takes an item from the shader's queue, fills it and
 * links it in, and Draw later walks the queue in order. Colours that need converting or dimming
 * are settled in AddItem, so Draw only uploads them. Vertices in frame temporaries are held as a
 * bare buffer pointer and byte offset, so they must stay alive until Draw, while textures and
 * skirt geometry are held by reference. The shaders that cache a colour or texture in their parms
 * clear it at the start of Draw, because other shaders use the same binding slots in between.
 * Skirts differ from the rest: they are opaque and go into the G-buffer with depth and stencil.
 */
#include "render/shaders/lines/lineshaders.h"

#include <cmath>
#include <cstring>

#include "foundation/hash64.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Far outside the 0..1 range of a channel unpacked from a byte, so a cached colour whose x holds
// it differs from every such colour.
constexpr float kUnset = 9999999.0f;

// Sets blending on target 0 only, which is the one colour target BindSceneColour binds.
gpu::BlendState AlphaOverScene() {
  gpu::BlendState state;
  state.targets[0] = AlphaBlending();
  return state;
}

// The scene colour of the current pass, with or without its depth view.
void BindSceneColour(bool withDepth) {
  const RenderPass* pass = CurrentPass();
  // Without a pass or target set the targets bound earlier stay in place.
  if (!pass || !pass->targetSet) return;
  const RenderTargetSet& set = *pass->targetSet;
  const gpu::View* targets[] = {&set.sceneColour.renderTargetView};
  // Line lists and strips ask for the depth view because their depth-tested variants share the
  // same Draw; the untested variants ignore it through their depth state.
  CheckGpuResult(gpu::SetRenderTargets(targets, withDepth ? &set.depthView : nullptr), "shader",
                 __LINE__);
}

const gpu::Sampler* DeviceSampler(SamplerKind kind) {
  const RenderDevice* device = Device();
  return device ? &device->GetSampler(device->highQualityMode, kind) : nullptr;
}

// Uploads `colour` into `shader`'s block when it differs from the cached one.
bool UploadColour(Shader& shader, LineStripParms& parms, const Float4& colour) {
  // An equal colour leaves both the buffer and its binding alone. Strips coloured red, red, blue
  // therefore upload twice. This relies on the caller having reset `parms` at the start of its
  // Draw, so that the first item also binds the block.
  if (!ColourDiffers(colour, parms.colour)) return false;
  parms.colour = colour;
  gpu::UpdateBuffer(shader.constantBuffer, 0, &colour, sizeof(colour));
  gpu::BindUniformBuffer(1, shader.constantBuffer, 0, sizeof(colour));
  return true;
}

// Checked before any GPU state is touched, so an empty queue or a disabled shader leaves the
// current bindings as they were.
bool ReadyToDraw(const Shader& shader) {
  return !shader.Queue().Empty() && shader.IsEnabled() && shader.program;
}

// Shared by the shaders whose vertices are bare positions. The 12-byte stride is not part of it;
// each Draw passes that when it binds the buffer.
const std::vector<gpu::VertexAttrib>& PositionLayout() {
  static const std::vector<gpu::VertexAttrib> layout = {{0, 0, 3, gpu::AttribType::kFloat, 0}};
  return layout;
}

}  // namespace

Float4 LineColour(uint32_t packed, bool dimmed) {
  // Example: 0x800000FF unpacks to red 1, green 0, blue 0, alpha 128/255 = 0.50. Dimmed, red,
  // green and blue become 127/255 = 0.498 and, after the conversion below, about 0.216, while
  // alpha stays 0.50.
  auto channel = [&](int shift) { return static_cast<float>((packed >> shift) & 0xFF) / 255.0f; };
  Float4 colour{channel(0), channel(8), channel(16), channel(24)};
  // The grey is set before the conversion to linear, so it goes through the same curve as an
  // ordinary colour.
  if (dimmed) colour.x = colour.y = colour.z = 127.0f / 255.0f;
  colour.x = LinearChannel(colour.x);
  colour.y = LinearChannel(colour.y);
  colour.z = LinearChannel(colour.z);
  return colour;
}

bool ColourDiffers(const Float4& a, const Float4& b) {
  return !(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w);
}

// ---- Line lists.

void LineListItem::Reset() {
  // Clearing the pointer is enough to disarm the item: Draw skips a null buffer, and AddItem
  // writes the count again on reuse.
  buffer = nullptr;
  offset = 0;
}

// The line items' vertices are in the frame's temporary buffers, whose bytes the frame key
// takes; their place there moves from frame to frame. A new field changes an item's size: add
// it to its key.
bool LineListItem::AddToFrameKey(Hash64& key) const {
  static_assert(sizeof(LineListItem) == 72, "a new field: add it to the frame key");
  // Vertex colours are part of the buffer's bytes, so the count is all this item adds.
  key.Add(vertexCount);
  return true;
}

LineListShader::LineListShader() : LineListShader(kShaderLineList, "LineList", false) {}

LineListShader::LineListShader(int index, std::string name, bool depthTest)
    : Shader("data\\shaders\\linelist.glsl"), index_(index), name_(std::move(name)) {
  // The tested variant drops fragments at exactly the scene's depth; line strips use less-or-equal
  // and keep them. Neither writes depth, so overlays do not hide one another.
  depthState = depthTest ? gpu::DepthState{true, false, gpu::Compare::kLess}
                         : gpu::DepthState{false, false, gpu::Compare::kAlways};
  blendState = AlphaOverScene();
  rasterState = 1;
}

LineListZShader::LineListZShader() : LineListShader(65, "LineListZ", true) {}

std::vector<gpu::VertexAttrib> LineListShader::GetInputLayout() const {
  // The four colour bytes at offset 12 reach the program as 0..1 values, 255 as 1.0. Unlike strip
  // colours they are neither dimmed nor made linear on this side.
  return {{0, 0, 3, gpu::AttribType::kFloat, 0},
          {1, 0, 4, gpu::AttribType::kUnsignedByteNormalized, 12}};
}

void LineListShader::AddItem(const TempBufferSlice& vertices, uint32_t vertexCount) {
  auto* item = static_cast<LineListItem*>(TakeItem());
  // When the queue yields no item the lines are dropped silently.
  if (!item) return;
  item->kind = 4;
  item->buffer = vertices.buffer;
  item->offset = vertices.offset;
  item->vertexCount = vertexCount;
  Append(item);
}

void QueueLineList(const void* vertices, size_t count, size_t stride) {
  RenderDevice* device = Device();
  auto* shader = dynamic_cast<LineListShader*>(GetShader(kShaderLineList));
  // Tested before the copy, so no temporary space is taken for lines that nothing would draw.
  if (!device || !shader || count == 0) return;
  const TempBufferSlice slice =
      device->VertexTemporaries().Append(vertices, static_cast<uint32_t>(count * stride));
  // Draw steps through the slice in 16-byte vertices, so `stride` has to be 16 for the copy to
  // match: three separate lines are 6 vertices and 96 bytes.
  shader->AddItem(slice, static_cast<uint32_t>(count));
}

void LineListShader::Draw() {
  if (!ReadyToDraw(*this)) return;
  // Comes before the pipeline is bound, so that a program replaced by the reload is the one used
  // for this draw.
  CheckReload();
  BindPipeline(0);
  BindSceneColour(true);
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const LineListItem&>(*entry);
    if (!item.buffer || item.vertexCount == 0) continue;
    gpu::BindVertexBuffer(inputLayout, 0, *item.buffer, item.offset, 16);
    // The slice's byte offset is already in the vertex binding, so drawing starts at vertex 0.
    // Vertices are taken in pairs, and an odd last one draws nothing.
    gpu::Draw(gpu::Topology::kLineList, item.vertexCount, 0);
  }
}

// ---- Line strips.

void LineStripParms::Reset() { colour.x = kUnset; }

void LineStripItem::Reset() {
  buffer = nullptr;
  offset = 0;
  parms.Reset();
}

bool LineStripItem::AddToFrameKey(Hash64& key) const {
  static_assert(sizeof(LineStripItem) == 96, "a new field: add it to the frame key");
  key.Add(vertexCount);
  // The colour travels in the item and not in the vertex bytes, so without this a strip that only
  // changed colour would give the same key.
  key.Add(parms.colour);
  return true;
}

LineStripShader::LineStripShader() : LineStripShader(69, "LineStrip", false) {}

LineStripShader::LineStripShader(int index, std::string name, bool depthTest)
    : Shader("data\\shaders\\linestrip.glsl"), index_(index), name_(std::move(name)) {
  depthState = depthTest ? gpu::DepthState{true, false, gpu::Compare::kLessEqual}
                         : gpu::DepthState{false, false, gpu::Compare::kAlways};
  blendState = AlphaOverScene();
  rasterState = 1;
  // Room for one colour: a strip's vertices carry none of their own.
  CreateConstantBuffer(sizeof(Float4));
}

LineStripZShader::LineStripZShader() : LineStripShader(66, "LineStripZ", true) {}

std::vector<gpu::VertexAttrib> LineStripShader::GetInputLayout() const { return PositionLayout(); }

void LineStripShader::AddItem(const TempBufferSlice& vertices, uint32_t vertexCount,
                              uint32_t packed) {
  auto* item = static_cast<LineStripItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  item->buffer = vertices.buffer;
  item->offset = vertices.offset;
  item->vertexCount = vertexCount;
  // Dimming is decided when the strip is queued; a later change of `dimDepth` does not reach items
  // already in the queue. Without a device the colour is not dimmed.
  item->parms.colour = LineColour(packed, Device() && Device()->dimDepth > 0);
  Append(item);
}

void LineStripShader::Draw() {
  if (!ReadyToDraw(*this)) return;
  CheckReload();
  BindPipeline(0);
  BindSceneColour(true);
  // Another shader may have bound its own block to slot 1 since the last draw. Resetting makes the
  // first item upload and bind again even when its colour is the one last used.
  parms.Reset();
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const LineStripItem&>(*entry);
    // Done before the empty check, so a skipped item may still upload. That does no harm, since
    // the cache then holds what the buffer holds.
    if (UploadColour(*this, parms, item.parms.colour)) ++colourUploads;
    if (!item.buffer || item.vertexCount == 0) continue;
    gpu::BindVertexBuffer(inputLayout, 0, *item.buffer, item.offset, 12);
    gpu::Draw(gpu::Topology::kLineStrip, item.vertexCount, 0);
  }
}

// ---- Interface polygons.

void PolyUIItem::Reset() {
  vertexBuffer = nullptr;
  indexBuffer = nullptr;
  vertexOffset = indexOffset = 0;
}

bool PolyUIItem::AddToFrameKey(Hash64& key) const {
  static_assert(sizeof(PolyUIItem) == 104, "a new field: add it to the frame key");
  // The same bytes and count draw different triangles with and without indices, so the key tells
  // the two apart.
  key.Add(static_cast<int>(indexBuffer != nullptr));
  key.Add(count);
  key.Add(colour);
  return true;
}

PolyUIShader::PolyUIShader() : Shader("data\\shaders\\polyui.glsl") {
  depthState = {false, false, gpu::Compare::kAlways};
  blendState = AlphaOverScene();
  rasterState = 1;
  CreateConstantBuffer(sizeof(Float4));
}

std::vector<gpu::VertexAttrib> PolyUIShader::GetInputLayout() const { return PositionLayout(); }

void PolyUIShader::AddItem(const TempBufferSlice& vertices, const TempBufferSlice& indices,
                           uint32_t count, uint32_t packed) {
  auto* item = static_cast<PolyUIItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  item->vertexBuffer = vertices.buffer;
  item->vertexOffset = vertices.offset;
  item->indexBuffer = indices.buffer;
  item->indexOffset = indices.offset;
  item->count = count;
  // Interface polygons keep the packed colour as it is; while objects are shown dimmed they
  // turn grey (the linear value of 127) with their own alpha.
  auto channel = [&](int shift) { return static_cast<float>((packed >> shift) & 0xFF) / 255.0f; };
  // Example: a byte of 128 stays 0.502 here, where LineColour would turn it into about 0.22.
  item->colour = {channel(0), channel(8), channel(16), channel(24)};
  const RenderDevice* device = Device();
  if (device && device->dimDepth >= 1)
    item->colour.x = item->colour.y = item->colour.z = LinearChannel(127.0f / 255.0f);
  Append(item);
}

void PolyUIShader::Draw() {
  if (!ReadyToDraw(*this)) return;
  CheckReload();
  BindPipeline(0);
  BindSceneColour(false);
  parms.Reset();
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const PolyUIItem&>(*entry);
    UploadColour(*this, parms, item.colour);
    if (!item.vertexBuffer || item.count == 0) continue;
    gpu::BindVertexBuffer(inputLayout, 0, *item.vertexBuffer, item.vertexOffset, 12);
    if (item.indexBuffer) {
      gpu::BindIndexBuffer(inputLayout, *item.indexBuffer);
      // The index buffer is bound without an offset, so the slice's byte offset becomes a first
      // index: 96 / 4 = 24. Index slices must therefore start on a multiple of 4 bytes. The
      // indices themselves count from the start of the vertex slice, whose offset is in the vertex
      // binding.
      gpu::DrawIndexed(gpu::Topology::kTriangleList, item.count, item.indexOffset / 4, 0);
    } else {
      gpu::Draw(gpu::Topology::kTriangleList, item.count, 0);
    }
  }
}

// ---- Selection outline.

void SelLineItem::Reset() {
  buffer = nullptr;
  offset = 0;
  // Gives up the item's hold on the texture, so an idle item does not keep it alive.
  texture.reset();
}

bool SelLineItem::AddToFrameKey(Hash64& key) const {
  static_assert(sizeof(SelLineItem) == 104, "a new field: add it to the frame key");
  key.Add(vertexCount);
  key.Add(colour);
  key.AddPointer(texture.get());
  return true;
}

void SelLineParms::Reset() {
  LineStripParms::Reset();
  // Draw always compares a real view against this, the default white one if need be, so null makes
  // the first item bind its texture.
  texture = nullptr;
}

SelLineShader::SelLineShader() : Shader("data\\shaders\\selline.glsl") {
  depthState = {false, false, gpu::Compare::kAlways};
  blendState = AlphaOverScene();
  rasterState = 1;
  CreateConstantBuffer(sizeof(Float4));
}

std::vector<gpu::VertexAttrib> SelLineShader::GetInputLayout() const {
  return {{0, 0, 2, gpu::AttribType::kFloat, 0}, {1, 0, 2, gpu::AttribType::kFloat, 8}};
}

void SelLineShader::AddItem(const TempBufferSlice& vertices, uint32_t vertexCount,
                            TextureRef texture, const Float4& colour) {
  auto* item = static_cast<SelLineItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  item->buffer = vertices.buffer;
  item->offset = vertices.offset;
  item->vertexCount = vertexCount;
  item->texture = std::move(texture);
  // Alpha is not converted, and the dimmed display does not alter the outline's colour.
  item->colour = {LinearChannel(colour.x), LinearChannel(colour.y), LinearChannel(colour.z),
                  colour.w};
  Append(item);
}

void SelLineShader::Draw() {
  if (!ReadyToDraw(*this)) return;
  CheckReload();
  BindPipeline(0);
  BindSceneColour(false);
  // Wrapping lets texture coordinates beyond 0..1 repeat the image along the outline.
  gpu::BindSampler(0, DeviceSampler(SamplerKind::kAnisotropicWrap));
  parms.Reset();
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const SelLineItem&>(*entry);
    UploadColour(*this, parms, item.colour);
    const gpu::View* texture = item.texture ? item.texture.get() : &DefaultWhiteTexture();
    // Views are compared by address, so consecutive items with the same texture bind it once.
    if (texture != parms.texture) {
      gpu::BindTexture(0, texture);
      parms.texture = texture;
    }
    if (!item.buffer || item.vertexCount == 0) continue;
    gpu::BindVertexBuffer(inputLayout, 0, *item.buffer, item.offset, 16);
    gpu::Draw(gpu::Topology::kTriangleStrip, item.vertexCount, 0);
  }
  // No item's texture stays bound after the draw. The cache still names the last one, which is why
  // the next Draw resets it before comparing.
  gpu::BindTexture(0, nullptr);
}

// ---- Sprites.

void SpriteUIItem::Reset() { texture.reset(); }

bool SpriteUIItem::AddToFrameKey(Hash64& key) const {
  static_assert(sizeof(SpriteUIItem) == 192, "a new field: add it to the frame key");
  key.Add(blendKind);
  // A sprite has no vertices of its own: its placement, texture mapping and colour are all in this
  // block.
  key.Add(constants);
  key.AddPointer(texture.get());
  return true;
}

void SpriteUIParms::Reset() { texture = nullptr; }

SpriteUIShader::SpriteUIShader() : Shader("data\\shaders\\spriteui.glsl") {
  depthState = {false, false, gpu::Compare::kAlways};
  blendState = AlphaOverScene();
  using F = gpu::BlendFactor;
  // Adds the sprite's colour to the scene's unweighted by alpha: 0.2 over 0.3 gives 0.5.
  additiveBlend.targets[0] = Blending(F::kOne, F::kOne, F::kZero, F::kZero);
  rasterState = 1;
  CreateConstantBuffer(sizeof(SpriteUIConstants));
}

std::vector<gpu::VertexAttrib> SpriteUIShader::GetInputLayout() const {
  return {{0, 0, 3, gpu::AttribType::kFloat, 0}, {1, 0, 2, gpu::AttribType::kFloat, 12}};
}

void SpriteUIShader::AddItem(const Matrix& placement, const Matrix& textureMatrix,
                             TextureRef texture, const Float4& colour, int blendKind,
                             float sortDepth) {
  auto* item = static_cast<SpriteUIItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  SpriteUIConstants& c = item->constants;
  StoreTransposed(c.placement, placement);
  // For a row vector, u is its dot product with column 0 and v with column 1, so each column is
  // stored as one row. A matrix that halves u and shifts it by 0.25 gives uRow = {0.5, 0, 0,
  // 0.25}.
  for (int row = 0; row < 4; ++row) {
    c.uRow[row] = textureMatrix.m[row][0];
    c.vRow[row] = textureMatrix.m[row][1];
  }
  c.colour[0] = LinearChannel(colour.x);
  c.colour[1] = LinearChannel(colour.y);
  c.colour[2] = LinearChannel(colour.z);
  c.colour[3] = colour.w;
  item->texture = std::move(texture);
  item->blendKind = blendKind;
  item->sortDepth = sortDepth;
  // Keeps depths descending with a walk from the head. With 9, 5, 2 queued, a new 5 goes before
  // the 2 and so after the older 5, and a 12 goes to the front. A depth with nothing smaller
  // queued falls through to Append. Unsorted sprites carry a very large depth, so ordinary depths
  // pass them by.
  if (sortDepth != kUnsortedInstanceable) {
    for (ShaderItem* at = Queue().Head(); at; at = at->next) {
      if (at->sortDepth < sortDepth) {
        // An item without a predecessor is the head, which InsertAfter has no anchor for.
        if (at->previous) {
          MutableQueue().InsertAfter(at->previous, item);
        } else {
          MutableQueue().PushFront(item);
        }
        return;
      }
    }
  }
  Append(item);
}

void SpriteUIShader::Draw() {
  if (!ReadyToDraw(*this)) return;
  const RenderDevice* device = Device();
  if (!device) return;
  CheckReload();
  BindPipeline(0);
  // All sprites share this quad, so it is bound once and only the constants change between draws.
  gpu::BindVertexBuffer(inputLayout, 0, device->ScreenQuad().vertexBuffer, 0, 20);
  gpu::BindSampler(0, DeviceSampler(SamplerKind::kAnisotropicClamp));
  BindSceneColour(false);
  parms.Reset();
  // Matches the alpha blending the pipeline starts with. Kinds normal, additive, additive, normal
  // switch twice; a kind other than additive gets alpha blending.
  int blend = kSpriteNormal;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const SpriteUIItem&>(*entry);
    if (item.blendKind != blend) {
      blend = item.blendKind;
      gpu::SetBlendState(blend == kSpriteAdditive ? additiveBlend : blendState);
      ++blendSwitches;
    }
    // Streamed for each sprite without a comparison, since placements usually differ from one
    // sprite to the next.
    BindStreamedBlock(1, &item.constants, sizeof(item.constants));
    const gpu::View* texture = item.texture ? item.texture.get() : &DefaultWhiteTexture();
    if (texture != parms.texture) {
      gpu::BindTexture(0, texture);
      parms.constants = item.constants;
      parms.texture = texture;
    }
    gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  }
  gpu::BindTexture(0, nullptr);
  gpu::BindTexture(1, nullptr);
}

// ---- Skirts.

SkirtRenderGeom::SkirtRenderGeom(const void* positions, int count, const uint32_t* indices,
                                 int indices32) {
  vertexCount = count;
  indexCount = indices32;
  vertexStride = 12;
  // The count is widened before the multiplication, so the byte size is not computed in int.
  vertexBuffer = MakeImmutable(positions, static_cast<size_t>(count) * 12, __LINE__);
  if (indices && indices32 > 0)
    indexBuffer = MakeImmutable(indices, static_cast<size_t>(indices32) * 4, __LINE__);
}

void SkirtItem::Reset() { geom.reset(); }

SkirtShader::SkirtShader() : Shader("data\\shaders\\skirt.glsl") {
  // Skirts are solid scene geometry: they test depth and write it, unlike the overlays above.
  depthState = {true, true, gpu::Compare::kLessEqual};
  stencilState = StencilWriteState();
  blendState = gpu::OpaqueBlend();
  // Targets 5 to 7 keep what they held where a skirt is drawn.
  for (int i = 5; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = 0;
}

std::vector<gpu::VertexAttrib> SkirtShader::GetInputLayout() const { return PositionLayout(); }

void SkirtShader::AddItem(std::shared_ptr<const SkirtRenderGeom> geom) {
  auto* item = static_cast<SkirtItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  // Both counts are read before the move below, which leaves `geom` empty.
  item->vertexCount = geom ? geom->vertexCount : 0;
  item->indexCount = geom ? geom->indexCount : 0;
  item->geom = std::move(geom);
  Append(item);
}

void SkirtShader::Draw() {
  if (!ReadyToDraw(*this)) return;
  RenderDevice* device = Device();
  RenderPass* pass = CurrentPass();
  if (!device || !pass) return;
  CheckReload();
  // The 1 is the stencil reference written under the skirts, which sets their pixels apart from
  // those still at 0.
  BindPipeline(1);
  // Mirroring reverses the triangles' winding, so a mirrored pass needs another rasterizer state.
  // It has to follow BindPipeline, which sets the shader's own.
  gpu::SetRasterState(device->GetRasterState(pass->mirrored ? 2 : 0));
  if (pass->targetSet) pass->targetSet->BindGBuffer();
  auto drawAll = [&] {
    for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
      const auto& item = static_cast<const SkirtItem&>(*entry);
      if (!item.geom || item.vertexCount <= 0) continue;
      gpu::BindVertexBuffer(inputLayout, 0, item.geom->vertexBuffer, 0, 12);
      gpu::Draw(gpu::Topology::kTriangleStrip, static_cast<uint32_t>(item.vertexCount), 0);
    }
  };
  drawAll();
  if (GetMeshDrawSettings().wireframe) {
    // The outline in white: the wall colour of the pass block, restored afterwards.
    float saved[3];
    std::memcpy(saved, pass->constants.terrainWallColor, sizeof(saved));
    for (float& c : pass->constants.terrainWallColor) c = 1.0f;
    // The changed colour takes effect only once the pass block is applied again; the second Apply
    // below puts the real one back for whatever draws next in this pass.
    RenderPass::Apply(pass);
    gpu::SetRasterState(device->GetRasterState(6));
    // The same triangles again, now as lines. The less-or-equal depth test lets them through at
    // the depth the filled walls just wrote.
    drawAll();
    std::memcpy(pass->constants.terrainWallColor, saved, sizeof(saved));
    RenderPass::Apply(pass);
  }
}

std::unique_ptr<Shader> MakeLineShader(int index) {
  // Each number must equal what the class returns from GetKind: 65, for example, is also the index
  // LineListZShader hands to its base constructor.
  switch (index) {
    case 6:
      return std::make_unique<SkirtShader>();
    case 65:
      return std::make_unique<LineListZShader>();
    case 66:
      return std::make_unique<LineStripZShader>();
    case 67:
      return std::make_unique<PolyUIShader>();
    case 68:
      return std::make_unique<LineListShader>();
    case 69:
      return std::make_unique<LineStripShader>();
    case 70:
      return std::make_unique<SelLineShader>();
    case 72:
      return std::make_unique<SpriteUIShader>();
    default:
      return nullptr;
  }
}

}  // namespace caldrix
