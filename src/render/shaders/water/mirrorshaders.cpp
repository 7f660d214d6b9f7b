/*
 * Renders planar reflections through per-mirror masks, and adds stored caustics onto meshes.
 * Mirrors are queued with a plane, a box and a fade; RenderMirrors then takes them off the queue,
 * groups them by plane, and for each group renders the reflection into a glow target, draws the
 * group's mask and copies the masked part into the reflection target. The glow and mask targets
 * are shared by all groups, so each group must be finished before the next begins. The caustics
 * meshes have their own queue and sample the alpha of the second scene colour image, which has to
 * be filled before they draw.
 */
#include "render/shaders/water/mirrorshaders.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/sky/backdropshaders.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/shaders/water/causticsshader.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Planes closer than this share one reflection.
constexpr float kSameNormal = 0.1f;
// Both limits are exclusive: offsets -10 and -11.5 can share a reflection, -10 and -12 cannot.
constexpr float kSameOffset = 2.0f;

// Compares the coefficients as they stand, so the normals must be of unit length for the limits to
// mean the same everywhere. Two planes in the same place but facing opposite ways do not match, as
// their reflections differ.
bool SamePlane(const Plane& a, const Plane& b) {
  return std::fabs(a.a - b.a) < kSameNormal && std::fabs(a.b - b.b) < kSameNormal &&
         std::fabs(a.c - b.c) < kSameNormal && std::fabs(a.d - b.d) < kSameOffset;
}

// Two opposite corners are enough to grow an axis-aligned box. An empty box is skipped because its
// corners are not real points and would distort the union.
void MergeBox(Box3& into, const Box3& box) {
  if (box.IsEmpty()) return;
  into.AddPoint({box.minX, box.minY, box.minZ});
  into.AddPoint({box.maxX, box.maxY, box.maxZ});
}

// Gives null when the table has no such entry or holds another type there, so callers test the
// result before use.
template <class T>
T* MirrorEntry(int index) {
  return dynamic_cast<T*>(GetShader(index));
}

}  // namespace

// Greedy grouping: the first plane not yet taken becomes the reference, and later planes are
// compared with it, not with the running mean. For equal normals and offsets 0, 1.5 and 3, the
// first two form a group with offset 0.75, while the third starts its own although it is within 2
// of the second. The result therefore depends on the input order. The box list may be shorter than
// the plane list; planes without a box just add nothing to the union.
std::vector<MirrorGroup> GroupMirrorPlanes(const std::vector<Plane>& planes,
                                           const std::vector<Box3>& boxes) {
  std::vector<MirrorGroup> groups;
  std::vector<bool> taken(planes.size(), false);
  for (size_t first = 0; first < planes.size(); ++first) {
    if (taken[first]) continue;
    taken[first] = true;
    MirrorGroup group;
    const Plane& reference = planes[first];
    Plane sum = reference;
    group.members.push_back(first);
    if (first < boxes.size()) MergeBox(group.box, boxes[first]);
    for (size_t other = first + 1; other < planes.size(); ++other) {
      if (taken[other] || !SamePlane(reference, planes[other])) continue;
      taken[other] = true;
      group.members.push_back(other);
      if (other < boxes.size()) MergeBox(group.box, boxes[other]);
      sum.a += planes[other].a;
      sum.b += planes[other].b;
      sum.c += planes[other].c;
      sum.d += planes[other].d;
    }
    // Summing and rescaling gives the mean direction. The length test avoids dividing by zero when
    // the input normals are all zero.
    const float length = std::sqrt(sum.a * sum.a + sum.b * sum.b + sum.c * sum.c);
    if (length > 0.0f) {
      sum.a /= length;
      sum.b /= length;
      sum.c /= length;
    }
    sum.d /= static_cast<float>(group.members.size());
    group.plane = sum;
    groups.push_back(std::move(group));
  }
  return groups;
}

// ---- Masked copy.

CopyMaskShader::CopyMaskShader()
    : PostProcessShader(kShaderCopyMask, "data\\shaders\\copymask.glsl") {}

std::vector<gpu::VertexAttrib> CopyMaskShader::GetInputLayout() const { return ScreenQuadLayout(); }

// Draws the source over the pass's viewport, scaled by the given factor, with the mask bound on
// unit 1. At scale 1 the viewport is not set here, so the pass's own must already be in force. A
// scale that is zero, negative or not a number copies nothing, which also protects the division
// for the inverse scale.
void CopyMaskShader::Copy(const gpu::View& destination, const gpu::View& source,
                          const float colour[4], float scale) {
  RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet || !(scale > 0.0f)) return;
  struct Block {
    float quad[16];
    float colour[4];
    float inverseScale;
    float unused[3];
  } block{};
  // The block is uploaded as raw bytes, so its size must stay 64 + 16 + 16 bytes, padding
  // included, to fit the program's layout.
  static_assert(sizeof(Block) == 96);
  PassViewport viewport = pass->viewport;
  // Origin and size shrink together: at scale 0.5 a viewport of 1280 x 720 at 0, 0 becomes 640 x
  // 360.
  viewport.x *= scale;
  viewport.y *= scale;
  viewport.width *= scale;
  viewport.height *= scale;
  StoreTransposed(block.quad, CopyShader::QuadMatrix(viewport));
  std::copy(colour, colour + 4, block.colour);
  block.inverseScale = 1.0f / scale;
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &block, sizeof(block));
  if (scale != 1.0f) gpu::SetViewport(viewport.x, viewport.y, viewport.width, viewport.height, 0.0f, 1.0f);
  BindDeviceSampler(1, SamplerKind::kPointClamp);
  gpu::BindTexture(1, &pass->targetSet->Mask().shaderResourceView);
  DrawQuad(destination, source, SamplerKind::kLinearClamp);
  // The source and the mask are both drawn into again for the next mirror group, so they must not
  // stay bound for reading.
  UnbindTextureUnits(0, 2);
  gpu::SetRenderTargets({}, nullptr);
  if (scale != 1.0f) RenderPass::Apply(pass);
}

// ---- Mirror masks.

MirrorMaskItem::MirrorMaskItem() { MirrorMaskItem::Reset(); }

// QueueMirror calls this on each item it takes, so a mirror without a mask ends up with no
// geometry and an index count of 0, which DrawMasks skips.
void MirrorMaskItem::Reset() {
  ResetBase();
  kind = 1;
  fade = 0.0f;
  geometry = nullptr;
  value = 0;
  indexCount = 0;
  plane = {0.0f, 1.0f, 0.0f, 0.0f};
  box = Box3();
}

// Only the alpha of the first target is written, which leaves the colour channels of the shared
// mask target as they were. Depth is neither tested nor written.
MirrorMaskShader::MirrorMaskShader() : Shader("data\\shaders\\mirrormask.glsl") {
  depthState = {false, false, gpu::Compare::kLess};
  blendState.targets[0].writeMask = gpu::kWriteAlpha;
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = kRasterScreenPass;
}

// Bare positions of three floats, which is the 12-byte stride DrawMasks binds.
std::vector<gpu::VertexAttrib> MirrorMaskShader::GetInputLayout() const {
  return {{0, 0, 3, gpu::AttribType::kFloat, 0}};
}

ShaderItem* MirrorMaskShader::NewItem() { return new MirrorMaskItem(); }

bool MirrorMaskShader::QueueMirror(const MirrorDescription& mirror) {
  const RenderPass* pass = CurrentPass();
  if (!pass) return false;
  const Point3 centre{(mirror.box.minX + mirror.box.maxX) * 0.5f,
                      (mirror.box.minY + mirror.box.maxY) * 0.5f,
                      (mirror.box.minZ + mirror.box.maxZ) * 0.5f};
  // The plane passes through the centre of the bounds. With normal (0, 1, 0) and a centre height
  // of 10 the offset is -10, so an eye at height 50 is 40 in front and one at height 4 is 6
  // behind.
  const Plane plane{mirror.normal.x, mirror.normal.y, mirror.normal.z, -Dot(mirror.normal, centre)};
  // Seen from behind a mirror shows nothing.
  if (plane.Distance(pass->eye) < 0.0f) return false;
  auto* item = static_cast<MirrorMaskItem*>(TakeItem());
  if (!item) return false;
  item->Reset();
  if (mirror.mask) {
    item->geometry = mirror.mask;
    item->value = mirror.mask->vertexCount;
    item->indexCount = mirror.mask->indexCount;
  }
  item->plane = plane;
  item->box = mirror.box;
  item->fade = mirror.fade;
  Append(item);
  return true;
}

// Expects the pass's viewport to be in force and the mask target to be cleared already. Items
// without usable geometry are passed over, but their group's reflection has been rendered all the
// same.
void MirrorMaskShader::DrawMasks(const std::vector<const MirrorMaskItem*>& items) {
  const RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet) return;
  CheckReload();
  BindPipeline(0);
  SetPassTargets({&pass->targetSet->Mask().renderTargetView}, nullptr);
  for (const MirrorMaskItem* item : items) {
    const MaskRenderGeom* geom = item->geometry;
    if (!geom || !geom->vertexBuffer || !geom->indexBuffer || item->indexCount <= 0) continue;
    const float block[4] = {item->fade, 0.0f, 0.0f, 0.0f};
    BindStreamedBlock(1, block, sizeof(block));
    gpu::BindVertexBuffer(inputLayout, 0, geom->vertexBuffer, 0, 12);
    gpu::BindIndexBuffer(inputLayout, geom->indexBuffer);
    gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(item->indexCount), 0, 0);
  }
  gpu::SetRenderTargets({}, nullptr);
}

void MirrorMaskShader::RenderMirrors() {
  groupsRendered = 0;
  RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet) return;
  CheckReload();
  // The scene adds its mirrors here, so the queue can only be tested for emptiness afterwards.
  if (SubPassScene* scene = GetSubPassScene()) scene->QueueMirrors();
  if (Queue().Empty()) return;
  viewRows = pass->view;
  // The reflections render whole frames, whose end flushes every queue: the mirrors wait
  // outside the queue until their masks are drawn.
  std::vector<MirrorMaskItem*> detached;
  while (ShaderItem* entry = MutableQueue().PopFront())
    detached.push_back(static_cast<MirrorMaskItem*>(entry));
  // These three lists run in the same order, which lets the member indices of a group address the
  // items directly.
  std::vector<const MirrorMaskItem*> items;
  std::vector<Plane> planes;
  std::vector<Box3> boxes;
  for (const MirrorMaskItem* item : detached) {
    items.push_back(item);
    planes.push_back(item->plane);
    boxes.push_back(item->box);
  }
  RenderTargetSet& set = *pass->targetSet;
  auto* clear = MirrorEntry<ClearMaskShader>(kShaderClearMask);
  auto* copy = MirrorEntry<CopyMaskShader>(kShaderCopyMask);
  for (const MirrorGroup& group : GroupMirrorPlanes(planes, boxes)) {
    // The device renders the reflection into glow target A; only the group's mask of it goes
    // on into the reflection target, so that the groups do not paint over each other.
    if (!RenderMirror(group.box, group.plane, &set.Glow(0).renderTargetView)) continue;
    // Rendering the reflection replaced the device state, so this pass is applied again before the
    // mask and the copy are drawn.
    RenderPass::Apply(pass);
    if (clear) {
      const float alpha[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      // Cleared for each group, otherwise the previous group's mask would let this reflection
      // through in the wrong places.
      clear->Clear(set.Mask().renderTargetView, alpha);
    }
    std::vector<const MirrorMaskItem*> members;
    for (size_t index : group.members) members.push_back(items[index]);
    DrawMasks(members);
    if (copy) {
      const float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      copy->Copy(set.Reflection().renderTargetView, set.Glow(0).shaderResourceView, colour, 1.0f);
    }
    ++groupsRendered;
  }
  RenderPass::Apply(pass);
  // The items go back into the queue so that Flush can deal with them as with any queued item;
  // left outside, they would be lost.
  for (MirrorMaskItem* item : detached) Append(item);
  Flush();
}

// ---- Caustics on the shells.

CausticsMeshItem::CausticsMeshItem() { CausticsMeshItem::Reset(); }

void CausticsMeshItem::Reset() {
  ResetBase();
  kind = 4;
  geometry = nullptr;
}

CausticsMeshShader::CausticsMeshShader() : Shader("data\\shaders\\causticsmesh.glsl") {
  // Tests against the scene's depth without writing it, so hidden parts of a shell receive no
  // light.
  depthState = {true, false, gpu::Compare::kLess};
  using F = gpu::BlendFactor;
  blendState.targets[0] = Blending(F::kOne, F::kOne, F::kZero, F::kZero);
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
}

// Two groups of four floats and four packed bytes make 36 bytes, the stride Draw binds.
std::vector<gpu::VertexAttrib> CausticsMeshShader::GetInputLayout() const {
  using gpu::AttribType;
  return {{0, 0, 4, AttribType::kFloat, 0},
          {1, 0, 4, AttribType::kFloat, 16},
          {2, 0, 4, AttribType::kUnsignedByteNormalized, 32}};
}

ShaderItem* CausticsMeshShader::NewItem() { return new CausticsMeshItem(); }

bool CausticsMeshShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  return Shader::IsEnabled() && pass && (pass->options.passSwitches & kEffectCaustics) &&
         (pass->mask & renderModeMask) != 0;
}

void CausticsMeshShader::Draw() {
  drawn = 0;
  RenderPass* pass = BeginTargetDraw();
  if (!pass) return;
  RenderDevice* device = Device();
  RenderTargetSet& set = *pass->targetSet;
  BindPipeline(0);
  gpu::SetRasterState(device->GetCullState(1));
  SetPassTargets({&set.sceneColour.renderTargetView}, &set.depthView);
  BindDeviceSampler(0, SamplerKind::kAnisotropicClamp);
  // The light is read from the copy because the scene colour itself is the target of this draw.
  gpu::BindTexture(0, &set.SecondSceneColour().shaderResourceView);
  for (const ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const MeshRenderGeom* geom = static_cast<const CausticsMeshItem*>(entry)->geometry;
    if (!geom || !geom->vertexBuffer || !geom->indexBuffer || geom->indexCount <= 0) continue;
    gpu::BindVertexBuffer(inputLayout, 0, geom->vertexBuffer, 0, 36);
    gpu::BindIndexBuffer(inputLayout, geom->indexBuffer);
    gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(geom->indexCount), 0, 0);
    ++drawn;
  }
  UnbindTextureUnits(0, 1);
  gpu::SetRenderTargets({}, nullptr);
}

// The distance is taken from the edge of the object's bounding sphere. In an editing view,
// distance 260 and radius 20 give (288 - 240) / 96 = 0.5. Clamping covers an eye inside the
// sphere, where the distance turns negative.
float MirrorMaskFade(float distance, float radius, bool finalRender) {
  // Mirrors are small details: the editing views drop them sooner than full-quality outputs.
  const float nearDistance = finalRender ? 720.0f : 192.0f;
  const float farDistance = finalRender ? 960.0f : 288.0f;
  return std::clamp((farDistance - (distance - radius)) / (farDistance - nearDistance), 0.0f, 1.0f);
}

// Works out one fade for the whole object and stops before any GPU geometry is made if it is zero.
// Mask geometry is built once per record and then kept in the list, and queued items only point to
// it. Without a device or indices a mirror is still queued, with no mask. An empty box counts as
// radius 0.
int QueueFadedMirrorMasks(std::vector<FadedMirrorMask>& masks, const Point3& position,
                          const Box3& box) {
  const RenderPass* pass = CurrentPass();
  MirrorMaskShader* mirrors = GetMirrorMaskShader();
  if (masks.empty() || !pass || !mirrors) return 0;
  const Point3 half = box.IsEmpty() ? Point3{} : (box.Max() - box.Min()) * 0.5f;
  const Point3 toEye = pass->eye - position;
  const float fade = MirrorMaskFade(std::sqrt(Dot(toEye, toEye)), std::sqrt(Dot(half, half)),
                                    (pass->mask & kRenderFinal) != 0);
  if (!(fade > 0.0f)) return 0;
  int queued = 0;
  for (FadedMirrorMask& mask : masks) {
    MeshMaskRecord* record = mask.record.get();
    if (!record) continue;
    if (!mask.geometry && Device() && !record->indices.empty()) {
      // The positions are handed over as a plain array and later read with a 12-byte stride, so
      // the point type must have no padding.
      static_assert(sizeof(Point3) == 12);
      mask.geometry = std::make_unique<MaskRenderGeom>(
          record->positions.data(), static_cast<int>(record->positions.size()),
          record->indices.data(), static_cast<int>(record->indices.size()));
    }
    record->weight = fade;
    MirrorDescription mirror;
    mirror.normal = record->normal;
    mirror.box = record->bounds;
    mirror.fade = fade;
    mirror.mask = mask.geometry.get();
    if (mirrors->QueueMirror(mirror)) ++queued;
  }
  return queued;
}

MirrorMaskShader* GetMirrorMaskShader() { return MirrorEntry<MirrorMaskShader>(kShaderMirrorMask); }

CausticsMeshShader* GetCausticsMeshShader() {
  return MirrorEntry<CausticsMeshShader>(kShaderCausticsMesh);
}

// The item keeps a bare pointer to the mesh's geometry, which must therefore stay alive until the
// queue has been drawn.
void QueueCausticsMesh(const Mesh& mesh) {
  CausticsMeshShader* shader = GetCausticsMeshShader();
  const auto* geom = dynamic_cast<const MeshRenderGeom*>(mesh.Geometry().gpu.get());
  if (!shader || !geom) return;
  auto* item = static_cast<CausticsMeshItem*>(shader->TakeItem());
  if (!item) return;
  item->Reset();
  item->geometry = geom;
  shader->Append(item);
}

// Each index must yield the type that the lookup functions cast to, or those lookups return null.
std::unique_ptr<Shader> MakeMirrorShader(int index) {
  switch (index) {
    case kShaderCausticsMesh:
      return std::make_unique<CausticsMeshShader>();
    case kShaderCopyMask:
      return std::make_unique<CopyMaskShader>();
    case kShaderMirrorMask:
      return std::make_unique<MirrorMaskShader>();
    default:
      return nullptr;
  }
}

}  // namespace caldrix
