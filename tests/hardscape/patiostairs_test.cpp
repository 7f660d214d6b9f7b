#include "hardscape/patiostairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "hardscape/hardscapefixture.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"

namespace caldrix::test {
namespace {

class PatioStairsTest : public HardscapeTest {
 protected:
  PatioStairs* MakeStairs(const std::vector<Point3>& points, float rise, float total,
                          bool closed = false) {
    auto* stairs = dynamic_cast<PatioStairs*>(table.CreateObject(PatioStairs::TypeId));
    PatioStairs::BuildPropTemplate();
    stairs->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), closed,
                           GetPropTemplate(PatioStairs::TypeId));
    stairs->autoTotalRise = false;
    stairs->rise = rise;
    stairs->totalRise = total;
    stairs->elevation = total;
    return stairs;
  }
  static std::string Saved(PatioStairs& stairs) {
    return Written([&](PersistStream& s) { stairs.Save(s); });
  }
};

const std::vector<Point3> kEdge = {{0, 0, 0}, {120, 0, 0}};

// The step count is the total rise over the rise, rounded up but for 0.01; every step is
// then the same height.
TEST_F(PatioStairsTest, StepsDivideTheTotalRiseEvenly) {
  struct Case {
    float rise, total;
    int steps;
    float computed;
  } cases[] = {
      {7, 36, 6, 6.0f},        {7, 35, 5, 7.0f}, {7, 35.1f, 6, 5.85f},
      {7, 35.005f, 5, 7.001f},  // less than 0.01 over a multiple: one step a little higher
      {7, 0, 1, 0.0f},          // no total rise: a single step of that height
  };
  for (const Case& c : cases) {
    PatioStairs* stairs = MakeStairs(kEdge, c.rise, c.total);
    stairs->Update();
    EXPECT_EQ(stairs->stepCount, c.steps) << c.total;
    EXPECT_NEAR(stairs->computedRise, c.computed, 1e-4f) << c.total;
  }
}

// The flight runs from the top edge at the elevation down to the ground, one run per step
// outward, with a plan line per step.
TEST_F(PatioStairsTest, TheFlightStepsDownAndOutFromTheTopEdge) {
  PatioStairs* stairs = MakeStairs(kEdge, 7, 36);
  stairs->Update();
  const Box3 box = stairs->GetBox3();
  EXPECT_NEAR(box.maxY, 36.0f, 0.2f);
  EXPECT_NEAR(box.minY, 0.0f, 0.2f);
  EXPECT_NEAR(box.maxZ - box.minZ, 6 * 11.0f, 1.0f);
  EXPECT_EQ(stairs->planLines.size(), 6u);
  const float outward = box.minZ < -1.0f ? -1.0f : 1.0f;
  stairs->switchSides = true;
  stairs->Update();
  const Box3 other = stairs->GetBox3();
  // The other side of the edge.
  EXPECT_NEAR(outward < 0 ? other.maxZ : -other.minZ, 66.0f, 1.0f);
  // Treads, risers and the walls are all there, in their own materials.
  EXPECT_GT(TallyModel(stairs->model(), PatioStairs::kRiserKind).triangles, 0u);
  EXPECT_GT(TallyModel(stairs->model(), PatioStairs::kMainKind).triangles, 0u);
}

TEST_F(PatioStairsTest, SavesLoadsAndSavesAgainTheSameBytes) {
  PatioStairs* stairs = MakeStairs({{0, 0, 0}, {96, 0, 0}, {96, 0, 96}}, 6.5f, 30);
  stairs->run = 12;
  stairs->treadType = 1;
  stairs->treadHeight = 1.5f;
  stairs->treadOverhang = 1;
  stairs->riserUseDefault = false;
  const std::string first = Saved(*stairs);
  std::string keys = first;
  std::erase(keys, '\0');
  EXPECT_NE(keys.find("Version=301\r\nRise=6.5\r\nRun=12\r\nElevation=30\r\nAutoTotalRise=0\r\n"
                      "TotalRise=30\r\nSwitchSides=0\r\n"),
            std::string::npos)
      << keys;
  EXPECT_NE(keys.find("TreadUseDefault=0\r\nRiserUseDefault=0\r\nTreadType=1\r\n"
                      "TreadHeight=1.5\r\nTreadOverhang=1\r\n"),
            std::string::npos);
  auto* copy = dynamic_cast<PatioStairs*>(table.CreateObject(PatioStairs::TypeId));
  ReadFrom(first, [&](PersistStream& s) { copy->Load(s); });
  EXPECT_EQ(copy->run, 12.0f);
  EXPECT_EQ(copy->treadType, 1);
  EXPECT_EQ(Saved(*copy), first);
}

// A rise of 0 would divide the total rise into steps without end: it loads at its row's
// least, and the flight builds.
TEST_F(PatioStairsTest, AZeroRiseInAFileLoadsWithinItsRow) {
  PatioStairs* source = MakeStairs(kEdge, 7, 36);
  std::string text = Saved(*source);
  std::erase(text, '\0');
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 2;
    if (line.rfind("Rise=", 0) == 0) line = "Rise=0";
    if (line.rfind("Run=", 0) == 0) continue;
    lines.push_back(line);
  }
  auto* copy = dynamic_cast<PatioStairs*>(table.CreateObject(PatioStairs::TypeId));
  ReadLines(lines, [&](PersistStream& s) { copy->Load(s); });
  EXPECT_EQ(copy->rise, PatioStairs::kMinRise);
  EXPECT_EQ(copy->run, PatioStairs::kMinRise);
  copy->Update();
  EXPECT_EQ(copy->stepCount, 9);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// The built flight is hit by a pick from above and from the front.
TEST_F(PatioStairsTest, TheFlightIsPicked) {
  PatioStairs* stairs = MakeStairs(kEdge, 7, 36);
  stairs->Update();
  const Box3 box = stairs->GetBox3();
  const float z = (box.minZ + box.maxZ) / 2.0f;
  for (int32_t mode : {1, 2}) {
    PickRecord down({60, 500, z}, {60, -500, z}, 0, nullptr, nullptr, nullptr, mode);
    stairs->Pick(down);
    EXPECT_TRUE(down.hit) << mode;
  }
}

}  // namespace
}  // namespace caldrix::test
