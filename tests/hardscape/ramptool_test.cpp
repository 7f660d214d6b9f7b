/*
 * Drives the ramp tool with simulated clicks on the ground and checks the ramp, the undo steps and
 * the tool left active. DrawRamp selects the tool, clicks two corners and returns the ramp from
 * the selection, keeping the corners' world positions for the tests to compare with.
 */
#include "hardscape/ramptool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "hardscape/ramp.h"
#include "hardscape/registertypes.h"
#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "platform/input.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

// The creation-tool fixture's design with the hardscape kinds and their tools attached.
class RampToolTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    // The kinds are registered on the registry before their tools are started; the base SetUp runs
    // ahead of both.
    RegisterHardscape(registry);
    StartToolsOfKinds();
  }
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
  }
  // Needs an empty undo list, as it expects a count of 0 after the first click. Returns null
  // unless exactly one object is selected and it is a ramp, so callers assert on the result.
  Ramp* DrawRamp(const Point3& a, const Point3& b) {
    manager->SetTool(AddRampTool::kToolIndex, 0);
    EXPECT_EQ(manager->currentIndex(), AddRampTool::kToolIndex);
    // Going to the screen and back can shift a point slightly, so sizes are compared with these
    // positions, not with `a` and `b`.
    first = WorldOf(ScreenOf(a));
    second = WorldOf(ScreenOf(b));
    Click(ScreenOf(a));
    EXPECT_EQ(undo.Count(), 0);  // the first corner alone makes nothing
    Click(ScreenOf(b));
    const std::vector<Object*> made = Selection();
    return made.size() == 1 ? dynamic_cast<Ramp*>(made.front()) : nullptr;
  }

  Point3 first;
  Point3 second;
};

TEST_F(RampToolTest, TwoClicksMakeOneUndoableRampWithTheTemplateHeights) {
  std::vector<Prop>& settings = GetPropTemplate(Ramp::TypeId);
  SetPropValueFloat(settings, Ramp::kHeight1Row, 3.0f);
  SetPropValueFloat(settings, Ramp::kHeight2Row, 30.0f);
  Ramp* ramp = DrawRamp({0, 0, 0}, {240, 0, 96});
  ASSERT_NE(ramp, nullptr);
  EXPECT_FLOAT_EQ(ramp->width, std::fabs(second.x - first.x));
  EXPECT_FLOAT_EQ(ramp->length, std::fabs(second.z - first.z));
  EXPECT_NEAR(ramp->width, 240.0f, 6.0f);
  EXPECT_FLOAT_EQ(ramp->height1, 3.0f);
  EXPECT_FLOAT_EQ(ramp->height2, 30.0f);
  // The ramp stands at the midpoint of its corners, here near x = 120, z = 48.
  EXPECT_NEAR(ramp->Pos.x, (first.x + second.x) / 2, 1e-3f);
  EXPECT_NEAR(ramp->Pos.z, (first.z + second.z) / 2, 1e-3f);
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddRampTool::kCommandText));
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  ASSERT_TRUE(undo.Undo());
  EXPECT_FALSE(Contains(ramp));
}

TEST_F(RampToolTest, CornersInOneLineStillGiveTheLeastRamp) {
  Ramp* ramp = DrawRamp({0, 0, 0}, {0, 0, 200});
  ASSERT_NE(ramp, nullptr);
  // Both corners have x = 0, so the drawn width is about zero and the least width of 1 takes over.
  EXPECT_FLOAT_EQ(ramp->width, std::max(std::fabs(second.x - first.x), 1.0f));
  EXPECT_GE(ramp->width, 1.0f);
  EXPECT_NEAR(ramp->length, 200.0f, 6.0f);
}

TEST_F(RampToolTest, CtrlKeepsTheToolForAnotherRamp) {
  manager->SetTool(AddRampTool::kToolIndex, 0);
  Click(ScreenOf({0, 0, 0}));
  // Ctrl counts at the click that finishes the ramp. The second ramp is finished without it, so
  // the default tool comes back.
  Hold(platform::Vk::kControl);
  Click(ScreenOf({60, 0, 60}));
  Release(platform::Vk::kControl);
  EXPECT_EQ(manager->currentIndex(), AddRampTool::kToolIndex);
  manager->Tick();
  Click(ScreenOf({100, 0, 0}));
  Click(ScreenOf({160, 0, 30}));
  EXPECT_EQ(undo.Count(), 2);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
}

}  // namespace
}  // namespace caldrix::test
