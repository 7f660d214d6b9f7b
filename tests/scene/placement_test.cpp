/*
 * Checks how an object finds its place in a scene: which kinds of objects count as surfaces, what
 * a ray from the cursor hits, and how snap points, model descriptions and connection points adjust
 * the result. The fakes take the place of real geometry: the scene calls a wall's Pick for a ray,
 * while the snapper and the models answer from values that each test sets. The fixture attaches
 * the object factories and hands its models to the placement code before a test, and withdraws
 * them after it. Objects are added in a settled state, so picks can follow at once.
 */
#include "scene/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "foundation/math/angles.h"
#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "persist/filekinds.h"
#include "scenefixture.h"

namespace caldrix {
namespace {

using test::MakeBox;
using test::SceneTestObject;
using test::TestCreatorOf;

// A wall in the plane x = 300 facing -x, 100 high, from z = 0 to 1000.
class FakeWall : public SceneTestObject {
 public:
  explicit FakeWall(const ObjectRef& handle) : SceneTestObject(handle, kFenceTypeId) {
    box = MakeBox(300, 0, 0, 300.5f, 100, 1000);
  }
  void Pick(PickRecord& pick) override {
    // Only rays heading towards +x can meet the front of the wall. This also keeps a zero out of
    // the division below.
    if (pick.direction.x <= 0.0f) return;
    const float t = (300.0f - pick.start.x) / pick.direction.x;
    const Point3 p = pick.start + pick.direction * t;
    if (p.y < 0 || p.y > 100 || p.z < 0 || p.z > 1000) return;
    pick.AddHit(this, p, {-1, 0, 0}, t);
  }
};

// An accessory placed by `xform`.
class FakeAccessory : public SceneTestObject {
 public:
  explicit FakeAccessory(const ObjectRef& handle) : SceneTestObject(handle, kAccessoryTypeId) {}
  Matrix GetXform() override { return xform; }
  Matrix xform;
};

// Returns the point it was given when moveTo is null, which stands for no snap point nearby.
// moveTo is not owned, so its target must outlive the picks.
class FakeSnapper : public PlacementSnapper {
 public:
  Point3 SnapPoint(const Point3& point, uint32_t kinds) override {
    asked.push_back(kinds);
    return moveTo ? *moveTo : point;
  }
  void ResetCurrentSnap() override { ++resets; }

  const Point3* moveTo = nullptr;
  std::vector<uint32_t> asked;
  int resets = 0;
};

class FakeModels : public PlacementModels {
 public:
  bool HasPartWithPrefix(const std::string& path, std::string_view prefix) override {
    // Answers for this one prefix only, so a query for another marker finds nothing even for a
    // listed path.
    return prefix == "fx_snapsurf" && snapPaths.count(path) != 0;
  }
  bool GetConnectors(Object& object, std::vector<Matrix>& points, Box3& bounds) override {
    // Entries are found by the object's address. An object without one gets false, and points and
    // bounds stay as they were.
    auto found = connectors.find(&object);
    if (found == connectors.end()) return false;
    points = found->second.first;
    bounds = found->second.second;
    return true;
  }

  std::set<std::string> snapPaths;
  std::map<Object*, std::pair<std::vector<Matrix>, Box3>> connectors;
};

class PlacementTest : public test::TerrainSceneTest {
 protected:
  void SetUp() override {
    TerrainSceneTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kFenceTypeId, &wallCreator));
    ASSERT_TRUE(registry.AttachFactory(kAccessoryTypeId, &accessoryCreator));
    SetPlacementModels(&models);
  }
  void TearDown() override {
    // The models are a member of the fixture, so the placement code must let go of them before the
    // fixture is destroyed.
    SetPlacementModels(nullptr);
    TerrainSceneTest::TearDown();
  }
  template <typename T>
  T* AddCleanOf(int32_t typeId) {
    // The cast is unchecked: T must be the class that the factory attached for typeId creates.
    T* object = static_cast<T*>(table.CreateObject(typeId));
    scene->AddObject(object);
    // Cleared after AddObject, so that marks left by adding go too and the object looks as if its
    // update had already run. The grid is then told about it directly, since no update is pending
    // to do so.
    object->ClearDirtyBits(~0u);
    object->flags &= ~Object::kQueuedForUpdate;
    scene->Grid().UpdateObject(object);
    return object;
  }
  FakeWall* AddWall() { return AddCleanOf<FakeWall>(kFenceTypeId); }

  TestCreatorOf<FakeWall> wallCreator{kFenceTypeId};
  TestCreatorOf<FakeAccessory> accessoryCreator{kAccessoryTypeId};
  FakeModels models;
  FakeSnapper snapper;
};

void ExpectPoint(const Point3& actual, const Point3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(PlacementTest, SurfacesAreTheKindsThatModelsStickTo) {
  struct Case {
    int32_t typeId;
    bool surface;
  };
  const Case cases[] = {{kFenceTypeId, true},       {kPoolWallTypeId, true},
                        {kCustomModelTypeId, true}, {kGeomObjTypeId, true},
                        {kWindowTypeId, true},      {kPlantTypeId, false},
                        {kPoolTypeId, false},       {kAccessoryTypeId, false}};
  for (const Case& c : cases) {
    // The object has an empty handle and is in no scene: the answer depends on the object alone.
    SceneTestObject object(ObjectRef{}, c.typeId);
    EXPECT_EQ(IsPlacementSurface(&object), c.surface) << c.typeId;
  }
  EXPECT_FALSE(IsPlacementSurface(nullptr));
}

TEST_F(PlacementTest, PicksTheWallUnderTheCursorWithItsHeightAndFacing) {
  FakeWall* wall = AddWall();
  // A raised step in front of the wall: the height is measured from it.
  SceneTestObject* step = AddClean(MakeBox(250, 0, 400, 299.95f, 10, 600));
  // The ground point at x = 299.9 still lies over the step, which ends at 299.95. Its top is at y
  // = 10, so the hit at y = 50 has a height of 50 - 10 = 40.
  step->flags |= Object::kGround;
  SceneTestObject* accessory = Make();

  PlacementPoint point;
  ASSERT_TRUE(PickScenePoint(*scene, {0, 50, 500}, {1000, 50, 500}, accessory, &snapper, point));
  // The point stands 0.1 in front of the wall's plane at x = 300. Its y is 0 because the height is
  // reported separately.
  ExpectPoint(point.position, {299.9f, 0, 500}, "ground point off the wall");
  EXPECT_NEAR(point.height, 40, 1e-3f);
  EXPECT_NEAR(point.angles[0], 90, 1e-3f);
  EXPECT_NEAR(point.angles[1], -90, 1e-3f);
  EXPECT_TRUE(snapper.asked.empty()) << "snapping is off";

  // An object of absolute height keeps the hit's own height.
  accessory->advFlags |= Object::kAdvAbsoluteHeight;
  ASSERT_TRUE(PickScenePoint(*scene, {0, 50, 500}, {1000, 50, 500}, accessory, &snapper, point));
  EXPECT_NEAR(point.height, 50, 1e-3f);

  // The object being placed is never hit.
  EXPECT_FALSE(PickScenePoint(*scene, {0, 50, 500}, {1000, 50, 500}, wall, nullptr, point));
  // Nothing along the ray: false, and the snapper forgets its snap.
  EXPECT_FALSE(PickScenePoint(*scene, {0, 500, 500}, {1000, 500, 500}, nullptr, &snapper, point));
  // The count covers the whole test, so the two earlier picks that hit the wall with this snapper
  // must not have reset it.
  EXPECT_EQ(snapper.resets, 1);
}

TEST_F(PlacementTest, NothingBehindAPoolsWaterIsHit) {
  test::FakePool* pool = MakePool();
  // The first ray falls 0.1 per unit of x, so at the wall it would be at y = 20, well within its
  // height; only the water can stop it. The second has the same slope at z = 800, outside the
  // pool's 400 to 600.
  pool->box = MakeBox(150, -50, 400, 250, 30, 600);
  scene->AddObject(pool);
  scene->Tick();
  AddWall();
  PlacementPoint point;
  // Down through the water (top at y = 30, reached at x = 200) towards the wall at x = 300.
  EXPECT_FALSE(PickScenePoint(*scene, {0, 50, 500}, {600, -10, 500}, nullptr, &snapper, point));
  // Beside the pool the wall is hit.
  ASSERT_TRUE(PickScenePoint(*scene, {0, 50, 800}, {600, -10, 800}, nullptr, &snapper, point));
  ExpectPoint(point.position, {299.9f, 0, 800}, "beside the pool");
}

TEST_F(PlacementTest, SnapPointsCountOnlyInTheHitPlane) {
  AddWall();
  scene->SetSnapEnabled(true);
  // Lies in the wall's plane, so the pick takes its z of 520 and still keeps the 0.1 gap in x.
  const Point3 alongTheWall{300, 0, 520};
  // Lies 20 in front of the plane, so it is ignored and the pick stays at z = 500.
  const Point3 offTheWall{280, 0, 520};
  struct Case {
    const char* name;
    const Point3* snapTo;
    Point3 position;
    int resets;
  };
  const Case cases[] = {
      {"nothing near", nullptr, {299.9f, 0, 500}, 1},
      {"a snap point in the wall's plane", &alongTheWall, {299.9f, 0, 520}, 0},
      {"a snap point off the plane", &offTheWall, {299.9f, 0, 500}, 1},
  };
  for (const Case& c : cases) {
    FakeSnapper caseSnapper;
    caseSnapper.moveTo = c.snapTo;
    PlacementPoint point;
    ASSERT_TRUE(PickScenePoint(*scene, {0, 50, 500}, {1000, 50, 500}, nullptr, &caseSnapper, point))
        << c.name;
    ExpectPoint(point.position, c.position, c.name);
    EXPECT_EQ(caseSnapper.resets, c.resets) << c.name;
    // The snapper is asked exactly once per pick, with the same kinds, whether or not its answer
    // is used.
    EXPECT_EQ(caseSnapper.asked, (std::vector<uint32_t>{0x221})) << c.name;
  }
}

TEST_F(PlacementTest, AnglesLieInAHalfTurnEitherSide) {
  // A wall facing +z gives the second angle half a turn, which reads -180.
  class FacingZ : public FakeWall {
   public:
    using FakeWall::FakeWall;
    void Pick(PickRecord& pick) override {
      if (pick.direction.z >= 0.0f) return;
      const float t = (100.0f - pick.start.z) / pick.direction.z;
      pick.AddHit(this, pick.start + pick.direction * t, {0, 0, 1}, t);
    }
  };
  // This wall lives on the stack and not in the object table's care, so it is settled by hand like
  // AddCleanOf does and must leave the scene before the test returns.
  FacingZ wall(table.AllocHandle());
  wall.box = MakeBox(0, 0, 99.5f, 1000, 100, 100);
  scene->AddObject(&wall);
  wall.ClearDirtyBits(~0u);
  scene->Grid().UpdateObject(&wall);
  PlacementPoint point;
  ASSERT_TRUE(PickScenePoint(*scene, {500, 50, 500}, {500, 50, 0}, nullptr, nullptr, point));
  EXPECT_NEAR(point.angles[1], -180.0f, 1e-3f);
  // The range includes -180 but not 180. The tolerance above would let a value just below -180
  // pass, so the bound is checked exactly.
  EXPECT_GE(point.angles[1], -180.0f);
  EXPECT_LT(point.angles[0], 180.0f);
  scene->RemoveObject(&wall);
}

TEST_F(PlacementTest, ModelsStickToSurfacesByDescriptionOrMarkerPart) {
  ResourceTags tags;
  ResourceInfoTable info(tags);
  ResourceInfoFolder folder;
  folder.folder = tags.Intern("data\\models\\");
  folder.kind = kFileKindModel;
  // The last two columns differ only in letter case and both count. Each row gives values for
  // these two alone.
  for (const char* column : {"Filename", "Category", "_SnapToSurface", "_snaptosurface"})
    folder.columns.push_back(tags.Intern(column));
  auto row = [&](const char* name, const char* first, const char* second) {
    ResourceInfo entry;
    entry.name = tags.Intern(name);
    entry.values = {tags.Intern(first), tags.Intern(second)};
    folder.entries.push_back(entry);
  };
  // Sorted by name.
  row("bench", "", "W");
  // The path below spells it "Lamp" and the value is a small "v", so neither the name nor the
  // value depends on letter case. The first column wins over the "H" in the second.
  row("lamp", "v", "H");
  // "X" is no valid value, so the description decides nothing and the marker part has to.
  row("odd", "X", "");
  row("shelf", "H", "");
  // push_back copies the folder, so the rows must all be in it by now.
  info.folders.push_back(folder);
  SetResourceInfoTable(&info);
  models.snapPaths = {"data\\models\\odd.cxm", "data\\models\\marked.cxm"};

  struct Case {
    const char* path;
    bool sticks;
    int32_t mode;
  };
  const Case cases[] = {
      {"data\\models\\bench.cxm", true, kSurfaceSnapWall},  // the first valid column decides
      {"data\\models\\Lamp.cxm", true, kSurfaceSnapVertical},
      {"data\\models\\shelf.cxm", true, kSurfaceSnapHorizontal},
      {"data\\models\\odd.cxm", true, kSurfaceSnapHorizontal},     // by its marker part
      {"data\\models\\marked.cxm", true, kSurfaceSnapHorizontal},  // undescribed, marked
      {"data\\models\\plain.cxm", false, kSurfaceSnapHorizontal},
      {"", false, kSurfaceSnapHorizontal},
  };
  for (const Case& c : cases) {
    // Starts at -1 to show that a mode is written even when the model does not stick.
    int32_t mode = -1;
    EXPECT_EQ(GetModelSnapToSurface(c.path, &mode), c.sticks) << c.path;
    EXPECT_EQ(mode, c.mode) << c.path;
  }
  EXPECT_TRUE(GetModelSnapToSurface("data\\models\\bench.cxm", nullptr));
  // The table is local to this test, so it is unset before it goes out of scope.
  SetResourceInfoTable(nullptr);
}

TEST_F(PlacementTest, ConnectionPointsSnapWhenNearAndFacing) {
  constexpr float kDegree = 3.14159265f / 180.0f;
  struct Case {
    const char* name;
    float distance;
    float degrees;  // away from facing
    bool farBounds;
    bool snaps;
  };
  // The cases bracket the limits: the reach ends between 23 and 25 units, and the allowed turn
  // between 9 and 11 degrees. In the last case the points themselves would match, so only the
  // bounds can rule it out.
  const Case cases[] = {
      {"23 apart, 9 degrees", 23, 9, false, true},
      {"25 apart", 25, 0, false, false},
      {"23 apart, 11 degrees", 23, 11, false, false},
      {"model bounds out of reach", 23, 0, true, false},
  };
  for (const Case& c : cases) {
    FakeAccessory* other = AddCleanOf<FakeAccessory>(kAccessoryTypeId);
    other->xform.TranslateXYZ(100, 0, 100 + c.distance);
    Matrix otherPoint;
    // Half a turn makes the other point look back along -z at the placed one. With 9 degrees added
    // it is turned by 189.
    otherPoint.RotateY(3.14159265f + c.degrees * kDegree);
    const Box3 bounds =
        c.farBounds ? MakeBox(1000, 0, 1000, 1010, 10, 1010) : MakeBox(90, 0, 110, 110, 10, 140);
    models.connectors[other] = {{otherPoint}, bounds};

    FakeAccessory* placed = AddCleanOf<FakeAccessory>(kAccessoryTypeId);
    Matrix ownPoint;  // at the accessory's origin, facing +z
    models.connectors[placed] = {{ownPoint}, MakeBox(99, 0, 99, 101, 1, 101)};
    Matrix transform;
    // The position to try is passed in here; the placed object's own xform is left alone.
    transform.TranslateXYZ(100, 0, 100);
    Matrix out;
    EXPECT_EQ(SnapToModelConnectors(*scene, placed, transform, {ownPoint},
                                    MakeBox(99, 0, 99, 101, 1, 101), out),
              c.snaps)
        << c.name;
    if (c.snaps) {
      // The own point lands on the other's, facing it.
      EXPECT_NEAR(out.m[3][0], 100, 1e-3f) << c.name;
      EXPECT_NEAR(out.m[3][2], 100 + c.distance, 1e-3f) << c.name;
      Matrix otherWorld = otherPoint;
      // The point's own matrix comes first and the object's second, which takes the point from
      // model space to the world.
      otherWorld.Multiply(other->GetXform());
      // The dot product of the two z axes, taken from row 2 of each matrix. -1 means exactly
      // opposite: had the 9 degrees been left in, it would be about -0.988 and fail, so snapping
      // has to turn the object as well as move it.
      const float facing = out.m[2][0] * otherWorld.m[2][0] + out.m[2][2] * otherWorld.m[2][2];
      EXPECT_NEAR(facing, -1, 1e-4f) << c.name;
    }
    scene->RemoveObject(other);
    scene->RemoveObject(placed);
    // Entries are keyed by address, so they go together with the objects and cannot answer for
    // those of the next case.
    models.connectors.clear();
  }
  // Without connection points nothing snaps.
  Matrix out;
  EXPECT_FALSE(
      SnapToModelConnectors(*scene, nullptr, Matrix{}, {}, MakeBox(0, 0, 0, 1, 1, 1), out));
}

}  // namespace
}  // namespace caldrix
