/*
 * Reads the library's waterfall and fountain models from the source tree and checks that their
 * marker parts yield the expected sheets and nozzles. The entries found in a model go straight to
 * ClassifyPart of a newly made object, without Setup, so the results depend only on the model
 * file. Each file must also be listed in its folder's description.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "environment/effectlib.h"
#include "materials/familyfixture.h"
#include "models/model.h"
#include "models/modeltest.h"
#include "support/tempdir.h"
#include "water/fountain.h"
#include "water/fountainspray.h"
#include "water/registertypes.h"
#include "water/waterfall.h"

namespace caldrix::test {
namespace {

class WaterFeatureModelsTest : public FamilyTest<RegisterWater, ModelLibrary> {
 protected:
  // The marker entries of the library model `file` under data/`folder`, as an update finds
  // them; false when it does not read.
  static bool Markers(const std::string& folder, const std::string& file, Model& model,
                      std::vector<EffectSetEntry>& entries) {
    // The path starts from the source directory fixed at build time, so the working directory of
    // the test run does not matter.
    const std::filesystem::path path =
        std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / folder / file;
    if (!ReadModelBytes(model, TempDir::Read(path.string()))) return false;
    EffectSet::Rebuild(model, entries);
    return true;
  }
  static std::string Description(const std::string& folder) {
    return TempDir::ReadUtf16(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / folder /
                              "models.inf");
  }
};

TEST_F(WaterFeatureModelsTest, EveryWaterfallModelPoursItsSheetsIntoItsBasin) {
  // The number of sheets each file must give; only "flowing water.cxm" has markers for two.
  const std::map<std::string, size_t> sheets = {{"waterfall44.cxm", 1},
                                                {"spillway.cxm", 1},
                                                {"wall spout.cxm", 1},
                                                {"flowing water.cxm", 2}};
  const std::string description = Description("waterfall");
  for (const auto& [file, count] : sheets) {
    Model model(file);
    std::vector<EffectSetEntry> entries;
    ASSERT_TRUE(Markers("waterfall", file, model, entries)) << file;
    auto* w = dynamic_cast<Waterfall*>(table.CreateObject(Waterfall::TypeId));
    ASSERT_NE(w, nullptr);
    // A new waterfall starts with no sheets, so nothing has to be cleared between files.
    for (const EffectSetEntry& entry : entries) w->ClassifyPart(entry);
    EXPECT_EQ(w->sheets.size(), count) << file;
    EXPECT_TRUE(w->hasWaterParts) << file;
    std::vector<FoundPart> pools;
    // One part whose name starts with "pool" must be there as the basin.
    model.Root()->FindByPrefix("pool", pools, Matrix::Identity, true);
    EXPECT_EQ(pools.size(), 1u) << file;
    // The tab ends the file name in the description, so a longer name that merely begins the same
    // does not count.
    EXPECT_NE(description.find(file + "\t"), std::string::npos) << file;
  }
}

TEST_F(WaterFeatureModelsTest, EveryFountainModelHasItsNozzles) {
  // The order of the kinds matters, as the lists are compared element by element: the ring
  // fountain's markers must give the ring before the trumpet.
  const std::map<std::string, std::vector<int32_t>> nozzles = {
      {"Pillar84.cxm", {kNozzleBell}},
      {"water spray.cxm", {kNozzleBubbler}},
      {"bubbler.cxm", {kNozzleBubbler}},
      {"ring fountain.cxm", {kNozzleRing, kNozzleTrumpet}}};
  const std::string description = Description("fountain");
  for (const auto& [file, kinds] : nozzles) {
    Model model(file);
    std::vector<EffectSetEntry> entries;
    ASSERT_TRUE(Markers("fountain", file, model, entries)) << file;
    auto* f = dynamic_cast<Fountain*>(table.CreateObject(Fountain::TypeId));
    ASSERT_NE(f, nullptr);
    for (const EffectSetEntry& entry : entries) f->ClassifyPart(entry);
    std::vector<int32_t> found;
    for (const FountainNozzle& nozzle : f->nozzles) found.push_back(nozzle.kind);
    EXPECT_EQ(found, kinds) << file;
    EXPECT_NE(description.find(file + "\t"), std::string::npos) << file;
  }
}

}  // namespace
}  // namespace caldrix::test
