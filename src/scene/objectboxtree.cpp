#include "scene/objectboxtree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace caldrix {

namespace {

// Objects filed or removed since the last rebuild that the tree puts up with before it is
// rebuilt: this many, and half as many more as the tree holds. Growing with the tree, the
// rebuilds of objects filed one at a time between queries (a mass placement picking the ground
// for every object) cost a constant share of each object, not a whole tree per few objects.
constexpr uint32_t kLooseEntries = 32;
constexpr uint32_t kLeafSize = 8;

void Widen(Box3& to, const Box3& b) {
  to.minX = std::min(to.minX, b.minX);
  to.minY = std::min(to.minY, b.minY);
  to.minZ = std::min(to.minZ, b.minZ);
  to.maxX = std::max(to.maxX, b.maxX);
  to.maxY = std::max(to.maxY, b.maxY);
  to.maxZ = std::max(to.maxZ, b.maxZ);
}

// The segment start + t (end - start), t in [0, 1], prepared for slab tests.
struct Segment {
  Segment(const Point3& start, const Point3& end) {
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    for (int axis = 0; axis < 3; ++axis) {
      origin[axis] = s[axis];
      const float d = e[axis] - s[axis];
      flat[axis] = d == 0.0f;
      inverse[axis] = flat[axis] ? 0.0f : 1.0f / d;
      anyFlat = anyFlat || flat[axis];
    }
  }

  bool Meets(const Box3& b) const {
    if (anyFlat) return MeetsAlongFlat(b);
    // No axis is flat (the usual pick ray): the three slabs without a test per axis, each
    // ordered as the general case orders it (so that NaN falls the same way).
    float t0 = 0.0f;
    float t1 = 1.0f;
    Slab(b.minX, b.maxX, 0, t0, t1);
    Slab(b.minY, b.maxY, 1, t0, t1);
    Slab(b.minZ, b.maxZ, 2, t0, t1);
    // Written so that NaN (an infinite box side) counts as a meeting, never as a miss.
    return !(t0 > t1);
  }

  void Slab(float lo, float hi, int axis, float& t0, float& t1) const {
    const float a = (lo - origin[axis]) * inverse[axis];
    const float c = (hi - origin[axis]) * inverse[axis];
    const bool swapped = a > c;
    t0 = std::max(t0, swapped ? c : a);
    t1 = std::min(t1, swapped ? a : c);
  }

  bool MeetsAlongFlat(const Box3& b) const {
    const float lo[3] = {b.minX, b.minY, b.minZ};
    const float hi[3] = {b.maxX, b.maxY, b.maxZ};
    float t0 = 0.0f;
    float t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
      if (flat[axis]) {
        if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
        continue;
      }
      Slab(lo[axis], hi[axis], axis, t0, t1);
    }
    return !(t0 > t1);
  }

  float origin[3];
  float inverse[3];
  bool flat[3];
  bool anyFlat = false;
};

}  // namespace

bool ObjectBoxTree::Set(Object* object, const Box3& box) {
  auto [at, added] = index_.try_emplace(object, static_cast<uint32_t>(entries_.size()));
  if (added) {
    entries_.push_back({object, box});
    if (entries_.size() - built_ > kLooseEntries + built_ / 2)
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
  return false;
}

bool ObjectBoxTree::Remove(Object* object) {
  auto at = index_.find(object);
  if (at == index_.end()) return false;
  Entry& entry = entries_[at->second];
  entry.object = nullptr;
  entry.box = Box3{};
  if (at->second < built_) {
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
  order_.clear();
  leaves_.clear();
  leafOf_.clear();
  parent_.clear();
  moved_.clear();
  built_ = 0;
  removed_ = 0;
  refit_ = false;
  rebuild_ = false;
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
        for (uint32_t node = leafOf_[e]; node != UINT32_MAX; node = parent_[node]) {
          RefitNode(node);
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
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].object) continue;
    entries_[kept] = entries_[i];
    index_[entries_[kept].object] = static_cast<uint32_t>(kept);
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
  leafOf_.assign(built_, UINT32_MAX);
  parent_.clear();
  moved_.clear();
  leaves_.clear();
  if (order_.empty()) return;
  nodes_.reserve(2 * order_.size() / kLeafSize + 2);
  nodes_.emplace_back();
  BuildNode(0, 0, static_cast<uint32_t>(order_.size()));
  parent_.assign(nodes_.size(), UINT32_MAX);
  leaves_.resize(order_.size());
  for (size_t k = 0; k < order_.size(); ++k) {
    leaves_[k] = {entries_[order_[k]].box, entries_[order_[k]].object};
  }
  for (uint32_t i = 0; i < nodes_.size(); ++i) {
    const Node& node = nodes_[i];
    if (node.count > 0) {
      for (uint32_t k = node.first; k < node.first + node.count; ++k) leafOf_[order_[k]] = i;
    } else {
      parent_[node.first] = i;
      parent_[node.first + 1] = i;
    }
  }
}

// Fills node `self` with order_[first, first + count): halves the entries at the median of
// their centres along the longest side of the centres' box.
void ObjectBoxTree::BuildNode(uint32_t self, uint32_t first, uint32_t count) {
  Box3 box;
  Box3 centres;
  for (uint32_t i = first; i < first + count; ++i) {
    const Box3& b = entries_[order_[i]].box;
    Widen(box, b);
    centres.AddPoint({0.5f * b.minX + 0.5f * b.maxX, 0.5f * b.minY + 0.5f * b.maxY,
                      0.5f * b.minZ + 0.5f * b.maxZ});
  }
  nodes_[self].box = box;
  if (count <= kLeafSize) {
    nodes_[self].first = first;
    nodes_[self].count = count;
    return;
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
  // The two children are numbered together, right after each other.
  const uint32_t children = static_cast<uint32_t>(nodes_.size());
  nodes_[self].first = children;
  nodes_[self].count = 0;
  nodes_.emplace_back();
  nodes_.emplace_back();
  BuildNode(children, first, half);
  BuildNode(children + 1, first + half, count - half);
}

void ObjectBoxTree::Refit() {
  // Children are numbered after their parents: from the last node back, every node's children
  // are done before it.
  for (size_t i = nodes_.size(); i-- > 0;) RefitNode(static_cast<uint32_t>(i));
}

void ObjectBoxTree::RefitNode(uint32_t index) {
  Node& node = nodes_[index];
  Box3 box;
  if (node.count > 0) {
    for (uint32_t k = node.first; k < node.first + node.count; ++k) {
      const Entry& entry = entries_[order_[k]];
      leaves_[k] = {entry.box, entry.object};
      if (!entry.box.IsEmpty()) Widen(box, entry.box);
    }
  } else {
    Widen(box, nodes_[node.first].box);
    Widen(box, nodes_[node.first + 1].box);
  }
  node.box = box;
}

void ObjectBoxTree::Query(const Point3& start, const Point3& end, std::vector<Object*>& out,
                          Box3* reach) {
  Prepare();
  const Segment segment(start, end);
  Box3 met;
  // Children are tested before they are taken on, so that only nodes the segment meets
  // go on the stack.
  auto meets = [&](const Node& node) { return !node.box.IsEmpty() && segment.Meets(node.box); };
  if (!nodes_.empty() && meets(nodes_[0])) {
    uint32_t stack[64];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
      const Node& node = nodes_[stack[--depth]];
      if (node.count > 0) {
        for (uint32_t k = node.first; k < node.first + node.count; ++k) {
          const Leaf& leaf = leaves_[k];
          if (leaf.object && !leaf.box.IsEmpty() && segment.Meets(leaf.box)) {
            out.push_back(leaf.object);
            Widen(met, leaf.box);
          }
        }
      } else {
        if (meets(nodes_[node.first])) stack[depth++] = node.first;
        if (meets(nodes_[node.first + 1])) stack[depth++] = node.first + 1;
      }
    }
  }
  for (size_t i = built_; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (entry.object && !entry.box.IsEmpty() && segment.Meets(entry.box)) {
      out.push_back(entry.object);
      Widen(met, entry.box);
    }
  }
  if (reach && !met.IsEmpty()) Widen(*reach, met);
}

}  // namespace caldrix
