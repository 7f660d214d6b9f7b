/*
 * Checks the commands that add an object to the scene or put it in place of others, through do,
 * undo and redo. Apart from membership and selection, the tests follow what a command changes on
 * the way, namely the current layer, the filter of hidden and locked kinds, and the modified flag.
 * They also pin down which objects are given up once a command can no longer be undone or redone,
 * looking them up by handles taken beforehand.
 */
#include "scene/commands/addobjectcmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using AddObjectCmdTest = CommandTest;

// Two objects are selected first, so the test can tell that adding replaces the selection instead
// of extending it and that Undo brings back both.
TEST_F(AddObjectCmdTest, AddsAsTheOnlySelectionAndUndoRestoresThePrevious) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  Select({a, b});
  Thing* added = New("new");
  Execute(std::make_unique<AddObjectCmd>(*scene, Selection(), added, 6046));
  EXPECT_TRUE(Contains(added));
  EXPECT_EQ(Selection(), (std::vector<Object*>{added}));
  EXPECT_TRUE(scene->modified);

  undo.Undo();
  EXPECT_FALSE(Contains(added));
  EXPECT_THAT(Selection(), ::testing::UnorderedElementsAre(a, b));
  EXPECT_FALSE(scene->modified);
  EXPECT_EQ(host.tools, (std::vector<int32_t>{5}));

  undo.Redo();
  EXPECT_TRUE(Contains(added));
  EXPECT_EQ(Selection(), (std::vector<Object*>{added}));
}

TEST_F(AddObjectCmdTest, NewObjectGoesToTheCurrentLayerAndOpensIt) {
  scene->layers.AddLayer("Zahrada");
  scene->layers.current = 1;
  scene->layers.layers[1].hidden = true;
  scene->layers.layers[1].locked = true;
  Thing* added = New("new");
  Execute(std::make_unique<AddObjectCmd>(*scene, Selection(), added, 0));
  // An object on a hidden or locked layer could not be seen or edited, so the command opens the
  // layer and says so once. Redo opens it again without a second message, which is why the count
  // stays at 1.
  EXPECT_EQ(env.messages, (std::vector<int32_t>{7063}));
  EXPECT_EQ(added->layer, 1);
  EXPECT_FALSE(scene->layers.layers[1].hidden);
  EXPECT_FALSE(scene->layers.layers[1].locked);
  undo.Undo();
  EXPECT_TRUE(scene->layers.layers[1].hidden);
  EXPECT_TRUE(scene->layers.layers[1].locked);
  undo.Redo();
  EXPECT_FALSE(scene->layers.layers[1].hidden);
  EXPECT_EQ(env.messages.size(), 1u);
}

TEST_F(AddObjectCmdTest, HiddenKindIsShownByDoAndHiddenAgainByUndo) {
  // A filter entry holds the kind's id in its low bits, with 0x10000 for hidden and 0x20000 for
  // locked.
  const uint32_t fenceHidden = static_cast<uint32_t>(kFenceTypeId) | 0x10000;
  const uint32_t plantLocked = static_cast<uint32_t>(kPlantTypeId) | 0x20000;
  scene->Objects().typeFilter = {plantLocked, fenceHidden};
  Execute(std::make_unique<AddObjectCmd>(*scene, Selection(), New("fence", kFenceTypeId), 0));
  EXPECT_EQ(env.messages, (std::vector<int32_t>{7064}));
  // Only the entry of the added kind goes; the plant's lock stays, and Undo restores the list in
  // its old order.
  EXPECT_EQ(scene->Objects().typeFilter, (std::vector<uint32_t>{plantLocked}));
  undo.Undo();
  EXPECT_EQ(scene->Objects().typeFilter, (std::vector<uint32_t>{plantLocked, fenceHidden}));
  undo.Redo();
  EXPECT_EQ(scene->Objects().typeFilter, (std::vector<uint32_t>{plantLocked}));
  EXPECT_EQ(env.messages.size(), 1u);
  // A kind whose entry neither hides nor locks gives no message.
  scene->Objects().typeFilter = {static_cast<uint32_t>(kPathTypeId)};
  Execute(std::make_unique<AddObjectCmd>(*scene, Selection(), New("path", kPathTypeId), 0));
  EXPECT_EQ(env.messages.size(), 1u);
  EXPECT_TRUE(scene->Objects().typeFilter.empty());
}

TEST_F(AddObjectCmdTest, UndoneAdditionIsDeletedWhenANewCommandIsExecuted) {
  Thing* added = New("new");
  // The handle is taken while the object exists, because the pointer must not be used once the
  // command has given the object up.
  const ObjectRef ref = added->handle;
  Execute(std::make_unique<AddObjectCmd>(*scene, Selection(), added, 0));
  undo.Undo();
  EXPECT_EQ(table.ResolveObject(ref), added);
  // Until now the object was kept for a Redo. The new command discards that possibility, and the
  // object with it: the handle finds nothing, and the deletion is queued in the table.
  Execute(std::make_unique<AddObjectCmd>(*scene, Selection(), New("other"), 0));
  EXPECT_EQ(table.ResolveObject(ref), nullptr);
  EXPECT_EQ(table.PendingDeletes(), 1u);
}

TEST_F(AddObjectCmdTest, ReplaceTakesTheReplacedAndTheirAttachedObjectsOut) {
  Thing* wall = Add("wall", kFenceTypeId);
  Thing* door = Add("door", kDoorTypeId);
  wall->attached = {door};
  Select({wall});
  Thing* model = New("model");
  const ObjectRef modelRef = model->handle, wallRef = wall->handle, doorRef = door->handle;
  // CheckUndoRedo leaves the command done, as the checks that follow rely on. The door was not
  // among the replaced objects but goes along because it is attached to the wall.
  CheckUndoRedo({[&] {
    Execute(std::make_unique<ReplaceObjectsCmd>(*scene, Selection(), model,
                                                std::vector<Object*>{wall}, 1056));
  }});
  EXPECT_FALSE(Contains(wall));
  EXPECT_FALSE(Contains(door));
  EXPECT_EQ(Selection(), (std::vector<Object*>{model}));
  // Cleared while done: the replaced objects go, the new one stays.
  undo.Clear();
  EXPECT_EQ(table.ResolveObject(wallRef), nullptr);
  EXPECT_EQ(table.ResolveObject(doorRef), nullptr);
  EXPECT_EQ(table.ResolveObject(modelRef), model);
}

TEST_F(AddObjectCmdTest, UndoneReplacementGivesUpOnlyTheNewObject) {
  Thing* wall = Add("wall", kFenceTypeId);
  Thing* model = New("model");
  const ObjectRef modelRef = model->handle, wallRef = wall->handle;
  Execute(std::make_unique<ReplaceObjectsCmd>(*scene, Selection(), model,
                                              std::vector<Object*>{wall}, 1056));
  undo.Undo();
  // With the command undone, the wall is back in the scene and the model is the one no longer
  // needed. Which side is given up thus depends on the state at the time of clearing.
  undo.Clear();
  EXPECT_EQ(table.ResolveObject(modelRef), nullptr);
  EXPECT_EQ(table.ResolveObject(wallRef), wall);
  EXPECT_TRUE(Contains(wall));
}

}  // namespace
}  // namespace caldrix::test
