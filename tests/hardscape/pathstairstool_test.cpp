/*
 * Drives the path stairs tool with simulated mouse clicks on a design that has the hardscape kinds
 * registered. Left clicks place points and a right click ends the path; the new flight is then
 * read back from the selection, and the undo stack shows whether a command was recorded.
 */
#include "hardscape/pathstairstool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hardscape/pathstairs.h"
#include "hardscape/registertypes.h"
#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

// The creation-tool fixture's design with the hardscape kinds and their tools attached.
class PathStairsToolTest : public CreationToolTest {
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
  PathStairs* DrawStairs(const std::vector<Point3>& points) {
    manager->SetTool(AddPathStairsTool::kToolIndex, 0);
    EXPECT_EQ(manager->currentIndex(), AddPathStairsTool::kToolIndex);
    // Stops one short of the end because the closing right click supplies the last point: three
    // points take two left clicks and one right click. An empty list would break the back() call
    // below.
    for (size_t i = 0; i + 1 < points.size(); ++i) Click(ScreenOf(points[i]));
    RightClick(ScreenOf(points.back()));
    const std::vector<Object*> made = Selection();
    return made.size() == 1 ? dynamic_cast<PathStairs*>(made.front()) : nullptr;
  }
};

TEST_F(PathStairsToolTest, DrawnPathMakesOneUndoableFlightWithTheToolSettings) {
  // Set before drawing, so the 6 can reach the new flight's Rise through the template.
  SetPropValueFloat(GetPropTemplate(PathStairs::TypeId), PathStairs::kRiseRow, 6.0f);
  PathStairs* stairs = DrawStairs({{0, 0, 0}, {0, 0, 240}, {120, 0, 360}});
  ASSERT_NE(stairs, nullptr);
  EXPECT_FLOAT_EQ(stairs->Rise, 6.0f);
  ASSERT_FALSE(stairs->PathShape.curves.empty());
  EXPECT_EQ(stairs->PathShape.curves[0]->points.size(), 3u);
  EXPECT_FALSE(stairs->PathShape.curves[0]->closed);
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddPathStairsTool::kCommandText));
  ASSERT_TRUE(undo.Undo());
  // After the undo the pointer is only looked up, not dereferenced.
  EXPECT_FALSE(Contains(stairs));
}

TEST_F(PathStairsToolTest, OnePointMakesNothing) {
  manager->SetTool(AddPathStairsTool::kToolIndex, 0);
  RightClick(ScreenOf({0, 0, 0}));
  EXPECT_EQ(undo.Count(), 0);
}

}  // namespace
}  // namespace caldrix::test
