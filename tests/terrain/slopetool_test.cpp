#include "terrain/slopetool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "terrain/heightpainter.h"
#include "terrain/heightpainteraddtool.h"
#include "terrain/heightpaintertool.h"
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

TEST_F(TerrainToolTest, APainterFromTwoCornersIsPaintedOneUndoableStrokeAtATime) {
  manager->SetTool(AddHeightPainterTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddHeightPainterTool::kToolIndex);
  Click(ScreenOf({0, 0, 0}));
  // A sliver is refused and the tool waits for another corner.
  Click(ScreenOf({240, 0, 4}));
  EXPECT_EQ(undo.Count(), 0);
  Click(ScreenOf({240, 0, 240}));
  const std::vector<Object*> made = Selection();
  ASSERT_EQ(made.size(), 1u);
  auto* painter = dynamic_cast<HeightPainter*>(made.front());
  ASSERT_NE(painter, nullptr);
  EXPECT_EQ(undo.Count(), 1);

  // Without a brush mode the painting tool does not start.
  painter->brushMode = HeightPainter::kModeNone;
  manager->SetTool(HeightPainterTool::kToolIndex, 0);
  EXPECT_NE(manager->currentIndex(), HeightPainterTool::kToolIndex);
  painter->brushMode = HeightPainter::kModeRaise;
  manager->SetTool(HeightPainterTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), HeightPainterTool::kToolIndex);
  const WindowPoint from = ScreenOf({60, 0, 120});
  const WindowPoint to = ScreenOf({180, 0, 120});
  Move(from);
  manager->OnLButtonDown(from);
  Move(ScreenOf({120, 0, 120}));
  Move(to);
  manager->OnLButtonUp(to);
  ASSERT_EQ(undo.Count(), 2);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(HeightPainterTool::kPaintName));
  const size_t middle = static_cast<size_t>(painter->gridHeight / 2) * painter->gridWidth +
                        static_cast<size_t>(painter->gridWidth / 2);
  EXPECT_GT(painter->heights[middle], 1.0f);
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(painter->heights[middle], 0.0f);
  ASSERT_TRUE(undo.Redo());
  EXPECT_GT(painter->heights[middle], 1.0f);
}

}  // namespace
}  // namespace caldrix::test
