#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/point3.h"
#include "foundation/math/projection.h"

namespace caldrix {

class Object;
class RenderPass;
struct SubObjectEntry;

// A marquee's pixel rectangle is a PixelRect (right and bottom exclusive).
// True when `rect` contains the bounds entirely (integer pixel rule of the marquee: the
// minimum and the maximum less one pixel must both lie inside). Empty or not-finite bounds are
// never contained.
bool RectContainsBounds(const PixelRect& rect, const Box2& bounds);

// The design's objects twice: ascending by update priority (the order the update pass
// rebuilds them in) and ascending by render priority (the order they are drawn in). A batch
// (LockUpdates) queues inserts and removals, so that code walking the lists never sees them
// change; walks index by position so that a callee may queue. The list never owns its objects.
// UI thread only, except the rectangle query, whose tasks only read.
class SceneObjectList {
 public:
  // Priority classes (the top byte of a priority).
  static constexpr uint32_t kTerrainClass = 0x01000000;
  static constexpr uint32_t kRegionClass = 0x04000000;
  static constexpr uint32_t kPoolClass = 0x0A000000;
  static constexpr uint32_t kPlanRenderClass = 0x15000000;
  static constexpr uint32_t kAccentPriority = 0x18000000;

  SceneObjectList() = default;
  SceneObjectList(const SceneObjectList&) = delete;
  SceneObjectList& operator=(const SceneObjectList&) = delete;

  // Adds `object` in front of every object of equal or higher priority in each order. With
  // `markDirty` the object is queued for a full rebuild and alive again (flag 0x200, dirty bit
  // 0x1, flag 0x2000 cleared), at once even inside a batch. Inside a batch the insert itself
  // waits for the batch's close. Null is ignored.
  void Insert(Object* object, bool markDirty);
  // Takes `object` out of both orders (its first occurrence). An object still queued for
  // insertion only leaves the queue; inside a batch the removal is queued. Flags are the
  // caller's. Null is ignored.
  void Remove(Object* object);
  // Opens (true) or closes (false) a batch and returns the number still open. The close of
  // the last batch applies the queued inserts, then the queued removals. A close without an
  // open batch is refused (check) and returns 0.
  uint32_t LockUpdates(bool open);
  uint32_t BatchDepth() const { return batch_.load(); }

  // The update priority of a new ground region: one above the highest region priority.
  uint32_t GetNextUpdatePriority() const;
  // The render priority that puts a new object of `renderClass` (low 24 bits zero) in front
  // of all others of that class: one above the highest of the class, or the class's last
  // value again when that is taken, so that a new object never leaves its class.
  uint32_t GetNextRenderPriority(uint32_t renderClass) const;

  // Hands every object with an editable outline that is neither hidden nor locked, is shown
  // in `viewKind` and (with `selectedOnly`) is selected to `draw`, which draws its handles.
  template <typename Draw>
  void DrawShapeHandles(int32_t viewKind, bool selectedOnly, const Draw& draw);
  // Lets every object re-evaluate its hidden and locked flags for `viewKind`; anything
  // queued meanwhile waits for the next close of a batch.
  void UpdateAllLayerStates(int32_t viewKind);
  // Moves every top-level object by `offset` (objects whose host is listed move with it).
  void TransformObjects(const Point3& offset);
  // Re-sorts an order after priorities changed (not stable).
  void SortUpdateOrder();
  void SortRenderOrder();

  // Marquee selection: the top-level objects (in no group) that are neither hidden nor
  // locked, are shown in `viewKind` and whose plan bounds in `pass` lie entirely inside
  // `rect`. Tests run on worker threads in chunks of 8, 4, 2 and 1 and only read objects;
  // the output order follows completion. Calls may run side by side: all state is per call.
  void CollectObjectsInRect(RenderPass& pass, int32_t viewKind, const PixelRect& rect,
                            std::vector<Object*>& out);
  // The selected sub-objects' counterpart, on the calling thread: every sub-object of a
  // visible, unlocked, selected object whose screen rectangle lies inside `rect`.
  void CollectSubObjectsInRect(RenderPass& pass, int32_t viewKind, const PixelRect& rect,
                               std::vector<SubObjectEntry>& out);

  const std::vector<Object*>& UpdateOrder() const { return updateOrder_; }
  // Changes whenever the update order may have changed (an insert, a removal, a sort), so
  // that what is derived from it can tell when to derive it again.
  uint64_t UpdateOrderVersion() const { return updateOrderVersion_; }
  const std::vector<Object*>& RenderOrder() const { return renderOrder_; }
  const std::vector<Object*>& QueuedInserts() const { return queuedInserts_; }
  const std::vector<Object*>& QueuedRemovals() const { return queuedRemovals_; }
  // Whether `object` waits in the queue of inserts (constant time).
  bool IsQueuedForInsert(Object* object) const { return queuedInsertCounts_.count(object) != 0; }
  size_t Size() const { return updateOrder_.size(); }

  // The design's per-kind hidden and locked list (low 16 bits the type id, 0x10000 hidden,
  // 0x20000 locked); kept and saved with the design, not interpreted here.
  std::vector<uint32_t> typeFilter;

 private:
  void InsertNow(Object* object);
  // The close of a batch: the queued inserts, then the queued removals, each in one pass over
  // the orders, with the same result as applying them one by one.
  void InsertQueued(std::vector<Object*>& inserts);
  void RemoveQueued(const std::vector<Object*>& removals);

  std::vector<Object*> updateOrder_;
  std::vector<Object*> renderOrder_;
  std::vector<Object*> queuedInserts_;
  std::vector<Object*> queuedRemovals_;
  std::unordered_map<Object*, uint32_t> queuedInsertCounts_;  // how often each is queued
  std::atomic<uint32_t> batch_{0};
  uint64_t updateOrderVersion_ = 0;
};

// Holds a batch of `list` open for its lifetime.
class ObjectListBatch {
 public:
  explicit ObjectListBatch(SceneObjectList& list) : list_(list) { list_.LockUpdates(true); }
  ~ObjectListBatch() { list_.LockUpdates(false); }
  ObjectListBatch(const ObjectListBatch&) = delete;
  ObjectListBatch& operator=(const ObjectListBatch&) = delete;

 private:
  SceneObjectList& list_;
};

namespace detail {
// The filter of DrawShapeHandles.
bool ShowsShapeHandles(Object& object, int32_t viewKind, bool selectedOnly);
}  // namespace detail

template <typename Draw>
void SceneObjectList::DrawShapeHandles(int32_t viewKind, bool selectedOnly, const Draw& draw) {
  ObjectListBatch batch(*this);
  for (size_t i = 0; i < updateOrder_.size(); ++i) {
    Object* object = updateOrder_[i];
    if (detail::ShowsShapeHandles(*object, viewKind, selectedOnly)) draw(*object);
  }
}

}  // namespace caldrix
