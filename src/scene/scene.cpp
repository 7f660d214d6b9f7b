/*
 * Keeps the design's objects and runs the pass that rebuilds what has changed. Adding, removing
 * and rebuilding objects record ground rectangles in dirty_; Tick goes through the update order,
 * marks objects that meet a rectangle, rebuilds the dirty ones and links the pools once their
 * class is done. lastChangeFrame_ and selectionChanged_ carry news from edits to the next Tick,
 * which refreshes panels and caches. Changes of selection are handed to the host as steps with a
 * before and an after, and ray tests combine the pools' water with the spatial grid.
 */
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/check.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "foundation/text/stringtable.h"
#include "objects/creatorregistry.h"
#include "objects/effect.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "scene/planshadows.h"
#include "scene/scenebounds.h"
#include "scene/scenepathtrace.h"
#include "scene/scenepool.h"
#include "scene/scenerenderhost.h"
#include "scene/scenesubpasses.h"
#include "scene/sceneterrain.h"
#include "scene/spatialgrid.h"
#include "scene/walkthrough.h"

namespace caldrix {

namespace {

using detail::GroundRect;
using detail::IsUsableBox;

// The early return keeps the corners of an empty rectangle, which are no real points, from
// stretching `to`.
void Unite(Box2& to, const Box2& r) {
  if (r.IsEmpty()) return;
  to.AddPoint(r.minX, r.minY);
  to.AddPoint(r.maxX, r.maxY);
}

// Overlap or touch; an empty rectangle meets nothing.
bool Meets(const Box2& a, const Box2& b) {
  return !a.IsEmpty() && !b.IsEmpty() && a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY &&
         b.minY <= a.maxY;
}

// Whether pool a goes before pool b: higher tops first, then shorter outlines, then by
// position. The tolerances make this no strict weak ordering, so it is only used by the
// insertion sort below, which stays in bounds whatever the comparator answers.
bool PoolBefore(Object* a, Object* b) {
  ScenePool* pa = dynamic_cast<ScenePool*>(a);
  ScenePool* pb = dynamic_cast<ScenePool*>(b);
  const Box3 ba = a->GetBox3();
  const Box3 bb = b->GetBox3();
  // Tops within 0.05 count as level, and that does not chain: of tops 1.00, 1.04 and 1.08, each
  // neighbouring pair goes on to the outline test, but 1.08 beats 1.00 on height alone.
  if (ba.maxY > bb.maxY + 0.05f) return true;
  if (ba.maxY < bb.maxY - 0.05f) return false;
  const float la = pa ? pa->OutlineLength() : 0.0f;
  const float lb = pb ? pb->OutlineLength() : 0.0f;
  if (la < lb - 0.5f) return true;
  if (la > lb + 0.5f) return false;
  if (ba.minX < bb.minX - 0.1f) return false;
  if (ba.minX > bb.minX + 0.1f) return true;
  if (ba.minZ < bb.minZ - 0.1f) return false;
  if (ba.minZ > bb.minZ + 0.1f) return true;
  // Two pools alike in everything above still need a definite answer, so their addresses decide.
  return std::less<Object*>()(a, b);
}

}  // namespace

// Without a host the scene's own defaultHost_ takes its place, so host_ starts out non-null and
// the methods below use it unchecked. The water rule is registered through a free function, not
// kept in the scene; RayTest fetches it again with GetPickWaterRule.
Scene::Scene(const ObjectRef& handle, SceneHost* host)
    : Control(handle),
      host_(host ? host : &defaultHost_),
      grid_(std::make_unique<SpatialGrid>()),
      subPasses_(std::make_unique<SceneSubPasses>(*this)),
      pathTrace_(std::make_unique<ScenePathTrace>(*this)),
      renderHost_(std::make_unique<SceneRenderHost>(*this)),
      planShadows_(std::make_unique<PlanShadows>()) {
  host_->scene = this;
  layers.Reset();
  // Pool water hides ground objects and the terrain beyond its surface.
  SetPickWaterRule(
      [](Object* object) { return (object->flags & Object::kGround) != 0 || object->IsTerrain(); });
  // The table gets its size once, here. Code that reads or writes it checks the type id against
  // that size, so an id beyond it is ignored and does not grow the table.
  const ObjectTable* table = GetObjectTable();
  typeChangeFrames_.assign(static_cast<size_t>(table ? table->registry().count() : kTypeCount + 1),
                           0);
}

Scene::~Scene() {
  // These go first, while the members they may reach through the scene still exist.
  flock.reset();
  subPasses_.reset();
  renderHost_.reset();
  // The host may have been given another scene in the meantime; only a link to this one is cut.
  if (host_->scene == this) host_->scene = nullptr;
  grid_->Clear();
}

int32_t Scene::GetTypeId() const { return kSceneTypeId; }

bool Scene::IsKindOf(int32_t typeId) const {
  return typeId == kSceneTypeId || Control::IsKindOf(typeId);
}

bool Scene::OnMouseWheel(WindowPoint point, int8_t direction) {
  return host_->PropertyPanelWheel(point, direction);
}

// Codes 2 to 9 are passed on to each object in update order, code 1 is handled by the scene itself
// as a change of view, and other codes do nothing.
void Scene::OnNotify(uint32_t code) {
  if (code >= 2 && code <= 9) {
    // The open batch keeps the order as it is while objects answer, even if one of them adds or
    // removes objects.
    ObjectListBatch batch(objects_);
    const std::vector<Object*>& order = objects_.UpdateOrder();
    for (size_t i = 0; i < order.size(); ++i) order[i]->OnNotify(code);
  } else if (code == 1) {
    objects_.UpdateAllLayerStates(host_->ActiveViewKind());
    RequestPlanShadowRefresh();
    host_->ResetProbePosition();
    host_->RefreshPropertyPanel();
    host_->PropertyPanelViewChanged(host_->ActiveViewKind());
  }
}

// 0 stands both for a type id outside the table and for a type without a recorded change.
int32_t Scene::TypeChangeFrame(int32_t typeId) const {
  if (typeId < 0 || static_cast<size_t>(typeId) >= typeChangeFrames_.size()) return 0;
  return typeChangeFrames_[static_cast<size_t>(typeId)];
}

uint32_t Scene::GetTypeFilterEntry(int32_t typeId) const {
  for (uint32_t entry : objects_.typeFilter) {
    // Only the low 16 bits hold the type: entry 0x00030012 answers for type 18. The caller gets
    // the whole entry, upper bits included. A negative type id matches nothing.
    if (static_cast<int32_t>(entry & 0xFFFF) == typeId) return entry;
  }
  return 0;
}

ObjectRef Scene::GetEffectOwner(const Control& effect) const {
  // Effects made by the effect library carry their owner; the host answers for the others.
  if (const auto* own = dynamic_cast<const Effect*>(&effect)) return own->owner;
  return host_->GetEffectOwner(effect);
}

ObjectRef Scene::AddWaterSoundEffect(const Point3& position, const ObjectRef& owner) {
  if (!walkthrough || !walkthroughDriver_) return {};
  return walkthroughDriver_->AddWaterSoundEffect(position, owner);
}

void Scene::StepEffects() {
  const float now = host_->FrameClock();
  // A negative effectClock_ means there was no step before, so the first one takes no time. Later
  // steps are held to 0.1: from 12.0 to 12.5 the effects advance by 0.1, not 0.5, and a clock that
  // runs backwards gives 0.
  const float dt = effectClock_ < 0.0f ? 0.0f : std::clamp(now - effectClock_, 0.0f, 0.1f);
  effectClock_ = now;
  effects.QueueInactive(now, dt);
}

float Scene::GetDesignPlanShadowOffset() const {
  if (const Settings* settings = Settings::Global()) return settings->PlanShadowOffset;
  return designPlanShadowOffset;
}

// Each request moves the due time: requests at 10.0 and 10.4 leave it at 11.4, so a run of edits
// keeps putting the refresh off until one second after the last.
void Scene::RequestPlanShadowRefresh() {
  planShadowRefresh = true;
  planShadowRefreshTime = host_->FrameClock() + 1.0f;
}

// ---- Objects --------------------------------------------------------------------------

void Scene::AddObject(Object* object) {
  if (!object) return;
  // Listed twice, an object would be rebuilt twice a pass and outlive its removal in the
  // lists. (One that is being removed may come back: undo of a deletion.)
  const bool listed =
      ((object->flags & Object::kInScene) && !(object->flags & Object::kRemovedFromScene)) ||
      objects_.IsQueuedForInsert(object);
  CALDRIX_CHECK_RETURN(!listed);
  objects_.Insert(object, true);
  updates_.Attach(*object);
  // The walk in Tick rebuilds only objects with dirty bits, so a new object needs them to be built
  // at all.
  object->MarkDirty(Object::kDirtyFull);
  if (object->IsTerrain()) {
    // terrainObject_ and terrain_ are two views of one object. They are set together here and
    // cleared together in RemoveObject, so testing either one is enough.
    if (SceneTerrain* terrain = dynamic_cast<SceneTerrain*>(object)) {
      terrainObject_ = object;
      terrain_ = terrain;
    }
  }
  if (object->GetTypeId() == kCompassTypeId) compass_ = object;
  if ((object->flags & Object::kSavedWithDesign) && object->IsSelected()) MarkSelectionChanged();
}

void Scene::RemoveObject(Object* object) {
  if (!object) return;
  // The flags come first because the object may stay in the update order while a batch is open;
  // the walks and hook loops test kRemovedFromScene and pass over it.
  object->flags |= Object::kRemovedFromScene;
  object->flags &= ~Object::kInScene;
  // The ground the object covered is recorded while its box can still be asked for, so that the
  // next Tick rebuilds what depended on it.
  AccumulateDirtyRegions(*object);
  objects_.Remove(object);
  updates_.Detach(*object);
  grid_->RemoveObject(object);
  object->OnRemovedFromScene();
  if (object->IsSelected()) MarkSelectionChanged();
  // Nothing is rebuilt by a removal, yet it has to count as a change: a non-zero frame makes
  // RebuildWalkNeeded answer true and lets the remaining pools be linked afresh.
  lastChangeFrame_ = host_->FrameNumber();
  // Nothing may keep pointing at an object that may be deleted at the next frame.
  pools_.erase(std::remove(pools_.begin(), pools_.end(), object), pools_.end());
  if (object == compass_) compass_ = nullptr;
  if (object == terrainObject_) {
    terrainObject_ = nullptr;
    terrain_ = nullptr;
    grid_->Clear();
  }
}

void Scene::RemoveObjects(const std::vector<Object*>& objects) {
  // The orders give up all of them in one pass when the batch closes, not one search and
  // erase each (a design's 100,000 plants deleted together).
  ObjectListBatch batch(objects_);
  for (Object* object : objects) RemoveObject(object);
}

void Scene::AddObjects(const std::vector<Object*>& objects) {
  // The orders take all of them in one merge when the batch closes, not one insert each that
  // moves every object after it (the undo of deleting a design's 100,000 plants).
  ObjectListBatch batch(objects_);
  for (Object* object : objects) AddObject(object);
}

void Scene::BuildGrid() { grid_->Build(terrain_, terrainObject_, objects_); }

void Scene::AccumulateDirtyRegions(Object& object) {
  const Box3 b = object.GetBox3();
  if (IsUsableBox(b)) {
    extents_.AddPoint(b.Min());
    extents_.AddPoint(b.Max());
  }
  const Box2 rect = GroundRect(b);
  if (!rect.IsEmpty()) {
    if (object.GetUpdateGroup() < kHighUpdateClass) {
      if (object.AffectsTerrain() && terrainResIndex != 1) {
        Unite(dirty_[0], rect);
        Unite(dirty_[1], rect);
        Unite(dirty_[2], rect);
      }
    } else if (object.flags & Object::kGround) {
      Unite(dirty_[1], rect);
      Unite(dirty_[2], rect);
    } else if (object.flags & Object::kSurface) {
      Unite(dirty_[2], rect);
    }
    // This test stands outside the chain above, so a ground object that is also an accent host
    // enters [3] as well.
    if (object.flags & Object::kAccentHost) Unite(dirty_[3], rect);
  }
  RequestPlanShadowRefresh();
  const int32_t typeId = object.GetTypeId();
  if (typeId >= 0 && static_cast<size_t>(typeId) < typeChangeFrames_.size()) {
    // The frame is recorded even when the object has no usable box, so followers of a type also
    // learn of changes that touch no ground.
    typeChangeFrames_[static_cast<size_t>(typeId)] = static_cast<int32_t>(host_->FrameNumber());
  }
}

void Scene::RebuildDirty(Object& object, bool& waitCursor) {
  // The flag belongs to the caller's walk: the first rebuild turns the wait cursor on, later ones
  // find it set, and Tick ends it once. A walk that rebuilds nothing shows none.
  if (!waitCursor) {
    host_->BeginWaitCursor();
    waitCursor = true;
  }
  // Starting each object from the same random state makes its result independent of which objects
  // were rebuilt before it.
  if (host_->IsSampleExport()) RandomState = 0;
  AccumulateDirtyRegions(object);
  object.Update();
  host_->StepWork();
  // An object that removed itself keeps its dirty bits and is not filed again.
  if (object.flags & Object::kRemovedFromScene) return;
  object.lastUpdateFrame = host_->FrameNumber();
  // The bits are cleared after Update, so marks that an object puts on itself while rebuilding do
  // not bring it up again in the next pass.
  object.ClearDirtyBits(~0u);
  object.changeWord = 0;
  grid_->UpdateObject(&object);
  AccumulateDirtyRegions(object);
  object.flags &= ~Object::kQueuedForUpdate;
  lastChangeFrame_ = host_->FrameNumber();
}

// Rebuilds one object at once, outside the walk. Its rectangles stay in dirty_, and the objects
// around it follow in the next full Tick.
void Scene::UpdateObjectNow(Object* object) {
  if (!object || (object->flags & Object::kRemovedFromScene)) return;
  bool waitCursor = true;  // no wait cursor for a single rebuild
  RebuildDirty(*object, waitCursor);
}

void Scene::LinkPools() {
  pools_.clear();
  const std::vector<Object*>& order = objects_.UpdateOrder();
  for (Object* object : order) {
    const uint32_t group = object->GetUpdateGroup();
    // The update order is sorted by group, so the first object beyond the pool class ends the
    // search.
    if (group > SceneObjectList::kPoolClass) break;
    if (group == SceneObjectList::kPoolClass && !(object->flags & Object::kRemovedFromScene) &&
        dynamic_cast<ScenePool*>(object)) {
      pools_.push_back(object);
    }
  }
  for (size_t i = 1; i < pools_.size(); ++i) {
    for (size_t j = i; j > 0 && PoolBefore(pools_[j], pools_[j - 1]); --j) {
      std::swap(pools_[j], pools_[j - 1]);
    }
  }
  // Two loops, not one: all pools are linked before the first one refreshes its water, because the
  // refresh may depend on links that other pools make. The casts cannot fail, since only objects
  // that are ScenePools were listed.
  for (Object* pool : pools_) dynamic_cast<ScenePool*>(pool)->LinkPools(pools_);
  for (Object* pool : pools_) dynamic_cast<ScenePool*>(pool)->RefreshLinkedWater();
}

bool Scene::AnyDirtyRect() const {
  for (const Box2& rect : dirty_) {
    if (!rect.IsEmpty()) return true;
  }
  return false;
}

// Tells whether a walk would find work. When the walk starts at 1, dirty bits on the terrain at
// place 0 do not count, since the walk does not visit it. A change of the previous frame still
// asks for one more walk, because lastChangeFrame_ is reset only at the end of a Tick without
// changes.
bool Scene::RebuildWalkNeeded(size_t first) const {
  if (lastChangeFrame_ != 0 || AnyDirtyRect()) return true;
  const std::vector<Object*>& order = objects_.UpdateOrder();
  for (Object* object : updates_.Dirty()) {
    if (object->GetDirtyBits() != 0 && !(first == 1 && object == order[0])) return true;
  }
  return false;
}

// Finds the place where all pools are done and later classes have not begun. With P as the pool
// class, groups P-1, P, P, P+1 are due at the second P. Without pools, groups P-1, P+1, P+2 are
// due at P+1. The test for at least P, not exactly P, also lets a later object take over when the
// last pool has been removed.
bool Scene::PoolLinkDue(size_t index, const RebuildWalkState& walk) {
  if (lastChangeFrame_ == 0 || walk.poolsLinked) return false;
  const std::vector<Object*>& order = objects_.UpdateOrder();
  Object& object = *order[index];
  return !(object.flags & Object::kRemovedFromScene) &&
         object.GetUpdateGroup() >= SceneObjectList::kPoolClass &&
         (index + 1 == order.size() ||
          order[index + 1]->GetUpdateGroup() > SceneObjectList::kPoolClass);
}

void Scene::RebuildStep(size_t index, RebuildWalkState& walk) {
  Object& object = *objects_.UpdateOrder()[index];
  // With every rectangle empty (a frame without changes) no box can meet one: only the
  // object's own dirty bits count, and its box is not asked for.
  if (AnyDirtyRect() && !(object.flags & Object::kRemovedFromScene)) {
    const Box2 rect = GroundRect(object.GetBox3());
    if (!object.IsAbsoluteHeight()) {
      const int32_t dependency = object.GetSurfaceDepth();
      // The lowest rectangle met decides. Meeting [0] dirties an object whatever its depth, [1]
      // needs a depth of at least 2 and [2] a depth of 3, so an object of depth 1 that meets only
      // [1] stays clean. RebuildDirty widens the rectangles as the walk goes on, so objects later
      // in the order also react to rebuilds of this pass.
      if (Meets(rect, dirty_[0])) {
        UpdateList::AddDirtyBits(object, kDirtyGround);
      } else if (Meets(rect, dirty_[1])) {
        if (dependency >= 2) UpdateList::AddDirtyBits(object, kDirtyStructure);
      } else if (Meets(rect, dirty_[2])) {
        if (dependency == 3) UpdateList::AddDirtyBits(object, kDirtyCarrier);
      }
    }
    if (object.GetUpdatePriority() == SceneObjectList::kAccentPriority && Meets(rect, dirty_[3])) {
      UpdateList::AddDirtyBits(object, Object::kDirtyFull);
    }
  }
  if (object.GetDirtyBits() != 0 && !(object.flags & Object::kRemovedFromScene)) {
    RebuildDirty(object, walk.waitCursor);
  }
  // Asked after the rebuild, not before: the last pool may be the first object to change in this
  // pass, and only its rebuild sets lastChangeFrame_.
  if (PoolLinkDue(index, walk)) {
    LinkPools();
    walk.poolsLinked = true;
  }
}

void Scene::RebuildWalk(size_t first, RebuildWalkState& walk) {
  const std::vector<Object*>& order = objects_.UpdateOrder();
  for (size_t i = first; i < order.size(); ++i) {
    // The listed walks find objects by this number, so it has to be written for each place passed,
    // whether the object is dirty or clean.
    order[i]->updateIndex = static_cast<uint32_t>(i);
    RebuildStep(i, walk);
  }
}

namespace {
// Above this many listed objects the listed walk hands over to the full walk, whose cost per
// object is lower.
constexpr size_t kListedWalkLimit = 256;
}  // namespace

// Does the work of RebuildWalk while visiting only listed objects. It needs an order whose objects
// carry their current places, which Tick checks before calling it. Visits go in ascending places,
// as in the full walk, because later objects build on earlier ones.
void Scene::RebuildListedWalk(size_t first, RebuildWalkState& walk) {
  const std::vector<Object*>& order = objects_.UpdateOrder();
  // A min-heap of the places of listed objects not yet visited; a place may be listed twice.
  std::vector<uint32_t> places;
  const auto later = std::greater<uint32_t>();
  uint64_t filings = ~uint64_t{0};
  size_t next = first;  // every place before it is done
  for (;;) {
    // A rebuild that left a rectangle can dirty objects that are not in the list, so the rest
    // needs the full walk. It starts at `next`, and finished places are not visited twice.
    if (AnyDirtyRect() || updates_.Dirty().size() > kListedWalkLimit) {
      RebuildWalk(next, walk);
      return;
    }
    if (filings != updates_.Filings()) {
      // Something was filed (maybe moved within the list): look at the whole list again.
      filings = updates_.Filings();
      for (Object* object : updates_.Dirty()) {
        const uint32_t place = object->updateIndex;
        // The stored number may be out of date, so the place must really hold this object. An
        // object dirtied behind `next` is left alone, as the full walk would not turn back for it
        // either.
        if (place >= next && place < order.size() && order[place] == object) {
          places.push_back(place);
          std::push_heap(places.begin(), places.end(), later);
        }
      }
    }
    // Places already passed, among them second copies of one just visited, are dropped so that the
    // front is the next real stop.
    while (!places.empty() && places.front() < next) {
      std::pop_heap(places.begin(), places.end(), later);
      places.pop_back();
    }
    const size_t dirty = places.empty() ? order.size() : places.front();
    // The full walk would pass the clean objects before it doing nothing but look for the
    // place to link the pools.
    size_t link = dirty;
    // Suppose `next` is 10, the next listed object is at 50 and the pools end at 30. The pools are
    // linked at 30, the walk resumes at 31, and 50 is visited on the following turn with linked
    // pools before it.
    if (lastChangeFrame_ != 0 && !walk.poolsLinked) {
      for (link = next; link < dirty && !PoolLinkDue(link, walk);) ++link;
    }
    if (link < dirty) {
      LinkPools();
      walk.poolsLinked = true;
      next = link + 1;
      continue;
    }
    if (dirty == order.size()) return;
    RebuildStep(dirty, walk);
    next = dirty + 1;
  }
}

// Runs every PostUpdate before the first LateUpdate, so a LateUpdate can count on the others
// having finished the first stage. The list is collected again only when the order's version or
// the start changes, so UsesFrameHooks should not change its answer in between.
void Scene::RunFrameHooks(size_t first) {
  const std::vector<Object*>& order = objects_.UpdateOrder();
  if (frameHooksVersion_ != objects_.UpdateOrderVersion() || frameHooksFirst_ != first) {
    frameHookObjects_.clear();
    for (size_t i = first; i < order.size(); ++i) {
      if (order[i]->UsesFrameHooks()) frameHookObjects_.push_back(order[i]);
    }
    frameHooksVersion_ = objects_.UpdateOrderVersion();
    frameHooksFirst_ = first;
  }
  // Index by position: a hook may queue objects, never change this list (the pass holds a
  // batch open, so the order stays as it is).
  for (size_t i = 0; i < frameHookObjects_.size(); ++i) {
    if (!(frameHookObjects_[i]->flags & Object::kRemovedFromScene))
      frameHookObjects_[i]->PostUpdate();
  }
  for (size_t i = 0; i < frameHookObjects_.size(); ++i) {
    if (!(frameHookObjects_[i]->flags & Object::kRemovedFromScene))
      frameHookObjects_[i]->LateUpdate();
  }
}

bool Scene::UpdateLiveChanges() {
  if (updates_.Changing().empty()) return false;
  const std::vector<Object*>& order = objects_.UpdateOrder();
  bool live = false;
  // Only objects in the update list can be in a live change: with the order numbered, the
  // listed ones are visited in order, unless a rebuild opens another change.
  size_t from = 0;
  if (UpdateOrderNumbered() && updates_.Changing().size() <= kListedWalkLimit) {
    std::vector<uint32_t> places;
    for (Object* object : updates_.Changing()) {
      const uint32_t place = object->updateIndex;
      if (place < order.size() && order[place] == object) places.push_back(place);
    }
    std::sort(places.begin(), places.end());
    const uint64_t filings = updates_.Filings();
    // Starting at the end switches the full loop below off, unless a filing brings `from` back.
    from = order.size();
    for (size_t k = 0; k < places.size(); ++k) {
      Object* object = order[places[k]];
      if (object->IsInChange()) {
        object->Update();
        grid_->UpdateObject(object);
        live = true;
      }
      // With listed places 5, 9 and 20, a filing during the rebuild at 9 sets `from` to 10: each
      // object from there on is checked, the one at 20 included, and so is one that has just
      // entered a change.
      if (updates_.Filings() != filings) {
        from = places[k] + 1;
        break;
      }
    }
  }
  const uint64_t version = objects_.UpdateOrderVersion();
  for (size_t i = from; i < order.size(); ++i) {
    Object* object = order[i];
    object->updateIndex = static_cast<uint32_t>(i);
    if (object->IsInChange()) {
      object->Update();
      grid_->UpdateObject(object);
      live = true;
    }
  }
  // Only a loop that began at 0 and left the order's version alone has given each object its
  // current place.
  if (from == 0 && objects_.UpdateOrderVersion() == version) numberedVersion_ = version;
  return live;
}

// One pass in fixed order: pending sorts, live changes, terrain, rebuild walk, frame hooks,
// effects, then selection and panels. Sorting comes before the updates are locked, and each stage
// relies on what the earlier ones left finished.
void Scene::Tick() {
  if (resortUpdate_) {
    objects_.SortUpdateOrder();
    resortUpdate_ = false;
  }
  if (resortRender_) {
    objects_.SortRenderOrder();
    resortRender_ = false;
  }
  ++updateNesting_;
  objects_.LockUpdates(true);
  const std::vector<Object*>& order = objects_.UpdateOrder();

  liveChange_ = UpdateLiveChanges();
  // While a live change runs the pass ends here. Dirty bits and rectangles are left untouched, and
  // the first Tick after the change works them off. The lock and the nesting count must be undone
  // on this path too.
  if (liveChange_) {
    host_->BringCachePurgeForward(host_->FrameClock() + 0.5f);
    objects_.LockUpdates(false);
    --updateNesting_;
    return;
  }

  if (terrain_) {
    // The terrain goes first because the objects rebuilt afterwards may stand on it; the grid then
    // follows the new terrain before the walk files objects in it.
    terrain_->UpdateRegion(objects_, dirty_[0]);
    grid_->SyncWithTerrain(objects_);
  }
  // The order of these three matters: each rectangle takes in the one before it, so a change in
  // [0] reaches [3]. Run backwards, it would get no further than [1].
  Unite(dirty_[1], dirty_[0]);
  Unite(dirty_[2], dirty_[1]);
  Unite(dirty_[3], dirty_[2]);

  // The terrain comes first (its priority is the lowest of all) and was rebuilt above; in a
  // design without one, the first object is an ordinary object.
  const size_t first = (!order.empty() && order[0]->IsTerrain()) ? 1 : 0;
  RebuildWalkState walk;
  if (RebuildWalkNeeded(first)) {
    if (UpdateOrderNumbered() && !AnyDirtyRect() && updates_.Dirty().size() <= kListedWalkLimit) {
      RebuildListedWalk(first, walk);
    } else {
      const uint64_t version = objects_.UpdateOrderVersion();
      RebuildWalk(first, walk);
      // A terrain before `first` stays unnumbered: no walk visits it.
      if (objects_.UpdateOrderVersion() == version) numberedVersion_ = version;
    }
  }
  updates_.DropClean();
  RunFrameHooks(first);

  host_->QueueInactiveEffects();
  StepEffects();
  if (walkthrough && flock) flock->Update();
  RefreshAfterSelectionChange();
  for (Box2& rect : dirty_) rect = Box2{};
  if (walk.waitCursor) host_->EndWaitCursor();
  objects_.LockUpdates(false);
  --updateNesting_;

  if (lastChangeFrame_ != 0) {
    // A change is reported once things have settled. If objects are rebuilt in frame 40, that Tick
    // only drops the view caches; in frame 41, without new changes, the panel is refreshed,
    // notification 7 goes out and the frame is reset to 0. Steady changes keep moving
    // lastChangeFrame_ and so delay the report.
    if (lastChangeFrame_ != host_->FrameNumber()) {
      host_->RefreshPropertyPanel();
      OnNotify(7);
      lastChangeFrame_ = 0;
      extents_ = Box3{};
    }
    host_->InvalidateViewCaches();
  }
  host_->AfterUpdatePass();
}

// ---- Selection ------------------------------------------------------------------------

void Scene::MarkSelectionChanged() {
  // Only a mark: RefreshAfterSelectionChange does the costly panel work once in the next full
  // Tick, however many calls came before.
  selectionChanged_ = true;
  if (!host_->IsDeveloperMachine()) {
    debugLines.clear();
    debugBoxes.clear();
  }
}

// The result is in update order, not in the order of selecting. System objects are left out unless
// `includeExcluded` is set.
void Scene::GetSelectedObjects(std::vector<Object*>& out, bool includeExcluded) {
  out.clear();
  ObjectListBatch batch(objects_);
  const std::vector<Object*>& order = objects_.UpdateOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    Object* object = order[i];
    if (!object->IsSelected()) continue;
    if (!includeExcluded && (object->flags & Object::kSystemObject)) continue;
    out.push_back(object);
  }
}

void Scene::ClearSelection() {
  {
    ObjectListBatch batch(objects_);
    const std::vector<Object*>& order = objects_.UpdateOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i]->IsSelected()) order[i]->SetSelected(false);
    }
  }
  MarkSelectionChanged();
}

void Scene::SelectObjects(const std::vector<Object*>& objects) {
  ClearSelection();
  for (Object* object : objects) {
    if (object) object->SetSelected(true);
  }
  MarkSelectionChanged();
}

// `previous` should come from GetSelectedObjects with excluded objects included: the lists are
// compared place by place, so the same objects in another order would count as a change.
bool Scene::RecordSelectionChange(const std::vector<Object*>& previous) {
  std::vector<Object*> current;
  GetSelectedObjects(current, true);
  if (current == previous) return false;
  // The old selection is put back first, so that the host's step starts from its own `before`
  // state and makes the change itself.
  SelectObjects(previous);
  host_->ExecuteSelectionStep(SelectionStep{previous, std::move(current)});
  return true;
}

void Scene::ApplySelectionStep(const SelectionStep& step, bool forward) {
  SelectObjects(forward ? step.after : step.before);
}

void Scene::Draw() { renderHost_->RenderPass(); }

bool Scene::HasHighlightOrSelection() {
  if (subObjectMode_) return false;
  for (Object* object : objects_.UpdateOrder()) {
    if (object->flags & (Object::kHighlighted | Object::kSelected)) return true;
  }
  return false;
}

Box3 Scene::GetSelectionBounds() {
  Box3 bounds;
  for (Object* object : objects_.UpdateOrder()) {
    if (!object->IsSelected()) continue;
    const Box3 b = object->GetBox3();
    if (!IsUsableBox(b)) continue;
    bounds.AddPoint(b.Min());
    bounds.AddPoint(b.Max());
  }
  // With nothing usable selected the terrain's box serves instead; without a terrain the result is
  // empty, and callers must expect that.
  if (bounds.IsEmpty() && terrainObject_) return terrainObject_->GetBox3();
  return bounds;
}

// A special help topic needs a selection of a single type. Otherwise the given `helpId` comes back
// unchanged.
int32_t Scene::GetToolHelpId(int32_t toolId, int32_t helpId) {
  std::vector<Object*> selected;
  GetSelectedObjects(selected, false);
  if (selected.empty()) return helpId;
  const int32_t typeId = selected.front()->GetTypeId();
  for (Object* object : selected) {
    if (object->GetTypeId() != typeId) return helpId;
  }
  return selected.back()->MapToolTextId(toolId, helpId);
}

// ---- Sub-objects ----------------------------------------------------------------------

void Scene::SetSubObjectMode(bool on) {
  if (on != subObjectMode_) {
    subObjectMode_ = on;
    MarkSelectionChanged();
    if (on) ClearHighlight();
  }
  // Tested apart from the change above, so a call with false also releases the latch when the mode
  // was already off.
  if (!subObjectMode_ && subObjectLatch_) {
    subObjectLatch_ = false;
    MarkSelectionChanged();
  }
}

bool Scene::GetSnapEnabled() const {
  const Settings* settings = Settings::Global();
  return settings ? settings->SnapEnabled : snapEnabled;
}

void Scene::SetSnapEnabled(bool enabled) {
  if (Settings* settings = Settings::Global())
    settings->SnapEnabled = enabled;
  else
    snapEnabled = enabled;
}

void Scene::SetInsertPointsMode(bool on) {
  if (on == insertPoints_) return;
  insertPoints_ = on;
  MarkSelectionChanged();
  if (!GetStartupOptions().DeveloperMode) ClearHighlight();
}

void Scene::GetSelectedSubObjects(std::vector<SubObjectEntry>& out) {
  out.clear();
  ObjectListBatch batch(objects_);
  std::vector<int32_t> ids;
  const std::vector<Object*>& order = objects_.UpdateOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    Object* object = order[i];
    if ((object->flags & detail::kBlockedFlags) || !object->IsSelected()) continue;
    ids.clear();
    object->ListSubObjects(ids);
    for (int32_t id : ids) {
      if (object->IsSubObjectSelected(id)) out.push_back({object, id});
    }
  }
}

void Scene::AddSubSelection(const std::vector<SubObjectEntry>& entries) {
  for (const SubObjectEntry& entry : entries) {
    if (entry.object && !entry.object->IsSubObjectSelected(entry.id)) {
      entry.object->SelectSubObject(entry.id, true);
    }
  }
  MarkSelectionChanged();
}

// A null pointer clears the sub-selection of all selected objects that are not blocked, while an
// empty list clears nothing. Either way the selection is marked as changed.
void Scene::ClearSubSelection(const std::vector<SubObjectEntry>* entries) {
  if (entries) {
    for (const SubObjectEntry& entry : *entries) {
      if (entry.object) entry.object->SelectSubObject(entry.id, false);
    }
  } else {
    ObjectListBatch batch(objects_);
    const std::vector<Object*>& order = objects_.UpdateOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      Object* object = order[i];
      if (!(object->flags & detail::kBlockedFlags) && object->IsSelected())
        object->ClearSubSelection();
    }
  }
  MarkSelectionChanged();
}

bool Scene::RecordSubSelectionChange(const std::vector<SubObjectEntry>& previous) {
  std::vector<SubObjectEntry> current;
  GetSelectedSubObjects(current);
  const bool same = current.size() == previous.size() &&
                    std::equal(current.begin(), current.end(), previous.begin(),
                               [](const SubObjectEntry& a, const SubObjectEntry& b) {
                                 return a.object == b.object && a.id == b.id;
                               });
  if (same) return false;
  // This adds the old entries without clearing the current ones. A forward step then removes
  // `before` and adds `after`, which gives the right end state from the union as well.
  AddSubSelection(previous);
  host_->ExecuteSubSelectionStep(SubSelectionStep{previous, std::move(current)});
  return true;
}

// From before {1, 2} to after {2, 3}, forward clears 1 and 2 and adds 2 and 3; backward clears 2
// and 3 and adds 1 and 2. Clearing must come first, or the shared entry 2 would be lost.
void Scene::ApplySubSelectionStep(const SubSelectionStep& step, bool forward) {
  ClearSubSelection(forward ? &step.before : &step.after);
  AddSubSelection(forward ? step.after : step.before);
}

// ---- Highlight, panel, deletion -------------------------------------------------------

void Scene::ClearHighlight() {
  ObjectListBatch batch(objects_);
  const std::vector<Object*>& order = objects_.UpdateOrder();
  for (size_t i = 0; i < order.size(); ++i) order[i]->SetHighlighted(false);
}

void Scene::HighlightObjects(const std::vector<Object*>& objects) {
  if (!highlighting) return;
  ObjectListBatch batch(objects_);
  ClearHighlight();
  for (Object* object : objects) {
    // A member of a group lights up its outermost group, so several members of one group highlight
    // the same object.
    if (Object* outer = GetOutermostGroup(object)) outer->SetHighlighted(true);
  }
}

void Scene::RefreshAfterSelectionChange() {
  if (!selectionChanged_) return;
  selectionChanged_ = false;
  lastRefreshTime_ = host_->FrameClock();
  if (!host_->SelectionDrivesPanel()) {
    host_->RefreshPropertyPanel();
    return;
  }
  ObjectListBatch batch(objects_);
  std::vector<Object*> selection;
  bool mixed = false;
  const std::vector<Object*>& order = objects_.UpdateOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    Object* object = order[i];
    // Objects whose group index is not -1 do not count here, so their types cannot make the
    // selection mixed.
    if (!object->IsSelected() || object->group.Index != -1) continue;
    if (!selection.empty() && selection.front()->GetTypeId() != object->GetTypeId()) mixed = true;
    selection.push_back(object);
  }
  if (selection.empty() || mixed) {
    SetSubObjectMode(false);
    host_->ResetPropertyPanel();
  } else {
    host_->ShowPropertiesOf(selection);
  }
  const bool subTool = host_->CurrentToolIsSubObjectTool();
  if (subObjectMode_ != subTool) {
    host_->SetTool(5, true);
  } else {
    host_->SetTool(host_->CurrentToolIndex(), false);
  }
  host_->UpdateUI();
  // Cleared a second time because the calls above can mark the selection again, as
  // SetSubObjectMode does when it leaves the mode; the next Tick would then repeat all this for
  // nothing.
  selectionChanged_ = false;
  lastRefreshTime_ = host_->FrameClock();
}

// In sub-object mode the selected points are deleted and their objects stay. Only when no point is
// selected does the mode end and the deletion go on to whole objects.
void Scene::DeleteSelection() {
  if (subObjectMode_) {
    std::vector<SubObjectEntry> points;
    GetSelectedSubObjects(points);
    if (!points.empty()) {
      host_->ExecuteDeleteSubObjects(points);
      return;
    }
    SetSubObjectMode(false);
  }
  std::vector<Object*> doomed;
  GetSelectedObjects(doomed, false);
  if (doomed.empty()) return;
  // Dependants join the list once each (only the objects first collected are asked), so that
  // nothing is removed or deleted twice.
  const size_t asked = doomed.size();
  std::vector<Object*> dependents;
  for (size_t i = 0; i < asked; ++i) {
    dependents.clear();
    doomed[i]->ListAttached(dependents, -1);
    for (Object* dependent : dependents) {
      if (dependent && std::find(doomed.begin(), doomed.end(), dependent) == doomed.end()) {
        doomed.push_back(dependent);
      }
    }
  }
  host_->ExecuteDeleteObjects(doomed);
}

void Scene::EditPoints() {
  std::vector<Object*> selected;
  GetSelectedObjects(selected, false);
  if (selected.empty()) return;
  host_->PressPanelButton(GetResString(6286));
}

void Scene::ShowContextHelp() {
  if (walkthrough) return;
  // The tool's topic goes first; the panel's is used only when the tool has none.
  int32_t topic = host_->ToolHelpId();
  if (topic == 0) topic = host_->PanelHelpId();
  host_->OpenHelp(topic);
}

// ---- Picking --------------------------------------------------------------------------

void Scene::RayTest(PickRecord& pick) const {
  // Only a pick with one of these two flag bits looks at the water. The nearest pool top becomes
  // waterLimit, and it has to be known before the grid is tested, so the pools come first.
  if (pick.flags & 0xC0000) {
    for (Object* object : pools_) {
      ScenePool* pool = dynamic_cast<ScenePool*>(object);
      if (!pool) continue;
      const float distance = pool->RayPickTop(pick);
      if (distance < pick.waterLimit) pick.waterLimit = distance;
    }
    // The pick may arrive with a hit from an earlier test. If that hit lies beyond the water and
    // the rule names its object, it is dropped, and the grid test can still find another.
    if (pick.hit && pick.bestDistance > pick.waterLimit && pick.hitObject) {
      const PickWaterRule rule = GetPickWaterRule();
      if (rule && rule(pick.hitObject)) pick.ClearHit();
    }
  }
  grid_->RayTest(pick);
}

// Sends a vertical ray from 7200 down to -7200 through (x, z). When nothing is hit, `height` is
// left untouched, so the caller must check the result before using it.
bool Scene::PickSurfaceHeight(float x, float z, uint32_t mask, float* height) const {
  constexpr float kPickTop = 7200.0f;
  PickRecord pick({x, kPickTop, z}, {x, -kPickTop, z}, static_cast<int32_t>(mask));
  RayTest(pick);
  if (!pick.hit) return false;
  *height = pick.hitPoint.y;
  return true;
}

}  // namespace caldrix
