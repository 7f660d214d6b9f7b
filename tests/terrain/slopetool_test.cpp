#include "terrain/slopetool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "terrain/pathgrader.h"
#include "terrain/pathgradertool.h"
#include "terrain/registertypes.h"
#include "terrain/slope.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

// The creation-tool fixture's design with the terrain kinds and their tools attached.
class TerrainToolTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    RegisterTerrain(registry);
    BuildPropTemplates(registry);
    manager = std::make_unique<ToolMgr>(ObjectRef{});
    viewHost.controls = {manager.get()};
    manager->SetTool(ToolMgr::kDefaultTool, 0);
  }
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
  }
};

TEST_F(TerrainToolTest, TwoClicksMakeOneUndoableSlopeAndCloseClicksAreRefused) {
  manager->SetTool(AddSlopeTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddSlopeTool::kToolIndex);
  Click(ScreenOf({0, 0, 0}));
  // A second click a few inches away has no run: nothing is made and the tool waits.
  Click(ScreenOf({4, 0, 3}));
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_EQ(manager->currentIndex(), AddSlopeTool::kToolIndex);
  Click(ScreenOf({0, 0, 120}));
  const std::vector<Object*> made = Selection();
  ASSERT_EQ(made.size(), 1u);
  auto* slope = dynamic_cast<Slope*>(made.front());
  ASSERT_NE(slope, nullptr);
  EXPECT_NEAR(slope->line.GetCommonPointData(Slope::kRunSlot), 120.0f, 8.0f);
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddSlopeTool::kCommandText));
  ASSERT_TRUE(undo.Undo());
  EXPECT_FALSE(Contains(slope));
}

TEST_F(TerrainToolTest, ACentreLineBecomesAGraderOfTheToolWidth) {
  manager->SetTool(AddPathGraderTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddPathGraderTool::kToolIndex);
  Click(ScreenOf({0, 0, 0}));
  Click(ScreenOf({240, 0, 0}));
  RightClick(ScreenOf({240, 0, 0}));
  const std::vector<Object*> made = Selection();
  ASSERT_EQ(made.size(), 1u);
  auto* grader = dynamic_cast<PathGrader*>(made.front());
  ASSERT_NE(grader, nullptr);
  grader->RebuildOutlines();
  const Box3& box = grader->outline.outline.GetBounds();
  EXPECT_NEAR(box.maxZ - box.minZ, 60.0f, 1.0f);
  ASSERT_EQ(grader->heightLine.curves.size(), 1u);
  EXPECT_FLOAT_EQ(grader->heightLine.GetCommonPointData(PathGrader::kHeightSlot), 0.0f);
  EXPECT_EQ(undo.Count(), 1);
  ASSERT_TRUE(undo.Undo());
  EXPECT_FALSE(Contains(grader));
}

}  // namespace
}  // namespace caldrix::test
