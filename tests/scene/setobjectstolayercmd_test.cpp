/*
 * Exercises moving the selected objects to another layer through an undoable command. Each test
 * adds objects on layer 0, selects them and lets FromSelection build the command for a target
 * layer. The layer's state then decides whether the selection survives and whether the snow map is
 * invalidated.
 */
#include "scene/commands/setobjectstolayercmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;

class SetObjectsToLayerCmdTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    scene->layers.AddLayer("Viditelná");
    scene->layers.AddLayer("Skrytá");
    // The first added layer takes index 1, since layer 0 already exists; the tests pass these
    // indices as targets.
    scene->layers.layers[2].hidden = true;
    scene->layers.AddLayer("Zamčená");
    scene->layers.layers[3].locked = true;
  }
};

TEST_F(SetObjectsToLayerCmdTest, OnlyMovesBetweenVisibleAndHiddenRebuildTheMaps) {
  Thing* a = Add("a");
  Select({a});
  CheckUndoRedo({[&] { Execute(SetObjectsToLayerCmd::FromSelection(*scene, 1)); }});
  EXPECT_EQ(a->layer, 1);
  EXPECT_EQ(env.snowMapInvalidations, 0);
  Execute(SetObjectsToLayerCmd::FromSelection(*scene, 2));
  EXPECT_EQ(env.snowMapInvalidations, 1);
  EXPECT_TRUE(Selection().empty());  // a hidden layer blocks selection
  // Only the move to layer 2 is taken back, so the object returns to layer 1, not 0.
  undo.Undo();
  EXPECT_EQ(a->layer, 1);
  EXPECT_THAT(Selection(), UnorderedElementsAre(a));
}

TEST_F(SetObjectsToLayerCmdTest, LockedTargetEmptiesTheSelectionUntilUndone) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  Thing* system = Add("system");
  // A system object stays behind although it is selected with the others.
  system->flags |= Object::kSystemObject;
  Select({a, b, system});
  CheckUndoRedo({[&] { Execute(SetObjectsToLayerCmd::FromSelection(*scene, 3)); }});
  EXPECT_TRUE(Selection().empty());
  EXPECT_EQ(a->layer, 3);
  EXPECT_EQ(system->layer, 0);
}

TEST_F(SetObjectsToLayerCmdTest, NothingToMoveBuildsNothing) {
  Thing* a = Add("a");
  // Already on the target layer, so the selection holds nothing to move.
  a->SetLayer(1);
  Select({a});
  EXPECT_EQ(SetObjectsToLayerCmd::FromSelection(*scene, 1), nullptr);
  Select({});
  EXPECT_EQ(SetObjectsToLayerCmd::FromSelection(*scene, 0), nullptr);
}

}  // namespace
}  // namespace caldrix::test
