/*
 * Checks that shape data values on a fence's points flip between 0 and 1, either for one point or
 * for the whole shape, and that undo restores the earlier values. Commands run through the
 * fixture's undo stack.
 */
#include "scene/commands/togglesubobjectdatacmd.h"

#include "commandfixture.h"
#include "scene/commands/setshapedatacmd.h"

namespace caldrix::test {
namespace {

class ToggleSubObjectDataCmdTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    edge = Add("coping", kFenceTypeId);
    edge->SetPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  }
  float Value(int point) { return edge->shape.curves[0]->points[point].data[0]; }
  Thing* edge = nullptr;
};

TEST_F(ToggleSubObjectDataCmdTest, TwoTogglesUndoToTheFirstValue) {
  const SubObjectEntry target{edge, SubObjectId::Make(1, 0)};
  Execute(std::make_unique<ToggleSubObjectDataCmd>(target, 0, 0));
  EXPECT_EQ(Value(1), 1.0f);
  Execute(std::make_unique<ToggleSubObjectDataCmd>(target, 0, 0));
  EXPECT_EQ(Value(1), 0.0f);
  // Toggles of the same value are not merged: 0 to 1 to 0 leaves two steps to undo.
  EXPECT_EQ(undo.Count(), 2);
  undo.Undo();
  EXPECT_EQ(Value(1), 1.0f);
  undo.Undo();
  EXPECT_EQ(Value(1), 0.0f);
  EXPECT_FALSE(scene->modified);
}

TEST_F(ToggleSubObjectDataCmdTest, CtrlClickOnAHalfValueSetsEveryPointToZero) {
  for (int p = 0; p < 3; ++p) edge->shape.curves[0]->points[p].data[0] = 1.0f;
  edge->shape.curves[0]->points[1].data[0] = 0.5f;
  // The new value is worked out once, from point 1, and given to the whole shape: 1, 0.5, 1
  // becomes 0, 0, 0.
  const float value = SetShapeDataCmd::OppositeOf(Value(1));
  auto command = std::make_unique<SetShapeDataCmd>(edge, 0, value, 0);
  EXPECT_EQ(Value(0), 1.0f);  // nothing changes before Do
  Execute(std::move(command));
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Value(p), 0.0f) << p;
  undo.Undo();
  // The old values differed, so undo has to restore them point by point.
  EXPECT_EQ(Value(0), 1.0f);
  EXPECT_EQ(Value(1), 0.5f);
  EXPECT_EQ(SetShapeDataCmd::OppositeOf(0.0f), 1.0f);
}

}  // namespace
}  // namespace caldrix::test
