/*
 * Places paths, patios, stairs and stones in a scene and checks what is seen of them: against
 * stored pictures, by the pixels each gets in a path-traced view, and by the heights in the snow
 * map. Objects come from the path tool or the object table and get their shape from points, then
 * their settings; Update follows the last setting so that the geometry matches it. The picture
 * tests then list them in objects, while the snow test hands them over as blockers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "environment/snowcover.h"
#include "hardscape/hardscapefixture.h"
#include "hardscape/path.h"
#include "hardscape/pathstairs.h"
#include "hardscape/pathtool.h"
#include "hardscape/patio.h"
#include "hardscape/patiostairs.h"
#include "hardscape/stoneedging.h"
#include "hardscape/stonemodels.h"
#include "hardscape/stonepath.h"
#include "materials/objectpictures.h"
#include "objects/proptemplates.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

using HardscapePictureTest = test::ObjectPictureTest<test::RegisterGroundAndHardscape>;

// Stands in for a user's clicks by filling the tool's own members, from which BuildObject makes
// the path. There must be one type per point; 1 is the type the curved walks here use, where
// straight outlines pass 0.
class PicturePathTool : public AddPathTool {
 public:
  void Click(const std::vector<Point3>& points) {
    points_ = points;
    pointTypes_.assign(points.size(), 1);
  }
};

// A curved path laid along its drawn line beside a brick-bordered patio, as a user sees them.
TEST_F(HardscapePictureTest, CurvedPathAndBorderedPatio) {
  PicturePathTool tool;
  tool.Click({{-200, 0, 40}, {-60, 0, 120}, {60, 0, 60}, {200, 0, 140}});
  Path* path = tool.BuildObject(false);
  ASSERT_NE(path, nullptr);
  path->useDir = true;
  path->Update();
  // The cast yields null if the table returns nothing or an object of another kind, and the
  // assertion ends the test before the pointer is used.
  auto* patio = dynamic_cast<Patio*>(table.CreateObject(Patio::TypeId));
  ASSERT_NE(patio, nullptr);
  // Four corners without a repeat of the first: a rectangle 240 wide and 180 deep. The list passed
  // with it is sized from the outline, so the two stay equally long.
  const std::vector<Point3> outline = {
      {-120, 0, -200}, {-120, 0, -20}, {120, 0, -20}, {120, 0, -200}};
  patio->InitFromOutline(outline, std::vector<int32_t>(outline.size(), 0),
                         GetPropTemplate(Patio::TypeId));
  patio->elevation = 6;
  patio->Update();
  objects = {path, patio};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "pathpatio", {0, 0, 0},
                 260, {-300, 260, 380}, {0, 0, -20});
}

// A bent flight of path stairs with borders and both railings, its top 120 above flat ground.
TEST_F(HardscapePictureTest, BentPathStairsWithRailings) {
  auto* stairs = dynamic_cast<PathStairs*>(table.CreateObject(PathStairs::TypeId));
  ASSERT_NE(stairs, nullptr);
  const std::vector<Point3> path = {{-80, 0, -60}, {-80, 0, 20}, {20, 0, 80}};
  stairs->InitFromPoints(path, std::vector<int32_t>(path.size(), 0));
  stairs->CutTerrain = false;
  stairs->AddBorder = true;
  stairs->Elevation = 120.0f;
  stairs->Update();
  objects = {stairs};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "pathstairs",
                 {-30, 0, 10}, 180, {-240, 170, 200}, {-30, 50, 10});
}

// Patio stairs stepping down from a raised edge, a scalloped edging round a bed and stepping
// stones along a curve, with the starter library's stones.
TEST_F(HardscapePictureTest, StairsEdgingAndSteppingStones) {
  // Declared first and named, so the cache lives until the body ends, past the updates that lay
  // the stones and the pictures that show them.
  test::StoneModelCache cache(true);
  auto* stairs = dynamic_cast<PatioStairs*>(table.CreateObject(PatioStairs::TypeId));
  const std::vector<Point3> edge = {{-200, 0, -60}, {-40, 0, -60}};
  stairs->InitFromPoints(edge, std::vector<int32_t>(edge.size(), 0), false,
                         GetPropTemplate(PatioStairs::TypeId));
  // The rise is set by hand, so the automatic one is turned off. Rise and elevation are both 28,
  // so over ground at 0 the flight ends at 28 - 28 = 0, on the ground.
  stairs->autoTotalRise = false;
  stairs->totalRise = 28;
  stairs->elevation = 28;
  stairs->Update();
  auto* edging = dynamic_cast<StoneEdging*>(table.CreateObject(StoneEdging::TypeId));
  const std::vector<Point3> bed = {{20, 0, -160}, {20, 0, -40}, {200, 0, -40}, {200, 0, -160}};
  edging->InitFromToolPoints(bed, std::vector<int32_t>(bed.size(), 0), true,
                             GetPropTemplate(StoneEdging::TypeId));
  edging->Update();
  auto* path = dynamic_cast<StonePath*>(table.CreateObject(StonePath::TypeId));
  const std::vector<Point3> walk = {{-200, 0, 120}, {0, 0, 40}, {200, 0, 140}};
  path->InitFromToolPoints(walk, {1, 1, 1}, false, GetPropTemplate(StonePath::TypeId));
  path->Update();
  // Missing stones would otherwise show only as a differing picture; the counts name the cause and
  // end the test first.
  ASSERT_GT(edging->stoneCount, 0);
  ASSERT_GT(path->stoneCount, 0);
  objects = {stairs, edging, path};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "stairsstones",
                 {0, 0, 0}, 260, {-300, 260, 380}, {0, 0, -20});
}

// The plan looks of their own: a path laid along its line with a brick border, a patio whose
// top shows another paving in plan with its outline drawn, and a flight of path stairs whose
// treads alone show, flat, in the plan material.
TEST_F(HardscapePictureTest, OwnPlanLooksOfPathPatioAndStairs) {
  PicturePathTool tool;
  tool.Click({{-220, 0, 120}, {-60, 0, 200}, {80, 0, 140}, {220, 0, 200}});
  Path* path = tool.BuildObject(false);
  ASSERT_NE(path, nullptr);
  path->useDir = true;
  path->addBorder = true;
  path->borderWidth = 6;
  path->Update();
  auto* patio = dynamic_cast<Patio*>(table.CreateObject(Patio::TypeId));
  ASSERT_NE(patio, nullptr);
  const std::vector<Point3> outline = {{-220, 0, -200}, {-220, 0, 40}, {0, 0, 40}, {0, 0, -200}};
  patio->InitFromOutline(outline, std::vector<int32_t>(outline.size(), 0),
                         GetPropTemplate(Patio::TypeId));
  // customView gives a material a plan look of its own. The texture is set before
  // UpdateUVTransform, which has to work from it; the border gets a line style but no plan
  // texture.
  patio->surfaceMaterial.customView = true;
  patio->surfaceMaterial.plan.SetTexture(GetTexture("data\\region\\paver_hexagon.dds", 0), true);
  patio->surfaceMaterial.plan.UpdateUVTransform();
  patio->surfaceMaterial.planLineStyle = {1, 2.0f, 0, 0, 0xFF202020u};
  patio->borderMaterial.customView = true;
  patio->borderMaterial.planLineStyle = {1, 1.0f, 0, 0, 0xFF202020u};
  patio->Update();
  // The outline is looked for after Update, once the line style has been applied; without it the
  // picture would lack part of what it is there to show.
  ASSERT_NE(patio->surfaceLine, nullptr);
  auto* stairs = dynamic_cast<PathStairs*>(table.CreateObject(PathStairs::TypeId));
  ASSERT_NE(stairs, nullptr);
  const std::vector<Point3> walk = {{80, 0, -180}, {80, 0, -40}, {180, 0, 40}};
  stairs->InitFromPoints(walk, std::vector<int32_t>(walk.size(), 0));
  stairs->CutTerrain = false;
  stairs->Elevation = 170.0f;  // every step above the ground
  stairs->material.customView = true;
  stairs->material.plan.SetTexture(GetTexture("data\\region\\concrete_broom.dds", 0), true);
  stairs->material.plan.UpdateUVTransform();
  stairs->Update();
  objects = {path, patio, stairs};
  // The plan view alone is compared here, so the picture is taken step by step: options and camera
  // come before RenderFrame, and Picture is read after it.
  options_ = test::SunOptions(10.0f);
  SetPlanCamera({0, 0, 0}, 260);
  RenderFrame();
  platform::testkit::ExpectGolden(
      Picture(), std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens" / "planlooks_plan.png",
      12, 0.02);
}

// A path-traced picture shows every kind where it stands: a path's swept surface, a raised
// patio, path stairs, patio stairs, a stone edging and stepping stones, each apart from the
// others.
TEST_F(HardscapePictureTest, PathTracedPictureShowsEveryKind) {
  test::StoneModelCache cache(true);
  PicturePathTool tool;
  // The six objects get places of their own: the path ends at x -100 and the patio beside it
  // starts at x 100. If one hid another, the hidden one would lose the pixels counted below.
  tool.Click({{-400, 0, 300}, {-250, 0, 360}, {-100, 0, 300}});
  Path* path = tool.BuildObject(false);
  ASSERT_NE(path, nullptr);
  path->useDir = true;
  path->Update();
  auto* patio = dynamic_cast<Patio*>(table.CreateObject(Patio::TypeId));
  const std::vector<Point3> outline = {{100, 0, 200}, {100, 0, 380}, {340, 0, 380}, {340, 0, 200}};
  patio->InitFromOutline(outline, std::vector<int32_t>(outline.size(), 0),
                         GetPropTemplate(Patio::TypeId));
  patio->elevation = 6;
  patio->Update();
  auto* pathStairs = dynamic_cast<PathStairs*>(table.CreateObject(PathStairs::TypeId));
  const std::vector<Point3> flight = {{-380, 0, -60}, {-380, 0, 40}};
  pathStairs->InitFromPoints(flight, std::vector<int32_t>(flight.size(), 0));
  pathStairs->CutTerrain = false;
  pathStairs->Elevation = 40.0f;
  pathStairs->Update();
  auto* patioStairs = dynamic_cast<PatioStairs*>(table.CreateObject(PatioStairs::TypeId));
  const std::vector<Point3> edge = {{-160, 0, -20}, {-20, 0, -20}};
  patioStairs->InitFromPoints(edge, std::vector<int32_t>(edge.size(), 0), false,
                              GetPropTemplate(PatioStairs::TypeId));
  patioStairs->autoTotalRise = false;
  patioStairs->totalRise = 28;
  patioStairs->elevation = 28;
  patioStairs->Update();
  auto* edging = dynamic_cast<StoneEdging*>(table.CreateObject(StoneEdging::TypeId));
  const std::vector<Point3> bed = {{60, 0, -160}, {60, 0, -40}, {240, 0, -40}, {240, 0, -160}};
  edging->InitFromToolPoints(bed, std::vector<int32_t>(bed.size(), 0), true,
                             GetPropTemplate(StoneEdging::TypeId));
  edging->Update();
  auto* stones = dynamic_cast<StonePath*>(table.CreateObject(StonePath::TypeId));
  const std::vector<Point3> walk = {{-200, 0, -300}, {0, 0, -380}, {200, 0, -300}};
  stones->InitFromToolPoints(walk, {1, 1, 1}, false, GetPropTemplate(StonePath::TypeId));
  stones->Update();
  objects = {path, patio, pathStairs, patioStairs, edging, stones};
  SetCamera({0, 900, -700}, {0, 0, 0}, test::SunOptions(10.0f));
  const std::vector<int> seen = TracedPixelsOfEach();
  // The counts are matched to objects by index, so a list of another length must stop the test
  // before the loop. Asking for more than 20 pixels keeps a few stray ones from passing.
  ASSERT_EQ(seen.size(), objects.size());
  for (size_t i = 0; i < objects.size(); ++i) EXPECT_GT(seen[i], 20) << objects[i]->GetTypeName();
}

// A raised patio and a flight of patio stairs keep the snow off the ground under them: the snow
// map holds their tops, and nothing beside them.
TEST_F(HardscapePictureTest, PatioAndPatioStairsAreInTheSnowMap) {
  auto* patio = dynamic_cast<Patio*>(table.CreateObject(Patio::TypeId));
  ASSERT_NE(patio, nullptr);
  const std::vector<Point3> outline = {
      {-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}};
  patio->InitFromOutline(outline, std::vector<int32_t>(outline.size(), 0),
                         GetPropTemplate(Patio::TypeId));
  patio->elevation = 24;
  patio->Update();
  auto* stairs = dynamic_cast<PatioStairs*>(table.CreateObject(PatioStairs::TypeId));
  ASSERT_NE(stairs, nullptr);
  const std::vector<Point3> edge = {{-80, 0, 0}, {80, 0, 0}};
  stairs->InitFromPoints(edge, std::vector<int32_t>(edge.size(), 0), false,
                         GetPropTemplate(PatioStairs::TypeId));
  stairs->autoTotalRise = false;
  stairs->totalRise = 28;
  stairs->elevation = 28;
  stairs->Update();
  test::BlockerSnowScene snow;
  test::SnowCoverOn cover(snow);
  // The vector type is spelled out because a bare list of a Patio and a PatioStairs pointer has no
  // common type to deduce.
  for (Object* object : std::vector<Object*>{patio, stairs}) {
    // With one blocker at a time, a height found belongs to that object. At the middle of its box
    // it must lie above the ground at 0 and at most 1 over the box. At 600 beyond the corner the
    // map holds a value far below even the ground.
    snow.blockers = {object};
    const Box3 box = object->GetBox3();
    ASSERT_FALSE(box.IsEmpty()) << object->GetTypeName();
    const float top = cover.TopAt((box.minX + box.maxX) / 2, (box.minZ + box.maxZ) / 2);
    EXPECT_GT(top, 1.0f) << object->GetTypeName();
    EXPECT_LE(top, box.maxY + 1.0f) << object->GetTypeName();
    EXPECT_LT(cover.TopAt(box.maxX + 600, box.maxZ + 600), -7000.0f) << object->GetTypeName();
  }
  // The loop leaves the stairs as the blocker, so the patio is set again. The point 0, -50 is well
  // inside its outline of -100 to 100, where the top should lie at the elevation of 24.
  snow.blockers = {patio};
  EXPECT_NEAR(cover.TopAt(0, -50), 24.0f, 2.0f) << "the patio's top";
}

}  // namespace
}  // namespace caldrix
