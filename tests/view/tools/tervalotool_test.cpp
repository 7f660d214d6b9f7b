#include "view/tools/tervalotool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/math/angles.h"
#include "platform/input.h"
#include "view/tools/tervalomenu.h"
#include "view/tools/toolfixture.h"
#include "view/tourplayback.h"
#include "view/viewrecord.h"

namespace caldrix::test {
namespace {

using platform::Vk;

// The keys a frame reads, and what the walk makes of them.
TEST(WalkKeysTest, LaterKeysWinAndTurnsBecomeSidestepsWhenStrafing) {
  struct Case {
    const char* what;
    WalkKeys keys;
    bool strafe;
    Point3 move;
    int turn;
    bool run;
  };
  WalkKeys upDown;
  upDown.up = upDown.down = true;
  WalkKeys leftRight;
  leftRight.left = leftRight.right = true;
  WalkKeys sOverrides;
  sOverrides.up = sOverrides.walkButton = sOverrides.w = sOverrides.s = true;
  WalkKeys shiftLeft;
  shiftLeft.shift = shiftLeft.left = true;
  WalkKeys right;
  right.right = true;
  WalkKeys sideAndHeight;
  sideAndHeight.a = sideAndHeight.d = sideAndHeight.padPlus = sideAndHeight.minus = true;
  WalkKeys button;
  button.walkButton = true;
  const std::vector<Case> cases = {
      {"up and down walk backwards", upDown, false, {0, 0, -1}, 0, false},
      {"left and right turn right", leftRight, false, {0, 0, 0}, 1, false},
      {"S overrides W, the button and Up", sOverrides, false, {0, 0, -1}, 0, false},
      {"Shift turns into a sidestep and runs", shiftLeft, false, {-1, 0, 0}, 0, true},
      {"strafing alone sidesteps at walking speed", right, true, {1, 0, 0}, 0, false},
      {"without strafing the arrow turns", right, false, {0, 0, 0}, 1, false},
      {"D after A, '-' after the pad's +", sideAndHeight, false, {1, -1, 0}, 0, false},
      {"the walk button walks forward", button, false, {0, 0, 1}, 0, false},
  };
  for (const Case& c : cases) {
    const WalkInput in = ReadWalkKeys(c.keys, c.strafe);
    EXPECT_EQ(in.move.x, c.move.x) << c.what;
    EXPECT_EQ(in.move.y, c.move.y) << c.what;
    EXPECT_EQ(in.move.z, c.move.z) << c.what;
    EXPECT_EQ(in.turn, c.turn) << c.what;
    EXPECT_EQ(in.run, c.run) << c.what;
  }
  // Speed indices outside 0..2 count as 1.
  EXPECT_EQ(WalkSpeed(0, false), 72.0f);
  EXPECT_EQ(WalkSpeed(2, true), 1152.0f);
  EXPECT_EQ(WalkSpeed(7, false), 144.0f);
  EXPECT_EQ(WalkSpeed(-1, true), 480.0f);
}

// A test object of a walkable kind.
class FakeDeck : public SceneTestObject {
 public:
  explicit FakeDeck(const ObjectRef& handle) : SceneTestObject(handle, kDeckTypeId) {}
};

class TervaloToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kDeckTypeId, &deckCreator));
    view.SetViewKind(0, true);
    ViewRecord& persp = view.record(View::kPerspective);
    persp.eye = {500.0f, 400.0f, 100.0f};
    persp.target = {900.0f, 200.0f, 100.0f};
  }
  TervaloTool& Walk() { return static_cast<TervaloTool&>(*manager->tool(TervaloTool::kToolIndex)); }
  // A walkable or plain object in the scene's grid over `box`.
  Object* Place(int32_t type, const Box3& box) {
    auto* object = static_cast<SceneTestObject*>(table.CreateObject(type));
    object->box = box;
    scene->AddObject(object);
    object->ClearDirtyBits(~0u);
    object->flags &= ~Object::kQueuedForUpdate;
    scene->Grid().UpdateObject(object);
    return object;
  }
  // Holds `key` for `seconds` in frames of `step` seconds.
  void Hold(int key, float seconds, float step) {
    viewHost.timeStep = step;
    viewport.keysDown.insert(key);
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) AdvanceClock(step);
    viewport.keysDown.erase(key);
  }

  TestCreatorOf<FakeDeck> deckCreator{kDeckTypeId};
};

// The walk starts on the ground under the perspective camera, at walk height and looking
// level along its heading; it climbs onto walkable objects only, and leaving it gives back
// the view kind, the camera and the selection.
TEST_F(TervaloToolTest, WalksAtEyeHeightOverWalkableSurfacesAndRestoresTheView) {
  Object* selected = AddClean(MakeBox(50, 0, 50, 60, 10, 60));
  scene->SelectObjects({selected});
  Place(kDeckTypeId, MakeBox(600, 0, 0, 800, 30, 200));
  Place(kPlantTypeId, MakeBox(500, 0, 300, 900, 100, 500));

  manager->SetTool(TervaloTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), TervaloTool::kToolIndex);
  EXPECT_EQ(view.ViewKind(), View::kPerspective);
  std::vector<Object*> selection;
  scene->GetSelectedObjects(selection, true);
  EXPECT_TRUE(selection.empty());
  EXPECT_TRUE(viewport.capture);
  TervaloTool& walk = Walk();
  EXPECT_FLOAT_EQ(walk.eye().y, 66.0f);
  EXPECT_NEAR(walk.yaw(), kHalfPiF, 1e-5f);  // along +X
  EXPECT_NEAR(walk.pitch(), 0.0f, 1e-5f);
  EXPECT_NEAR(walk.at().x, 600.0f, 1e-3f);
  EXPECT_NEAR(view.record(View::kPerspective).eye.y, 66.0f, 1e-5f);

  // Half a second at walking speed (144 inches a second), then onto the deck.
  Hold(Vk::kUp, 0.5f, 0.5f);
  EXPECT_NEAR(walk.eye().x, 572.0f, 1e-3f);
  EXPECT_NEAR(walk.eye().y, 66.0f, 1e-4f);
  Hold(Vk::kUp, 0.5f, 0.5f);
  EXPECT_NEAR(walk.eye().x, 644.0f, 1e-3f);
  EXPECT_NEAR(walk.eye().y, 96.0f, 1e-4f);
  EXPECT_NEAR(view.record(View::kPerspective).eye.x, 644.0f, 1e-3f);
  // Shift runs sideways: turned to the heading, the right side is -Z.
  viewport.keysDown.insert(Vk::kShift);
  Hold(Vk::kRight, 0.25f, 0.25f);
  viewport.keysDown.erase(Vk::kShift);
  EXPECT_NEAR(walk.eye().z, 100.0f - 120.0f, 1e-3f);
  // A plant is no floor: the eye stays at walking height over the terrain.
  walk.SetCamera({700.0f, 66.0f, 400.0f}, {800.0f, 66.0f, 400.0f});
  EXPECT_NEAR(walk.eye().y, 66.0f, 1e-4f);

  manager->OnKeyDown(Vk::kEscape);
  EXPECT_EQ(viewHost.walkthroughStops, 1);
  manager->SetTool(5, 0);
  EXPECT_EQ(view.ViewKind(), 0);
  EXPECT_EQ(view.record(View::kPerspective).eye.y, 400.0f);
  EXPECT_EQ(view.record(View::kPerspective).target.x, 900.0f);
  selection.clear();
  scene->GetSelectedObjects(selection, true);
  EXPECT_EQ(selection, std::vector<Object*>{selected});
  EXPECT_FALSE(viewport.capture);
}

// A mouse jump turns the view by at most 60 pixels' worth, the view follows smoothly, and the
// pointer is held away from the window's edges.
TEST_F(TervaloToolTest, MouseLookIsLimitedSmoothedAndKeepsThePointerInside) {
  manager->SetTool(TervaloTool::kToolIndex, 0);
  TervaloTool& walk = Walk();
  const float yaw = walk.yaw();
  ASSERT_FALSE(viewport.cursorMoves.empty());
  EXPECT_EQ(viewport.cursorMoves.back().x, 400);  // the centre of 800 x 600
  manager->OnMouseMove({900, 300});
  AdvanceClock(0.02f);
  EXPECT_NEAR(walk.yawTarget(), yaw + 60 * 0.005f, 1e-5f);
  EXPECT_NEAR(walk.yaw(), yaw + 0.75f * 60 * 0.005f, 1e-5f);
  EXPECT_EQ(viewport.cursorMoves.back().x, 740);
  // Moving the mouse down looks down, unless inverted; the pitch stops at 85 degrees.
  manager->OnMouseMove({740, 360});
  AdvanceClock(0.02f);
  EXPECT_NEAR(walk.pitchTarget(), 60 * 0.005f, 1e-5f);
  settings.TWViewInverted = true;
  manager->OnMouseMove({740, 420});
  AdvanceClock(0.02f);
  EXPECT_NEAR(walk.pitchTarget(), 0.0f, 1e-5f);
  settings.TWViewInverted = false;
  for (int i = 0; i < 10; ++i) {
    walk.SetLastMouse({740, 300});
    manager->OnMouseMove({740, 360});
    AdvanceClock(0.02f);
  }
  EXPECT_FLOAT_EQ(walk.pitchTarget(), TervaloTool::kMaxPitch);
}

// Holding a height key raises the eye ever faster (up to 960 inches a second) and never above
// 3600 inches.
TEST_F(TervaloToolTest, HeightKeysRampUpToTheLimit) {
  manager->SetTool(TervaloTool::kToolIndex, 0);
  TervaloTool& walk = Walk();
  viewHost.timeStep = 0.1f;
  viewport.keysDown.insert(Vk::kOemPlus);
  float last = settings.TWViewWalkHeight;
  for (int i = 0; i < 100; ++i) {
    AdvanceClock(0.1f);
    const float height = settings.TWViewWalkHeight;
    EXPECT_LE(height - last, 96.0f + 1e-3f) << i;
    EXPECT_GE(height, last) << i;
    last = height;
  }
  EXPECT_EQ(settings.TWViewWalkHeight, TervaloTool::kMaxWalkHeight);
  EXPECT_NEAR(walk.eye().y, TervaloTool::kMaxWalkHeight, 1e-3f);
  viewport.keysDown.clear();
  viewport.keysDown.insert(Vk::kOemMinus);
  for (int i = 0; i < 200; ++i) AdvanceClock(0.1f);
  EXPECT_EQ(settings.TWViewWalkHeight, TervaloTool::kMinWalkHeight);
}

// A camera looking straight down starts the walk facing along +X, level.
TEST_F(TervaloToolTest, ACameraLookingStraightDownStartsLevel) {
  ViewRecord& persp = view.record(View::kPerspective);
  persp.eye = {300.0f, 500.0f, 300.0f};
  persp.target = {300.0f, 0.0f, 300.0f};
  manager->SetTool(TervaloTool::kToolIndex, 0);
  EXPECT_NEAR(Walk().yaw(), kHalfPiF, 1e-5f);
  EXPECT_NEAR(Walk().pitch(), 0.0f, 1e-5f);
  // Pause goes to the application; other keys are taken and do nothing.
  EXPECT_TRUE(manager->OnKeyDown(Vk::kPause));
  EXPECT_EQ(viewHost.pauseToggles, 1);
  EXPECT_TRUE(manager->OnKeyDown('Q'));
  EXPECT_EQ(viewHost.walkthroughStops, 0);
}

// The hint splits around its key; a text without it, or too long, stays whole.
TEST(WalkHintTest, TheHintSplitsAroundItsKey) {
  EXPECT_EQ(TervaloTool::SplitHint("Stiskněte F1 pro nápovědu"),
            (std::array<std::string, 3>{"Stiskněte ", "F1", "pro nápovědu"}));
  EXPECT_EQ(TervaloTool::SplitHint("press f1"), (std::array<std::string, 3>{"press ", "f1", ""}));
  EXPECT_EQ(TervaloTool::SplitHint("no key"), (std::array<std::string, 3>{"no key", "", ""}));
  const std::string longText(90, 'x');
  EXPECT_EQ(TervaloTool::SplitHint(longText + "F1")[0], std::string(79, 'x'));
}

// The overlay menu's keys and badges.
TEST(WalkMenuTest, KeysChooseTheirRows) {
  EXPECT_EQ(TervaloMenu::RowOfKey(Vk::kEscape), 0);
  EXPECT_EQ(TervaloMenu::RowOfKey(Vk::kF1), 0);
  EXPECT_EQ(TervaloMenu::RowOfKey(Vk::kF1 + 2), TervaloMenu::kEnvironmentRow);
  EXPECT_EQ(TervaloMenu::RowOfKey(Vk::kF1 + 4), TervaloMenu::kSaveImageRow);
  EXPECT_EQ(TervaloMenu::RowOfKey(Vk::kF1 + 5), TervaloMenu::kEditViewsRow);
  EXPECT_EQ(TervaloMenu::RowOfKey(Vk::kF1 + 6), TervaloMenu::kGraphicsRow);
  EXPECT_EQ(TervaloMenu::RowOfKey('Q'), -1);
  EXPECT_EQ(TervaloMenu::KeyBadge("A", "D"), "\xC3\xBF" "2147483647A \xC3\xBF" "2147483647D");
}

// A tour that plays in place of the walk.
class PlayingTour : public TourPlayback {
 public:
  std::vector<std::string> ListTourNames() override { return {"Camera 1"}; }
  bool Begin(std::string_view name, RenderTargetSet*, int, int) override {
    begun = name == "Camera 1";
    return begun;
  }
  int32_t FrameCount() override { return 90; }
  float FrameRate() override { return 30.0f; }
  bool RenderFrame(int32_t index) override {
    frames.push_back(index);
    return true;
  }
  void Retarget(RenderTargetSet*, int, int) override {}
  void End() override { ended = true; }
  bool begun = false;
  bool ended = false;
  std::vector<int32_t> frames;
};

// A tour of another name (or none) turns the walk back on; the frame index loops over the
// tour from the walk's start.
TEST_F(TervaloToolTest, AMissingTourMeansWalkingAndFrameIndicesLoop) {
  PlayingTour tour;
  SetTourPlayback(&tour);
  settings.TWType = 1;
  settings.TWCameraName = "Camera 9";
  manager->SetTool(TervaloTool::kToolIndex, 0);
  EXPECT_FALSE(Walk().followingTour());
  EXPECT_EQ(settings.TWType, 0);
  // Esc ends a walk; a followed tour lets other keys through.
  EXPECT_TRUE(manager->OnKeyDown('Q'));
  SetTourPlayback(nullptr);
  const TervaloTool& walk = Walk();
  EXPECT_EQ(walk.TourFrameIndex(0.0f, 90, 30.0f), 0);
  EXPECT_EQ(walk.TourFrameIndex(1.0f, 90, 30.0f), 30);
  EXPECT_EQ(walk.TourFrameIndex(3.5f, 90, 30.0f), 15);
  EXPECT_EQ(walk.TourFrameIndex(2.0f, 0, 30.0f), 0);
}

// Alt+Enter switches full screen and stores it; Enter alone does not.
TEST_F(TervaloToolTest, AltEnterTogglesFullScreen) {
  settings.FullScreenTervalo = false;
  manager->SetTool(TervaloTool::kToolIndex, 0);
  EXPECT_TRUE(manager->OnKeyDown(Vk::kReturn));
  EXPECT_FALSE(settings.FullScreenTervalo);
  viewport.keysDown.insert(Vk::kMenu);
  EXPECT_TRUE(manager->OnKeyDown(Vk::kReturn));
  EXPECT_TRUE(settings.FullScreenTervalo);
  EXPECT_TRUE(manager->OnKeyDown(Vk::kReturn));
  EXPECT_FALSE(settings.FullScreenTervalo);
}

}  // namespace
}  // namespace caldrix::test
