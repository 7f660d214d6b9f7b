/*
 * Checks deletion in sub-object mode, where DeleteSelection removes selected outline points
 * instead of whole objects. The fixture builds lines whose x values tell which points are left,
 * and each test selects points, switches the mode on and deletes through the scene. Undo has to
 * bring back the points, the selection and any object that went whole.
 */
#include "scene/commands/deletesubobjectscmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;

class DeleteSubObjectsCmdTest : public CommandTest {
 protected:
  Thing* Line(const char* tag, int points) {
    Thing* thing = Add(tag, kFenceTypeId);
    std::vector<Point3> positions;
    // Points stand 10 apart, so point 3 has x = 30 and the x values name the survivors.
    for (int i = 0; i < points; ++i) positions.push_back({10.0f * i, 0, 0});
    thing->SetPoints(positions);
    thing->SetSelected(true);
    return thing;
  }
  void SelectPoints(Thing* thing, std::initializer_list<int> points) {
    for (int p : points) thing->SelectSubObject(SubObjectId::Make(p, 0), true);
  }
  static std::vector<float> Xs(Thing* thing) {
    std::vector<float> xs;
    for (const CurvePoint& p : thing->shape.curves[0]->points) xs.push_back(p.position.x);
    return xs;
  }
};

TEST_F(DeleteSubObjectsCmdTest, DeletesExactlyTheSelectedPointsHighestFirst) {
  Thing* line = Line("line", 7);
  SelectPoints(line, {2, 5});
  scene->SetSubObjectMode(true);
  CheckUndoRedo({[&] { scene->DeleteSelection(); }});
  // Points 2 and 5 go, 20 and 50. Taking 2 first would shift the rest down, and index 5 would then
  // hit 60.
  EXPECT_EQ(Xs(line), (std::vector<float>{0, 10, 30, 40, 60}));
  EXPECT_EQ(undo.UndoMenuText(), "&Zpět Vymazat\tCtrl+Z");
  undo.Undo();
  EXPECT_EQ(Xs(line).size(), 7u);
  std::vector<SubObjectEntry> selected;
  scene->GetSelectedSubObjects(selected);
  EXPECT_EQ(selected.size(), 2u);
}

TEST_F(DeleteSubObjectsCmdTest, AnOutlineLeftTooShortTakesItsObjectWhole) {
  Thing* shortLine = Line("short", 2);
  Thing* door = Add("door", kDoorTypeId);
  shortLine->attached = {door};
  Thing* longLine = Line("long", 4);
  // One point would be left of two, too few for an outline, so the object goes and takes its
  // attached door along.
  SelectPoints(shortLine, {1});
  SelectPoints(longLine, {0, 3});
  scene->SetSubObjectMode(true);
  CheckUndoRedo({[&] { scene->DeleteSelection(); }});
  EXPECT_FALSE(Contains(shortLine));
  EXPECT_FALSE(Contains(door));
  EXPECT_EQ(Xs(longLine), (std::vector<float>{10, 20}));
  undo.Undo();
  EXPECT_EQ(Xs(shortLine).size(), 2u);
  EXPECT_EQ(Xs(longLine).size(), 4u);
  // Cleared while done, the object deleted whole goes to deferred deletion.
  undo.Redo();
  const ObjectRef shortRef = shortLine->handle;
  undo.Clear();
  EXPECT_EQ(table.ResolveObject(shortRef), nullptr);
}

TEST_F(DeleteSubObjectsCmdTest, ALockedPointRefusesTheDeletionWithAMessage) {
  Thing* line = Line("line", 4);
  line->shape.lockedSlot = 3;
  // A nonzero value in the locked slot locks point 2. Point 1 is free, yet the whole deletion is
  // refused and no command is filed.
  line->shape.curves[0]->points[2].data[3] = 1.0f;
  SelectPoints(line, {1, 2});
  scene->SetSubObjectMode(true);
  scene->DeleteSelection();
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_TRUE(Contains(line));
  EXPECT_EQ(Xs(line).size(), 4u);
  EXPECT_EQ(env.messages, std::vector<int32_t>{DeleteSubObjectsCmd::kLockedPointsStringId});
  EXPECT_FALSE(GetResString(DeleteSubObjectsCmd::kLockedPointsStringId).empty());
}

}  // namespace
}  // namespace caldrix::test
