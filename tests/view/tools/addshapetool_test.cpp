#include "view/tools/addshapetool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/cmd.h"
#include "scene/commands/addobjectcmd.h"
#include "view/snap/snapfixture.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

using platform::Vk;

class AddShapeToolTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    selected = Add("selected");
    Select({selected});
    manager->SetTool(FixtureShapeTool::kIndex, 0);
    ASSERT_EQ(manager->currentIndex(), FixtureShapeTool::kIndex);
  }
  FixtureShapeTool& Tool() { return ShapeTool(); }
  // The made object's first curve.
  const Curve& MadeCurve() { return *Tool().made->shape.curves[0]; }
  // Draws the rubber band on a recording canvas over the view's camera.
  RecordingSnapCanvas Render() {
    RecordingSnapCanvas canvas;
    canvas.view.viewRect = {0.0f, 0.0f, 800.0f, 600.0f};
    canvas.view.viewProjection = view.camera().viewProjection;
    Tool().RenderOn(canvas);
    return canvas;
  }
  static int Count(const RecordingSnapCanvas& canvas, const std::string& what) {
    int n = 0;
    for (const auto& call : canvas.calls) n += call.what == what ? 1 : 0;
    return n;
  }

  Thing* selected = nullptr;
};

// Three points, then a click within the close radius of the first (not on it): one command,
// a closed outline of the three points, the move tool with the new object selected; Undo
// takes it out and selects what was selected when the tool was armed.
TEST_F(AddShapeToolTest, AClickNearTheFirstOfThreePointsClosesTheOutline) {
  Click({200, 200});
  Click({400, 200});
  Click({400, 400});
  EXPECT_EQ(Tool().points().size(), 3u);
  Click({210, 205});
  ASSERT_NE(Tool().made, nullptr);
  EXPECT_EQ(Tool().finishes, std::vector<bool>{true});
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(FixtureShapeTool::kCommandName));
  EXPECT_TRUE(MadeCurve().closed);
  ASSERT_EQ(MadeCurve().points.size(), 3u);
  EXPECT_TRUE(Point3::IsNear(MadeCurve().points[0].position, WorldOf({200, 200}), 0.01f));
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  EXPECT_EQ(Selection(), std::vector<Object*>{Tool().made});
  EXPECT_TRUE(Tool().points().empty());
  ASSERT_TRUE(undo.Undo());
  EXPECT_FALSE(Contains(Tool().made));
  EXPECT_EQ(Selection(), std::vector<Object*>{selected});
}

// With two points a click on the first adds nothing; a right click there finishes the open
// polyline of the two.
TEST_F(AddShapeToolTest, TheFirstPointCannotBeTheThird) {
  Click({200, 200});
  Click({400, 200});
  Click({202, 201});
  EXPECT_EQ(Tool().points().size(), 2u);
  EXPECT_EQ(undo.Count(), 0);
  RightClick({202, 201});
  ASSERT_NE(Tool().made, nullptr);
  EXPECT_EQ(Tool().finishes, std::vector<bool>{false});
  EXPECT_FALSE(MadeCurve().closed);
  EXPECT_EQ(MadeCurve().points.size(), 2u);
}

// A double click adds one point; clicks within the same-point radius of the last are
// ignored; Backspace takes points back and does nothing without; Enter without points opens
// nothing.
TEST_F(AddShapeToolTest, RepeatedClicksAndKeysWithoutPoints) {
  Key(Vk::kBack);
  Key(Vk::kReturn);
  EXPECT_TRUE(Tool().points().empty());
  Click({300, 300});
  Click({300, 300});
  Click({304, 303});
  EXPECT_EQ(Tool().points().size(), 1u);
  Click({310, 300});
  EXPECT_EQ(Tool().points().size(), 2u);
  Key(Vk::kBack);
  EXPECT_EQ(Tool().points().size(), 1u);
  EXPECT_EQ(Tool().pointTypes().size(), 1u);
  Key(Vk::kBack);
  Key(Vk::kBack);
  EXPECT_TRUE(Tool().points().empty());
  EXPECT_EQ(manager->currentIndex(), FixtureShapeTool::kIndex);
}

// Shift keeps the segment on an axis below the switch (where one difference is twice the
// other) and on the diagonal above it.
TEST_F(AddShapeToolTest, ShiftKeepsSegmentsOnAxesAndDiagonals) {
  Click({300, 300});
  const Point3 first = Tool().points().front();
  Hold(Vk::kShift);
  const struct {
    float degrees;
    bool diagonal;
  } cases[] = {{20, false}, {30, true}, {-20, false}, {150, true}, {80, false}};
  for (const auto& c : cases) {
    const float r = c.degrees * 3.14159265f / 180.0f;
    Move({300 + static_cast<int>(std::lround(150 * std::cos(r))),
          300 - static_cast<int>(std::lround(150 * std::sin(r)))});
    const Point3 p = Tool().currentPoint();
    const float dx = std::fabs(p.x - first.x);
    const float dz = std::fabs(p.z - first.z);
    if (c.diagonal) {
      EXPECT_NEAR(dx, dz, 1e-3f) << c.degrees;
    } else {
      EXPECT_NEAR(std::min(dx, dz), 0.0f, 1e-3f) << c.degrees;
    }
    EXPECT_GT(std::max(dx, dz), 1.0f) << c.degrees;
  }
}

// Ctrl held at the commit keeps the tool; the new object is deselected at the next tick and
// a further outline can be drawn at once.
TEST_F(AddShapeToolTest, CtrlAtTheCommitKeepsTheTool) {
  Click({200, 200});
  Hold(Vk::kControl);
  RightClick({400, 200});
  Release(Vk::kControl);
  ASSERT_NE(Tool().made, nullptr);
  Thing* first = Tool().made;
  EXPECT_EQ(manager->currentIndex(), FixtureShapeTool::kIndex);
  EXPECT_EQ(Selection(), std::vector<Object*>{first});
  manager->Tick();
  EXPECT_TRUE(Selection().empty());
  EXPECT_TRUE(Tool().armed());
  Click({200, 400});
  RightClick({400, 400});
  EXPECT_EQ(undo.Count(), 2);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  // Undoing the second gives back the first as the selection the tool took.
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Selection(), std::vector<Object*>{first});
}

// The rubber band: markers and, with "AutoDim" on, one length per segment; none with it off.
TEST_F(AddShapeToolTest, TheRubberBandDrawsLengthsOnlyWithAutoDim) {
  Move({200, 200});
  EXPECT_EQ(Count(Render(), "sprite"), 1);
  Click({200, 200});
  Click({400, 200});
  Move({400, 400});
  RecordingSnapCanvas with = Render();
  EXPECT_EQ(Count(with, "wide"), 1);
  // One label per segment, each white over a black copy (the default label colour).
  EXPECT_EQ(Count(with, "text"), 4);
  for (const auto& call : with.calls) {
    if (call.what == "text") {
      EXPECT_TRUE(call.colour == 0xFF000000u || call.colour == 0xFFFFFFFFu);
    }
  }
  // Every point but the first, then the first and the last again.
  EXPECT_EQ(Count(with, "sprite"), 4);
  settings.AutoDim = false;
  EXPECT_EQ(Count(Render(), "text"), 0);
  // Near the first point of three the close marker shows there.
  Move({205, 202});
  RecordingSnapCanvas closing = Render();
  bool closeMarker = false;
  for (const auto& call : closing.calls) closeMarker |= call.text == AddShapeTool::kCloseTexture;
  EXPECT_TRUE(closeMarker);
}

// With snapping on the tool offers the first point of three or more, so that a point snaps
// onto it exactly.
TEST_F(AddShapeToolTest, TheFirstPointIsASnapTarget) {
  settings.SnapEnabled = true;
  settings.SnapTolerance = 10;
  settings.SnapTypes = kSnapPoint;
  Click({200, 200});
  Click({400, 200});
  Click({400, 400});
  Move({206, 204});
  EXPECT_TRUE(Point3::IsNear(Tool().currentPoint(), Tool().points().front(), 1e-3f));
}

// An outline loaded or pasted becomes a whole object with its centre on the ground at a
// visible place, committed like a drawn one.
TEST_F(AddShapeToolTest, AnOutlineBecomesAWholeObject) {
  Shape outline;
  const Point3 centre = WorldOf({400, 300});
  std::vector<Point3> square;
  for (const Point3& d : {Point3{-50, 30, -50}, Point3{50, 30, -50}, Point3{50, 30, 50}}) {
    square.push_back(centre + d);
  }
  ASSERT_TRUE(outline.SetFromPoints(Matrix::Identity, square, {0, 0, 0}, true));
  Tool().CreateFromOutline(outline, kRegionTypeId);
  ASSERT_EQ(undo.Count(), 1);
  auto* command = dynamic_cast<const AddObjectCmd*>(undo.UndoCommand());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  ASSERT_EQ(Selection().size(), 1u);
  // Its centre went down onto the ground; it was in view, so it keeps its place in the
  // ground plane.
  auto* made = static_cast<Thing*>(Selection()[0]);
  EXPECT_EQ(made->shape.curves.size(), 1u);
  EXPECT_NEAR(made->xform.m[3][0], 0.0f, 1e-3f);
  EXPECT_NEAR(made->xform.m[3][1], -made->GetCenter().y, 1e-3f);
  EXPECT_GT(made->GetCenter().y, 0.0f);
  EXPECT_NEAR(made->xform.m[3][2], 0.0f, 1e-3f);
}

}  // namespace
}  // namespace caldrix::test
