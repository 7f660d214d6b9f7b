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
  const Matrix placed = door->xform;
  wall->attached = {door};
  CheckUndoRedo({[&] {
    Execute(std::make_unique<InsertSubObjectCmd>(*scene, wall, SubObjectId::Make(1, 0),
                                                 Point3{40, 0, 5}));
  }});
  ASSERT_EQ(wall->shape.curves[0]->points.size(), 3u);
  EXPECT_FLOAT_EQ(wall->shape.curves[0]->points[1].position.z, 5);
  undo.Undo();
  EXPECT_EQ(wall->shape.curves[0]->points.size(), 2u);
  EXPECT_EQ(door->xform.m[3][0], placed.m[3][0]);
}

}  // namespace
}  // namespace caldrix::test
