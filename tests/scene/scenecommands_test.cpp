/*
 * Runs menu commands by numeric id through RunSceneCommand and checks their effect on the scene,
 * the selection modes and the undo list. The undo index is the main witness: it is -1 while
 * nothing has been filed and 0 after the first step. CommandTest supplies the scene and the undo
 * list, and the fixture here adds the DesignFile that the dispatch takes.
 */
#include "scene/commands/scenecommands.h"

#include <memory>
#include <vector>

#include "commandfixture.h"
#include "persist/settings.h"
#include "scene/commands/changeupdateprioritycmd.h"
#include "scene/designfile.h"

namespace caldrix::test {
namespace {

// The menu commands by id over the test scene, as the frame's dispatch runs them.
class SceneCommandsTest : public CommandTest {
 protected:
  // The DesignFile is built on *scene, so the base must set up first. TearDown goes the other way
  // and drops the document before the base cleans up.
  void SetUp() override {
    CommandTest::SetUp();
    design = std::make_unique<DesignFile>(*scene, settings);
  }
  void TearDown() override {
    design.reset();
    CommandTest::TearDown();
  }
  void Run(int32_t id) { ASSERT_TRUE(RunSceneCommand(*design, id)) << id; }
  // An open five-point path along x at depth `z`.
  Thing* Path(const char* tag, float z) {
    Thing* path = Add(tag, kPathTypeId);
    path->SetPoints({{0, 0, z}, {10, 0, z}, {20, 0, z}, {30, 0, z}, {40, 0, z}});
    return path;
  }

  Settings settings;
  std::unique_ptr<DesignFile> design;
};

TEST_F(SceneCommandsTest, DeleteInPointModeWithoutPointsLeavesPointModeAndDeletesTheObjects) {
  Thing* a = Path("a", 0);
  Thing* b = Path("b", 50);
  Select({a, b});
  scene->SetSubObjectMode(true);
  Run(1004);
  EXPECT_FALSE(scene->SubObjectMode());
  EXPECT_FALSE(Contains(a));
  EXPECT_FALSE(Contains(b));
  EXPECT_EQ(undo.currentIndex(), 0);
  // With a point selected only the point goes.
  Thing* c = Path("c", 0);
  Select({c});
  scene->SetSubObjectMode(true);
  c->SelectSubObject(SubObjectId::Make(1, 0), true);
  Run(1004);
  EXPECT_TRUE(Contains(c));
  EXPECT_TRUE(scene->SubObjectMode());
}

// Commands whose selection does not fit do nothing: no undo step, the scene as it was.
TEST_F(SceneCommandsTest, CommandsWithTheWrongSelectionDoNothing) {
  const struct {
    const char* what;
    int32_t command;
    // A flat list read in pairs: {0, 1, 0, 3} selects points 1 and 3 of object 0, and an empty
    // list selects none.
    std::vector<int> points;  // selected points: {object, point}
    bool pointMode;
    int objects;
  } cases[] = {
      {"group of one object", 1005, {}, false, 1},
      {"split with two points", 1083, {0, 1, 0, 3}, true, 1},
      {"split outside point mode", 1083, {}, false, 1},
      {"join of two points of one object", 1085, {0, 0, 0, 4}, true, 1},
      {"join with one point", 1085, {0, 4}, true, 2},
      {"delete with nothing selected", 1004, {}, false, 0},
      {"cut with nothing selected", 57635, {}, false, 0},
  };
  for (const auto& c : cases) {
    DeleteSceneObjects();
    undo.Clear();
    std::vector<Thing*> paths;
    // At least one path is made even for zero objects, so a delete or cut with nothing selected
    // has something it could wrongly remove.
    for (int i = 0; i < std::max(c.objects, 1); ++i) paths.push_back(Path("p", 50.0f * i));
    if (c.objects > 0) Select(std::vector<Object*>(paths.begin(), paths.begin() + c.objects));
    scene->SetSubObjectMode(c.pointMode);
    // Testing i + 1 against the size copes with an empty list, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < c.points.size(); i += 2)
      paths[c.points[i]]->SelectSubObject(SubObjectId::Make(c.points[i + 1], 0), true);
    const SceneState before = State();
    Run(c.command);
    EXPECT_EQ(undo.currentIndex(), -1) << c.what;
    EXPECT_EQ(State(), before) << c.what;
    scene->SetSubObjectMode(false);
  }
}

TEST_F(SceneCommandsTest, TerrainPriorityFilesAStepOnlyWhenSomethingMoves) {
  const uint32_t k = ChangeUpdatePriorityCmd::kSculptClass;
  Thing* a = Add("a", kRegionTypeId);
  a->updatePriority = k + 1;
  Thing* b = Add("b", kRegionTypeId);
  b->updatePriority = k + 2;
  for (const std::vector<Object*>& selection :
       {std::vector<Object*>{}, std::vector<Object*>{a, b}}) {
    Select(selection);
    Run(1010);
    Run(1011);
    EXPECT_EQ(undo.currentIndex(), -1) << selection.size();
  }
  // With b alone selected there is room to move: b goes from k + 2 to k + 1, the place a held, and
  // one step is filed.
  Select({b});
  Run(1011);
  EXPECT_EQ(undo.currentIndex(), 0);
  EXPECT_EQ(b->updatePriority, k + 1);
}

TEST_F(SceneCommandsTest, InsertPointsAndLeavingPointEditingBelongToPointMode) {
  Thing* a = Path("a", 0);
  Select({a});
  // Command 1084 is a toggle that works only in point mode: the first run is ignored, the second
  // switches inserting on and the third switches it off.
  Run(1084);
  EXPECT_FALSE(scene->InsertPointsMode()) << "outside point editing";
  scene->SetSubObjectMode(true);
  Run(1084);
  EXPECT_TRUE(scene->InsertPointsMode());
  Run(1084);
  EXPECT_FALSE(scene->InsertPointsMode());
  Run(1082);
  EXPECT_FALSE(scene->SubObjectMode());
}

}  // namespace
}  // namespace caldrix::test
