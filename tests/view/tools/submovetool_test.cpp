#include "view/tools/submovetool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "subobjectfixture.h"
#include "view/snap/snapengine.h"

namespace caldrix::test {
namespace {

using platform::Vk;

// A 600-inch square (90 pixels a side) under the point move tool.
class SubMoveToolTest : public SubObjectToolTest {
 protected:
  void SetUp() override {
    SubObjectToolTest::SetUp();
    square = AddOutline({{200, 0, 200}, {800, 0, 200}, {800, 0, 800}, {200, 0, 800}});
    start = square->Positions();
    manager->SetTool(SubMoveTool::kToolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), SubMoveTool::kToolIndex);
  }
  SubMoveTool& Tool() { return static_cast<SubMoveTool&>(*manager->currentTool()); }
  Point3 Corner(int index) { return start[static_cast<size_t>(index % 4)]; }
  WindowPoint At(int index) { return ScreenOf(Corner(index)); }
  Point3 Now(int index) { return square->Positions()[static_cast<size_t>(index)]; }
  void Select(std::initializer_list<int> points) {
    for (int p : points) square->SelectSubObject(Pt(p), true);
  }
  // Shift (with Ctrl when `control`) and an arrow key.
  bool Nudge(int key, bool control = false) {
    Hold(Vk::kShift);
    if (control) Hold(Vk::kControl);
    const bool handled = manager->OnKeyDown(key);
    Let(Vk::kShift);
    Let(Vk::kControl);
    return handled;
  }
  int Commands() const { return undoHost.undo.Count(); }
  void MakeCurved(int index) {
    CurvePoint& p = square->shape.curves[0]->points[static_cast<size_t>(index)];
    p.type = CurvePoint::kSmoothCubic;
    p.handleIn = p.position - Point3{100, 0, 50};
    p.handleOut = p.position + Point3{100, 0, 50};
  }

  OutlineKind* square = nullptr;
  std::vector<Point3> start;
};

// The dragged point snaps from its previous neighbour when the segment between them is
// straight, from the candidate itself when it is curved.
TEST_F(SubMoveToolTest, StraightNeighboursAnchorTheSnapsCurvedOnesDoNot) {
  settings.SnapEnabled = true;
  for (const bool curved : {false, true}) {
    if (curved) {
      MakeCurved(0);
      MakeCurved(2);
    }
    scene->ClearSubSelection(nullptr);
    const WindowPoint from = At(1);
    Press(from);
    MoveTo({from.x + 3, from.y + 3});
    MoveTo({from.x + 13, from.y + 7});
    const DPoint3 anchor = Tool().snap().anchor();
    const WindowPoint seen = ScreenOf(ToPoint3(anchor));
    if (curved) {
      // The plane drag's own candidate, under the cursor.
      EXPECT_LE(std::abs(seen.x - (from.x + 13)), 1);
      EXPECT_LE(std::abs(seen.y - (from.y + 7)), 1);
    } else {
      const bool neighbour =
          (seen.x == At(0).x && seen.y == At(0).y) || (seen.x == At(2).x && seen.y == At(2).y);
      EXPECT_TRUE(neighbour) << anchor.x << "," << anchor.z;
    }
    manager->OnKeyDown(Vk::kEscape);
    Release({from.x + 13, from.y + 7});
    EXPECT_EQ(square->Positions(), start);
  }
}

// Shift during a drag keeps only the larger of the two ground movements, from the next
// frame on; let go, the movement is free again.
TEST_F(SubMoveToolTest, ShiftKeepsTheLargerGroundMovement) {
  const WindowPoint from = At(0);
  Press(from);
  MoveTo({from.x + 3, from.y});
  const WindowPoint to{from.x + 40, from.y - 10};
  MoveTo(to);
  EXPECT_GT(std::fabs(Tool().delta().z), 1.0f);
  Hold(Vk::kShift);
  manager->Tick();
  EXPECT_TRUE(Tool().axisLock());
  MoveTo(to);
  EXPECT_FLOAT_EQ(Tool().delta().z, 0.0f);
  EXPECT_NEAR(Now(0).z, Corner(0).z, 1e-3f);
  EXPECT_GT(Now(0).x, Corner(0).x + 200.0f);
  Let(Vk::kShift);
  manager->Tick();
  MoveTo(to);
  EXPECT_GT(std::fabs(Tool().delta().z), 1.0f);
  Release(to);
  EXPECT_EQ(Commands(), 1);
}

// Several points move by whole grid steps from the grid point nearest the press.
TEST_F(SubMoveToolTest, SeveralPointsLandOnTheGrid) {
  settings.SnapEnabled = true;
  settings.SnapTypes = kSnapGrid;
  settings.GridSize = 50.0f;
  Select({0, 1});
  const WindowPoint from = At(0);
  const WindowPoint to{from.x + 23, from.y + 11};
  Drag(from, to);
  ASSERT_EQ(Commands(), 1);
  for (int i : {0, 1}) {
    const Point3 p = Now(i);
    EXPECT_NE(p, Corner(i)) << i;
    EXPECT_NEAR(std::remainder(p.x, 50.0f), 0.0f, 1e-2f) << i << " " << p.x;
    EXPECT_NEAR(std::remainder(p.z, 50.0f), 0.0f, 1e-2f) << i << " " << p.z;
  }
  // Both moved by the same step.
  EXPECT_EQ(Now(1) - Corner(1), Now(0) - Corner(0));
}

TEST_F(SubMoveToolTest, ArrowNudgesMoveTheSelectedPointsOneStepEach) {
  Select({0, 1});
  settings.NudgeDistance = -1.0f;
  settings.Metric = true;
  EXPECT_TRUE(Nudge(Vk::kRight));
  EXPECT_NEAR(Now(0).x, Corner(0).x + 2.54f, 1e-4f);
  EXPECT_NEAR(Now(1).x, Corner(1).x + 2.54f, 1e-4f);
  EXPECT_EQ(Now(2), Corner(2));
  settings.Metric = false;
  EXPECT_TRUE(Nudge(Vk::kUp));
  EXPECT_NEAR(Now(0).z, Corner(0).z + 1.0f, 1e-4f);
  EXPECT_EQ(Commands(), 2);
  undoHost.undo.Undo();
  undoHost.undo.Undo();
  EXPECT_EQ(square->Positions(), start);
  undoHost.undo.Clear();

  // A step of 0 leaves the key to the view's scrolling.
  settings.NudgeDistance = 0.0f;
  EXPECT_TRUE(Nudge(Vk::kRight));
  EXPECT_EQ(Commands(), 0);
  EXPECT_TRUE(Tool().keyFlags() & kKeyRight);
  manager->OnKeyUp(Vk::kRight);
  EXPECT_EQ(square->Positions(), start);
}

// Shift+Ctrl+Up raises the points only when a selected object lets them rise.
TEST_F(SubMoveToolTest, ShiftControlUpRaisesOnlyRaisablePoints) {
  Select({2});
  settings.NudgeDistance = 5.0f;
  EXPECT_FALSE(Nudge(Vk::kUp, true));
  EXPECT_EQ(Commands(), 0);
  EXPECT_EQ(square->Positions(), start);
  // A kind that raises its points keeps their heights in a data slot.
  square->canRaise = true;
  square->shape.heightSlot = 0;
  square->shape.maxHeight = 1000.0f;
  EXPECT_TRUE(Nudge(Vk::kUp, true));
  EXPECT_EQ(Commands(), 1);
  EXPECT_NEAR(Now(2).y, Corner(2).y + 5.0f, 1e-4f);
  EXPECT_EQ(Now(2).x, Corner(2).x);
}

// Over a point with Ctrl held the height cursor shows where points can be raised; points that
// can only be raised show it without Ctrl.
TEST_F(SubMoveToolTest, HeightModeFollowsCtrlAndTheKinds) {
  MoveTo(At(1));
  manager->Tick();
  EXPECT_FALSE(Tool().heightMode());
  Hold(Vk::kControl);
  manager->Tick();
  EXPECT_FALSE(Tool().heightMode());
  square->canRaise = true;
  manager->Tick();
  EXPECT_TRUE(Tool().heightMode());
  Let(Vk::kControl);
  manager->Tick();
  EXPECT_FALSE(Tool().heightMode());
  square->canMove = false;
  manager->Tick();
  EXPECT_TRUE(Tool().heightMode());
  EXPECT_FALSE(Tool().canMove());
  // Points that can be raised but not moved still transform.
  manager->Tick();
  EXPECT_TRUE(Tool().transformEnabled());
}

// The help text names heights only where the points can be raised.
TEST_F(SubMoveToolTest, HelpTextWithoutHeightsUsesThePlainText) {
  manager->Tick();
  EXPECT_EQ(Tool().GetHelpText(), caldrix::Tool::HelpLineOf(SubMoveTool::kPlainHelpText));
  square->canRaise = true;
  manager->Tick();
  EXPECT_EQ(Tool().GetHelpText(), caldrix::Tool::HelpLineOf(SubMoveTool::kCommandId));
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// A frame between a press that selected its point and the first drag step keeps the pivot:
// the drag snaps from where the point was, onto a point of another outline near the cursor.
TEST_F(SubMoveToolTest, FrameBeforeTheFirstStepKeepsThePivot) {
  settings.SnapEnabled = true;
  settings.SnapTypes = kSnapPoint;
  const Point3 target = Corner(1) + Point3{200, 0, 330};
  OutlineKind* other = AddOutline({target, target + Point3{0, 0, 300}, target + Point3{300, 0, 0}});
  other->SetSelected(false);
  const WindowPoint from = At(1);
  Press(from);
  EXPECT_FALSE(Tool().buttonDown());
  manager->Tick();
  MoveTo({from.x + 3, from.y});
  manager->Tick();
  const WindowPoint near = ScreenOf(target + Point3{4, 0, 3});
  MoveTo(near);
  Release(near);
  EXPECT_NEAR(Now(1).x, target.x, 1e-3f);
  EXPECT_NEAR(Now(1).z, target.z, 1e-3f);
}

}  // namespace
}  // namespace caldrix::test
