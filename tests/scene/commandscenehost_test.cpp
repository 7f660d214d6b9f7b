#include "scene/commands/commandscenehost.h"

#include <gmock/gmock.h>

#include "commandfixture.h"
#include "foundation/log.h"
#include "scene/commands/addobjectcmd.h"
#include "scene/commands/changerenderprioritycmd.h"
#include "scene/commands/deleteobjectscmd.h"
#include "scene/commands/editcurlayercmd.h"
#include "scene/commands/editlayerscmd.h"
#include "scene/commands/groupcmd.h"
#include "scene/commands/joincmd.h"
#include "scene/commands/pastecmd.h"
#include "scene/commands/setobjectstolayercmd.h"
#include "scene/commands/splitcmd.h"

namespace caldrix::test {
namespace {

using CommandScriptTest = CommandTest;

// One design edited the way a user would, through every kind of command; undo and redo must
// bring back objects, selection, layers and the modified flag exactly at every step, and
// every object any command gave up must be deleted once, after the list is cleared.
TEST_F(CommandScriptTest, UndoAndRedoRestoreEveryStepOfAScriptedSession) {
  LogCapture log;
  scene->layers.AddLayer("Dům");
  Thing* wall = nullptr;
  Thing* door = nullptr;
  Thing* fenceA = nullptr;
  Thing* fenceB = nullptr;
  Thing* region1 = nullptr;
  Thing* region2 = nullptr;
  LayerTable source;
  source.AddLayer("Vrstva 1");
  source.AddLayer("Cesty");

  auto add = [&](Thing*& made, const char* tag, int32_t typeId) {
    made = New(tag, typeId);
    std::vector<Object*> previous = Selection();
    Execute(std::make_unique<AddObjectCmd>(*scene, previous, made, 1525));
  };
  const std::vector<std::function<void()>> steps{
      [&] { add(wall, "wall", kFenceTypeId); },
      [&] {
        add(door, "door", kDoorTypeId);
        wall->attached = {door};
        door->host = wall;
      },
      [&] {
        // A selection step (the scene records it through the host).
        const std::vector<Object*> previous = Selection();
        scene->SelectObjects({wall});
        scene->RecordSelectionChange(previous);
      },
      [&] { scene->DeleteSelection(); },  // the wall and its door
      [&] {
        fenceA = New("fenceA", kFenceTypeId);
        fenceA->SetPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
        fenceA->layer = 1;  // "Cesty" in the source: a new layer
        fenceB = New("fenceB", kFenceTypeId);
        fenceB->SetPoints({{21, 0, 0}, {30, 0, 0}, {40, 0, 0}});
        fenceB->layer = 0;
        Execute(std::make_unique<PasteCmd>(*scene, Selection(),
                                           std::vector<Object*>{fenceA, fenceB}, &source, nullptr,
                                           PasteCmd::kPasteStringId));
      },
      [&] { Execute(GroupCmd::FromSelection(*scene)); },
      [&] { Execute(UngroupCmd::FromSelection(*scene)); },
      [&] {
        scene->SelectObjects({fenceA, fenceB});
        scene->SetSubObjectMode(true);
        fenceA->SelectSubObject(SubObjectId::Make(2, 0), true);
        fenceB->SelectSubObject(SubObjectId::Make(0, 0), true);
        Execute(JoinCmd::FromSelection(*scene));
      },
      [&] {
        std::vector<Object*> selected = Selection();
        ASSERT_EQ(selected.size(), 1u);
        static_cast<Thing*>(selected[0])->SelectSubObject(SubObjectId::Make(2, 0), true);
        Execute(SplitCmd::FromSelection(*scene));
      },
      [&] {
        scene->SetSubObjectMode(false);
        add(region1, "region1", kRegionTypeId);
        region1->renderPriority = ChangeRenderPriorityCmd::kRegionClass + 1;
      },
      [&] {
        add(region2, "region2", kRegionTypeId);
        region2->renderPriority = ChangeRenderPriorityCmd::kRegionClass + 2;
      },
      [&] {
        const std::vector<Object*> previous = Selection();
        scene->SelectObjects({region1});
        scene->RecordSelectionChange(previous);
      },
      [&] {
        Execute(ChangeRenderPriorityCmd::ForArrange(*scene, ChangeRenderPriorityCmd::kToFront));
      },
      [&] { Execute(SetObjectsToLayerCmd::FromSelection(*scene, 2)); },
      [&] {
        Layer hidden = scene->layers.layers[static_cast<size_t>(scene->layers.current)];
        hidden.hidden = true;
        Execute(std::make_unique<EditCurLayerCmd>(*scene, hidden));
      },
      [&] {
        // The layer dialog deletes "Dům" (with region1 on it).
        std::vector<Layer> layers = scene->layers.layers;
        std::vector<int32_t> ids;
        for (size_t i = 0; i < layers.size(); ++i) {
          layers[i].id = static_cast<int32_t>(i) + 1;
          ids.push_back(layers[i].id);
        }
        layers.erase(layers.begin() + 2);
        Execute(std::make_unique<EditLayersCmd>(*scene, layers, 0, ids));
      },
  };
  CheckUndoRedo(steps);
  EXPECT_TRUE(scene->modified);

  // Undo everything, then execute one more command: every undone command goes, and with it
  // every object it owned; clearing the list takes the rest.
  while (undo.Undo()) {
  }
  EXPECT_FALSE(scene->modified);
  EXPECT_TRUE(InScene().empty());
  Thing* last = nullptr;
  add(last, "last", kPlantTypeId);
  EXPECT_EQ(undo.Count(), 1);
  undo.Clear();
  table.FlushDeletes();
  EXPECT_THAT(InScene(), ::testing::UnorderedElementsAre(last));
  EXPECT_FALSE(log.Contains("Check failed")) << log.Lines().front();
}

}  // namespace
}  // namespace caldrix::test
