/*
 * Builds rectangular ponds and checks their defaults, saved keys, property edits, water height,
 * picking and shape copying. Ponds that receive loaded keys or another pond's shape come bare from
 * the object table, so what they hold afterwards comes from that call. Edits go through SetProp,
 * and the tests call Update before they read the water, the rock length or a pick. Whether an edge
 * has rocks is a number kept on its curve point, in RockEdging::kFlagSlot, so it travels with the
 * shape.
 */
#include "water/pond.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/stringtable.h"
#include "water/watertest.h"

namespace caldrix::test {
namespace {

class PondTest : public WaterTest {
 protected:
  static bool HitsWater(Pond& pond, float startY, int32_t mode = 2) {
    // The ray runs upright through the middle of the 120 by 96 pond, down to -400 from a start
    // above 0 and otherwise up to 400. Mode 1 is the selection pick; the default 2 can hit water.
    PickRecord pick({60, startY, 48}, {60, startY > 0 ? -400.0f : 400.0f, 48}, 0x8, nullptr,
                    nullptr, nullptr, mode);
    pond.Pick(pick);
    return pick.hitObject == &pond;
  }
};

TEST_F(PondTest, ADrawnPondHasRocksOnEveryEdgeSmootherRocksAndFish) {
  Pond* pond = NewPond(Rectangle(0, 0, 120, 96));
  ASSERT_NE(pond, nullptr);
  for (const CurvePoint& p : pond->shape.curves[0]->points)
    EXPECT_FLOAT_EQ(p.data[RockEdging::kFlagSlot], 1.0f);
  EXPECT_TRUE(pond->rocks.enabled);
  EXPECT_TRUE(pond->rocks.smooth);
  EXPECT_TRUE(pond->addFish);
  EXPECT_FALSE(pond->addSteam);
  EXPECT_FLOAT_EQ(pond->Depth(), 24.0f);
  // The depth is positive and the topology height is its negative.
  EXPECT_FLOAT_EQ(pond->topologyHeight, -24.0f);
  EXPECT_EQ(pond->waterEffect, 2);
  EXPECT_EQ(pond->GetUpdatePriority(), Pond::kPondUpdatePriority);
  EXPECT_FALSE(pond->addBorder);
  EXPECT_FALSE(pond->addGrass);
  // Listed by its kind's name alone.
  std::string name;
  int32_t text = 0;
  pond->GetListName(name, text, 0);
  EXPECT_EQ(name, GetResString(Pond::kNameText));
}

TEST_F(PondTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Pond* pond = NewPond(Rectangle(0, 0, 120, 96));
  ASSERT_NE(pond, nullptr);
  pond->waterLevel = 62.5f;
  pond->rocks.size = 21.5f;
  pond->addSteam = true;
  // One cleared flag among set ones shows that the flags are saved point by point.
  pond->shape.curves[0]->points[1].data[RockEdging::kFlagSlot] = 0.0f;
  const std::string saved = SavedKeys(*pond);
  const std::vector<std::string> lines = KeyLines(saved);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "PondFileVersion=103");
  // Gives the index of the line that starts with the key and "=", so a longer key with the same
  // beginning does not match. A key that is not there gives lines.size(), which is above every
  // real index and fails on the left of a comparison.
  const auto at = [&lines](const std::string& key) {
    return std::find_if(lines.begin(), lines.end(),
                        [&key](const std::string& l) { return l.rfind(key + "=", 0) == 0; }) -
           lines.begin();
  };
  // The pond's own keys in their order, before the ground area's.
  EXPECT_LT(at("RockSize"), at("RockSmooth"));
  EXPECT_LT(at("RockSmooth"), at("WaterLevel"));
  EXPECT_LT(at("WaterLevel"), at("RockBorder"));
  EXPECT_LT(at("RockBorder"), at("WaterEffect"));
  EXPECT_LT(at("WaterEffect"), at("AddFish"));
  EXPECT_LT(at("AddFish"), at("AddSteam"));
  // The whole line is compared, because "PondFileVersion=103" also contains "Version=".
  const auto region = std::find(lines.begin(), lines.end(), "Version=305") - lines.begin();
  EXPECT_LT(at("AddSteam"), region);
  auto* copy = dynamic_cast<Pond*>(table.CreateObject(Pond::TypeId));
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, saved);
  EXPECT_FLOAT_EQ(copy->waterLevel, 62.5f);
  EXPECT_FLOAT_EQ(copy->rocks.size, 21.5f);
  EXPECT_TRUE(copy->addSteam);
  EXPECT_FLOAT_EQ(copy->shape.curves[0]->points[1].data[RockEdging::kFlagSlot], 0.0f);
  EXPECT_EQ(SavedKeys(*copy), saved);
}

// Older files: no water look without the key, "AdvRefl" stepped over and dropped, and the
// pond's own update group whatever the file says.
TEST_F(PondTest, OldAndForeignKeysLoadAsAPondOfThisVersion) {
  Pond* pond = NewPond(Rectangle(0, 0, 120, 96));
  ASSERT_NE(pond, nullptr);
  std::vector<std::string> lines;
  // Rewrites a good save line by line: one key left out, two given values that a pond must not
  // take over, and one unknown key put in after AddSteam. The keys behind the unknown one must
  // still load.
  for (const std::string& line : KeyLines(SavedKeys(*pond))) {
    if (line.rfind("WaterEffect=", 0) == 0) continue;
    if (line.rfind("UpdatePriority=", 0) == 0) {
      lines.push_back("UpdatePriority=67108865");
      continue;
    }
    if (line.rfind("AddGrass=", 0) == 0) {
      lines.push_back("AddGrass=1");
      continue;
    }
    lines.push_back(line);
    if (line.rfind("AddSteam=", 0) == 0) lines.push_back("AdvRefl=1");
  }
  auto* copy = dynamic_cast<Pond*>(table.CreateObject(Pond::TypeId));
  ASSERT_NE(copy, nullptr);
  LoadLines(*copy, lines);
  // A drawn pond has effect 2, so the 0 shows that a missing key does not fall back to the drawing
  // default.
  EXPECT_EQ(copy->waterEffect, 0);
  EXPECT_EQ(copy->GetUpdatePriority(), Pond::kPondUpdatePriority);
  EXPECT_FALSE(copy->addGrass);
  for (const std::string& line : KeyLines(SavedKeys(*copy)))
    EXPECT_NE(line.rfind("AdvRefl", 0), 0u) << line;
}

TEST_F(PondTest, SettingTheDepthToItsOwnValueLeavesThePondUnchanged) {
  Pond* pond = NewPond(Rectangle(0, 0, 120, 96));
  ASSERT_NE(pond, nullptr);
  // All bits are cleared first, so whatever is set afterwards comes from SetProp.
  pond->ClearDirtyBits(0xFFFFFFFFu);
  // As a float this is one step above 24 (steps there are about 0.0000019), so an exact comparison
  // would see a change. The pond must treat it as the same depth.
  pond->SetProp(Pond::kDepthRow, "24.000001", nullptr);
  EXPECT_EQ(pond->GetDirtyBits(), 0u);
  pond->SetProp(Pond::kDepthRow, "36", nullptr);
  EXPECT_NE(pond->GetDirtyBits(), 0u);
  // The topology height follows the new depth at once, without an Update.
  EXPECT_FLOAT_EQ(pond->topologyHeight, -36.0f);
  std::string value;
  pond->GetProp(Pond::kDepthRow, value, nullptr);
  EXPECT_EQ(value, "36.000000");
}

// The water's height from the fill level over a flat rim at 0 (whose box is grown to -0.5).
TEST_F(PondTest, TheWaterStandsAtItsShareOfTheDepth) {
  struct Case {
    float level;
    bool water;
    float height;
  };
  // Full water stands 2 above the box's -0.5, at 1.5, and each missing percent takes off a
  // hundredth of the depth of 24. At 85 that is 1.5 - 0.15 * 24 = -2.1, and at 50 it is 1.5 - 12 =
  // -10.5. Level 0 has no water at all rather than water on the bottom.
  for (const Case& c : {Case{85.0f, true, -2.1f}, Case{100.0f, true, 1.5f},
                        Case{50.0f, true, -10.5f}, Case{0.0f, false, 0.0f}}) {
    Pond* pond = NewPond(Rectangle(0, 0, 120, 96));
    ASSERT_NE(pond, nullptr);
    pond->SetProp(Pond::kWaterLevelRow, std::to_string(c.level), nullptr);
    pond->Update();
    EXPECT_EQ(!pond->waters.Empty(), c.water) << c.level;
    if (c.water) {
      EXPECT_NEAR(pond->WaterHeight(), c.height, 1e-4f) << c.level;
    }
    // Rocks stay whatever the water does.
    EXPECT_TRUE(pond->splashesPending);
  }
}

TEST_F(PondTest, WaterIsPickedFromAboveOnlyAndNeverInSelectionPicks) {
  Pond* pond = NewPond(Rectangle(0, 0, 120, 96));
  ASSERT_NE(pond, nullptr);
  // Without water the misses below would prove nothing.
  ASSERT_FALSE(pond->waters.Empty());
  EXPECT_TRUE(HitsWater(*pond, 200.0f));
  // This ray starts above the bed at -24 and goes up, so it meets the surface from below.
  EXPECT_FALSE(HitsWater(*pond, -20.0f));
  EXPECT_FALSE(HitsWater(*pond, 200.0f, 1));
  pond->SetProp(Pond::kWaterLevelRow, "0", nullptr);
  pond->Update();
  EXPECT_FALSE(HitsWater(*pond, 200.0f));
}

TEST_F(PondTest, TheEffectListStartsAtCalmWaterAndTheRowsFollowTheSwitches) {
  Pond* pond = NewPond(Rectangle(0, 0, 120, 96));
  ASSERT_NE(pond, nullptr);
  pond->SetProp(Pond::kWaterEffectRow, "0", nullptr);
  // The row counts from 0 and the stored effect from 1, so the first choice is not the 0 that an
  // older file without the key loads as.
  EXPECT_EQ(pond->waterEffect, 1);
  std::vector<Prop> rows;
  pond->GetProps(rows);
  const auto has = [&rows](int32_t id) { return FindPropIndex(rows, id) >= 0; };
  for (int32_t id : {82, 13, 37, 38, 39, 99, 100, 40, 102, 101, 41, 43, 83, 84, 85, 96, 97, 98,
                     79, 80, 81, 103})
    EXPECT_TRUE(has(id)) << id;
  // The ground area's own height, border and grass rows are not the pond's.
  for (int32_t id : {44, 46, 47, 72, 73, 74, 76}) EXPECT_FALSE(has(id)) << id;
  pond->SetProp(Pond::kRockRows.add, "0", nullptr);
  pond->Update();
  EXPECT_FALSE(pond->rocks.enabled);
  // Update measures the rock edging again, so the length falls to 0 once the rocks are off.
  EXPECT_FLOAT_EQ(pond->rocks.length, 0.0f);
}

TEST_F(PondTest, TakingAnotherPondsShapeKeepsItsRockFlags) {
  Pond* source = NewPond(Rectangle(0, 0, 120, 96));
  ASSERT_NE(source, nullptr);
  source->shape.curves[0]->points[2].data[RockEdging::kFlagSlot] = 0.0f;
  auto* pond = dynamic_cast<Pond*>(table.CreateObject(Pond::TypeId));
  ASSERT_NE(pond, nullptr);
  pond->TakeShape(source->shape, Pond::TypeId, {});
  EXPECT_FLOAT_EQ(pond->shape.curves[0]->points[2].data[RockEdging::kFlagSlot], 0.0f);
  // The same shape is passed both times and only the source type differs. From a pond the cleared
  // flag is kept; from a plain region the slot is not taken as a rock flag, and the edge gets
  // rocks.
  pond->TakeShape(source->shape, Region::TypeId, {});
  EXPECT_FLOAT_EQ(pond->shape.curves[0]->points[2].data[RockEdging::kFlagSlot], 1.0f);
  EXPECT_TRUE(pond->shape.curves[0]->closed);
}

}  // namespace
}  // namespace caldrix::test
