#include "buildings/landscapewizard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/housewizardfixture.h"
#include "buildings/landscapelot.h"
#include "foundation/math/box3.h"
#include "objects/proptemplates.h"
#include "persist/settings.h"
#include "walls/fence.h"

namespace caldrix::test {
namespace {

class LandscapeWizardTest : public HouseWizardTest {
 protected:
  std::vector<Fence*> Fences() const {
    std::vector<Fence*> fences;
    for (Object* object : scene->Objects().UpdateOrder())
      if (auto* fence = dynamic_cast<Fence*>(object)) fences.push_back(fence);
    return fences;
  }
  static std::vector<Point3> FencePoints(const Fence& fence) {
    std::vector<Point3> points;
    fence.outline.GetTransformedPoints(points);
    return points;
  }

  Settings settings;
};

constexpr const char* kFenceStyle = "data\\deck_fence\\fence_style\\fence style1.sty";

// A 500' x 500' lot: the largest ground, the ruler at its origin, a fence of 5856 a side.
TEST_F(LandscapeWizardTest, A500FootLotGetsTheLargestGroundAndAFullFence) {
  settings.Metric = false;
  settings.PrintScalePaper = 1.0f;
  settings.PrintScaleWorld = 2.0f;
  settings.RulerOrigin = {5, 5, 5};
  LandscapeChoices choices;
  choices.lotWidth = LotSideInches(6, false);
  choices.lotLength = LotSideInches(6, false);
  choices.fencePath = kFenceStyle;
  choices.lotCentre = {3000, 0, 3000};
  BuildLandscape(*scene, settings, choices);
  EXPECT_EQ(settings.DrawingSize[0], 3000.0f);
  EXPECT_EQ(settings.DrawingSize[1], 3000.0f);
  EXPECT_EQ(settings.RulerOrigin, Point3{});
  const std::vector<Fence*> fences = Fences();
  ASSERT_EQ(fences.size(), 1u);
  const std::vector<Point3> points = FencePoints(*fences[0]);
  ASSERT_GE(points.size(), 4u);
  Box3 box;
  for (const Point3& p : points) box.AddPoint(p);
  EXPECT_NEAR(box.maxX - box.minX, 5856.0f, 0.01f);
  EXPECT_NEAR(box.maxZ - box.minZ, 5856.0f, 0.01f);
  // The fence tool keeps the wizard's style for fences drawn later.
  EXPECT_EQ(GetPropValueText(GetPropTemplate(Fence::TypeId), Fence::kStyleRow), kFenceStyle);
  EXPECT_TRUE(Houses().empty());
}

// The house goes where it was dropped, and the fence joins it on the edge it lies across.
TEST_F(LandscapeWizardTest, AHouseAcrossTheLotEdgeIsJoinedByTheFence) {
  settings.Metric = false;
  LandscapeChoices choices;
  choices.lotWidth = 1200;
  choices.lotLength = 1200;
  choices.housePath = WriteHouseStyle(HouseRect(0, 0, 600, 400));
  choices.fencePath = kFenceStyle;
  // The house's middle (300, 0, 200) goes to (1500, 0, 2100): across the lot's far edge.
  choices.houseOffset = {1200, 0, 1900};
  choices.lotCentre = {1500, 0, 1500};
  BuildLandscape(*scene, settings, choices);
  const std::vector<Building*> houses = Houses();
  ASSERT_EQ(houses.size(), 1u);
  houses[0]->Update();
  Box3 house;
  for (const Point3& p : houses[0]->outline.outline.points) house.AddPoint(p);
  EXPECT_NEAR(house.minX, 1200.0f, 0.2f);
  EXPECT_NEAR(house.minZ, 1900.0f, 0.2f);
  const std::vector<Fence*> fences = Fences();
  ASSERT_EQ(fences.size(), 1u);
  const std::vector<Point3> points = FencePoints(*fences[0]);
  ASSERT_EQ(points.size(), 6u);
  EXPECT_NEAR(points.front().x, 1196.0f, 0.2f);
  EXPECT_NEAR(points.front().z, 2100.0f, 0.2f);
  EXPECT_NEAR(points.back().x, 1804.0f, 0.2f);
  EXPECT_NEAR(points.back().z, 2100.0f, 0.2f);
}

// An unreadable house style: said once, no house, a closed fence all the same.
TEST_F(LandscapeWizardTest, AnUnreadableHouseStillGivesTheLotAndItsFence) {
  settings.Metric = false;
  LandscapeChoices choices;
  choices.housePath = "data\\building\\style\\missing.sty";
  choices.fencePath = kFenceStyle;
  choices.lotCentre = {1500, 0, 1500};
  BuildLandscape(*scene, settings, choices);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(Houses().empty());
  ASSERT_EQ(Fences().size(), 1u);
  EXPECT_GE(FencePoints(*Fences()[0]).size(), 4u);
}

TEST_F(LandscapeWizardTest, WithoutAFenceOnlyTheHouseComes) {
  settings.Metric = false;
  LandscapeChoices choices;
  choices.housePath = WriteHouseStyle(HouseRect(0, 0, 600, 400));
  BuildLandscape(*scene, settings, choices);
  EXPECT_EQ(Houses().size(), 1u);
  EXPECT_TRUE(Fences().empty());
}

// "Do not add a fence" empties and disables the picker; clearing it brings the style back.
TEST_F(LandscapeWizardTest, NoFenceEmptiesThePickerAndClearingItRestoresTheStyle) {
  LsWizPage5 page;
  page.style().SetItem("data\\deck_fence\\fence_style\\fence style6.sty");
  page.SetNoFence(true);
  EXPECT_TRUE(page.FencePath().empty());
  EXPECT_TRUE(page.style().item().empty());
  EXPECT_FALSE(page.style().IsEnabled());
  page.SetNoFence(false);
  EXPECT_EQ(page.FencePath(), "data\\deck_fence\\fence_style\\fence style6.sty");
  EXPECT_TRUE(page.style().IsEnabled());
}

TEST(PlacementMapTest, TheMapShowsTheGroundWithItsOriginAtTheBottomLeft) {
  PlacementMap map;
  map.Reset(200, 3000);
  EXPECT_EQ(map.houseMarker(), (platform::Point{100, 150}));
  EXPECT_EQ(map.lotMarker(), (platform::Point{100, 100}));
  EXPECT_EQ(map.WindowToGround({0, 200}), (Point3{0, 0, 0}));
  EXPECT_EQ(map.WindowToGround({100, 50}), (Point3{1500, 0, 2250}));
  EXPECT_EQ(map.GroundToWindowOffset({150, 0, 150}), (platform::Point{10, -10}));
}

TEST(PlacementMapTest, DragsStopAtTheEdgeAndTheLotNeedsAFence) {
  PlacementMap map;
  map.Reset(200, 3000);
  map.SetHouse({HouseRect(0, 0, 600, 300)}, {PlacementMap::kBuildingColor});
  EXPECT_EQ(map.houseBounds(), (platform::Rect{-20, -10, 20, 10}));
  // No lot: a press on the lot's place hits nothing.
  EXPECT_FALSE(map.Press({100, 100}, 12));
  ASSERT_TRUE(map.Press({100, 150}, 12));
  EXPECT_EQ(map.dragMode(), PlacementMap::kDragHouse);
  map.Drag({-50, 500});
  EXPECT_EQ(map.houseMarker(), (platform::Point{20, 190}));
  map.Release();
  map.SetLot(1200, 1200);
  EXPECT_FALSE(map.lotOutline().empty());
  ASSERT_TRUE(map.Press({100 + 40 + 3, 100}, 12));  // within 4 pixels of its right edge
  EXPECT_EQ(map.dragMode(), PlacementMap::kDragLot);
  map.Drag({500, -500});
  EXPECT_EQ(map.lotMarker(), (platform::Point{160, 40}));
}

// Going back to a larger lot: the map shows the larger ground, and the markers stay over the
// same ground, so that the house lands where the map shows it.
TEST(PlacementMapTest, ALargerLotRescalesTheMapUnderTheMarkers) {
  PlacementMap map;
  map.Reset(200, 3000);
  map.SetHouse({HouseRect(0, 0, 600, 300)}, {PlacementMap::kBuildingColor});
  map.SetHouseMarker({60, 60});
  const Point3 before = map.WindowToGround(map.houseMarker());
  map.SetExtent(6000);
  EXPECT_EQ(map.houseBounds(), (platform::Rect{-10, -5, 10, 5}));
  const Point3 after = map.WindowToGround(map.houseMarker());
  EXPECT_NEAR(after.x, before.x, 30.0f);
  EXPECT_NEAR(after.z, before.z, 30.0f);
}

}  // namespace
}  // namespace caldrix::test
