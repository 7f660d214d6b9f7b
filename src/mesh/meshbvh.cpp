#include "mesh/meshbvh.h"

#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <numeric>

#include "foundation/math/dpoint3.h"
#include "foundation/math/rays.h"

namespace caldrix {

namespace {

constexpr uint32_t kLeafTriangles = 8;
constexpr int kMaxDepth = 32;
// The parallel build splits the top two levels first and hands the four subtrees below them
// to four tasks; the root sits at depth 1, so its grandchildren start at depth 3.
constexpr int kTaskDepth = 3;
constexpr float kFar = 9999999.0f;
// Boxes are entered up to a little beyond the end of the segment, so that rounding never
// drops one the segment just reaches.
constexpr float kSegmentEnd = 1.0f + 1e-5f;

struct Span {
  uint32_t a = 0;
  uint32_t b = 0;
  bool IsLeaf() const { return a < b; }
};

// The shared state of one build. Tasks split disjoint ranges of the triangle order and write
// only their own nodes; numbering nodes is the one shared step.
struct TreeBuild {
  const std::vector<Point3>& centres;
  std::vector<uint32_t>& order;
  std::vector<Span> spans;
  std::atomic<uint32_t> nodeCount{1};

  int SplitAxis(const Box3& box) const {
    const float ex = box.maxX - box.minX;
    const float ey = box.maxY - box.minY;
    const float ez = box.maxZ - box.minZ;
    if (ey >= ex) return ey > ez ? 1 : 2;
    return ex < ez ? 2 : 0;
  }

  void Split(uint32_t node, uint32_t s, uint32_t e, int depth, int maxDepth) {
    if (e - s <= kLeafTriangles || depth >= maxDepth) {
      spans[node] = {s, e};
      return;
    }
    const uint32_t n = nodeCount.fetch_add(2, std::memory_order_relaxed);
    spans[node] = {n + 1, n};
    Box3 box;
    for (uint32_t i = s; i < e; ++i) box.AddPoint(centres[order[i]]);
    const int axis = SplitAxis(box);
    const float low = axis == 0 ? box.minX : axis == 1 ? box.minY : box.minZ;
    const float high = axis == 0 ? box.maxX : axis == 1 ? box.maxY : box.maxZ;
    const float middle = (low + high) * 0.5f;
    auto below = [&](uint32_t triangle) {
      const Point3& c = centres[triangle];
      return (axis == 0 ? c.x : axis == 1 ? c.y : c.z) < middle;
    };
    uint32_t m = static_cast<uint32_t>(std::partition(order.begin() + s, order.begin() + e, below) -
                                       order.begin());
    // All on one side (equal centres): halve by count, which always terminates.
    if (m == s || m == e) m = s + (e - s) / 2;
    Split(n + 1, s, m, depth + 1, maxDepth);
    Split(n, m, e, depth + 1, maxDepth);
  }
};

// Numbers the nodes as a serial build does: depth first, child a's subtree before child b's,
// and each inner node's two children numbered together when it is reached.
void Renumber(const std::vector<Span>& spans, uint32_t count, std::vector<Span>& out) {
  out.assign(count, {});
  struct Item {
    uint32_t from;
    uint32_t to;
  };
  std::vector<Item> stack{{0, 0}};
  uint32_t next = 1;
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    const Span& span = spans[item.from];
    if (span.IsLeaf()) {
      out[item.to] = span;
      continue;
    }
    out[item.to] = {next + 1, next};
    stack.push_back({span.b, next});
    stack.push_back({span.a, next + 1});
    next += 2;
  }
}

}  // namespace

BvhRay::BvhRay(const Point3& origin, const Point3& direction, float length, bool cull,
               bool firstHit)
    : origin(origin), direction(direction), cull(cull), firstHit(firstHit) {
  SetLength(length);
}

void BvhRay::SetLength(float newLength) {
  length = newLength;
  inverseScaled = {1.0f / (direction.x * length), 1.0f / (direction.y * length),
                   1.0f / (direction.z * length)};
}

void MeshBvh::Clear() {
  nodes_.clear();
  triangleOrder_.clear();
}

void MeshBvh::Build(const MeshVertex* vertices, const uint32_t* indices, int vertexCount,
                    int indexCount) {
  BuildImpl(vertices, indices, vertexCount, indexCount, true);
}

void MeshBvh::BuildSerial(const MeshVertex* vertices, const uint32_t* indices, int vertexCount,
                          int indexCount) {
  BuildImpl(vertices, indices, vertexCount, indexCount, false);
}

void MeshBvh::BuildImpl(const MeshVertex* vertices, const uint32_t* indices, int vertexCount,
                        int indexCount, bool parallel) {
  Clear();
  if (vertexCount <= 0 || indexCount < 3) return;
  const uint32_t triangles = static_cast<uint32_t>(indexCount / 3);
  auto position = [&](uint32_t triangle, int corner) -> const Point3& {
    return vertices[indices[3 * triangle + corner]].position;
  };

  std::vector<Point3> centres(triangles);
  for (uint32_t t = 0; t < triangles; ++t) {
    Box3 box;
    for (int k = 0; k < 3; ++k) box.AddPoint(position(t, k));
    centres[t] = (box.Min() + box.Max()) * 0.5f;
  }
  triangleOrder_.resize(triangles);
  std::iota(triangleOrder_.begin(), triangleOrder_.end(), 0u);
  TreeBuild build{centres, triangleOrder_, std::vector<Span>(2 * size_t(triangles))};

  bool renumber = false;
  if (!parallel || triangles < static_cast<uint32_t>(kParallelTriangles)) {
    build.Split(0, 0, triangles, 1, kMaxDepth);
  } else {
    build.Split(0, 0, triangles, 1, kTaskDepth);
    const Span root = build.spans[0];
    if (root.IsLeaf() || build.spans[root.a].IsLeaf() || build.spans[root.b].IsLeaf()) {
      // Nothing worth handing out: start again serially from the original order.
      build.nodeCount = 1;
      std::iota(triangleOrder_.begin(), triangleOrder_.end(), 0u);
      build.Split(0, 0, triangles, 1, kMaxDepth);
    } else {
      const uint32_t grandchildren[4] = {build.spans[root.a].a, build.spans[root.a].b,
                                         build.spans[root.b].a, build.spans[root.b].b};
      auto task = [&build](uint32_t node) {
        const Span leaf = build.spans[node];
        build.Split(node, leaf.a, leaf.b, kTaskDepth, kMaxDepth);
      };
      tbb::parallel_invoke([&] { task(grandchildren[0]); }, [&] { task(grandchildren[1]); },
                           [&] { task(grandchildren[2]); }, [&] { task(grandchildren[3]); });
      renumber = true;
    }
  }

  const uint32_t count = build.nodeCount.load();
  std::vector<Span> spans;
  if (renumber) {
    Renumber(build.spans, count, spans);
  } else {
    build.spans.resize(count);
    spans.swap(build.spans);
  }
  // Children always come after their parent, so boxes fill from the back.
  nodes_.resize(count);
  for (uint32_t i = count; i-- > 0;) {
    BvhNode& node = nodes_[i];
    node.a = spans[i].a;
    node.b = spans[i].b;
    if (spans[i].IsLeaf()) {
      for (uint32_t k = node.a; k < node.b; ++k) {
        for (int corner = 0; corner < 3; ++corner) {
          node.box.AddPoint(position(triangleOrder_[k], corner));
        }
      }
    } else {
      node.box = nodes_[node.a].box;
      const Box3& other = nodes_[node.b].box;
      if (!other.IsEmpty()) {
        node.box.AddPoint(other.Min());
        node.box.AddPoint(other.Max());
      }
    }
  }
}

namespace {

// Whether the ray's segment meets the box, and the parameter (0 at the origin, 1 at the end of
// the segment) where it enters. `near` and `far` name, per axis, the box plane the ray meets
// first and last. An axis the ray runs parallel to has an infinite inverse: outside the slab
// it gives an empty range, inside it no bound, and on a plane (0 · ∞) a NaN that the min and
// max below pass over, so a box touched there counts as met.
inline bool EnterBox(const Box3& box, const BvhRay& ray, const int near[3], const int far[3],
                     float& enter) {
  const auto planes = std::bit_cast<std::array<float, 6>>(box);
  const float tx0 = (planes[near[0]] - ray.origin.x) * ray.inverseScaled.x;
  const float ty0 = (planes[near[1]] - ray.origin.y) * ray.inverseScaled.y;
  const float tz0 = (planes[near[2]] - ray.origin.z) * ray.inverseScaled.z;
  const float tx1 = (planes[far[0]] - ray.origin.x) * ray.inverseScaled.x;
  const float ty1 = (planes[far[1]] - ray.origin.y) * ray.inverseScaled.y;
  const float tz1 = (planes[far[2]] - ray.origin.z) * ray.inverseScaled.z;
  // std::max(a, b) and std::min(a, b) return a when b is NaN, so the bound so far goes first.
  enter = std::max(std::max(std::max(0.0f, tx0), ty0), tz0);
  const float leave = std::min(std::min(std::min(kSegmentEnd, tx1), ty1), tz1);
  return enter <= leave;
}

// The walk state of one Intersect call.
struct Walk {
  const std::vector<BvhNode>& nodes;
  const std::vector<uint32_t>& order;
  const MeshVertex* vertices;
  const uint32_t* indices;
  BvhRay& ray;
  // Where the best hit's triangle stands in the tree's order: of two hits at the same
  // distance the earlier one wins, as it would in a walk that always takes child a first.
  uint32_t bestPosition;
  bool found = false;
  int near[3] = {0, 1, 2};
  int far[3] = {3, 4, 5};

  void SetPlaneOrder() {
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    for (int axis = 0; axis < 3; ++axis) {
      const bool negative = std::signbit(direction[axis]);
      near[axis] = negative ? axis + 3 : axis;
      far[axis] = negative ? axis : axis + 3;
    }
  }

  // Tests the triangles of a leaf; true when the walk may stop (first hit asked for).
  bool Leaf(const BvhNode& node) {
    const DPoint3 origin = ToDPoint3(ray.origin);
    const DPoint3 direction = ToDPoint3(ray.direction);
    for (uint32_t k = node.a; k < node.b; ++k) {
      const uint32_t* corner = indices + 3 * size_t(order[k]);
      const MeshVertex& v0 = vertices[corner[0]];
      const MeshVertex& v1 = vertices[corner[1]];
      const MeshVertex& v2 = vertices[corner[2]];
      detail::TriangleHit h;
      if (!detail::RayTriangle(origin, direction, ray.length, ray.cull, v0.position, v1.position,
                               v2.position, h)) {
        continue;
      }
      const Point3 hit = ToPoint3(origin + direction * h.t);
      const Point3 offset = hit - ray.origin;
      const float distanceSq = Dot(offset, offset);
      if (!(distanceSq < ray.bestDistanceSq ||
            (distanceSq == ray.bestDistanceSq && k < bestPosition))) {
        continue;
      }
      const float u = static_cast<float>(h.u());
      const float v = static_cast<float>(h.v());
      ray.bestDistanceSq = distanceSq;
      ray.bestDistance = std::sqrt(distanceSq);
      ray.hitPoint = hit;
      ray.hitNormal = v0.normal + (v1.normal - v0.normal) * u + (v2.normal - v0.normal) * v;
      ray.hitNormal.Normalize();
      ray.SetLength(std::max(ray.bestDistance, 1.0f));
      bestPosition = k;
      found = true;
      if (ray.firstHit) return true;
    }
    return false;
  }

  // Child a before child b, each tested when it is reached: the first hit found is the one a
  // depth-first walk meets first.
  void InTreeOrder() {
    uint32_t stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const BvhNode& node = nodes[stack[--top]];
      float enter;
      if (!EnterBox(node.box, ray, near, far, enter)) continue;
      if (node.a > node.b) {
        stack[top++] = node.b;
        stack[top++] = node.a;
      } else if (Leaf(node)) {
        return;
      }
    }
  }

  // The nearer child first, so that the ray is short before the farther one is reached.
  void NearestFirst() {
    struct Entry {
      uint32_t node;
      float distance;  // where the ray entered the node's box when it was tested
    };
    Entry stack[kMaxDepth + 2];
    int top = 0;
    float enter;
    if (!EnterBox(nodes[0].box, ray, near, far, enter)) return;
    stack[top++] = {0, enter * ray.length};
    while (top > 0) {
      const Entry entry = stack[--top];
      // The ray may have been shortened since; a little slack keeps boxes the shortened
      // segment only just reaches.
      if (entry.distance > ray.length * kSegmentEnd) continue;
      const BvhNode& node = nodes[entry.node];
      if (node.a < node.b) {
        Leaf(node);
        continue;
      }
      float enterA = 0.0f, enterB = 0.0f;
      const bool a = EnterBox(nodes[node.a].box, ray, near, far, enterA);
      const bool b = EnterBox(nodes[node.b].box, ray, near, far, enterB);
      const Entry childA{node.a, enterA * ray.length};
      const Entry childB{node.b, enterB * ray.length};
      if (a && b) {
        stack[top++] = enterA <= enterB ? childB : childA;
        stack[top++] = enterA <= enterB ? childA : childB;
      } else if (a) {
        stack[top++] = childA;
      } else if (b) {
        stack[top++] = childB;
      }
    }
  }
};

}  // namespace

bool MeshBvh::Intersect(const MeshVertex* vertices, const uint32_t* indices, BvhRay& ray) const {
  if (nodes_.empty()) return false;
  const bool fresh = !(ray.bestDistanceSq < kFar * kFar);
  Walk walk{nodes_, triangleOrder_, vertices, indices, ray, fresh ? UINT32_MAX : 0u};
  walk.SetPlaneOrder();
  // The nearest hit does not depend on the walk's order; the first hit does.
  if (ray.firstHit) {
    walk.InTreeOrder();
  } else {
    walk.NearestFirst();
  }
  return walk.found;
}

}  // namespace caldrix
