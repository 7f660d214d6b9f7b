#include "scene/objectboxtree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/math/lanes.h"

namespace caldrix {

namespace {

// Objects filed or removed since the last rebuild that the tree puts up with before it is
// rebuilt: this many, and half as many more as the tree holds. Growing with the tree, the
// rebuilds of objects filed one at a time between queries (a mass placement picking the ground
// for every object) cost a constant share of each object, not a whole tree per few objects.
constexpr uint32_t kLooseEntries = 32;
// Loose lanes tested per entry of the tree that cost about as much as a rebuild of that entry:
// once the queries since the last rebuild have tested that many for every entry, the next
// filing asks for a rebuild. Objects filed one by one with a query after each (a design's
// plants each picking the ground under it) are then never tested loose by more than about
// the square root of that many times the tree's size per query, not half the tree each.
constexpr uint64_t kLooseTestsPerRebuiltEntry = 256;
// A lane no segment meets: every plane at infinity.
constexpr float kNever = std::numeric_limits<float>::infinity();

void Widen(Box3& to, const Box3& b) {
  to.minX = std::min(to.minX, b.minX);
  to.minY = std::min(to.minY, b.minY);
  to.minZ = std::min(to.minZ, b.minZ);
  to.maxX = std::max(to.maxX, b.maxX);
  to.maxY = std::max(to.maxY, b.maxY);
  to.maxZ = std::max(to.maxZ, b.maxZ);
}

// The segment start + t (end - start), t in [0, 1], prepared for slab tests: per axis its start,
// 1 / its extent, and whether it has none (flat).
struct Segment {
  Segment(const Point3& start, const Point3& end) {
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    for (int axis = 0; axis < 3; ++axis) {
      origin[axis] = s[axis];
      const float d = e[axis] - s[axis];
      flat[axis] = d == 0.0f;
      inverse[axis] = flat[axis] ? 0.0f : 1.0f / d;
    }
  }

  float origin[3];
  float inverse[3];
  bool flat[3];
};

// Asks for the cache lines of a node before it is read.
template <typename Node>
void Prefetch(const Node* node) {
#if defined(__SSE2__)
  for (size_t line = 0; line < sizeof(Node); line += 64) {
    _mm_prefetch(reinterpret_cast<const char*>(node) + line, _MM_HINT_T0);
  }
#else
  (void)node;
#endif
}

// A Segment spread over four lanes: which of a node's boxes it meets, four at a time. Along a
// flat axis the start must lie between the box's sides; along the others the slabs narrow
// [0, 1], written so that NaN (an infinite box side) counts as a meeting, never as a miss.
// Which side of a box the segment reaches first along an axis follows from its direction
// alone, so that is settled once, not box by box.
struct LaneSegment {
  explicit LaneSegment(const Segment& s) {
    for (int axis = 0; axis < 3; ++axis) {
      origin[axis] = SplatLanes(s.origin[axis]);
      inverse[axis] = SplatLanes(s.inverse[axis]);
      flat[axis] = s.flat[axis];
      const bool negative = std::signbit(s.inverse[axis]);
      near[axis] = negative ? axis + 3 : axis;
      far[axis] = negative ? axis : axis + 3;
    }
  }

  // Which of the eight boxes the segment meets (bit i for lane i).
  unsigned Meets(const float (&planes)[6][8]) const {
    return Meets(planes, 0) | (Meets(planes, 4) << 4);
  }

  // The same for lanes first … first + 3.
  unsigned Meets(const float (&planes)[6][8], int first) const {
    Lanes4f t0 = SplatLanes(0.0f);
    Lanes4f t1 = SplatLanes(1.0f);
    Lanes4i inside = Lanes4i{-1, -1, -1, -1};
    for (int axis = 0; axis < 3; ++axis) {
      if (flat[axis]) {
        const Lanes4f lo = LoadLanes(planes[axis] + first);
        const Lanes4f hi = LoadLanes(planes[axis + 3] + first);
        inside &= ~((origin[axis] < lo) | (origin[axis] > hi));
        continue;
      }
      const Lanes4f nearer = (LoadLanes(planes[near[axis]] + first) - origin[axis]) * inverse[axis];
      const Lanes4f farther = (LoadLanes(planes[far[axis]] + first) - origin[axis]) * inverse[axis];
      t0 = t0 < nearer ? nearer : t0;
      t1 = farther < t1 ? farther : t1;
    }
    return LaneMask(inside & ~(t0 > t1));
  }

  Lanes4f origin[3];
  Lanes4f inverse[3];
  bool flat[3];
  // The plane (0 to 5, as a node holds them) of the side met first and of the side met last.
  int near[3];
  int far[3];
};

}  // namespace

bool ObjectBoxTree::Set(Object* object, const Box3& box) {
  if (!box.IsEmpty()) Widen(extent_, box);
  auto [at, added] = index_.try_emplace(object, static_cast<uint32_t>(entries_.size()));
  if (added) {
    entries_.push_back({object, box});
    SetLoose(at->second);
    if (entries_.size() - built_ > kLooseEntries + built_ / 2 ||
        looseTests_.load(std::memory_order_relaxed) > kLooseTestsPerRebuiltEntry * entries_.size())
      rebuild_.store(true, std::memory_order_release);
    return true;
  }
  Entry& entry = entries_[at->second];
  if (at->second < built_) {
    // Boxes that come into or leave the tree change its shape: only a rebuild files them.
    if (entry.box.IsEmpty() != box.IsEmpty()) {
      rebuild_.store(true, std::memory_order_release);
    } else {
      // Past one per node the whole tree is refitted anyway.
      if (moved_.size() <= nodes_.size()) moved_.push_back(at->second);
      refit_.store(true, std::memory_order_release);
    }
  }
  entry.box = box;
  if (at->second >= built_) SetLoose(at->second);
  return false;
}

bool ObjectBoxTree::Remove(Object* object) {
  auto at = index_.find(object);
  if (at == index_.end()) return false;
  Entry& entry = entries_[at->second];
  entry.object = nullptr;
  entry.box = Box3{};
  if (at->second >= built_) {
    SetLoose(at->second);
  } else {
    ++removed_;
    if (moved_.size() <= nodes_.size()) moved_.push_back(at->second);
    refit_.store(true, std::memory_order_release);
    if (removed_ > kLooseEntries + built_ / 2) rebuild_.store(true, std::memory_order_release);
  }
  index_.erase(at);
  return true;
}

void ObjectBoxTree::Clear() {
  entries_.clear();
  index_.clear();
  nodes_.clear();
  loose_.clear();
  order_.clear();
  objects_.clear();
  slotOf_.clear();
  parentSlot_.clear();
  moved_.clear();
  extent_ = Box3{};
  built_ = 0;
  removed_ = 0;
  refit_ = false;
  rebuild_ = false;
  looseTests_ = 0;
}

void ObjectBoxTree::ListObjects(std::vector<Object*>& out) const {
  for (const Entry& entry : entries_) {
    if (entry.object) out.push_back(entry.object);
  }
}

void ObjectBoxTree::Prepare() {
  if (!rebuild_.load(std::memory_order_acquire) && !refit_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> guard(lock_);
  if (rebuild_.load(std::memory_order_relaxed)) {
    Rebuild();
  } else if (refit_.load(std::memory_order_relaxed)) {
    // A few moved boxes (a drag) refit their paths to the root; many, the whole tree.
    if (moved_.size() * 16 > nodes_.size()) {
      Refit();
    } else {
      for (uint32_t e : moved_) {
        if (slotOf_[e] == UINT32_MAX) continue;
        // The entry's own node refreshes its lane; each node's box goes to its parent's lane.
        for (uint32_t node = slotOf_[e] / Node::kLanes;; node = parentSlot_[node] / Node::kLanes) {
          const Box3 box = RefitNode(node);
          if (parentSlot_[node] == UINT32_MAX) break;
          SetLane(parentSlot_[node], box);
        }
      }
    }
  }
  moved_.clear();
  refit_.store(false, std::memory_order_release);
  rebuild_.store(false, std::memory_order_release);
}

void ObjectBoxTree::Rebuild() {
  ++rebuilds_;
  looseTests_.store(0, std::memory_order_relaxed);
  size_t kept = 0;
  extent_ = Box3{};
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].object) continue;
    entries_[kept] = entries_[i];
    index_[entries_[kept].object] = static_cast<uint32_t>(kept);
    if (!entries_[kept].box.IsEmpty()) Widen(extent_, entries_[kept].box);
    ++kept;
  }
  entries_.resize(kept);
  built_ = static_cast<uint32_t>(kept);
  removed_ = 0;
  order_.clear();
  for (uint32_t i = 0; i < built_; ++i) {
    if (!entries_[i].box.IsEmpty()) order_.push_back(i);
  }
  nodes_.clear();
  loose_.clear();
  objects_.clear();
  slotOf_.assign(built_, UINT32_MAX);
  parentSlot_.clear();
  moved_.clear();
  if (order_.empty()) return;
  nodes_.reserve(order_.size() / (Node::kLanes - 1) + 2);
  BuildNode(0, static_cast<uint32_t>(order_.size()));
  objects_.resize(order_.size());
  for (size_t k = 0; k < order_.size(); ++k) objects_[k] = entries_[order_[k]].object;
  parentSlot_.assign(nodes_.size(), UINT32_MAX);
  for (uint32_t i = 0; i < nodes_.size(); ++i) {
    for (uint32_t lane = 0; lane < Node::kLanes; ++lane) {
      const uint32_t child = nodes_[i].child[lane];
      if (child == Node::kNone) continue;
      if (child & Node::kEntry) {
        slotOf_[order_[child & ~Node::kEntry]] = Node::kLanes * i + lane;
      } else {
        parentSlot_[child] = Node::kLanes * i + lane;
      }
    }
  }
}

// Orders order_[first, first + count) so that its first half holds the entries whose centres
// lie below the median along the longest side of the centres' box; returns the half's size.
uint32_t ObjectBoxTree::Split(uint32_t first, uint32_t count) {
  Box3 centres;
  for (uint32_t i = first; i < first + count; ++i) {
    const Box3& b = entries_[order_[i]].box;
    centres.AddPoint({0.5f * b.minX + 0.5f * b.maxX, 0.5f * b.minY + 0.5f * b.maxY,
                      0.5f * b.minZ + 0.5f * b.maxZ});
  }
  const float size[3] = {centres.maxX - centres.minX, centres.maxY - centres.minY,
                         centres.maxZ - centres.minZ};
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (size[a] > size[axis]) axis = a;
  }
  auto centre = [&](uint32_t e) {
    const Box3& b = entries_[e].box;
    const float lo = axis == 0 ? b.minX : (axis == 1 ? b.minY : b.minZ);
    const float hi = axis == 0 ? b.maxX : (axis == 1 ? b.maxY : b.maxZ);
    return 0.5f * lo + 0.5f * hi;
  };
  const uint32_t half = count / 2;
  std::nth_element(order_.begin() + first, order_.begin() + first + half,
                   order_.begin() + first + count,
                   [&](uint32_t a, uint32_t b) { return centre(a) < centre(b); });
  return half;
}

// A node over order_[first, first + count), its index: up to eight entries lie in its lanes
// themselves; more are halved three times into eight groups, each a lane (one entry) or a
// child node.
uint32_t ObjectBoxTree::BuildNode(uint32_t first, uint32_t count) {
  const uint32_t self = static_cast<uint32_t>(nodes_.size());
  nodes_.emplace_back();
  uint32_t groupFirst[Node::kLanes];
  uint32_t groupCount[Node::kLanes];
  uint32_t groups = 0;
  if (count <= Node::kLanes) {
    for (uint32_t i = 0; i < count; ++i, ++groups) {
      groupFirst[groups] = first + i;
      groupCount[groups] = 1;
    }
  } else {
    groupFirst[0] = first;
    groupCount[0] = count;
    groups = 1;
    for (uint32_t round = 0; round < 3; ++round) {
      // Each group in two, the halves in place of it, in order.
      for (uint32_t g = groups; g-- > 0;) {
        const uint32_t half = groupCount[g] > 1 ? Split(groupFirst[g], groupCount[g]) : 0;
        if (half == 0) continue;
        for (uint32_t k = groups; k > g + 1; --k) {
          groupFirst[k] = groupFirst[k - 1];
          groupCount[k] = groupCount[k - 1];
        }
        groupFirst[g + 1] = groupFirst[g] + half;
        groupCount[g + 1] = groupCount[g] - half;
        groupCount[g] = half;
        ++groups;
      }
    }
  }
  for (uint32_t lane = 0; lane < Node::kLanes; ++lane) {
    uint32_t child = Node::kNone;
    Box3 box;
    if (lane < groups && groupCount[lane] == 1) {
      child = Node::kEntry | groupFirst[lane];
      box = entries_[order_[groupFirst[lane]]].box;
    } else if (lane < groups) {
      // Its index is known only once it is built; the vector may move meanwhile.
      child = BuildNode(groupFirst[lane], groupCount[lane]);
      for (uint32_t k = groupFirst[lane]; k < groupFirst[lane] + groupCount[lane]; ++k) {
        Widen(box, entries_[order_[k]].box);
      }
    }
    nodes_[self].child[lane] = child;
    SetLane(Node::kLanes * self + lane, box);
  }
  return self;
}

void ObjectBoxTree::SetLane(uint32_t slot, const Box3& box) {
  FillLane(nodes_[slot / Node::kLanes].planes, slot % Node::kLanes, box);
}

void ObjectBoxTree::SetLoose(uint32_t entry) {
  const uint32_t k = entry - built_;
  while (loose_.size() <= k / Node::kLanes) {
    Node& pack = loose_.emplace_back();
    for (uint32_t lane = 0; lane < Node::kLanes; ++lane) {
      pack.child[lane] = Node::kNone;
      FillLane(pack.planes, lane, Box3{});
    }
  }
  FillLane(loose_[k / Node::kLanes].planes, k % Node::kLanes, entries_[entry].box);
}

void ObjectBoxTree::FillLane(float (&planes)[6][Node::kLanes], uint32_t lane, const Box3& box) {
  const bool never = box.IsEmpty();
  planes[0][lane] = never ? kNever : box.minX;
  planes[1][lane] = never ? kNever : box.minY;
  planes[2][lane] = never ? kNever : box.minZ;
  planes[3][lane] = never ? kNever : box.maxX;
  planes[4][lane] = never ? kNever : box.maxY;
  planes[5][lane] = never ? kNever : box.maxZ;
}

void ObjectBoxTree::Refit() {
  // Children are numbered after their parents: from the last node back, every node's children
  // are done before it.
  for (size_t i = nodes_.size(); i-- > 1;) {
    SetLane(parentSlot_[i], RefitNode(static_cast<uint32_t>(i)));
  }
  if (!nodes_.empty()) RefitNode(0);
}

Box3 ObjectBoxTree::RefitNode(uint32_t index) {
  Node& node = nodes_[index];
  Box3 box;
  for (uint32_t lane = 0; lane < Node::kLanes; ++lane) {
    const uint32_t child = node.child[lane];
    if (child == Node::kNone) continue;
    if (child & Node::kEntry) {
      const Entry& entry = entries_[order_[child & ~Node::kEntry]];
      SetLane(Node::kLanes * index + lane, entry.box);
      objects_[child & ~Node::kEntry] = entry.object;
    }
    if (node.planes[0][lane] == kNever) continue;
    Widen(box, {node.planes[0][lane], node.planes[1][lane], node.planes[2][lane],
                node.planes[3][lane], node.planes[4][lane], node.planes[5][lane]});
  }
  return box;
}

void ObjectBoxTree::Query(const Point3& start, const Point3& end, std::vector<Object*>& out) {
  Prepare();
  const LaneSegment lanes(Segment(start, end));
  if (!nodes_.empty()) {
    // A node leaves at most seven more entries than it takes, and a path from the root meets
    // one node per level of a tree that divides its entries by eight per level (11 for 2^32
    // entries).
    uint32_t stack[7 * 12 + 1];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
      const Node& node = nodes_[stack[--depth]];
      for (unsigned met = lanes.Meets(node.planes); met != 0; met &= met - 1) {
        const uint32_t child = node.child[std::countr_zero(met)];
        if (!(child & Node::kEntry)) {
          Prefetch(&nodes_[child]);
          stack[depth++] = child;
        } else if (Object* object = objects_[child & ~Node::kEntry]) {
          // The caller reads the object next: its first line comes in while the walk goes on.
          __builtin_prefetch(object);
          out.push_back(object);
        }
      }
    }
  }
  if (!loose_.empty()) {
    const uint64_t lanes = Node::kLanes * loose_.size();
    looseTests_.fetch_add(lanes, std::memory_order_relaxed);
    looseTestsTotal_.fetch_add(lanes, std::memory_order_relaxed);
  }
  for (size_t pack = 0; pack < loose_.size(); ++pack) {
    for (unsigned met = lanes.Meets(loose_[pack].planes); met != 0; met &= met - 1) {
      const size_t entry =
          built_ + Node::kLanes * pack + static_cast<size_t>(std::countr_zero(met));
      if (Object* object = entries_[entry].object) out.push_back(object);
    }
  }
}

}  // namespace caldrix
