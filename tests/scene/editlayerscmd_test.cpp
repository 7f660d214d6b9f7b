/*
 * Checks that EditLayersCmd turns an edited layer table into one undoable step. The tests copy the
 * scene's layers, give them ids, change the copy and pass it on with the original id list. A layer
 * is deleted by leaving it out of the copy, which takes its objects and their attachments out of
 * the scene. Who owns those objects depends on whether the command is done or undone when the undo
 * list is cleared.
 */
#include "scene/commands/editlayerscmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;

// A design with layers "Vrstva 1", "Dům", "Zahrada"; the dialog numbers them 1, 2, 3.
class EditLayersCmdTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    scene->layers.AddLayer("Dům");
    scene->layers.AddLayer("Zahrada");
  }
  // The dialog's table: the scene's layers with their ids, then `edit` applied.
  std::vector<Layer> Dialog() {
    std::vector<Layer> layers = scene->layers.layers;
    // An id is the position plus one and travels with the layer. After the element at index 1 is
    // erased the ids left are 1 and 3, which shows a deletion, not a rename.
    for (size_t i = 0; i < layers.size(); ++i) layers[i].id = static_cast<int32_t>(i) + 1;
    return layers;
  }
  // Must list the ids that Dialog() gives out, so another layer added in SetUp needs another id
  // here.
  const std::vector<int32_t> ids{1, 2, 3};
};

TEST_F(EditLayersCmdTest, NoChangeBuildsNothingEvenWhenOnlyCaseDiffers) {
  std::vector<Layer> layers = Dialog();
  layers[1].name = "DŮM";
  EditLayersCmd command(*scene, layers, 0, ids);
  EXPECT_TRUE(command.unchanged());
  EXPECT_FALSE(scene->modified);
  layers[1].name = "Garáž";
  EXPECT_FALSE(EditLayersCmd(*scene, layers, 0, ids).unchanged());
  // The table is untouched here; a third argument of 2 instead of 0 is enough to count as a
  // change.
  EXPECT_FALSE(EditLayersCmd(*scene, Dialog(), 2, ids).unchanged());
}

TEST_F(EditLayersCmdTest, DeletingALayerTakesItsObjectsAndWhatIsAttachedToThem) {
  Thing* wall = Add("wall", kFenceTypeId);
  wall->SetLayer(1);
  Thing* door = Add("door", kDoorTypeId);
  door->SetLayer(0);  // its own layer survives, but its host goes
  Thing* accent = Add("accent", kAccentTypeId);
  accent->flags |= Object::kSystemObject;  // not layered at all
  wall->attached = {door, accent};
  Thing* tree = Add("tree");
  tree->SetLayer(2);
  Select({wall, tree});
  std::vector<Layer> layers = Dialog();
  layers.erase(layers.begin() + 1);
  // The handles are saved now so that the checks after Clear can ask the table without going
  // through the object pointers.
  const ObjectRef wallRef = wall->handle, doorRef = door->handle, accentRef = accent->handle;

  CheckUndoRedo({[&] { Execute(std::make_unique<EditLayersCmd>(*scene, layers, 0, ids)); }});
  EXPECT_THAT(InScene(), UnorderedElementsAre(tree));
  // With the layer at index 1 gone, the tree's layer 2 closes up to 1.
  EXPECT_EQ(tree->layer, 1);  // renumbered
  EXPECT_EQ(scene->layers.Count(), 2);

  undo.Undo();
  EXPECT_THAT(InScene(), UnorderedElementsAre(wall, door, accent, tree));
  EXPECT_EQ(wall->layer, 1);
  EXPECT_EQ(door->layer, 0);
  EXPECT_EQ(tree->layer, 2);
  EXPECT_EQ(table.ResolveObject(wallRef), wall);  // the same handles

  undo.Redo();
  undo.Clear();  // done: the removed objects go at the next frame, once each
  EXPECT_EQ(table.ResolveObject(wallRef), nullptr);
  EXPECT_EQ(table.ResolveObject(doorRef), nullptr);
  EXPECT_EQ(table.ResolveObject(accentRef), nullptr);
  EXPECT_EQ(table.PendingDeletes(), 3u);
}

TEST_F(EditLayersCmdTest, HidingALayerDeselectsItsObjects) {
  Thing* a = Add("a");
  a->SetLayer(2);
  Thing* b = Add("b");
  Select({a, b});
  std::vector<Layer> layers = Dialog();
  layers[2].hidden = true;
  CheckUndoRedo({[&] { Execute(std::make_unique<EditLayersCmd>(*scene, layers, 0, ids)); }});
  EXPECT_THAT(Selection(), UnorderedElementsAre(b));
  EXPECT_GT(env.snowMapInvalidations, 0);
}

TEST_F(EditLayersCmdTest, UndoneEditOwnsNothing) {
  Thing* a = Add("a");
  a->SetLayer(1);
  std::vector<Layer> layers = Dialog();
  layers.erase(layers.begin() + 1);
  Execute(std::make_unique<EditLayersCmd>(*scene, layers, 0, ids));
  undo.Undo();
  // The command is dropped while undone, when the scene holds the object again. Queueing it for
  // deletion here would destroy an object still in use.
  undo.Clear();
  EXPECT_EQ(table.PendingDeletes(), 0u);
  EXPECT_TRUE(Contains(a));
}

}  // namespace
}  // namespace caldrix::test
