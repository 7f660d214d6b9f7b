#include "hardscape/patiostairstool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hardscape/patiostairs.h"
#include "hardscape/registertypes.h"
#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

class PatioStairsToolTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    RegisterHardscape(registry);
    StartToolsOfKinds();
  }
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
  }
};

// Two clicks and a right click draw the top edge; the flight takes the tool's settings (rise
// 7, run 11, 36 above the ground) and is one undo step.
TEST_F(PatioStairsToolTest, ClicksDrawTheTopEdgeOfOneUndoableFlight) {
  manager->SetTool(AddPatioStairsTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddPatioStairsTool::kToolIndex);
  Click(ScreenOf({0, 0, 0}));
  Click(ScreenOf({240, 0, 0}));
  RightClick(ScreenOf({240, 0, 120}));
  const std::vector<Object*> made = Selection();
  ASSERT_EQ(made.size(), 1u);
  auto* stairs = dynamic_cast<PatioStairs*>(made.front());
  ASSERT_NE(stairs, nullptr);
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(stairs->rise, 7.0f);
  EXPECT_EQ(stairs->run, 11.0f);
  EXPECT_EQ(stairs->elevation, 36.0f);
  EXPECT_EQ(stairs->shape.curves[0]->points.size(), 3u);
  stairs->Update();
  EXPECT_GE(stairs->stepCount, 1);
  undo.Undo();
  EXPECT_TRUE(Selection().empty());
}

}  // namespace
}  // namespace caldrix::test
