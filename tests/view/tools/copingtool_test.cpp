#include "view/tools/copingtool.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "slabfixture.h"
#include "view/snap/snapfixture.h"

namespace caldrix::test {
namespace {

using platform::Vk;

// Coping values (data slot 0) of the outline's points in order.
std::vector<float> Coping(const Shape& shape) {
  std::vector<float> out;
  for (const CurvePoint& p : shape.curves[0]->points) out.push_back(p.data[0]);
  return out;
}

// One selected 100-inch slab on the ground (box 10 high) under the coping tool, looked at
// from above.
class CopingToolTest : public SlabToolTest {
 protected:
  void SetUp() override {
    SlabToolTest::SetUp();
    slab = AddSlab(450, 550, 10);
    slab->SetSelected(true);
    manager->SetTool(CopingTool::kToolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), CopingTool::kToolIndex);
  }
  CopingTool& Tool() { return static_cast<CopingTool&>(*manager->currentTool()); }
  // The id of the slab's point that starts the edge through (x, 0, z).
  int32_t EdgeAt(const Shape& shape, float x, float z) {
    PickRecord pick({x, 0, z}, {x, 1, z}, 0x7fff0000);
    shape.PickEdge(pick, nullptr);
    return pick.hit ? pick.subObjectId : -1;
  }
  // The value of the edge's start point.
  float ValueOf(const Shape& shape, int32_t edge) {
    return shape.curves[0]->points[SubObjectId::PointIndex(edge)].data[0];
  }

  OutlineKind* slab = nullptr;
};

// A click on an edge switches that edge alone; a second click switches it back; each click is
// one undo step, and undo gives the state before it.
TEST_F(CopingToolTest, AClickTogglesOneEdgeAndBack) {
  const int32_t left = EdgeAt(slab->shape, 450, 500);
  ASSERT_NE(left, -1);
  const WindowPoint onLeft = ScreenOf({452, 10, 500});
  Click(onLeft);
  EXPECT_EQ(Tool().hoveredObject(), slab);
  EXPECT_EQ(Tool().hoveredEdge(), left);
  std::vector<float> expected(4, 0.0f);
  expected[SubObjectId::PointIndex(left)] = 1.0f;
  EXPECT_EQ(Coping(slab->shape), expected);
  EXPECT_EQ(undoHost.undo.Count(), 1);
  EXPECT_EQ(undoHost.undo.UndoCommand()->name(), "Upravit lem");

  Click(onLeft);
  EXPECT_EQ(Coping(slab->shape), std::vector<float>(4, 0.0f));
  EXPECT_EQ(undoHost.undo.Count(), 2);
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(Coping(slab->shape), expected);

  // Away from the slab nothing happens.
  Click(ScreenOf({700, 0, 700}));
  EXPECT_EQ(Tool().hoveredObject(), nullptr);
  EXPECT_EQ(Coping(slab->shape), expected);
  EXPECT_EQ(manager->currentIndex(), CopingTool::kToolIndex);
}

// Ctrl+click gives every edge the opposite of the clicked edge's state, in one step.
TEST_F(CopingToolTest, CtrlClickSetsEveryEdgeToTheOppositeOfTheClickedOne) {
  const int32_t left = EdgeAt(slab->shape, 450, 500);
  const WindowPoint onLeft = ScreenOf({452, 10, 500});
  const WindowPoint onTop = ScreenOf({500, 10, 548});
  Click(onLeft);  // the left edge on, the others off
  const std::vector<float> leftOnly = Coping(slab->shape);
  EXPECT_EQ(ValueOf(slab->shape, left), 1.0f);
  Hold(Vk::kControl);
  Click(onTop);  // an edge without coping: all on
  EXPECT_EQ(Coping(slab->shape), std::vector<float>(4, 1.0f));
  Click(onLeft);  // an edge with coping: all off
  EXPECT_EQ(Coping(slab->shape), std::vector<float>(4, 0.0f));
  EXPECT_EQ(undoHost.undo.Count(), 3);
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(Coping(slab->shape), std::vector<float>(4, 1.0f));
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(Coping(slab->shape), leftOnly);
}

// The hovered edge follows the cursor at each tick; it is drawn alone, or with Ctrl the whole
// outline, in opaque cyan 6 pixels wide.
TEST_F(CopingToolTest, TheHighlightIsTheHoveredEdgeOrWithCtrlTheWholeOutline) {
  MoveTo(ScreenOf({452, 10, 500}));
  manager->Tick();
  ASSERT_EQ(Tool().hoveredObject(), slab);
  RecordingSnapCanvas edge;
  Tool().RenderOn(edge, false);
  ASSERT_EQ(edge.Kinds(), std::vector<std::string>{"wide"});
  EXPECT_EQ(edge.calls[0].colour, CopingTool::kHighlightColour);
  const std::vector<float>& line = edge.calls[0].values;
  EXPECT_EQ(line[0], CopingTool::kHighlightWidth);
  ASSERT_EQ(line.size(), 7u);  // width, then the edge's two ends
  EXPECT_FLOAT_EQ(line[1], 450.0f);
  EXPECT_FLOAT_EQ(line[4], 450.0f);

  RecordingSnapCanvas whole;
  Tool().RenderOn(whole, true);
  ASSERT_EQ(whole.Kinds(), std::vector<std::string>{"wide"});
  EXPECT_EQ(whole.calls[0].values.size(), 1u + 3u * 5u);  // closed: back at the first point

  // Over the slab the nearest edge is hovered; beside it none.
  MoveTo(ScreenOf({500, 10, 540}));
  manager->Tick();
  EXPECT_EQ(Tool().hoveredEdge(), EdgeAt(slab->shape, 500, 550));
  MoveTo(ScreenOf({700, 0, 700}));
  manager->Tick();
  EXPECT_EQ(Tool().hoveredObject(), nullptr);
  RecordingSnapCanvas none;
  Tool().RenderOn(none, true);
  EXPECT_TRUE(none.calls.empty());
}

// Only selected objects of the accepted kinds are targets: an unselected slab standing in
// front of the selected one is never hovered, and the selected one's edge is found through it.
TEST_F(CopingToolTest, AnUnselectedSlabInFrontIsNotHovered) {
  OutlineKind* front = AddSlab(440, 560, 40);
  front->SetSelected(false);
  manager->SetTool(5, 0);
  manager->SetTool(CopingTool::kToolIndex, 0);
  EXPECT_EQ(Tool().targets(), std::vector<Object*>{slab});
  Click(ScreenOf({452, 40, 500}));
  EXPECT_EQ(Tool().hoveredObject(), slab);
  EXPECT_EQ(Coping(front->shape), std::vector<float>(4, 0.0f));
  EXPECT_EQ(undoHost.undo.Count(), 1);
}

// With nothing the tool accepts left selected, the next scene change hands over to the move
// tool.
TEST_F(CopingToolTest, OnlyAnotherKindSelectedReturnsToTheMoveToolAtTheNextSceneChange) {
  MovableObject* box = Add(MakeBox(100, 0, 100, 200, 10, 200));
  slab->SetSelected(false);
  box->SetSelected(true);
  manager->SetTool(5, 0);
  manager->SetTool(CopingTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), CopingTool::kToolIndex);
  EXPECT_TRUE(Tool().targets().empty());
  Click(ScreenOf({102, 10, 150}));
  EXPECT_EQ(undoHost.undo.Count(), 0);
  manager->Tick();
  EXPECT_EQ(manager->currentIndex(), CopingTool::kToolIndex);
  scene->UpdateObjectNow(box);
  manager->Tick();
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
}

}  // namespace
}  // namespace caldrix::test
