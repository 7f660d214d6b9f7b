#include "scene/commands/deleteobjectscmd.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;
using DeleteObjectsCmdTest = CommandTest;

TEST_F(DeleteObjectsCmdTest, DeletingAWallTakesItsDoorAlong) {
  Thing* wall = Add("wall", kFenceTypeId);
  Thing* door = Add("door", kDoorTypeId);
  Thing* other = Add("other");
  wall->attached = {door};
  Select({wall});
  CheckUndoRedo({[&] { Execute(DeleteObjectsCmd::FromSelection(*scene, 6046)); }});
  EXPECT_THAT(InScene(), UnorderedElementsAre(other));

  // Undone, then another command: the deletion is dropped undone and deletes nothing.
  undo.Undo();
  EXPECT_THAT(Selection(), UnorderedElementsAre(wall));
  Select({other});
  Execute(DeleteObjectsCmd::FromSelection(*scene, 6046));
  EXPECT_EQ(table.PendingDeletes(), 0u);
  EXPECT_TRUE(Contains(wall));
  EXPECT_TRUE(Contains(door));
  // Cleared while done: the deleted object goes to deferred deletion once.
  const ObjectRef otherRef = other->handle;
  undo.Clear();
  EXPECT_EQ(table.ResolveObject(otherRef), nullptr);
  EXPECT_EQ(table.PendingDeletes(), 1u);
}

TEST_F(DeleteObjectsCmdTest, ListsEveryObjectOnceAndSkipsSystemObjects) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  Thing* system = Add("system");
  system->flags |= Object::kSystemObject;
  a->attached = {b};
  b->attached = {a};
  Select({a, b, system});
  std::unique_ptr<DeleteObjectsCmd> command = DeleteObjectsCmd::FromSelection(*scene, 6046);
  ASSERT_TRUE(command);
  EXPECT_THAT(command->objects(), UnorderedElementsAre(a, b));
}

// A list given with repeats and nulls: each object once, in the order given. Many deleted at
// once leave both orders of the scene together (their removal runs in one pass), and the undo
// brings them all back.
TEST_F(DeleteObjectsCmdTest, DeletingManyTakesEachOutOfBothOrdersOnce) {
  std::vector<Object*> all;
  for (int i = 0; i < 30; ++i) all.push_back(Add("t" + std::to_string(i)));
  std::vector<Object*> asked;
  for (int i = 0; i < 30; i += 3) asked.push_back(all[static_cast<size_t>(i)]);
  std::vector<Object*> given = asked;
  given.push_back(nullptr);
  given.insert(given.end(), asked.rbegin(), asked.rend());
  auto command = std::make_unique<DeleteObjectsCmd>(*scene, 6046, given);
  EXPECT_EQ(command->objects(), asked);
  Execute(std::move(command));
  std::vector<Object*> kept;
  for (Object* object : all) {
    if (std::find(asked.begin(), asked.end(), object) == asked.end()) kept.push_back(object);
  }
  EXPECT_THAT(InScene(), ::testing::UnorderedElementsAreArray(kept));
  EXPECT_THAT(scene->Objects().RenderOrder(), ::testing::UnorderedElementsAreArray(kept));
  undo.Undo();
  EXPECT_THAT(InScene(), ::testing::UnorderedElementsAreArray(all));
  EXPECT_THAT(scene->Objects().RenderOrder(), ::testing::UnorderedElementsAreArray(all));
}

// `order` with `objects` inserted one at a time, each in front of the first object of equal or
// higher priority: where a single insert puts an object.
template <typename Priority>
std::vector<Object*> InsertedOneByOne(std::vector<Object*> order,
                                      const std::vector<Object*>& objects, Priority priority) {
  for (Object* object : objects) {
    auto at = std::find_if(order.begin(), order.end(),
                           [&](Object* o) { return priority(o) >= priority(object); });
    order.insert(at, object);
  }
  return order;
}

// The undo of deleting many objects of a few priorities among others that stay: both orders of
// the scene take them back in one merge (the order's version moves once, where an insert each
// would move it for every object), putting each where inserting them one by one would.
TEST_F(DeleteObjectsCmdTest, UndoingADeletionOfManyRestoresBothOrdersInOneMerge) {
  std::vector<Object*> deleted;
  for (int i = 0; i < 40; ++i) {
    Thing* thing = Add("t" + std::to_string(i));
    thing->updatePriority = 0x20000000u + static_cast<uint32_t>(i % 3);
    thing->renderPriority = 0x15000000u + static_cast<uint32_t>(i % 4);
    if (i % 4 != 1) deleted.push_back(thing);
  }
  scene->Objects().SortUpdateOrder();
  scene->Objects().SortRenderOrder();
  Execute(std::make_unique<DeleteObjectsCmd>(*scene, 6046, deleted));
  const std::vector<Object*> updateExpected = InsertedOneByOne(
      scene->Objects().UpdateOrder(), deleted, [](Object* o) { return o->GetUpdatePriority(); });
  const std::vector<Object*> renderExpected = InsertedOneByOne(
      scene->Objects().RenderOrder(), deleted, [](Object* o) { return o->GetRenderPriority(); });
  const uint64_t version = scene->Objects().UpdateOrderVersion();
  undo.Undo();
  EXPECT_EQ(scene->Objects().UpdateOrderVersion(), version + 1);
  EXPECT_EQ(scene->Objects().UpdateOrder(), updateExpected);
  EXPECT_EQ(scene->Objects().RenderOrder(), renderExpected);
  for (Object* object : deleted) {
    EXPECT_TRUE(object->flags & Object::kInScene);
    EXPECT_FALSE(object->flags & Object::kRemovedFromScene);
  }
}

TEST_F(DeleteObjectsCmdTest, NothingSelectedBuildsNothing) {
  Add("a");
  EXPECT_EQ(DeleteObjectsCmd::FromSelection(*scene, 6046), nullptr);
  scene->DeleteSelection();
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_FALSE(scene->modified);
}

TEST_F(DeleteObjectsCmdTest, CutKeepsItsOwnNameAndTheSceneDeleteFilesACommand) {
  Thing* a = Add("a");
  Select({a});
  Execute(DeleteObjectsCmd::FromSelection(*scene, DeleteObjectsCmd::kCutStringId));
  EXPECT_EQ(undo.UndoMenuText(), "&Zpět Vyjmout\tCtrl+Z");
  undo.Undo();
  scene->DeleteSelection();
  EXPECT_EQ(undo.UndoMenuText(), "&Zpět Vymazat\tCtrl+Z");
  EXPECT_FALSE(Contains(a));
  undo.Undo();
  EXPECT_TRUE(Contains(a));
}

}  // namespace
}  // namespace caldrix::test
