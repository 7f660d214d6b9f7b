#include "mesh/meshbvh.h"

#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>

#include "foundation/point2.h"
#include "foundation/rays.h"

namespace caldrix {

namespace {

constexpr uint32_t kLeafTriangles = 8;
constexpr int kMaxDepth = 32;
// The parallel build splits the top two levels first and hands the four subtrees below them
// to four tasks; the root sits at depth 1, so its grandchildren start at depth 3.
constexpr int kTaskDepth = 3;
constexpr float kFar = 9999999.0f;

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
  segmentBox = Box3{};
  segmentBox.AddPoint(origin);
  segmentBox.AddPoint(origin + direction * length);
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

bool MeshBvh::Intersect(const MeshVertex* vertices, const uint32_t* indices, BvhRay& ray) const {
  if (nodes_.empty()) return false;
  // Depth is at most 32 and each inner node leaves one child waiting.
  uint32_t stack[kMaxDepth + 2];
  int top = 0;
  stack[top++] = 0;
  bool found = false;
  while (top > 0) {
    const BvhNode& node = nodes_[stack[--top]];
    const Box3& box = node.box;
    const Box3& segment = ray.segmentBox;
    if (box.minX > segment.maxX || box.maxX < segment.minX || box.minY > segment.maxY ||
        box.maxY < segment.minY || box.minZ > segment.maxZ || box.maxZ < segment.minZ) {
      continue;
    }
    // Parameters run from 0 at the origin to 1 at the end of the segment; an axis the ray runs
    // parallel to is settled by the box test above.
    float enter = 0.0f;
    float leave = kFar;
    const float mins[3] = {box.minX, box.minY, box.minZ};
    const float maxs[3] = {box.maxX, box.maxY, box.maxZ};
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float inverse[3] = {ray.inverseScaled.x, ray.inverseScaled.y, ray.inverseScaled.z};
    for (int axis = 0; axis < 3; ++axis) {
      if (direction[axis] == 0.0f) continue;
      const float t0 = (mins[axis] - origin[axis]) * inverse[axis];
      const float t1 = (maxs[axis] - origin[axis]) * inverse[axis];
      enter = std::max(enter, std::min(t0, t1));
      leave = std::min(leave, std::max(t0, t1));
    }
    if (enter > leave) continue;

    if (node.a > node.b) {
      stack[top++] = node.b;
      stack[top++] = node.a;
      continue;
    }
    for (uint32_t k = node.a; k < node.b; ++k) {
      const uint32_t* corner = indices + 3 * size_t(triangleOrder_[k]);
      const MeshVertex& v0 = vertices[corner[0]];
      const MeshVertex& v1 = vertices[corner[1]];
      const MeshVertex& v2 = vertices[corner[2]];
      Point3 hit;
      Point2 uv;
      if (!IntersectRayTriangle(ray.origin, ray.direction, ray.length, ray.cull, v0.position,
                                v1.position, v2.position, &hit, &uv)) {
        continue;
      }
      const Point3 offset = hit - ray.origin;
      const float distanceSq = Dot(offset, offset);
      if (!(distanceSq < ray.bestDistanceSq)) continue;
      ray.bestDistanceSq = distanceSq;
      ray.bestDistance = std::sqrt(distanceSq);
      ray.hitPoint = hit;
      ray.hitNormal = v0.normal + (v1.normal - v0.normal) * uv.x + (v2.normal - v0.normal) * uv.y;
      ray.hitNormal.Normalize();
      ray.SetLength(std::max(ray.bestDistance, 1.0f));
      found = true;
      if (ray.firstHit) return true;
    }
  }
  return found;
}

}  // namespace caldrix
