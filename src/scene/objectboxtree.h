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
  // no particular order, and widens `reach` (when given) by their boxes. Brings the tree up to
  // date first.
  void Query(const Point3& start, const Point3& end, std::vector<Object*>& out,
             Box3* reach = nullptr);

  // Rebuilds since construction, for statistics and tests.
  uint64_t Rebuilds() const { return rebuilds_; }

 private:
  struct Entry {
    Object* object = nullptr;  // null: removed, waiting for the next rebuild
    Box3 box;
  };
  // A leaf has count > 0 and covers order_[first, first + count); an inner node's children
  // are nodes `first` and `first + 1`.
  struct Node {
    Box3 box;
    uint32_t first = 0;
    uint32_t count = 0;
  };
  // A built entry as a query reads it, kept in leaf order so that a leaf's entries lie side
  // by side in memory (a query then reads them without a jump per entry).
  struct Leaf {
    Box3 box;
    Object* object = nullptr;
  };

  void Prepare();
  void Rebuild();
  void Refit();
  void RefitNode(uint32_t node);
  void BuildNode(uint32_t self, uint32_t first, uint32_t count);

  std::vector<Entry> entries_;
  std::unordered_map<Object*, uint32_t> index_;
  // Entries [0, built_) are in the tree; later ones are tested one by one until the rebuild.
  uint32_t built_ = 0;
  uint32_t removed_ = 0;
  std::vector<Node> nodes_;
  std::vector<uint32_t> order_;
  // Per place in order_ the entry's object and box, refreshed with the leaf's refit.
  std::vector<Leaf> leaves_;
  // Per built entry its leaf (UINT32_MAX when its box is empty), per node its parent.
  std::vector<uint32_t> leafOf_;
  std::vector<uint32_t> parent_;
  // Built entries whose boxes changed since the last refit; a few are refitted leaf to root.
  std::vector<uint32_t> moved_;
  std::atomic<bool> refit_{false};
  std::atomic<bool> rebuild_{false};
  std::mutex lock_;
  uint64_t rebuilds_ = 0;
};

}  // namespace caldrix
