#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "persist/settings.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "scene/scenefixture.h"
#include "terrain/region.h"
#include "terrain/terrain.h"

namespace caldrix {
namespace {

// A ground area in a design over a flat 1200 x 1200 lot, listed in the materials list.
class RegionMaterialsTest : public test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Settings settings;
    settings.TerrainResIndex = 3;
    settings.DrawingSize = {1200, 1200};
    ground_ = std::make_unique<Terrain>(ObjectRef{});
    ASSERT_TRUE(ground_->Rebuild(1200, 1200, settings));
    Box2 rect;
    ground_->UpdateRegion(std::vector<Object*>{ground_.get()}, rect);
    region_ = std::make_unique<Region>(table.AllocHandle());
    ASSERT_TRUE(region_->shape.SetFromPoints(
        Matrix::Identity, {{300, 0, 300}, {700, 0, 300}, {700, 0, 700}, {300, 0, 700}},
        {0, 0, 0, 0}, true));
    region_->shape.SetPointData(Region::kBorderSlot, 1.0f, true);
    region_->shape.SetPointData(Region::kCornerSlot, 1.0f, true);
    region_->borderWidth = 40;
    scene->AddObject(region_.get());
  }
  void TearDown() override {
    scene->RemoveObject(region_.get());
    region_.reset();
    ground_.reset();
    SceneTest::TearDown();
  }

  void Refresh() {
    region_->MarkDirty(Object::kDirtyFull);
    region_->Update();
  }

  // The quantities of the area's and the border's lines (0 where there is none).
  std::pair<float, float> Listed() {
    MaterialList list;
    PriceList prices;
    CompileMaterialsList(*scene, 1, prices, list);
    float area = 0.0f;
    float border = 0.0f;
    for (const MaterialList::Group& group : list.groups) {
      EXPECT_EQ(group.groupId, 6066);
      for (const MaterialListItem& item : group.items) {
        EXPECT_EQ(item.unitKind, 9);
        if (item.captionId == 6099) area += item.quantity;
        if (item.captionId == 9230) border += item.quantity;
      }
    }
    return {area, border};
  }

  std::unique_ptr<Terrain> ground_;
  std::unique_ptr<Region> region_;
};

// The border's band and the rest of the area add up to the outline's area; without a border
// the whole area is listed under the area's material.
TEST_F(RegionMaterialsTest, ListsTheBorderAndTheAreaItLeaves) {
  region_->addBorder = true;
  Refresh();
  const auto [area, border] = Listed();
  EXPECT_NEAR(border, 400.0f * 400.0f - 320.0f * 320.0f, 1.0f);
  EXPECT_NEAR(area, 320.0f * 320.0f, 1.0f);

  region_->addBorder = false;
  Refresh();
  const auto [whole, none] = Listed();
  EXPECT_NEAR(whole, 400.0f * 400.0f, 1.0f);
  EXPECT_EQ(none, 0.0f);
}

}  // namespace
}  // namespace caldrix
