/*
 * Checks the layer commands against a small scene with an undo stack: selecting a layer's objects,
 * preparing the layer menu, running its commands and finding the move-to-layer submenu. Every case
 * starts with two layers, index 0 from the base scene and index 1 named Zahrada. Commands act on
 * the scene's current layer or on its selection, and the undo index shows whether anything was
 * filed.
 */
#include "ui/layercommands.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "layerscene.h"
#include "platform/menu.h"
#include "ui/resourcefile.h"
#include "ui/windowutils.h"

namespace caldrix {
namespace {

using test::Thing;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Adds the second layer after the base has built the scene, because the new layer goes into that
// scene's list.
class LayerCommandsTest : public test::LayerSceneTest {
 protected:
  void SetUp() override {
    LayerSceneTest::SetUp();
    scene->layers.AddLayer("Zahrada");
  }
  // The resource is a bar whose first popup holds the commands, so the tests work on that popup.
  platform::Menu LayerMenu() {
    return platform::Menu(LoadMenuResource(layercmd::kLayerMenu)).SubMenu(0);
  }
};

TEST_F(LayerCommandsTest, SelectingALayersObjectsSkipsLockedOnesAndUndoesAsOneStep) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  Thing* locked = Add("locked");
  Thing* other = Add("other");
  for (Thing* t : {a, b, locked}) t->SetLayer(1);
  other->SetLayer(0);
  locked->flags |= Object::kLocked;
  scene->layers.current = 1;
  Select({other});
  // Layer 1 holds a, b and the locked object. The new selection replaces the old one, and a
  // message naming the layer is shown.
  SelectLayerObjects(*scene);
  EXPECT_THAT(Selection(), UnorderedElementsAre(a, b));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, MessageKind::kInformation);
  EXPECT_NE(shown[0].text.find("(Zahrada)"), std::string::npos);
  // A single undo must bring back the former selection, so the whole replacement counts as one
  // step.
  ASSERT_TRUE(undo.Undo());
  EXPECT_THAT(Selection(), ElementsAre(other));
}

TEST_F(LayerCommandsTest, TheLayerMenuShowsTheCountAndWhatApplies) {
  Thing* tree = Add("tree");
  tree->SetLayer(1);
  Thing* shrub = Add("shrub");
  shrub->SetLayer(0);
  platform::Menu menu = LayerMenu();
  ASSERT_FALSE(menu.IsNull());

  // Only shrub lies in layer 0, the current one, hence a count of 1; with nothing selected there
  // is nothing to move.
  PrepareLayerMenu(menu, *scene);
  EXPECT_EQ(menu.Text(layercmd::kLayerInfo), "Aktuální vrstva obsahuje 1 objekt");
  EXPECT_FALSE(menu.IsEnabled(layercmd::kLayerInfo));
  EXPECT_TRUE(menu.IsEnabled(layercmd::kSelectLayerObjects));
  EXPECT_FALSE(menu.IsEnabled(layercmd::kMoveToCurrentLayer));

  Select({tree});
  // The menu is prepared again on the same object, so checks and enabled states must follow the
  // scene and not the earlier call.
  scene->layers.layers[0].locked = true;
  scene->disableInactiveLayers = true;
  PrepareLayerMenu(menu, *scene);
  EXPECT_TRUE(menu.IsEnabled(layercmd::kMoveToCurrentLayer));
  EXPECT_TRUE(menu.IsChecked(layercmd::kLockLayer));
  EXPECT_FALSE(menu.IsChecked(layercmd::kHideLayer));
  EXPECT_FALSE(menu.IsEnabled(layercmd::kSelectLayerObjects));
  EXPECT_TRUE(menu.IsChecked(layercmd::kBlockInactiveLayers));
}

TEST_F(LayerCommandsTest, MenuCommandsFileUndoableCommands) {
  Thing* tree = Add("tree");
  Select({tree});
  CheckUndoRedo({
      // The submenu lists the layers as the bar does: Vrstva 1, Zahrada.
      [&] {
        // The offset from the first id is a position in the given list, not a layer index:
        // position 1 of {0, 1} names layer 1.
        ASSERT_TRUE(RunLayerCommand(*scene, layercmd::kFirstMoveToLayer + 1, {0, 1}));
      },
      [&] { ASSERT_TRUE(RunLayerCommand(*scene, layercmd::kHideLayer, {})); },
      [&] { ASSERT_TRUE(RunLayerCommand(*scene, layercmd::kLockLayer, {})); },
  });
  EXPECT_TRUE(scene->layers.layers[0].hidden);
  EXPECT_TRUE(scene->layers.layers[0].locked);
  EXPECT_EQ(tree->layer, 1);
}

TEST_F(LayerCommandsTest, CommandsThatChangeNothingFileNothing) {
  Thing* tree = Add("tree");
  Select({tree});
  EXPECT_TRUE(RunLayerCommand(*scene, layercmd::kMoveToCurrentLayer, {}));
  // Position 5 lies beyond the two-entry list. The command still counts as handled, but moves
  // nothing.
  EXPECT_TRUE(RunLayerCommand(*scene, layercmd::kFirstMoveToLayer + 5, {0, 1}));
  // An id outside the layer commands returns false, which tells the caller that it was not handled
  // here.
  EXPECT_FALSE(RunLayerCommand(*scene, 57600, {}));
  EXPECT_EQ(undo.currentIndex(), -1);
  // The block of inactive layers is a setting: no command, but it changes.
  EXPECT_TRUE(RunLayerCommand(*scene, layercmd::kBlockInactiveLayers, {}));
  EXPECT_TRUE(scene->disableInactiveLayers);
  EXPECT_EQ(undo.currentIndex(), -1);
}

TEST_F(LayerCommandsTest, TheLayerSubmenuIsFoundDepthFirst) {
  platform::Menu inner;
  inner.AppendItem(layercmd::kFirstMoveToLayer, "Vrstva 1");
  platform::Menu edit;
  edit.AppendItem(57643, "Zpět");
  edit.InsertPopup(5, "Přesun do vrstvy", inner);
  platform::Menu bar;
  bar.InsertPopup(0, "Upravit", edit);
  // The command sits two levels down, in a popup of a popup; the search returns the popup that
  // holds it, not the bar or the menu between.
  const platform::Menu found = FindSubMenuWithCommand(bar);
  ASSERT_FALSE(found.IsNull());
  EXPECT_EQ(found.Text(layercmd::kFirstMoveToLayer), "Vrstva 1");
  EXPECT_EQ(found.Count(), 1);
  EXPECT_TRUE(FindSubMenuWithCommand(edit.SubMenu(0)).IsNull());
  platform::Menu none;
  none.AppendItem(1, "x");
  EXPECT_TRUE(FindSubMenuWithCommand(none).IsNull());
}

}  // namespace
}  // namespace caldrix
