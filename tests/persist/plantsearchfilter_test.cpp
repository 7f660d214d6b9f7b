/*
 * Pins down how a plant filter reads and writes zone lists, decides whether a plant passes, and
 * keeps its flags in the profile. The flags sit in two arrays, kinds and zones, and each array has
 * an all-flag that lets everything through while it is set. Code that changes the arrays must call
 * UpdateAllFlags before Matches, or the old all-flag still decides; Save brings both up to date
 * itself. The name texts are compared directly and are not stored.
 */
#include "persist/plantsearchfilter.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/stringtable.h"
#include "settingsfixture.h"

namespace caldrix {
namespace {

// Takes zone numbers as users write them, from 1, and sets the flag one place lower, so zone 11 is
// zones[10]. A number outside 1 to 11 would index past the flags.
PlantZoneFlags ZonesOf(std::initializer_list<int> numbers) {
  PlantZoneFlags zones{};
  for (int n : numbers) zones[static_cast<size_t>(n - 1)] = true;
  return zones;
}

TEST(PlantZonesTest, ListsReadAndWriteOnlyZonesOneToEleven) {
  const struct {
    const char* list;
    PlantZoneFlags zones;
    const char* written;
  } cases[] = {
      {"2,5,11", ZonesOf({2, 5, 11}), "2,5,11"},
      {"11,2", ZonesOf({2, 11}), "2,11"},
      {"3, 5,12", ZonesOf({3, 5}), "3,5"},
      {"0,12,slovo", ZonesOf({}), ""},
      {"3, 5, 12, x", ZonesOf({3, 5}), "3,5"},
      {"5x, 7 ", ZonesOf({5, 7}), "5,7"},
      {"", ZonesOf({}), ""},
      {"99999999999999999999,1", ZonesOf({1}), "1"},
      {"1,2,3,4,5,6,7,8,9,10,11", ZonesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
       "1,2,3,4,5,6,7,8,9,10,11"},
  };
  // Formatting starts from the expected flags, not from the list, so "written" is the tidy form:
  // ascending, without spaces, and without entries such as 0, 12 or words.
  for (const auto& c : cases) {
    EXPECT_EQ(ParsePlantZones(c.list), c.zones) << c.list;
    EXPECT_EQ(FormatPlantZones(c.zones), c.written) << c.list;
  }
}

class PlantSearchFilterTest : public test::SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    // Kinds are matched by their text from this table, ignoring case: kinds[1] goes with 7038, so
    // "trvalky" passes below.
    GetStringTable().LoadText("7037\tJednoleté\n7038\tTrvalky\n7039\tStromy\n", "test");
  }
};

TEST_F(PlantSearchFilterTest, TheTestChecksNamesZonesAndKinds) {
  PlantSearchFilter all;
  EXPECT_TRUE(all.Matches("Růže", "Rosa", "", "cokoli")) << "everything passes, no zones too";

  PlantSearchFilter names;
  names.name = "rose";
  EXPECT_TRUE(names.Matches("Climbing Rose", "Rosa", "5", ""));
  EXPECT_FALSE(names.Matches("Tulip", "Rosa", "5", ""));
  // Both names must now match, each as a part of the text in any case: "ROSA" is found in "Rosa
  // canina" but not in "Tulipa".
  names.botanicalName = "ROSA";
  EXPECT_TRUE(names.Matches("Climbing Rose", "Rosa canina", "", ""));
  EXPECT_FALSE(names.Matches("Climbing Rose", "Tulipa", "", ""));

  PlantSearchFilter zones;
  zones.zones = ZonesOf({3, 5});
  // Without this call allZones would still be set from construction and the zone flags would not
  // be looked at.
  zones.UpdateAllFlags();
  EXPECT_TRUE(zones.Matches("", "", "3, 5,12", ""));
  EXPECT_TRUE(zones.Matches("", "", "1,5", ""));
  EXPECT_FALSE(zones.Matches("", "", "12", "")) << "12 is no zone";
  EXPECT_FALSE(zones.Matches("", "", "", "")) << "an empty zone list fails a zone filter";
  EXPECT_FALSE(zones.Matches("", "", "4,6", ""));

  PlantSearchFilter kinds;
  kinds.kinds.fill(false);
  kinds.kinds[1] = true;
  kinds.UpdateAllFlags();
  EXPECT_TRUE(kinds.Matches("", "", "", "trvalky"));
  EXPECT_FALSE(kinds.Matches("", "", "", "Jednoleté"));
}

TEST_F(PlantSearchFilterTest, ClearedFlagsWithAllSetAcceptEverythingUntilRecomputed) {
  // What "none" then cancel leaves: no flag set, both all-flags set.
  PlantSearchFilter filter;
  filter.kinds.fill(false);
  filter.zones.fill(false);
  EXPECT_TRUE(filter.Matches("", "", "", "Stromy"));
  filter.UpdateAllFlags();
  EXPECT_FALSE(filter.Matches("", "", "1,2,3", "Stromy")) << "after OK nothing passes";
}

TEST_F(PlantSearchFilterTest, SaveWritesTheFlagsAndLoadReadsThemBack) {
  PlantSearchFilter saved;
  saved.kinds[2] = false;
  saved.zones[10] = false;
  saved.name = "růže";
  ASSERT_TRUE(saved.Save(&profile()));
  EXPECT_FALSE(saved.allKinds);
  EXPECT_FALSE(saved.allZones);
  // Keys count from 0 like the arrays, so Z10 is zone 11. The fallback -1 tells a missing key from
  // a stored 0.
  EXPECT_EQ(profile().GetInt("Settings", "PlantSearch_T2", -1), 0);
  EXPECT_EQ(profile().GetInt("Settings", "PlantSearch_Z10", -1), 0);
  EXPECT_EQ(profile().GetInt("Settings", "PlantSearch_Z0", -1), 1);

  PlantSearchFilter loaded;
  loaded.Load(&profile());
  EXPECT_EQ(loaded.kinds, saved.kinds);
  EXPECT_EQ(loaded.zones, saved.zones);
  EXPECT_FALSE(loaded.allZones);
  EXPECT_TRUE(loaded.name.empty()) << "names last for the run only";
}

}  // namespace
}  // namespace caldrix
