/*
 * Drives the stone path and stone edging tools with simulated clicks and checks the objects they
 * leave in the design. The fixture registers the kinds, starts their tools and supplies a stone
 * model; Draw then picks a tool, clicks out the points and returns the selection, where the tests
 * find the new object. From there one test follows an edging through undo, and the other explodes
 * a path and compares its saved form before and after. Stone counts are read after Update.
 */
#include "hardscape/stonepathtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "accessories/registertypes.h"
#include "hardscape/explodestonepathcmd.h"
#include "hardscape/registertypes.h"
#include "hardscape/stoneedging.h"
#include "hardscape/stoneedgingtool.h"
#include "hardscape/stonemodels.h"
#include "hardscape/stonepath.h"
#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

// The creation-tool fixture's design with the hardscape and accessory kinds and their tools.
class StoneToolTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    RegisterAccessories(registry);
    RegisterHardscape(registry);
    // Comes after both registrations, so that the tools of the kinds they add are started too.
    StartToolsOfKinds();
    // The box is 18 by 2 by 24; its depth of 24 matches the stone length in the explode test's
    // count.
    StoneModelCache::AddStone(StonePath::kDefaultModelPath, {-9, 0, -12}, {9, 2, 12});
  }
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
  }
  // Clicks each point and ends with a right click on the last.
  std::vector<Object*> Draw(int toolIndex, const std::vector<Point3>& points) {
    manager->SetTool(toolIndex, 0);
    EXPECT_EQ(manager->currentIndex(), toolIndex);
    // The last point gets just the right click, so three points make two clicks and a right click.
    // The list must not be empty, because back() needs an element.
    for (size_t i = 0; i + 1 < points.size(); ++i) Click(ScreenOf(points[i]));
    RightClick(ScreenOf(points.back()));
    return Selection();
  }
  static std::string SavedText(Object& object) {
    DynMemStream stream;
    {
      // The inner block destroys the writer before the bytes are read, so whatever it writes on
      // closing is included.
      PersistStream persist(&stream, PersistStream::kWrite);
      object.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }

  // As a member it exists before SetUp adds the stone and outlasts TearDown.
  StoneModelCache cache;
};

TEST_F(StoneToolTest, ClicksAndARightClickMakeOneUndoableEdging) {
  const std::vector<Object*> made =
      Draw(AddStoneEdgingTool::kToolIndex, {{0, 0, 0}, {240, 0, 0}, {240, 0, 120}});
  ASSERT_EQ(made.size(), 1u);
  auto* edging = dynamic_cast<StoneEdging*>(made.front());
  ASSERT_NE(edging, nullptr);
  EXPECT_EQ(undo.Count(), 1);
  // The right click places a point as well, hence three.
  EXPECT_EQ(edging->outline.curves[0]->points.size(), 3u);
  EXPECT_FALSE(edging->outline.curves[0]->closed);
  EXPECT_EQ(edging->GetModelPath(), StoneEdging::kDefaultModelPath);
  EXPECT_EQ(edging->placement, StoneEdging::kFollow);
  edging->Update();
  EXPECT_GT(edging->stoneCount, 0);
  undo.Undo();
  EXPECT_TRUE(Selection().empty());
}

// Explode breaks a path into one accessory per stone on the path's layer, with its model,
// size and elevation; undo brings the path back with the same keys, redo moves the same
// accessories in again, and objects that are no stone paths stay.
TEST_F(StoneToolTest, ExplodeMakesOneAccessoryPerStoneAndUndoesWhole) {
  const std::vector<Object*> made = Draw(AddStonePathTool::kToolIndex, {{0, 0, 0}, {180, 0, 0}});
  ASSERT_EQ(made.size(), 1u);
  auto* path = dynamic_cast<StonePath*>(made.front());
  ASSERT_NE(path, nullptr);
  path->layer = 2;
  path->elevation = 1.5f;
  path->Update();
  ASSERT_EQ(path->stoneCount, 5);  // 180 / (24 + 12)
  // Taken after the layer, elevation and Update changes, so the later comparison covers them.
  const std::string before = SavedText(*path);
  Object* other = Add("other");
  const std::vector<Object*> selection = {path, other};
  scene->SelectObjects(selection);
  undo.Execute(std::make_unique<ExplodeStonePathCmd>(*scene, selection));
  const std::vector<Object*> stones = Selection();
  // The other object is no longer selected, though it stays in the design; undo selects both
  // again.
  ASSERT_EQ(stones.size(), 5u);
  for (Object* object : stones) {
    auto* stone = dynamic_cast<Accessory*>(object);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->layer, 2);
    EXPECT_EQ(stone->GetModelPath(), StonePath::kDefaultModelPath);
    EXPECT_EQ(stone->size, path->size);
    EXPECT_EQ(stone->elevation, 1.5f);
  }
  float first = 1e9f;
  for (Object* object : stones)
    first = std::min(first, dynamic_cast<Accessory*>(object)->position.x);
  // The first stone's centre lies half its length of 24 from the path's start.
  EXPECT_NEAR(first, 12.0f, 1.0f);
  EXPECT_FALSE(Contains(path));
  EXPECT_TRUE(Contains(other));
  undo.Undo();
  EXPECT_TRUE(Contains(path));
  for (Object* stone : stones) EXPECT_FALSE(Contains(stone));
  EXPECT_EQ(Selection().size(), 2u);
  EXPECT_EQ(SavedText(*path), before);
  undo.Redo();
  EXPECT_EQ(Selection(), stones);
}

}  // namespace
}  // namespace caldrix::test
