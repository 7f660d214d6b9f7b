/*
 * Runs the paste command through do, undo and redo and checks what it leaves in the scene: layers,
 * selection, transforms, layer flags and messages to the user. Pasted objects arrive with layer
 * numbers from a source table, which the command turns into scene layers by name. Without such a
 * table they go to the current layer. Undo must put back the earlier state, and redo must reach
 * the pasted state again without moving objects a second time.
 */
#include "scene/commands/pastecmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"
#include "scene/commands/deleteobjectscmd.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;
using PasteCmdTest = CommandTest;

// The position of a name in the list is the layer number that pasted objects use to refer to it.
LayerTable SourceLayers(const std::vector<std::string>& names) {
  LayerTable table;
  for (const std::string& name : names) table.AddLayer(name);
  return table;
}

// Source numbers 0, 1 and 7 end up as scene layers 0, 1 and 2: the first name matches an existing
// layer, the second is created, and 7 lies outside the table and gets a created layer with an
// empty name. One layer thus becomes three.
TEST_F(PasteCmdTest, LayersNamedBySourceAreFoundOrCreatedWhileDone) {
  Thing* old = Add("old");
  Select({old});
  const LayerTable source = SourceLayers({"VRSTVA 1", "Cesty"});
  Thing* onFirst = New("first");
  onFirst->layer = 0;  // "VRSTVA 1": the scene's "Vrstva 1", case ignored
  Thing* onPaths = New("paths");
  onPaths->layer = 1;  // "Cesty": new
  Thing* outside = New("outside");
  outside->layer = 7;  // no such source layer: the layer with the empty name
  // Execute takes over the command, so this plain pointer is good for as long as the undo history
  // keeps it. It is last read before the undone paste is dropped.
  PasteCmd* paste = nullptr;
  CheckUndoRedo({[&] {
    auto command = std::make_unique<PasteCmd>(*scene, Selection(),
                                              std::vector<Object*>{onFirst, onPaths, outside},
                                              &source, nullptr, PasteCmd::kPasteStringId);
    paste = command.get();
    // Building the command leaves the layers as they were.
    EXPECT_EQ(scene->layers.Count(), 1);
    Execute(std::move(command));
  }});
  EXPECT_EQ(paste->newLayerNames(), (std::vector<std::string>{"Cesty", ""}));
  EXPECT_EQ(scene->layers.Count(), 3);
  EXPECT_EQ(scene->layers.layers[1].name, "Cesty");
  EXPECT_EQ(onFirst->layer, 0);
  EXPECT_EQ(onPaths->layer, 1);
  EXPECT_EQ(outside->layer, 2);
  EXPECT_THAT(Selection(), UnorderedElementsAre(onFirst, onPaths, outside));
  EXPECT_EQ(host.tools, (std::vector<int32_t>{5, 5, 5}));  // do, undo, redo
  // Undo removes both created layers and selects again what was selected before the paste.
  undo.Undo();
  EXPECT_EQ(scene->layers.Count(), 1);
  EXPECT_THAT(Selection(), UnorderedElementsAre(old));
  // Dropped undone: the pasted objects go.
  const ObjectRef pastedRef = onPaths->handle;
  // Running a new command after an undo discards the paste that could have been redone, and its
  // three objects go with it. The check uses a handle taken beforehand, since the object pointers
  // must not be followed any more. The object deleted here is not among the three pending.
  Execute(DeleteObjectsCmd::FromSelection(*scene, 6046));
  EXPECT_EQ(table.ResolveObject(pastedRef), nullptr);
  EXPECT_EQ(table.PendingDeletes(), 3u);
}

// The object arrives with layer 0, but with no table to give that number a meaning it takes the
// current layer, 1.
TEST_F(PasteCmdTest, WithoutSourceLayersObjectsGoToTheCurrentLayer) {
  scene->layers.AddLayer("B");
  scene->layers.current = 1;
  Thing* a = New("a");
  a->layer = 0;
  Execute(std::make_unique<PasteCmd>(*scene, Selection(), std::vector<Object*>{a}, nullptr, nullptr,
                                     PasteCmd::kPasteStringId));
  EXPECT_EQ(a->layer, 1);
  EXPECT_TRUE(env.messages.empty());
}

// The door's host is pasted along with it, so moving the door as well would shift it twice. The
// accent's host was already in the scene and does not move, so the accent needs the transform
// itself.
TEST_F(PasteCmdTest, TransformIsAppliedOnceAndAttachedObjectsFollowTheirHost) {
  Thing* wall = New("wall", kFenceTypeId);
  Thing* door = New("door", kDoorTypeId);
  door->host = wall;
  Thing* accent = New("accent", kAccentTypeId);
  Thing* foreignHost = Add("foreign");
  accent->host = foreignHost;
  Matrix move;
  move.TranslateXYZ(100, 0, 0);
  Execute(std::make_unique<PasteCmd>(*scene, Selection(), std::vector<Object*>{wall, door, accent},
                                     nullptr, &move, PasteCmd::kPlacedPasteStringId));
  EXPECT_EQ(wall->transforms, 1);
  EXPECT_EQ(door->transforms, 0);  // moves with the wall
  EXPECT_EQ(accent->transforms, 1);
  EXPECT_FLOAT_EQ(wall->box.minX, 100);
  // Redo puts the objects back where they already were. Applying the matrix again would leave the
  // wall at 200 instead of 100.
  undo.Undo();
  undo.Redo();
  EXPECT_EQ(wall->transforms, 1);
  EXPECT_FLOAT_EQ(wall->box.minX, 100);
}

// Undo gives every layer back exactly the flags it had before the paste.
TEST_F(PasteCmdTest, BlockedLayersAreOpenedWhileDoneAndTheUserIsTold) {
  struct Case {
    const char* name;
    bool hidden;
    bool locked;
    bool disableInactive;
    bool toldTheUser;
  } cases[] = {
      {"hidden", true, false, false, true},
      {"locked", false, true, false, true},
      {"hidden and locked", true, true, false, true},
      {"inactive while inactive layers are blocked", false, false, true, true},
      {"hidden and inactive", true, false, true, true},
      {"locked and inactive", false, true, true, true},
      {"open", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The paste of the previous case is still in the history, so it is cleared before the layers
    // it worked on are reset.
    undo.Clear();
    env.messages.clear();
    scene->layers.Reset();
    scene->layers.AddLayer("Jiná");
    Layer& target = scene->layers.layers[1];
    target.hidden = c.hidden;
    target.locked = c.locked;
    // The target is layer 1, which is not the current one, so this setting blocks it even when it
    // is neither hidden nor locked.
    scene->disableInactiveLayers = c.disableInactive;
    const LayerTable source = SourceLayers({"Jiná"});
    Thing* a = New("a");
    a->layer = 0;
    Execute(std::make_unique<PasteCmd>(*scene, Selection(), std::vector<Object*>{a}, &source,
                                       nullptr, PasteCmd::kPasteStringId));
    // A layer blocked for two reasons still gives one message, and an open layer gives none.
    EXPECT_EQ(env.messages, c.toldTheUser ? std::vector<int32_t>{7063} : std::vector<int32_t>{});
    EXPECT_FALSE(scene->layers.layers[1].hidden);
    EXPECT_FALSE(scene->layers.layers[1].locked);
    // The flags must return as they were, not simply both set: a layer that was hidden but
    // unlocked comes back hidden and unlocked.
    undo.Undo();
    EXPECT_EQ(scene->layers.layers[1].hidden, c.hidden);
    EXPECT_EQ(scene->layers.layers[1].locked, c.locked);
    undo.Redo();
    EXPECT_FALSE(scene->layers.layers[1].locked);
  }
}

// Both obstacles apply here, a locked layer and a type filter that names plants. The single
// message is 7064, not the 7063 of blocked layers, and the filter ends up empty.
TEST_F(PasteCmdTest, RestrictedKindWinsOverBlockedLayerInTheMessage) {
  scene->layers.layers[0].locked = true;
  scene->Objects().typeFilter = {static_cast<uint32_t>(kPlantTypeId) | 0x10000};
  Execute(std::make_unique<PasteCmd>(*scene, Selection(), std::vector<Object*>{New("a")}, nullptr,
                                     nullptr, PasteCmd::kPasteStringId));
  EXPECT_EQ(env.messages, (std::vector<int32_t>{7064}));
  EXPECT_TRUE(scene->Objects().typeFilter.empty());
}

}  // namespace
}  // namespace caldrix::test
