/*
 * Places the ruler origin with the mouse and checks what reaches the undo list. While the tool is
 * active, each hover writes the point under the cursor straight into the settings at the next
 * tick, without a command. A left or right click then files a single command that leads back to
 * the origin at activation, and losing the focus puts that origin back with nothing filed. The
 * last test runs the reset command without the tool.
 */
#include "view/tools/setrulerorigintool.h"

#include <gtest/gtest.h>

#include <memory>

#include "objects/undolist.h"
#include "ui/uihost.h"
#include "view/tools/setrulerorigincmd.h"
#include "view/tools/toolfixture.h"

namespace caldrix::test {
namespace {

// Files executed commands in an undo list, as the application does.
class UndoHost : public UiHost {
 public:
  // Registers itself as the global UI host for as long as it lives, so commands sent to the host
  // land in `undo`.
  UndoHost() { SetUiHost(this); }
  ~UndoHost() override { SetUiHost(nullptr); }
  void ExecuteCommand(std::unique_ptr<Cmd> command) override { undo.Execute(std::move(command)); }
  UndoList undo;
};

// The view's host with the program in the background.
class InactiveViewHost : public FakeViewHost {
 public:
  bool IsActive() override { return false; }
};

class SetRulerOriginToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // Must come before SetTool, because the tool takes the origin it finds on activation as the
    // one to return to.
    settings.RulerOrigin = kLoaded;
    manager->SetTool(SetRulerOriginTool::kToolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), SetRulerOriginTool::kToolIndex);
  }
  // Moves the mouse and lets one tick place the origin under it.
  Point3 Hover(WindowPoint point) {
    manager->OnMouseMove(point);
    manager->Tick();
    return settings.RulerOrigin;
  }
  void TearDown() override {
    // The filed commands act on the fixture's settings, so they go before the base fixture is torn
    // down.
    undo_.undo.Clear();
    ToolTest::TearDown();
  }

  static constexpr Point3 kLoaded{5, 0, 7};
  UndoHost undo_;
};

TEST_F(SetRulerOriginToolTest, AClickIsOneUndoStepBackToTheOriginAtActivation) {
  const Point3 first = Hover({300, 200});
  EXPECT_FALSE(Point3::IsNear(first, kLoaded, 1e-3f));
  // A second hover shows that the undo step skips the intermediate point and returns to kLoaded,
  // not to `first`.
  const Point3 second = Hover({420, 260});
  manager->OnLButtonDown({420, 260});
  EXPECT_EQ(undo_.undo.Count(), 1);
  EXPECT_EQ(settings.RulerOrigin, second);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  ASSERT_TRUE(undo_.undo.Undo());
  EXPECT_EQ(settings.RulerOrigin, kLoaded);
  ASSERT_TRUE(undo_.undo.Redo());
  EXPECT_EQ(settings.RulerOrigin, second);
}

// The second activation starts with the origin already at `placed`. Hovering over the same pixel
// yields the same point, so old and new origin match and the count stays at 1.
TEST_F(SetRulerOriginToolTest, ARightClickCommitsAndTheSamePointRecordsNothing) {
  const Point3 placed = Hover({300, 200});
  manager->OnRButtonDown({300, 200});
  EXPECT_EQ(undo_.undo.Count(), 1);
  EXPECT_EQ(settings.RulerOrigin, placed);
  // Again at the same point: nothing to record.
  manager->SetTool(SetRulerOriginTool::kToolIndex, 0);
  Hover({300, 200});
  manager->OnLButtonDown({300, 200});
  EXPECT_EQ(undo_.undo.Count(), 1);
}

TEST_F(SetRulerOriginToolTest, LosingTheFocusCancelsTheTool) {
  InactiveViewHost background;
  // Sharing the settings, scene and controls leaves IsActive as the difference the tool reacts to.
  background.settings = &settings;
  background.scene = scene.get();
  background.controls = viewHost.controls;
  view.SetHost(background);
  manager->OnMouseMove({300, 200});
  manager->Tick();
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  EXPECT_EQ(settings.RulerOrigin, kLoaded);
  EXPECT_EQ(undo_.undo.Count(), 0);
  // `background` is a local, so the view must get its usual host back before it is destroyed.
  view.SetHost(viewHost);
}

// With the reset id the command ignores the point passed in, here {9, 9, 9}, and goes to {0, 0,
// 3000}, taking z from the last argument. An origin already there makes it unchanged.
TEST(SetRulerOriginCmdTest, TheResetTakesTheTerrainCornerAndRecordsNothingThere) {
  Settings settings;
  settings.RulerOrigin = {0, 0, 3000};
  EXPECT_TRUE(
      SetRulerOriginCmd(settings, SetRulerOriginCmd::kResetStringId, {9, 9, 9}, 3000).unchanged());
  settings.RulerOrigin = {10, 0, 20};
  SetRulerOriginCmd reset(settings, SetRulerOriginCmd::kResetStringId, {9, 9, 9}, 3000);
  EXPECT_FALSE(reset.unchanged());
  reset.Do();
  EXPECT_EQ(settings.RulerOrigin, (Point3{0, 0, 3000}));
  reset.Undo();
  EXPECT_EQ(settings.RulerOrigin, (Point3{10, 0, 20}));
}

}  // namespace
}  // namespace caldrix::test
