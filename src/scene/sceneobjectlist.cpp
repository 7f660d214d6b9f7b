#include "scene/sceneobjectlist.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "foundation/check.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "objects/updatelist.h"
#include "scene/parallelchunks.h"
#include "scene/scenebounds.h"

namespace caldrix {

namespace {

// Position of the first object whose priority is >= p (unsigned), so that a new object goes
// in front of its equals.
template <typename Priority>
size_t InsertPosition(const std::vector<Object*>& order, uint32_t p, Priority priority) {
  for (size_t i = 0; i < order.size(); ++i) {
    if (priority(order[i]) >= p) return i;
  }
  return order.size();
}

void EraseFirst(std::vector<Object*>& order, Object* object) {
  auto it = std::find(order.begin(), order.end(), object);
  if (it != order.end()) order.erase(it);
}

template <typename Priority>
bool IsSorted(const std::vector<Object*>& order, Priority priority) {
  for (size_t i = 1; i < order.size(); ++i) {
    if (priority(order[i]) < priority(order[i - 1])) return false;
  }
  return true;
}

// Files `inserts` (in the order they were asked for) into `order` as inserting them one by one
// in front of the first object of equal or higher priority would. On a sorted order that puts
// each new object in front of every equal one already there, the later of two new equals
// first: a stable sort of the reversed batch, then a merge that takes new objects on ties.
// An order that is not sorted (priorities changed, not re-sorted yet) takes them one by one.
template <typename Priority>
void MergeInto(std::vector<Object*>& order, std::span<Object* const> inserts, Priority priority) {
  if (inserts.size() < 8 || !IsSorted(order, priority)) {
    for (Object* object : inserts) {
      const uint32_t p = priority(object);
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(InsertPosition(order, p, priority)),
                   object);
    }
    return;
  }
  std::vector<std::pair<uint32_t, Object*>> batch;
  batch.reserve(inserts.size());
  for (auto it = inserts.rbegin(); it != inserts.rend(); ++it) {
    batch.emplace_back(priority(*it), *it);
  }
  std::stable_sort(batch.begin(), batch.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Object*> merged;
  merged.reserve(order.size() + batch.size());
  size_t i = 0;
  for (const auto& [p, object] : batch) {
    while (i < order.size() && priority(order[i]) < p) merged.push_back(order[i++]);
    merged.push_back(object);
  }
  merged.insert(merged.end(), order.begin() + static_cast<std::ptrdiff_t>(i), order.end());
  order.swap(merged);
}

// How many times each removed object is still to be taken out of an order: an open-addressed
// table in two flat arrays, so that a close of a large design costs no allocation per object.
class RemovalCounts {
 public:
  explicit RemovalCounts(const std::vector<Object*>& removals) {
    size_t capacity = 16;
    while (capacity < removals.size() * 2) capacity *= 2;
    mask_ = capacity - 1;
    keys_.assign(capacity, nullptr);
    counts_.assign(capacity, 0);
    for (Object* object : removals) {
      if (!object) {
        ++nullCount_;
        continue;
      }
      const size_t slot = Find(object);
      keys_[slot] = object;
      ++counts_[slot];
    }
  }

  // Whether `object` has a removal left; takes that one.
  bool Take(Object* object) {
    if (!object) {
      if (nullCount_ == 0) return false;
      --nullCount_;
      return true;
    }
    const size_t slot = Find(object);
    if (keys_[slot] != object || counts_[slot] == 0) return false;
    --counts_[slot];
    return true;
  }

 private:
  size_t Find(Object* object) const {
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
    size_t slot = static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask_;
    while (keys_[slot] != nullptr && keys_[slot] != object) slot = (slot + 1) & mask_;
    return slot;
  }

  size_t mask_ = 0;
  uint32_t nullCount_ = 0;
  std::vector<Object*> keys_;
  std::vector<uint32_t> counts_;
};

// Takes the first occurrence of each of `removals` out of `order` (an object named twice loses
// its first two occurrences), in one pass.
void EraseFirstOfEach(std::vector<Object*>& order, RemovalCounts counts) {
  size_t kept = 0;
  for (Object* object : order) {
    if (counts.Take(object)) continue;
    order[kept++] = object;
  }
  order.resize(kept);
}

void EraseFirstOfEach(std::vector<Object*>& order, const std::vector<Object*>& removals) {
  if (removals.size() < 8) {
    for (Object* object : removals) EraseFirst(order, object);
    return;
  }
  EraseFirstOfEach(order, RemovalCounts(removals));
}

// Whether a group has at least one member (through nested groups) that is not a group, is
// neither hidden nor locked and is shown in the view.
bool GroupHasReachableMember(Group& group, int32_t viewKind) {
  std::vector<Object*> members;
  Group::CollectMembers(group.members, members);
  for (Object* member : members) {
    if (member->IsKindOf(kGroupTypeId)) continue;
    if ((member->flags & detail::kBlockedFlags) == 0 && member->IsShownInView(viewKind))
      return true;
  }
  return false;
}

bool QualifiesForMarquee(Object& object, RenderPass& pass, int32_t viewKind,
                         const PixelRect& rect) {
  if (object.group.Index != -1) return false;
  if (auto* group = dynamic_cast<Group*>(&object);
      group && !GroupHasReachableMember(*group, viewKind)) {
    return false;
  }
  if ((object.flags & detail::kBlockedFlags) != 0 || !object.IsShownInView(viewKind)) return false;
  return RectContainsBounds(rect, object.GetPlanBounds(pass));
}

}  // namespace

bool detail::ShowsShapeHandles(Object& object, int32_t viewKind, bool selectedOnly) {
  return object.HasEditableOutline() && (object.flags & detail::kBlockedFlags) == 0 &&
         (!selectedOnly || object.IsSelected()) && object.IsShownInView(viewKind);
}

bool RectContainsBounds(const PixelRect& rect, const Box2& bounds) {
  if (bounds.IsEmpty()) return false;
  const float values[4] = {bounds.minX, bounds.minY, bounds.maxX - 1.0f, bounds.maxY - 1.0f};
  for (float v : values) {
    // Outside the int range the cast is undefined; such bounds lie outside any marquee.
    if (!std::isfinite(v) || std::fabs(v) > 2.0e9f) return false;
  }
  const int32_t minX = static_cast<int32_t>(values[0]);
  const int32_t minY = static_cast<int32_t>(values[1]);
  const int32_t maxX = static_cast<int32_t>(values[2]);
  const int32_t maxY = static_cast<int32_t>(values[3]);
  return minX >= rect.left && minY >= rect.top && minX < rect.right && minY < rect.bottom &&
         maxX >= rect.left && maxY >= rect.top && maxX < rect.right && maxY < rect.bottom;
}

void SceneObjectList::Insert(Object* object, bool markDirty) {
  if (!object) return;
  if (markDirty) {
    object->flags |= Object::kQueuedForUpdate;
    UpdateList::AddDirtyBits(*object, Object::kDirtyFull);
    object->flags &= ~Object::kRemovedFromScene;
  }
  if (batch_.load() != 0) {
    queuedInserts_.push_back(object);
    ++queuedInsertCounts_[object];
    return;
  }
  InsertNow(object);
}

void SceneObjectList::InsertNow(Object* object) {
  object->flags |= Object::kInScene;
  ++updateOrderVersion_;
  const std::span<Object* const> one(&object, 1);
  MergeInto(updateOrder_, one, [](Object* o) { return o->GetUpdatePriority(); });
  MergeInto(renderOrder_, one, [](Object* o) { return o->GetRenderPriority(); });
}

void SceneObjectList::Remove(Object* object) {
  if (!object) return;
  if (auto count = queuedInsertCounts_.find(object); count != queuedInsertCounts_.end()) {
    queuedInserts_.erase(std::find(queuedInserts_.begin(), queuedInserts_.end(), object));
    if (--count->second == 0) queuedInsertCounts_.erase(count);
    return;
  }
  if (batch_.load() != 0) {
    queuedRemovals_.push_back(object);
    return;
  }
  ++updateOrderVersion_;
  EraseFirst(updateOrder_, object);
  EraseFirst(renderOrder_, object);
}

uint32_t SceneObjectList::LockUpdates(bool open) {
  if (open) return ++batch_;
  CALDRIX_CHECK_RETURN(batch_.load() != 0, 0u);
  const uint32_t left = --batch_;
  if (left != 0) return left;
  // Insert or Remove of a callee cannot run here (the flush happens on the UI thread with no
  // batch open), but take the queues first so that a re-entrant call sees empty ones.
  std::vector<Object*> inserts;
  inserts.swap(queuedInserts_);
  queuedInsertCounts_.clear();
  InsertQueued(inserts);
  std::vector<Object*> removals;
  removals.swap(queuedRemovals_);
  RemoveQueued(removals);
  return 0;
}

void SceneObjectList::InsertQueued(std::vector<Object*>& inserts) {
  std::erase(inserts, nullptr);
  for (Object* object : inserts) {
    object->flags |= Object::kQueuedForUpdate | Object::kInScene;
    UpdateList::AddDirtyBits(*object, Object::kDirtyFull);
    object->flags &= ~Object::kRemovedFromScene;
  }
  if (!inserts.empty()) ++updateOrderVersion_;
  MergeInto(updateOrder_, inserts, [](Object* o) { return o->GetUpdatePriority(); });
  MergeInto(renderOrder_, inserts, [](Object* o) { return o->GetRenderPriority(); });
}

void SceneObjectList::RemoveQueued(const std::vector<Object*>& removals) {
  if (!removals.empty()) ++updateOrderVersion_;
  if (removals.size() < 8) {
    EraseFirstOfEach(updateOrder_, removals);
    EraseFirstOfEach(renderOrder_, removals);
    return;
  }
  // One table serves both orders: each pass takes from its own copy of the counts.
  const RemovalCounts counts(removals);
  EraseFirstOfEach(updateOrder_, counts);
  EraseFirstOfEach(renderOrder_, counts);
}

uint32_t SceneObjectList::GetNextUpdatePriority() const {
  uint32_t m = kRegionClass;
  for (Object* object : updateOrder_) {
    const uint32_t p = object->GetUpdatePriority();
    if ((p >> 24) == (kRegionClass >> 24) && p > m) m = p;
  }
  return m < kRegionClass + 0x01000000u ? m + 1 : m;
}

uint32_t SceneObjectList::GetNextRenderPriority(uint32_t renderClass) const {
  uint32_t m = renderClass;
  for (Object* object : updateOrder_) {
    const uint32_t p = object->GetRenderPriority();
    if ((p >> 24) == (renderClass >> 24) && p > m) m = p;
  }
  return m < (renderClass | 0x00FFFFFFu) ? m + 1 : m;
}

void SceneObjectList::UpdateAllLayerStates(int32_t viewKind) {
  ++batch_;
  for (size_t i = 0; i < renderOrder_.size(); ++i) renderOrder_[i]->UpdateLayerState(viewKind);
  --batch_;
}

void SceneObjectList::TransformObjects(const Point3& offset) {
  for (size_t i = 0; i < updateOrder_.size(); ++i) {
    Object* object = updateOrder_[i];
    if (object->HasHost()) {
      Object* host = object->GetHost();
      if (std::find(updateOrder_.begin(), updateOrder_.end(), host) != updateOrder_.end()) {
        continue;
      }
    }
    object->TranslateFrom(object->GetXform(), object->GetCenter(), offset, false, false);
  }
}

void SceneObjectList::SortUpdateOrder() {
  ++updateOrderVersion_;
  std::sort(updateOrder_.begin(), updateOrder_.end(),
            [](Object* a, Object* b) { return a->GetUpdatePriority() < b->GetUpdatePriority(); });
}

void SceneObjectList::SortRenderOrder() {
  std::sort(renderOrder_.begin(), renderOrder_.end(),
            [](Object* a, Object* b) { return a->GetRenderPriority() < b->GetRenderPriority(); });
}

void SceneObjectList::CollectObjectsInRect(RenderPass& pass, int32_t viewKind,
                                           const PixelRect& rect, std::vector<Object*>& out) {
  ObjectListBatch batch(*this);
  std::mutex outLock;
  auto test = [&](size_t index) {
    Object* object = updateOrder_[index];
    if (!QualifiesForMarquee(*object, pass, viewKind, rect)) return;
    std::lock_guard<std::mutex> lock(outLock);
    out.push_back(object);
  };
  detail::RunInChunks(updateOrder_.size(), test);
}

void SceneObjectList::CollectSubObjectsInRect(RenderPass& pass, int32_t viewKind,
                                              const PixelRect& rect,
                                              std::vector<SubObjectEntry>& out) {
  ObjectListBatch batch(*this);
  std::vector<int32_t> ids;
  for (size_t i = 0; i < updateOrder_.size(); ++i) {
    Object* object = updateOrder_[i];
    if ((object->flags & detail::kBlockedFlags) != 0 || !object->IsSelected() ||
        !object->IsShownInView(viewKind)) {
      continue;
    }
    ids.clear();
    object->ListSubObjects(ids);
    for (int32_t id : ids) {
      if (RectContainsBounds(rect, object->GetSubObjectScreenRect(pass, id))) {
        out.push_back({object, id});
      }
    }
  }
}

}  // namespace caldrix
