/*
 * Drives the plant designer's creation tool with scripted file dialogs and simulated pointer and
 * key input, then checks the scene, the undo list and the object table. The fixture writes a seed
 * file, and each test's script hands it to the tool as the dialog's answer. A pointer move asks
 * for the file and brings up a preview, later moves carry it along, a click keeps it as one undo
 * step, and Escape discards it.
 */
#include "plants/planteditortool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "plants/registertypes.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "trees/hdtreeseed.h"
#include "trees/planteditor.h"
#include "trees/registertypes.h"
#include "trees/seededitor.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

// The plant designer's tool over the creation tools' design and plan view, with a seed file of
// two styles for the seed dialog to answer.
class PlantEditorToolTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    manager.reset();
    RegisterTrees(registry);
    RegisterPlants(registry);
    // The tools start after the tree and plant types are registered, so that they can find those
    // kinds.
    StartToolsOfKinds();
    // A seed of two styles beside the design.
    auto* writer = static_cast<SeedEditor*>(table.CreateObject(SeedEditor::TypeId));
    HDTreeStyle young;
    // The first test looks for this age in style 0 of the preview, to see that the style came from
    // the file.
    young.age = 24;
    writer->InsertStyle(young, 0);
    writer->InsertStyle(HDTreeStyle(), 1);
    seedFile = folder.path() / "two.hdt";
    ASSERT_TRUE(writer->WriteSeedFile(PortableFromNative(seedFile)));
    table.QueueDelete(writer);
  }
  void TearDown() override {
    // The tool may hold a preview and undo steps may refer to objects, so both go before the
    // scene's objects are deleted.
    manager.reset();
    undo.Clear();
    DeleteSceneObjects();
    table.FlushDeletes();
    CreationToolTest::TearDown();
  }
  AddPlantEditorTool& Tool() {
    return static_cast<AddPlantEditorTool&>(*manager->tool(AddPlantEditorTool::kToolIndex));
  }
  // The preview counts as well, since the tool puts it in the scene before the click.
  std::vector<PlantEditor*> Designers() {
    std::vector<PlantEditor*> out;
    for (Object* object : InScene()) {
      if (auto* editor = dynamic_cast<PlantEditor*>(object)) out.push_back(editor);
    }
    return out;
  }

  TempDir folder;
  std::filesystem::path seedFile;
};

TEST_F(PlantEditorToolTest, ACancelledQuestionComesBackAndAClickPlacesTheDesigner) {
  platform::testkit::Script script;
  // The empty answer cancels the first question; the second accepts the seed file.
  script.File({}).File({true, seedFile, 0});
  manager->SetTool(AddPlantEditorTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddPlantEditorTool::kToolIndex);
  Move({300, 200});
  EXPECT_EQ(script.files().size(), 1u);
  EXPECT_TRUE(Designers().empty());
  Move({320, 220});
  EXPECT_EQ(script.files().size(), 2u);
  ASSERT_EQ(Designers().size(), 1u);
  PlantEditor* preview = Designers()[0];
  EXPECT_FLOAT_EQ(preview->Style(0).age, 24);
  EXPECT_NE(preview->GetDirtyBits() & Object::kDirtyFull, 0u);
  Move({420, 330});
  const Point3 under = WorldOf({420, 330});
  EXPECT_NEAR(preview->Pos.x, under.x, 0.01f);
  EXPECT_NEAR(preview->Pos.z, under.z, 0.01f);
  // Still two questions: once there is a preview, moving asks nothing more.
  EXPECT_EQ(script.files().size(), 2u);

  Click({500, 250});
  // One designer, not two: the click keeps the preview instead of adding another beside it.
  ASSERT_EQ(Designers().size(), 1u);
  EXPECT_EQ(Tool().preview(), nullptr);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  EXPECT_EQ(undo.currentIndex(), 0);
  undo.Undo();
  EXPECT_TRUE(Designers().empty());
}

TEST_F(PlantEditorToolTest, EscapeLeavesNoDesignerAndNoUndoStep) {
  platform::testkit::Script script;
  script.File({true, seedFile, 0});
  manager->SetTool(AddPlantEditorTool::kToolIndex, 0);
  Move({300, 200});
  ASSERT_EQ(Designers().size(), 1u);
  // The handle is taken while the designer lives; resolving it later shows that the object left
  // the table too, not just the scene.
  const ObjectRef handle = Designers()[0]->handle;
  Key(platform::Vk::kEscape);
  EXPECT_TRUE(Designers().empty());
  EXPECT_EQ(Tool().preview(), nullptr);
  EXPECT_EQ(table.ResolveObject(handle), nullptr);
  EXPECT_EQ(undo.currentIndex(), -1);
}

}  // namespace
}  // namespace caldrix::test
