#include "view/tools/filletcmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "outline/arcrecord.h"
#include "slabfixture.h"

namespace caldrix::test {
namespace {

// One selected slab (450 .. 550) with its corner at (550, 0, 450) selected and a rock attached
// to it.
class FilletCmdTest : public SlabToolTest {
 protected:
  void SetUp() override {
    SlabToolTest::SetUp();
    slab = AddSlab(450, 550, 10);
    slab->SetSelected(true);
    slab->SelectSubObject(PointAt(*slab, 550, 450), true);
    rock = Add(MakeBox(540, 0, 460, 545, 5, 465));
    rock->xform.Translate({1, 2, 3});
    slab->attached = {rock, rock};
    start = slab->Positions();
  }
  std::unique_ptr<FilletCmd> Make(float size, bool drag, bool bevel) {
    std::vector<FilletRecord> records;
    records.push_back(MakeFilletRecord(*slab));
    std::vector<AttachedTransform> attached;
    CollectAttachedTransforms(records, attached);
    return std::make_unique<FilletCmd>(std::move(records), std::move(attached), size, drag, bevel);
  }
  std::vector<ArcRecord> Arcs() {
    std::vector<ArcRecord> arcs;
    slab->ListArcs(arcs, false);
    return arcs;
  }

  OutlineKind* slab = nullptr;
  MovableObject* rock = nullptr;
  std::vector<Point3> start;
};

// A typed radius rounds the selected corner in one step named after the mode; Undo gives back
// the exact outline, and the attached rock keeps its transform both ways even when the outline
// change moved it meanwhile.
TEST_F(FilletCmdTest, RoundingUndoesExactlyAndAttachedObjectsKeepTheirPlace) {
  const Matrix placed = rock->xform;
  undoHost.ExecuteCommand(Make(20.0f, false, false));
  ASSERT_EQ(undoHost.undo.Count(), 1);
  EXPECT_EQ(undoHost.undo.UndoCommand()->name(), "Zaoblit rohy");
  const std::vector<ArcRecord> arcs = Arcs();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0].radius, 20.0f, 1e-3f);
  EXPECT_NEAR(arcs[0].centre.x, 530.0f, 1e-3f);
  EXPECT_NEAR(arcs[0].centre.z, 470.0f, 1e-3f);
  EXPECT_EQ(rock->xform, placed);

  rock->xform.Translate({5, 0, 0});
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(slab->Positions(), start);
  EXPECT_TRUE(Arcs().empty());
  EXPECT_EQ(rock->xform, placed);
  rock->xform.Translate({5, 0, 0});
  ASSERT_TRUE(undoHost.undo.Redo());
  EXPECT_EQ(Arcs().size(), 1u);
  EXPECT_EQ(rock->xform, placed);
}

// Bevelling cuts the corner off with two corner points; it is named "Zkosit rohy".
TEST_F(FilletCmdTest, BevellingCutsTheCorner) {
  undoHost.ExecuteCommand(Make(10.0f, false, true));
  EXPECT_EQ(undoHost.undo.UndoCommand()->name(), "Zkosit rohy");
  const std::vector<Point3> cut = slab->Positions();
  ASSERT_EQ(cut.size(), 5u);
  EXPECT_TRUE(Arcs().empty());
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(slab->Positions(), start);
}

// A drag step of 0 only restores the start outline; a drag step on a rounded corner whose
// points are all selected grows the rounding by the step.
TEST_F(FilletCmdTest, DragStepsRestoreAtZeroAndAddToExistingRoundings) {
  std::unique_ptr<FilletCmd> none = Make(0.0f, true, false);
  none->Do();
  EXPECT_EQ(slab->Positions(), start);

  undoHost.ExecuteCommand(Make(20.0f, false, false));
  ASSERT_EQ(Arcs().size(), 1u);
  undoHost.ExecuteCommand(Make(10.0f, true, false));
  ASSERT_EQ(Arcs().size(), 1u);
  EXPECT_NEAR(Arcs()[0].radius, 30.0f, 1e-2f);
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_NEAR(Arcs()[0].radius, 20.0f, 1e-2f);
}

}  // namespace
}  // namespace caldrix::test
