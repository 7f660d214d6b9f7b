/*
 * Checks a retaining wall's defaults, its saved text, the meshes it builds and the way it cuts and
 * follows terrain. Saved text makes a round trip through the fixture: Saved turns the stream into
 * plain ASCII, Without and Replaced edit single lines, and LoadLines feeds the result to a wall.
 * Mesh tests call Update and then read the model. Cut tests run the steps themselves, and the
 * order matters: BuildPath, UpdateBounds, then the cut outline, or the cut cells followed by
 * PrepareCut and ApplyCut on a grid.
 */
#include "walls/retwall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/polylines/polylinemeasure.h"
#include "materials/familyfixture.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"
#include "terrain/terraingrid.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

class RetWallTest : public FamilyTest<RegisterWalls> {
 protected:
  // Returns null after recording the failure, because gtest's ASSERT macros cannot be used in a
  // function that returns a value. Callers therefore assert on the result before they use it.
  RetWall* NewWall(const std::vector<Point3>& points, bool closed = false) {
    auto* wall = dynamic_cast<RetWall*>(table.CreateObject(RetWall::TypeId));
    EXPECT_NE(wall, nullptr);
    if (!wall) return nullptr;
    // InitFromPoints gets one zero for each point, so the two lists have the same length.
    wall->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), closed, {});
    return wall;
  }
  static std::string Saved(RetWall& wall) {
    DynMemStream stream;
    {
      // The inner scope ends the PersistStream before the bytes are read.
      PersistStream persist(&stream, PersistStream::kWrite);
      wall.Save(persist);
    }
    // The stream's lines are UTF-16LE; the wall writes ASCII only.
    std::string text;
    // Dropping the zero bytes leaves one char per ASCII character, so the helpers below can search
    // and edit plain text.
    for (const auto byte : stream.bytes())
      if (byte != 0) text.push_back(static_cast<char>(byte));
    return text;
  }
  // Splits the text at newlines and writes it line by line. The last line may lack its newline,
  // and an empty text writes nothing.
  static void LoadLines(RetWall& wall, const std::string& text) {
    DynMemStream stream;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      // A carriage return left by the split is removed, so it does not reach WriteLine as part of
      // the value.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      stream.WriteLine(line);
      start = end + 1;
    }
    // Writing leaves the stream at its end, so it is rewound before the wall reads it.
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    wall.Load(persist);
  }
  // The keys of a saved text in order.
  static std::vector<std::string> Keys(const std::string& text) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      const size_t eq = line.find('=');
      // Lines without '=' are skipped. Repeated keys are kept, which the count of "Enabled" relies
      // on.
      if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
      start = end + 1;
    }
    return keys;
  }
  // Leaves out each line that starts with one of the keys, wherever it occurs, and copies the rest
  // unchanged.
  static std::string Without(const std::string& text, const std::vector<std::string>& keys) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      // The extra 1 takes the newline along, so the kept lines join up again without further work.
      const std::string line = text.substr(start, end - start + 1);
      bool drop = false;
      // The '=' makes the match cover the whole key: "Cut" would not remove "CutDist=240".
      for (const std::string& key : keys)
        if (line.rfind(key + "=", 0) == 0) drop = true;
      if (!drop) out += line;
      start = end + 1;
    }
    return out;
  }
  // Changes the first line with this key only, and returns the text as it was if there is none.
  static std::string Replaced(const std::string& text, const std::string& key,
                              const std::string& value) {
    // The leading newline ties the match to the start of a line, so "Width" cannot match inside a
    // longer key. It also means the very first line of the text is not found.
    const size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return text;
    // The line has to end in a newline, since the rest of the text is taken from there. A carriage
    // return before it goes with the old value, which LoadLines accepts.
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + key + "=" + value + text.substr(end);
  }
};

// These defaults are not those of a file that lacks the keys: a new wall has coping type 4, coping
// height 2 and taper 0, where loading gives 0, 0 and 50.
TEST_F(RetWallTest, NewWallTakesTheCreationDefaults) {
  RetWall* wall = NewWall({{0, 0, 0}, {120, 0, 0}});
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->copingType, 4);
  EXPECT_FLOAT_EQ(wall->width, 12.0f);
  EXPECT_FLOAT_EQ(wall->copingHeight, 2.0f);
  EXPECT_FLOAT_EQ(wall->cutTaper, 0.0f);
  EXPECT_FLOAT_EQ(wall->cutDist, 240.0f);
  EXPECT_FALSE(wall->cutTerrain || wall->reverseCutDir || wall->autoWallHeight ||
               wall->switchSides || wall->stepped);
  // Height and corner are stored per point in data slots, so each point of the outline is checked.
  for (const CurvePoint& p : wall->outline.curves[0]->points) {
    EXPECT_FLOAT_EQ(p.data[RetWall::kHeightSlot], 60.0f);
    EXPECT_FLOAT_EQ(p.data[RetWall::kCornerSlot], 1.0f);
  }
}

TEST_F(RetWallTest, KeysKeepTheirOrderAndRoundTrip) {
  RetWall* wall = NewWall({{0, 0, 0}, {120, 0, 0}, {120, 0, 96}});
  ASSERT_NE(wall, nullptr);
  wall->cutAngles = {0.25f, -0.5f};
  wall->accentRows[3].enabled = true;
  wall->accentRows[3].height = 6.0f;
  const std::string first = Saved(*wall);
  const std::vector<std::string> keys = Keys(first);
  // The wall's own keys, each in its place among the others.
  const std::vector<std::string> order = {
      "Version", "ReverseCutDir",  "Elevation",   "UpdatePriority", "CutTerrain",
      "Width",   "AutoWallHeight", "SwitchSides", "NumCurves",      "CopingType",
      "Stepped", "CurAccentRow",   "Enabled",     "CopingHeight",   "CopingOverhang",
      "CutDist", "CutAngles",      "CutTaper"};
  // The search for a key starts where the last one was found. Other keys may stand between, but a
  // listed key that moved ahead of its predecessor is not found.
  size_t at = 0;
  for (const std::string& key : order) {
    const auto found = std::find(keys.begin() + static_cast<long>(at), keys.end(), key);
    ASSERT_NE(found, keys.end()) << key;
    at = static_cast<size_t>(found - keys.begin());
  }
  EXPECT_EQ(keys.back(), "CutTaper");
  // Each accent row saves its own "Enabled", whether or not it is switched on.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "Enabled"), RetWall::kAccentRowCount);

  // The copy starts from other points, so equal text shows that loading replaced its outline too.
  RetWall* copy = NewWall({{5, 0, 5}, {6, 0, 6}});
  ASSERT_NE(copy, nullptr);
  LoadLines(*copy, first);
  EXPECT_EQ(Saved(*copy), first);
  EXPECT_FLOAT_EQ(copy->cutAngles[1], -0.5f);
  EXPECT_TRUE(copy->accentRows[3].enabled);
}

TEST_F(RetWallTest, MissingKeysTakeTheFileDefaults) {
  RetWall* wall = NewWall({{0, 0, 0}, {120, 0, 0}});
  ASSERT_NE(wall, nullptr);
  const std::string text =
      Without(Saved(*wall), {"CopingType", "CopingHeight", "CutDist", "CutAngles", "CutTaper"});
  // Made without NewWall, so InitFromPoints has no part in the values checked below.
  RetWall* loaded = dynamic_cast<RetWall*>(table.CreateObject(RetWall::TypeId));
  ASSERT_NE(loaded, nullptr);
  LoadLines(*loaded, text);
  EXPECT_EQ(loaded->copingType, 0);
  EXPECT_FLOAT_EQ(loaded->copingHeight, 0.0f);
  EXPECT_FLOAT_EQ(loaded->cutDist, 240.0f);
  EXPECT_FLOAT_EQ(loaded->cutAngles[0], 0.0f);
  EXPECT_FLOAT_EQ(loaded->cutAngles[1], 0.0f);
  // A missing taper loads as 50, while a newly drawn wall has 0.
  EXPECT_FLOAT_EQ(loaded->cutTaper, 50.0f);
}

TEST_F(RetWallTest, LoadedValuesAreKeptWithinTheRowsLimits) {
  RetWall* wall = NewWall({{0, 0, 0}, {120, 0, 0}});
  ASSERT_NE(wall, nullptr);
  const std::string saved = Saved(*wall);
  struct Case {
    std::string key;
    std::string value;
    // A pointer to member lets one loop check a different field in each case.
    float RetWall::*field;
    float expected;
  };
  // Values out of range move to the nearer limit: a CutDist of 0 or -5 becomes the minimum. "nan"
  // has no nearer limit, and the taper comes back as 50, the value used when the key is missing.
  const Case cases[] = {
      {"CutDist", "0", &RetWall::cutDist, RetWall::kMinCutDist},
      {"CutDist", "-5", &RetWall::cutDist, RetWall::kMinCutDist},
      {"CutDist", "1000000000", &RetWall::cutDist, RetWall::kMaxCutDist},
      {"Width", "0.001", &RetWall::width, RetWall::kMinWidth},
      {"Elevation", "1e9", &RetWall::elevation, RetWall::kMaxElevation},
      {"CutTaper", "nan", &RetWall::cutTaper, 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + "=" + c.value);
    RetWall* loaded = dynamic_cast<RetWall*>(table.CreateObject(RetWall::TypeId));
    ASSERT_NE(loaded, nullptr);
    // Each case edits the same saved text, so only one key differs from a valid wall.
    LoadLines(*loaded, Replaced(saved, c.key, c.value));
    EXPECT_FLOAT_EQ(loaded->*c.field, c.expected);
  }
  // Point heights of a million come back at the rows' limit.
  wall->outline.SetPointData(RetWall::kHeightSlot, 1e6f, true);
  RetWall* high = dynamic_cast<RetWall*>(table.CreateObject(RetWall::TypeId));
  ASSERT_NE(high, nullptr);
  LoadLines(*high, Saved(*wall));
  EXPECT_FLOAT_EQ(high->outline.curves[0]->points[0].data[RetWall::kHeightSlot],
                  RetWall::kMaxPointHeight);
}

TEST_F(RetWallTest, UpdatePriorityStaysAmongTheTerrainModifiers) {
  RetWall* wall = NewWall({{0, 0, 0}, {120, 0, 0}});
  ASSERT_NE(wall, nullptr);
  // The number is written in decimal. Loading keeps the low 24 bits, 0x123456, and turns the top
  // byte from 0x09 into 0x04.
  LoadLines(*wall, Replaced(Saved(*wall), "UpdatePriority", std::to_string(0x09123456u)));
  EXPECT_EQ(wall->updatePriority, 0x04123456u);
}

TEST_F(RetWallTest, StraightWallBuildsItsBodyAndCoping) {
  RetWall* wall = NewWall({{0, 0, 0}, {120, 0, 0}});
  ASSERT_NE(wall, nullptr);
  wall->Update();
  std::vector<Mesh*> meshes;
  wall->model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  ASSERT_GE(meshes.size(), 2u);  // the body and the rough-cut coping
  const Box3& box = wall->model().GetBounds();
  // The top stays at the points' height of 60, so the 2 high coping is part of that height and not
  // added to it.
  EXPECT_NEAR(box.maxY, 60.0f, 1e-3f);
  EXPECT_NEAR(box.maxX - box.minX, 120.0f, 1.0f);
  EXPECT_FALSE(wall->footprint.empty());
  EXPECT_GE(wall->GetTopHeight(), 60.0f - 1e-3f);
}

TEST_F(RetWallTest, SteppedHeightsGiveOneRunPerLevel) {
  RetWall* wall = NewWall({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}});
  ASSERT_NE(wall, nullptr);
  // Coping type 0 adds no mesh, so the count below is that of the wall's runs alone.
  wall->copingType = 0;
  wall->stepped = true;
  // One height for each point: the first two stand at 60 and the last two at 40, which makes two
  // levels.
  const std::vector<float> heights{60, 60, 40, 40};
  wall->outline.SetFirstCurveDataSlot(RetWall::kHeightSlot, heights);
  wall->Update();
  std::vector<Mesh*> meshes;
  wall->model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  EXPECT_EQ(meshes.size(), 2u);
  float top60 = 0.0f, top40 = 0.0f;
  for (Mesh* mesh : meshes) {
    float top = -1e9f;
    for (const MeshVertex& v : mesh->Geometry().vertices) top = std::max(top, v.position.y);
    (top > 50.0f ? top60 : top40) = top;
  }
  EXPECT_NEAR(top60, 60.0f, 1e-3f);
  EXPECT_NEAR(top40, 40.0f, 1e-3f);
}

TEST_F(RetWallTest, CutLiesOnOneSideAndReversesOnRequest) {
  RetWall* wall = NewWall({{600, 0, 600}, {1200, 0, 600}});
  ASSERT_NE(wall, nullptr);
  wall->cutTerrain = true;
  std::vector<bool> cutsPlus;
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    wall->reverseCutDir = reverse;
    // The path and bounds are built anew for each direction, before the outline that follows from
    // them.
    wall->BuildPath(true);
    wall->UpdateBounds();
    ASSERT_TRUE(wall->BuildCutOutline());
    // The wall runs along z = 600. The probes lie 100 to either side of its middle, well within
    // the default cut distance of 240.
    const bool plus = IsPointInPolygon2D(wall->cutPolygon, {900.0f, 700.0f});
    const bool minus = IsPointInPolygon2D(wall->cutPolygon, {900.0f, 500.0f});
    EXPECT_NE(plus, minus);  // one side only
    cutsPlus.push_back(plus);
  }
  EXPECT_NE(cutsPlus[0], cutsPlus[1]);
}

TEST_F(RetWallTest, CutWeightsFallFromTheTaperToTheCutDistance) {
  RetWall* wall = NewWall({{0, 0, 0}, {1200, 0, 0}});
  ASSERT_NE(wall, nullptr);
  // The centre line is set by hand, so the weights are tested without BuildPath.
  wall->midLine = {{0, 0, 0}, {1200, 0, 0}};
  wall->cutDist = 240.0f;
  wall->cutTaper = 50.0f;
  const float cell = 6.0f;
  // One column of cells across the line at x = 600, z from 0 to 300.
  const CellRect cells{100, 0, 101, 51};
  const std::vector<float> weights = wall->ComputeCutWeights(cells, cell, cell);
  ASSERT_EQ(weights.size(), 51u);
  for (int i = 0; i <= 50; ++i) {
    const float z = static_cast<float>(i) * cell;
    SCOPED_TRACE(z);
    // A taper of 50 percent keeps the full weight for half of 240, up to z = 120. From there it
    // falls in a straight line to 0 at 240; at z = 180 it is 1 - 60 / 120 = 0.5.
    const float expected = z <= 120.0f ? 1.0f : z >= 240.0f ? 0.0f : 1.0f - (z - 120.0f) / 120.0f;
    // The centre line is sampled every 12: a cell may lie up to 6 off a sample along it.
    EXPECT_NEAR(weights[static_cast<size_t>(i)], expected, 2e-3f);
  }
  // Without a taper the full band is two cells wide.
  wall->cutTaper = 0.0f;
  const std::vector<float> narrow = wall->ComputeCutWeights(cells, cell, cell);
  // Row 2 is z = 12, the edge of the two-cell band; row 3 at z = 18 is the first below full
  // weight.
  EXPECT_NEAR(narrow[2], 1.0f, 2e-3f);
  EXPECT_LT(narrow[3], 1.0f);
}

TEST_F(RetWallTest, CutNeverRaisesTheGroundNorLeavesItsBox) {
  // The fixed seed repeats the same walls on each run, so the round in the trace is enough to find
  // a failing case again.
  std::mt19937 random(145);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    TerrainGrid grid;
    ASSERT_TRUE(grid.Rebuild(1536.0f, 1536.0f, 3));
    float* heights = grid.Heights();
    // Heights range from -60 to 60, so the ground lies both above and below the wall's elevation
    // of -30 to 30.
    for (int32_t k = 0; k < grid.VertexCount(); ++k) heights[k] = (unit(random) - 0.5f) * 120.0f;
    // A copy is needed, because `heights` points into the grid that ApplyCut changes.
    const std::vector<float> before(heights, heights + grid.VertexCount());
    std::vector<Point3> points;
    // Gives 2, 3 or 4 points, as the cast drops the fraction.
    const int count = 2 + static_cast<int>(unit(random) * 3.0f);
    for (int i = 0; i < count; ++i)
      points.push_back({300.0f + unit(random) * 900.0f, 0.0f, 300.0f + unit(random) * 900.0f});
    // Rounds 3, 7 and 11 close the outline; the others leave it open.
    RetWall* wall = NewWall(points, round % 4 == 3);
    ASSERT_NE(wall, nullptr);
    wall->cutTerrain = true;
    wall->reverseCutDir = round % 2 == 1;
    wall->elevation = (unit(random) - 0.5f) * 60.0f;
    // Distances run from 60 to 360, so a wall near 300 or 1200 can have a cut that reaches past
    // the grid's edges at 0 and 1536.
    wall->cutDist = 60.0f + unit(random) * 300.0f;
    wall->cutTaper = unit(random) * 100.0f;
    wall->BuildPath(true);
    wall->UpdateBounds();
    // The cells are chosen from the path and bounds, and must be known before the cut is prepared
    // and applied.
    wall->ComputeCutCells(grid, false);
    wall->PrepareCut(grid);
    wall->ApplyCut(grid);
    for (int32_t row = 0; row < grid.VertsZ(); ++row) {
      for (int32_t col = 0; col < grid.VertsX(); ++col) {
        const float old = before[static_cast<size_t>(grid.Index(col, row))];
        const float now = grid.Height(col, row);
        // The small allowance is for rounding only; lower ground is accepted, higher is not.
        ASSERT_LE(now, old + 1e-4f) << col << "," << row;
        // Outside the cut's cells nothing may be written, so the heights must match exactly.
        if (!wall->cutCells.Contains(col, row)) {
          ASSERT_EQ(now, old) << col << "," << row;
        }
      }
    }
  }
}

TEST_F(RetWallTest, FlatGroundKeepsTheCutSettingButCutsNothing) {
  TerrainGrid grid;
  ASSERT_TRUE(grid.Rebuild(1536.0f, 1536.0f, 3));
  RetWall* wall = NewWall({{300, 0, 600}, {900, 0, 600}});
  ASSERT_NE(wall, nullptr);
  wall->cutTerrain = true;
  wall->BuildPath(true);
  wall->UpdateBounds();
  wall->ComputeCutCells(grid, true);
  // No cells are selected, yet the wall's own setting stays on: an empty cut must not switch it
  // off.
  EXPECT_TRUE(wall->cutCells.IsEmpty());
  EXPECT_TRUE(wall->cutTerrain);
}

TEST_F(RetWallTest, CutAngleFollowsTheDraggedDirection) {
  RetWall* wall = NewWall({{0, 0, 0}, {120, 0, 0}});
  ASSERT_NE(wall, nullptr);
  // The ray's direction follows from the wall's path, so the path is built first.
  wall->BuildPath(true);
  // The start's cut continues the wall outwards (-x) until turned.
  Point3 dir = wall->GetCutRayDir(0, nullptr);
  EXPECT_NEAR(dir.x, -1.0f, 1e-5f);
  // Turns the cut at the wall's other end. The given direction has length √2 and comes back as a
  // unit vector, so x and z are both √0.5, about 0.707.
  wall->SetCutAngle(1, {1.0f, 0.0f, 1.0f}, false);
  dir = wall->GetCutRayDir(1, nullptr);
  EXPECT_NEAR(dir.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(dir.z, std::sqrt(0.5f), 1e-5f);
}

// A wall that follows the ground stands 2 above the highest ground across its whole width and
// reaches down to the lowest, on whichever side of the drawn line it stands.
TEST_F(RetWallTest, AutoHeightClearsTheHighestGroundAcrossTheWall) {
  Terrain ground{ObjectRef{}};
  Settings settings;
  settings.TerrainResIndex = 3;
  ASSERT_TRUE(ground.Rebuild(1200, 1200, settings));
  // The wall is not handed a terrain, so the one built here has to be the current one before
  // Update.
  ASSERT_EQ(Terrain::Current(), &ground);
  TerrainGrid& grid = ground.Grid();
  // A valley along the drawn line: the ground rises 0.5 per inch away from z = 600.
  for (int32_t row = 0; row <= grid.CellsZ(); ++row)
    for (int32_t col = 0; col <= grid.CellsX(); ++col)
      grid.Heights()[grid.Index(col, row)] =
          0.5f * std::fabs(static_cast<float>(row) * grid.CellSizeZ() - 600.0f);
  for (const bool switched : {false, true}) {
    RetWall* wall = NewWall({{300, 0, 600}, {900, 0, 600}});
    ASSERT_NE(wall, nullptr);
    // Without coping the model's bounds are those of the wall itself.
    wall->copingType = 0;
    wall->autoWallHeight = true;
    wall->switchSides = switched;
    wall->Update();
    // An empty line would let the loop below pass without checking anything.
    ASSERT_FALSE(wall->wallLine.empty());
    // The wall is 12 wide and stands to one side of the drawn line, so its far face is on ground
    // 0.5 * 12 = 6 high, and 2 more gives 8. Both sides give the same height, as the valley is
    // symmetric.
    for (const Point3& p : wall->wallLine) EXPECT_NEAR(p.y, 0.5f * 12.0f + 2.0f, 0.3f) << switched;
    const Box3& box = wall->model().GetBounds();
    EXPECT_NEAR(box.maxY, 8.0f, 0.3f) << switched;
    // The lowest ground under the wall is the valley floor at the drawn line, height 0.
    EXPECT_NEAR(box.minY, 0.0f, 0.3f) << switched;
  }
}

}  // namespace
}  // namespace caldrix::test
