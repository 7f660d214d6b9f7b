/*
 * Checks moving selected sculpt objects to the front or back of their update order. FromCommand
 * takes false for front and true for back, renumbers the class from 1, and returns null when no
 * number would change.
 */
#include "scene/commands/changeupdateprioritycmd.h"

#include "commandfixture.h"

namespace caldrix::test {
namespace {

class ChangeUpdatePriorityCmdTest : public CommandTest {
 protected:
  Thing* Sculpt(const char* tag, uint32_t offset) {
    Thing* thing = Add(tag, kRegionTypeId);
    thing->updatePriority = ChangeUpdatePriorityCmd::kSculptClass + offset;
    return thing;
  }
};

TEST_F(ChangeUpdatePriorityCmdTest, SelectedObjectMovesToTheFrontOrBack) {
  Thing* a = Sculpt("a", 10);
  Thing* b = Sculpt("b", 20);
  Thing* c = Sculpt("c", 30);
  // Selected, but without a sculpt priority, so it must not take a place in the numbering.
  Add("unrelated")->SetSelected(true);
  b->SetSelected(true);
  const uint32_t k = ChangeUpdatePriorityCmd::kSculptClass;
  CheckUndoRedo({[&] { Execute(ChangeTopologyPriorityCmd::FromCommand(*scene, false)); }});
  // From 10, 20, 30 the unselected a and c keep their order as 1 and 2, and b follows as 3.
  EXPECT_EQ(a->updatePriority, k + 1);
  EXPECT_EQ(c->updatePriority, k + 2);
  EXPECT_EQ(b->updatePriority, k + 3);
  EXPECT_EQ(undo.UndoMenuText(), "&Zpět Do popředí\tCtrl+Z");
  Execute(ChangeTopologyPriorityCmd::FromCommand(*scene, true));
  EXPECT_EQ(b->updatePriority, k + 1);
  EXPECT_EQ(a->updatePriority, k + 2);
  EXPECT_EQ(c->updatePriority, k + 3);
}

TEST_F(ChangeUpdatePriorityCmdTest, NothingToMoveBuildsNothing) {
  const uint32_t k = ChangeUpdatePriorityCmd::kSculptClass;
  Thing* a = Sculpt("a", 1);
  Thing* b = Sculpt("b", 2);
  // None selected, then all selected.
  EXPECT_EQ(ChangeTopologyPriorityCmd::FromCommand(*scene, false), nullptr);
  a->SetSelected(true);
  b->SetSelected(true);
  EXPECT_EQ(ChangeTopologyPriorityCmd::FromCommand(*scene, false), nullptr);
  // Already consecutive and in the asked order.
  a->SetSelected(false);
  // With b alone selected, moving it to the front would give a 1 and b 2 again, so no command is
  // built.
  EXPECT_EQ(ChangeTopologyPriorityCmd::FromCommand(*scene, false), nullptr);
  EXPECT_EQ(a->updatePriority, k + 1);
  EXPECT_EQ(b->updatePriority, k + 2);
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_FALSE(scene->modified);
}

}  // namespace
}  // namespace caldrix::test
