#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"

namespace caldrix {

class Mesh;
class MeshItem;
class Object;
class RenderPass;
namespace platform::gpu {
class View;
}

// Takes the meshes DrawMesh is given while it is installed, instead of queueing them: the
// plan-shadow renderer gathers its casters' meshes through the objects' own drawing code, so
// every family that draws meshes casts plan shadows the same way.
class MeshDrawSink {
 public:
  virtual ~MeshDrawSink();
  virtual void AddObject(const Matrix& world, const Mesh& mesh) = 0;
};
// Installs `sink` (null: none) and returns the one installed before. UI thread.
MeshDrawSink* SetMeshDrawSink(MeshDrawSink* sink);

// Queues `mesh` for the current pass on the shader its material and the pass call for
// (nothing when that is none). `sortDepth` 9999998 lets the material decide: transparent
// render groups (125 to 133) sort by the camera's distance to the mesh's centre, the rest stay
// unsorted and may merge with identical draws into one instanced draw. `object` and
// `shadingParams` may be null. A skinned mesh passes its part's bone palette (`boneCount`
// entries, world space). Returns the item, or null when nothing was queued.
MeshItem* DrawMesh(const Mesh& mesh, Object* object, const Float4* shadingParams, const void* part,
                   const Matrix& world, float sortDepth, const Matrix* bones = nullptr,
                   int boneCount = 0);

// A plan look laid on a mesh in place of its own: the texture, its two texture rows (the first
// two columns of the look's texture mapping) and the look's opacity (0 to 1).
struct PlanMeshFill {
  std::shared_ptr<const platform::gpu::View> texture;  // null: white
  Float4 uvRows[2] = {{1, 0, 0, 0}, {0, 1, 0, 0}};
  float opacity = 1.0f;
};

// Queues `mesh` flat for the plan. Without `fill` it draws as its material does in the plan
// (DrawMesh). With a fill it goes to the plan's mesh shader wearing the fill's texture and
// rows in white at the fill's opacity, and is never merged with other draws: an opaque fill
// draws unsorted; one more transparent than 1 % is blended at `sortDepth`; one without any
// opacity queues nothing. An installed sink takes the mesh as it takes every other. Returns
// the item, or null when nothing was queued.
MeshItem* DrawPlanMesh(const Mesh& mesh, Object* object, const PlanMeshFill* fill,
                       const Matrix& world, float sortDepth);

// The selection-glow shader of a render group, or -1 for groups drawn without a glow.
int SelGlowShaderForGroup(int renderGroup);

// Queues `mesh` on the selection-glow shader of its render group, on behalf of the object's
// outermost group. Nothing for groups without a glow shader (or before that shader draws
// meshes). Returns the item, or null.
MeshItem* QueueSelGlow(const Mesh& mesh, Object* object, const Float4* shadingParams,
                       const void* part, const Matrix& world, const Matrix* bones = nullptr,
                       int boneCount = 0);

// Files a set-up item for drawing in `pass`: unsorted instanceable items without their own
// instance record go into the pass's buckets to be merged; the rest get their record in a
// temporary buffer and are queued on their shader at once.
void QueueMeshItem(RenderPass& pass, MeshItem* item);

// Once per pass, after the scene queued its items and before the shaders draw: writes each
// bucket chain's records into one temporary block, returns the merged items to their pools and
// queues each chain head with its instance count. Empties the buckets.
void BuildMeshInstanceBuffers(RenderPass& pass);

// Returns every item still waiting in the pass's buckets to its shader's pool, for a pass that
// ends without drawing. Empties the buckets.
void DiscardMeshInstanceBuckets(RenderPass& pass);

// Exact comparison of two texture transforms (eight floats); a NaN makes them differ.
bool UVTransformEquals(const float a[8], const float b[8]);

}  // namespace caldrix
