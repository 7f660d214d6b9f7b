/*
 * Checks the commands that change drawing order within a class of objects. A priority is a class
 * value plus an offset, and a higher offset means further to the front. ForArrange works from the
 * selected objects and returns null when nothing would move; otherwise the command runs through
 * the undo list, which must bring back the exact old numbers.
 */
#include "scene/commands/changerenderprioritycmd.h"

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using Cmd = ChangeRenderPriorityCmd;

class ChangeRenderPriorityCmdTest : public CommandTest {
 protected:
  Thing* Drawn(const char* tag, uint32_t renderClass, uint32_t offset, const Box3& box) {
    // The object type has to agree with the class in the priority. No outline is set, so GetBox3
    // returns the box given here.
    Thing* thing = Add(tag, renderClass == Cmd::kPlanClass ? kCadShapeTypeId : kRegionTypeId);
    thing->renderPriority = renderClass + offset;
    thing->box = box;
    return thing;
  }
};

TEST_F(ChangeRenderPriorityCmdTest, StepForwardPassesOnlyTheOverlappedObject) {
  // A below B and C; A overlaps C (touching counts) but not B.
  Thing* a = Drawn("a", Cmd::kRegionClass, 1, GroundBox(0, 0, 10, 10));
  Thing* b = Drawn("b", Cmd::kRegionClass, 2, GroundBox(50, 50, 60, 60));
  Thing* c = Drawn("c", Cmd::kRegionClass, 3, GroundBox(10, 5, 20, 20));
  a->SetSelected(true);
  CheckUndoRedo({[&] { Execute(Cmd::ForArrange(*scene, Cmd::kStepForward)); }});
  // The boxes of a and c meet at x = 10. To pass c, a must also rise above b, which lies between
  // them, so a, b, c becomes b, c, a.
  EXPECT_LT(b->renderPriority, c->renderPriority);
  EXPECT_LT(c->renderPriority, a->renderPriority);
  undo.Undo();
  // With C selected as well, A stays below it; C has nothing above to pass.
  c->SetSelected(true);
  // For a, the overlapped c no longer counts because it is selected too, and b is not overlapped,
  // so there is nothing to pass.
  EXPECT_EQ(Cmd::ForArrange(*scene, Cmd::kStepForward), nullptr);
}

TEST_F(ChangeRenderPriorityCmdTest, StepBackwardIsTheMirrorOfStepForward) {
  Thing* a = Drawn("a", Cmd::kRegionClass, 1, GroundBox(0, 0, 10, 10));
  Thing* b = Drawn("b", Cmd::kRegionClass, 2, GroundBox(50, 50, 60, 60));
  Thing* c = Drawn("c", Cmd::kRegionClass, 3, GroundBox(5, 5, 20, 20));
  c->SetSelected(true);
  Execute(Cmd::ForArrange(*scene, Cmd::kStepBackward));
  EXPECT_LT(c->renderPriority, a->renderPriority);
  EXPECT_LT(a->renderPriority, b->renderPriority);
}

TEST_F(ChangeRenderPriorityCmdTest, FrontAndBackRenumberTheWholeClass) {
  Thing* a = Drawn("a", Cmd::kRegionClass, 5, GroundBox(0, 0, 1, 1));
  Thing* b = Drawn("b", Cmd::kRegionClass, 9, GroundBox(0, 0, 1, 1));
  Thing* c = Drawn("c", Cmd::kRegionClass, 7, GroundBox(0, 0, 1, 1));
  a->SetSelected(true);
  Execute(Cmd::ForArrange(*scene, Cmd::kToFront));
  // Offsets 5, 7 and 9 stand for the order a, c, b. Moving a to the front keeps c below b and
  // closes the gaps: c 1, b 2, a 3.
  EXPECT_EQ(c->renderPriority, Cmd::kRegionClass + 1);
  EXPECT_EQ(b->renderPriority, Cmd::kRegionClass + 2);
  EXPECT_EQ(a->renderPriority, Cmd::kRegionClass + 3);
  Execute(Cmd::ForArrange(*scene, Cmd::kToBack));
  EXPECT_EQ(a->renderPriority, Cmd::kRegionClass + 1);
  undo.Undo();
  undo.Undo();
  EXPECT_EQ(a->renderPriority, Cmd::kRegionClass + 5);
  EXPECT_EQ(b->renderPriority, Cmd::kRegionClass + 9);
}

TEST_F(ChangeRenderPriorityCmdTest, ArrangeTriesGroundAreasFirstThenPlanObjects) {
  Thing* area1 = Drawn("area1", Cmd::kRegionClass, 1, GroundBox(0, 0, 1, 1));
  Thing* area2 = Drawn("area2", Cmd::kRegionClass, 2, GroundBox(0, 0, 1, 1));
  Thing* plan1 = Drawn("plan1", Cmd::kPlanClass, 1, GroundBox(0, 0, 1, 1));
  Thing* plan2 = Drawn("plan2", Cmd::kPlanClass, 2, GroundBox(0, 0, 1, 1));
  plan1->SetSelected(true);
  Execute(Cmd::ForArrange(*scene, Cmd::kToFront));
  EXPECT_GT(plan1->renderPriority, plan2->renderPriority);
  EXPECT_EQ(area1->renderPriority, Cmd::kRegionClass + 1);
  // Both kinds selected: only the ground areas move while their order changes.
  undo.Undo();
  // Undo left plan1 selected, so now both classes have something to move and the ground areas win.
  area1->SetSelected(true);
  Execute(Cmd::ForArrange(*scene, Cmd::kToFront));
  EXPECT_GT(area1->renderPriority, area2->renderPriority);
  EXPECT_LT(plan1->renderPriority, plan2->renderPriority);
  // Nothing to move in any class.
  scene->ClearSelection();
  EXPECT_EQ(Cmd::ForArrange(*scene, Cmd::kToFront), nullptr);
}

}  // namespace
}  // namespace caldrix::test
