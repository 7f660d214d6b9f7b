/*
 * Turns calls to draw a mesh into items queued on shaders. The draw functions choose a shader
 * entry, take an item from it, fill it from a request and pass it to QueueMeshItem. Unsorted
 * instanceable items gather there in 64 buckets on the pass, as chains of items that can share a
 * draw; others go straight to their shader. BuildMeshInstanceBuffers must run before the shaders
 * draw, to turn each chain into one queued head with an instance buffer, while
 * DiscardMeshInstanceBuckets hands the items back undrawn. An installed sink receives the meshes
 * of DrawMesh and DrawPlanMesh instead.
 */
#include "render/shaders/meshdraw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "mesh/mesh.h"
#include "objects/object.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace {

// Also null when the entry exists but is no mesh shader, so callers need one test.
MeshShaderBase* MeshShaderAt(int index) {
  Shader* shader = GetShader(index);
  return shader ? dynamic_cast<MeshShaderBase*>(shader) : nullptr;
}

bool IsTransparentGroup(int group) { return group >= 125 && group <= 133; }

// The plan's mesh shaders: opaque meshes, and meshes blended by their alpha.
constexpr int kPlanMeshShader = 104;
constexpr int kPlanBlendedMeshShader = 109;
// Plan fills below this opacity are blended; below the other they are not drawn.
constexpr float kOpaqueFill = 0.99f;
constexpr float kInvisibleFill = 0.00001f;

// An item of the shader at `index` when that shader draws mesh items (the mesh family and the
// plan's mesh children), else none.
MeshItem* TakeMeshItemOf(int index) {
  Shader* shader = GetShader(index);
  if (!shader) return nullptr;
  ShaderItem* item = shader->TakeItem();
  if (item && !item->IsMeshItem()) {
    // The kind is known only once an item has been taken, so an unsuitable one goes back to the
    // shader it came from.
    shader->ReturnItem(item);
    return nullptr;
  }
  return static_cast<MeshItem*>(item);
}

}  // namespace

// Compares by value rather than by bytes: 0 and -0 are equal, and a NaN in either transform makes
// them differ.
bool UVTransformEquals(const float a[8], const float b[8]) {
  for (int i = 0; i < 8; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

MeshDrawSink::~MeshDrawSink() = default;

namespace {
// One sink for the whole program, null until SetMeshDrawSink installs one.
MeshDrawSink*& InstalledSink() {
  static MeshDrawSink* sink = nullptr;
  return sink;
}

// Sets `item` up to draw `mesh` as the caller asked, under `shader`, filed under `object` at
// `sortDepth`, and queues it in the pass.
MeshItem* SetUpAndQueue(RenderPass& pass, MeshItem* item, int shader, Object* object,
                        float sortDepth, const Mesh& mesh, const Float4* shadingParams,
                        const void* part, const Matrix& world, const MeshShading& shading,
                        const Matrix* bones, int boneCount) {
  MeshDrawRequest request;
  request.shader = shader;
  request.object = object;
  request.shadingParams = shadingParams;
  request.part = part;
  request.mesh = &mesh;
  request.sortDepth = sortDepth;
  request.world = world;
  // Points at a local of the calling function, so Setup must take what it needs from the shading
  // before it returns.
  request.shading = &shading;
  request.bones = bones;
  request.boneCount = boneCount;
  item->Setup(request);
  QueueMeshItem(pass, item);
  return item;
}
}  // namespace

// Hands back the previous sink so that the caller can restore it; passing null turns normal
// drawing on again.
MeshDrawSink* SetMeshDrawSink(MeshDrawSink* sink) { return std::exchange(InstalledSink(), sink); }

MeshItem* DrawMesh(const Mesh& mesh, Object* object, const Float4* shadingParams, const void* part,
                   const Matrix& world, float sortDepth, const Matrix* bones, int boneCount) {
  // Checked before the pass, so meshes can be collected with no pass current. The sink gets the
  // mesh and its matrix, not the shading or the bones.
  if (MeshDrawSink* sink = InstalledSink()) {
    sink->AddObject(world, mesh);
    return nullptr;
  }
  RenderPass* pass = CurrentPass();
  if (!pass) return nullptr;
  MeshShading shading;
  if (const MeshShadingSource* source = GetMeshShadingSource()) source->Describe(mesh, &shading);
  const int index = MapMaterialTypeToShader(shading.renderGroup, pass->kind, pass->mask);
  // A negative index means that this render group has no shader in this kind of pass.
  if (index < 0) return nullptr;
  MeshItem* item = TakeMeshItemOf(index);
  if (!item) return nullptr;
  // Transparent groups need a real depth for sorting, so the distance from the eye to the placed
  // centre of the bounds replaces the marker. For a centre at x = 1, a world shift of 10 and an
  // eye at x = 1, all else 0, the depth is 10. Losing the marker also keeps the item out of the
  // instance buckets.
  if (sortDepth == kUnsortedInstanceable && IsTransparentGroup(shading.renderGroup)) {
    const Box3& bounds = mesh.Bounds();
    Point3 centre{(bounds.minX + bounds.maxX) * 0.5f, (bounds.minY + bounds.maxY) * 0.5f,
                  (bounds.minZ + bounds.maxZ) * 0.5f};
    Point3 placed;
    world.TransformCoord(placed, centre);
    const float dx = placed.x - pass->eye.x, dy = placed.y - pass->eye.y,
                dz = placed.z - pass->eye.z;
    sortDepth = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  return SetUpAndQueue(*pass, item, index, object, sortDepth, mesh, shadingParams, part, world,
                       shading, bones, boneCount);
}

MeshItem* DrawPlanMesh(const Mesh& mesh, Object* object, const PlanMeshFill* fill,
                       const Matrix& world, float sortDepth) {
  // Without a fill the mesh is drawn by its own material, and the caller's sort depth is ignored.
  if (!fill) return DrawMesh(mesh, object, nullptr, nullptr, world, kUnsortedInstanceable);
  if (MeshDrawSink* sink = InstalledSink()) {
    sink->AddObject(world, mesh);
    return nullptr;
  }
  // The opacity test is a negated >=, so a NaN opacity is rejected along with the values that are
  // too small.
  RenderPass* pass = CurrentPass();
  // A fill nobody can see is not drawn at all.
  if (!pass || !(fill->opacity >= kInvisibleFill)) return nullptr;
  MeshShading shading;
  if (const MeshShadingSource* source = GetMeshShadingSource()) source->Describe(mesh, &shading);
  // Written after Describe, so the fill's texture and mapping replace those of the material.
  shading.textures[0] = fill->texture;
  shading.uvRows[0] = fill->uvRows[0];
  shading.uvRows[1] = fill->uvRows[1];
  shading.colour = {1.0f, 1.0f, 1.0f, std::min(fill->opacity, 1.0f)};
  // An opacity of exactly 0.99 counts as opaque; 0.5 is blended.
  const bool blended = fill->opacity < kOpaqueFill;
  const int index = blended ? kPlanBlendedMeshShader : kPlanMeshShader;
  MeshItem* item = TakeMeshItemOf(index);
  if (!item) return nullptr;
  MeshDrawRequest request;
  request.shader = index;
  request.object = object;
  request.mesh = &mesh;
  // Blended fills keep the caller's depth for ordering; opaque ones need none.
  request.sortDepth = blended ? sortDepth : kUnsortedInstanceable;
  request.world = world;
  request.shading = &shading;
  item->Setup(request);
  // Each look keeps its own record: items of one mesh in different looks never merge.
  item->instanceable = false;
  // With instanceable cleared after Setup, this uploads a single record and queues the item at
  // once instead of putting it in a bucket.
  QueueMeshItem(*pass, item);
  return item;
}

// Groups 18, 25 and 26 (skin, fur, hair) share entry 87, the skinned glow shader. A group not
// listed gives -1, and QueueSelGlow then queues nothing.
int SelGlowShaderForGroup(int renderGroup) {
  switch (renderGroup) {
    case 8:
    case 9:
    case 125:
      return 85;
    case 15:
      return 86;
    case 18:
    case 25:
    case 26:
      return 87;
    case 23:
    case 109:
    case 128:
      return 88;
    case 29:
      return 89;
    case 24:
      return 90;
    default:
      return -1;
  }
}

MeshItem* QueueSelGlow(const Mesh& mesh, Object* object, const Float4* shadingParams,
                       const void* part, const Matrix& world, const Matrix* bones,
                       int boneCount) {
  RenderPass* pass = CurrentPass();
  if (!pass) return nullptr;
  MeshShading shading;
  if (const MeshShadingSource* source = GetMeshShadingSource()) source->Describe(mesh, &shading);
  const int index = SelGlowShaderForGroup(shading.renderGroup);
  MeshShaderBase* shader = index < 0 ? nullptr : MeshShaderAt(index);
  if (!shader) return nullptr;
  MeshItem* item = shader->TakeMeshItem();
  if (!item) return nullptr;
  // Filed under the outermost group, so the parts of a grouped object are all filed under the same
  // one. The unsorted marker lets instanceable items merge.
  return SetUpAndQueue(*pass, item, index, object ? GetOutermostGroup(object) : nullptr,
                       kUnsortedInstanceable, mesh, shadingParams, part, world, shading, bones,
                       boneCount);
}

void QueueMeshItem(RenderPass& pass, MeshItem* item) {
  Shader* shader = GetShader(item->shaderIndex);
  if (!shader) return;
  // An item that already has an instance buffer needs neither a bucket nor an upload and goes
  // straight to its shader.
  if (!item->instanceBuffer) {
    if (item->instanceable && item->sortDepth == kUnsortedInstanceable) {
      // Counts items, merged ones included; BuildMeshInstanceBuffers uses it just to see whether
      // there is any work.
      ++pass.instanceBucketCount;
      // A batch key of 130 lands in bucket 2. Different keys can share a bucket, which is why
      // CanInstanceWith still decides below.
      const size_t index = item->batchKey % 64;
      // The heads of this bucket that share the item's geometry, in the bucket's order: the
      // first of them that takes the item is the first head of the whole bucket that would.
      std::vector<MeshItem*>* sameGeometry = nullptr;
      // An item without a mesh is not compared with others and becomes a head of its own.
      if (item->mesh) {
        sameGeometry = &pass.instanceHeads[{&item->mesh->Geometry(), index}];
        for (MeshItem* head : *sameGeometry) {
          if (head->CanInstanceWith(*item)) {
            // Inserted directly behind the head, which needs no walk to the end: adding B and then
            // C to head A gives A, C, B.
            item->nextInstance = head->nextInstance;
            head->nextInstance = item;
            return;
          }
        }
      }
      item->next = nullptr;
      item->nextInstance = nullptr;
      // Heads are linked through next in order of arrival, and the tail saves walking the list.
      // Chain members hang from nextInstance instead.
      MeshItem*& tail = pass.instanceBucketTails[index];
      if (tail) {
        tail->next = item;
      } else {
        pass.instanceBuckets[index] = item;
      }
      tail = item;
      // Registers the new head, so later items of the same geometry can find and join it.
      if (sameGeometry) sameGeometry->push_back(item);
      return;
    }
    // Without a device there is no buffer to hold the record, so the item goes back to its shader
    // undrawn.
    if (!Device()) {
      shader->ReturnItem(item);
      return;
    }
    const TempBufferSlice slice =
        Device()->VertexTemporaries().Append(&item->record, sizeof(MeshInstanceRecord));
    item->instanceBuffer = slice.buffer;
    item->instanceOffset = slice.offset;
    item->instanceCount = 1;
  }
  shader->Append(item);
}

namespace {

// Whether a run of `count` instances of `head` is drawn as replicas: on the software device, of
// a small mesh, by a mesh shader that feeds the records from slot 1, without the wireframe
// overlay.
bool DrawsAsReplicas(const MeshItem& head, uint32_t count) {
  // A single instance gains nothing from replicas. Shaders without instance slots, such as the
  // skinned ones, fail the slot comparison at the end.
  const RenderDevice* device = Device();
  if (count < 2 || !device || device->deviceType != kDeviceSoftware || !head.geom ||
      head.geom->replicaVertices.empty() || GetMeshDrawSettings().wireframe)
    return false;
  const auto* owner = dynamic_cast<const MeshShaderBase*>(GetShader(head.shaderIndex));
  return owner && owner->GetInstanceSlots() == std::vector<uint32_t>{1};
}

}  // namespace

// Walks each bucket's heads, packs the records of a chain into one block with the head's first,
// uploads it and queues the head alone. Without a device the buckets are emptied undrawn.
void BuildMeshInstanceBuffers(RenderPass& pass) {
  if (pass.instanceBucketCount == 0) return;
  if (!Device()) {
    DiscardMeshInstanceBuckets(pass);
    return;
  }
  // Small blocks are written in a fixed scratch area; only large chains allocate.
  static std::byte scratch[1024];
  std::vector<std::byte> large;
  std::vector<std::byte> replicas;
  for (MeshItem*& bucket : pass.instanceBuckets) {
    MeshItem* head = bucket;
    while (head) {
      // Read before the head is queued, because next is cleared below and then belongs to the
      // shader's queue.
      MeshItem* nextHead = static_cast<MeshItem*>(head->next);
      uint32_t count = 1;
      for (MeshItem* item = head->nextInstance; item; item = item->nextInstance) ++count;
      const size_t size = count * sizeof(MeshInstanceRecord);
      std::byte* block = scratch;
      if (size > sizeof(scratch) - 1) {
        large.resize(size);
        block = large.data();
      }
      std::memcpy(block, &head->record, sizeof(MeshInstanceRecord));
      size_t offset = sizeof(MeshInstanceRecord);
      for (MeshItem* item = head->nextInstance; item;) {
        // Read before the item is returned, after which its links may no longer be relied on. Its
        // record has been copied by then, so the item itself is not needed for the draw.
        MeshItem* following = item->nextInstance;
        std::memcpy(block + offset, &item->record, sizeof(MeshInstanceRecord));
        offset += sizeof(MeshInstanceRecord);
        if (Shader* owner = GetShader(item->shaderIndex)) owner->ReturnItem(item);
        item = following;
      }
      // The members are back with their shaders, so the head must not point at them any more.
      head->nextInstance = nullptr;
      head->instanceCount = count;
      head->replicated = DrawsAsReplicas(*head, count);
      const std::byte* upload = block;
      size_t uploadSize = size;
      // Replicas replace the records in the upload: the buffer then holds vertices written out for
      // all instances, while instanceCount still tells how many there are.
      if (head->replicated) {
        WriteMeshReplicas(*head->geom, block, count, replicas);
        upload = replicas.data();
        uploadSize = replicas.size();
      }
      const TempBufferSlice slice =
          Device()->VertexTemporaries().Append(upload, static_cast<uint32_t>(uploadSize));
      head->instanceBuffer = slice.buffer;
      head->instanceOffset = slice.offset;
      head->next = nullptr;
      if (Shader* owner = GetShader(head->shaderIndex)) owner->Append(head);
      head = nextHead;
    }
    bucket = nullptr;
  }
  pass.instanceBucketCount = 0;
  pass.instanceBucketTails.fill(nullptr);
  // These lists and the tails point at items that have now left the buckets. If they stayed, a
  // later item could be chained to a head that is already queued and would not be drawn.
  pass.instanceHeads.clear();
}

// Returns heads and chain members alike to their shaders and leaves the pass ready to collect
// again.
void DiscardMeshInstanceBuckets(RenderPass& pass) {
  for (MeshItem*& bucket : pass.instanceBuckets) {
    for (MeshItem* head = bucket; head;) {
      MeshItem* nextHead = static_cast<MeshItem*>(head->next);
      // Starts at the head itself, so the link to the next head has to be read before this loop
      // returns it.
      for (MeshItem* item = head; item;) {
        MeshItem* following = item->nextInstance;
        if (Shader* owner = GetShader(item->shaderIndex)) owner->ReturnItem(item);
        item = following;
      }
      head = nextHead;
    }
    bucket = nullptr;
  }
  pass.instanceBucketCount = 0;
  pass.instanceBucketTails.fill(nullptr);
  pass.instanceHeads.clear();
}

}  // namespace caldrix
