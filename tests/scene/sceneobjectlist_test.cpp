#include "scene/sceneobjectlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "foundation/log.h"
#include "render/device/renderpass.h"
#include "scenefixture.h"

namespace caldrix::test {
namespace {

using ObjectListTest = SceneTest;

std::vector<Object*> Objects(std::initializer_list<Object*> list) { return list; }

TEST_F(ObjectListTest, NewObjectGoesInFrontOfItsEquals) {
  SceneObjectList list;
  SceneTestObject* a = Make();
  SceneTestObject* b = Make();
  SceneTestObject* c = Make();
  SceneTestObject* low = Make();
  low->updatePriority = 0x04000000;
  low->renderPriority = 0x15000000;  // drawn last although rebuilt first
  list.Insert(a, false);
  list.Insert(low, false);
  list.Insert(b, false);
  list.Insert(c, false);
  EXPECT_EQ(list.UpdateOrder(), Objects({low, c, b, a}));
  EXPECT_EQ(list.RenderOrder(), Objects({c, b, a, low}));
  EXPECT_TRUE(a->flags & Object::kInScene);
  // Priorities compare unsigned: a top class above 0x7F still sorts last.
  SceneTestObject* high = Make();
  high->updatePriority = 0x90000000;
  list.Insert(high, false);
  EXPECT_EQ(list.UpdateOrder().back(), high);
}

// A batch files its inserts and removals in one pass each; the orders must come out exactly as
// applying them one at a time outside a batch, ties and repeated entries included.
TEST_F(ObjectListTest, BatchCloseMatchesOneAtATime) {
  std::mt19937 random(11);
  std::uniform_int_distribution<uint32_t> priority(0, 5);
  std::vector<SceneTestObject*> pool;
  for (int i = 0; i < 60; ++i) {
    SceneTestObject* object = Make();
    object->updatePriority = 0x05000000u + priority(random);
    object->renderPriority = 0x10000000u + priority(random);
    pool.push_back(object);
  }
  for (int round = 0; round < 20; ++round) {
    SceneObjectList batched;
    std::shuffle(pool.begin(), pool.end(), random);
    // Half listed beforehand, in a random order.
    for (size_t i = 0; i < pool.size() / 2; ++i) batched.Insert(pool[i], false);
    std::vector<Object*> inserts(pool.begin() + 30, pool.end());
    inserts.push_back(pool[40]);  // filed twice
    std::vector<Object*> removals = {pool[0], pool[5], pool[5], pool[40], pool[12]};
    for (size_t i = 0; i < 12; ++i) removals.push_back(pool[13 + i]);

    batched.LockUpdates(true);
    for (Object* object : inserts) batched.Insert(object, false);
    EXPECT_TRUE(batched.IsQueuedForInsert(pool[40]));
    EXPECT_FALSE(batched.IsQueuedForInsert(pool[0]));
    for (Object* object : removals) batched.Remove(object);
    batched.LockUpdates(false);

    // pool[40] was queued twice and removed once inside the batch, which only dropped one of
    // its queued inserts: one at a time, it is inserted once and never removed.
    SceneObjectList reference;
    for (size_t i = 0; i < pool.size() / 2; ++i) reference.Insert(pool[i], false);
    std::vector<Object*> referenceInserts = inserts;
    referenceInserts.erase(std::find(referenceInserts.begin(), referenceInserts.end(), pool[40]));
    for (Object* object : referenceInserts) reference.Insert(object, true);
    for (Object* object : removals) {
      if (object != pool[40]) reference.Remove(object);
    }
    EXPECT_EQ(batched.UpdateOrder(), reference.UpdateOrder()) << "round " << round;
    EXPECT_EQ(batched.RenderOrder(), reference.RenderOrder()) << "round " << round;
    EXPECT_TRUE(pool[31]->flags & Object::kInScene);
    EXPECT_EQ(pool[31]->GetDirtyBits() & Object::kDirtyFull, Object::kDirtyFull);
  }
}

TEST_F(ObjectListTest, BatchQueuesInsertsAndRemovals) {
  SceneObjectList list;
  SceneTestObject* kept = Make();
  SceneTestObject* fleeting = Make();
  list.Insert(kept, false);
  kept->ClearDirtyBits(~0u);
  kept->flags &= ~Object::kQueuedForUpdate;

  EXPECT_EQ(list.LockUpdates(true), 1u);
  EXPECT_EQ(list.LockUpdates(true), 2u);
  fleeting->ClearDirtyBits(~0u);
  list.Insert(fleeting, true);
  // Marked for the rebuild at once, listed only at the close.
  EXPECT_TRUE(fleeting->flags & Object::kQueuedForUpdate);
  EXPECT_EQ(fleeting->GetDirtyBits(), Object::kDirtyFull);
  EXPECT_EQ(list.Size(), 1u);
  list.Remove(fleeting);
  EXPECT_TRUE(list.QueuedInserts().empty());
  EXPECT_TRUE(list.QueuedRemovals().empty());
  // Removed and inserted again inside the batch: listed once afterwards.
  list.Remove(kept);
  list.Insert(kept, true);
  EXPECT_EQ(list.UpdateOrder(), Objects({kept}));
  EXPECT_EQ(list.LockUpdates(false), 1u);
  EXPECT_EQ(list.UpdateOrder(), Objects({kept}));
  EXPECT_EQ(list.LockUpdates(false), 0u);
  EXPECT_EQ(list.UpdateOrder(), Objects({kept}));
  EXPECT_EQ(list.RenderOrder(), Objects({kept}));
  EXPECT_TRUE(list.QueuedInserts().empty());
  EXPECT_TRUE(list.QueuedRemovals().empty());

  // A close without an open batch is a broken invariant, not a wrap-around.
  LogCapture log;
  EXPECT_EQ(list.LockUpdates(false), 0u);
  EXPECT_EQ(list.BatchDepth(), 0u);
  EXPECT_EQ(log.Count(), 1u);
  list.Remove(nullptr);
  list.Insert(nullptr, true);
  EXPECT_EQ(list.Size(), 1u);
}

TEST_F(ObjectListTest, NextPriorities) {
  SceneObjectList list;
  EXPECT_EQ(list.GetNextUpdatePriority(), 0x04000001u);
  EXPECT_EQ(list.GetNextRenderPriority(0x15000000), 0x15000001u);
  SceneTestObject* region = Make();
  region->updatePriority = 0x04000007;
  region->renderPriority = 0x15000003;
  list.Insert(region, false);
  SceneTestObject* other = Make();
  other->updatePriority = 0x05000009;
  list.Insert(other, false);
  EXPECT_EQ(list.GetNextUpdatePriority(), 0x04000008u);
  EXPECT_EQ(list.GetNextRenderPriority(0x15000000), 0x15000004u);
  region->updatePriority = 0x04FFFFFF;
  EXPECT_EQ(list.GetNextUpdatePriority(), 0x04FFFFFFu + 1);
  // A full class hands out its last value again instead of the next class's first.
  region->renderPriority = 0x15FFFFFE;
  EXPECT_EQ(list.GetNextRenderPriority(0x15000000), 0x15FFFFFFu);
  region->renderPriority = 0x15FFFFFF;
  EXPECT_EQ(list.GetNextRenderPriority(0x15000000), 0x15FFFFFFu);
  EXPECT_EQ(list.GetNextRenderPriority(0x16000000), 0x16000001u);
}

TEST_F(ObjectListTest, TransformMovesOnlyTopLevelObjects) {
  SceneObjectList list;
  SceneTestObject* group = Make();
  SceneTestObject* member = Make();
  SceneTestObject* orphan = Make();
  SceneTestObject* outside = Make();
  member->host = group;
  orphan->host = outside;  // its host is not in this list: it moves itself
  for (Object* o : {group, member, orphan}) list.Insert(o, false);
  list.TransformObjects({10, 0, -5});
  EXPECT_EQ(group->moved, (Point3{10, 0, -5}));
  EXPECT_EQ(member->moved, (Point3{}));
  EXPECT_EQ(orphan->moved, (Point3{10, 0, -5}));
}

TEST_F(ObjectListTest, MarqueeTakesWholeVisibleTopLevelObjects) {
  SceneObjectList list;
  RenderPass pass;
  const PixelRect rect{10, 10, 110, 60};
  struct Case {
    Box2 bounds;
    uint32_t flags;
    int32_t group;
    bool expected;
  } cases[] = {
      {{10, 10, 110, 60}, 0, -1, true},    // exactly the marquee (max is exclusive)
      {{10, 10, 111, 60}, 0, -1, false},   // one pixel too wide
      {{10.5f, 20, 50, 30}, 0, -1, true},  // truncated onto the edge
      {{9.5f, 20, 50, 30}, 0, -1, false},  // truncated outside
      {{5, 20, 50, 30}, 0, -1, false},     // only partly covered
      {{20, 20, 30, 30}, Object::kHidden, -1, false},
      {{20, 20, 30, 30}, Object::kLocked, -1, false},
      {{20, 20, 30, 30}, 0, 4, false},    // a group member
      {Box2{}, 0, -1, false},             // empty bounds
      {{NAN, 20, 30, 30}, 0, -1, false},  // not finite
      {{-3e30f, 20, 3e30f, 30}, 0, -1, false},
  };
  std::vector<Object*> expected;
  // 13 objects: a chunk of 8, one of 4 and one single test; every one must be seen.
  for (int copy = 0; copy < 2; ++copy) {
    for (const Case& c : cases) {
      if (list.Size() == 13) break;
      SceneTestObject* o = Make();
      o->planRect = c.bounds;
      o->flags |= c.flags;
      o->group.Index = c.group;
      list.Insert(o, false);
      if (c.expected) expected.push_back(o);
    }
  }
  ASSERT_EQ(list.Size(), 13u);
  std::vector<Object*> out;
  list.CollectObjectsInRect(pass, 0, rect, out);
  std::sort(out.begin(), out.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(out, expected);
  EXPECT_EQ(list.BatchDepth(), 0u);
}

// A group counts when some member that is not a group, nested ones included, is visible,
// unlocked and shown in the view.
TEST_F(ObjectListTest, MarqueeWantsAReachableGroupMember) {
  SceneObjectList list;
  RenderPass pass;
  SceneTestObject* plain = Make();
  plain->planRect = {20, 20, 30, 30};
  list.Insert(plain, false);
  struct Case {
    const char* name;
    uint32_t memberFlags;
    bool nested;
    bool expected;
  } cases[] = {
      {"visible member", 0, false, true},
      {"hidden member", Object::kHidden, false, false},
      {"locked member", Object::kLocked, false, false},
      {"visible member of a nested group", 0, true, true},
      {"hidden member of a nested group", Object::kHidden, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneTestObject* member = Make();
    member->flags |= c.memberFlags;
    member->planRect = {22, 22, 28, 28};
    Group* outer = MakeGroup();
    // The group's bounds take members that are in the scene.
    std::vector<Object*> added = {member, outer};
    if (c.nested) {
      Group* inner = MakeGroup();
      inner->members = {member->handle};
      inner->AttachMembers();
      outer->members = {inner->handle};
      added.push_back(inner);
    } else {
      outer->members = {member->handle};
    }
    outer->AttachMembers();
    for (Object* o : added) list.Insert(o, false);
    std::vector<Object*> out;
    list.CollectObjectsInRect(pass, 0, {0, 0, 100, 100}, out);
    std::sort(out.begin(), out.end());
    std::vector<Object*> expected = {plain};
    if (c.expected) expected.push_back(outer);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(out, expected);
    for (Object* o : added) list.Remove(o);
  }
}

TEST_F(ObjectListTest, SideBySideMarqueesShareNothing) {
  SceneObjectList list;
  for (int i = 0; i < 200; ++i) {
    SceneTestObject* o = Make();
    o->planRect = {float(i % 20) * 10, float(i / 20) * 10, float(i % 20) * 10 + 5,
                   float(i / 20) * 10 + 5};
    list.Insert(o, false);
  }
  std::vector<Object*> left;
  std::vector<Object*> right;
  RenderPass pass;
  std::thread other([&] { list.CollectObjectsInRect(pass, 0, {0, 0, 100, 200}, left); });
  list.CollectObjectsInRect(pass, 0, {100, 0, 200, 200}, right);
  other.join();
  EXPECT_EQ(left.size(), 100u);
  EXPECT_EQ(right.size(), 100u);
  EXPECT_EQ(list.BatchDepth(), 0u);
}

TEST_F(ObjectListTest, SubObjectMarqueeTakesSelectedObjectsOnly) {
  SceneObjectList list;
  RenderPass pass;
  SceneTestObject* selected = Make();
  SceneTestObject* other = Make();
  selected->subCount = 3;
  other->subCount = 3;
  selected->flags |= Object::kSelected;
  list.Insert(selected, false);
  list.Insert(other, false);
  const std::vector<Box2> rects = {{10, 10, 20, 20}, {90, 90, 120, 120}, {50, 50, 60, 60}};
  selected->subRects = rects;
  other->subRects = rects;
  std::vector<SubObjectEntry> out;
  list.CollectSubObjectsInRect(pass, 0, {0, 0, 100, 100}, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].object, selected);
  EXPECT_EQ(out[0].id, 1);
  EXPECT_EQ(out[1].id, 3);
  selected->flags |= Object::kLocked;
  out.clear();
  list.CollectSubObjectsInRect(pass, 0, {0, 0, 100, 100}, out);
  EXPECT_TRUE(out.empty());
}

TEST_F(ObjectListTest, ShapeHandlesOfVisibleEditableOutlines) {
  SceneObjectList list;
  SceneTestObject* outline = Make();
  SceneTestObject* selectedOutline = Make();
  SceneTestObject* lockedOutline = Make();
  SceneTestObject* plain = Make();
  for (SceneTestObject* o : {outline, selectedOutline, lockedOutline}) o->editableOutline = true;
  selectedOutline->flags |= Object::kSelected;
  lockedOutline->flags |= Object::kLocked | Object::kSelected;
  for (Object* o : {outline, selectedOutline, lockedOutline, plain}) list.Insert(o, false);
  std::vector<Object*> drawn;
  list.DrawShapeHandles(0, false, [&](Object& o) { drawn.push_back(&o); });
  std::sort(drawn.begin(), drawn.end());
  std::vector<Object*> expected{outline, selectedOutline};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(drawn, expected);
  drawn.clear();
  list.DrawShapeHandles(0, true, [&](Object& o) { drawn.push_back(&o); });
  EXPECT_EQ(drawn, Objects({selectedOutline}));
}

}  // namespace
}  // namespace caldrix::test
