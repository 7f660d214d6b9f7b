#include "scene/commands/editcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "objects/group.h"
#include "objects/transformobjcmd.h"
#include "scene/commands/changerenderprioritycmd.h"
#include "scene/designfile.h"
#include "scene/editfixture.h"

namespace caldrix::test {
namespace {

using EditCommands = EditCommandTest;

// Three blocks of different sizes; every mode lines up the side or middle it names with the
// union of the three boxes, exactly, and undoes to the byte.
TEST_F(EditCommands, AlignLinesUpEachSideExactly) {
  struct Case {
    int32_t mode;
    // The measured value of a box and the value all three must reach.
    float (*side)(const Box3&);
    float expected;
  };
  const Case cases[] = {
      {0, [](const Box3& b) { return b.minX; }, 10.0f},
      {1, [](const Box3& b) { return (b.minX + b.maxX) / 2; }, 57.5f},
      {2, [](const Box3& b) { return b.maxX; }, 105.0f},
      {3, [](const Box3& b) { return b.maxZ; }, 90.0f},
      {4, [](const Box3& b) { return (b.minZ + b.maxZ) / 2; }, 47.5f},
      {5, [](const Box3& b) { return b.minZ; }, 5.0f},
  };
  Block* a = AddBlock("a", 10, 5, 30, 25);
  Block* b = AddBlock("b", 40, 30, 105, 90);
  Block* c = AddBlock("c", 20, 50, 27.5f, 60);
  for (const Case& test : cases) {
    Select({a, b, c});
    CheckUndoesToTheByte([&] { AlignSelection(*scene, test.mode, 1074 + test.mode); });
    for (Block* block : {a, b, c}) {
      EXPECT_EQ(test.side(block->GetBox3()), test.expected) << "mode " << test.mode;
    }
    EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(1074 + test.mode));
    ASSERT_TRUE(undo.Undo());
  }
  EXPECT_EQ(a->GetBox3().minX, 10.0f);
  EXPECT_EQ(b->GetBox3().maxZ, 90.0f);
}

// Centres at x 0, 10 and 40 in any list order: the middle one moves to 20, the ends stay.
TEST_F(EditCommands, DistributeSpacesCentresEvenly) {
  Block* right = AddBlock("right", 38, 0, 42, 2);
  Block* left = AddBlock("left", -1, 5, 1, 9);
  Block* middle = AddBlock("middle", 9, 50, 11, 52);
  Select({right, left, middle});
  CheckUndoesToTheByte([&] { AlignSelection(*scene, 6, 1080); });
  EXPECT_EQ(middle->GetCenter().x, 20.0f);
  EXPECT_EQ(left->GetCenter().x, 0.0f);
  EXPECT_EQ(right->GetCenter().x, 40.0f);
  // Vertically the same rule works on z: 1, 7 and 51 become 1, 26 and 51.
  CheckUndoesToTheByte([&] { AlignSelection(*scene, 7, 1081); });
  EXPECT_EQ(left->GetCenter().z, 26.0f);
  EXPECT_EQ(right->GetCenter().z, 1.0f);
  EXPECT_EQ(middle->GetCenter().z, 51.0f);
}

// A child whose host is selected too moves once, with its host; it does not count as one of
// the objects that are lined up.
TEST_F(EditCommands, AlignMovesAChildOnlyWithItsHost) {
  Block* host = AddBlock("host", 50, 0, 60, 10);
  Block* other = AddBlock("other", 0, 0, 10, 10);
  Block* child = AddBlock("child", 200, 0, 210, 10);
  child->host = host;
  host->attached = {child};
  Select({host, other, child});
  AlignSelection(*scene, 0, 1074);
  const auto* command = dynamic_cast<const TransformObjCmd*>(undo.UndoCommand());
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(command->records().size(), 2u);
  for (const auto& record : command->records()) EXPECT_NE(record->object, child);
  EXPECT_EQ(host->GetBox3().minX, 0.0f);
  EXPECT_EQ(child->GetBox3().minX, 200.0f);  // its host's kind would carry it along

  // Only the host and the child: one object counts, nothing happens.
  Select({host, child});
  const int32_t filed = undo.Count();
  AlignSelection(*scene, 2, 1076);
  EXPECT_EQ(undo.Count(), filed);
}

// Grouped objects move by their outermost group's box, so the group keeps its shape.
TEST_F(EditCommands, AlignMovesGroupMembersByTheGroupBox) {
  Block* m1 = AddBlock("m1", 20, 0, 30, 10);
  Block* m2 = AddBlock("m2", 40, 0, 50, 10);
  Block* loose = AddBlock("loose", 0, 0, 5, 10);
  Select({m1, m2});
  GroupSelection(*scene);
  scene->Tick();
  Select({m1, loose});  // a member selects its group and so the whole group
  AlignSelection(*scene, 0, 1074);
  EXPECT_EQ(m1->GetBox3().minX, 0.0f);
  EXPECT_EQ(m2->GetBox3().minX, 20.0f);
  EXPECT_EQ(loose->GetBox3().minX, 0.0f);
}

TEST_F(EditCommands, AlignDoesNothingInPointModeOrWithOneObject) {
  Block* a = AddBlock("a", 0, 0, 1, 1);
  Block* b = AddBlock("b", 5, 0, 6, 1);
  Select({a});
  AlignSelection(*scene, 0, 1074);
  Select({a, b});
  scene->SetSubObjectMode(true);
  AlignSelection(*scene, 0, 1074);
  EXPECT_EQ(undo.Count(), 0);
}

// Select all takes what the user can reach; deselect all and one undo bring the old
// selection back.
TEST_F(EditCommands, SelectAllAndDeselectAllUndo) {
  Block* plain = AddBlock("plain", 0, 0, 1, 1);
  Block* hidden = AddBlock("hidden", 0, 0, 1, 1);
  hidden->flags |= Object::kHidden;
  Block* locked = AddBlock("locked", 0, 0, 1, 1);
  locked->flags |= Object::kLocked;
  Block* system = AddBlock("system", 0, 0, 1, 1);
  system->flags |= Object::kSystemObject;
  Block* member = AddBlock("member", 0, 0, 1, 1);
  Block* member2 = AddBlock("member2", 0, 0, 1, 1);
  Select({member, member2});
  GroupSelection(*scene);
  Select({});
  undo.Clear();

  SelectAllObjects(*scene, true);
  EXPECT_TRUE(plain->IsSelected());
  EXPECT_TRUE(member->IsSelected());
  EXPECT_FALSE(hidden->IsSelected());
  EXPECT_FALSE(locked->IsSelected());
  EXPECT_FALSE(system->IsSelected());
  EXPECT_EQ(undo.Count(), 1);

  const std::vector<Object*> all = Selection();
  CheckUndoesToTheByte([&] { SelectAllObjects(*scene, false); });
  EXPECT_TRUE(Selection().empty());
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Selection(), all);
  // Nothing changes: no step.
  ASSERT_TRUE(undo.Redo());
  const int32_t count = undo.Count();
  SelectAllObjects(*scene, false);
  EXPECT_EQ(undo.Count(), count);
}

TEST_F(EditCommands, SelectAllInPointModeSelectsThePoints) {
  Thing* outline = Add("outline");
  outline->SetPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  Select({outline});
  scene->SetSubObjectMode(true);
  SelectAllObjects(*scene, true);
  EXPECT_EQ(outline->shape.selection.size(), 3u);
  ASSERT_TRUE(undo.Undo());
  EXPECT_TRUE(outline->shape.selection.empty());
}

// Same kind and same library item (folder, extension and case aside); grouped matches only
// when the user says yes.
TEST_F(EditCommands, SelectSimilarMatchesKindAndItem) {
  Block* oak = AddBlock("oak", 0, 0, 1, 1);
  oak->source = "data\\plants\\Oak.mdl";
  Block* oak2 = AddBlock("oak2", 0, 0, 1, 1);
  oak2->source = "custom\\OAK.obj";
  Block* birch = AddBlock("birch", 0, 0, 1, 1);
  birch->source = "data\\plants\\birch.mdl";
  Block* pondOak = AddBlock("pond oak", 0, 0, 1, 1, kPondTypeId);
  pondOak->source = "oak.mdl";
  Block* groupedOak = AddBlock("grouped oak", 0, 0, 1, 1);
  groupedOak->source = "oak.mdl";
  Block* partner = AddBlock("partner", 0, 0, 1, 1);
  Select({groupedOak, partner});
  GroupSelection(*scene);
  Select({oak});
  undo.Clear();

  answer = kAnswerNo;
  SelectSimilar(*scene);
  std::vector<Object*> selected = Selection();
  std::sort(selected.begin(), selected.end());
  std::vector<Object*> expected{oak, oak2};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(selected, expected);
  EXPECT_EQ(messages.size(), 1u);
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Selection(), std::vector<Object*>{oak});

  answer = kAnswerYes;
  SelectSimilar(*scene);
  EXPECT_TRUE(groupedOak->IsSelected());
  EXPECT_FALSE(birch->IsSelected());
  EXPECT_FALSE(pondOak->IsSelected());
}

TEST_F(EditCommands, SelectByTypeAndPlants) {
  Block* deck = AddBlock("deck", 0, 0, 1, 1);
  Block* pond = AddBlock("pond", 0, 0, 1, 1, kPondTypeId);
  Thing* rose = Add("rose");
  Thing* tulip = Add("tulip");
  SelectByType(*scene, kPondTypeId);
  EXPECT_EQ(Selection(), std::vector<Object*>{pond});
  EXPECT_TRUE(messages.empty());  // nothing grouped: no question

  settings.PlantSearchFilter->name = "ros";
  SelectPlants(*scene);
  EXPECT_EQ(Selection(), std::vector<Object*>{rose});
  editEnv.plantDialogOk = false;
  SelectPlants(*scene);  // cancelled: unchanged
  EXPECT_EQ(Selection(), std::vector<Object*>{rose});
  EXPECT_FALSE(deck->IsSelected());
  EXPECT_FALSE(tulip->IsSelected());
}

TEST_F(EditCommands, GroupNeedsTwoObjectsAndUngroupUndoes) {
  Block* a = AddBlock("a", 0, 0, 1, 1);
  Block* b = AddBlock("b", 0, 0, 1, 1);
  Select({a});
  GroupSelection(*scene);
  EXPECT_EQ(undo.Count(), 0);
  Select({a, b});
  CheckUndoesToTheByte([&] { GroupSelection(*scene); });
  EXPECT_NE(a->group.Index, -1);
  CheckUndoesToTheByte([&] { UngroupSelection(*scene); });
  EXPECT_EQ(a->group.Index, -1);
}

// The drawing order moves within the first class whose selected objects really move; with
// every object of every class selected nothing is filed.
TEST_F(EditCommands, DrawingOrderFilesOnlyARealChange) {
  Thing* back = Add("back");
  Thing* front = Add("front");
  back->renderPriority = ChangeRenderPriorityCmd::kAccentClass + 1;
  front->renderPriority = ChangeRenderPriorityCmd::kAccentClass + 2;
  Select({back});
  CheckUndoesToTheByte([&] { ChangeRenderOrderOfSelection(*scene, 1003); });
  EXPECT_GT(back->renderPriority, front->renderPriority);
  Select({back, front});
  const int32_t count = undo.Count();
  ChangeRenderOrderOfSelection(*scene, 1008);
  EXPECT_EQ(undo.Count(), count);
}

// A drawing 25 wide at 120:1 is 3000 across: the design turns about x = 1500, the undo list
// is emptied and the design is modified.
TEST_F(EditCommands, MirrorTurnsTheDesignAboutTheDrawingsMiddle) {
  settings.DrawingSize = {25, 10};
  settings.PrintScaleWorld = 120;
  settings.PrintScalePaper = 1;
  DesignFile design(*scene, settings);
  Block* block = AddBlock("block", 0, 0, 10, 5);
  Block* partner = AddBlock("partner", 1000, 0, 1500, 5);
  Select({block, partner});
  GroupSelection(*scene);
  ASSERT_EQ(undo.Count(), 1);
  scene->modified = false;

  answer = kAnswerCancel;
  MirrorDesign(design);
  EXPECT_EQ(block->GetBox3().minX, 0.0f);
  EXPECT_EQ(undo.Count(), 1);

  answer = kAnswerNo;  // "No" goes on as well when there is nothing to save
  MirrorDesign(design);
  EXPECT_EQ(block->GetBox3().minX, 2990.0f);
  EXPECT_EQ(block->GetBox3().maxX, 3000.0f);
  EXPECT_EQ(partner->GetBox3().minX, 1500.0f);
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_TRUE(scene->modified);
  EXPECT_TRUE(Selection().empty());
}

TEST_F(EditCommands, RefreshEnvironmentNotifiesEveryObject) {
  Block* block = AddBlock("block", 0, 0, 1, 1);
  RefreshEnvironment(*scene);
  EXPECT_EQ(block->notes, std::vector<uint32_t>{6});
  EXPECT_EQ(undo.Count(), 0);
}

}  // namespace
}  // namespace caldrix::test
