/*
 * Checks the rules behind plants as plain calculations and file round trips, without a render
 * device. Part names become ages in months and season flags, from which a variant is chosen;
 * growth and scaling then turn an age into a displayed size. Other tests cover keys from botanical
 * names, the per-plant defaults and their text file, cached symbols, and the merging and sorting
 * of legend rows. Most tests run a table of cases and print the failing case's input. Scale tests
 * share the process-wide plant model cache, which their fixture clears after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "materials/custommateriallist.h"
#include "persist/nativepath.h"
#include "plants/plant.h"
#include "plants/plantdefaults.h"
#include "plants/plantdialogs.h"
#include "plants/plantinfo.h"
#include "plants/plantlegend.h"
#include "plants/plantmodelref.h"
#include "plants/plantsymbols.h"
#include "plants/plantvariants.h"
#include "render/textures/scratchimage.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

// A number in the name means years and is stored as months, so "plantstyle_5_w_f" gives 5 x 12 =
// 60 with winter and fall. A missing number gives 360 and missing letters give all seasons. Case
// and underscores do not matter, and of the detail levels only "_lod0" counts as a variant.
TEST(PlantVariantNames, AgesAndSeasonsComeFromThePartName) {
  const struct {
    const char* name;
    bool variant;
    int32_t age;
    uint32_t seasons;
  } cases[] = {
      {"plantstyle10sp", true, 120, kSeasonSpring},
      {"plantstyle_5_w_f", true, 60, kSeasonWinter | kSeasonFall},
      {"plantstyle30", true, 360, kAllSeasons},
      {"plantstyle10sp_lod0", true, 120, kSeasonSpring},
      {"PlantStyle2_SU_SP", true, 24, kSeasonSummer | kSeasonSpring},
      // The scan stops at the 0 of "0w"; without years the letters follow at once.
      {"plantstyle0w", true, 360, kAllSeasons},
      {"plantstylew", true, 360, kSeasonWinter},
      {"plantstyle10sp_lod1", false, 0, 0},
      {"plantstyle_lod2", false, 0, 0},
      {"trunk", false, 0, 0},
      {"plantstyl", false, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t age = 0;
    uint32_t seasons = 0;
    EXPECT_EQ(ParsePlantStyleName(c.name, age, seasons), c.variant) << c.name;
    // Age and seasons are not checked for a name that is no variant, so a caller should use them
    // only after a true result.
    if (!c.variant) continue;
    EXPECT_EQ(age, c.age) << c.name;
    EXPECT_EQ(seasons, c.seasons) << c.name;
  }
}

// A seed's age goes to the nearest multiple of 24 months: 37 / 24 = 1.54 gives 2 steps, or 48, and
// 132 / 24 = 5.5 rounds up to 6, or 144. For 11 the result would be 0, which the floor of 3 lifts.
// Models round to whole months with the same floor. The ceiling of 1000000000 keeps a huge float
// such as 1e30 within the range of int32_t.
TEST(PlantVariantNames, ChosenAgesRoundHalfAwayFromZeroAndSeedsStepByTwoYears) {
  const struct {
    float age;
    int32_t kind;
    int32_t expected;
  } cases[] = {
      {37, kPlantSeed, 48},       {11, kPlantSeed, 3},
      {130, kPlantSeed, 120},     {132, kPlantSeed, 144},
      {100.5f, kPlantModel, 101}, {1, kPlantModel, 3},
      {-20, kPlantModel, 3},      {1e30f, kPlantModel, 1000000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlantVariantAge(c.age, c.kind), c.expected) << c.age << " kind " << c.kind;
  }
}

TEST(PlantVariantNames, AModelFileChoosesTheSeasonFirstThenTheNearestAge) {
  PlantVariants entry("data\\plant\\choice.cxm");
  auto add = [&](int32_t age, uint32_t seasons) {
    auto variant = std::make_unique<PlantVariant>();
    variant->age = age;
    variant->seasons = seasons;
    entry.variants.push_back(std::move(variant));
  };
  add(120, kSeasonSpring);
  add(240, kSeasonWinter);
  // Winter wins although its age is 140 months away and the spring variant's only 20. The result
  // is an index into variants.
  EXPECT_EQ(entry.ChooseModelVariant(100, kSeasonWinter), 1);
  entry.variants[1]->seasons = kSeasonSummer;
  // No variant fits winter any more, so age alone decides: 20 months away against 140.
  EXPECT_EQ(entry.ChooseModelVariant(100, kSeasonWinter), 0);
  // Equally near: the first listed wins.
  entry.variants.clear();
  add(60, kAllSeasons);
  add(180, kAllSeasons);
  EXPECT_EQ(entry.ChooseModelVariant(120, kSeasonSummer), 0);
  entry.variants.clear();
  // -1 means there is nothing to choose from and must not be used as an index.
  EXPECT_EQ(entry.ChooseModelVariant(120, kSeasonSummer), -1);
}

TEST(PlantGrowth, TheShownAgeGrowsWithTheDesignWithinTheLimits) {
  // Start 120 + growth 600 with a mature age of 240 months: 1.5 × 240 = 360.
  EXPECT_FLOAT_EQ(PlantShownAge(600, 120, false, 240), 360);
  // The third argument lifts the limit, so the full sum 120 + 600 = 720 is shown.
  EXPECT_FLOAT_EQ(PlantShownAge(600, 120, true, 240), 720);
  // The sum 0 + 1 is raised to the least age of 3 months, the same floor that PlantVariantAge
  // keeps.
  EXPECT_FLOAT_EQ(PlantShownAge(0, 1, false, 240), 3);
  // A library entry without a mature age (a short ".inf" row) sets no limit.
  EXPECT_FLOAT_EQ(PlantShownAge(600, 120, false, 0), 720);
}

// "Acer rubrum" gives two letters of each word, AC and RU. A third name takes the place of the
// species' second letter, as in AC, P, B for 'Bloodgood', and a cultivar of two words gives one
// letter for each, as in I, M, B, P. The hybrid mark "x" and the rank "var." add no letter. A
// genus followed by only "sp." or "spp" gives its own first four letters, so "Poa" alone is too
// short and has no key.
TEST(PlantKeys, TheKeyIsMadeFromTheBotanicalName) {
  const struct {
    const char* botanical;
    const char* key;
  } cases[] = {
      {"Acer rubrum", "ACRU"},
      {"Acer palmatum 'Bloodgood'", "ACPB"},
      {"Abelia x grandiflora", "ABGR"},
      {"Acer rubrum var. drummondii", "ACRD"},
      {"Ilex x meserveae 'Blue Prince'", "IMBP"},
      {"Hosta sp.", "HOST"},
      {"Hosta spp", "HOST"},
      {"Dicentra spectabilis", "DIEC"},
      {"Poa", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MakePlantKey(c.botanical), c.key) << c.botanical;
}

// The displayed size of a plant model reference over an instance of known size and height.
class PlantScaleTest : public ::testing::Test {
 protected:
  // The references are destroyed before the cache they were made over is cleared. Clearing it
  // keeps the mature ages written by Make out of later tests.
  void TearDown() override {
    refs.clear();
    GetPlantModelCache().Clear();
  }
  // Size, height and mature age are set by hand, and UpdateScale then works from them, so no real
  // model has to be measured. Each call should use a name of its own, since the mature age is
  // written to the entry and not to the reference. The returned reference stays valid as refs
  // grows, because refs holds pointers.
  PlantModelRef& Make(const std::string& name, const Point3& size, float height, float matureAge,
                      float age) {
    refs.push_back(
        std::make_unique<PlantModelRef>("data\\plant\\" + name + ".cxm", age, kSeasonSummer, 0));
    PlantModelRef& ref = *refs.back();
    ref.instance->size = size;
    ref.instance->height = height;
    ref.entry()->info.matureAge = matureAge;
    ref.UpdateScale();
    return ref;
  }
  std::vector<std::unique_ptr<PlantModelRef>> refs;
};

TEST_F(PlantScaleTest, HeightGrowsLinearlyWithItsFloorsAndTheLargestExtent) {
  // Height is mature height x age / mature age: 240 x 120 / 240 = 120.
  EXPECT_FLOAT_EQ(Make("tall1", {10, 10, 10}, 240, 240, 120).size.y, 120);
  // The line gives 240 x 3 / 240 = 3, which is raised to a floor of 12.
  EXPECT_FLOAT_EQ(Make("tall2", {10, 10, 10}, 240, 240, 3).size.y, 12);
  // Here 30 x 1 / 120 = 0.25 is raised to 0.5, so the floor is not the same for every plant.
  EXPECT_FLOAT_EQ(Make("small", {10, 10, 10}, 30, 120, 1).size.y, 0.5f);
  // Two wide and one tall, grown to 900: the width stops at 1200.
  const PlantModelRef& wide = Make("wide", {2, 1, 1}, 900, 240, 240);
  // A factor of 900 would make the width 2 x 900 = 1800. Only that axis is cut to 1200; height and
  // depth keep their 900.
  EXPECT_FLOAT_EQ(wide.size.y, 900);
  EXPECT_FLOAT_EQ(wide.size.x, 1200);
  EXPECT_FLOAT_EQ(wide.size.z, 900);
  // Taller than 1200: scaled as a whole.
  const PlantModelRef& giant = Make("giant", {1, 2, 1}, 3000, 240, 240);
  // Reaching 3000 from a height of 2 would take a factor of 1500. The limit allows 1200 / 2 = 600,
  // and this factor applies to the width too, so the proportions stay.
  EXPECT_FLOAT_EQ(giant.size.y, 1200);
  EXPECT_FLOAT_EQ(giant.size.x, 600);
  EXPECT_FLOAT_EQ(giant.scale.y, 600);
  // A short ".inf" row (mature age 0) shows the mature height instead of dividing by 0.
  EXPECT_FLOAT_EQ(Make("short", {10, 10, 10}, 30, 0, 120).size.y, 30);
}

// Per-plant defaults over a file of the test's own folder.
class PlantDefaultsFileTest : public ::testing::Test {
 protected:
  std::string Portable(const std::string& name) { return PortableFromNative(folder.path() / name); }
  // Binary mode keeps line ends and byte-order marks exactly as given. The stream is a temporary,
  // so the file is closed and complete when the statement ends.
  void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary) << bytes;
  }
  // Little-endian UTF-16 behind its mark FF FE, the low byte of each unit first: 'P' becomes 50
  // 00.
  static std::string Utf16(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
  }
  test::TempDir folder;
};

TEST_F(PlantDefaultsFileTest, ASavedTableReadsBackInItsOrderWithTwoDecimals) {
  PlantDefaults table;
  // The dot belongs to the name. Cutting ".v2" off like a file extension would lose part of it.
  PlantDefaultsEntry oak("Oak.v2", 0);
  oak.Key = "QURO";
  oak.Size = "5 gal.";
  oak.Symbol = "data\\symbol\\plant\\oak.tga";
  oak.Common = "Dub letní";
  oak.Botanical = "Quercus robur";
  // Two decimals are written, so 123.456 comes back as 123.46, and the symbol scale 87.126 as
  // 87.13.
  oak.StartAge = 123.456f;
  oak.UseDfltSym = false;
  oak.SymbolScale = 87.126f;
  oak.IgnoreLimits = true;
  table.Set(oak.Plant, oak);
  table.Set("Birch", PlantDefaultsEntry("Birch", 3));
  // A value with a line break must not start a line of its own.
  PlantDefaultsEntry broken("Broken", 3);
  broken.Common = "one\nPlant=Forged";
  table.Set("Broken", broken);
  // Nothing has made the "temp" folder yet, so SaveFile has to create it.
  ASSERT_TRUE(table.SaveFile(Portable("temp/PlantDefaults.dat")));
  // Written aside and renamed: nothing but the file is left.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "temp")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);

  PlantDefaults read;
  ASSERT_TRUE(read.LoadFile(Portable("temp/PlantDefaults.dat")));
  ASSERT_EQ(read.entries().size(), 3u);
  const PlantDefaultsEntry& back = *read.entries()[0];
  EXPECT_EQ(back.Plant, "Oak.v2");
  EXPECT_EQ(back.Key, "QURO");
  EXPECT_EQ(back.Size, "5 gal.");
  EXPECT_EQ(back.Symbol, oak.Symbol);
  EXPECT_EQ(back.Common, "Dub letní");
  EXPECT_EQ(back.Botanical, "Quercus robur");
  EXPECT_FLOAT_EQ(back.StartAge, 123.46f);
  EXPECT_FALSE(back.UseDfltSym);
  EXPECT_FLOAT_EQ(back.SymbolScale, 87.13f);
  EXPECT_TRUE(back.IgnoreLimits);
  EXPECT_EQ(read.entries()[1]->Plant, "Birch");
  EXPECT_TRUE(read.entries()[1]->UseDfltSym);
  EXPECT_EQ(read.entries()[2]->Common, "one Plant=Forged");
  // The tables differ in memory, 123.456 against 123.46, but print alike. Saving a loaded file
  // again therefore changes nothing.
  EXPECT_EQ(read.Format(), table.Format());

  // An empty table leaves the byte-order mark alone.
  ASSERT_TRUE(PlantDefaults().SaveFile(Portable("empty.dat")));
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "empty.dat"), 2u);
}

// A damaged line costs only itself. Fields before the first named block have no entry to go to,
// "StartAge=abc" reads as 0, and "Junk" without an equals sign is passed over. Line ends may be
// \r, \n or both, as the second case mixes them. Text without a mark is read as 8-bit, so the byte
// E9 becomes the two UTF-8 bytes C3 A9.
TEST_F(PlantDefaultsFileTest, BadFilesKeepWhatCanBeRead) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
    float firstAge;
  } cases[] = {
      {"lines before the first block and an empty name are dropped",
       Utf16(u"Key=LOST\r\nPlant=\r\nKey=GONE\r\nPlant=Rose\r\nStartAge=abc\r\nJunk\r\n"),
       {"Rose"},
       0},
      {"the later block wins, the first spelling stays",
       Utf16(u"Plant=Rose\nStartAge=10\rPlant=ROSE\r\nStartAge=20\r\n"),
       {"Rose"},
       20},
      {"8-bit text with a UTF-8 mark skipped",
       "\xEF\xBB\xBFPlant=Fern\r\nStartAge=7.5\r\n",
       {"Fern"},
       7.5f},
      {"8-bit text without a mark", "Plant=Caf\xE9\r\nStartAge=4\r\n", {"Caf\xC3\xA9"}, 4},
      // A long value is read whole: the text after position 1023 starts no block.
      {"a long line",
       Utf16(u"Plant=Long\r\nCommon=" + std::u16string(1100, u'a') +
             u"Plant=Forged\r\nStartAge=5\r\n"),
       {"Long"},
       5},
      {"no text at all", "", {}, 0},
  };
  for (const auto& c : cases) {
    WriteBytes("bad.dat", c.bytes);
    PlantDefaults table;
    // Even a file of no bytes loads successfully and leaves an empty table; a missing file is what
    // makes LoadFile return false.
    ASSERT_TRUE(table.LoadFile(Portable("bad.dat"))) << c.what;
    ASSERT_EQ(table.entries().size(), c.names.size()) << c.what;
    if (c.names.empty()) continue;
    EXPECT_EQ(table.entries()[0]->Plant, c.names[0]) << c.what;
    EXPECT_FLOAT_EQ(table.entries()[0]->StartAge, c.firstAge) << c.what;
  }
}

TEST_F(PlantDefaultsFileTest, MissingAndUnwritableFilesLeaveTheTable) {
  PlantDefaults table;
  table.Set("Rose", PlantDefaultsEntry("Rose", 12));
  // A failed load must not clear the table first, so the entry for Rose is still there.
  EXPECT_FALSE(table.LoadFile(Portable("missing.dat")));
  EXPECT_EQ(table.entries().size(), 1u);
  // A folder stands where the file should go.
  std::filesystem::create_directories(folder.path() / "taken.dat");
  EXPECT_FALSE(table.SaveFile(Portable("taken.dat")));
  EXPECT_EQ(table.entries().size(), 1u);
}

// Get makes an entry on first use and returns the same one afterwards. Its name is the file title
// without folder and extension, so files of one title in different folders share their defaults,
// and the first spelling, "Oak", is kept.
TEST(PlantDefaultsTable, EntriesAreNamedByFileTitleWithoutCaseAndCompletedFromTheLibrary) {
  PlantDefaults table;
  PlantDefaultsEntry* a = table.Get("data\\plant\\trees\\Oak.cxm");
  PlantDefaultsEntry* b = table.Get("data\\plant2\\OAK.cxm");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->Plant, "Oak");
  // Undescribed: the file title and three quarters of the assumed 240 months.
  EXPECT_EQ(a->Common, "Oak");
  EXPECT_FLOAT_EQ(a->StartAge, 180);
  a->Key = "MINE";
  // A second Get must return the stored entry with its edited key and not fill it anew from the
  // library.
  EXPECT_EQ(table.Get("data\\plant\\trees\\Oak.cxm")->Key, "MINE");
  EXPECT_FLOAT_EQ(table.Get("data\\hdplant\\form\\pine.hdt")->StartAge, 180);
}

// The path is the user folder, then symbol\cache, then the model's path below its "data" folder,
// then the numbers. In the first case these are season 4, variation 0, materials 0 and time 77;
// the 3 between them comes from no argument. A colon and ".." each turn into an underscore and
// forward slashes into backslashes, so that the result remains a file below the cache.
TEST(PlantSymbolCache, TheKeyIsAValidPathOfFileSeasonVariationMaterialsAndTime) {
  const struct {
    const char* model;
    const char* expected;
  } cases[] = {
      {"data\\plant\\Trees\\Oak.cxm", "C:\\U\\symbol\\cache\\plant\\Trees\\Oak_4_0_3_0_77.dds"},
      {"Custom Data\\data\\plant\\Mine.cxm", "C:\\U\\symbol\\cache\\plant\\Mine_4_0_3_0_77.dds"},
      // An absolute model path gives a plain name below the cache, never a second root.
      {"D:\\models\\..\\x\\Fig.cxm", "C:\\U\\symbol\\cache\\D_\\models\\_\\x\\Fig_4_0_3_0_77.dds"},
      {"/home/u/Fig.cxm", "C:\\U\\symbol\\cache\\home\\u\\Fig_4_0_3_0_77.dds"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plantsymbols::CachePath("C:\\U\\", c.model, 4, 0, 0, 77), c.expected) << c.model;
  }
  // An empty user folder gives a relative path without a leading backslash.
  EXPECT_EQ(plantsymbols::CachePath("", "data\\tree\\Ash.hdt", 8, 3, 12345, 0),
            "symbol\\cache\\tree\\Ash_8_3_3_12345_0.dds");
  // Without custom materials the hash is 0, the value used in the names above.
  EXPECT_EQ(plantsymbols::MaterialHash(CustomMaterialList()), 0u);
}

// A rendered top view: black, with a drawn block of `colour`.
ScratchImage RenderedBlock(uint32_t size, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  ScratchImage image;
  image.Initialize(pixelformat::kR8G8B8A8Unorm, size, size);
  std::span<uint8_t> pixels = image.Level(0);
  // The bounds x1 and y1 are exclusive, so 10, 20, 50, 30 draws 40 x 10 pixels and 0, 0, 0, 0
  // draws none.
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = 40;
      p[1] = 160;
      p[2] = 60;
      p[3] = 255;
    }
  }
  return image;
}

TEST(PlantSymbolCache, TheSymbolIsTheDrawnPartCentredOpaqueAndCutOut) {
  // A wide block off centre: cropped, centred in a square, the black around it transparent.
  const ScratchImage symbol = plantsymbols::MakeSymbolImage(RenderedBlock(64, 10, 20, 50, 30), 32);
  ASSERT_EQ(symbol.width(), 32u);
  ASSERT_EQ(symbol.height(), 32u);
  std::span<const uint8_t> p = symbol.Level(0);
  auto alpha = [&](uint32_t x, uint32_t y) { return p[(static_cast<size_t>(y) * 32 + x) * 4 + 3]; };
  // The 40 x 10 block scaled to a width of 32 is about 8 rows high and sits around row 16. Rows 1
  // and 30 are therefore outside it and transparent.
  EXPECT_EQ(alpha(16, 16), 255);
  EXPECT_EQ(alpha(16, 1), 0);
  EXPECT_EQ(alpha(16, 30), 0);
  // The drawn green is 160; the lower bound leaves room for a change by resampling.
  EXPECT_GT(p[(16 * 32 + 16) * 4 + 1], 100);
  // Nothing drawn: no symbol.
  EXPECT_TRUE(plantsymbols::MakeSymbolImage(RenderedBlock(16, 0, 0, 0, 0), 8).IsEmpty());
}

TEST_F(PlantDefaultsFileTest, ASymbolIsStoredCompressedOrReportsAnUnwritableCache) {
  const ScratchImage symbol = plantsymbols::MakeSymbolImage(RenderedBlock(64, 8, 8, 56, 56), 16);
  ASSERT_TRUE(plantsymbols::SaveSymbol(symbol, Portable("symbol/cache/plant/Oak_4_0_3_0_1.dds")));
  // A DDS file starts with 128 bytes of magic number and header, so a larger size shows that image
  // data follows. The cache folders did not exist and were made by the save.
  EXPECT_GT(std::filesystem::file_size(folder.path() / "symbol/cache/plant/Oak_4_0_3_0_1.dds"),
            128u);
  // A folder under the file's own name makes the save fail without relying on access rights.
  std::filesystem::create_directories(folder.path() / "blocked.dds");
  EXPECT_FALSE(plantsymbols::SaveSymbol(symbol, Portable("blocked.dds")));
}

// Stand-alone plants with the texts a legend reads.
class PlantLegendTest : public ::testing::Test {
 protected:
  // The plants differ only in the arguments, so no other text can split a legend row. `plants`
  // owns them while `list` is what the legend gets, which lets a test shorten `list` without
  // destroying a plant. Indices start at 1.
  Plant* Add(const std::string& common, const std::string& key = "ROSE",
             const std::string& size = "1 gal.") {
    plants.push_back(
        std::make_unique<Plant>(ObjectRef{static_cast<int32_t>(plants.size() + 1), 1}));
    Plant* plant = plants.back().get();
    plant->CustCommon = common;
    plant->CustBot = "Rosa";
    plant->PlantKey = key;
    plant->PlantSize = size;
    plant->Symbol = "data\\symbol\\plant\\rose.tga";
    list.push_back(plant);
    return plant;
  }
  std::vector<std::unique_ptr<PlantLegendRow>> Rows(int32_t mode, PlantLegendColumns on = {}) {
    return MakeLegendRows(list, {}, mode, on, true);
  }
  std::vector<std::unique_ptr<Plant>> plants;
  std::vector<Plant*> list;
};

TEST_F(PlantLegendTest, NumberedNamesMergeIntoOneCountedRow) {
  Add("Rose 1");
  Add("Rose 2");
  auto rows = Rows(kLegendByCommonName);
  ASSERT_EQ(rows.size(), 1u);
  // The trailing number is dropped before the names are compared, so "Rose 1" and "Rose 2" become
  // one "Rose".
  EXPECT_EQ(rows[0]->common, "Rose");
  EXPECT_EQ(rows[0]->symbolName, "rose.tga");
  EXPECT_EQ(rows[0]->quantity, 2);
  PlantLegendColumns noQuantity;
  noQuantity.quantity = false;
  rows = Rows(kLegendByCommonName, noQuantity);
  ASSERT_EQ(rows.size(), 1u);
  // Switching the quantity off still merges the rows but leaves the count at 0.
  EXPECT_EQ(rows[0]->quantity, 0);
}

TEST_F(PlantLegendTest, RowsSortByTheirModeAndQuantitiesAfterMerging) {
  Add("Tulip", "TUGE");
  Add("aster", "ASTE");
  Add("Tulip", "TUGE");
  Add("Box", "BUSE", "10 gal.");
  Add("Box", "BUSE", "10 gal.");
  Add("Box", "BUSE", "10 gal.");
  auto byName = Rows(kLegendByCommonName);
  ASSERT_EQ(byName.size(), 3u);
  // Case is ignored: by character code the capital B of "Box" would come before "aster".
  EXPECT_EQ(byName[0]->common, "aster");
  EXPECT_EQ(byName[1]->common, "Box");
  EXPECT_EQ(byName[2]->common, "Tulip");
  auto byQuantity = Rows(kLegendByQuantity);
  ASSERT_EQ(byQuantity.size(), 3u);
  // The counts are 1, 2 and 3 in rising order. They are known only once equal plants have merged,
  // so this sort has to come after.
  EXPECT_EQ(byQuantity[0]->common, "aster");
  EXPECT_EQ(byQuantity[1]->common, "Tulip");
  EXPECT_EQ(byQuantity[2]->quantity, 3);
  auto bySize = Rows(kLegendBySize);
  EXPECT_EQ(bySize[0]->size, "1 gal.");
  // With the common name off, plants that differ only there are one row.
  PlantLegendColumns noNames;
  noNames.common = false;
  // Leaves the first Tulip and the aster. With the key made equal as well, the common name is
  // their only difference.
  list.resize(2);
  list[1]->PlantKey = "TUGE";
  EXPECT_EQ(Rows(kLegendByKey, noNames).size(), 1u);
  // An unknown sort mode orders nothing.
  PlantLegendRow odd(nullptr, nullptr, 9, {});
  EXPECT_FALSE(odd.Less(*byName[0]));
  // A row may be made without a plant; its index is then -1.
  EXPECT_EQ(odd.plant.Index, -1);
}

// An empty line counts as a line and keeps its place, so "Mine\n\nRose\nRosa" splits into four
// with the second empty. Three or five lines are refused.
TEST(PlantNames, TheNamesValueHasExactlyFourLines) {
  std::string names[4];
  ASSERT_TRUE(PlantNamesDlg::SplitNames("Mine\n\nRose\nRosa", names));
  EXPECT_EQ(names[0], "Mine");
  EXPECT_EQ(names[1], "");
  EXPECT_EQ(names[3], "Rosa");
  EXPECT_FALSE(PlantNamesDlg::SplitNames("a\nb\nc", names));
  EXPECT_FALSE(PlantNamesDlg::SplitNames("a\nb\nc\nd\ne", names));
}

TEST(PlantTypeCodes, NumbersAndCodesMapBothWays) {
  EXPECT_EQ(GetPlantTypeCode(0), "AN");
  EXPECT_EQ(GetPlantTypeCode(6), "C");
  EXPECT_EQ(GetPlantTypeCode(9), "T");
  // Codes are found in either case. An unknown code gives 3, so that result alone does not show
  // that the code exists.
  EXPECT_EQ(GetPlantTypeNumber("wg"), 2);
  EXPECT_EQ(GetPlantTypeNumber("XX"), 3);
}

}  // namespace
}  // namespace caldrix
