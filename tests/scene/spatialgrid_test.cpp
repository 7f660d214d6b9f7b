#include "scene/spatialgrid.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

#include "scenefixture.h"

namespace caldrix::test {
namespace {

// A 10 × 10 grid of 100-inch cells over the fake terrain.
class SpatialGridTest : public TerrainSceneTest {
 protected:
  std::vector<Object*> Cell(int32_t x, int32_t z) { return scene->Grid().ObjectsInCell(x, z); }
};

TEST_F(SpatialGridTest, FilesObjectsByTheirGroundRectangle) {
  struct Case {
    const char* what;
    Box3 box;
    int32_t x0, z0, x1, z1;
  } cases[] = {
      {"inside one cell", MakeBox(110, 0, 210, 150, 5, 250), 1, 2, 2, 3},
      {"spanning cells", MakeBox(150, 0, 150, 350, 5, 250), 1, 1, 4, 3},
      {"zero width on a cell line", MakeBox(300, 0, 310, 300, 5, 320), 3, 3, 4, 4},
      {"zero width on the far edge", MakeBox(1000, 0, 310, 1000, 5, 320), 9, 3, 10, 4},
      {"in the last column and row", MakeBox(950, 0, 950, 999, 5, 999), 9, 9, 10, 10},
      {"past the terrain", MakeBox(950, 0, 950, 1001, 5, 999), 0, 0, 1, 1},
      {"before the terrain", MakeBox(-1, 0, 950, 10, 5, 999), 0, 0, 1, 1},
      {"empty box", Box3{}, 0, 0, 1, 1},
      {"not finite", MakeBox(NAN, 0, 10, 20, 5, 20), 0, 0, 1, 1},
      {"huge", MakeBox(-3e38f, 0, -3e38f, 3e38f, 5, 3e38f), 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneTestObject* o = AddClean(c.box);
    EXPECT_EQ(o->gridMinX, c.x0);
    EXPECT_EQ(o->gridMinZ, c.z0);
    EXPECT_EQ(o->gridMaxX, c.x1);
    EXPECT_EQ(o->gridMaxZ, c.z1);
    for (int32_t z = 0; z < 10; ++z) {
      for (int32_t x = 0; x < 10; ++x) {
        const std::vector<Object*> in = Cell(x, z);
        const bool filed = std::find(in.begin(), in.end(), o) != in.end();
        EXPECT_EQ(filed, x >= c.x0 && x < c.x1 && z >= c.z0 && z < c.z1) << x << "," << z;
      }
    }
    scene->RemoveObject(o);
    EXPECT_EQ(o->gridMinX, 0x7FFFFFFF);
  }
  for (int32_t z = 0; z < 10; ++z) {
    for (int32_t x = 0; x < 10; ++x) EXPECT_TRUE(Cell(x, z).empty());
  }
  EXPECT_EQ(scene->Grid().FreeNodeCount(), size_t{SpatialGrid::kInitialNodes});
}

TEST_F(SpatialGridTest, RefilingMovesOnlyTheCellsLeftAndEntered) {
  SceneTestObject* o = AddClean(MakeBox(150, 0, 150, 350, 5, 250));  // cells x 1..3, z 1..2
  SpatialGrid& grid = scene->Grid();
  const size_t free = grid.FreeNodeCount();
  EXPECT_EQ(free, SpatialGrid::kInitialNodes - 6u);
  // Same range: nodes stay, bounds are refreshed from the new height.
  o->box = MakeBox(160, 0, 160, 340, 80, 240);
  grid.UpdateObject(o);
  EXPECT_EQ(grid.FreeNodeCount(), free);
  EXPECT_EQ(grid.CellBounds(2, 1).maxY, 80.0f);
  // One column further: one column of nodes back to the pool, one taken.
  o->box = MakeBox(250, 0, 150, 450, 5, 250);
  grid.UpdateObject(o);
  EXPECT_EQ(grid.FreeNodeCount(), free);
  EXPECT_TRUE(Cell(1, 1).empty());
  EXPECT_EQ(Cell(4, 2), std::vector<Object*>{o});
  // An object being removed is not filed again.
  o->flags |= Object::kRemovedFromScene;
  o->box = MakeBox(650, 0, 650, 660, 5, 660);
  grid.UpdateObject(o);
  EXPECT_EQ(Cell(4, 2), std::vector<Object*>{o});
}

TEST_F(SpatialGridTest, CellBoundsCoverContentsAndTerrain) {
  SpatialGrid& grid = scene->Grid();
  EXPECT_EQ(grid.CellBounds(3, 4), MakeBox(300, 0, 400, 400, 0, 500));
  AddClean(MakeBox(310, -20, 410, 330, 40, 420));
  EXPECT_EQ(grid.CellBounds(3, 4), MakeBox(300, -20, 400, 400, 40, 500));
  // The overflow cell's bounds are the union of its objects' boxes.
  EXPECT_TRUE(grid.CellBounds(0, 0).IsEmpty());
  AddClean(MakeBox(-50, 0, -50, -40, 3, -40));
  AddClean(Box3{});
  EXPECT_EQ(grid.CellBounds(0, 0), MakeBox(-50, 0, -50, -40, 3, -40));
}

TEST_F(SpatialGridTest, TerrainLayoutChangeRebuildsTheGrid) {
  SceneTestObject* o = AddClean(MakeBox(1150, 0, 150, 1160, 5, 160));
  EXPECT_EQ(o->gridMaxX, 1);  // past the 10-tile terrain: overflow
  terrain->tilesX = 20;
  scene->Grid().SyncWithTerrain(scene->Objects());
  EXPECT_EQ(scene->Grid().CellsX(), 10);  // the change counter did not move
  ++terrain->changes;
  scene->Grid().SyncWithTerrain(scene->Objects());
  EXPECT_EQ(scene->Grid().CellsX(), 20);
  EXPECT_EQ(o->gridMinX, 11);
  EXPECT_EQ(Cell(11, 1), std::vector<Object*>{o});
}

TEST_F(SpatialGridTest, AGridWithoutTilesPicksOnlyTheGround) {
  terrain->tilesX = 0;
  scene->BuildGrid();
  SceneTestObject* o = AddClean(MakeBox(10, 0, 10, 20, 5, 20));
  PickRecord pick({15, 100, 15}, {15, -100, 15}, 0x90000);
  scene->RayTest(pick);
  EXPECT_FALSE(pick.hit);
  EXPECT_EQ(terrain->groundPicks, 1);
  EXPECT_EQ(o->picks, 0);
}

TEST_F(SpatialGridTest, RayInOneCellVisitsOnlyThatCell) {
  PickRecord pick({420, 100, 430}, {480, -100, 470}, 0x10000);
  scene->RayTest(pick);
  EXPECT_EQ(terrain->groundPicks, 1);
  EXPECT_EQ(terrain->tilePicks, (std::vector<std::pair<int32_t, int32_t>>{{4, 4}}));
  EXPECT_TRUE(pick.hit);
  EXPECT_EQ(pick.hitObject, terrain);
  EXPECT_NEAR(pick.hitPoint.y, 0.0f, 1e-4f);
  // The corner tile, which doubles as the overflow cell, is ground like any other.
  terrain->tilePicks.clear();
  PickRecord corner({20, 100, 30}, {30, -100, 20}, 0x10000);
  scene->RayTest(corner);
  EXPECT_TRUE(corner.hit);
  EXPECT_EQ(terrain->tilePicks, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  // Skipping the terrain skips the ground.
  terrain->tilePicks.clear();
  PickRecord skip({420, 100, 430}, {480, -100, 470}, 0x10000, nullptr, nullptr, terrain);
  scene->RayTest(skip);
  EXPECT_FALSE(skip.hit);
  EXPECT_TRUE(terrain->tilePicks.empty());
}

TEST_F(SpatialGridTest, OverflowObjectsAreTestedOnEveryRay) {
  SceneTestObject* outside = AddClean(MakeBox(-200, 0, -200, 1200, 10, -100));
  PickRecord pick({500, 5, -300}, {500, 5, -150}, 0x80000);
  scene->RayTest(pick);
  EXPECT_TRUE(pick.hit);
  EXPECT_EQ(pick.hitObject, outside);
  EXPECT_NEAR(pick.bestDistance, 100.0f, 1e-3f);
}

TEST_F(SpatialGridTest, ReentrantRayTestDoesNothing) {
  SceneTestObject* a = AddClean(MakeBox(100, 0, 100, 200, 10, 200));
  SceneTestObject* b = AddClean(MakeBox(300, 0, 100, 400, 10, 200));
  int nestedHits = -1;
  a->onPick = [&](PickRecord&) {
    PickRecord nested({350, 50, 150}, {350, -50, 150}, 0x80000);
    scene->RayTest(nested);
    nestedHits = nested.hit ? 1 : 0;
  };
  PickRecord pick({150, 50, 150}, {150, -50, 150}, 0x80000);
  scene->RayTest(pick);
  EXPECT_EQ(pick.hitObject, a);
  EXPECT_EQ(nestedHits, 0);
  EXPECT_EQ(b->picks, 0);
  // Afterwards the grid answers again.
  a->onPick = nullptr;
  PickRecord again({350, 50, 150}, {350, -50, 150}, 0x80000);
  scene->RayTest(again);
  EXPECT_EQ(again.hitObject, b);
}

TEST_F(SpatialGridTest, FilterMaskDecidesWhichObjectsAreTested) {
  SceneTestObject* plain = AddClean(MakeBox(100, 0, 100, 200, 10, 200));
  SceneTestObject* ground = AddClean(MakeBox(100, 20, 100, 200, 30, 200));
  ground->flags |= Object::kGround;
  SceneTestObject* hidden = AddClean(MakeBox(100, 40, 100, 200, 50, 200));
  hidden->flags |= Object::kHidden;
  struct Case {
    int32_t mask;
    Object* expected;
  } cases[] = {
      {0x80000, hidden},  // everything, nearest from above first
      {0x80010, ground},  // hidden objects skipped
      {0x20000, ground},  // ground objects only
      {0x40000, ground},  // ground and surface objects
      {0x00000, nullptr},
  };
  for (const Case& c : cases) {
    PickRecord pick({150, 100, 150}, {150, -100, 150}, c.mask);
    scene->RayTest(pick);
    EXPECT_EQ(pick.hitObject, c.expected) << std::hex << c.mask;
  }
  // The filter callback refuses objects.
  PickRecord filtered(
      {150, 100, 150}, {150, -100, 150}, 0x80000, nullptr, nullptr, nullptr, 2,
      [](PickRecord&, Object* o, int32_t) -> bool { return o->flags & Object::kGround; });
  scene->RayTest(filtered);
  EXPECT_EQ(filtered.hitObject, ground);
  (void)plain;
}

// Many objects over many cells of one ray: each is offered once, its filter asked once; a
// ground pick passes over them all.
TEST_F(SpatialGridTest, EachObjectIsOfferedOncePerRay) {
  std::vector<SceneTestObject*> objects;
  for (int i = 0; i < 60; ++i) {
    objects.push_back(AddClean(MakeBox(20.0f + i, i, 20, 980, i + 0.5f, 980.0f - i)));
  }
  // The filter is a plain function: it counts into a static.
  static std::map<Object*, int> asked;
  asked.clear();
  PickRecord pick({0, 100, 0}, {999, -10, 999}, 0x80000, nullptr, nullptr, nullptr, 0,
                  [](PickRecord&, Object* o, int32_t) {
                    ++asked[o];
                    return (o->flags & Object::kSurface) != 0;
                  });
  for (int i = 0; i < 60; i += 2) objects[i]->flags |= Object::kSurface;
  scene->RayTest(pick);
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(asked[objects[i]], 1) << i;
    EXPECT_EQ(objects[i]->picks, i % 2 ? 0 : 1) << i;
  }
  asked.clear();
  PickRecord ground({0, 100, 0}, {999, -10, 999}, 0x20000, nullptr, nullptr, nullptr, 0,
                    [](PickRecord&, Object* o, int32_t) { return ++asked[o] > 0; });
  scene->RayTest(ground);
  EXPECT_TRUE(asked.empty());
  for (int i = 0; i < 60; ++i) EXPECT_EQ(objects[i]->picks, i % 2 ? 0 : 1) << i;
}

// Brute force against the grid: every object offered to its own pick under the same rules.
TEST_F(SpatialGridTest, GridPicksEqualBruteForcePicks) {
  terrain->tilesX = 24;
  terrain->tilesZ = 16;
  terrain->tileSize = 64.0f;
  ++terrain->changes;
  scene->BuildGrid();
  std::mt19937 random(20261213);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  std::vector<SceneTestObject*> objects;
  for (int i = 0; i < 1000; ++i) {
    const float x = uniform(-100, 24 * 64 + 50);
    const float z = uniform(-100, 16 * 64 + 50);
    const float y = uniform(-20, 60);
    const int shape = i % 10;
    Box3 box;
    if (shape == 0) {
      box = MakeBox(x, y, z, x, y + uniform(0, 30), z + uniform(0, 40));  // flat in x
    } else if (shape != 1) {
      box = MakeBox(x, y, z, x + uniform(0.5f, shape == 2 ? 400 : 60), y + uniform(0.5f, 40),
                    z + uniform(0.5f, 60));
    }  // shape 1: empty
    SceneTestObject* o = AddClean(box);
    if (i % 7 == 0) o->flags |= Object::kHidden;
    objects.push_back(o);
  }
  int hits = 0;
  for (int r = 0; r < 10000; ++r) {
    Point3 start{uniform(-300, 1800), uniform(-50, 300), uniform(-300, 1300)};
    Point3 end{uniform(-300, 1800), uniform(-50, 300), uniform(-300, 1300)};
    if (r % 4 == 0) end = {start.x + uniform(-5, 5), -100, start.z + uniform(-5, 5)};
    const int32_t mask = r % 3 == 0 ? 0x80010 : 0x80000;
    PickRecord grid(start, end, mask, nullptr, nullptr, nullptr, r % 2 ? 2 : 0);
    scene->RayTest(grid);
    PickRecord brute(start, end, mask, nullptr, nullptr, nullptr, r % 2 ? 2 : 0);
    for (SceneTestObject* o : objects) {
      if ((mask & 0x10) && (o->flags & Object::kHidden)) continue;
      o->Pick(brute);
    }
    ASSERT_EQ(grid.hit, brute.hit) << "ray " << r;
    if (!brute.hit) continue;
    ++hits;
    ASSERT_EQ(grid.bestDistance, brute.bestDistance) << "ray " << r;
    // Equal distances may name different objects (a ray starting inside two boxes).
    if (grid.hitObject != brute.hitObject) {
      PickRecord check(start, end, mask);
      static_cast<SceneTestObject*>(grid.hitObject)->Pick(check);
      EXPECT_EQ(check.bestDistance, brute.bestDistance) << "ray " << r;
    }
  }
  EXPECT_GT(hits, 2000);
}

TEST_F(SpatialGridTest, RayTestsRunSideBySide) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(0.0f, 950.0f);
  for (int i = 0; i < 300; ++i) {
    const float x = place(random);
    const float z = place(random);
    AddClean(MakeBox(x, 0, z, x + 40, 30, z + 40));
  }
  std::vector<std::pair<Point3, Point3>> rays;
  for (int i = 0; i < 400; ++i) {
    rays.push_back({{place(random), 200, place(random)}, {place(random), -20, place(random)}});
  }
  auto run = [&](std::vector<float>& out) {
    for (const auto& [start, end] : rays) {
      PickRecord pick(start, end, 0x80000, nullptr, nullptr, nullptr, 0);
      scene->RayTest(pick);
      out.push_back(pick.bestDistance);
    }
  };
  std::vector<float> alone;
  run(alone);
  // Mark every cell stale, so that the parallel walks also refresh bounds side by side.
  ++terrain->changes;
  scene->Grid().SyncWithTerrain(scene->Objects());
  std::vector<float> first;
  std::vector<float> second;
  std::thread other([&] { run(first); });
  run(second);
  other.join();
  EXPECT_EQ(first, alone);
  EXPECT_EQ(second, alone);
}

TEST_F(SpatialGridTest, ShadowCastersMeetTheLightBox) {
  SceneTestObject* caster = AddClean(MakeBox(100, 0, 100, 150, 50, 150));
  SceneTestObject* far = AddClean(MakeBox(800, 0, 800, 850, 50, 850));
  SceneTestObject* noShadow = AddClean(MakeBox(100, 0, 100, 150, 50, 150));
  noShadow->advFlags &= ~Object::kAdvCastShadows;
  caster->flags |= Object::kCapCastShadows;
  far->flags |= Object::kCapCastShadows;
  std::vector<Object*> out;
  float lo = 9999999.0f;
  float hi = -9999999.0f;
  // Light space: x and y are the ground x and z, depth the height.
  Matrix light = Matrix::Identity;
  light.m[1][1] = 0;
  light.m[1][2] = 1;
  light.m[2][1] = 1;
  light.m[2][2] = 0;
  scene->Grid().CollectShadowCasters(out, light, MakeBox(0, 0, -1000, 500, 500, 1000), lo, hi,
                                     false, 1);
  EXPECT_EQ(out, std::vector<Object*>{caster});
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 50.0f);
}

}  // namespace
}  // namespace caldrix::test
