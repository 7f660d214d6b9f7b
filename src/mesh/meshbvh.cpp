#include "mesh/meshbvh.h"

#include <tbb/parallel_invoke.h>

#if defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "foundation/math/dpoint3.h"
#include "foundation/math/lanes.h"
#include "foundation/math/rays.h"

namespace caldrix {

namespace {

constexpr uint32_t kLeafTriangles = 8;
constexpr uint32_t kSmallLeafTriangles = 4;
constexpr int kMaxDepth = 32;
// Bins per axis of the surface-area split.
constexpr int kBins = 16;
// The parallel build splits the top two levels first and hands the four subtrees below them
// to four tasks; the root sits at depth 1, so its grandchildren start at depth 3.
constexpr int kTaskDepth = 3;
constexpr float kFar = 9999999.0f;
// Boxes are entered up to a little beyond the end of the segment, so that rounding never
// drops one the segment just reaches.
constexpr float kSegmentEnd = 1.0f + 1e-5f;

[[gnu::always_inline]] inline Lanes4f Abs(Lanes4f v) {
  return std::bit_cast<Lanes4f>(std::bit_cast<Lanes4i>(v) & 0x7fffffff);
}

// The lane-wise larger (smaller) of `t` and `bound`; `bound` where `t` is NaN.
[[gnu::always_inline]] inline Lanes4f MaxOr(Lanes4f t, Lanes4f bound) {
#if defined(__SSE2__)
  return std::bit_cast<Lanes4f>(_mm_max_ps(std::bit_cast<__m128>(t),  // NaN: 2nd operand
                                           std::bit_cast<__m128>(bound)));
#else
  Lanes4f r;
  for (int i = 0; i < 4; ++i) r[i] = t[i] > bound[i] ? t[i] : bound[i];
  return r;
#endif
}

[[gnu::always_inline]] inline Lanes4f Max3(Lanes4f a, Lanes4f b, Lanes4f c) {
  return MaxOr(MaxOr(a, b), c);
}

[[gnu::always_inline]] inline Lanes4f MinOr(Lanes4f t, Lanes4f bound) {
#if defined(__SSE2__)
  return std::bit_cast<Lanes4f>(_mm_min_ps(std::bit_cast<__m128>(t), std::bit_cast<__m128>(bound)));
#else
  Lanes4f r;
  for (int i = 0; i < 4; ++i) r[i] = t[i] < bound[i] ? t[i] : bound[i];
  return r;
#endif
}

float BoxSurface(const Box3& box) {
  const float x = box.maxX - box.minX, y = box.maxY - box.minY, z = box.maxZ - box.minZ;
  return x * y + y * z + z * x;
}

struct Span {
  uint32_t a = 0;
  uint32_t b = 0;
  bool IsLeaf() const { return a < b; }
};

// A triangle as the build sees it: the centre of its box and the box (x, y, z, then a fourth
// lane that no box arithmetic reads, where max holds the triangle's number). The build moves
// these themselves, not their numbers, so that each pass over a node reads them in a row.
struct BuildItem {
  Lanes4f centre;
  Lanes4f min;
  Lanes4f max;

  uint32_t Triangle() const { return static_cast<uint32_t>(std::bit_cast<Lanes4i>(max)[3]); }
};

[[gnu::always_inline]] inline Lanes4f Lower(Lanes4f a, Lanes4f b) { return a < b ? a : b; }
[[gnu::always_inline]] inline Lanes4f Upper(Lanes4f a, Lanes4f b) { return a > b ? a : b; }

// The bounds of some triangles (or of their centres), lane by lane as Box3 holds them.
struct LaneBox {
  Lanes4f min = SplatLanes(9999999.0f);
  Lanes4f max = SplatLanes(-9999999.0f);

  void Add(Lanes4f low, Lanes4f high) {
    min = Lower(low, min);
    max = Upper(high, max);
  }
  float Surface() const {
    const Lanes4f d = max - min;
    return d[0] * d[1] + d[1] * d[2] + d[2] * d[0];
  }
};

// The shared state of one build. Tasks split disjoint ranges of the triangle order and write
// only their own nodes; numbering nodes is the one shared step.
struct TreeBuild {
  std::vector<BuildItem>& items;
  std::vector<Span> spans;
  std::atomic<uint32_t> nodeCount{1};

  // Where a split by surface puts a triangle: bins of equal width across the centres' box.
  struct Bins {
    Lanes4f low;
    Lanes4f scale;  // 0 on an axis the centres do not spread along

    explicit Bins(const LaneBox& centres) : low(centres.min) {
      const Lanes4f extent = centres.max - centres.min;
      // Just under kBins / extent, so that the highest centre falls in the last bin.
      const Lanes4f scale = SplatLanes(kBins * (1.0f - 1e-6f)) / extent;
      this->scale = std::bit_cast<Lanes4f>(std::bit_cast<Lanes4i>(scale) & (extent > 0.0f));
    }
    // The bin of a centre on each axis. NaN (a zero times an infinite scale) goes to the first.
    [[gnu::always_inline]] Lanes4i Of(Lanes4f centre) const {
      const Lanes4f at = (centre - low) * scale;
      const Lanes4f clamped = at > 0.0f ? (at < float(kBins) ? at : float(kBins - 1)) : 0.0f;
      return __builtin_convertvector(clamped, Lanes4i);
    }
  };

  // The split of [s, e) with the least surface cost: the triangles whose centres lie in bins
  // below `bin` along `axis` go below. False when there is none, or when its smaller side would
  // take less than an eighth: then the halving of the box splits (one-sided inputs, such as
  // centres spaced ever wider apart, keep the spatial tree they always had).
  struct Choice {
    int axis = 0;
    int bin = 0;
  };
  bool SurfaceSplit(uint32_t s, uint32_t e, const Bins& bins, Choice& choice) const {
    const uint32_t n = e - s;
    LaneBox boxes[3][kBins];
    uint32_t counts[3][kBins] = {};
    for (uint32_t i = s; i < e; ++i) {
      const BuildItem& item = items[i];
      const Lanes4i bin = bins.Of(item.centre);
      for (int axis = 0; axis < 3; ++axis) {
        boxes[axis][bin[axis]].Add(item.min, item.max);
        ++counts[axis][bin[axis]];
      }
    }
    // A pack tests four triangles at once: a side costs its surface times its packs.
    auto packs = [](uint32_t count) { return static_cast<float>((count + 3) / 4); };
    float least = std::numeric_limits<float>::infinity();
    uint32_t leastBelow = 0;
    for (int axis = 0; axis < 3; ++axis) {
      if (!(bins.scale[axis] > 0.0f)) continue;
      float above[kBins];
      LaneBox box;
      uint32_t count = 0;
      for (int k = kBins - 1; k > 0; --k) {
        box.Add(boxes[axis][k].min, boxes[axis][k].max);
        count += counts[axis][k];
        above[k] = count ? box.Surface() * packs(count) : 0.0f;
      }
      box = LaneBox{};
      count = 0;
      for (int k = 1; k < kBins; ++k) {
        box.Add(boxes[axis][k - 1].min, boxes[axis][k - 1].max);
        count += counts[axis][k - 1];
        if (count == 0 || count == n) continue;
        const float cost = box.Surface() * packs(count) + above[k];
        if (cost < least) {
          least = cost;
          leastBelow = count;
          choice = {axis, k};
        }
      }
    }
    if (leastBelow == 0) return false;
    return std::min(leastBelow, n - leastBelow) * 8 >= n;
  }

  static int SplitAxis(const LaneBox& box) {
    const Lanes4f d = box.max - box.min;
    const float ex = d[0], ey = d[1], ez = d[2];
    if (ey >= ex) return ey > ez ? 1 : 2;
    return ex < ez ? 2 : 0;
  }

  void Split(uint32_t node, uint32_t s, uint32_t e, int depth, int maxDepth) {
    if (e - s <= kSmallLeafTriangles || depth >= maxDepth) {
      spans[node] = {s, e};
      return;
    }
    LaneBox centres;
    for (uint32_t i = s; i < e; ++i) {
      const Lanes4f c = items[i].centre;
      centres.Add(c, c);
    }
    const Bins bins(centres);
    Choice choice;
    uint32_t m = 0;
    if (SurfaceSplit(s, e, bins, choice)) {
      auto below = [&](const BuildItem& t) { return bins.Of(t.centre)[choice.axis] < choice.bin; };
      m = static_cast<uint32_t>(std::partition(items.begin() + s, items.begin() + e, below) -
                                items.begin());
    } else {
      m = MiddleSplit(s, e, centres);
    }
    if (m == s || m == e) {
      // All on one side (equal centres): a leaf when it is small enough, else halved by count,
      // which always terminates. Halving boxes that coincide culls nothing, so it stops at the
      // larger leaves.
      if (e - s <= kLeafTriangles) {
        spans[node] = {s, e};
        return;
      }
      m = s + (e - s) / 2;
    }
    const uint32_t n = nodeCount.fetch_add(2, std::memory_order_relaxed);
    spans[node] = {n + 1, n};
    Split(n + 1, s, m, depth + 1, maxDepth);
    Split(n, m, e, depth + 1, maxDepth);
  }

  // Halves the box of the centres across its longest side; returns where the upper part starts.
  uint32_t MiddleSplit(uint32_t s, uint32_t e, const LaneBox& centres) {
    const int axis = SplitAxis(centres);
    const float middle = (centres.min[axis] + centres.max[axis]) * 0.5f;
    auto below = [&](const BuildItem& t) { return t.centre[axis] < middle; };
    return static_cast<uint32_t>(std::partition(items.begin() + s, items.begin() + e, below) -
                                 items.begin());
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

// A pack of `count` (1 to 4) triangles. The edges and their sizes are worked out here as the
// walk's float test would work them out, operation for operation, so that it reads the same
// values instead of taking them again for every ray.
void FillPack(BvhTrianglePack& pack, const uint32_t* triangles, uint32_t count,
              const MeshVertex* vertices, const uint32_t* indices) {
  float corners[3][3][4] = {};
  for (uint32_t i = 0; i < 4; ++i) {
    pack.triangles[i] = i < count ? triangles[i] : BvhTrianglePack::kNoTriangle;
    for (int corner = 0; i < count && corner < 3; ++corner) {
      const Point3& p = vertices[indices[3 * size_t(triangles[i]) + corner]].position;
      corners[corner][0][i] = p.x;
      corners[corner][1][i] = p.y;
      corners[corner][2][i] = p.z;
    }
  }
  std::memcpy(pack.corner, corners[0], sizeof pack.corner);
  for (int edge = 0; edge < 2; ++edge) {
    Lanes4f e[3];
    for (int axis = 0; axis < 3; ++axis) {
      e[axis] = LoadLanes(corners[edge + 1][axis]) - LoadLanes(corners[0][axis]);
      std::memcpy(pack.edges[edge][axis], &e[axis], sizeof e[axis]);
    }
    const Lanes4f size = Max3(Abs(e[0]), Abs(e[1]), Abs(e[2]));
    std::memcpy(pack.edgeSizes[edge], &size, sizeof size);
  }
}

}  // namespace

namespace detail {

namespace {

// A huge page's size, where large arrays start and end on its boundaries.
constexpr size_t kHugePage = size_t{2} << 20;

// Rounds a large array up to whole huge pages.
size_t WalkArrayBytes(size_t bytes) {
  return bytes < kHugePage ? bytes : (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

std::align_val_t WalkArrayAlignment(size_t bytes, size_t alignment) {
  return std::align_val_t{bytes < kHugePage ? alignment : kHugePage};
}

}  // namespace

void* AllocateWalkArray(size_t bytes, size_t alignment) {
  const size_t whole = WalkArrayBytes(bytes);
  void* array = ::operator new(whole, WalkArrayAlignment(bytes, alignment));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: refused (or huge pages off), the array stays on small pages.
  if (whole >= kHugePage) madvise(array, whole, MADV_HUGEPAGE);
#endif
  return array;
}

void FreeWalkArray(void* array, size_t bytes, size_t alignment) {
  ::operator delete(array, WalkArrayAlignment(bytes, alignment));
}

}  // namespace detail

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
  wideNodes_.clear();
  packs_.clear();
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

  std::vector<BuildItem> items(triangles);
  auto fill = [&] {
    for (uint32_t t = 0; t < triangles; ++t) {
      Box3 box;
      for (int k = 0; k < 3; ++k) box.AddPoint(position(t, k));
      const Point3 centre = (box.Min() + box.Max()) * 0.5f;
      items[t].centre = Lanes4f{centre.x, centre.y, centre.z, 0.0f};
      items[t].min = Lanes4f{box.minX, box.minY, box.minZ, 0.0f};
      items[t].max = Lanes4f{box.maxX, box.maxY, box.maxZ, std::bit_cast<float>(t)};
    }
  };
  fill();
  TreeBuild build{items, std::vector<Span>(2 * size_t(triangles))};

  bool renumber = false;
  if (!parallel || triangles < static_cast<uint32_t>(kParallelTriangles)) {
    build.Split(0, 0, triangles, 1, kMaxDepth);
  } else {
    build.Split(0, 0, triangles, 1, kTaskDepth);
    const Span root = build.spans[0];
    if (root.IsLeaf() || build.spans[root.a].IsLeaf() || build.spans[root.b].IsLeaf()) {
      // Nothing worth handing out: start again serially from the original order.
      build.nodeCount = 1;
      fill();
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

  triangleOrder_.resize(triangles);
  for (uint32_t k = 0; k < triangles; ++k) triangleOrder_[k] = items[k].Triangle();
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
      // The bounds of the triangles' boxes: lane by lane the same as the corners' own, since
      // each box is theirs (starting from the same empty bounds, keeping the first of equals).
      LaneBox box;
      for (uint32_t k = node.a; k < node.b; ++k) box.Add(items[k].min, items[k].max);
      node.box = {box.min[0], box.min[1], box.min[2], box.max[0], box.max[1], box.max[2]};
    } else {
      node.box = nodes_[node.a].box;
      const Box3& other = nodes_[node.b].box;
      if (!other.IsEmpty()) {
        node.box.AddPoint(other.Min());
        node.box.AddPoint(other.Max());
      }
    }
  }
  BuildWide(vertices, indices);
}

void MeshBvh::BuildWide(const MeshVertex* vertices, const uint32_t* indices) {
  constexpr int kLanes = BvhWideNode::kLanes;
  // Which binary nodes become the lanes of which node: the choice whose nodes have the least
  // summed surface, since a ray meets a node about as often as its surface says and each node
  // met costs one test of all its boxes (the leaves cost the same whatever is chosen). cost[i][k
  // − 1] is that least sum below the binary node i when its subtree takes at most k lanes of its
  // parent, i's own node included if it gets one; splits[i][k − 1] is how many of those lanes
  // come from child a, 0 when i itself is the lane, and splits[i][0] how many lanes of i's own
  // node do.
  const size_t count = nodes_.size();
  std::vector<std::array<float, kLanes>> cost(count);
  std::vector<WideSplits> splits(count);
  for (size_t i = count; i-- > 0;) {
    const BvhNode& node = nodes_[i];
    if (node.a < node.b) {
      cost[i].fill(0.0f);
      continue;
    }
    const std::array<float, kLanes>& a = cost[node.a];
    const std::array<float, kLanes>& b = cost[node.b];
    WideSplits& split = splits[i];
    // Each child takes one lane at least; ties keep the fewer lanes on a's side. Surfaces too
    // large for a float (infinite or NaN sums) still split the lanes between the children.
    auto best = [&](int lanes, uint8_t& from) {
      float least = a[0] + b[lanes - 2];
      from = 1;
      for (int j = 2; j < lanes; ++j) {
        const float c = a[j - 1] + b[lanes - j - 1];
        if (c < least) {
          least = c;
          from = static_cast<uint8_t>(j);
        }
      }
      return least;
    };
    const float own = BoxSurface(node.box) + best(kLanes, split[0]);
    cost[i][0] = own;
    for (int k = 2; k <= kLanes; ++k) {
      uint8_t from = 0;
      const float opened = best(k, from);
      // Of two equal costs, opening i: one node fewer on the path.
      if (opened <= own) {
        cost[i][k - 1] = opened;
        split[k - 1] = from;
      } else {
        cost[i][k - 1] = own;
      }
    }
  }

  // About one node for every ten binary ones (nodes near the leaves use only some of their
  // lanes); a leaf of up to eight triangles takes one or two packs.
  wideNodes_.reserve(nodes_.size() / 8 + 1);
  packs_.reserve(triangleOrder_.size() / 2 + 1);
  if (nodes_[0].a < nodes_[0].b) {
    // A tree of one leaf: a root with that leaf as its only child.
    const uint32_t lanes[1] = {0};
    AddWideNode(lanes, 1, splits.data(), vertices, indices);
  } else {
    AddWideNode(0, splits.data(), vertices, indices);
  }
}

uint32_t MeshBvh::AddWideNode(uint32_t inner, const WideSplits* splits, const MeshVertex* vertices,
                              const uint32_t* indices) {
  constexpr int kLanes = BvhWideNode::kLanes;
  // Depth first, child a before child b: the lanes keep the binary tree's order. The lanes the
  // open parts take add up to at most kLanes, one at least each.
  struct Part {
    uint32_t node;
    int lanes;
  };
  Part open[kLanes];
  int top = 0;
  open[top++] = {nodes_[inner].b, kLanes - splits[inner][0]};
  open[top++] = {nodes_[inner].a, splits[inner][0]};
  uint32_t lanes[kLanes];
  int count = 0;
  while (top > 0) {
    const Part part = open[--top];
    const int fromA = part.lanes > 1 ? splits[part.node][part.lanes - 1] : 0;
    if (fromA == 0) {
      lanes[count++] = part.node;
      continue;
    }
    open[top++] = {nodes_[part.node].b, part.lanes - fromA};
    open[top++] = {nodes_[part.node].a, fromA};
  }
  return AddWideNode(lanes, count, splits, vertices, indices);
}

uint32_t MeshBvh::AddWideNode(const uint32_t* lanes, int count, const WideSplits* splits,
                              const MeshVertex* vertices, const uint32_t* indices) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const uint32_t index = static_cast<uint32_t>(wideNodes_.size());
  wideNodes_.emplace_back();
  for (int lane = 0; lane < BvhWideNode::kLanes; ++lane) {
    // An empty box: every ray enters it at +∞.
    float planes[6] = {kInfinity, kInfinity, kInfinity, -kInfinity, -kInfinity, -kInfinity};
    uint32_t child = 0, packs = 0;
    if (lane < count) {
      const BvhNode& node = nodes_[lanes[lane]];
      std::memcpy(planes, &node.box, sizeof planes);
      if (node.a < node.b) {
        child = BvhWideNode::kLeaf | static_cast<uint32_t>(packs_.size());
        for (uint32_t k = node.a; k < node.b; k += 4) {
          const uint32_t count = std::min(node.b - k, 4u);
          FillPack(packs_.emplace_back(), triangleOrder_.data() + k, count, vertices, indices);
          ++packs;
        }
      } else {
        // Its index is known only once it is built; the vector may move meanwhile.
        child = AddWideNode(lanes[lane], splits, vertices, indices);
      }
    }
    BvhWideNode& wide = wideNodes_[index];
    for (int plane = 0; plane < 6; ++plane) wide.planes[plane][lane] = planes[plane];
    wide.child[lane] = child;
    wide.packs[lane] = packs;
  }
  return index;
}

namespace {

// Eight, for the boxes of a node where the processor has 256-bit registers. Kept inside the
// functions below: passing them by value would change the calling convention.
typedef float Lanes8f __attribute__((vector_size(32)));
typedef int32_t Lanes8i __attribute__((vector_size(32)));

// Each node visited leaves at most seven more entries, and a path from the root meets at most
// one node per level of the binary tree below its root (31): 218 entries at most.
constexpr uint32_t kStackSize = 7 * 31 + 1;
// Boxes are entered while the entering distance is at most the leaving one, each leaving
// distance taken with the inverse direction times this: an entering distance is
// (plane − origin) · (1 / direction), three roundings of 2⁻²⁴ each, a leaving one four, so a box
// the ray touches is never dropped for a rounding.
constexpr float kBoxSlack = 1.0f + 0x1p-20f;
// The float pre-test's margins. Each product of the triangle test is a sum of products of at
// most eight rounded operations on the corners and the ray; its error is below 8·2⁻²⁴ times the
// same sum taken over absolute values (the "size" below), and the double test's own error is
// below 2⁻⁴⁹ of it. 32·2⁻²⁴ also covers the roundings of the margins and the comparisons.
constexpr float kRounding = 32.0f * 0x1p-24f;
// Results below 2⁻¹²⁶ round, or flush to zero, in absolute terms; so may tiny inputs. Such an
// error, carried through the later products, stays below 2⁻¹²⁰ times the square of the sum of
// the operands' sizes: this floor covers it many times over.
constexpr float kUnderflow = 0x1p-100f;
// The double test's thresholds, here a little loose: its least determinant is 1e-5 (the float
// is below it), u + v may exceed the determinant by one part in 10¹², and distances are compared
// after a division.
constexpr float kMinDeterminant = 1e-5f;
constexpr float kLooseUp = 1.0f + 0x1p-20f;

// The walk state of one Intersect call. Wide: the boxes of a node are met eight at a time
// (for 256-bit registers), else in two halves of four; the same arithmetic either way.
template <bool kWide>
struct Walk {
  const BvhWideNode* nodes;
  const BvhTrianglePack* packs;
  const MeshVertex* vertices;
  const uint32_t* indices;
  BvhRay& ray;
  // Where the best hit's triangle stands in the tree's order: of two hits at the same
  // distance the earlier one wins, whatever order the walk meets them in.
  uint64_t bestPosition;
  bool found = false;
  // Triangles are tested over the whole length the ray came with, so that which one wins
  // depends only on the distances and the order above, never on the walk's order.
  float maxDistance;
  // Boxes entered beyond this distance cannot hold a better hit.
  float cut;
  DPoint3 originD;
  DPoint3 directionD;
  int near[3];
  int far[3];
  Lanes4f origin[3];
  Lanes4f direction[3];
  // kRounding times 6·|d|max and 2·|d|sum (see MightHit).
  float detRounding;
  float vRounding;
  Lanes4f inverse[3];
  // The inverse times kBoxSlack, for the far planes: the slack widens each leaving distance
  // as it is taken, not once they are all taken, which would lengthen every node's test.
  Lanes4f inverseFar[3];
  float originScalar[3];
  float inverseScalar[3];
  float inverseFarScalar[3];

  Walk(const MeshBvh& tree, const MeshVertex* vertices, const uint32_t* indices, BvhRay& ray,
       uint64_t bestPosition)
      : nodes(tree.WideNodes().data()),
        packs(tree.TrianglePacks().data()),
        vertices(vertices),
        indices(indices),
        ray(ray),
        bestPosition(bestPosition),
        maxDistance(ray.length),
        cut(ray.length * kSegmentEnd),
        originD(ToDPoint3(ray.origin)),
        directionD(ToDPoint3(ray.direction)) {
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float dMax = std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
    detRounding = 6.0f * kRounding * dMax;
    vRounding = 2.0f * kRounding * (std::fabs(d[0]) + std::fabs(d[1]) + std::fabs(d[2]));
    for (int axis = 0; axis < 3; ++axis) {
      // An axis the ray runs parallel to has an infinite inverse: outside the slab it gives an
      // empty range, inside it no bound, and on a plane (0 · ∞) a NaN that MaxOr and MinOr pass
      // over, so that a box touched there counts as met.
      const bool negative = std::signbit(d[axis]);
      near[axis] = negative ? axis + 3 : axis;
      far[axis] = negative ? axis : axis + 3;
      origin[axis] = SplatLanes(o[axis]);
      direction[axis] = SplatLanes(d[axis]);
      inverse[axis] = SplatLanes(1.0f / d[axis]);
      originScalar[axis] = o[axis];
      inverseScalar[axis] = 1.0f / d[axis];
      inverseFarScalar[axis] = inverseScalar[axis] * kBoxSlack;
      inverseFar[axis] = SplatLanes(inverseFarScalar[axis]);
    }
  }

  // Starts loading what a child refers to, which the walk will soon need.
  [[gnu::always_inline]] void Prefetch(uint32_t child, uint32_t packCount) const {
#if defined(__SSE2__)
    const bool leaf = child & BvhWideNode::kLeaf;
    const char* at = leaf ? reinterpret_cast<const char*>(packs + (child & ~BvhWideNode::kLeaf))
                          : reinterpret_cast<const char*>(nodes + child);
    // A node (four lines), or the first two packs of a leaf (most leaves have no more), three
    // lines each. Written out line by line: a loop costs more than the prefetches themselves
    // when the tree is cached.
    static_assert(sizeof(BvhWideNode) == 256 && alignof(BvhWideNode) == 64);
    static_assert(sizeof(BvhTrianglePack) == 192 && alignof(BvhTrianglePack) == 64);
    _mm_prefetch(at, _MM_HINT_T0);
    _mm_prefetch(at + 64, _MM_HINT_T0);
    _mm_prefetch(at + 128, _MM_HINT_T0);
    if (!leaf) {
      _mm_prefetch(at + 192, _MM_HINT_T0);
    } else {
      if (packCount > 1) {
        _mm_prefetch(at + 192, _MM_HINT_T0);
        _mm_prefetch(at + 256, _MM_HINT_T0);
        _mm_prefetch(at + 320, _MM_HINT_T0);
      }
    }
#else
    (void)child;
    (void)packCount;
#endif
  }

  // The lanes of `node` whose boxes the ray enters before `cut`, and where it enters each: one
  // bit per lane.
  [[gnu::always_inline]] unsigned EnterChildren(const BvhWideNode& node,
                                                float (&enter)[BvhWideNode::kLanes]) const {
    if constexpr (kWide) {
      // The lane-wise larger and smaller as MaxOr and MinOr take them, with the same NaN rule.
      Lanes8f in = Lanes8f{} + 0.0f;
      Lanes8f leave = Lanes8f{} + cut * kBoxSlack;
      for (int axis = 0; axis < 3; ++axis) {
        Lanes8f nearPlane, farPlane;
        std::memcpy(&nearPlane, node.planes[near[axis]], sizeof nearPlane);
        std::memcpy(&farPlane, node.planes[far[axis]], sizeof farPlane);
        const Lanes8f t0 = (nearPlane - originScalar[axis]) * inverseScalar[axis];
        const Lanes8f t1 = (farPlane - originScalar[axis]) * inverseFarScalar[axis];
        in = t0 > in ? t0 : in;
        leave = t1 < leave ? t1 : leave;
      }
      std::memcpy(enter, &in, sizeof in);
      const Lanes8i met = in <= leave;
      return LaneMask(__builtin_shufflevector(met, met, 0, 1, 2, 3)) |
             LaneMask(__builtin_shufflevector(met, met, 4, 5, 6, 7)) << 4;
    }
    unsigned met = 0;
    for (int half = 0; half < 2; ++half) {
      Lanes4f in = SplatLanes(0.0f);
      Lanes4f leave = SplatLanes(cut * kBoxSlack);
      for (int axis = 0; axis < 3; ++axis) {
        const Lanes4f nearPlane = LoadLanes(node.planes[near[axis]] + 4 * half);
        const Lanes4f farPlane = LoadLanes(node.planes[far[axis]] + 4 * half);
        in = MaxOr((nearPlane - origin[axis]) * inverse[axis], in);
        leave = MinOr((farPlane - origin[axis]) * inverseFar[axis], leave);
      }
      std::memcpy(enter + 4 * half, &in, sizeof in);
      met |= LaneMask(in <= leave) << (4 * half);
    }
    return met;
  }

  // The lanes of `pack` that the double test might hit: the others are certain misses. Every
  // rejection is written so that NaN (from overflow) rejects nothing.
  [[gnu::always_inline]] unsigned MightHit(const BvhTrianglePack& pack) const {
    const Lanes4f ax = LoadLanes(pack.corner[0]), ay = LoadLanes(pack.corner[1]),
                  az = LoadLanes(pack.corner[2]);
    const Lanes4f e1x = LoadLanes(pack.edges[0][0]), e1y = LoadLanes(pack.edges[0][1]),
                  e1z = LoadLanes(pack.edges[0][2]);
    const Lanes4f e2x = LoadLanes(pack.edges[1][0]), e2y = LoadLanes(pack.edges[1][1]),
                  e2z = LoadLanes(pack.edges[1][2]);
    const Lanes4f sx = origin[0] - ax, sy = origin[1] - ay, sz = origin[2] - az;
    const Lanes4f &dx = direction[0], &dy = direction[1], &dz = direction[2];
    // Möller–Trumbore: p = d × e2, q = s × e1, det = p·e1, u·det = s·p, v·det = d·q,
    // t·det = e2·q.
    const Lanes4f px = dy * e2z - dz * e2y, py = dz * e2x - dx * e2z, pz = dx * e2y - dy * e2x;
    const Lanes4f qx = sy * e1z - sz * e1y, qy = sz * e1x - sx * e1z, qz = sx * e1y - sy * e1x;
    Lanes4f det = px * e1x + py * e1y + pz * e1z;
    Lanes4f u = sx * px + sy * py + sz * pz;
    Lanes4f v = dx * qx + dy * qy + dz * qz;
    Lanes4f t = e2x * qx + e2y * qy + e2z * qz;
    // Each product's rounding error is bounded through the largest absolute coordinate of e1,
    // e2 and s (l1, l2, ls) and of the direction: |p|'s sum is at most 2·|d|max·l2 per axis,
    // |q|'s 2·ls·l1, so det's at most 6·|d|max·l1·l2, u·det's 6·|d|max·ls·l2, v·det's
    // 2·|d|sum·ls·l1 and t·det's 6·ls·l1·l2.
    const Lanes4f l1 = LoadLanes(pack.edgeSizes[0]);
    const Lanes4f l2 = LoadLanes(pack.edgeSizes[1]);
    const Lanes4f ls = Max3(Abs(sx), Abs(sy), Abs(sz));
    const Lanes4f sizes = 3.0f + 3.0f * (l1 + l2 + ls);
    const Lanes4f floor = kUnderflow * sizes * sizes;
    const Lanes4f l1ls = l1 * ls;
    const Lanes4f eDet = detRounding * (l1 * l2) + floor;
    const Lanes4f eU = detRounding * (ls * l2) + floor;
    const Lanes4f eV = vRounding * l1ls + floor;
    const Lanes4f eT = (6.0f * kRounding) * (l1ls * l2) + floor;

    Lanes4i certain;  // lanes whose determinant's sign is known
    if (ray.cull) {
      // Only a positive determinant hits.
      certain = Lanes4i{-1, -1, -1, -1};
    } else {
      // A negative determinant hits as its negation with u, v and t negated.
      const Lanes4i sign = std::bit_cast<Lanes4i>(det) & static_cast<int32_t>(0x80000000u);
      u = std::bit_cast<Lanes4f>(std::bit_cast<Lanes4i>(u) ^ sign);
      v = std::bit_cast<Lanes4f>(std::bit_cast<Lanes4i>(v) ^ sign);
      t = std::bit_cast<Lanes4f>(std::bit_cast<Lanes4i>(t) ^ sign);
      det = Abs(det);
      certain = det > eDet;
    }
    const Lanes4f detHigh = det + eDet;  // no less than the double test's determinant
    const Lanes4f zero = SplatLanes(0.0f);
    const Lanes4i outside = (u + eU < zero) | (u - eU > detHigh) | (v + eV < zero) |
                            ((u + v) - (eU + eV) > detHigh * kLooseUp) | (t + eT < zero) |
                            (t - eT > detHigh * (maxDistance * kLooseUp));
    const Lanes4i rejected = (detHigh < SplatLanes(kMinDeterminant)) | (certain & outside);
    return ~LaneMask(rejected) & 15u;
  }

  // The double test on one lane; keeps the hit when it is better. True when the walk may stop
  // (first hit asked for).
  [[gnu::noinline]] bool Exact(uint32_t packIndex, int lane) {
    const BvhTrianglePack& pack = packs[packIndex];
    // A lane past the leaf's triangles: its corners are all zero, and such a triangle is never
    // hit.
    if (pack.triangles[lane] == BvhTrianglePack::kNoTriangle) return false;
    const uint32_t* corner = indices + 3 * size_t(pack.triangles[lane]);
    const Point3& a = vertices[corner[0]].position;
    const Point3& b = vertices[corner[1]].position;
    const Point3& c = vertices[corner[2]].position;
    detail::TriangleHit h;
    if (!detail::RayTriangle(originD, directionD, maxDistance, ray.cull, a, b, c, h)) return false;
    const uint64_t k = 4 * uint64_t(packIndex) + static_cast<uint32_t>(lane);
    const Point3 hit = ToPoint3(originD + directionD * h.t);
    const Point3 offset = hit - ray.origin;
    const float distanceSq = Dot(offset, offset);
    if (!(distanceSq < ray.bestDistanceSq ||
          (distanceSq == ray.bestDistanceSq && k < bestPosition))) {
      return false;
    }
    const Point3& n0 = vertices[corner[0]].normal;
    const Point3& n1 = vertices[corner[1]].normal;
    const Point3& n2 = vertices[corner[2]].normal;
    const float u = static_cast<float>(h.u());
    const float v = static_cast<float>(h.v());
    ray.bestDistanceSq = distanceSq;
    ray.bestDistance = std::sqrt(distanceSq);
    ray.hitPoint = hit;
    ray.hitNormal = n0 + (n1 - n0) * u + (n2 - n0) * v;
    ray.hitNormal.Normalize();
    bestPosition = k;
    found = true;
    // A triangle as near as this hit meets the ray at most a few roundings of its hit point
    // (and of this one's) farther on: a little more than the distance, and a little more than
    // the sizes of the coordinates, covers them.
    const float reach =
        std::max({std::fabs(ray.origin.x), std::fabs(ray.origin.y), std::fabs(ray.origin.z),
                  std::fabs(hit.x), std::fabs(hit.y), std::fabs(hit.z)});
    cut = std::min(cut, std::max(ray.bestDistance, 1.0f) * kSegmentEnd + 0x1p-20f * reach);
    return ray.firstHit;
  }

  // Tests the triangles of a leaf; true when the walk may stop (first hit asked for).
  [[gnu::always_inline]] bool Leaf(uint32_t first, uint32_t count) {
    for (uint32_t p = first; p < first + count; ++p) {
      const BvhTrianglePack& pack = packs[p];
      for (unsigned lanes = MightHit(pack); lanes != 0; lanes &= lanes - 1) {
        if (Exact(p, std::countr_zero(lanes))) return true;
      }
    }
    return false;
  }

  // Lane 0 to the last, each tested when it is reached: the first hit found is the earliest in
  // the tree's triangle order.
  [[gnu::always_inline]] void InTreeOrder() {
    struct Entry {
      uint32_t child;
      uint32_t packs;
    };
    Entry stack[kStackSize];
    uint32_t top = 0;
    stack[top++] = {0, 0};
    while (top > 0) {
      const Entry entry = stack[--top];
      if (entry.child & BvhWideNode::kLeaf) {
        if (Leaf(entry.child & ~BvhWideNode::kLeaf, entry.packs)) return;
        continue;
      }
      const BvhWideNode& node = nodes[entry.child];
      float enter[BvhWideNode::kLanes];
      const unsigned met = EnterChildren(node, enter);
      for (int lane = BvhWideNode::kLanes - 1; lane >= 0; --lane) {
        if (met & (1u << lane)) stack[top++] = {node.child[lane], node.packs[lane]};
      }
    }
  }

  // The nearest box first, so that the ray is short before the farther ones are reached.
  [[gnu::always_inline]] void NearestFirst() {
    struct Entry {
      uint32_t child;
      uint32_t packs;
      float enter;  // where the ray entered the box when it was tested
    };
    Entry stack[kStackSize];
    uint32_t top = 0;
    // The box the walk goes into next stays in registers: it would be the entry pushed last
    // and popped at once, a store and a dependent load on the walk's critical path.
    uint32_t child = 0;
    uint32_t packs = 0;
    for (;;) {
      if (child & BvhWideNode::kLeaf) {
        Leaf(child & ~BvhWideNode::kLeaf, packs);
      } else {
        const BvhWideNode& node = nodes[child];
        float enter[BvhWideNode::kLanes];
        const unsigned met = EnterChildren(node, enter);
        if (met != 0) {
          // The nearest lane, the earliest of equally near ones, goes next; the others are
          // pushed farthest first, of equally far lanes the earlier last.
          int nearest = std::countr_zero(met);
          for (unsigned rest = met & (met - 1); rest != 0; rest &= rest - 1) {
            const int lane = std::countr_zero(rest);
            if (enter[lane] < enter[nearest]) nearest = lane;
          }
          // Its lines start loading while the others are pushed.
          Prefetch(node.child[nearest], node.packs[nearest]);
          Entry* const first = stack + top;
          for (unsigned rest = met & ~(1u << nearest); rest != 0; rest &= rest - 1) {
            const int lane = std::countr_zero(rest);
            const Entry e{node.child[lane], node.packs[lane], enter[lane]};
            Prefetch(e.child, e.packs);
            Entry* i = stack + top++;
            for (; i > first && i[-1].enter <= e.enter; --i) *i = i[-1];
            *i = e;
          }
          // A box entered within the rounding slack beyond the ray's end holds no better hit.
          if (!(enter[nearest] > cut)) {
            child = node.child[nearest];
            packs = node.packs[nearest];
            continue;
          }
        }
      }
      // The ray may have been shortened since these boxes were pushed.
      do {
        if (top == 0) return;
        --top;
      } while (stack[top].enter > cut);
      child = stack[top].child;
      packs = stack[top].packs;
    }
  }
};

template <bool kWide>
[[gnu::always_inline]] inline bool WalkTree(const MeshBvh& tree, const MeshVertex* vertices,
                                            const uint32_t* indices, BvhRay& ray) {
  const bool fresh = !(ray.bestDistanceSq < kFar * kFar);
  Walk<kWide> walk(tree, vertices, indices, ray, fresh ? UINT64_MAX : 0u);
  // The nearest hit does not depend on the walk's order; the first hit does.
  if (ray.firstHit) {
    walk.InTreeOrder();
  } else {
    walk.NearestFirst();
  }
  return walk.found;
}

bool WalkFourWide(const MeshBvh& tree, const MeshVertex* vertices, const uint32_t* indices,
                  BvhRay& ray) {
  return WalkTree<false>(tree, vertices, indices, ray);
}

#if defined(__x86_64__)
// The whole walk in AVX2's instructions (none fuses a multiply with an add): the same
// roundings as the four-wide walk.
[[gnu::target("avx2")]] bool WalkEightWide(const MeshBvh& tree, const MeshVertex* vertices,
                                           const uint32_t* indices, BvhRay& ray) {
  return WalkTree<true>(tree, vertices, indices, ray);
}
#endif

using WalkKernel = bool (*)(const MeshBvh&, const MeshVertex*, const uint32_t*, BvhRay&);

WalkKernel WidestWalk() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return WalkEightWide;
#endif
  return WalkFourWide;
}

}  // namespace

bool MeshBvh::Intersect(const MeshVertex* vertices, const uint32_t* indices, BvhRay& ray) const {
  if (wideNodes_.empty()) return false;
  static const WalkKernel walk = WidestWalk();
  const bool found = walk(*this, vertices, indices, ray);
  // The ray ends at its best hit, as it would had it been shortened at every hit.
  if (found) ray.SetLength(std::max(ray.bestDistance, 1.0f));
  return found;
}

}  // namespace caldrix
