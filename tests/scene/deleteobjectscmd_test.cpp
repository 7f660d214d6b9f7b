#include "scene/commands/deleteobjectscmd.h"

#include <gmock/gmock.h>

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
