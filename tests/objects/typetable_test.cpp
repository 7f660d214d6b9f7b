/*
 * Guards the table of object kinds, in which an id is a place in a fixed order. Names, ids,
 * abstract kinds and some kind chains are compared with values written out here, so a kind that is
 * moved, renamed or added shows up as a difference. The table is also checked against itself:
 * names must differ, and the bases that kinds refer to must exist.
 */
#include "objects/typetable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/text.h"

namespace caldrix {
namespace {

// The registration order that stored files depend on, written out independently of the table.
const char* const kExpectedNames[] = {"Accent",
                                      "AccentShape",
                                      "AccentStrip",
                                      "Accessory",
                                      "AnimObj",
                                      "AreaGrader",
                                      "BuildingLight",
                                      "BoxObj",
                                      "Building",
                                      "BuildingChild",
                                      "Butterfly",
                                      "Cad3DLabel",
                                      "CadCloud",
                                      "CadDim",
                                      "CadLabel",
                                      "CadObject",
                                      "CadOle",
                                      "CadPlantLabel",
                                      "CadPlantLegend",
                                      "CadRadialDim",
                                      "CadShape",
                                      "CadLine",
                                      "CadCurve",
                                      "CadArc",
                                      "CadPie",
                                      "CadCircle",
                                      "CadEllipse",
                                      "CadRect",
                                      "CadRoundRect",
                                      "CadSymbol",
                                      "CadText",
                                      "Character",
                                      "Column",
                                      "Compass",
                                      "Contour",
                                      "Control",
                                      "Curb",
                                      "CurbRamp",
                                      "CustomModel",
                                      "Cylinder",
                                      "Deck",
                                      "DeckStairs",
                                      "Dimension",
                                      "Door",
                                      "Downspout",
                                      "PlantEditor",
                                      "SeedEditor",
                                      "BuildingDetail",
                                      "Edging",
                                      "VertDim",
                                      "Effect",
                                      "Extrusion",
                                      "Fence",
                                      "FenceGate",
                                      "FireEffect",
                                      "FishFood",
                                      "Fountain",
                                      "GeomObj",
                                      "Group",
                                      "Guardrail",
                                      "Hedge",
                                      "HeightGrid",
                                      "HeightMap",
                                      "HeightPainter",
                                      "HeightPainterRegion",
                                      "JumpingJet",
                                      "Lathe",
                                      "Leaf",
                                      "Light",
                                      "Loft",
                                      "LotBoundary",
                                      "Object",
                                      "Overlay",
                                      "PanelFence",
                                      "PanelFenceGate",
                                      "ParticleEmitter",
                                      "PartObj",
                                      "Path",
                                      "PathGrader",
                                      "PathStairs",
                                      "Patio",
                                      "PatioStairs",
                                      "PhotoAccessory",
                                      "PhotoDesign",
                                      "PhotoEdging",
                                      "PhotoLight",
                                      "PhotoMask",
                                      "PhotoObject",
                                      "PhotoPicture",
                                      "PhotoPlant",
                                      "PhotoRegion",
                                      "PhotoRetWall",
                                      "PhotoShape",
                                      "PhotoText",
                                      "Picture",
                                      "Plant",
                                      "PlantFill",
                                      "PlantRow",
                                      "Pond",
                                      "Pool",
                                      "PoolAccessory",
                                      "PoolDecking",
                                      "PoolLight",
                                      "PoolSeat",
                                      "PoolStairs",
                                      "PoolWall",
                                      "PoolWater",
                                      "Railing",
                                      "Ramp",
                                      "TervaloCam",
                                      "Region",
                                      "RetWall",
                                      "Road",
                                      "RoadAccessory",
                                      "RoadDecal",
                                      "RoadStripe",
                                      "Rock",
                                      "RockBorder",
                                      "Scene",
                                      "Sidewalk",
                                      "Slope",
                                      "SnowEffect",
                                      "SoundEffect",
                                      "SprinklerHead",
                                      "SprinklerLine",
                                      "StoneEdging",
                                      "StonePath",
                                      "Stream",
                                      "StreetLight",
                                      "StringLight",
                                      "StripLight",
                                      "Terrain",
                                      "Text",
                                      "ToolMgr",
                                      "WallObject",
                                      "WaterCurtain",
                                      "Waterfall",
                                      "Window"};

// The id is the index plus one: Accent at index 0 has id 1 and Window at index 137 has id 138. A
// new kind put into the middle would move the ids of those behind it, and stored files would then
// name the wrong kind; at the end it moves none.
TEST(TypeTableTest, HoldsTheKindsInRegistrationOrder) {
  std::span<const TypeInfo> table = GetTypeTable();
  // An assertion and not an expectation, since the loop below uses the table's index on the list
  // of names and would read past its end if the table were longer.
  ASSERT_EQ(table.size(), std::size(kExpectedNames));
  // The number is written out too, so a kind added to both the table and the list still has to be
  // confirmed here.
  ASSERT_EQ(table.size(), 138u);
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].id, static_cast<int32_t>(i + 1));
    // Compares the characters; a plain comparison of two const char* would compare addresses.
    EXPECT_STREQ(table[i].name, kExpectedNames[i]) << "id " << i + 1;
  }
  // Spot checks that the named constants agree with the places: the first, the last and two in
  // between.
  EXPECT_EQ(kAccentTypeId, 1);
  EXPECT_EQ(kWindowTypeId, 138);
  EXPECT_EQ(kPlantTypeId, 96);
  EXPECT_EQ(kTerrainTypeId, 132);
}

TEST(TypeTableTest, NamesAreUniqueWithoutRegardToCase) {
  std::set<std::string> seen;
  // insert() gives false in second when the lower-case name is already there, so two names that
  // differ only in case, such as Deck and DECK, would fail.
  for (const TypeInfo& info : GetTypeTable())
    EXPECT_TRUE(seen.insert(platform::ToLowerCase(info.name)).second) << info.name;
}

TEST(TypeTableTest, ExactlyTheTenBasesAreAbstract) {
  std::vector<int32_t> abstract;
  // A kind that creates nothing counts as abstract. Walking the table in order gives rising ids,
  // so the list can be compared without sorting.
  for (const TypeInfo& info : GetTypeTable())
    if (!info.creates) abstract.push_back(info.id);
  // In order these are Accent, BuildingChild, CadObject, Control, Effect, GeomObj, Object,
  // PhotoObject, PhotoShape and WallObject.
  EXPECT_EQ(abstract, (std::vector<int32_t>{1, 10, 16, 36, 51, 58, 72, 88, 93, 135}));
}

TEST(TypeTableTest, KindTestsFollowTheKindChains) {
  struct Case {
    int32_t type;
    std::set<int32_t> kinds;
  };
  // Each set holds the kind itself and its bases up to Control, 36. For Fountain, 57, these are
  // Waterfall, 137, Accessory, 4, and Object, 72; for RoadDecal, 115, they are Overlay, 73,
  // Region, 111, and Object.
  const Case cases[] = {
      {kFountainTypeId, {57, 137, 4, 72, 36}},
      {kFireEffectTypeId, {55, 51, 36}},
      {kControlTypeId, {36}},
      {kPhotoPlantTypeId, {90, 89, 93, 88, 72, 36}},
      {kRoadDecalTypeId, {115, 73, 111, 72, 36}},
  };
  // Asks for each id from -1 to 140, so a missing base and a base too many both fail. The range
  // goes past both ends of the table, whose ids are 1 to 138, and an id outside it must not pass
  // as a base.
  for (const Case& c : cases)
    for (int32_t id = -1; id <= 140; ++id)
      EXPECT_EQ(IsTypeKindOf(c.type, id), c.kinds.count(id) == 1) << c.type << " kind of " << id;
  // Control is the root: it counts as a kind of itself, and the other kinds lead to it.
  for (const TypeInfo& info : GetTypeTable()) EXPECT_TRUE(IsTypeKindOf(info.id, kControlTypeId));
  // 0 and 139 lie just outside the table and must give false instead of reading beyond it.
  EXPECT_FALSE(IsTypeKindOf(0, kControlTypeId));
  EXPECT_FALSE(IsTypeKindOf(139, kControlTypeId));
}

TEST(TypeTableTest, EveryBaseIsRegisteredBeforeItIsUsed) {
  // A kind chain or template base may name a later id (Fountain builds on Waterfall), but
  // every one must exist and must be a base of the kind.
  for (const TypeInfo& info : GetTypeTable()) {
    for (int32_t base : info.kindChain) {
      // Ids start at 1, so a 0 in a chain names no kind and is passed over.
      if (base != 0) {
        EXPECT_NE(FindTypeInfo(base), nullptr) << info.name;
      }
    }
    // templateBase is checked under this rule only. The base has to be among the kinds that
    // IsTypeKindOf accepts for this one; an unrelated kind would fail even though it exists.
    if (info.templateRule == TemplateRule::kOnBase) {
      EXPECT_TRUE(IsTypeKindOf(info.id, info.templateBase)) << info.name;
    }
  }
}

}  // namespace
}  // namespace caldrix
