/*
 * Poses and draws skinned meshes, with hair and fur built on the same path. An item's Setup
 * transposes the bone palette into the item and borrows the geometry's buffers, Append queues it,
 * and Draw later walks the queue and hands each item to the virtual DrawItem. Hair and fur add a
 * second layer in Append by copying the item into one taken from another shader entry and queueing
 * that too. Fur also settles its shell count in Append, so an item must pass through there before
 * its shells can show. An item whose palette or geometry is unusable stays queued but draws
 * nothing.
 */
#include "render/shaders/mesh/skinshader.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "foundation/log.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Shared by RefusePalette, which adds to it, and SkinPaletteRefusals, which reports it. It counts
// refused setups, not meshes: one oversized mesh set up in ten frames adds ten.
int& Refusals() {
  static int refusals = 0;
  return refusals;
}

// Says once for each mesh that its palette is too large to be drawn.
void RefusePalette(const Mesh* mesh, int count) {
  // Keyed by address and never emptied, so the message appears once per address while the counter
  // above still rises on each refusal.
  static std::unordered_set<const Mesh*> said;
  ++Refusals();
  if (!said.insert(mesh).second) return;
  LogMessage("A skinned mesh with %d bones is not drawn: the shaders hold %d", count,
             kSkinPaletteSize);
}

// Block bindings beside the material block, which the draws put at 1. The shader sources must
// declare the same numbers.
constexpr uint32_t kBoneSlot = 2;
constexpr uint32_t kFurSlot = 3;

// loadLater is set because the constructor still has include files to add; it calls Load itself
// once they are in place.
MeshShaderConfig SkinConfig(std::string sourceFile, int kind, std::string name,
                            std::vector<ShaderDefine> defines) {
  MeshShaderConfig config;
  config.source = std::move(sourceFile);
  config.index = kind;
  config.name = std::move(name);
  config.defines = std::move(defines);
  config.blend = MeshBlendKind::kOpaque;
  config.loadLater = true;
  return config;
}

// The scene's five targets, nothing beyond.
void KeepFiveTargets(gpu::BlendState& state) {
  // Targets 0 to 4 keep the write masks they had; 5 to 7 write nothing.
  for (int i = 5; i < 8; ++i) state.targets[i].writeMask = 0;
}

}  // namespace

// ---- Items.

bool PackBonePalette(const Matrix* palette, int count, float* block) {
  // Tested before anything is written, so a refused palette leaves the block as it was. A count of
  // exactly 120 still fits.
  if (count > kSkinPaletteSize) return false;
  // A null palette or a negative count gives 0 here, and the loop then writes 120 identities,
  // which leaves the mesh unposed. Filling the whole block also keeps bones of an earlier pose out
  // of a reused item.
  const int given = palette ? std::max(count, 0) : 0;
  for (int i = 0; i < kSkinPaletteSize; ++i)
    StoreTransposed(&block[i * 16], i < given ? palette[i] : Matrix::Identity);
  return true;
}

int SkinPaletteRefusals() { return Refusals(); }

// The bones are left in place: with the buffers null and the index count 0 the item is not
// drawable, and the next accepted Setup rewrites the whole palette.
void SkinItem::Reset() {
  MeshItem::Reset();
  vertexBuffer = indexBuffer = weightBuffer = nullptr;
  morphBuffers.fill(nullptr);
  indexCount = 0;
}

// The base fill has to come first, because the lines after it override what it may have set for
// merging and read the item's geometry.
void SkinItem::Setup(const MeshDrawRequest& request) {
  MeshItem::Setup(request);
  // Every pose is its own: skinned items never merge into instanced draws.
  instanceable = false;
  // Cleared ahead of both early returns, so that a reused item cannot keep the buffers of its
  // previous mesh when the palette is refused or the geometry is missing.
  vertexBuffer = indexBuffer = weightBuffer = nullptr;
  morphBuffers.fill(nullptr);
  indexCount = 0;
  if (!PackBonePalette(request.bones, request.boneCount, bones.data())) {
    RefusePalette(request.mesh, request.boneCount);
    return;
  }
  // The item stores addresses of buffers inside the geometry and owns none of them, so the
  // geometry must stay alive until the item is drawn.
  if (!geom || !geom->vertexBuffer || !geom->indexBuffer) return;
  vertexBuffer = &geom->vertexBuffer;
  indexBuffer = &geom->indexBuffer;
  // A negative count becomes 0, which makes the item undrawable, instead of wrapping to a huge
  // unsigned number.
  indexCount = static_cast<uint32_t>(std::max(geom->indexCount, 0));
  // Weights and morph streams are optional: those left null here are replaced by zeros in
  // BindSkinStreams.
  if (geom->skinWeightBuffer) weightBuffer = &geom->skinWeightBuffer;
  for (size_t i = 0; i < morphBuffers.size(); ++i)
    if (geom->morphBuffers[i]) morphBuffers[i] = &geom->morphBuffers[i];
}

// The copy shares the buffers by pointer but has its own palette. Callers set shaderIndex
// afterwards, since the copy is meant for a different shader.
void SkinItem::CopyFrom(const SkinItem& other) {
  CopyMeshItem(*this, other);
  vertexBuffer = other.vertexBuffer;
  indexBuffer = other.indexBuffer;
  indexCount = other.indexCount;
  weightBuffer = other.weightBuffer;
  morphBuffers = other.morphBuffers;
  bones = other.bones;
  trailing[0] = other.trailing[0];
  trailing[1] = other.trailing[1];
}

// Each entry gives attribute, slot, component count, type and byte offset. Slot 0 adds up to 16 +
// 16 + 4 = 36 bytes and slot 1 to 12 + 4 = 16, which must agree with the strides in
// BindSkinStreams.
std::vector<gpu::VertexAttrib> SkinInputLayout() {
  using gpu::AttribType;
  std::vector<gpu::VertexAttrib> layout = {
      {0, 0, 4, AttribType::kFloat, 0},                    // position, u
      {1, 0, 4, AttribType::kFloat, 16},                   // normal, v
      {2, 0, 4, AttribType::kUnsignedByteNormalized, 32},  // tangent
      {3, 1, 3, AttribType::kFloat, 0},                    // weights
      {4, 1, 4, AttribType::kUnsignedByteInteger, 12},     // bone indices
  };
  // Attributes 5 to 8 read slots 2 to 5, so i = 3 gives attribute 8 from slot 5.
  for (uint32_t i = 0; i < 4; ++i) layout.push_back({5 + i, 2 + i, 3, AttribType::kFloat, 0});
  return layout;
}

// The vertex and index buffers are dereferenced without a test, so callers check Drawable first.
void BindSkinStreams(const gpu::VertexLayout& layout, const SkinItem& item) {
  const gpu::Buffer& zeros = DefaultZeroStream();
  gpu::BindVertexBuffer(layout, 0, *item.vertexBuffer, 0, sizeof(GpuMeshVertex));
  // With a stride of 0 all vertices read the same start of the zero stream, so that stream need
  // not be as long as the mesh.
  gpu::BindVertexBuffer(layout, 1, item.weightBuffer ? *item.weightBuffer : zeros, 0,
                        item.weightBuffer ? 16 : 0);
  for (uint32_t i = 0; i < 4; ++i) {
    const gpu::Buffer* morph = item.morphBuffers[i];
    gpu::BindVertexBuffer(layout, 2 + i, morph ? *morph : zeros, 0, morph ? 12 : 0);
  }
  gpu::BindIndexBuffer(layout, *item.indexBuffer);
}

// ---- The skin shader.

SkinShaderBase::SkinShaderBase(std::string sourceFile, int kind, std::string name,
                               std::vector<ShaderDefine> defines)
    : MeshShaderBase(SkinConfig(std::move(sourceFile), kind, std::move(name), std::move(defines))) {
  AddInclude("data\\shaders\\skininc.glsl");
  AddInclude("data\\shaders\\skingbuffer.glsl");
  KeepFiveTargets(blendState);
  // Comes after the includes, which the program needs when it is built.
  Load();
}

void SkinShaderBase::Draw() {
  if (!BeginGBufferDraw()) return;
  RenderDevice* device = Device();
  SetSamplers();
  // Forgets which textures were bound last, so the first item binds its own whatever was drawn
  // before.
  parms.Reset();
  gpu::BindTexture(3, &DefaultDitherTexture());
  const bool wireframe = GetMeshDrawSettings().wireframe;
  // Matches no real cull mode, so the first item sets the raster state.
  int cull = -1;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    MeshItem& item = *static_cast<MeshItem*>(entry);
    // The wireframe overlay in DrawItem leaves its own raster state behind, so with wireframe on
    // the cull state is set again for each item.
    if (item.cullMode != cull || wireframe) {
      cull = item.cullMode;
      gpu::SetRasterState(device->GetCullState(cull));
    }
    DrawItem(item);
  }
  // Includes unit 3, where the dither texture was bound for the whole queue.
  for (uint32_t unit = 0; unit < 4; ++unit) gpu::BindTexture(unit, nullptr);
}

void SkinShaderBase::BindItemBlocks(const SkinItem& item) {
  BindStreamedBlock(1, &item.constants, sizeof(MeshConstants));
  // The whole palette goes up however few bones the mesh has: 120 * 16 floats of 4 bytes, 7680
  // bytes.
  BindStreamedBlock(kBoneSlot, item.bones.data(), sizeof(float) * item.bones.size());
  ++constantUploads;
  BindItemTextures(item);
}

void SkinShaderBase::DrawItem(MeshItem& entry) {
  const SkinItem& item = static_cast<const SkinItem&>(entry);
  BindItemBlocks(item);
  // Must precede the stream binding, which dereferences the buffers.
  if (!item.Drawable()) return;
  BindSkinBuffers(item);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, item.indexCount, 0, 0);
  ++skinDraws;
  if (!GetMeshDrawSettings().wireframe || !Device()) return;
  gpu::SetRasterState(Device()->GetRasterState(GetWireframeState()));
  gpu::BindTexture(0, &DefaultWhiteTexture());
  gpu::BindTexture(1, &DefaultBumpTexture());
  gpu::DrawIndexed(gpu::Topology::kTriangleList, item.indexCount, 0, 0);
  // The overlay bound its white and bump textures directly, past the record in parms. Without this
  // reset, a next item with the same textures as this one would skip its binding and be drawn with
  // the overlay's.
  parms.Reset();
}

// ---- Depth and selection glow.

SkinDepthShader::SkinDepthShader(std::string sourceFile, int entry, std::string name)
    : MeshDepthShader(std::move(sourceFile), entry, std::move(name), true) {
  AddInclude("data\\shaders\\skininc.glsl");
  AddInclude("data\\shaders\\skindepthinc.glsl");
  Load();
}

void SkinDepthShader::DrawItem(MeshItem& entry) {
  const SkinItem& item = static_cast<const SkinItem&>(entry);
  BindObjectConstants(item);
  BindStreamedBlock(1, &item.constants, sizeof(MeshConstants));
  BindStreamedBlock(kBoneSlot, item.bones.data(), sizeof(float) * item.bones.size());
  ++constantUploads;
  const gpu::View* colour = item.textures[0] ? item.textures[0].get() : nullptr;
  // The record holds null for an untextured item, so a run of those binds the white texture once.
  // The valid flag is needed for the first item: its null would otherwise equal a cleared record
  // and nothing would be bound.
  if (!parms.valid || colour != parms.textures[0]) {
    gpu::BindTexture(0, colour ? colour : &DefaultWhiteTexture());
    parms.textures[0] = colour;
    parms.valid = true;
    ++textureRebinds;
  }
  if (!item.Drawable()) return;
  BindSkinStreams(inputLayout, item);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, item.indexCount, 0, 0);
}

SkinSelGlowShader::SkinSelGlowShader()
    : SkinDepthShader("data\\shaders\\skinselglow.glsl", kShaderSkinSelGlow, "SkinDepth") {}

// ---- Hair.

Hair0Shader::Hair0Shader()
    : SkinShaderBase("data\\shaders\\hair.glsl", kShaderHair0, "Hair0",
                     {{"kHair", "1"}, {"kHairPass", "0"}}) {
  // Cut-outs: the program discards below alpha 0.5 (alpha to coverage without multisampling).
  blendState.alphaToCoverage = true;
}

// A second item is needed because queues link items through their own next pointer, so one item
// cannot stand in two. If the second shader or a skinned item from it is unavailable, the hair
// gets its first pass alone.
void Hair0Shader::Append(ShaderItem* entry) {
  SkinShaderBase::Append(entry);
  Shader* second = GetShader(kShaderHair1);
  auto* copy = second ? dynamic_cast<SkinItem*>(second->TakeItem()) : nullptr;
  if (!copy) return;
  copy->CopyFrom(static_cast<const SkinItem&>(*entry));
  // Set after the copy so that it names the shader the item was taken from; code that hands items
  // back finds the owner by this index.
  copy->shaderIndex = kShaderHair1;
  second->Append(copy);
}

Hair1Shader::Hair1Shader()
    : SkinShaderBase("data\\shaders\\hair.glsl", kShaderHair1, "Hair1",
                     {{"kHair", "1"}, {"kHairPass", "1"}}) {
  // Tests depth but does not write it, so overlapping soft strands do not hide one another.
  depthState = {true, false, gpu::Compare::kLessEqual};
  stencilState = gpu::StencilState{};
  for (int i = 0; i < 3; ++i) blendState.targets[i] = AlphaBlending();
  for (int i = 3; i < 8; ++i) blendState.targets[i].writeMask = 0;
}

// ---- Fur.

namespace {
constexpr float kDefaultFurLength = 4.0f;
constexpr float kDefaultFurDensity = 48.0f;
}  // namespace

void FurItem::Setup(const MeshDrawRequest& request) {
  SkinItem::Setup(request);
  // The material's shader parameter is the strand length where it sets one.
  const float length = constants.shaderParm > 0.0f ? constants.shaderParm : kDefaultFurLength;
  furMaterial = {length, kDefaultFurDensity, 0.0f, 0.0f};
  // Row 3 of a row-vector matrix is its translation. Append measures the camera distance from this
  // point.
  worldPosition = {request.world.m[3][0], request.world.m[3][1], request.world.m[3][2]};
  shellCount = 0;
  fade = 0.0f;
}

void FurItem::CopyFrom(const FurItem& other) {
  SkinItem::CopyFrom(other);
  shellCount = other.shellCount;
  fade = other.fade;
  furMaterial = other.furMaterial;
  worldPosition = other.worldPosition;
}

// Gives no shells and no fade when the pass or device rules them out; the base is still drawn.
// Otherwise the fade runs linearly from 48 to 120 units. At 48 the rounding gives 7, cut to 6; at
// 84 the fade is 0.5 and 3.5 rounds to 4; at 116 the fade is about 0.94 and 0.39 already rounds to
// 0.
FurShells DecideFurShells(uint32_t passMask, int viewMode, int deviceType, float distance) {
  const bool threeD = (passMask & 0x203) != 0 || (viewMode != 0 && viewMode != 1 && viewMode != 4);
  if (!threeD || deviceType <= kDeviceDx10Class) return {};
  FurShells shells;
  shells.fade = std::clamp((distance - 48.0f) / 72.0f, 0.0f, 1.0f);
  shells.count = std::min(static_cast<int>(std::lround((1.0f - shells.fade) * 7.0f)), 6);
  return shells;
}

// Spacing widens from 0.04 to 0.24 as the fade grows, so fewer shells still span the strands. For
// shell 3 with k 4, fade 0.5 and length 4: spacing 0.14, lift 3 * 0.14 * 4 = 1.68, opacity 4/7 *
// 0.5 = 0.29, height 3/7 = 0.43.
FurConstants FurShellConstants(const FurItem& item, int shell, int k) {
  const float spacing = (5.0f * item.fade + 1.0f) * 0.04f;
  FurConstants c;
  c.lift = static_cast<float>(shell) * spacing * item.furMaterial.x;
  c.density = item.furMaterial.y;
  c.opacity = static_cast<float>(k) / 7.0f;
  // The base, shell 0, is left out of the fade, so the animal stays solid at a distance.
  if (shell > 0) c.opacity *= 1.0f - item.fade;
  c.height = static_cast<float>(shell) / 7.0f;
  return c;
}

FurShader::FurShader(int entry, int pass)
    : SkinShaderBase("data\\shaders\\fur.glsl", entry, pass == 0 ? "Fur0" : "Fur1",
                     {{"kFur", "1"}, {"kFurPass", pass == 0 ? "0" : "1"}}),
      firstShell_(pass == 0 ? 0 : 1) {
  if (pass == 0) {
    blendState.alphaToCoverage = true;
  } else {
    using F = gpu::BlendFactor;
    blendState.targets[0] = Blending(F::kSrcAlpha, F::kInvSrcAlpha, F::kZero, F::kOne);
  }
}

void FurShader::Append(ShaderItem* entry) {
  SkinShaderBase::Append(entry);
  // Stops the copy, which arrives here through the second fur shader, from being copied and queued
  // again.
  if (firstShell_ != 0) return;
  auto& item = static_cast<FurItem&>(*entry);
  const RenderPass* pass = CurrentPass();
  const RenderDevice* device = Device();
  if (!pass || !device) return;
  const Point3 d = item.worldPosition - pass->eye;
  const FurShells shells = DecideFurShells(pass->mask, pass->options.viewMode, device->deviceType,
                                           std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
  // The item is already queued, but the queue holds this same object, so DrawItem sees these
  // values. They must be set before CopyFrom, or the copy would carry no shells.
  item.shellCount = shells.count;
  item.fade = shells.fade;
  if (shells.count == 0) return;
  Shader* second = GetShader(kShaderFur1);
  auto* copy = second ? dynamic_cast<FurItem*>(second->TakeItem()) : nullptr;
  if (!copy) return;
  copy->CopyFrom(item);
  copy->shaderIndex = kShaderFur1;
  second->Append(copy);
}

void FurShader::DrawItem(MeshItem& entry) {
  const FurItem& item = static_cast<const FurItem&>(entry);
  // For the first pass this never holds, as the count is at least 0; for the second it skips items
  // without shells.
  if (item.shellCount < firstShell_) return;
  BindItemBlocks(item);
  if (!item.Drawable()) return;
  BindSkinBuffers(item);
  const int last = firstShell_ == 0 ? 0 : item.shellCount;
  // Keeps k equal to 7 - shell in both passes: 7 for the base, then 6 for shell 1 down to 1 for
  // shell 6, so the outermost shell keeps some opacity.
  int k = 7 - firstShell_;
  for (int shell = firstShell_; shell <= last; ++shell, --k) {
    const FurConstants block = FurShellConstants(item, shell, k);
    // Streams, palette and textures are bound once above; this small block is all that changes
    // between shells.
    BindStreamedBlock(kFurSlot, &block, sizeof(block));
    gpu::DrawIndexed(gpu::Topology::kTriangleList, item.indexCount, 0, 0);
    ++shellDraws;
  }
  ++skinDraws;
}

std::unique_ptr<Shader> MakeSkinShader(int index) {
  switch (index) {
    case kShaderSkin:
      return std::make_unique<SkinShaderBase>("data\\shaders\\skin.glsl", kShaderSkin, "Skin");
    // Both fur entries use one class; the second argument picks the base (0) or the blended shells
    // (1).
    case kShaderFur0:
      return std::make_unique<FurShader>(kShaderFur0, 0);
    case kShaderHair0:
      return std::make_unique<Hair0Shader>();
    case kShaderFur1:
      return std::make_unique<FurShader>(kShaderFur1, 1);
    case kShaderHair1:
      return std::make_unique<Hair1Shader>();
    case kShaderSkinDepth:
      return std::make_unique<SkinDepthShader>("data\\shaders\\skindepth.glsl", kShaderSkinDepth,
                                               "SkinDepth");
    case kShaderSkinSelGlow:
      return std::make_unique<SkinSelGlowShader>();
    default:
      return nullptr;
  }
}

}  // namespace caldrix
