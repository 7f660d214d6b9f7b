#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

// One node of a triangle tree (32 bytes). A leaf has a < b and covers the entries a … b − 1 of
// the tree's triangle order. An inner node has a > b: child a holds the triangles below the
// split, child b those above it; the two children are numbered together, b first (a = b + 1).
struct BvhNode {
  uint32_t a = 0;
  uint32_t b = 0;
  Box3 box;

  friend bool operator==(const BvhNode&, const BvhNode&) = default;
};
static_assert(sizeof(BvhNode) == 32);

// The ray of one tree walk, in the mesh's own coordinates, and the best hit found on it.
// Every hit shortens the ray to the hit's distance (but not below 1), so that subtrees whose
// boxes lie beyond it are not entered.
struct BvhRay {
  // `direction` is a unit vector, `length` the distance to search.
  BvhRay(const Point3& origin, const Point3& direction, float length, bool cull, bool firstHit);

  // Sets the searched distance and what depends on it.
  void SetLength(float length);

  Point3 origin;
  Point3 direction;
  float length = 0.0f;
  // 1 / (direction · length) per axis: box planes give parameters from 0 (origin) to 1 (end).
  Point3 inverseScaled;
  // Triangles facing away from the ray are not hit.
  bool cull = true;
  // The walk ends at the first hit instead of the nearest.
  bool firstHit = false;

  float bestDistance = 9999999.0f;
  float bestDistanceSq = 9999999.0f * 9999999.0f;
  Point3 hitPoint;
  // Blended from the hit triangle's vertex normals, normalized.
  Point3 hitNormal;
};

// The form of the tree that ray walks use: each node holds the boxes of up to eight children
// side by side (plane by plane, lane by lane), so that one ray meets all eight at once, in two
// halves of four. The children keep the binary tree's order: their triangles follow one another
// in the tree's triangle order, child 0's first. An unused lane has an empty box that no ray
// enters.
struct alignas(64) BvhWideNode {
  static constexpr uint32_t kLeaf = 0x80000000u;
  static constexpr int kLanes = 8;
  // minX, minY, minZ, maxX, maxY, maxZ, each for the eight lanes.
  float planes[6][kLanes];
  // A node's index, or kLeaf | its first triangle pack.
  uint32_t child[kLanes];
  // How many packs a leaf child covers (0 for an inner child or an unused lane).
  uint32_t packs[kLanes];
};
static_assert(sizeof(BvhWideNode) == 256);

// Four triangles of one leaf, in the tree's triangle order: each lane's corner A and its edges
// B − A and C − A by axis, and the largest absolute coordinate of each edge. A leaf's last pack
// fills its unused lanes with triangles whose corners are all zero, which no ray hits. Packs
// follow one another in the tree's triangle order, so that 4 × pack + lane orders triangles as
// the tree does.
struct alignas(64) BvhTrianglePack {
  // The triangle of an unused lane.
  static constexpr uint32_t kNoTriangle = 0xFFFFFFFFu;
  float corner[3][4];
  float edges[2][3][4];
  float edgeSizes[2][4];
  // Each lane's triangle (its first index is at 3 × triangle in the index array).
  uint32_t triangles[4];
};
static_assert(sizeof(BvhTrianglePack) == 192);

namespace detail {
void* AllocateWalkArray(size_t bytes, size_t alignment);
void FreeWalkArray(void* array, size_t bytes, size_t alignment);
}  // namespace detail

// Storage for the arrays a walk reads: one of a few megabytes or more goes on huge pages where
// the system grants them, since a pick touches lines scattered over all of it and with small
// pages most of them would also miss the address cache.
template <typename T>
struct WalkArrayAllocator {
  using value_type = T;

  WalkArrayAllocator() = default;
  template <typename U>
  WalkArrayAllocator(const WalkArrayAllocator<U>&) {}

  T* allocate(size_t n) {
    return static_cast<T*>(detail::AllocateWalkArray(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, size_t n) { detail::FreeWalkArray(p, n * sizeof(T), alignof(T)); }

  friend bool operator==(const WalkArrayAllocator&, const WalkArrayAllocator&) { return true; }
};

// The bounding-volume tree over a mesh's triangles that ray picks walk. Leaves hold at most 4
// triangles, one pack, unless the depth limit of 32 stops the splitting first. Each split
// takes the least surface cost (each side's box surface times its packs) over 16 bins of the
// triangles' centres (the centres of their boxes) on each axis; where that would leave less
// than an eighth on one side, it halves the centres' box across its longest side instead.
// Triangles whose centres coincide are halved by count, down to 8 (smaller leaves of
// coinciding boxes would cull nothing). Large meshes
// build the lower levels in four parallel tasks; the result is the same node for node as the
// serial build's. Walks run on an eight-wide copy of the tree (about three levels per node)
// with the leaves' triangles packed in tree order (a node's eight boxes met at once where the
// processor has AVX2, in two halves of four elsewhere): each triangle is tested first in float,
// with a margin that covers every rounding, and in double only when that cannot rule it out, so
// that hits are exactly those of the double test alone. A built tree is read-only: any number of
// threads may walk it at once.
class MeshBvh {
 public:
  // Meshes with fewer triangles than this build on the calling thread alone.
  static constexpr int kParallelTriangles = 65;

  // Replaces the tree by one over the triangles (three indices each; a trailing partial
  // triangle is ignored). Empty without vertices or without a whole triangle. Indices must lie
  // below `vertexCount`. Blocks until the parallel tasks are done.
  void Build(const MeshVertex* vertices, const uint32_t* indices, int vertexCount, int indexCount);
  // The same, always on the calling thread.
  void BuildSerial(const MeshVertex* vertices, const uint32_t* indices, int vertexCount,
                   int indexCount);
  void Clear();

  bool IsEmpty() const { return nodes_.empty(); }
  const std::vector<BvhNode>& Nodes() const { return nodes_; }
  const std::vector<uint32_t>& TriangleOrder() const { return triangleOrder_; }
  using WideNodeArray = std::vector<BvhWideNode, WalkArrayAllocator<BvhWideNode>>;
  using PackArray = std::vector<BvhTrianglePack, WalkArrayAllocator<BvhTrianglePack>>;

  const WideNodeArray& WideNodes() const { return wideNodes_; }
  const PackArray& TrianglePacks() const { return packs_; }

  // Walks the tree with `ray` over the arrays it was built from (their corners must not have
  // changed since). The nearest hit (with `ray.firstHit`, the first in the tree's triangle
  // order) ends up in the ray; a hit replaces an earlier one only when it is strictly nearer, or
  // as near and earlier in the tree's triangle order. Returns whether any hit was found.
  bool Intersect(const MeshVertex* vertices, const uint32_t* indices, BvhRay& ray) const;

 private:
  void BuildImpl(const MeshVertex* vertices, const uint32_t* indices, int vertexCount,
                 int indexCount, bool parallel);

  // For each binary node: how many of the lanes its subtree takes come from child a, by how
  // many it may take (see BuildWide).
  using WideSplits = std::array<uint8_t, BvhWideNode::kLanes>;

  void BuildWide(const MeshVertex* vertices, const uint32_t* indices);
  // Adds the node whose lanes open the binary inner node `inner` as `splits` says; returns its
  // index.
  uint32_t AddWideNode(uint32_t inner, const WideSplits* splits, const MeshVertex* vertices,
                       const uint32_t* indices);
  // Adds the node with the given binary nodes (1 to 8) as its lanes; returns its index.
  uint32_t AddWideNode(const uint32_t* lanes, int count, const WideSplits* splits,
                       const MeshVertex* vertices, const uint32_t* indices);

  std::vector<BvhNode> nodes_;
  std::vector<uint32_t> triangleOrder_;
  WideNodeArray wideNodes_;
  PackArray packs_;
};

}  // namespace caldrix
