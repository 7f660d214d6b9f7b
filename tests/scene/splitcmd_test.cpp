/*
 * Exercises cutting an open path in two at a selected inner point: the shapes that result, what
 * becomes of attached objects, which selections are refused, and who owns the source and the parts
 * as the command is done and undone. The tests set up the selection through one helper, build the
 * command from the scene's state and hand it to the undo stack.
 */
#include "scene/commands/splitcmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;

class SplitCmdTest : public CommandTest {
 protected:
  // A five-point open path along x, 0..40, selected with point `point` selected.
  Thing* Path(int point) {
    Thing* path = Add("path", kPathTypeId);
    path->SetPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    Select({path});
    scene->SetSubObjectMode(true);
    path->SelectSubObject(SubObjectId::Make(point, 0), true);
    return path;
  }
  static std::vector<float> Xs(Object* object) {
    std::vector<float> xs;
    for (const CurvePoint& p : object->GetShape()->curves[0]->points) xs.push_back(p.position.x);
    return xs;
  }
};

TEST_F(SplitCmdTest, FivePointsSplitAtTheThirdGiveTwoPathsSharingIt) {
  Thing* path = Path(2);
  Thing* nearStart = Add("door", kDoorTypeId);
  nearStart->attachPoint = {5, 0, 0};
  Thing* offPath = Add("gate", kDoorTypeId);
  offPath->attachPoint = {500, 0, 500};
  path->attached = {nearStart, offPath};
  // The command is moved into Execute, so this plain pointer is kept to read its parts afterwards.
  SplitCmd* split = nullptr;
  CheckUndoRedo({[&] {
    auto command = SplitCmd::FromSelection(*scene);
    ASSERT_TRUE(command);
    split = command.get();
    Execute(std::move(command));
  }});
  // Point 2, at x = 20, ends one part and starts the other, so five source points become three and
  // three.
  EXPECT_EQ(Xs(split->partA()), (std::vector<float>{0, 10, 20}));
  EXPECT_EQ(Xs(split->partB()), (std::vector<float>{20, 30, 40}));
  // The door went with the first part; the gate found no host and was discarded.
  ASSERT_EQ(split->attachedCopies().size(), 1u);
  EXPECT_EQ(static_cast<Thing*>(split->attachedCopies()[0])->host, split->partA());
  // The scene holds a copy of the door, not the door itself, and the source path has left it.
  EXPECT_THAT(InScene(),
              UnorderedElementsAre(split->partA(), split->partB(), split->attachedCopies()[0]));
  undo.Undo();
  // Undo brings back even the gate, which the split had dropped, and the point selection checked
  // below.
  EXPECT_THAT(InScene(), UnorderedElementsAre(path, nearStart, offPath));
  std::vector<SubObjectEntry> points;
  scene->GetSelectedSubObjects(points);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].object, path);
  EXPECT_EQ(points[0].id, SubObjectId::Make(2, 0));
}

TEST_F(SplitCmdTest, EndsClosedOutlinesAndOtherModesAreRefused) {
  Thing* path = Path(0);
  EXPECT_EQ(SplitCmd::FromSelection(*scene), nullptr);
  // Cleared first, so that the next check sees one selected point and not two.
  path->ClearSubSelection();
  path->SelectSubObject(SubObjectId::Make(4, 0), true);
  EXPECT_EQ(SplitCmd::FromSelection(*scene), nullptr);
  path->ClearSubSelection();
  // Point 2 can be split, so from here a refusal is due first to the mode and then to the closed
  // curve.
  path->SelectSubObject(SubObjectId::Make(2, 0), true);
  scene->SetSubObjectMode(false);
  EXPECT_EQ(SplitCmd::FromSelection(*scene), nullptr);
  scene->SetSubObjectMode(true);
  path->shape.curves[0]->closed = true;
  EXPECT_EQ(SplitCmd::FromSelection(*scene), nullptr);
  EXPECT_EQ(undo.Count(), 0);
}

TEST_F(SplitCmdTest, OwnershipFollowsTheDoneState) {
  Thing* path = Path(2);
  // Handles are kept because the objects may be deleted, after which a handle resolves to null
  // while a pointer would dangle.
  const ObjectRef pathRef = path->handle;
  auto command = SplitCmd::FromSelection(*scene);
  const ObjectRef partRef = command->partA()->handle;
  Execute(std::move(command));
  undo.Clear();  // done: the source goes, the parts stay
  EXPECT_EQ(table.ResolveObject(pathRef), nullptr);
  ASSERT_NE(table.ResolveObject(partRef), nullptr);
  // Undone and dropped: the parts go, the source stays.
  Thing* other = Path(1);
  auto second = SplitCmd::FromSelection(*scene);
  ASSERT_TRUE(second);
  const ObjectRef secondPart = second->partB()->handle;
  Execute(std::move(second));
  undo.Undo();
  undo.Clear();
  EXPECT_EQ(table.ResolveObject(secondPart), nullptr);
  EXPECT_TRUE(Contains(other));
}

}  // namespace
}  // namespace caldrix::test
