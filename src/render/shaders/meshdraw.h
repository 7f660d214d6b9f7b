#pragma once

#include <array>
#include <cstdint>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"

namespace caldrix {

class Mesh;
class MeshItem;
class Object;
class RenderPass;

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
// `shadingParams` may be null. Returns the item, or null when nothing was queued.
MeshItem* DrawMesh(const Mesh& mesh, Object* object, const Float4* shadingParams, const void* part,
                   const Matrix& world, float sortDepth);

// The selection-glow shader of a render group, or -1 for groups drawn without a glow.
int SelGlowShaderForGroup(int renderGroup);

// Queues `mesh` on the selection-glow shader of its render group, on behalf of the object's
// outermost group. Nothing for groups without a glow shader (or before that shader draws
// meshes). Returns the item, or null.
MeshItem* QueueSelGlow(const Mesh& mesh, Object* object, const Float4* shadingParams,
                       const void* part, const Matrix& world);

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
