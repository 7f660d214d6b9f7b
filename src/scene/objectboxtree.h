#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Object;

// A bounding-volume tree over boxes the spatial grid keeps for its objects, which a ray test
// asks for the objects whose boxes its ray meets instead of looking at every object in every
// cell it crosses. Filing and removal only record the change; the tree is rebuilt (after
// objects came or went in numbers) or refitted (after boxes moved) by the first query that
// follows, under a lock, so that queries may run side by side while nothing is filed.
class ObjectBoxTree {
 public:
  // Files `object` with `box`, or gives it `box` when it is filed. An empty box is never met.
  // True when `object` was not filed before.
  bool Set(Object* object, const Box3& box);
  // Forgets `object` (nothing when it is not filed). True when it was filed.
  bool Remove(Object* object);
  void Clear();
  size_t Size() const { return index_.size(); }
  // The objects filed, in no particular order.
  void ListObjects(std::vector<Object*>& out) const;

  // Appends to `out` every filed object whose box the segment start..end meets, each once, in
  // no particular order. Brings the tree up to date first.
  void Query(const Point3& start, const Point3& end, std::vector<Object*>& out);
  // A box around every box the tree holds, and every one it held since its last rebuild (a
  // moved box where it was and where it is); read after a query, which brings the tree up to
  // date.
  const Box3& Extent() const { return extent_; }

  // Rebuilds since construction, for statistics and tests.
  uint64_t Rebuilds() const { return rebuilds_; }
  // Lanes of entries filed since a rebuild that queries tested one by one since construction,
  // for statistics and tests.
  uint64_t LooseTests() const { return looseTestsTotal_.load(std::memory_order_relaxed); }

 private:
  struct Entry {
    Object* object = nullptr;  // null: removed, waiting for the next rebuild
    Box3 box;
  };
  // Eight children side by side, their boxes plane by plane and lane by lane, so that a ray
  // test takes four at once (a level of this tree is three of a binary one: fewer nodes read
  // one after the other from the root down). A child is a node (its index) or an entry
  // (kEntry | its place in order_), whose box lies here instead of in a leaf of its own; an
  // unused lane (kNone) or a removed entry's lane holds a box at infinity, which no segment
  // meets.
  struct alignas(64) Node {
    static constexpr uint32_t kEntry = 0x80000000u;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kLanes = 8;
    // minX, minY, minZ, maxX, maxY, maxZ, each for the eight lanes.
    float planes[6][kLanes];
    uint32_t child[kLanes];
  };

  void Prepare();
  void Rebuild();
  void Refit();
  // Writes `box` (an empty one as the box at infinity) into lane `slot` % kLanes of node
  // `slot` / kLanes.
  void SetLane(uint32_t slot, const Box3& box);
  // Writes the box of `entry`, filed since the last rebuild, into its lane of loose_.
  void SetLoose(uint32_t entry);
  static void FillLane(float (&planes)[6][Node::kLanes], uint32_t lane, const Box3& box);
  // The box of node `index`'s lanes together, refreshing its entries' lanes first.
  Box3 RefitNode(uint32_t index);
  uint32_t BuildNode(uint32_t first, uint32_t count);
  uint32_t Split(uint32_t first, uint32_t count);

  std::vector<Entry> entries_;
  std::unordered_map<Object*, uint32_t> index_;
  // Entries [0, built_) are in the tree; later ones are tested one by one until the rebuild.
  uint32_t built_ = 0;
  uint32_t removed_ = 0;
  // Node 0 is the root; children are numbered after their parents.
  std::vector<Node> nodes_;
  // The boxes of the entries filed since the last rebuild, eight a node in filing order (lane
  // k of node p: entry built_ + 8p + k), so that a query tests them eight at a time too.
  std::vector<Node> loose_;
  std::vector<uint32_t> order_;
  // Per place in order_ the entry's object, refreshed with its lane: the entries of a node lie
  // side by side here, so that a query reads their objects without a jump per entry.
  std::vector<Object*> objects_;
  // Per built entry its lane (kLanes × node + lane; UINT32_MAX when its box is empty), per node its
  // parent's lane (UINT32_MAX for the root).
  std::vector<uint32_t> slotOf_;
  std::vector<uint32_t> parentSlot_;
  // Built entries whose boxes changed since the last refit; a few are refitted leaf to root.
  std::vector<uint32_t> moved_;
  Box3 extent_;
  std::atomic<bool> refit_{false};
  std::atomic<bool> rebuild_{false};
  std::mutex lock_;
  uint64_t rebuilds_ = 0;
  // Loose lanes the queries tested since the last rebuild (their cost the rebuild would save),
  // and since construction.
  std::atomic<uint64_t> looseTests_{0};
  std::atomic<uint64_t> looseTestsTotal_{0};
};

}  // namespace caldrix
