/*
 * Drives the tool that turns the cut lines at the two ends of a retaining wall, on a straight wall
 * running from x = 0 to x = 120. HoverTest picks an end with a ray and has to succeed before
 * DragTo, which writes the new angle straight into wall->cutAngles; CommitDrag keeps the result
 * and Cancel puts the starting angle back. The tool reaches its wall through the handles in
 * tool.walls, so emptying that list leaves nothing to grab.
 */
#include "walls/retwallcuttool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "render/textures/texture.h"
#include "walls/registertypes.h"
#include "walls/retwall.h"

namespace caldrix::test {
namespace {

class RetWallCutToolTest : public FamilyTest<RegisterWalls> {
 protected:
  void SetUp() override {
    FamilyTest<RegisterWalls>::SetUp();
    wall = dynamic_cast<RetWall*>(table.CreateObject(RetWall::TypeId));
    ASSERT_NE(wall, nullptr);
    wall->InitFromPoints({{0, 0, 0}, {120, 0, 0}}, {0, 0}, false, {});
    wall->cutTerrain = true;
    wall->BuildPath(true);
    tool.walls = {wall->handle};
  }
  // A vertical ray through (x, z).
  void Down(float x, float z, Point3& o, Point3& f) const {
    o = {x, 1000.0f, z};
    f = {x, -1000.0f, z};
  }

  RetWall* wall = nullptr;
  RetWallCutTool tool;
};

TEST_F(RetWallCutToolTest, HandlesSitAlongTheCutLines) {
  Point3 pivot;
  const Point3 start = RetWallCutTool::HandleOf(*wall, 0, &pivot);
  EXPECT_NEAR(start.x, -RetWallCutTool::kHandleReach, 1e-4f);
  EXPECT_NEAR(pivot.x, 0.0f, 1e-4f);
  const Point3 end = RetWallCutTool::HandleOf(*wall, 1, &pivot);
  EXPECT_NEAR(end.x, 120.0f + RetWallCutTool::kHandleReach, 1e-4f);
}

TEST_F(RetWallCutToolTest, NothingSelectedGrabsNothing) {
  tool.walls.clear();
  Point3 o, f;
  Down(-60.0f, 0.0f, o, f);
  EXPECT_FALSE(tool.HoverTest(o, f, nullptr, 12.0f));
  EXPECT_EQ(tool.end, -1);
}

TEST_F(RetWallCutToolTest, OneDragIsOneUndoStep) {
  Point3 o, f;
  Down(-60.0f, 2.0f, o, f);
  ASSERT_TRUE(tool.HoverTest(o, f, nullptr, 12.0f));
  EXPECT_EQ(tool.end, 0);
  // A point within 0.1 of the pivot changes nothing.
  Down(0.05f, 0.0f, o, f);
  EXPECT_FALSE(tool.DragTo(o, f));
  EXPECT_NEAR(wall->cutAngles[0], 0.0f, 1e-6f);
  Down(-60.0f, 60.0f, o, f);
  ASSERT_TRUE(tool.DragTo(o, f));
  Down(0.0f, 60.0f, o, f);
  ASSERT_TRUE(tool.DragTo(o, f));
  const Point3 dragged = tool.direction;
  tool.CommitDrag();  // performed at once without an undo list
  const float turned = wall->cutAngles[0];
  EXPECT_GT(std::fabs(turned), 1.0f);
  Point3 dir = wall->GetCutRayDir(0, nullptr);
  // The last ray passes through (0, 60) and the pivot is at (0, 0), so the cut now points along
  // +z, a quarter turn from its start along -x.
  EXPECT_NEAR(dir.z, 1.0f, 1e-4f);

  // The same change as a command: undo goes back to the angle before the drag, redo again.
  SetRetWallCutCmd command(*wall, 0, {-1.0f, 0.0f, 0.0f}, dragged);
  // The wall already carries the dragged angle, so Undo runs before Do; {-1, 0, 0} is the
  // direction that belongs to angle 0 at this end.
  command.Undo();
  EXPECT_NEAR(wall->cutAngles[0], 0.0f, 1e-5f);
  command.Do();
  EXPECT_NEAR(wall->cutAngles[0], turned, 1e-5f);
}

TEST_F(RetWallCutToolTest, CancelRestoresTheAngleOfTheDragStart) {
  Point3 o, f;
  Down(180.0f, 0.0f, o, f);
  ASSERT_TRUE(tool.HoverTest(o, f, nullptr, 12.0f));
  EXPECT_EQ(tool.end, 1);
  // End 1 turns about x = 120, so this point lies straight out along +z from its pivot.
  Down(120.0f, 50.0f, o, f);
  ASSERT_TRUE(tool.DragTo(o, f));
  EXPECT_GT(std::fabs(wall->cutAngles[1]), 1.0f);
  tool.Cancel();
  EXPECT_NEAR(wall->cutAngles[1], 0.0f, 1e-5f);
}

}  // namespace
}  // namespace caldrix::test
