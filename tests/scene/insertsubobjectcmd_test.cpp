/*
 * Inserts a point into an object's outline and checks that undo and redo reproduce it. The command
 * gets the object, a sub-object id and a position. The tests compare the points of curve 0, and
 * the placement of an attached door, before and after.
 */
#include "scene/commands/insertsubobjectcmd.h"

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using InsertSubObjectCmdTest = CommandTest;

TEST_F(InsertSubObjectCmdTest, UndoPutsTheOutlineAndTheDoorsBack) {
  Thing* wall = Add("wall", kFenceTypeId);
  wall->SetPoints({{0, 0, 0}, {100, 0, 0}});
  Thing* door = Add("door", kDoorTypeId);
  door->xform.TranslateXYZ(50, 0, 0);
  // Kept as a copy, because the door's own transform is what undo has to bring back.
  const Matrix placed = door->xform;
  wall->attached = {door};
  CheckUndoRedo({[&] {
    Execute(std::make_unique<InsertSubObjectCmd>(*scene, wall, SubObjectId::Make(1, 0),
                                                 Point3{40, 0, 5}));
  }});
  // The point goes onto the wall's line where it passes nearest, and is selected.
  ASSERT_EQ(wall->shape.curves[0]->points.size(), 3u);
  EXPECT_NEAR(wall->shape.curves[0]->points[1].position.x, 40, 0.01);
  EXPECT_FLOAT_EQ(wall->shape.curves[0]->points[1].position.z, 0);
  EXPECT_TRUE(wall->IsSubObjectSelected(SubObjectId::Make(1, 0)));
  undo.Undo();
  EXPECT_EQ(wall->shape.curves[0]->points.size(), 2u);
  EXPECT_EQ(wall->shape.curves[0]->points[1].position.x, 100);
  EXPECT_EQ(door->xform.m[3][0], placed.m[3][0]);
}

TEST_F(InsertSubObjectCmdTest, RedoInsertsAgainIntoTheRebuiltOutline) {
  Thing* path = Add("path", kPathTypeId);
  path->SetPoints({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}});
  Execute(std::make_unique<InsertSubObjectCmd>(*scene, path, SubObjectId::Make(0, 0),
                                               Point3{100, 0, 30}));
  path->Update();
  // The points are copied out, since undo and Update change the curve before the comparison with
  // the redone point.
  const std::vector<CurvePoint> inserted(path->shape.curves[0]->points.begin(),
                                         path->shape.curves[0]->points.end());
  ASSERT_EQ(inserted.size(), 4u);
  // The id passed is (0, 0), yet the new point lands at index 2: z = 30 lies on the second
  // segment, from (100, 0, 0) to (100, 0, 100).
  EXPECT_NEAR(inserted[2].position.z, 30, 0.01);
  undo.Undo();
  path->Update();
  EXPECT_EQ(path->shape.curves[0]->points.size(), 3u);
  undo.Redo();
  path->Update();
  ASSERT_EQ(path->shape.curves[0]->points.size(), 4u);
  EXPECT_EQ(path->shape.curves[0]->points[2].position, inserted[2].position);
}

}  // namespace
}  // namespace caldrix::test
