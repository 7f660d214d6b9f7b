#include "view/tools/subtransformtool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "subobjectfixture.h"
#include "typedentry.h"
#include "view/tools/rotatedlg.h"
#include "view/tools/scaledlg.h"
#include "view/tools/scaletool.h"
#include "view/tools/submovetool.h"
#include "view/tools/subrotatetool.h"
#include "view/tools/subscaletool.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

// A 600-inch square (90 pixels a side) with its points selected as a test needs, under one of
// the point transform tools.
class SubTransformToolTest : public SubObjectToolTest {
 protected:
  void SetUp() override {
    SubObjectToolTest::SetUp();
    square = AddOutline({{200, 0, 200}, {800, 0, 200}, {800, 0, 800}, {200, 0, 800}});
    start = square->Positions();
  }
  void Use(int toolIndex) {
    manager->SetTool(toolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), toolIndex);
    ASSERT_TRUE(scene->SubObjectMode());
  }
  SubTransformTool& Tool() { return static_cast<SubTransformTool&>(*manager->currentTool()); }
  Point3 Corner(int index) { return start[static_cast<size_t>(index % 4)]; }
  WindowPoint At(int index) { return ScreenOf(Corner(index)); }
  Point3 Now(int index) { return square->Positions()[static_cast<size_t>(index)]; }
  void Select(std::initializer_list<int> points) {
    for (int p : points) square->SelectSubObject(Pt(p), true);
  }
  // Enter with `typed` in the field `fieldId` of the dialog that opens, confirmed by Return.
  void TypeInto(int fieldId, const std::string& typed) { EnterTyped(*manager, fieldId, typed); }
  int Commands() const { return undoHost.undo.Count(); }

  OutlineKind* square = nullptr;
  std::vector<Point3> start;
};

void ExpectNear(const Point3& a, const Point3& b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A press on an unselected point takes it alone (one selection step) and the same press
// drags it; the first step beyond the dead zone moves nothing, the next the whole way.
TEST_F(SubTransformToolTest, PressOnAnUnselectedPointSelectsAndDragsIt) {
  Use(SubMoveTool::kToolIndex);
  Select({2, 3});
  const WindowPoint from = At(0);
  const WindowPoint to{from.x + 30, from.y};
  Press(from);
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{0}));
  EXPECT_EQ(host.subSteps.size(), 1u);
  MoveTo(to);
  EXPECT_TRUE(Tool().transforming());
  EXPECT_EQ(square->Positions(), start);
  MoveTo(to);
  const float inches = 30 * InchesPerPixel();
  ExpectNear(Now(0), Corner(0) + Point3{inches, 0, 0}, 0.5f, "dragged");
  EXPECT_EQ(Now(1), Corner(1));
  Release(to);
  EXPECT_EQ(Commands(), 1);
  EXPECT_FALSE(Tool().transforming());
  EXPECT_TRUE(Tool().records().empty());
  // The release recorded no further selection.
  EXPECT_EQ(host.subSteps.size(), 1u);
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(square->Positions(), start);
  ASSERT_TRUE(undoHost.undo.Redo());
  ExpectNear(Now(0), Corner(0) + Point3{inches, 0, 0}, 0.5f, "redone");
}

// A press on a segment whose ends are both selected drags the whole selection unchanged; a
// release is one step whose undo puts every point back at once.
TEST_F(SubTransformToolTest, SegmentOfTwoSelectedEndsDragsTheSelection) {
  Use(SubMoveTool::kToolIndex);
  Select({0, 1, 2});
  const WindowPoint middle = ScreenOf((Corner(0) + Corner(1)) * 0.5f);
  const WindowPoint to{middle.x, middle.y + 20};
  Drag(middle, to);
  EXPECT_EQ(SelectedPoints(square), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(host.subSteps.empty());
  const float inches = 20 * InchesPerPixel();
  for (int i : {0, 1, 2}) {
    ExpectNear(Now(i), Corner(i) - Point3{0, 0, inches}, 0.5f, std::to_string(i));
  }
  EXPECT_EQ(Now(3), Corner(3));
  ASSERT_EQ(Commands(), 1);
  ASSERT_TRUE(undoHost.undo.Undo());
  EXPECT_EQ(square->Positions(), start);
}

TEST_F(SubTransformToolTest, EscDuringADragRestoresEveryPointExactly) {
  for (const int tool :
       {SubMoveTool::kToolIndex, SubRotateTool::kToolIndex, SubScaleTool::kToolIndex}) {
    Use(tool);
    Select({0, 1, 2, 3});
    Press(At(1));
    MoveTo({At(1).x + 40, At(1).y - 50});
    MoveTo(At(2));
    EXPECT_NE(square->Positions(), start) << tool;
    EXPECT_TRUE(square->IsInChange()) << tool;
    manager->OnKeyDown(Vk::kEscape);
    EXPECT_EQ(square->Positions(), start) << tool;
    EXPECT_FALSE(square->IsInChange()) << tool;
    EXPECT_EQ(manager->currentIndex(), tool);
    Release(At(2));
    EXPECT_EQ(square->Positions(), start) << tool;
    EXPECT_EQ(Commands(), 0) << tool;
    EXPECT_EQ(SelectedPoints(square), (std::vector<int>{0, 1, 2, 3})) << tool;
  }
}

// Far below the press the points shrink to 1 % of their distances from the centre while the
// label stops at 10 %.
TEST_F(SubTransformToolTest, ScalingFarDownStopsAtOnePercent) {
  Use(SubScaleTool::kToolIndex);
  Select({0, 1, 2, 3});
  const WindowPoint from = At(2);
  Press(from);
  MoveTo({from.x, from.y + 3});
  const WindowPoint to{from.x, from.y + 500};
  MoveTo(to);
  auto& tool = static_cast<SubScaleTool&>(Tool());
  EXPECT_FLOAT_EQ(tool.factor(), 0.1f);
  EXPECT_EQ(ScaleTool::ScaleLabel(tool.factor()), "10.0%");
  const Point3 centre{500, 0, 500};
  ExpectNear(tool.pivot(), centre, 1e-3f, "pivot");
  for (int i = 0; i < 4; ++i) {
    ExpectNear(Now(i), centre + (Corner(i) - centre) * 0.01f, 1e-2f, std::to_string(i));
  }
  Release(to);
  EXPECT_EQ(Commands(), 1);
  // One unit of factor per 75 pixels up.
  Select({0, 1, 2, 3});
  undoHost.undo.Undo();
  Drag(At(0), {At(0).x, At(0).y - 75});
  ExpectNear(Now(0), centre + (Corner(0) - centre) * 2.0f, 1e-2f, "doubled");
}

// A press on a tangent handle of a selected point in the rotate or scale tool works on the
// handles of every selected point about the points, which stay.
TEST_F(SubTransformToolTest, HandlePressInRotateAndScaleMovesHandlesOnly) {
  for (CurvePoint& point : square->shape.curves[0]->points) {
    point.type = CurvePoint::kSmoothCubic;
    point.handleIn = point.position - Point3{150, 0, 0};
    point.handleOut = point.position + Point3{150, 0, 0};
  }
  for (const int tool : {SubRotateTool::kToolIndex, SubScaleTool::kToolIndex}) {
    Use(tool);
    // The rotate tool hides the handles; shown, they are handled the same way.
    scene->SetShowTangentHandles(true);
    Select({0, 1});
    const Point3 handle = square->shape.curves[0]->points[0].handleOut;
    const WindowPoint from = ScreenOf(handle);
    Press(from);
    ASSERT_EQ(Tool().records().size(), 2u) << tool;
    EXPECT_TRUE(Tool().records()[0]->handlesOnly) << tool;
    MoveTo({from.x, from.y - 3});
    MoveTo({from.x, from.y - 75});
    Release({from.x, from.y - 75});
    ASSERT_EQ(Commands(), 1) << tool;
    for (int i : {0, 1}) {
      const CurvePoint& p = square->shape.curves[0]->points[static_cast<size_t>(i)];
      EXPECT_EQ(p.position, Corner(i)) << tool;
      EXPECT_NE(p.handleOut, (Corner(i) + Point3{150, 0, 0})) << tool;
    }
    EXPECT_EQ(square->shape.curves[0]->points[2].handleOut, (Corner(2) + Point3{150, 0, 0}));
    undoHost.undo.Undo();
    undoHost.undo.Clear();
    scene->ClearSubSelection(nullptr);
  }
  scene->SetShowTangentHandles(true);
}

TEST_F(SubTransformToolTest, RotateToolHidesTangentHandlesWhileCurrent) {
  Use(SubRotateTool::kToolIndex);
  EXPECT_FALSE(scene->GetShowTangentHandles());
  Use(SubScaleTool::kToolIndex);
  EXPECT_TRUE(scene->GetShowTangentHandles());
}

// Dragging from one corner to the next turns the square a quarter about its centre.
TEST_F(SubTransformToolTest, RotateDragTurnsAboutTheCentre) {
  Use(SubRotateTool::kToolIndex);
  Select({0, 1, 2, 3});
  Drag(At(0), At(1));
  ASSERT_EQ(Commands(), 1);
  for (int i = 0; i < 4; ++i) ExpectNear(Now(i), Corner(i + 1), 1.0f, std::to_string(i));
}

// Enter: nothing in the move tool; a neutral or unreadable value makes no command; a half
// turn or a doubling is one step.
TEST_F(SubTransformToolTest, TypedValuesMakeOneStepAndNeutralOnesNone) {
  Select({0, 1, 2, 3});
  Use(SubMoveTool::kToolIndex);
  EXPECT_FALSE(manager->OnKeyDown(Vk::kReturn));
  Use(SubRotateTool::kToolIndex);
  for (const char* neutral : {"0", "abc", "360"}) {
    TypeInto(RotateDlg::kAngleId, neutral);
    EXPECT_EQ(Commands(), 0) << neutral;
  }
  TypeInto(RotateDlg::kAngleId, "180");
  ASSERT_EQ(Commands(), 1);
  for (int i = 0; i < 4; ++i) ExpectNear(Now(i), Corner(i + 2), 1e-2f, std::to_string(i));
  undoHost.undo.Undo();
  EXPECT_EQ(square->Positions(), start);

  Use(SubScaleTool::kToolIndex);
  for (const char* neutral : {"100", "abc"}) {
    TypeInto(ScaleDlg::kPercentId, neutral);
    EXPECT_EQ(Commands(), 1) << neutral;
  }
  TypeInto(ScaleDlg::kPercentId, "200");
  const Point3 centre{500, 0, 500};
  ExpectNear(Now(0), centre + (Corner(0) - centre) * 2.0f, 1e-2f, "doubled");
}

// Points that can only be raised still transform; points that can neither move nor rise are
// only selected, and the tool's text says so.
TEST_F(SubTransformToolTest, RaiseOnlyKindTransformsAndFrozenKindOnlySelects) {
  scene->ClearSelection();
  auto* grid = static_cast<OutlineKind*>(
      AddOutline({{300, 0, 300}, {700, 0, 300}, {700, 0, 700}}, kHeightGridTypeId));
  const std::vector<Point3> made = grid->Positions();
  Use(SubScaleTool::kToolIndex);
  EXPECT_TRUE(Tool().transformEnabled());
  EXPECT_EQ(Tool().GetCommandId(), SubScaleTool::kCommandId);
  grid->SelectSubObject(Pt(0), true);
  grid->SelectSubObject(Pt(1), true);
  const WindowPoint from = ScreenOf(made[0]);
  Drag(from, {from.x, from.y - 75});
  EXPECT_EQ(Commands(), 1);
  EXPECT_NE(grid->Positions(), made);

  grid->canRaise = false;
  Use(SubMoveTool::kToolIndex);
  EXPECT_FALSE(Tool().transformEnabled());
  EXPECT_EQ(Tool().GetCommandId(), SubSelectTool::kSelectOnlyCommandId);
  const std::vector<Point3> before = grid->Positions();
  Drag(ScreenOf(before[1]), {ScreenOf(before[1]).x + 40, ScreenOf(before[1]).y});
  EXPECT_EQ(grid->Positions(), before);
  EXPECT_EQ(Commands(), 1);
  // The drag was a band that held no point: the selection is empty.
  EXPECT_TRUE(SelectedPoints(grid).empty());
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// Drawing in every state of a gesture (band, insertion marker, drag feedback) with the
// program's geometry services and no render pass draws nothing and changes nothing.
TEST_F(SubTransformToolTest, DrawingInEveryStateLeavesThePointsAlone) {
  for (const int tool :
       {SubMoveTool::kToolIndex, SubRotateTool::kToolIndex, SubScaleTool::kToolIndex}) {
    Use(tool);
    Press({5, 5});
    MoveTo(At(2));
    ASSERT_FALSE(Tool().bandHits().empty()) << tool;
    Tool().Render();
    Release(At(2));
    With(Vk::kControl, [&] {
      MoveTo(ScreenOf((Corner(0) + Corner(1)) * 0.5f));
      EXPECT_TRUE(Tool().insertHover()) << tool;
      Tool().Render();
    });
    Select({0, 1, 2, 3});
    Press(At(1));
    MoveTo({At(1).x + 3, At(1).y});
    MoveTo(At(2));
    Tool().Render();
    const std::vector<Point3> dragged = square->Positions();
    manager->OnKeyDown(Vk::kEscape);
    Release(At(2));
    EXPECT_NE(dragged, start) << tool;
    EXPECT_EQ(square->Positions(), start) << tool;
  }
}

}  // namespace
}  // namespace caldrix::test
