/*
 * Checks how a retaining wall is measured, moved, retextured and outlined. The area test calls
 * GetExposedFaceArea with made-up ground functions; the scene tests put a wall 120 long into a
 * design without ground and read the materials list, the elevation, the dirty bits and the plan
 * outline. The pivot and the outline are read after Update, which derives them from the wall's
 * fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/unitformat.h"
#include "objects/proptemplates.h"
#include "objects/transformobj.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "scene/scenefixture.h"
#include "walls/exposedface.h"
#include "walls/registertypes.h"
#include "walls/retwall.h"

namespace caldrix::test {
namespace {

// The exposed height at a point is the top minus the higher of ground and foot, and zero once that
// is negative; the area is this height summed along the line.
TEST(ExposedFaceTest, CountsOnlyWhatShowsAboveTheGroundAndTheFoot) {
  const auto flatAt = [](float level) {
    return GroundHeightFn([level](float, float, float* h) {
      *h = level;
      return true;
    });
  };
  // Ground rising along x from 0 to 100 over the first 100 inches.
  const GroundHeightFn ramp = [](float x, float, float* h) {
    *h = std::clamp(x, 0.0f, 100.0f);
    return true;
  };
  const GroundHeightFn nothing = [](float, float, float*) { return false; };
  const std::vector<Point3> line{{0, 60, 0}, {120, 60, 0}};
  struct Case {
    const char* what;
    std::vector<Point3> top;
    bool closed;
    float base;
    GroundHeightFn ground;
    float area;
  };
  // With the top at 60, ground at 20 leaves 40, a foot at 10 over ground at -30 leaves 50, and
  // without ground a foot at 5 leaves 55. The closed square counts four sides of 100 x 10; left
  // open it would count three, 3000.
  const std::vector<Case> cases{
      {"flat ground at the foot", line, false, 0.0f, flatAt(0.0f), 120.0f * 60.0f},
      {"ground above the foot covers the face", line, false, 0.0f, flatAt(20.0f), 120.0f * 40.0f},
      {"ground below the foot: the foot counts", line, false, 10.0f, flatAt(-30.0f),
       120.0f * 50.0f},
      {"buried wall", line, false, 0.0f, flatAt(80.0f), 0.0f},
      {"no ground: from the foot", line, false, 5.0f, nothing, 120.0f * 55.0f},
      // Exposed 60 falling to 0 at x = 60, then buried: a triangle of 60 x 60 / 2.
      {"sloping ground", line, false, 0.0f, ramp, 1800.0f},
      {"closed square adds its closing side",
       {{0, 10, 0}, {100, 10, 0}, {100, 10, 100}, {0, 10, 100}},
       true,
       0.0f,
       flatAt(0.0f),
       4000.0f},
      {"one point", {{0, 60, 0}}, false, 0.0f, flatAt(0.0f), 0.0f},
  };
  // The tolerance grows with the area, 8.2 for the 7200 case, and the added 1 keeps it above zero
  // where the expected area is 0.
  for (const Case& c : cases)
    EXPECT_NEAR(GetExposedFaceArea(c.top, c.closed, c.base, c.ground), c.area,
                c.area * 1e-3f + 1.0f)
        << c.what;
}

// A wall in an open design (no ground objects: every ground pick misses).
class RetWallSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    RegisterWalls(registry);
    BuildPropTemplates(registry);
    // Read before the wall is made: if the assertion below fails, SetUp stops there, but TearDown
    // still runs and writes saved_ back.
    saved_ = GetUnitSettings();
    wall = dynamic_cast<RetWall*>(table.CreateObject(RetWall::TypeId));
    ASSERT_NE(wall, nullptr);
    wall->InitFromPoints({{0, 0, 0}, {120, 0, 0}}, {0, 0}, false, {});
    scene->AddObject(wall);
    wall->Update();
  }
  void TearDown() override {
    SetUnitSettings(saved_);
    // Null when SetUp stopped early. Otherwise the wall leaves the scene before the table destroys
    // it, so the scene is not left with a dead pointer.
    if (wall) {
      scene->RemoveObject(wall);
      table.QueueDelete(wall);
      table.FlushDeletes();
    }
    ClearPropTemplates();
    SceneTest::TearDown();
  }
  std::vector<MaterialListItem> Listed() {
    MaterialList list;
    PriceList prices;
    CompileMaterialsList(*scene, 1, prices, list);
    std::vector<MaterialListItem> items;
    for (const MaterialList::Group& group : list.groups) {
      EXPECT_EQ(group.groupId, 6064);
      items.insert(items.end(), group.items.begin(), group.items.end());
    }
    return items;
  }
  // The result points into items, so it goes stale as soon as that vector is assigned anew; it is
  // null when no item has the caption.
  static const MaterialListItem* Find(const std::vector<MaterialListItem>& items, int32_t caption) {
    for (const MaterialListItem& item : items)
      if (item.captionId == caption) return &item;
    return nullptr;
  }

  // A texture known by name only (no library to read it from here).
  Texture brick{"data\\retwall\\brick37.jpg", 0};
  RetWall* wall = nullptr;
  UnitSettings saved_;
};

TEST_F(RetWallSceneTest, MaterialsListHasLengthFaceAndCap) {
  UnitSettings metric = saved_;
  metric.metric = true;
  SetUnitSettings(metric);
  std::vector<MaterialListItem> items = Listed();
  ASSERT_EQ(items.size(), 3u);
  const MaterialListItem* length = Find(items, 6100);
  const MaterialListItem* face = Find(items, 9811);
  const MaterialListItem* cap = Find(items, 9247);
  ASSERT_TRUE(length && face && cap);
  // Quantities stay in the wall's own units under the metric setting: the line of 120 gives 120,
  // and with no ground the face runs from the foot, 120 x 60 = 7200.
  EXPECT_NEAR(length->quantity, 120.0f, 1e-3f);
  EXPECT_EQ(length->unitKind, 1);
  EXPECT_NEAR(face->quantity, 120.0f * 60.0f, 1.0f);
  EXPECT_EQ(face->unitKind, 9);
  EXPECT_NEAR(cap->quantity, 120.0f, 1e-3f);

  // Imperial users read the face line under its own caption; no coping, no cap line.
  metric.metric = false;
  SetUnitSettings(metric);
  wall->copingType = 0;
  items = Listed();
  EXPECT_EQ(items.size(), 2u);
  EXPECT_NE(Find(items, 9248), nullptr);
  EXPECT_EQ(Find(items, 9811), nullptr);
  EXPECT_EQ(Find(items, 9247), nullptr);
}

TEST_F(RetWallSceneTest, VerticalMoveStartsFromTheElevation) {
  wall->elevation = 10.0f;
  wall->Update();
  const Point3 pivot = wall->GetPivot();
  EXPECT_NEAR(pivot.y, 10.0f, 1e-5f);
  EXPECT_NEAR(pivot.x, 60.0f, 1e-3f);
  TranslateObj move(*wall);
  move.flag = true;  // vertical
  move.delta = {0, 5, 0};
  move.Apply();
  EXPECT_NEAR(wall->elevation, 15.0f, 1e-5f);
  move.Revert();
  EXPECT_NEAR(wall->elevation, 10.0f, 1e-5f);
}

TEST_F(RetWallSceneTest, ReloadedTextureIsTakenAgainOnlyWhereUsed) {
  wall->ClearDirtyBits(~0u);
  EXPECT_FALSE(wall->RefreshTexture("data\\region\\nothing.jpg"));
  EXPECT_EQ(wall->GetDirtyBits(), 0u);

  wall->wallMaterial.SetTexture(&brick, true);
  // 99 is a marker that has to be gone after the refresh, which also matches the path without
  // regard to case.
  wall->wallMaterial.size = 99.0f;
  wall->ClearDirtyBits(~0u);
  EXPECT_TRUE(wall->RefreshTexture("DATA\\RETWALL\\BRICK37.JPG"));
  EXPECT_NE(wall->wallMaterial.size, 99.0f) << "the size is the texture's again";
  EXPECT_NE(wall->GetDirtyBits(), 0u);
}

TEST_F(RetWallSceneTest, PlanOutlineFollowsTheLineStyle) {
  // An outline needs both the custom view and a line style other than 0; dropping either must
  // remove the outline built by an earlier Update.
  wall->viewMaterial.customView = true;
  wall->viewMaterial.planLineStyle.style = 1;
  wall->Update();
  EXPECT_NE(wall->planOutline, nullptr);
  wall->viewMaterial.planLineStyle.style = 0;
  wall->Update();
  EXPECT_EQ(wall->planOutline, nullptr);
  wall->viewMaterial.planLineStyle.style = 1;
  wall->viewMaterial.customView = false;
  wall->Update();
  EXPECT_EQ(wall->planOutline, nullptr);
}

}  // namespace
}  // namespace caldrix::test
