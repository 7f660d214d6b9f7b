#include "hardscape/stonepath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/random.h"
#include "hardscape/hardscapefixture.h"
#include "hardscape/stonemodels.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"

namespace caldrix::test {
namespace {

class StonePathTest : public HardscapeTest {
 protected:
  void SetUp() override {
    HardscapeTest::SetUp();
    // An 18 wide, 2 high and 24 long stone.
    StoneModelCache::AddStone(StonePath::kDefaultModelPath, {-9, 0, -12}, {9, 2, 12});
  }
  StonePath* MakePath(const std::vector<Point3>& points, float spacing) {
    auto* path = dynamic_cast<StonePath*>(table.CreateObject(StonePath::TypeId));
    StonePath::BuildPropTemplate();
    std::vector<Prop>& settings = GetPropTemplate(StonePath::TypeId);
    SetPropValueFloat(settings, StonePath::kSpacingRow, spacing);
    path->InitFromToolPoints(points, std::vector<int32_t>(points.size(), 0), false, settings);
    path->Update();
    return path;
  }
  static std::string Saved(StonePath& path) {
    return Written([&](PersistStream& s) { path.Save(s); });
  }

  StoneModelCache cache;
};

// Stones are centred on their distances: half a stone from the start, then one stone length
// plus the spacing apart; the count is the length over that pitch, rounded, at least 1.
TEST_F(StonePathTest, StonesAreCentredAlongTheCurveAtOnePitch) {
  struct Case {
    float length;
    float spacing;
    std::vector<float> centres;
  } cases[] = {
      {100, 12, {12, 48, 84}}, {100, 40, {12, 76}},
      {30, 0, {12}},           {40, 0, {12, 36}},  // the second reaches 8 past the end
      {10, 0, {10}},  // shorter than half a stone: at the curve's last point
  };
  for (const Case& c : cases) {
    StonePath* path = MakePath({{0, 0, 0}, {c.length, 0, 0}}, c.spacing);
    ASSERT_EQ(path->placedStones.size(), c.centres.size()) << c.length << " " << c.spacing;
    EXPECT_EQ(path->stoneCount, static_cast<int32_t>(c.centres.size()));
    for (size_t i = 0; i < c.centres.size(); ++i)
      EXPECT_NEAR(path->placedStones[i].position.x, c.centres[i], 1e-3f) << c.length;
  }
}

TEST_F(StonePathTest, ACurveOfNoLengthPlacesNoStone) {
  StonePath* path = MakePath({{5, 0, 5}, {5.005f, 0, 5}}, 12);
  EXPECT_EQ(path->stoneCount, 0);
  EXPECT_TRUE(path->placedStones.empty());
}

// Along the curve each stone turns with it; random headings follow the program's one random
// sequence, so two rebuilds differ; the fixed angle is what random and along-curve ignore.
TEST_F(StonePathTest, HeadingsFollowTheOrientation) {
  StonePath* path = MakePath({{0, 0, 0}, {0, 0, 100}}, 12);
  path->angle = 30;
  path->Update();
  for (const PlacedStone& stone : path->placedStones) EXPECT_NEAR(stone.heading, 0.0f, 1e-5f);
  path->orient = StonePath::kFixed;
  path->Update();
  for (const PlacedStone& stone : path->placedStones)
    EXPECT_NEAR(stone.heading, 30.0f * 0.017453292f, 1e-5f);
  path->orient = StonePath::kRandom;
  RandomState = 7;
  path->Update();
  const float first = path->placedStones.front().heading;
  path->Update();
  EXPECT_NE(path->placedStones.front().heading, first);
  RandomState = 7;
  path->Update();
  EXPECT_EQ(path->placedStones.front().heading, first);
}

TEST_F(StonePathTest, SavesLoadsAndSavesAgainTheSameBytes) {
  StonePath* path = MakePath({{0, 0, 0}, {60, 0, 30}, {120, 0, 0}}, 6);
  path->size = {12, 1.5f, 16};
  path->elevation = 1;
  path->angle = 45;
  path->orient = StonePath::kFixed;
  const std::string first = Saved(*path);
  std::string keys = first;
  std::erase(keys, '\0');
  EXPECT_NE(keys.find("StoneFileVersion=100\r\nModel=data\\stonepath\\Stepping Stone72.cxm\r\n"
                      "Size=12,1.5,16\r\nElevation=1\r\nSpacing=6\r\nAngle=45\r\n"
                      "ScaleEvenly=1\r\nOrient=0\r\n"),
            std::string::npos)
      << keys;
  auto* copy = dynamic_cast<StonePath*>(table.CreateObject(StonePath::TypeId));
  ReadFrom(first, [&](PersistStream& s) { copy->Load(s); });
  EXPECT_EQ(copy->orient, StonePath::kFixed);
  EXPECT_EQ(copy->angle, 45.0f);
  EXPECT_EQ(Saved(*copy), first);
}

// A file without "ScaleEvenly", "Orient" and "Spacing" loads even scaling off, the fixed
// orientation and no gap; a zero size takes the stone's own, and a NaN spacing none.
TEST_F(StonePathTest, MissingAndBadKeysLoadSoundValues) {
  StonePath* source = MakePath({{0, 0, 0}, {100, 0, 0}}, 12);
  std::string text = Saved(*source);
  std::erase(text, '\0');
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 2;
    if (line.rfind("ScaleEvenly=", 0) == 0 || line.rfind("Orient=", 0) == 0) continue;
    if (line.rfind("Spacing=", 0) == 0) line = "Spacing=nan";
    if (line.rfind("Size=", 0) == 0) line = "Size=0,0,0";
    lines.push_back(line);
  }
  auto* copy = dynamic_cast<StonePath*>(table.CreateObject(StonePath::TypeId));
  ReadLines(lines, [&](PersistStream& s) { copy->Load(s); });
  EXPECT_FALSE(copy->scaleEvenly);
  EXPECT_EQ(copy->orient, StonePath::kFixed);
  EXPECT_EQ(copy->spacing, 0.0f);
  EXPECT_NEAR(copy->size.z, 24.0f, 1e-4f);
  copy->Update();
  EXPECT_EQ(copy->stoneCount, 4);  // 100 / 24 rounds to 4
}

TEST_F(StonePathTest, EvenScalingLimitsTheHeightTo24) {
  StoneModelCache::AddStone("data\\stonepath\\tall.cxm", {0, 0, 0}, {10, 20, 10});
  StonePath* path = MakePath({{0, 0, 0}, {100, 0, 0}}, 12);
  path->SetProp(StonePath::kModelRow, "data\\stonepath\\tall.cxm", nullptr);
  EXPECT_NEAR(path->size.y, 20.0f, 1e-4f);
  path->SetProp(StonePath::kWidthRow, "20", nullptr);
  // 40 high would be too high: 24, and the width and length shrink with it.
  EXPECT_NEAR(path->size.y, 24.0f, 1e-4f);
  EXPECT_NEAR(path->size.x, 12.0f, 1e-4f);
  EXPECT_NEAR(path->size.z, 12.0f, 1e-4f);
}

TEST_F(StonePathTest, AFlatStoneKeepsItsThinHeight) {
  StoneModelCache::AddStone("data\\stonepath\\flat.cxm", {0, 0, 0}, {10, 0.05f, 10});
  StonePath* path = MakePath({{0, 0, 0}, {100, 0, 0}}, 12);
  path->SetProp(StonePath::kModelRow, "data\\stonepath\\flat.cxm", nullptr);
  EXPECT_NEAR(path->naturalSize.y, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace caldrix::test
