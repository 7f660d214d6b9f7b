#include "scene/spatialgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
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

// A ray from high up across the whole grid meets the ground where it lies now: raised or
// lowered after the grid was built, the ground is found at its new height (x = 500 − h).
TEST_F(SpatialGridTest, AGroundPickFromAboveFindsTheGroundAtItsNewHeight) {
  for (const float height : {0.0f, 250.0f, -300.0f, 0.0f}) {
    terrain->height = height;
    ++terrain->changes;
    scene->Grid().SyncWithTerrain(scene->Objects());
    PickRecord pick({-500, 1000, 450}, {1500, -1000, 450}, 0x10000);
    scene->RayTest(pick);
    ASSERT_TRUE(pick.hit) << height;
    EXPECT_EQ(pick.hitObject, terrain);
    EXPECT_NEAR(pick.hitPoint.x, 500 - height, 1e-2f) << height;
    EXPECT_NEAR(pick.hitPoint.y, height, 1e-3f) << height;
  }
  // An object held high above the ground is met on the same ray (at x = 60, before the
  // ground), also when the ground is picked with it, whether cells are taken along the ray
  // (mode 0) or by their boxes (mode 2).
  SceneTestObject* high = AddClean(MakeBox(60, 400, 400, 120, 450, 500));
  for (const int32_t mode : {0, 2}) {
    for (const int32_t mask : {0x80000, 0x90000}) {
      PickRecord pick({-500, 1000, 450}, {1500, -1000, 450}, mask, nullptr, nullptr, nullptr, mode);
      scene->RayTest(pick);
      ASSERT_TRUE(pick.hit) << mask << " " << mode;
      EXPECT_EQ(pick.hitObject, high) << mask << " " << mode;
      EXPECT_NEAR(pick.hitPoint.y, 440, 1e-2f) << mask << " " << mode;
    }
  }
}

TEST_F(SpatialGridTest, OverflowObjectsAreTestedOnEveryRay) {
  SceneTestObject* outside = AddClean(MakeBox(-200, 0, -200, 1200, 10, -100));
  PickRecord pick({500, 5, -300}, {500, 5, -150}, 0x80000);
  scene->RayTest(pick);
  EXPECT_TRUE(pick.hit);
  EXPECT_EQ(pick.hitObject, outside);
  EXPECT_NEAR(pick.bestDistance, 100.0f, 1e-3f);
}

// An object that counts how often its box is read.
class BoxReadCountingObject : public SceneTestObject {
 public:
  using SceneTestObject::SceneTestObject;
  Box3 GetBox3() override {
    ++boxReads;
    return box;
  }
  int boxReads = 0;
};

// Objects filed one by one in the overflow cell, each followed by a ray that meets it and its
// neighbour (as each plant of a design past the terrain asks for the ground under it while the
// design opens): the rays read no box of the objects filed before, so the cost of a filing and
// its ray does not grow with the number filed. The rays still find the nearer of the two.
TEST_F(SpatialGridTest, RaysAfterEachFilingInACrowdedOverflowCellReadNoOtherBoxes) {
  constexpr int kCount = 400;
  std::vector<std::unique_ptr<BoxReadCountingObject>> objects;
  for (int i = 0; i < kCount; ++i) {
    auto& object = objects.emplace_back(std::make_unique<BoxReadCountingObject>(ObjectRef{}));
    const float x = 1100.0f + 10.0f * static_cast<float>(i);
    object->box = MakeBox(x, 0, 100, x + 15, static_cast<float>(10 + i % 2), 120);
    scene->AddObject(object.get());
    object->ClearDirtyBits(~0u);
    object->flags &= ~Object::kQueuedForUpdate;
    scene->Grid().UpdateObject(object.get());
    ASSERT_EQ(object->gridMaxX, 1);
    PickRecord pick({x + 2, 50, 110}, {x + 2, -50, 110}, 0x80000);
    scene->RayTest(pick);
    ASSERT_TRUE(pick.hit) << i;
    const int tallest = i > 0 && i % 2 == 0 ? i - 1 : i;
    EXPECT_EQ(pick.hitObject, objects[static_cast<size_t>(tallest)].get()) << i;
  }
  int reads = 0;
  for (const auto& object : objects) reads += object->boxReads;
  // One read each for its filing and a few for its rays; a walk over the cell after every
  // filing would read kCount * kCount / 2.
  EXPECT_LT(reads, 4 * kCount);
  for (const auto& object : objects) scene->RemoveObject(object.get());
  EXPECT_TRUE(Cell(0, 0).empty());
}

// An object hit on the ground under its box wherever the ground lies (the fake terrain's
// height), as a plant standing on it is, though its box may stay where it was.
class TileHitObject : public SceneTestObject {
 public:
  using SceneTestObject::SceneTestObject;
  void Pick(PickRecord& pick) override {
    if (!(pick.direction.y < 0.0f)) return;
    const float t = (groundY - pick.start.y) / pick.direction.y;
    const Point3 p = pick.start + pick.direction * t;
    if (p.x < box.minX || p.x > box.maxX || p.z < box.minZ || p.z > box.maxZ) return;
    pick.AddHit(this, p, {0, 1, 0}, t);
  }
  float groundY = 0.0f;
};

// Objects filed one by one over a tile and past the terrain (a large design's plants while it
// opens, each followed by a ray for the ground under it): the terrain is asked for a tile's
// heights once, not again for every object filed over it or beside it. Once the heights change
// they are asked again, and the objects' pick boxes reach the ground where it lies now.
TEST_F(SpatialGridTest, TileHeightsAreReadOnceUntilTheTerrainChanges) {
  constexpr int kCount = 300;
  const int tiles = terrain->tilesX * terrain->tilesZ;
  auto owned = std::make_unique<TileHitObject>(ObjectRef{});
  TileHitObject* standing = owned.get();
  standing->box = MakeBox(410, 0, 410, 490, 10, 490);
  scene->AddObject(standing);
  standing->ClearDirtyBits(~0u);
  standing->flags &= ~Object::kQueuedForUpdate;
  scene->Grid().UpdateObject(standing);
  terrain->heightReads = 0;
  for (int i = 0; i < kCount; ++i) {
    const float past = 1100.0f + 10.0f * static_cast<float>(i);
    AddClean(MakeBox(past, 0, 100, past + 15, 10, 120));
    const float over = 410.0f + static_cast<float>(i % 50);
    AddClean(MakeBox(over, 0, 410, over + 20, 10, 430));
    PickRecord pick({over + 5, 50, 420}, {over + 5, -50, 420}, 0x80000);
    scene->RayTest(pick);
    ASSERT_TRUE(pick.hit) << i;
  }
  // Each tile at most once; a read per filing or per ray would be three for each i.
  EXPECT_LE(terrain->heightReads, tiles);
  for (const float height : {300.0f, -200.0f}) {
    SCOPED_TRACE(height);
    terrain->height = height;
    standing->groundY = height;
    ++terrain->changes;
    terrain->heightReads = 0;
    scene->Grid().SyncWithTerrain(scene->Objects());
    EXPECT_LE(terrain->heightReads, tiles);
    // A nearly level ray that meets the ground under `standing` far from its box (at x = 450).
    PickRecord pick({-550, height + 10, 450}, {1450, height - 10, 450}, 0x80000);
    scene->RayTest(pick);
    ASSERT_TRUE(pick.hit);
    EXPECT_EQ(pick.hitObject, standing);
    EXPECT_NEAR(pick.hitPoint.x, 450.0f, 1e-2f);
  }
  scene->RemoveObject(standing);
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

// An object of the ground's own kind that is not the design's ground: filed like any other.
class GroundKindObject : public SceneTestObject {
 public:
  using SceneTestObject::SceneTestObject;
  bool IsTerrain() override { return true; }
};

// A pick for the ground alone passes ordinary objects over, but still meets a filed object of
// the ground's kind, until it leaves the design.
TEST_F(SpatialGridTest, AGroundPickMeetsOnlyTheGroundAndObjectsOfItsKind) {
  AddClean(MakeBox(100, 0, 100, 200, 10, 200));
  auto pickGround = [&] {
    PickRecord pick({150, 100, 150}, {150, -100, 150}, 0x10000);
    scene->RayTest(pick);
    return pick.hitObject;
  };
  EXPECT_EQ(pickGround(), terrain);
  GroundKindObject kind(ObjectRef{});
  kind.box = MakeBox(120, 20, 120, 180, 30, 180);
  scene->AddObject(&kind);
  kind.ClearDirtyBits(~0u);
  kind.flags &= ~Object::kQueuedForUpdate;
  scene->Grid().UpdateObject(&kind);
  EXPECT_EQ(pickGround(), &kind);
  scene->RemoveObject(&kind);
  EXPECT_EQ(pickGround(), terrain);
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

// Moves the ray on the ground plane of a grid of 64-inch cells to run from a cell corner
// across further corners (equal boundaries on both axes, where the walk steps along x first),
// or along a cell line.
void ThroughCorners(std::mt19937& random, Point3& start, Point3& end) {
  auto corner = [&](int n) { return 64.0f * static_cast<float>(random() % n); };
  start.x = corner(25);
  start.z = corner(17);
  const float steps[][2] = {{1, 1}, {1, -1}, {-2, 1}, {1, 3}, {-1, -1}, {1, 0}, {0, -1}};
  const auto& step = steps[random() % 7];
  const float k = 64.0f * static_cast<float>(1 + random() % 12);
  end.x = start.x + step[0] * k;
  end.z = start.z + step[1] * k;
}

// Brute force against the grid: every object offered to its own pick under the same rules,
// also along rays through cell corners.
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
    if (r % 8 == 1) ThroughCorners(random, start, end);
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

// An object hit where the ground plane is, anywhere over its box's ground rectangle, though
// its box floats above (as an area drawn on the ground is).
class GroundHitObject : public SceneTestObject {
 public:
  using SceneTestObject::SceneTestObject;
  void Pick(PickRecord& pick) override {
    ++picks;
    if (!(pick.direction.y < 0.0f)) return;
    const float t = -pick.start.y / pick.direction.y;
    const Point3 p = pick.start + pick.direction * t;
    if (p.x < box.minX || p.x > box.maxX || p.z < box.minZ || p.z > box.maxZ) return;
    pick.AddHit(this, p, {0, 1, 0}, t);
  }
};

// Every object filed in each cell the ray crosses, in the order the grid's walk over its cell
// lists offered them before it asked a tree (the overflow cell first, each object once).
std::vector<Object*> WalkOrder(SpatialGrid& grid, const PickRecord& pick) {
  std::vector<Object*> order;
  auto visit = [&](int32_t x, int32_t z) {
    for (Object* o : grid.ObjectsInCell(x, z)) {
      if (std::find(order.begin(), order.end(), o) == order.end()) order.push_back(o);
    }
  };
  visit(0, 0);
  const float invX = 1.0f / grid.CellSizeX();
  const float invZ = 1.0f / grid.CellSizeZ();
  const double sx = static_cast<double>(pick.start.x) * invX;
  const double sz = static_cast<double>(pick.start.z) * invZ;
  const double dx = static_cast<double>(pick.end.x) * invX - sx;
  const double dz = static_cast<double>(pick.end.z) * invZ - sz;
  double t0 = 0.0;
  double t1 = 1.0;
  auto clip = [&](double p, double d, double lo, double hi) {
    if (d == 0.0) return p >= lo && p <= hi;
    double a = (lo - p) / d;
    double b = (hi - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
  };
  if (!clip(sx, dx, 0.0, grid.CellsX()) || !clip(sz, dz, 0.0, grid.CellsZ())) return order;
  auto cellOf = [](double v, int32_t n) {
    return std::clamp(static_cast<int32_t>(std::floor(v)), 0, n - 1);
  };
  int32_t x = cellOf(sx + dx * t0, grid.CellsX());
  int32_t z = cellOf(sz + dz * t0, grid.CellsZ());
  const int32_t endX = cellOf(sx + dx * t1, grid.CellsX());
  const int32_t endZ = cellOf(sz + dz * t1, grid.CellsZ());
  const int32_t stepX = dx > 0.0 ? 1 : (dx < 0.0 ? -1 : 0);
  const int32_t stepZ = dz > 0.0 ? 1 : (dz < 0.0 ? -1 : 0);
  const double inf = 1e300;
  double nextX = stepX == 0 ? inf : ((x + (stepX > 0 ? 1 : 0)) - sx) / dx;
  double nextZ = stepZ == 0 ? inf : ((z + (stepZ > 0 ? 1 : 0)) - sz) / dz;
  const double deltaX = stepX == 0 ? inf : 1.0 / std::fabs(dx);
  const double deltaZ = stepZ == 0 ? inf : 1.0 / std::fabs(dz);
  const int32_t limit = std::abs(endX - x) + std::abs(endZ - z) + 1;
  for (int32_t visited = 0; visited < limit; ++visited) {
    if (!(x == 0 && z == 0)) {
      const Box3 b = grid.CellBounds(x, z);
      const Box3& r = pick.rayBox;
      const bool meets = b.minX <= r.maxX && r.minX <= b.maxX && b.minY <= r.maxY &&
                         r.minY <= b.maxY && b.minZ <= r.maxZ && r.minZ <= b.maxZ;
      if (meets && (pick.mode == 2 ||
                    IntersectRayBox(b, pick.start, pick.direction, pick.length, nullptr, 0.01f))) {
        visit(x, z);
      }
    }
    if (x == endX && z == endZ) break;
    const bool canX = x != endX;
    const bool canZ = z != endZ;
    if (canX && (!canZ || nextX <= nextZ)) {
      x += stepX;
      nextX += deltaX;
    } else if (canZ) {
      z += stepZ;
      nextZ += deltaZ;
    }
  }
  return order;
}

struct Collected {
  std::vector<std::pair<Object*, float>> hits;
};

// Takes every hit, as the selection pick does, and lets the ray go on.
void CollectEvery(PickRecord& pick) {
  static_cast<Collected*>(pick.userData)->hits.push_back({pick.hitObject, pick.bestDistance});
  pick.ClearHit();
}

// The grid's picks on a random design against the walk over its whole cell lists: the same
// hits in the same order when every hit is collected, the same first hit, the same nearest
// hit and ground point; and against every object tried by brute force. Some rays run through
// cell corners, where the order of the cells crossed hangs on equal boundaries.
TEST_F(SpatialGridTest, TreePicksEqualTheWalkOverEveryCell) {
  terrain->tilesX = 24;
  terrain->tilesZ = 16;
  terrain->tileSize = 64.0f;
  ++terrain->changes;
  scene->BuildGrid();
  std::mt19937 random(20261215);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  std::vector<SceneTestObject*> objects;
  std::vector<std::unique_ptr<GroundHitObject>> grounded;
  for (int i = 0; i < 1500; ++i) {
    const float x = uniform(-100, 24 * 64 + 50);
    const float z = uniform(-100, 16 * 64 + 50);
    const float y = uniform(-20, 60);
    const int shape = i % 12;
    Box3 box;
    if (shape == 0) {
      box = MakeBox(x, y, z, x, y + uniform(0, 30), z + uniform(0, 40));  // flat in x
    } else if (shape == 3) {
      // Twins: the same box again, so that equal distances show the order of offers.
      box = objects.back()->box;
    } else if (shape == 4) {
      box = MakeBox(x, NAN, z, x + 30, NAN, z + 30);  // no usable height
    } else if (shape != 1) {
      box = MakeBox(x, y, z, x + uniform(0.5f, shape == 2 ? 400 : 60), y + uniform(0.5f, 40),
                    z + uniform(0.5f, 60));
    }  // shape 1: empty
    SceneTestObject* o = nullptr;
    if (shape == 5) {
      grounded.push_back(std::make_unique<GroundHitObject>(ObjectRef{}));
      o = grounded.back().get();
      o->box = MakeBox(x, 30, z, x + 80, 40, z + 50);
      scene->AddObject(o);
      o->ClearDirtyBits(~0u);
      o->flags &= ~Object::kQueuedForUpdate;
      scene->Grid().UpdateObject(o);
    } else {
      o = AddClean(box);
    }
    if (i % 7 == 0) o->flags |= Object::kHidden;
    objects.push_back(o);
  }
  // Some move after the tree was first built, some go, some come.
  for (int r = 0; r < 2; ++r) {
    PickRecord warm({0, 100, 0}, {1500, -10, 1000}, 0x80000);
    scene->RayTest(warm);
    for (int i = 10; i < 1500; i += 97) {
      objects[i]->box = MakeBox(uniform(0, 1400), 0, uniform(0, 900), 0, 0, 0);
      objects[i]->box.maxX = objects[i]->box.minX + 40;
      objects[i]->box.maxY = 20;
      objects[i]->box.maxZ = objects[i]->box.minZ + 40;
      scene->Grid().UpdateObject(objects[i]);
    }
  }
  for (int i = 20; i < 1500; i += 211) scene->Grid().RemoveObject(objects[i]);
  for (int i = 0; i < 40; ++i) {
    objects.push_back(AddClean(MakeBox(i * 30.0f, 0, 500, i * 30.0f + 20, 30, 520)));
  }

  auto offerable = [](Object* o, int32_t mask) {
    return !((mask & 0x10) && (o->flags & Object::kHidden)) && o->gridMinX != 0x7FFFFFFF;
  };
  int collectedHits = 0;
  for (int r = 0; r < 6000; ++r) {
    SCOPED_TRACE(r);
    Point3 start{uniform(-300, 1800), uniform(-50, 300), uniform(-300, 1300)};
    Point3 end{uniform(-300, 1800), uniform(-50, 300), uniform(-300, 1300)};
    if (r % 4 == 0) end = {start.x + uniform(-5, 5), -100, start.z + uniform(-5, 5)};
    if (r % 8 == 1) ThroughCorners(random, start, end);
    const int mode = r % 2 ? 2 : 0;
    const int32_t mask = (r % 3 == 0 ? 0x80010 : 0x80000) | (r % 5 == 0 ? 0x10000 : 0);
    const std::vector<Object*> walk =
        WalkOrder(scene->Grid(), PickRecord(start, end, mask, nullptr, nullptr, nullptr, mode));

    // Every hit, in the order of offers.
    Collected ours;
    PickRecord every(start, end, mask, &ours, &CollectEvery, nullptr, mode);
    scene->RayTest(every);
    Collected theirs;
    PickRecord reference(start, end, mask, &theirs, &CollectEvery, nullptr, mode);
    for (Object* o : walk) {
      if (offerable(o, mask)) o->Pick(reference);
    }
    std::vector<std::pair<Object*, float>> objectHits;
    for (const auto& hit : ours.hits) {
      if (hit.first != terrain) objectHits.push_back(hit);
    }
    ASSERT_EQ(objectHits, theirs.hits);
    collectedHits += static_cast<int>(theirs.hits.size());

    // The nearest hit, and the first one.
    for (const int32_t first : {0, 1}) {
      PickRecord grid(start, end, mask | first, nullptr, nullptr, nullptr, mode);
      scene->RayTest(grid);
      PickRecord walked(start, end, mask | first, nullptr, nullptr, nullptr, mode);
      if (mask & 0x10000) {
        // The flat ground at y = 0 over the terrain.
        const float t = walked.direction.y < 0.0f ? -start.y / walked.direction.y : -1.0f;
        const Point3 p = start + walked.direction * t;
        if (t >= 0.0f && p.x >= 0 && p.x <= 24 * 64 && p.z >= 0 && p.z <= 16 * 64) {
          walked.AddHit(terrain, p, {0, 1, 0}, t);
        }
      }
      for (Object* o : walk) {
        if (walked.hit && first) break;
        if (offerable(o, mask)) o->Pick(walked);
      }
      ASSERT_EQ(grid.hit, walked.hit);
      if (!grid.hit) continue;
      if (!first) {
        ASSERT_NEAR(grid.bestDistance, walked.bestDistance, 1e-3f);
      }
      if (grid.hitObject != terrain && walked.hitObject != terrain) {
        ASSERT_EQ(grid.hitObject, walked.hitObject);
        ASSERT_EQ(grid.bestDistance, walked.bestDistance);
      }
    }

    // Brute force: every object, whatever its cells.
    Collected brute;
    PickRecord all(start, end, mask, &brute, &CollectEvery, nullptr, mode);
    for (SceneTestObject* o : objects) {
      if (offerable(o, mask)) o->Pick(all);
    }
    auto byObject = [](std::vector<std::pair<Object*, float>> v) {
      std::sort(v.begin(), v.end());
      return v;
    };
    ASSERT_EQ(byObject(objectHits), byObject(brute.hits));
  }
  EXPECT_GT(collectedHits, 3000);
  for (const auto& o : grounded) scene->RemoveObject(o.get());
}

// A ray taking cells along itself (mode 0) comes down through a cell whose bounds reach up to
// it only for a tall object beside it: a low object filed there and in the next cell is offered
// there, before the objects of the next cell, as the walk over the whole lists offered it.
TEST_F(SpatialGridTest, AnObjectIsOfferedInTheFirstCellOfItsOwnThatTheRayMeets) {
  AddClean(MakeBox(105, 0, 105, 115, 350, 195));  // tall, in cell (1, 1), beside the ray
  SceneTestObject* wide = AddClean(MakeBox(150, 0, 120, 280, 10, 180));  // cells 1 and 2
  SceneTestObject* low = AddClean(MakeBox(268, 0, 140, 275, 20, 160));   // cell 2, newer
  for (const int mode : {0, 2}) {
    Collected hits;
    PickRecord pick({120, 400, 150}, {320, -100, 150}, 0x80000, &hits, &CollectEvery, nullptr,
                    mode);
    scene->RayTest(pick);
    ASSERT_EQ(hits.hits.size(), 2u) << mode;
    EXPECT_EQ(hits.hits[0].first, wide) << mode;
    EXPECT_EQ(hits.hits[1].first, low) << mode;
  }
}

// Objects of one cell are offered newest first, also after some left the cell and others came:
// in the overflow cell and in a cell of the grid, with the cell's list read between the changes
// and not.
TEST_F(SpatialGridTest, ACellOffersItsObjectsNewestFirstAfterRemovalsAndNewFilings) {
  struct Case {
    const char* what;
    float x;  // where the objects and the ray stand
    bool readBetween;
  } cases[] = {
      {"overflow cell", 1500.0f, false},
      {"overflow cell, read between", 1500.0f, true},
      {"grid cell", 550.0f, false},
      {"grid cell, read between", 550.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto add = [&](float top) { return AddClean(MakeBox(c.x, 0, 520, c.x + 20, top, 540)); };
    auto offered = [&] {
      Collected hits;
      PickRecord pick({c.x + 10, 200, 530}, {c.x + 10, -50, 530}, 0x80000, &hits, &CollectEvery,
                      nullptr, 2);
      scene->RayTest(pick);
      std::vector<Object*> order;
      for (const auto& hit : hits.hits) order.push_back(hit.first);
      return order;
    };
    SceneTestObject* a = add(10);
    SceneTestObject* b = add(20);
    SceneTestObject* d = add(30);
    if (c.readBetween) {
      EXPECT_EQ(offered(), (std::vector<Object*>{d, b, a}));
    }
    scene->RemoveObject(b);
    if (c.readBetween) {
      EXPECT_EQ(offered(), (std::vector<Object*>{d, a}));
    }
    SceneTestObject* e = add(40);
    scene->RemoveObject(a);
    SceneTestObject* f = add(50);
    EXPECT_EQ(offered(), (std::vector<Object*>{f, e, d}));
    for (Object* o : {d, e, f}) scene->RemoveObject(o);
    EXPECT_TRUE(offered().empty());
  }
  EXPECT_EQ(scene->Grid().FreeNodeCount(), size_t{SpatialGrid::kInitialNodes});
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
