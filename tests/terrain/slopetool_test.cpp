#include "terrain/slopetool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "persist/appservices.h"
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
    StartToolsOfKinds();
  }
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
  }

  // A painter over (0, 0)..(240, 240) made with its tool, selected, with a brush mode.
  HeightPainter* MakePainter() {
    manager->SetTool(AddHeightPainterTool::kToolIndex, 0);
    Click(ScreenOf({0, 0, 0}));
    Click(ScreenOf({240, 0, 240}));
    const std::vector<Object*> made = Selection();
    auto* painter = made.size() == 1 ? dynamic_cast<HeightPainter*>(made.front()) : nullptr;
    if (painter) painter->brushMode = HeightPainter::kModeRaise;
    return painter;
  }
};

TEST_F(TerrainToolTest, TwoClicksMakeOneUndoableSlopeAndCloseClicksAreRefused) {
  manager->SetTool(AddSlopeTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddSlopeTool::kToolIndex);
  EXPECT_FALSE(manager->currentTool()->AcceptsOutline());
  Click(ScreenOf({0, 0, 0}));
  // A second click within 28 pixels of the foot (120 in is 24 pixels in this view) gives no
  // direction: nothing is made and the tool waits.
  Click(ScreenOf({4, 0, 3}));
  Click(ScreenOf({0, 0, 120}));
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_EQ(manager->currentIndex(), AddSlopeTool::kToolIndex);
  Click(ScreenOf({0, 0, 240}));
  const std::vector<Object*> made = Selection();
  ASSERT_EQ(made.size(), 1u);
  auto* slope = dynamic_cast<Slope*>(made.front());
  ASSERT_NE(slope, nullptr);
  EXPECT_NEAR(slope->line.GetCommonPointData(Slope::kRunSlot), 240.0f, 8.0f);
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(AddSlopeTool::kCommandText));
  ASSERT_TRUE(undo.Undo());
  EXPECT_FALSE(Contains(slope));
}

// The slope's points come from either button: a right click enters the second point as a left
// click does, Backspace takes the foot back (the next click is a new foot), Shift keeps the
// direction on an axis or a diagonal, and Esc leaves the tool with nothing made.
TEST_F(TerrainToolTest, TheSlopeToolTakesItsPointsFromEitherButton) {
  manager->SetTool(AddSlopeTool::kToolIndex, 0);
  Click(ScreenOf({0, 0, 0}));
  RightClick(ScreenOf({240, 0, 240}));
  ASSERT_EQ(undo.Count(), 1);
  auto* slope = dynamic_cast<Slope*>(Selection().front());
  ASSERT_NE(slope, nullptr);
  EXPECT_NEAR(slope->line.GetCommonPointData(Slope::kRunSlot), 339.4f, 8.0f);

  manager->SetTool(AddSlopeTool::kToolIndex, 0);
  Click(ScreenOf({0, 0, 0}));
  Key(platform::Vk::kBack);
  Click(ScreenOf({480, 0, 0}));
  EXPECT_EQ(undo.Count(), 1) << "after Backspace the click is a new foot";
  Hold(platform::Vk::kShift);
  Click(ScreenOf({720, 0, 30}));
  Release(platform::Vk::kShift);
  ASSERT_EQ(undo.Count(), 2);
  slope = dynamic_cast<Slope*>(Selection().front());
  ASSERT_NE(slope, nullptr);
  EXPECT_NEAR(slope->line.GetCommonPointData(Slope::kRunSlot), 240.0f, 8.0f)
      << "Shift put the direction on the x axis";

  manager->SetTool(AddSlopeTool::kToolIndex, 0);
  Click(ScreenOf({0, 0, 0}));
  Key(platform::Vk::kEscape);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  EXPECT_EQ(undo.Count(), 2);
}

// The painter makes one object of two clicks, not an outline: a loaded outline is not for it,
// and a right click or Backspace after the first point neither ends the object nor takes the
// point back, so the next left click still makes it from the first point. Esc leaves the tool
// with nothing made.
TEST_F(TerrainToolTest, ThePainterToolTakesTwoClicksNotAnOutline) {
  manager->SetTool(AddHeightPainterTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddHeightPainterTool::kToolIndex);
  EXPECT_FALSE(manager->currentTool()->AcceptsOutline());
  Click(ScreenOf({0, 0, 0}));
  RightClick(ScreenOf({240, 0, 240}));
  Key(platform::Vk::kBack);
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_EQ(manager->currentIndex(), AddHeightPainterTool::kToolIndex);
  Click(ScreenOf({240, 0, 240}));
  const std::vector<Object*> made = Selection();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made.front()->GetTypeId(), HeightPainter::TypeId);
  EXPECT_EQ(undo.Count(), 1);
  ASSERT_TRUE(undo.Undo());
  undo.Clear();
  manager->SetTool(AddHeightPainterTool::kToolIndex, 0);
  Click(ScreenOf({0, 0, 0}));
  Key(platform::Vk::kEscape);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_TRUE(Selection().empty());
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

// Shift bends the stroke onto an axis or a diagonal through its start: decided once the stroke
// has moved more than 6 in, then kept until the button is released.
TEST_F(TerrainToolTest, ShiftKeepsAPaintingStrokeOnAnAxisOrADiagonal) {
  HeightPainter* painter = MakePainter();
  ASSERT_NE(painter, nullptr);
  painter->brushSize = 10.0f;
  const struct {
    const char* name;
    bool shift;
    std::vector<Point2> moves;  // offsets (x, z) from the stroke's start
    Point2 expected;            // the last cursor's offset
  } cases[] = {
      {"mostly x goes onto x", true, {{10, 3}}, {10, 0}},
      {"between goes onto the rising diagonal", true, {{10, 6}}, {10, 10}},
      {"between, x negative: the falling diagonal", true, {{-10, 6}}, {-10, 10}},
      {"mostly z goes onto z", true, {{2, -20}}, {0, -20}},
      {"the axis is kept once chosen", true, {{10, 3}, {3, 20}}, {3, 0}},
      {"the diagonal is kept once chosen", true, {{10, 6}, {-8, 30}}, {-8, -8}},
      {"a short move decides nothing", true, {{4, 1}, {1, 8}}, {0, 8}},
      {"without Shift the stroke is free", false, {{10, 3}}, {10, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager->SetTool(HeightPainterTool::kToolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), HeightPainterTool::kToolIndex);
    auto* tool = dynamic_cast<HeightPainterTool*>(manager->currentTool());
    ASSERT_NE(tool, nullptr);
    const WindowPoint start = ScreenOf({120, 0, 120});
    Move(start);
    manager->OnLButtonDown(start);
    const Point3 anchor = tool->cursor();
    for (const Point2& m : c.moves) {
      tool->MoveCursor({anchor.x + m.x, anchor.y, anchor.z + m.y}, c.shift);
      tool->StampAlongStroke();
    }
    EXPECT_NEAR(tool->cursor().x - anchor.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(tool->cursor().z - anchor.z, c.expected.y, 1e-3f);
    // The stamps follow the bent cursor.
    EXPECT_NEAR(tool->lastStamp().x, tool->cursor().x, 1e-3f);
    EXPECT_NEAR(tool->lastStamp().z, tool->cursor().z, 1e-3f);
    manager->OnLButtonUp(start);
    manager->SetTool(ToolMgr::kDefaultTool, 0);
    scene->SelectObjects({painter});
  }
}

TEST_F(TerrainToolTest, ABrushShapeThatCannotBeReadIsReportedOnceAndTheRoundBrushPaints) {
  std::vector<std::string> shown;
  SetMessagePresenter([&shown](MessageKind, const std::string& text) {
    shown.push_back(text);
    return 0;
  });
  HeightPainter* painter = MakePainter();
  ASSERT_NE(painter, nullptr);
  painter->brushShape = "Shape\\Custom\\missing.shp";
  manager->SetTool(HeightPainterTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), HeightPainterTool::kToolIndex);
  auto* tool = dynamic_cast<HeightPainterTool*>(manager->currentTool());
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("missing.shp"), std::string::npos);
  ASSERT_NE(tool->brush(), nullptr);
  EXPECT_FALSE(tool->brush()->outline.empty());
  // The round brush paints; each stroke rebuilds the brush without a second report.
  const WindowPoint from = ScreenOf({90, 0, 120});
  const WindowPoint to = ScreenOf({150, 0, 120});
  Move(from);
  manager->OnLButtonDown(from);
  Move(to);
  manager->OnLButtonUp(to);
  const size_t middle = static_cast<size_t>(painter->gridHeight / 2) * painter->gridWidth +
                        static_cast<size_t>(painter->gridWidth / 2);
  EXPECT_GT(painter->heights[middle], 1.0f);
  EXPECT_EQ(shown.size(), 1u);
  SetMessagePresenter(nullptr);
}

}  // namespace
}  // namespace caldrix::test
