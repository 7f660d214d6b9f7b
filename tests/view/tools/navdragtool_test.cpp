#include "view/tools/zoomrecttool.h"

#include <gtest/gtest.h>

#include "view/tools/toolfixture.h"

namespace caldrix::test {
namespace {

class NavToolTest : public ToolTest {
 protected:
  void Perspective() {
    view.SetCamera(View::kPerspective, {500, 400, -500}, {500, 0, 500});
    view.SetViewKind(View::kPerspective, true);
  }
  void Plan() {
    view.SetCamera(View::kPlan, {1500, 1000, 1500}, {1500, 0, 1500});
    view.SetViewKind(View::kPlan, true);
  }
};

// Each left-drag tool moves the camera from the camera at the press, by the whole movement.
TEST_F(NavToolTest, LeftDragsMoveTheCameraAndReleaseEndsThem) {
  for (int index : {1, 2, 4}) {
    SCOPED_TRACE(index);
    Perspective();
    manager->SetTool(index, 0);
    const ViewRecord before = view.CurrentRecord();
    EXPECT_TRUE(manager->OnLButtonDown({400, 300}));
    EXPECT_TRUE(viewport.capture);
    EXPECT_TRUE(manager->OnMouseMove({430, 340}));
    const ViewRecord first = view.CurrentRecord();
    EXPECT_TRUE(first.eye.x != before.eye.x || first.eye.y != before.eye.y ||
                first.eye.z != before.eye.z);
    // Back at the press point: the camera at the press again (not incremental).
    manager->OnMouseMove({400, 300});
    EXPECT_NEAR(view.CurrentRecord().eye.x, before.eye.x, 0.01f);
    EXPECT_NEAR(view.CurrentRecord().eye.z, before.eye.z, 0.01f);
    // The wheel rests while the tool drags.
    EXPECT_FALSE(manager->OnMouseWheel({400, 300}, 1));
    EXPECT_TRUE(manager->OnLButtonUp({400, 300}));
    EXPECT_FALSE(viewport.capture);
    EXPECT_FALSE(manager->OnMouseMove({500, 300}));
    EXPECT_FALSE(manager->OnLButtonUp({500, 300}));
  }
}

TEST_F(NavToolTest, TheOrbitToolsPressDoesNothingInThePlan) {
  Plan();
  manager->SetTool(4, 0);
  EXPECT_TRUE(manager->OnLButtonDown({400, 300}));
  EXPECT_FALSE(viewport.capture);
}

TEST_F(NavToolTest, AZoomRectangleZoomsOnlyWhenBothSidesExceedEightPixels) {
  struct Case {
    WindowPoint from, to;
    bool zooms;
  } cases[] = {
      {{100, 100}, {109, 109}, true},
      {{100, 100}, {108, 120}, false},
      {{100, 100}, {120, 108}, false},
      {{109, 109}, {100, 100}, true},
  };
  for (const Case& c : cases) {
    Plan();
    manager->SetTool(3, 0);
    const float height = view.CurrentRecord().eye.y;
    manager->OnLButtonDown(c.from);
    manager->OnMouseMove(c.to);
    EXPECT_TRUE(manager->OnLButtonUp(c.to));
    EXPECT_EQ(view.CurrentRecord().eye.y != height, c.zooms) << c.to.x << "," << c.to.y;
  }
}

TEST_F(NavToolTest, AClippedZoomRectangleIsDrawnClippedAndZoomsOnItsOwnCorners) {
  Plan();
  manager->SetTool(3, 0);
  auto& tool = static_cast<ZoomRectTool&>(Current());
  int rect[4];
  EXPECT_FALSE(tool.ClippedRect(rect));
  manager->OnLButtonDown({700, 500});
  manager->OnMouseMove({900, 650});
  ASSERT_TRUE(tool.ClippedRect(rect));
  EXPECT_EQ(rect[0], 700);
  EXPECT_EQ(rect[1], 500);
  EXPECT_EQ(rect[2], 800);
  EXPECT_EQ(rect[3], 600);
  // The zoom uses the unclipped corners: the box centre lies at the middle of 700..900.
  Point3 start, end;
  view.GetPickRay({800, 575}, start, end);
  manager->OnLButtonUp({900, 650});
  EXPECT_NEAR(view.CurrentRecord().target.x, start.x, 1.0f);
  EXPECT_NEAR(view.CurrentRecord().target.z, start.z, 1.0f);
}

TEST_F(NavToolTest, ToolsAnswerTheirViewsTextsAndTopics) {
  struct Case {
    int index, command, topic;
    bool plan, perspective;
  } cases[] = {
      {1, 1703, 227, true, true},
      {2, 1712, 351, true, true},
      {3, 1713, 349, true, false},
      {4, 1702, 221, false, true},
  };
  for (const Case& c : cases) {
    Tool& tool = *manager->tool(c.index);
    EXPECT_EQ(tool.GetCommandId(), c.command);
    EXPECT_EQ(tool.GetHelpTopic(), c.topic);
    EXPECT_EQ(tool.SupportsView(View::kPlan), c.plan);
    EXPECT_EQ(tool.SupportsView(View::kPerspective), c.perspective);
  }
}

}  // namespace
}  // namespace caldrix::test
