/*
 * Builds water curtains on short outlines and checks how the outline and the settings turn into
 * falling water. Update makes `pathPoints` and `samples` from the outline; BuildWater then lets
 * water fall from the samples in steps, puts each step to `rayTest`, and leaves its result in the
 * rain geometry or the sheet grid and in the lists of hits and splashes. A test that writes a
 * field directly calls Update first if the path or samples depend on it, then BuildWater. Because
 * the ray test is swapped for a few lines of arithmetic, the place where water lands follows from
 * numbers in the test and not from a scene.
 */
#include "water/watercurtain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "models/model.h"
#include "water/watercurtaintool.h"
#include "water/watertest.h"
#include "watersurfaces/watersheet.h"

namespace caldrix::test {
namespace {

// The curtains come from the fixture's `table` by type id; the tests hold plain pointers and
// delete nothing.
class WaterCurtainTest : public WaterTest {
 protected:
  // A curtain along `points` (open unless `closed`), its points at height 0, no elevation.
  WaterCurtain* NewCurtain(const std::vector<Point3>& points, bool closed, int32_t pattern = 0) {
    // ASSERT needs a function returning void, so this helper records the failure with EXPECT and
    // returns null. Its callers assert on the result before they use it.
    auto* made = dynamic_cast<WaterCurtain*>(table.CreateObject(WaterCurtain::TypeId));
    EXPECT_NE(made, nullptr);
    if (!made) return nullptr;
    made->InitFromTemplate(points, std::vector<int32_t>(points.size(), 0), closed, 0.0f);
    made->pattern = pattern;
    // A ray test that hits nothing goes in before Update, so no water lands anywhere until a test
    // puts in its own.
    made->rayTest = [](PickRecord&) {};
    made->Update();
    return made;
  }
  // Picks that hit (ground, no water) once the ray's end falls below `floor`.
  static WaterCurtain::RayTest FloorAt(float floor) {
    // The hit point is the end of the step, not the crossing with `floor`, so a landing can lie up
    // to one step too low: with the floor at -5, a step from -4 to -6 lands at -6.
    return [floor](PickRecord& pick) {
      if (pick.end.y < floor) pick.AddHit(nullptr, pick.end, {0, 1, 0}, pick.length * 0.5f);
    };
  }
  // Reads the rain geometry without a null check, so BuildWater must have made it, with pattern 0,
  // before this is called.
  static const WaterCurtainVertex& Vertex(const WaterCurtain& c, size_t i) {
    return c.rainGeometry->hostVertices[i];
  }
};

TEST_F(WaterCurtainTest, KeysSaveLoadAndSaveAgainByteForByte) {
  WaterCurtain* a = NewCurtain({{0, 0, 0}, {120, 0, 0}, {120, 0, 60}}, true);
  ASSERT_NE(a, nullptr);
  a->product = "Clona 3 m";
  a->elevation = 24.5f;
  a->color = 0x00336699u;
  a->dir = -15.0f;
  a->spacing = 3.25f;
  a->flowRate = 12.0f;
  a->pattern = 1;
  a->onTime = 2;
  a->brightness = 40.0f;
  a->temperature = 3000.0f;
  a->effect = 3;
  a->effectSpeed = 250.0f;
  a->effectOffset = 1.5f;
  a->lineStyle = LineStyle{2, 1.5f, 0, 1, 0xFF0000FFu};
  const std::string first = SavedKeys(*a);
  auto* b = dynamic_cast<WaterCurtain*>(table.CreateObject(WaterCurtain::TypeId));
  ASSERT_NE(b, nullptr);
  // `b` is judged by its own saved text. A key that is written but not read back therefore shows
  // as a difference, unless the value `b` already had happens to be the saved one.
  LoadKeys(*b, first);
  EXPECT_EQ(SavedKeys(*b), first);
  EXPECT_EQ(b->color, 0x00336699u);
  EXPECT_EQ(b->product, "Clona 3 m");
  // The closed outline travels in the saved text too, though `order` below names no key for it.
  EXPECT_TRUE(b->IsClosed());
  // The keys in their order, the colour with red and blue exchanged.
  std::vector<std::string> keys;
  for (const std::string& line : KeyLines(first)) keys.push_back(line.substr(0, line.find('=')));
  const std::vector<std::string> order = {
      "Product", "Elevation",  "Color",       "Dir",    "Spacing",     "FlowRate",     "Pattern",
      "OnTime",  "Brightness", "Temperature", "Effect", "EffectSpeed", "EffectOffset", "LineStyle"};
  size_t at = 0;
  // `at` moves on only when the next expected key turns up. Other keys may stand in between, but a
  // missing or misplaced one stops the count there and the sizes differ.
  for (const std::string& key : keys)
    if (at < order.size() && key == order[at]) ++at;
  EXPECT_EQ(at, order.size());
  bool colour = false;
  // 0x00336699 is saved as 0x00996633, which stands in the text as the decimal number 10053171.
  for (const std::string& line : KeyLines(first))
    if (line == "Color=" + std::to_string(0x00996633u)) colour = true;
  EXPECT_TRUE(colour);
}

TEST_F(WaterCurtainTest, MissingAndOutOfRangeKeysLoadSafely) {
  struct Case {
    std::vector<std::string> lines;
    uint32_t color;
    float spacing;
    float flowRate;
  };
  const Case cases[] = {
      // Without "Color" the curtain is black, not the new curtain's white.
      {{"Spacing=2", "FlowRate=1"}, 0u, 2.0f, 1.0f},
      // A hair's spacing from a file is held to the row's range: a long pipe never asks for
      // millions of streams.
      {{"Spacing=0.000001", "FlowRate=1000000000"}, 0u, 1.0f, 100.0f},
      // Without "Spacing" there is no rain at all.
      {{"Color=255"}, 0x00FF0000u, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    auto* curtain = dynamic_cast<WaterCurtain*>(table.CreateObject(WaterCurtain::TypeId));
    ASSERT_NE(curtain, nullptr);
    LoadLines(*curtain, c.lines);
    EXPECT_EQ(curtain->color, c.color) << c.lines.front();
    EXPECT_FLOAT_EQ(curtain->spacing, c.spacing) << c.lines.front();
    EXPECT_FLOAT_EQ(curtain->flowRate, c.flowRate) << c.lines.front();
    // None of the cases has a brightness key: its value after loading is 100, whereas an absent
    // colour, spacing or flow rate becomes 0.
    EXPECT_FLOAT_EQ(curtain->brightness, 100.0f);
    // Loading must leave the water marked stale, since anything built earlier no longer matches
    // the fields.
    EXPECT_TRUE(curtain->waterStale);
  }
}

TEST_F(WaterCurtainTest, PathAndSamplesFollowTheOutline) {
  struct Case {
    const char* name;
    std::vector<Point3> points;
    bool closed;
    int32_t pattern;
    size_t pathPoints;
    float length;
    size_t samples;
  };
  // The sample count is the number of gaps plus one. Ten inches of sheet make three gaps and 4
  // samples, ten inches of rain make five gaps of 2 and 6 samples, and the square's 120 inches
  // make forty gaps of 3 and 41 samples. The square has 5 path points because closing repeats the
  // first one.
  const Case cases[] = {
      {"sheet on 10 inches", {{0, 0, 0}, {10, 0, 0}}, false, 1, 2, 10.0f, 4},
      {"rain on 10 inches", {{0, 0, 0}, {10, 0, 0}}, false, 0, 2, 10.0f, 6},
      {"closed square", {{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 0, 30}}, true, 1, 5, 120.0f, 41},
      {"coincident points", {{5, 0, 5}, {5.001f, 0, 5}}, false, 0, 2, 1.0f, 1},
  };
  for (const Case& c : cases) {
    WaterCurtain* curtain = NewCurtain(c.points, c.closed, c.pattern);
    ASSERT_NE(curtain, nullptr);
    curtain->Update();
    EXPECT_EQ(curtain->pathPoints.size(), c.pathPoints) << c.name;
    EXPECT_NEAR(curtain->length, c.length, 1e-3f) << c.name;
    EXPECT_EQ(curtain->samples.size(), c.samples) << c.name;
  }
  WaterCurtain* sheet = NewCurtain({{0, 0, 0}, {10, 0, 0}}, false, 1);
  ASSERT_NE(sheet, nullptr);
  // The gaps are stretched to 10 / 3 inches so that the last sample falls exactly on the end of
  // the pipe, at 10 and not at 9.
  for (size_t i = 0; i < sheet->samples.size(); ++i)
    EXPECT_NEAR(sheet->samples[i].x, static_cast<float>(i) * 10.0f / 3.0f, 1e-4f);
  WaterCurtain* closed = NewCurtain({{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 0, 30}}, true, 1);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->pathPoints.back(), closed->pathPoints.front());
  // The last sample falls on the first.
  EXPECT_NEAR(closed->samples.back().x, closed->samples.front().x, 1e-3f);
  EXPECT_NEAR(closed->samples.back().z, closed->samples.front().z, 1e-3f);
  WaterCurtain* same = NewCurtain({{5, 0, 5}, {5.001f, 0, 5}}, false);
  ASSERT_NE(same, nullptr);
  // Points 0.001 apart count as one place. The second path point is put an inch further along x,
  // so the path has length 1 and never 0.
  EXPECT_FLOAT_EQ(same->pathPoints[1].x, same->pathPoints[0].x + 1.0f);
}

TEST_F(WaterCurtainTest, ElevationDragsAndTheAbsoluteFlagPlaceThePipe) {
  WaterCurtain* curtain = NewCurtain({{0, 0, 0}, {48, 0, 0}}, false);
  ASSERT_NE(curtain, nullptr);
  // Each drag is measured from the start passed in, not from the elevation the drag before it
  // left: the last one ends at -3600, where adding to 3600 would give -1400. Snapping takes 4
  // inches back to 0, and the result is held within 3600 either way.
  const struct {
    float to;
    bool snap;
    float elevation;
  } drags[] = {{4, true, 0}, {4, false, 4}, {4000, true, 3600}, {-5000, false, -3600}};
  for (const auto& d : drags) {
    curtain->TranslateFrom(Matrix::Identity, {0, 0, 0}, {0, d.to, 0}, true, d.snap);
    EXPECT_FLOAT_EQ(curtain->elevation, d.elevation) << d.to;
  }
  // The pipe's height is the sum of the base height 0, the height row's 12 and the elevation 30.
  // `elevation` and the flag are written directly, so Update has to run before the path shows the
  // 42.
  curtain->elevation = 30.0f;
  curtain->SetProp(WaterCurtain::kHeightRow, "12", nullptr);
  curtain->advFlags |= Object::kAdvAbsoluteHeight;
  curtain->Update();
  EXPECT_FLOAT_EQ(curtain->baseHeight, 0.0f);
  for (const Point3& p : curtain->pathPoints) EXPECT_FLOAT_EQ(p.y, 42.0f);
  EXPECT_FALSE(curtain->pipeModel().GetBounds().IsEmpty());
}

TEST_F(WaterCurtainTest, AStreamThatHitsWaterAtOnceKeepsOnePresentPair) {
  WaterCurtain* curtain = NewCurtain({{0, 0, 0}, {0.5f, 0, 0}}, false);
  ASSERT_NE(curtain, nullptr);
  ASSERT_EQ(curtain->samples.size(), 1u);
  // The pipe is at height 0, so with the floor at 1000 the very first step already ends below it.
  curtain->rayTest = FloorAt(1000.0f);
  curtain->BuildWater();
  ASSERT_NE(curtain->rainGeometry, nullptr);
  // Even a stream of one step gets five pairs of vertices. Only the first pair is marked present;
  // the other four are there but carry no water.
  ASSERT_EQ(curtain->rainGeometry->hostVertices.size(), 10u);
  EXPECT_EQ(Vertex(*curtain, 0).present, 1.0f);
  EXPECT_EQ(Vertex(*curtain, 1).present, 1.0f);
  for (size_t i = 2; i < 10; ++i) EXPECT_EQ(Vertex(*curtain, i).present, 0.0f) << i;
  EXPECT_EQ(curtain->hits.size(), 1u);
  // Ground is no water: no splash there.
  EXPECT_TRUE(curtain->splashes.empty());
}

TEST_F(WaterCurtainTest, StreamsFallUntilTheyHitOrRunOutOfSteps) {
  WaterCurtain* curtain = NewCurtain({{0, 0, 0}, {0.5f, 0, 0}}, false);
  ASSERT_NE(curtain, nullptr);
  curtain->elevation = 3000.0f;
  curtain->Update();
  struct Case {
    float flowRate;
    float exitSpeed;
  };
  // The exit speed is four times the flow rate and at least 1: 0.25 gives 1, 0.1 would give 0.4
  // and is raised to 1, and 100 gives 400.
  for (const Case& c : {Case{0.25f, 1.0f}, Case{0.1f, 1.0f}, Case{100.0f, 400.0f}}) {
    curtain->flowRate = c.flowRate;
    EXPECT_FLOAT_EQ(curtain->ExitSpeed(), c.exitSpeed);
    curtain->BuildWater();
    ASSERT_NE(curtain->rainGeometry, nullptr);
    // Never hitting, a stream ends after 512 steps: 513 pairs, 12.8 s of flight.
    ASSERT_EQ(curtain->rainGeometry->hostVertices.size(), 2u * 513u);
    // The direction vector is not of unit length: its length is the speed, so the first vertex
    // shows the exit speed.
    const WaterCurtainVertex& first = Vertex(*curtain, 0);
    const float speed = std::sqrt(first.direction[0] * first.direction[0] +
                                  first.direction[1] * first.direction[1] +
                                  first.direction[2] * first.direction[2]);
    EXPECT_NEAR(speed, c.exitSpeed, 1e-3f * c.exitSpeed);
    const WaterCurtainVertex& last = Vertex(*curtain, 2 * 513 - 1);
    EXPECT_EQ(last.step, 511.0f);
    EXPECT_EQ(last.present, 1.0f);
  }
  // Gravity takes 9.6 in/s each step down to -352 in/s: after 12.8 s the water has fallen
  // about 352 x 12.8 - 352^2 / 768 inches.
  const float fallen = Vertex(*curtain, 0).position[1] - Vertex(*curtain, 2 * 513 - 1).position[1];
  // This reads the geometry of the last case, the only one left after the loop. The sum is 4505.6
  // - 161.3, about 4344 inches; the margin of 30 allows for a fall computed in steps of 0.025 s.
  EXPECT_NEAR(fallen, 352.0f * 12.8f - 352.0f * 352.0f / 768.0f, 30.0f);
}

TEST_F(WaterCurtainTest, HitsCloserThanSixInchesShareOneSplash) {
  for (const auto& [gap, expected] : {std::pair{5.0f, 1u}, std::pair{7.0f, 2u}}) {
    WaterCurtain* curtain = NewCurtain({{0, 0, 0}, {gap, 0, 0}}, false);
    ASSERT_NE(curtain, nullptr);
    // Spacing equal to the pipe's length gives one gap, so the two samples sit at its ends.
    // Falling straight down, their landings stay `gap` apart, just under or just over the limit of
    // 6.
    curtain->spacing = gap;
    curtain->flowRate = 0.0f;  // straight down, 1 in/s
    curtain->Update();
    ASSERT_EQ(curtain->samples.size(), 2u);
    curtain->rayTest = FloorAt(-5.0f);
    curtain->BuildWater();
    EXPECT_EQ(curtain->hits.size(), expected) << gap;
  }
}

TEST_F(WaterCurtainTest, SheetColumnsAreFilledToTheLongestWithEmptyWater) {
  WaterCurtain* curtain = NewCurtain({{0, 0, 0}, {3, 0, 0}}, false, 1);
  ASSERT_NE(curtain, nullptr);
  ASSERT_EQ(curtain->samples.size(), 2u);
  // Column 0 hits on its 6th step (10 vertices), column 1 on its 10th (14 vertices).
  int picks[2] = {0, 0};
  // The samples stand at x = 0 and x = 3, so 1.5 tells the columns apart. The counters run on and
  // each matches once, which makes this ray test good for a single BuildWater; a second build
  // would find no hit.
  curtain->rayTest = [&picks](PickRecord& pick) {
    const int column = pick.end.x < 1.5f ? 0 : 1;
    if (++picks[column] == (column == 0 ? 6 : 10))
      pick.AddHit(nullptr, pick.end, {0, 1, 0}, pick.length * 0.5f);
  };
  curtain->BuildWater();
  EXPECT_EQ(curtain->sheetSize.columns, 2);
  EXPECT_EQ(curtain->sheetSize.rows, 14);
  const std::vector<WaterVertex>& grid = curtain->sheetGrid;
  ASSERT_EQ(grid.size(), 28u);
  // The grid is stored row by row, so a vertex is at row * 2 + column, and the top byte of its
  // colour is its opacity. Column 0 has water in rows 0 to 5, its own four empty vertices in rows
  // 6 to 9, and filling from row 10 on.
  EXPECT_NE(grid[5 * 2].colour >> 24, 0u);
  for (int row = 6; row < 14; ++row) EXPECT_EQ(grid[row * 2].colour >> 24, 0u) << row;
  EXPECT_NE(grid[9 * 2 + 1].colour >> 24, 0u);
  for (int row = 10; row < 14; ++row) EXPECT_EQ(grid[row * 2 + 1].colour >> 24, 0u) << row;
  // The column's last four rows repeat its last vertex.
  for (int row = 10; row < 14; ++row) EXPECT_EQ(grid[row * 2].y, grid[9 * 2].y) << row;
}

TEST_F(WaterCurtainTest, NoWaterWithoutSamplesOrAKnownPattern) {
  WaterCurtain* empty = NewCurtain({}, false);
  ASSERT_NE(empty, nullptr);
  empty->BuildWater();
  EXPECT_TRUE(empty->samples.empty());
  EXPECT_EQ(empty->rainGeometry, nullptr);
  EXPECT_TRUE(empty->pipeModel().GetBounds().IsEmpty());
  // Pattern 2 is neither rain nor sheet. It is still sampled with the sheet's spacing, 4 samples
  // on 10 inches, but BuildWater makes no geometry of either sort from them.
  WaterCurtain* odd = NewCurtain({{0, 0, 0}, {10, 0, 0}}, false, 2);
  ASSERT_NE(odd, nullptr);
  odd->BuildWater();
  EXPECT_EQ(odd->samples.size(), 4u);
  EXPECT_EQ(odd->rainGeometry, nullptr);
  EXPECT_EQ(odd->sheet, nullptr);
  WaterCurtain* dry = NewCurtain({{0, 0, 0}, {10, 0, 0}}, false);
  ASSERT_NE(dry, nullptr);
  // Zero spacing must give no samples, not a division by zero or an endless row of streams.
  dry->spacing = 0.0f;
  dry->Update();
  dry->BuildWater();
  EXPECT_TRUE(dry->samples.empty());
  EXPECT_EQ(dry->rainGeometry, nullptr);
}

TEST_F(WaterCurtainTest, RowsSetTheirFieldsAndProductDoesNotRebuild) {
  WaterCurtain* curtain = NewCurtain({{0, 0, 0}, {48, 0, 0}}, false);
  ASSERT_NE(curtain, nullptr);
  curtain->Update();
  // The dirty bits are cleared first, so whatever is set afterwards comes from the SetProp calls
  // below.
  curtain->ClearDirtyBits(~0u);
  curtain->SetProp(WaterCurtain::kProductRow, "  Rain 4  ", nullptr);
  EXPECT_EQ(curtain->product, "Rain 4");
  EXPECT_EQ(curtain->GetDirtyBits(), 0u);
  // A typed value is held to the same minimum of 1 as one from a file, and this row does mark the
  // curtain dirty.
  curtain->SetProp(WaterCurtain::kSpacingRow, "0.01", nullptr);
  EXPECT_FLOAT_EQ(curtain->spacing, 1.0f);
  EXPECT_NE(curtain->GetDirtyBits(), 0u);
  curtain->SetProp(WaterCurtain::kClosedRow, "1", nullptr);
  std::string value;
  curtain->GetProp(WaterCurtain::kClosedRow, value, nullptr);
  EXPECT_EQ(value, "1");
  // The row counts red in the lowest byte and the field in the third, so 255 becomes 0x00FF0000
  // and is turned back on reading.
  curtain->SetProp(WaterCurtain::kColorRow, "255", nullptr);
  EXPECT_EQ(curtain->color, 0x00FF0000u);
  curtain->GetProp(WaterCurtain::kColorRow, value, nullptr);
  EXPECT_EQ(value, "255");
}

TEST_F(WaterCurtainTest, TheToolMakesACurtainFromTwoPointsOrMore) {
  AddWaterCurtainTool tool;
  EXPECT_EQ(tool.GetCommandId(), 1610);
  EXPECT_EQ(tool.GetObjectTypeId(), WaterCurtain::TypeId);
  std::vector<Prop>& settings = tool.GetDefaultProps();
  EXPECT_GE(FindPropIndex(settings, WaterCurtain::kHeightRow), 0);
  EXPECT_EQ(tool.GetPointType(), 1);
}

}  // namespace
}  // namespace caldrix::test
