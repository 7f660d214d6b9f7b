#include "view/tools/subselecttool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "subobjectfixture.h"

namespace caldrix::test {
namespace {

using platform::Vk;

// The selection base alone in the point move tool's slot, noting which cursor it asks for.
class PointSelectTool : public SubSelectTool {
 public:
  PointSelectTool() : SubSelectTool(8) {}
  void SetCursorOverSelected() override { cursor = "selected"; }
  void SetCursorOverUnselected() override { cursor = "unselected"; }
  void SetCursorOverNothing() override { cursor = "nothing"; }
  std::string cursor;
};

// A square (points 0 to 3 counter-clockwise from the near left corner) under the
// point selection tool, in sub-object mode.
class SubSelectToolTest : public SubObjectToolTest {
 protected:
  void SetUp() override {
    SubObjectToolTest::SetUp();
    AttachToolFactory(8, [](int) -> std::unique_ptr<caldrix::Tool> {
      return std::make_unique<PointSelectTool>();
    });
    manager = std::make_unique<ToolMgr>(ObjectRef{});
    helpHost.controls = {manager.get(), scene.get()};
    square = AddOutline(kSquare);
    start = square->Positions();
    manager->SetTool(8, 0);
    ASSERT_EQ(manager->currentIndex(), 8);
    ASSERT_TRUE(scene->SubObjectMode());
  }
  PointSelectTool& Tool() { return static_cast<PointSelectTool&>(*manager->currentTool()); }
  Point3 Corner(int index) { return start[static_cast<size_t>(index % 4)]; }
  WindowPoint At(int index) { return ScreenOf(Corner(index)); }
  // The middle of the segment from point `index` to the next.
  WindowPoint Between(int index) { return ScreenOf((Corner(index) + Corner(index + 1)) * 0.5f); }
  void Select(std::initializer_list<int> points) {
    for (int p : points) square->SelectSubObject(Pt(p), true);
  }
  size_t Steps() const { return host.subSteps.size(); }
  // The corners of a band 20 pixels around points i and j.
  void Around(int i, int j, WindowPoint& from, WindowPoint& to) {
    from = {std::min(At(i).x, At(j).x) - 20, std::min(At(i).y, At(j).y) - 20};
    to = {std::max(At(i).x, At(j).x) + 20, std::max(At(i).y, At(j).y) + 20};
  }

  // 600 inches: 90 pixels a side in the fixture's plan.
  const std::vector<Point3> kSquare = {{200, 0, 200}, {800, 0, 200}, {800, 0, 800}, {200, 0, 800}};
  OutlineKind* square = nullptr;
  // The square's points as made (the outline turned to face up).
  std::vector<Point3> start;
};

TEST_F(SubSelectToolTest, ClickSelectsThePointAloneAndEmptySpaceClears) {
  Select({2, 3});
  Click(At(1));
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{1}));
  ASSERT_EQ(Steps(), 1u);
  // The step goes back to the selection before the click.
  scene->ApplySubSelectionStep(host.subSteps.back(), false);
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{2, 3}));
  scene->ApplySubSelectionStep(host.subSteps.back(), true);

  const WindowPoint empty{10, 10};
  With(Vk::kShift, [&] { Click(empty); });
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{1}));
  EXPECT_EQ(Steps(), 1u);
  Click(empty);
  EXPECT_TRUE(SelectedPoints(square).empty());
  EXPECT_EQ(Steps(), 2u);
}

// Up to 2 pixels in each direction the press stays a click; 3 in either makes a band, and a
// band too small to hold a point's marker selects nothing.
TEST_F(SubSelectToolTest, TwoPixelsAreAClickAndThreeABand) {
  const struct {
    int dx, dy;
    bool click;
  } cases[] = {{2, 2, true}, {-2, 2, true}, {3, 0, false}, {0, -3, false}};
  for (const auto& c : cases) {
    scene->ClearSubSelection(nullptr);
    const WindowPoint from = At(0);
    const WindowPoint to{from.x + c.dx, from.y + c.dy};
    Press(from);
    MoveTo(to);
    EXPECT_EQ(Tool().dragging(), !c.click) << c.dx << "," << c.dy;
    Release(to);
    EXPECT_EQ(SelectedPoints(square), c.click ? std::vector<int>{0} : std::vector<int>{})
        << c.dx << "," << c.dy;
    EXPECT_FALSE(Tool().buttonDown());
    EXPECT_FALSE(Tool().dragging());
  }
}

TEST_F(SubSelectToolTest, BandSelectsThePointsInsideAndShiftAdds) {
  WindowPoint a;
  WindowPoint b;
  Around(0, 1, a, b);
  Press(a);
  MoveTo(b);
  // The band shows what it would take.
  ASSERT_EQ(Tool().bandHits().size(), 2u);
  EXPECT_EQ(Tool().bandHits()[0].object, square);
  Release(b);
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{0, 1}));
  EXPECT_TRUE(Tool().bandHits().empty());

  // A band round point 3 with Shift adds it; without Shift it replaces the selection.
  WindowPoint c;
  WindowPoint d;
  Around(3, 3, c, d);
  With(Vk::kShift, [&] { Drag(c, d); });
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{0, 1, 3}));
  Drag(c, d);
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{3}));
  EXPECT_EQ(Steps(), 3u);
}

TEST_F(SubSelectToolTest, ShiftClickTogglesAPointButSegmentEndsAreOnlyAdded) {
  Select({0, 1});
  With(Vk::kShift, [&] { Click(At(1)); });
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{0}));
  With(Vk::kShift, [&] { Click(At(2)); });
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{0, 2}));
  // The segment from 0 to 1 has one end selected: both are selected afterwards.
  With(Vk::kShift, [&] { Click(Between(0)); });
  EXPECT_TRUE(Tool().segmentHit());
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{0, 1, 2}));
  // Both ends selected already: still selected, and nothing recorded.
  const size_t steps = Steps();
  With(Vk::kShift, [&] { Click(Between(0)); });
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Steps(), steps);
  // Without Shift a segment click selects its two ends alone.
  Click(Between(2));
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{2, 3}));
}

TEST_F(SubSelectToolTest, UnchangedSelectionRecordsNothing) {
  Select({1});
  Click(At(1));
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{1}));
  EXPECT_EQ(Steps(), 0u);
  Drag({5, 5}, {30, 30});
  Drag({5, 5}, {30, 30});
  EXPECT_EQ(Steps(), 1u);
}

// Ctrl, or the scene's switch, turns a click on the outline into one inserted point, which
// is selected; the recorded selection compares with the outline after the insertion.
TEST_F(SubSelectToolTest, InsertModeClickInsertsOnePointInOneStep) {
  for (const bool bySwitch : {false, true}) {
    undoHost.undo.Clear();
    host.subSteps.clear();
    Select({3});
    scene->SetInsertPointsMode(bySwitch);
    if (!bySwitch) Hold(Vk::kControl);
    MoveTo(Between(0));
    EXPECT_TRUE(Tool().insertHover()) << bySwitch;
    EXPECT_EQ(Tool().insertScreenPos().x, Between(0).x) << bySwitch;
    Click(Between(0));
    Let(Vk::kControl);
    scene->SetInsertPointsMode(false);
    ASSERT_EQ(square->shape.curves[0]->points.size(), 5u) << bySwitch;
    const Point3 middle = (Corner(0) + Corner(1)) * 0.5f;
    EXPECT_NEAR(square->shape.curves[0]->points[1].position.x, middle.x, 1.0f) << bySwitch;
    EXPECT_NEAR(square->shape.curves[0]->points[1].position.z, middle.z, 1.0f) << bySwitch;
    EXPECT_EQ(SelectedPoints(square), (std::vector<int>{1})) << bySwitch;
    EXPECT_EQ(undoHost.undo.Count(), 1) << bySwitch;
    EXPECT_TRUE(host.subSteps.empty()) << bySwitch;
    ASSERT_TRUE(undoHost.undo.Undo());
    EXPECT_EQ(square->Positions(), start) << bySwitch;
    EXPECT_EQ(SelectedPoints(square), (std::vector<int>{3})) << bySwitch;
    scene->ClearSubSelection(nullptr);
  }
}

// Two outlines share a corner: a click takes the point of both, in insert mode only the first.
TEST_F(SubSelectToolTest, InsertModeClickOnAPointSelectsItAlone) {
  OutlineKind* other =
      AddOutline({Corner(1), Corner(1) + Point3{0, 0, 300}, Corner(1) + Point3{300, 0, 300}});
  const std::vector<Point3> others = other->Positions();
  const int shared =
      static_cast<int>(std::find(others.begin(), others.end(), Corner(1)) - others.begin());
  Click(At(1));
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{1}));
  EXPECT_EQ(SelectedPoints(other), (std::vector<int>{shared}));
  Select({0});
  With(Vk::kControl, [&] { Click(At(1)); });
  // The first hit in the scene's order, alone.
  const std::vector<SubObjectEntry> selection = SubSelection();
  ASSERT_EQ(selection.size(), 1u);
  EXPECT_EQ(selection[0].id, selection[0].object == square ? Pt(1) : Pt(shared));
  EXPECT_EQ(square->shape.curves[0]->points.size(), 4u);
  EXPECT_EQ(undoHost.undo.Count(), 0);
}

TEST_F(SubSelectToolTest, HoverCursorFollowsThePointsUnderIt) {
  Select({1});
  MoveTo(At(1));
  EXPECT_EQ(Tool().cursor, "selected");
  MoveTo(At(2));
  EXPECT_EQ(Tool().cursor, "unselected");
  MoveTo({10, 10});
  EXPECT_EQ(Tool().cursor, "nothing");
  // Points that can be neither moved nor raised count as none.
  square->canMove = false;
  MoveTo(At(1));
  EXPECT_EQ(Tool().cursor, "nothing");
  // Points that can only be raised are points to work on.
  square->canRaise = true;
  MoveTo(At(1));
  EXPECT_EQ(Tool().cursor, "selected");
}

TEST_F(SubSelectToolTest, EscAbandonsABandButLeavesTheToolWhenIdle) {
  Select({2});
  Press({5, 5});
  MoveTo({300, 300});
  EXPECT_FALSE(Tool().IsIdle());
  manager->OnKeyDown(Vk::kEscape);
  EXPECT_EQ(manager->currentIndex(), 8);
  EXPECT_TRUE(Tool().IsIdle());
  EXPECT_TRUE(Tool().bandHits().empty());
  Release({300, 300});
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{2}));
  manager->OnKeyDown(Vk::kEscape);
  EXPECT_EQ(manager->currentIndex(), 5);
  EXPECT_FALSE(scene->SubObjectMode());
}

TEST_F(SubSelectToolTest, OutsideSubObjectModeAPressOnlyCaptures) {
  scene->SetSubObjectMode(false);
  Click(At(1));
  EXPECT_TRUE(SubSelection().empty());
  EXPECT_FALSE(Tool().captured());
  EXPECT_EQ(Steps(), 0u);
}

// Hidden, locked and unselected objects offer no points.
TEST_F(SubSelectToolTest, OnlyVisibleSelectedObjectsArePicked) {
  const struct {
    uint32_t flags;
    bool selected;
  } cases[] = {{Object::kHidden, true}, {Object::kLocked, true}, {0, false}};
  for (const auto& c : cases) {
    square->flags |= c.flags;
    square->SetSelected(c.selected);
    std::vector<SubObjectHit> hits;
    int selected = 0;
    int unselected = 0;
    Tool().PickSubObjects(At(1), hits, &selected, &unselected, nullptr, true);
    EXPECT_TRUE(hits.empty()) << c.flags;
    square->flags &= ~c.flags;
    square->SetSelected(true);
  }
  std::vector<SubObjectHit> hits;
  int selected = -1;
  int unselected = -1;
  Tool().PickSubObjects(At(1), hits, &selected, &unselected, nullptr, true);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].id, Pt(1));
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(unselected, 1);
}

}  // namespace
}  // namespace caldrix::test
