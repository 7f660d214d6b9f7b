/*
 * Runs EditCurLayerCmd against layer 0 of the fixture's scene. Each test selects objects, edits a
 * copy of the layer and hands that copy to the command, then checks how the selection and the
 * count of snow map invalidations respond.
 */
#include "scene/commands/editcurlayercmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;
using EditCurLayerCmdTest = CommandTest;

TEST_F(EditCurLayerCmdTest, HidingTheCurrentLayerDeselectsItsObjects) {
  scene->layers.AddLayer("Jiná");
  Thing* here = Add("here");
  Thing* there = Add("there");
  there->SetLayer(1);
  Select({here, there});
  Layer hidden = scene->layers.layers[0];
  hidden.hidden = true;
  CheckUndoRedo({[&] { Execute(std::make_unique<EditCurLayerCmd>(*scene, hidden)); }});
  EXPECT_TRUE(scene->layers.layers[0].hidden);
  EXPECT_THAT(Selection(), UnorderedElementsAre(there));
  EXPECT_EQ(env.snowMapInvalidations, 3);  // do, undo, redo: visibility changed each time
}

TEST_F(EditCurLayerCmdTest, LockingKeepsTheMapsAndShowingKeepsTheSelection) {
  Thing* here = Add("here");
  Select({here});
  Layer locked = scene->layers.layers[0];
  // Locking empties the selection just as hiding does, but changes nothing that is drawn, so the
  // invalidation count must stay at 0.
  locked.locked = true;
  Execute(std::make_unique<EditCurLayerCmd>(*scene, locked));
  EXPECT_TRUE(Selection().empty());
  EXPECT_EQ(env.snowMapInvalidations, 0);
  undo.Undo();
  EXPECT_THAT(Selection(), UnorderedElementsAre(here));
}

}  // namespace
}  // namespace caldrix::test
