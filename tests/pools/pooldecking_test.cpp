/*
 * Checks pool deckings in a live scene: their saved keys, the holes cut for pools, coping
 * materials, vertical moves and picking bounds. AddDecking and the fixture's AddPool put objects
 * into the scene, and the scene's Tick builds them together, so a decking sees its pools as they
 * stand in that pass. After a change, NextFrame runs another pass under a new frame number. Areas
 * are not kept up by those passes and have to be measured on request.
 */
#include "pools/pooldecking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objectkeys.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "pools/pool.h"
#include "pools/poolfixture.h"
#include "pools/registertypes.h"
#include "render/shaders/lines/wideline.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"

namespace caldrix::test {
namespace {

// The saved key lines of an object, without the ones named.
std::vector<std::string> DeckingLines(Object& object, const std::vector<std::string>& without) {
  std::vector<std::string> lines = PoolLines(SavedKeys(object));
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [&](const std::string& line) {
                               // The key is the text before the first "=". A line without one
                               // counts as a key as a whole, since substr then takes all of it.
                               const std::string key = line.substr(0, line.find('='));
                               return std::find(without.begin(), without.end(), key) !=
                                      without.end();
                             }),
              lines.end());
  return lines;
}

// Deckings and pools in an open design, built by the scene's own update pass.
class PoolDeckingTest : public PoolSceneTest {
 protected:
  // Makes a decking the way the drawing tool does. The template must be built before
  // GetPropTemplate reads it, and the outline is set before the scene gets the object. Returns
  // null if the table does not create a decking, which the tests check before using it.
  PoolDecking* AddDecking(const std::vector<Point3>& points) {
    auto* decking = dynamic_cast<PoolDecking*>(table.CreateObject(PoolDecking::TypeId));
    if (!decking) return nullptr;
    PoolDecking::BuildPropTemplate();
    decking->InitFromTool(points, std::vector<int32_t>(points.size(), 0),
                          GetPropTemplate(PoolDecking::TypeId));
    scene->AddObject(decking);
    return decking;
  }
  // The frame number goes up before the pass, because objects record the frame of their last
  // update. Under the same number a second pass could not be told from the first by those stamps.
  void NextFrame() {
    ++host.frame;
    scene->Tick();
  }
  // Building with true fills in area and the perimeters. The figure is dropped again when the
  // selection changes, so it is measured anew for each comparison.
  static float MeasuredArea(PoolDecking& decking) {
    decking.BuildMeshes(true);
    return decking.area;
  }
};

TEST_F(PoolDeckingTest, KeysSaveLoadAndSaveAgainUnchanged) {
  PoolDecking* decking = AddDecking(PoolRectangle(0, 0, 480, 384));
  ASSERT_NE(decking, nullptr);
  decking->elevation = 3.5f;
  decking->copingType = 4;
  decking->autoTrim = false;
  // One point loses its coping, so the round trip also covers values stored per point.
  decking->outline.curves[0]->points[2].data[PoolDecking::kCopingSlot] = 0.0f;
  const std::string first = SavedKeys(*decking);
  auto* copy = dynamic_cast<PoolDecking*>(table.CreateObject(PoolDecking::TypeId));
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, first);
  EXPECT_EQ(SavedKeys(*copy), first);
  EXPECT_FALSE(copy->autoTrim);
  EXPECT_EQ(copy->outline.curves[0]->points[2].data[PoolDecking::kCopingSlot], 0.0f);
  const std::vector<std::string> lines = DeckingLines(*decking, {});
  EXPECT_NE(std::find(lines.begin(), lines.end(), "DeckingVersion=103"), lines.end());
}

TEST_F(PoolDeckingTest, MissingKeysAndOldVersionsLoadTheOldFilesValues) {
  PoolDecking* decking = AddDecking(PoolRectangle(0, 0, 480, 384));
  ASSERT_NE(decking, nullptr);
  // Set in the source on purpose: loading as version 102 has to turn it off again, whatever the
  // file says.
  decking->defaultBase = true;
  std::vector<std::string> lines =
      DeckingLines(*decking, {"Height", "CopingLength", "SingleTile", "AutoTrim", "TileSize"});
  for (std::string& line : lines)
    if (line == "DeckingVersion=103") line = "DeckingVersion=102";
  auto* loaded = dynamic_cast<PoolDecking*>(table.CreateObject(PoolDecking::TypeId));
  ASSERT_NE(loaded, nullptr);
  // Both switches start as the opposite of what is expected, so the true values below must come
  // from the load.
  loaded->singleTile = false;
  loaded->autoTrim = false;
  LoadPoolLines(*loaded, lines);
  EXPECT_FLOAT_EQ(loaded->height, 0.0f);
  EXPECT_FLOAT_EQ(loaded->copingLength, 9.0f);
  EXPECT_FLOAT_EQ(loaded->tileSize, 0.0f);
  EXPECT_TRUE(loaded->singleTile);
  EXPECT_TRUE(loaded->autoTrim);
  // Before version 103 the sides wore the top's material.
  EXPECT_FALSE(loaded->defaultBase);
  EXPECT_EQ(loaded->baseMaterial.TextureName(), loaded->surfaceLook.perspective.TextureName());
  // Only the look is taken from the top. The material keeps its own base row, so edits in the
  // property list still reach the sides and not the top.
  EXPECT_EQ(loaded->baseMaterial.basePropId, PoolDecking::kBaseMaterialRow);
}

TEST_F(PoolDeckingTest, AutoTrimCutsOutThePoolsItHolds) {
  PoolDecking* decking = AddDecking(PoolRectangle(0, 0, 480, 384));
  Pool* pool = AddPool(PoolRectangle(120, 120, 240, 144));
  ASSERT_TRUE(decking && pool);
  scene->Tick();
  // The pool stands on the decking's top and is cut out of it.
  EXPECT_FLOAT_EQ(decking->GetTopHeight(), 2.0f);
  EXPECT_EQ(pool->hostRef, decking->handle);
  ASSERT_EQ(decking->trimPools.size(), 1u);
  EXPECT_GT(decking->model().Root()->CountMeshes(), 0);
  const float full = 480.0f * 384.0f;
  const float cut = MeasuredArea(*decking);
  // The hole is 9 larger than the pool on each side: 258 * 162 = 41796, against 240 * 144 = 34560
  // for the bare outline. The tolerance of about 1843 is smaller than the difference of 7236, so a
  // cut without the rim would fail.
  const float rim = (240.0f + 18.0f) * (144.0f + 18.0f);
  EXPECT_NEAR(cut, full - rim, full * 0.01f);
  EXPECT_GT(decking->innerPerimeter, 0.0f);
  EXPECT_NEAR(decking->outerPerimeter, 2.0f * (480.0f + 384.0f), 1.0f);
  // The perimeter highlight runs round the decking and round the pool.
  ASSERT_NE(decking->measureLine, nullptr);
  EXPECT_EQ(decking->measureLine->Curves().size(), 2u);
  // A change of selection drops the measurement.
  decking->SetSelected(true);
  EXPECT_EQ(decking->measureLine, nullptr);
  EXPECT_FLOAT_EQ(decking->area, 0.0f);

  // With trimming off the list of pools empties and the area is the full 480 * 384 again.
  decking->SetProp(PoolDecking::kAutoTrimRow, "0", nullptr);
  NextFrame();
  EXPECT_TRUE(decking->trimPools.empty());
  EXPECT_NEAR(MeasuredArea(*decking), full, full * 0.001f);
}

TEST_F(PoolDeckingTest, APoolHalfAnInchOrMoreBelowTheTopIsNotCut) {
  // The pool stands half outside, on the ground at 0.
  PoolDecking* decking = AddDecking(PoolRectangle(0, 0, 480, 384));
  Pool* pool = AddPool(PoolRectangle(400, 120, 240, 144));
  ASSERT_TRUE(decking && pool);
  scene->Tick();
  EXPECT_TRUE(decking->trimPools.empty()) << "top 2, pool top 0";
  // The gap between the two tops shrinks from 2 to 0.4, under the half inch limit, so the pool is
  // now cut although neither object has moved in plan.
  decking->SetProp(PoolDecking::kHeightRow, "0.4", nullptr);
  NextFrame();
  EXPECT_EQ(decking->trimPools.size(), 1u) << "top 0.4, pool top 0";
}

TEST_F(PoolDeckingTest, MovingAPoolRebuildsItsDeckingInTheSamePass) {
  PoolDecking* decking = AddDecking(PoolRectangle(0, 0, 480, 384));
  Pool* pool = AddPool(PoolRectangle(120, 120, 240, 144));
  ASSERT_TRUE(decking && pool);
  scene->Tick();
  ASSERT_EQ(decking->trimPools.size(), 1u);
  const float before = MeasuredArea(*decking);
  std::vector<Mesh*> old;
  decking->GetMeshes(old, 0, 0);
  ASSERT_FALSE(old.empty());
  Matrix moved = pool->GetXform();
  // Moved by 60 the pool covers x 60 to 300, still wholly inside the decking, so the area cut out
  // must stay the same.
  moved.Translate({-60.0f, 0.0f, 0.0f});
  pool->SetXform(moved);
  NextFrame();
  ASSERT_EQ(decking->trimPools.size(), 1u);
  // The stamp is the frame in which the pool was last updated. A decking built before its pool in
  // this pass would hold an older one.
  EXPECT_EQ(decking->trimPools[0].stamp, pool->lastUpdateFrame);
  std::vector<Mesh*> rebuilt;
  decking->GetMeshes(rebuilt, 0, 0);
  ASSERT_FALSE(rebuilt.empty());
  EXPECT_NE(rebuilt.front(), old.front());
  EXPECT_NEAR(MeasuredArea(*decking), before, before * 0.01f) << "the same pool, elsewhere";
}

TEST_F(PoolDeckingTest, SeamlessCopingWearsTheSurfaceMaterial) {
  PoolDecking* decking = AddDecking(PoolRectangle(0, 0, 480, 384));
  ASSERT_NE(decking, nullptr);
  // The coping look turned, so that its meshes tell themselves apart by their texture mapping.
  decking->copingLook.perspective.angle = 0.7f;
  // The mapping is derived from the angle, so it has to be recomputed before the material is
  // converted and before the scene builds.
  decking->copingLook.perspective.UpdateUVTransform();
  const Float4 turned = Material::FromObjectMaterial(decking->copingLook.perspective, 1, -1).uvMat0;
  const auto copingMeshes = [&] {
    std::vector<Mesh*> meshes;
    decking->GetMeshes(meshes, 0, 0);
    // Counts the meshes whose mapping equals the turned one exactly. That works because both come
    // from the same conversion of the same material.
    return std::count_if(meshes.begin(), meshes.end(), [&](const Mesh* mesh) {
      return mesh->GetMaterial() && mesh->GetMaterial()->uvMat0.x == turned.x &&
             mesh->GetMaterial()->uvMat0.y == turned.y;
    });
  };
  scene->Tick();
  EXPECT_GT(copingMeshes(), 0);
  decking->SetProp(PoolDecking::kCopingTypeRow, "3", nullptr);
  NextFrame();
  EXPECT_EQ(copingMeshes(), 0);
  // A material change alone re-dresses the built meshes the same way.
  decking->ApplyMaterials();
  EXPECT_EQ(copingMeshes(), 0);
}

TEST_F(PoolDeckingTest, SeamlessCopingInTheDeckingsOwnMaterialIsFlush) {
  PoolDecking* decking = AddDecking(PoolRectangle(0, 0, 480, 384));
  Pool* pool = AddPool(PoolRectangle(120, 120, 240, 144));
  ASSERT_TRUE(decking && pool);
  pool->copingType = 3;
  pool->wallMaterial = decking->surfaceLook.perspective;
  scene->Tick();
  EXPECT_TRUE(pool->CopingFlush());
  // CopingFlush looks at the present fields, with no pass in between. Each check breaks one
  // condition and the next lines restore it, so a false result has a single cause.
  pool->wallMaterial.angle = 45.0f;
  EXPECT_FALSE(pool->CopingFlush()) << "another look";
  pool->wallMaterial = decking->surfaceLook.perspective;
  pool->height = 6.0f;
  EXPECT_FALSE(pool->CopingFlush()) << "a raised pool";
  pool->height = 0.0f;
  pool->copingType = 2;
  EXPECT_FALSE(pool->CopingFlush()) << "not seamless";
}

TEST_F(PoolDeckingTest, VerticalMovesClampAndSnap) {
  PoolDecking* decking = AddDecking(PoolRectangle(0, 0, 480, 384));
  ASSERT_NE(decking, nullptr);
  struct Case {
    float start, delta;
    bool snap;
    float elevation;
  };
  // The result is start plus delta, held within 3600 either way. With snapping 10 - 5 = 5 becomes
  // 0 while 7 stays 7, so the snap distance lies between them. The start is passed in, so no case
  // depends on the elevation left by the one before.
  for (const Case& c : {Case{0, 5000, false, 3600}, Case{0, -5000, false, -3600},
                        Case{10, -5, true, 0}, Case{10, -5, false, 5}, Case{0, 7, true, 7}}) {
    decking->TranslateFrom(decking->GetXform(), {0, c.start, 0}, {0, c.delta, 0}, true, c.snap);
    EXPECT_FLOAT_EQ(decking->elevation, c.elevation) << c.start << " " << c.delta;
  }
}

TEST_F(PoolDeckingTest, ADeckingWithoutExtentStillHasSomethingToPick) {
  // Three equal points enclose no area. The build must still give the model bounds more than 1
  // wide, or the decking could not be selected again.
  PoolDecking* decking = AddDecking({{50, 0, 50}, {50, 0, 50}, {50, 0, 50}});
  ASSERT_NE(decking, nullptr);
  scene->Tick();
  const Box3& bounds = decking->model().GetBounds();
  ASSERT_FALSE(bounds.IsEmpty());
  EXPECT_GT(bounds.maxX - bounds.minX, 1.0f);
}

}  // namespace
}  // namespace caldrix::test
