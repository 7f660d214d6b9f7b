#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "models/model.h"
#include "models/modellodset.h"
#include "models/modeltest.h"

namespace caldrix {
namespace {

class StarterModelsTest : public test::ModelLibrary {};

// Every model of the starter accessory library reads, stands on the ground, has its three
// levels (each coarser than the one before) and its row in the folder's description file.
TEST_F(StarterModelsTest, EveryModelReadsWithItsLevelsAndDescription) {
  const std::filesystem::path folder =
      std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "accessory" / "garden";
  const std::string description = test::TempDir::ReadUtf16(folder / "models.inf");
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".cxm") continue;
    ++count;
    const std::string name = entry.path().filename().string();
    Model model(name);
    ASSERT_TRUE(ReadModelBytes(model, test::TempDir::Read(entry.path().string()))) << name;
    ASSERT_NE(model.LodSet(), nullptr) << name;
    const ModelLodSet& set = *model.LodSet();
    EXPECT_GT(set.level(0)->CountTriangles(), 0) << name;
    EXPECT_LE(set.level(2)->CountTriangles(), set.level(1)->CountTriangles()) << name;
    EXPECT_LE(set.level(1)->CountTriangles(), set.level(0)->CountTriangles()) << name;
    // Standing on the ground; rocks sit a fifth of their height in it.
    const Box3& box = model.GetBounds();
    EXPECT_LE(box.minY, 0.01f) << name;
    EXPECT_GE(box.minY, -0.25f * (box.maxY - box.minY)) << name;
    EXPECT_NE(description.find(name + "\t"), std::string::npos) << name;
  }
  EXPECT_GE(count, 30);
  Model fallback("default");
  EXPECT_TRUE(ReadModelBytes(fallback, test::TempDir::Read(std::string(CALDRIX_SOURCE_DIR) +
                                                           "/data/default/default.cxm")));
}

// The railings' baluster models, the default one among them: each reads, stands on the ground
// and is listed in its folder's description file.
TEST_F(StarterModelsTest, BalusterModelsReadAndAreListed) {
  const std::filesystem::path folder =
      std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "deck_fence" / "baluster";
  const std::string description = test::TempDir::ReadUtf16(folder / "models.inf");
  for (const char* name : {"Metal5.cxm", "Wood Square2.cxm", "Turned Wood3.cxm"}) {
    Model model(name);
    ASSERT_TRUE(ReadModelBytes(model, test::TempDir::Read((folder / name).string()))) << name;
    const Box3& box = model.GetBounds();
    EXPECT_NEAR(box.minY, 0.0f, 0.01f) << name;
    EXPECT_GT(box.maxY - box.minY, 20.0f) << name;
    EXPECT_NE(description.find(std::string(name) + "\t"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace caldrix
