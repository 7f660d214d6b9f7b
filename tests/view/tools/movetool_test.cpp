/*
 * Drives the move tool through simulated keys and mouse input and checks where the selected boxes
 * end up and how many undo steps were filed. Shift with an arrow key nudges, a left drag moves
 * freely, by grid steps or up to the area's edge, and a drag on a corner handle scales. The tests
 * share the fixture's settings, undo list and two boxes, so those that loop over cases put the
 * first box back to identity before each one.
 */
#include "view/tools/movetool.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/angles.h"

#include "transformfixture.h"

namespace caldrix::test {
namespace {

using platform::Vk;

// Both boxes start selected; tests about a single object deselect the second one first.
class MoveToolTest : public TransformToolTest {
 protected:
  void SetUp() override {
    TransformToolTest::SetUp();
    a = Add(MakeBox(480, 0, 480, 520, 10, 520));
    b = Add(MakeBox(600, 0, 600, 620, 10, 620));
    a->SetSelected(true);
    b->SetSelected(true);
  }
  MoveTool& Tool() { return static_cast<MoveTool&>(*manager->currentTool()); }
  // Shift is let go right after the key, so a drag that follows runs without it.
  void Nudge(int key) {
    Hold(Vk::kShift);
    manager->OnKeyDown(key);
    Let(Vk::kShift);
  }
  MovableObject* a = nullptr;
  MovableObject* b = nullptr;
};

// Steps filed: both nudges up share the first, the drag is the second and the nudge left the
// third, as the drag ends the merging. Two undos therefore return to z = 2, and the third takes
// back both nudges at once.
TEST_F(MoveToolTest, TwoNudgesAreOneUndoStepAndADragBetweenStartsAnother) {
  settings.NudgeDistance = -1.0f;
  settings.Metric = false;
  Nudge(Vk::kUp);
  Nudge(Vk::kUp);
  EXPECT_EQ(undoHost.undo.Count(), 1);
  EXPECT_EQ(a->Position(), (Point3{0, 0, 2}));
  EXPECT_EQ(b->Position(), (Point3{0, 0, 2}));
  const WindowPoint at = ScreenOf({500, 10, 500});
  Drag(at, {at.x + 10, at.y});
  EXPECT_EQ(undoHost.undo.Count(), 2);
  Nudge(Vk::kLeft);
  EXPECT_EQ(undoHost.undo.Count(), 3);
  ASSERT_TRUE(undoHost.undo.Undo());
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(a->Position(), (Point3{0, 0, 2}));
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(a->Position(), Point3{});
}

// The second nudge moves only the first box, to z = -2, so it cannot join a step that holds both.
// One undo brings that box back to -1, where the other has stayed.
TEST_F(MoveToolTest, NudgesOfAnotherSelectionAreAnotherStep) {
  settings.NudgeDistance = 1.0f;
  Nudge(Vk::kDown);
  b->SetSelected(false);
  Nudge(Vk::kDown);
  EXPECT_EQ(undoHost.undo.Count(), 2);
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(a->Position(), (Point3{0, 0, -1}));
  EXPECT_EQ(b->Position(), (Point3{0, 0, -1}));
}

TEST_F(MoveToolTest, TheNudgeDistanceFollowsTheSettings) {
  // A negative setting means one unit by default, 2.54 in metric and 1 otherwise; 0.005 moves
  // nothing, and 6 is taken as it stands even in metric.
  const struct {
    float nudge;
    bool metric;
    float moved;
  } cases[] = {
      {-1.0f, true, 2.54f}, {-1.0f, false, 1.0f}, {0.005f, false, 0.0f}, {6.0f, true, 6.0f}};
  for (const auto& c : cases) {
    settings.NudgeDistance = c.nudge;
    settings.Metric = c.metric;
    a->xform = Matrix::Identity;
    Nudge(Vk::kRight);
    EXPECT_FLOAT_EQ(a->Position().x, c.moved) << c.nudge << " " << c.metric;
  }
  // Without Shift the arrows scroll the view.
  a->xform = Matrix::Identity;
  manager->OnKeyDown(Vk::kRight);
  EXPECT_EQ(a->Position(), Point3{});
}

TEST_F(MoveToolTest, AGridSnappedDragKeepsTheSelectionsOwnOffsetFromTheGrid) {
  settings.SnapEnabled = true;
  settings.SnapTypes = kSnapGrid;
  settings.GridSize = 24.0f;
  settings.GridAngle = 0.0f;
  settings.ShowGrid = true;
  // Pivots 3 inches off the grid on x.
  a->box = MakeBox(3, 0, 0, 3, 0, 0);
  // This box runs from -45 to 51, so its middle is at 3 like the other's. A step of 24 leads from
  // 3 to 27, still 3 off a grid line.
  b->box = MakeBox(-45, 0, 0, 51, 0, 0);
  const WindowPoint at = ScreenOf({500, 10, 500});
  for (int dx : {7, 31, 55}) {
    a->xform = Matrix::Identity;
    Drag(at, {at.x + dx, at.y + dx / 3});
    const float x = a->Position().x;
    EXPECT_NEAR(std::fmod(std::fabs(x), 24.0f), 0.0f, 1e-3f) << dx;
  }
}

// The grid's angle is in degrees; a turned grid moves the selection by whole steps along
// its own lines.
TEST_F(MoveToolTest, AGridSnappedDragOnATurnedGridMovesByWholeStepsAlongItsLines) {
  settings.SnapEnabled = true;
  settings.SnapTypes = kSnapGrid;
  settings.GridSize = 24.0f;
  settings.GridAngle = 30.0f;
  settings.ShowGrid = true;
  const WindowPoint at = ScreenOf({500, 10, 500});
  // Rounding can leave a whole step slightly short: 47.995 has the remainder 23.995, so remainders
  // near 24 count as well as those near 0.
  const auto wholeSteps = [](float v) {
    const float r = std::fmod(std::fabs(v), 24.0f);
    return r < 0.01f || r > 23.99f;
  };
  for (int dx : {31, 55, 90}) {
    a->xform = Matrix::Identity;
    Drag(at, {at.x + dx, at.y + dx / 2});
    const Point3 d = a->Position();
    // A move of zero would pass the whole-step check below, so the drag must first have moved
    // something.
    ASSERT_GT(std::fabs(d.x) + std::fabs(d.z), 1.0f) << dx;
    // The move seen in the grid's frame, whichever way the grid is turned.
    bool onLines = false;
    for (float sign : {1.0f, -1.0f}) {
      const float c = std::cos(sign * 30.0f * kPiF / 180.0f);
      const float s = std::sin(sign * 30.0f * kPiF / 180.0f);
      onLines |= wholeSteps(c * d.x - s * d.z) && wholeSteps(s * d.x + c * d.z);
    }
    EXPECT_TRUE(onLines) << dx << ": " << d.x << ", " << d.z;
  }
}

TEST_F(MoveToolTest, ADragStopsAtTheEdgeOfTheReachableArea) {
  b->SetSelected(false);
  const WindowPoint at = ScreenOf({500, 10, 500});
  const float step = 100.0f * InchesPerPixel();
  // 100 pixels towards +z on the screen.
  const int zUp = ScreenOf({500, 0, 600}).y < ScreenOf({500, 0, 500}).y ? -100 : 100;
  // The pivot is what stops: 44990 + 10 and 44999 + 1 both end at 45000, and -8995 - 5 at -9000.
  // The last case stays inside and moves the full 100 pixels.
  const struct {
    Point3 pivot;
    int dx;
    int dy;
    Point3 moved;
  } cases[] = {
      {{44990, 0, 0}, 100, 0, {10, 0, 0}},
      {{-8995, 0, 0}, -100, 0, {-5, 0, 0}},
      {{0, 0, 44999}, 0, zUp, {0, 0, 1}},
      {{0, 0, 0}, 100, 0, {step, 0, 0}},
  };
  for (const auto& c : cases) {
    a->xform = Matrix::Identity;
    a->hasPivot = true;
    a->pivot = c.pivot;
    Drag(at, {at.x + c.dx, at.y + c.dy});
    EXPECT_NEAR(a->Position().x, c.moved.x, 0.01f) << c.pivot.x;
    EXPECT_NEAR(a->Position().z, c.moved.z, 0.01f) << c.pivot.z;
  }
}

TEST_F(MoveToolTest, TheScaleHandleScalesUniformlyAndWithShiftPerAxis) {
  b->SetSelected(false);
  a->planRect = {100, 100, 300, 300};
  // The selection offers its handles.
  Tool().OnSceneChanged();
  // From the rectangle's centre (200, 200) the pointer goes from 100 to 200 pixels across and
  // stays 100 away vertically, ratios of 2 and 1. Shift keeps them apart as x = 2 and z = 1, with
  // the height at 2; without it all three axes get 1.5.
  for (bool shift : {false, true}) {
    a->xform = Matrix::Identity;
    // Rebuilt: the frame counts only objects without a pending rebuild.
    a->ClearDirtyBits(~0u);
    Tool().RefreshSelectionFrame();
    MoveTo({300, 100});
    manager->Tick();
    // The press scales only if the pointer already rests on the handle, hence the move and tick
    // before it.
    ASSERT_EQ(Tool().hotHandle(), ToolHandles::kScale);
    Press({300, 100});
    if (shift) Hold(Vk::kShift);
    MoveTo({400, 100});
    MoveTo({400, 100});
    EXPECT_FLOAT_EQ(a->xform.m[0][0], shift ? 2.0f : 1.5f);
    EXPECT_FLOAT_EQ(a->xform.m[1][1], shift ? 2.0f : 1.5f);
    EXPECT_FLOAT_EQ(a->xform.m[2][2], shift ? 1.0f : 1.5f);
    Release({400, 100});
    Let(Vk::kShift);
  }
  EXPECT_EQ(undoHost.undo.Count(), 2);
}

TEST_F(MoveToolTest, EnterOpensNoDialogAndTheHelpTextFollowsTheSelection) {
  EXPECT_FALSE(manager->OnKeyDown(Vk::kReturn));
  EXPECT_EQ(undoHost.undo.Count(), 0);
  Tool().OnSceneChanged();
  // A result of 0 from rfind with start 0 means the text begins with this prefix.
  EXPECT_EQ(Tool().GetHelpText().rfind("Move $BAR", 0), 0u);
}

}  // namespace
}  // namespace caldrix::test
