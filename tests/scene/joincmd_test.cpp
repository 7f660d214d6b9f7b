/*
 * Joins two fences at their selected end points into one new object. FromSelection accepts two
 * selected ends and already builds the joined outline; executing the command swaps it in for the
 * originals. The gap between the ends decides whether they become one point or both stay.
 */
#include "scene/commands/joincmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;

class JoinCmdTest : public CommandTest {
 protected:
  // Two fences: one along x from 0 to 20, the other from 20 + gap to 40; the end of the
  // first and the start of the second are selected.
  std::pair<Thing*, Thing*> Fences(float gap) {
    Thing* first = Add("first", kFenceTypeId);
    first->SetPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    Thing* second = Add("second", kFenceTypeId);
    second->SetPoints({{20 + gap, 0, 0}, {40, 0, 0}});
    Select({first, second});
    scene->SetSubObjectMode(true);
    first->SelectSubObject(SubObjectId::Make(2, 0), true);
    second->SelectSubObject(SubObjectId::Make(0, 0), true);
    return {first, second};
  }
  static size_t PointCount(Object* object) { return object->GetShape()->curves[0]->points.size(); }
};

TEST_F(JoinCmdTest, EndsCloserThanThreeUnitsMerge) {
  auto [first, second] = Fences(2);
  Thing* gate = Add("gate", kDoorTypeId);
  gate->attachPoint = {35, 0, 0};
  second->attached = {gate};
  JoinCmd* join = nullptr;
  CheckUndoRedo({[&] {
    auto command = JoinCmd::FromSelection(*scene);
    ASSERT_TRUE(command);
    // Execute takes over the command, so a plain pointer is kept to reach the joined object while
    // the undo list holds the command.
    join = command.get();
    Execute(std::move(command));
  }});
  // 3 + 2 points make 5, and the ends at x = 20 and x = 22 merge into one, which leaves 4.
  EXPECT_EQ(PointCount(join->joined()), 4u);
  EXPECT_THAT(Selection(), UnorderedElementsAre(join->joined()));
  EXPECT_EQ(InScene().size(), 2u);  // the joined fence and the gate's copy
  undo.Undo();
  EXPECT_THAT(InScene(), UnorderedElementsAre(first, second, gate));
}

TEST_F(JoinCmdTest, EndsFourUnitsApartBothRemain) {
  Fences(4);
  auto command = JoinCmd::FromSelection(*scene);
  ASSERT_TRUE(command);
  // A gap of 4 keeps both ends: 3 + 2 = 5. The outline can be read without executing the command.
  EXPECT_EQ(PointCount(command->joined()), 5u);
}

TEST_F(JoinCmdTest, MiddlePointsOrOnePointAreRefused) {
  auto [first, second] = Fences(2);
  first->ClearSubSelection();
  // Point 1 of three is no end, although the second fence's start is still selected.
  first->SelectSubObject(SubObjectId::Make(1, 0), true);
  EXPECT_EQ(JoinCmd::FromSelection(*scene), nullptr);
  first->ClearSubSelection();
  EXPECT_EQ(JoinCmd::FromSelection(*scene), nullptr);
}

}  // namespace
}  // namespace caldrix::test
