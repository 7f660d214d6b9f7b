/*
 * Sends mouse, key, wheel and clock events through the tool manager and checks how the current
 * tool turns them into drags, camera motion, menus and hot keys. A test sets up a camera, selects
 * a tool, then reads back the drag kind, the view's current record and what the fake host and
 * viewport hold. Slot 5 is a FixtureTool that leaves input handling to Tool, so tests on it see
 * the base class at work. Held buttons and modifiers come from viewport.keysDown, which must be
 * filled before the event that depends on it. Held keys move the camera when AdvanceClock runs a
 * tick.
 */
#include "view/tools/tool.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "view/tools/toolfixture.h"

namespace caldrix::test {
namespace {

using platform::Vk;

class BaseToolTest : public ToolTest {
 protected:
  void Select(int index) {
    manager->SetTool(index, 0);
    // A failed ASSERT returns from this helper only, so the calling test would run on with the
    // wrong tool.
    ASSERT_EQ(manager->currentIndex(), index);
  }
  void Perspective() {
    view.SetCamera(View::kPerspective, {500, 400, -500}, {500, 0, 500});
    view.SetViewKind(View::kPerspective, true);
  }
  void Plan() {
    view.SetCamera(View::kPlan, {500, 400, 500}, {500, 0, 500});
    view.SetViewKind(View::kPlan, true);
  }
};

// The move of 40 by 30 pixels would start an orbit in perspective, but the plan has none, so the
// drag stays armed and its release still counts as a click.
TEST_F(BaseToolTest, RightDragInThePlanStaysArmedAndItsReleaseOpensTheEditMenu) {
  Plan();
  Select(3);
  EXPECT_TRUE(manager->OnRButtonDown({100, 100}));
  EXPECT_TRUE(manager->OnMouseMove({140, 130}));
  EXPECT_EQ(Current().dragKind(), kDragRightArmed);
  EXPECT_TRUE(manager->OnRButtonUp({140, 130}));
  EXPECT_EQ(Current().dragKind(), kDragNone);
  EXPECT_FALSE(viewport.capture);
  EXPECT_EQ(viewHost.menus, std::vector<int>{5000});
}

TEST_F(BaseToolTest, RightDragOrbitsPastFourPixelsInPerspective) {
  Perspective();
  Select(1);
  manager->OnRButtonDown({100, 100});
  manager->OnMouseMove({104, 100});
  EXPECT_EQ(Current().dragKind(), kDragRightArmed);
  const Point3 eye = view.CurrentRecord().eye;
  // At four pixels the press is still a click; the fifth starts the orbit, and that same move
  // already turns the camera.
  manager->OnMouseMove({105, 100});
  EXPECT_EQ(Current().dragKind(), kDragOrbit);
  EXPECT_NE(view.CurrentRecord().eye.x, eye.x);
  // A drag ended: no menu.
  EXPECT_TRUE(manager->OnRButtonUp({105, 100}));
  EXPECT_TRUE(viewHost.menus.empty());
  EXPECT_EQ(Current().dragKind(), kDragNone);
}

TEST_F(BaseToolTest, RightClickInSubObjectModeOpensThePointMenuOnlyWhenIdle) {
  Plan();
  Select(5);
  // Set after Select, because choosing a tool sets this mode from the tool's own answer, and slot
  // 5 answers false.
  scene->SetSubObjectMode(true);
  manager->OnRButtonDown({10, 10});
  manager->OnRButtonUp({10, 10});
  EXPECT_EQ(viewHost.menus, std::vector<int>{8310});
  // The pan tool is never idle: its right click shows nothing.
  Select(1);
  manager->OnRButtonDown({10, 10});
  EXPECT_FALSE(manager->OnRButtonUp({10, 10}));
  EXPECT_EQ(viewHost.menus.size(), 1u);
}

TEST_F(BaseToolTest, BothButtonsDuringAPanStartAZoomAnchoredAtThePoint) {
  Perspective();
  Select(5);
  EXPECT_TRUE(manager->OnMButtonDown({100, 100}));
  manager->OnMouseMove({120, 110});
  EXPECT_EQ(Current().dragKind(), kDragPan);
  // The next move finds both buttons held and turns the pan into a zoom, anchored at that move's
  // point (130, 115) rather than at the press (100, 100).
  viewport.keysDown = {Vk::kLButton, Vk::kRButton};
  EXPECT_TRUE(manager->OnMouseMove({130, 115}));
  EXPECT_EQ(Current().dragKind(), kDragZoom);
  EXPECT_TRUE(Current().captured());
  EXPECT_EQ(Current().dragAnchor().x, 130);
  EXPECT_EQ(Current().dragAnchor().y, 115);
  viewport.keysDown.clear();
  // Releasing the left button ends the zoom, although the drag began with the middle one.
  EXPECT_TRUE(manager->OnLButtonUp({130, 120}));
  EXPECT_EQ(Current().dragKind(), kDragNone);
  EXPECT_FALSE(viewport.capture);
}

TEST_F(BaseToolTest, EscReturnsToToolFiveButNotFromTheMovieTool) {
  Select(1);
  EXPECT_TRUE(manager->OnKeyDown(Vk::kEscape));
  EXPECT_EQ(manager->currentIndex(), 5);
  Select(0);
  EXPECT_TRUE(manager->OnKeyDown(Vk::kEscape));
  EXPECT_EQ(manager->currentIndex(), 0);
  // The movie tool swallows everything, so nothing reaches the scene's control.
  EXPECT_TRUE(manager->OnLButtonDown({1, 1}));
  EXPECT_TRUE(manager->OnMouseWheel({1, 1}, 1));
}

// Space steps the wind; its steps wrap from 4 to 1 and bring odd values into the cycle.
TEST_F(BaseToolTest, SpaceStepsTheWindOnlyWithTheTestMenu) {
  Select(1);
  settings.WindAmt = 1;
  EXPECT_FALSE(manager->OnKeyDown(Vk::kSpace));
  EXPECT_EQ(settings.WindAmt, 1);
  viewHost.testMenu = true;
  // Pairs of start and expected value: 4 wraps to 1, 0 and -1 go up by three to 3 and 2, and 7
  // takes the plain step to 8.
  const int steps[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {0, 3}, {-1, 2}, {7, 8}};
  for (const auto& [from, to] : steps) {
    settings.WindAmt = from;
    EXPECT_TRUE(manager->OnKeyDown(Vk::kSpace));
    EXPECT_EQ(settings.WindAmt, to) << from;
  }
  // Ctrl turns letters and digits into hot keys but leaves Space as it was.
  viewport.keysDown = {Vk::kControl};
  settings.WindAmt = 2;
  EXPECT_TRUE(manager->OnKeyDown(Vk::kSpace));
  EXPECT_EQ(settings.WindAmt, 3);
}

// Ctrl with a digit picks one display mode or none; the switches empty the scene's debug
// lists; the one-shot ones last until the next drawing.
TEST_F(BaseToolTest, ControlHotKeysSetTheDisplaySwitches) {
  Select(1);
  viewHost.testMenu = true;
  auto press = [&](int key) { return manager->OnKeyDown(key); };
  // Without Ctrl the letters are not hot keys.
  EXPECT_FALSE(press('Q'));
  viewport.keysDown = {Vk::kControl};
  EXPECT_TRUE(press('1'));
  EXPECT_EQ(settings.DisplayFlags, 0x2000u);
  // The digit modes replace each other, and a repeated digit clears its own bit: 0x2000, then
  // 0x1000, then 0.
  EXPECT_TRUE(press('0'));
  EXPECT_EQ(settings.DisplayFlags, 0x1000u);
  EXPECT_TRUE(press('0'));
  EXPECT_EQ(settings.DisplayFlags, 0u);

  scene->debugLines.push_back({});
  EXPECT_TRUE(press('Q'));
  EXPECT_TRUE(scene->debugLines.empty());
  EXPECT_TRUE(press('K'));
  EXPECT_TRUE(press('W'));
  EXPECT_TRUE(press('M'));
  EXPECT_TRUE(press('H'));
  EXPECT_TRUE(press('J'));
  // Unlike the digit modes these switches add up: the six presses leave five bits, 0x8B4 together.
  EXPECT_EQ(settings.DisplayFlags, 0x4u | 0x20u | 0x10u | 0x80u | 0x800u);
  scene->debugLines.push_back({});
  EXPECT_TRUE(press('W'));  // switched off: the lists stay
  EXPECT_EQ(scene->debugLines.size(), 1u);
  EXPECT_FALSE(press('Y'));
  Current().Render();
  // The second W took one of the five bits away; of the four left, the drawing drops three and
  // keeps 0x20.
  EXPECT_EQ(settings.DisplayFlags, 0x20u);
  // Without the test menu the keys pass and the drawing leaves the switches.
  viewHost.testMenu = false;
  EXPECT_FALSE(press('K'));
  settings.DisplayFlags = 0x4;
  Current().Render();
  EXPECT_EQ(settings.DisplayFlags, 0x4u);
}

TEST_F(BaseToolTest, EscStopsARunningUITestInsteadOfLeavingTheTool) {
  Select(1);
  viewHost.testMenu = true;
  viewHost.uiTestRunning = true;
  EXPECT_TRUE(manager->OnKeyDown(Vk::kEscape));
  EXPECT_FALSE(viewHost.uiTestRunning);
  EXPECT_EQ(manager->currentIndex(), 1);
  EXPECT_TRUE(manager->OnKeyDown(Vk::kEscape));
  EXPECT_EQ(manager->currentIndex(), 5);
}

TEST_F(BaseToolTest, CaptureLostMidDragIsCancelledByTheNextTick) {
  Perspective();
  Select(1);
  manager->OnMButtonDown({100, 100});
  ASSERT_EQ(Current().dragKind(), kDragPan);
  // The viewport loses the capture without any event to the tool, which still believes it is
  // panning until the tick.
  viewport.capture = false;
  AdvanceClock(0.02f);
  EXPECT_EQ(manager->currentIndex(), 5);
  // Asked of tool 1 by index, since Current() is tool 5 by now.
  EXPECT_EQ(manager->tool(1)->dragKind(), kDragNone);
}

TEST_F(BaseToolTest, WheelZoomsAtThePointButPassesOnOutsideOrDuringADrag) {
  Perspective();
  Select(5);
  const Point3 eye = view.CurrentRecord().eye;
  EXPECT_FALSE(manager->OnMouseWheel({800, 10}, 1));  // right edge is outside
  EXPECT_FALSE(manager->OnMouseWheel({-1, 10}, 1));
  EXPECT_EQ(view.CurrentRecord().eye.z, eye.z);
  EXPECT_TRUE(manager->OnMouseWheel({400, 300}, 1));
  EXPECT_NE(view.CurrentRecord().eye.z, eye.z);
  manager->OnMButtonDown({400, 300});
  EXPECT_FALSE(manager->OnMouseWheel({400, 300}, 1));
}

TEST_F(BaseToolTest, ArrowKeysReachFullSpeedAfterHalfASecond) {
  Plan();
  Select(5);
  viewHost.clock = 10.0f;
  EXPECT_TRUE(manager->OnKeyDown(Vk::kLeft));
  // Without this tick the next one would only start the ramp, and the quarter step would measure
  // no motion.
  AdvanceClock(0.0f);  // the ramp starts
  auto step = [&](float seconds) {
    const float x = view.CurrentRecord().target.x;
    AdvanceClock(seconds);
    return x - view.CurrentRecord().target.x;
  };
  const float quarter = step(0.25f);
  const float half = step(0.25f);
  const float later = step(0.5f);
  // Three steps of zero would pass the two comparisons below, so motion itself is checked first.
  // At 0.25 s the ramp is at half speed, at 0.5 s at full; the later tick covers twice the time
  // but no more distance, as a tick's motion follows the ramp and not the seconds passed.
  EXPECT_GT(quarter, 0.0f);
  EXPECT_NEAR(half, 2.0f * quarter, 0.01f * half);
  EXPECT_NEAR(later, half, 0.01f * half);
  EXPECT_TRUE(manager->OnKeyUp(Vk::kLeft));
  EXPECT_EQ(Current().keyFlags(), 0);
  EXPECT_FLOAT_EQ(step(0.25f), 0.0f);
}

TEST_F(BaseToolTest, PlusReachesEightTimes120UnitsPerSecondInFourSeconds) {
  Perspective();
  Select(5);
  viewHost.clock = 10.0f;
  viewHost.timeStep = 0.05f;
  EXPECT_TRUE(manager->OnKeyDown(Vk::kOemPlus));  // the key that types "=" and "+"
  AdvanceClock(0.0f);
  auto rise = [&](float seconds) {
    const float y = view.CurrentRecord().eye.y;
    AdvanceClock(seconds);
    return view.CurrentRecord().eye.y - y;
  };
  // The factor is twice the seconds since the ramp began, up to 8, and a tick moves factor * 120 *
  // timeStep: 24 units at 2 s, 48 at 4 s, and still 48 at 8 s.
  EXPECT_NEAR(rise(2.0f), 4.0f * 120.0f * 0.05f, 0.01f);
  EXPECT_NEAR(rise(2.0f), 8.0f * 120.0f * 0.05f, 0.01f);
  EXPECT_NEAR(rise(4.0f), 8.0f * 120.0f * 0.05f, 0.01f);
  manager->OnKeyUp(Vk::kOemPlus);
  AdvanceClock(0.02f);  // a frame without zoom keys ends the ramp
  EXPECT_TRUE(manager->OnKeyDown(Vk::kSubtract));
  AdvanceClock(0.0f);
  // The new ramp counts from zero, so one second gives factor 2 and 12 units downwards.
  EXPECT_NEAR(rise(1.0f), -2.0f * 120.0f * 0.05f, 0.01f);
  EXPECT_FALSE(manager->OnKeyDown('A'));
}

TEST_F(BaseToolTest, KeysHeldDuringADragScrollOnlyAfterIt) {
  Plan();
  Select(5);
  manager->OnMButtonDown({400, 300});
  manager->OnKeyDown(Vk::kLeft);
  const Point3 target = view.CurrentRecord().target;
  AdvanceClock(1.0f);
  EXPECT_EQ(view.CurrentRecord().target.x, target.x);
  // Released where it was pressed, so the pan itself shifts nothing; the key was never let go, and
  // the next tick scrolls.
  manager->OnMButtonUp({400, 300});
  AdvanceClock(1.0f);
  EXPECT_LT(view.CurrentRecord().target.x, target.x);
}

TEST_F(BaseToolTest, StartViewDragRefusesTheOrbitInThePlanAndEndsWithKindZero) {
  Plan();
  Select(5);
  Tool& tool = Current();
  EXPECT_FALSE(tool.StartViewDrag(kDragOrbit));
  EXPECT_TRUE(tool.StartViewDrag(kDragHeight));
  EXPECT_TRUE(viewport.capture);
  EXPECT_FALSE(tool.StartViewDrag(kDragPan));  // a drag runs
  // kDragNone is accepted while a drag runs, as the request to end it.
  EXPECT_TRUE(tool.StartViewDrag(kDragNone));
  EXPECT_EQ(tool.dragKind(), kDragNone);
  EXPECT_FALSE(viewport.capture);
}

}  // namespace
}  // namespace caldrix::test
