/*
 * Exercises a pool's water surface from outline to pick. A part is made from points, changed
 * through its fields, keys or property rows, and then updated, which builds the surfaces that the
 * size, height and pick checks look at. Building is not automatic after the points are set, so
 * each test that looks at surfaces or picks calls Update first. The key tests need no surface and
 * skip that step.
 */
#include "pools/poolwater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/math/pickrecord.h"
#include "objects/object.h"
#include "pools/poolpartsfixture.h"

namespace caldrix::test {
namespace {

class PoolWaterTest : public PoolPartTest {
 protected:
  // Gives null when the part cannot be made, so callers assert on the result before using it. The
  // second argument holds one zero for each point, keeping the two lists equally long.
  PoolWater* NewWater(const std::vector<Point3>& points) {
    auto* water = Make<PoolWater>();
    if (!water) return nullptr;
    water->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
    return water;
  }
  // Shoots a vertical segment from y = 200 down to y = -200, which spans the surface heights of 3
  // and 40 used here. Comparing the hit object with this water makes a miss, or a hit on something
  // else, count as false.
  static bool HitsWater(PoolWater& water, float x, float z) {
    PickRecord pick({x, 200.0f, z}, {x, -200.0f, z}, 0x8);
    water.Pick(pick);
    return pick.hitObject == &water;
  }
};

TEST_F(PoolWaterTest, KeysRoundTripWithTheColourStoredRedAndBlueExchanged) {
  PoolWater* water = NewWater(PoolRectangle(0, 0, 120, 96));
  ASSERT_NE(water, nullptr);
  EXPECT_FLOAT_EQ(water->elevation, 3.0f);
  EXPECT_EQ(water->waterEffect, 2);
  EXPECT_EQ(water->waterColor, 0xFFFFFFFFu);
  std::vector<std::string> lines = PartKeyLines(SavedKeys(*water));
  EXPECT_EQ(PartKeyValue(lines, "WaterColor"), "4294967295");
  EXPECT_EQ(PartKeyValue(lines, "AdvRefl"), "<missing>");
  // White reads the same with red and blue exchanged, so a colour with only its low byte set is
  // needed: 0x000000FF is saved as 0x00FF0000, which is 16711680.
  water->waterColor = 0x000000FFu;
  const std::string saved = SavedKeys(*water);
  lines = PartKeyLines(saved);
  EXPECT_EQ(PartKeyValue(lines, "WaterColor"), "16711680");
  // The copy starts from another rectangle and the default colour, so the match below must come
  // from loading.
  PoolWater* copy = NewWater(PoolRectangle(5, 5, 10, 10));
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, saved);
  EXPECT_EQ(copy->waterColor, 0x000000FFu);
  EXPECT_EQ(SavedKeys(*copy), saved);
}

// Older files carry "AdvRefl" after the steam switch: it is stepped over and not kept.
TEST_F(PoolWaterTest, AdvReflIsReadAndDroppedAndMissingKeysGiveNoWater) {
  PoolWater* water = NewWater(PoolRectangle(0, 0, 120, 96));
  ASSERT_NE(water, nullptr);
  std::vector<std::string> lines = PartKeyLines(SavedKeys(*water));
  std::vector<std::string> old;
  for (const std::string& line : lines) {
    old.push_back(line);
    // Searching backwards from position 0 can only match at the start of the line, so this is a
    // prefix test.
    if (line.rfind("AddSteam=", 0) == 0) old.push_back("AdvRefl=1");
  }
  PoolWater* copy = Make<PoolWater>();
  ASSERT_NE(copy, nullptr);
  LoadPartLines(*copy, old);
  EXPECT_EQ(SavedKeys(*copy), SavedKeys(*water));
  // The copy already holds effect 2 from the first load, so the zeros below show that a missing
  // key resets its field instead of leaving the old value.
  LoadPartLines(*copy, lines, {"WaterEffect", "WaterColor"});
  EXPECT_EQ(copy->waterEffect, 0);
  EXPECT_EQ(copy->waterColor, 0u);
}

TEST_F(PoolWaterTest, TheEffectListStartsAtCalmWater) {
  PoolWater* water = NewWater(PoolRectangle(0, 0, 120, 96));
  ASSERT_NE(water, nullptr);
  // Rows count from 0 but effects from 1: choosing row 0 stores effect 1, and reading the property
  // turns it back into "0".
  water->SetProp(PoolWater::kWaterEffectRow, "0", nullptr);
  EXPECT_EQ(water->waterEffect, 1);
  std::string value;
  water->GetProp(PoolWater::kWaterEffectRow, value, nullptr);
  EXPECT_EQ(value, "0");
}

TEST_F(PoolWaterTest, EitherWindingGivesOneSurfaceAtTheElevation) {
  std::vector<Point3> points = PoolRectangle(0, 0, 120, 96);
  for (const bool reversed : {false, true}) {
    if (reversed) std::reverse(points.begin(), points.end());
    PoolWater* water = NewWater(points);
    ASSERT_NE(water, nullptr);
    water->Update();
    EXPECT_EQ(water->waters.Size(), 1u) << reversed;
    EXPECT_FLOAT_EQ(water->SurfaceY(), 3.0f) << reversed;
    EXPECT_TRUE(HitsWater(*water, 60, 48)) << reversed;
    // x = 160 lies 40 beyond the rectangle's far side at 120.
    EXPECT_FALSE(HitsWater(*water, 160, 48)) << reversed;
  }
}

TEST_F(PoolWaterTest, TheAbsoluteFlagPutsTheSurfaceAtItsElevation) {
  PoolWater* water = NewWater(PoolRectangle(0, 0, 120, 96));
  ASSERT_NE(water, nullptr);
  // The flag is ORed in to keep the object's other flags. A height of 40 differs from the default
  // 3, so an ignored elevation would show.
  water->advFlags |= Object::kAdvAbsoluteHeight;
  water->elevation = 40.0f;
  water->Update();
  EXPECT_FLOAT_EQ(water->SurfaceY(), 40.0f);
}

TEST_F(PoolWaterTest, AnOutlineWithoutPointsGivesNoSurfaceBoundsOrPicks) {
  PoolWater* water = Make<PoolWater>();
  ASSERT_NE(water, nullptr);
  water->Update();
  EXPECT_TRUE(water->waters.Empty());
  EXPECT_TRUE(water->GetBox3().IsEmpty());
  EXPECT_FALSE(HitsWater(*water, 0, 0));
  // Two points enclose no area, so even an outline that has points can end up without a surface.
  PoolWater* line = NewWater({{0, 0, 0}, {100, 0, 0}});
  ASSERT_NE(line, nullptr);
  line->Update();
  EXPECT_TRUE(line->waters.Empty());
}

TEST_F(PoolWaterTest, PicksIntoAHoleMissTheWater) {
  PoolWater* water = NewWater(PoolRectangle(0, 0, 240, 240));
  ASSERT_NE(water, nullptr);
  std::vector<Point3> hole = PoolRectangle(80, 80, 80, 80);
  // The hole runs the opposite way round from the outer rectangle.
  std::reverse(hole.begin(), hole.end());
  Shape holeShape;
  holeShape.SetFromPoints(Matrix::Identity, hole, std::vector<int32_t>(hole.size(), 0), true);
  // A new copy goes in, so the outline does not share a curve with the local holeShape.
  water->outline.curves.curves.push_back(new Curve(*holeShape.curves[0]));
  water->Update();
  EXPECT_TRUE(HitsWater(*water, 40, 40));
  // The hole spans 80 to 160 both ways, so (120, 120) is its centre, while (40, 40) is still over
  // water.
  EXPECT_FALSE(HitsWater(*water, 120, 120));
}

}  // namespace
}  // namespace caldrix::test
