#include "hardscape/stoneedging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "hardscape/hardscapefixture.h"
#include "hardscape/stonemodels.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"

namespace caldrix::test {
namespace {

class StoneEdgingTest : public HardscapeTest {
 protected:
  StoneEdging* MakeEdging(const std::vector<Point3>& points, bool closed = false) {
    auto* edging = dynamic_cast<StoneEdging*>(table.CreateObject(StoneEdging::TypeId));
    StoneEdging::BuildPropTemplate();
    edging->InitFromToolPoints(points, std::vector<int32_t>(points.size(), 0), closed,
                               GetPropTemplate(StoneEdging::TypeId));
    return edging;
  }
  static Box3 Built(StoneEdging& edging) {
    edging.Update();
    return edging.model().GetBounds();
  }
  static std::string Saved(StoneEdging& edging) {
    return Written([&](PersistStream& s) { edging.Save(s); });
  }

  StoneModelCache cache;
};

void ExpectNear(const Point3& a, const Point3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

const std::vector<Point3> kStraightEdging = {{0, 0, 0}, {100, 0, 0}};

// The library stone (12 long in x, 6 high, 2 deep) is turned to run along +z from its start
// point, on the -x side of the curve; its own size becomes the edging's.
TEST_F(StoneEdgingTest, TheStoneIsTurnedToRunAlongTheCurve) {
  StoneEdging* edging = MakeEdging(kStraightEdging);
  ExpectNear(edging->naturalSize, {2, 6, 12});
  ExpectNear(edging->size, {2, 6, 12});
  EXPECT_EQ(edging->overlap, 0.0f);
  edging->Update();
  EXPECT_NEAR(edging->stoneBox.minZ, 0.0f, 1e-4f);
  EXPECT_NEAR(edging->stoneBox.maxZ, 12.0f, 1e-4f);
  EXPECT_NEAR(edging->stoneBox.minX, -2.0f, 1e-4f);
  EXPECT_NEAR(edging->stoneBox.maxX, 0.0f, 1e-4f);
  EXPECT_NEAR(edging->stoneBox.minY, 0.0f, 1e-4f);
  EXPECT_FALSE(edging->protrudes);
}

// Stones step by the sized length minus the overlap plus 0.05 (at least 1) along a curve of
// length 100; trimming cuts the last one at the end of the curve.
TEST_F(StoneEdgingTest, StonesStepAlongTheCurveAndTheLastIsTrimmed) {
  struct Case {
    float overlap;
    bool trim;
    int stones;
    float reach;  // the built edging's far end along x
  } cases[] = {
      {0.0f, true, 9, 100.0f},   // 0, 12.05 ... 96.4: the last cut at 100
      {0.0f, false, 9, 108.4f},  // untrimmed it reaches past the end
      {6.0f, true, 17, 100.0f},  // steps of 6.05
      // An overlap above the length: steps of 1; the stone at 99 would lose more than nine
      // tenths of its length and is left out.
      {40.0f, true, 99, 100.0f},
  };
  for (const Case& c : cases) {
    StoneEdging* edging = MakeEdging(kStraightEdging);
    edging->overlap = c.overlap;
    edging->trim = c.trim;
    const Box3 box = Built(*edging);
    EXPECT_EQ(edging->stoneCount, c.stones) << c.overlap << " " << c.trim;
    EXPECT_NEAR(box.maxX, c.reach, 1e-3f) << c.overlap << " " << c.trim;
    EXPECT_NEAR(box.minX, 0.0f, 1e-3f);
    EXPECT_NEAR(edging->length, 100.0f, 1e-3f);
  }
}

// A trimmed stone is closed where it was cut: its faces across the curve at the cut add up to
// the stone's cross-section.
TEST_F(StoneEdgingTest, ACutStoneIsClosedAtTheCut) {
  StoneEdging* edging = MakeEdging({{0, 0, 0}, {18, 0, 0}});
  Built(*edging);
  ASSERT_EQ(edging->stoneCount, 2);
  std::vector<Mesh*> meshes;
  edging->model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  double facingEnd = 0.0;
  for (const Mesh* mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
      const Point3& a = g.vertices[g.indices[t]].position;
      const Point3 n = Cross(g.vertices[g.indices[t + 1]].position - a,
                             g.vertices[g.indices[t + 2]].position - a);
      if (n.x > 1e-6f && std::fabs(a.x - 18.0f) < 1e-3f) facingEnd += n.x / 2.0;
    }
  }
  // The second stone runs from 12.05 to the end at 18: its cut face is 6 high and 2 deep.
  EXPECT_NEAR(facingEnd, 12.0, 1e-3);
}

// A closed rectangle is laid in four runs from corner to corner; a stone that would be cut by
// more than nine tenths of its length is left out.
TEST_F(StoneEdgingTest, AClosedRectangleIsLaidCornerToCorner) {
  StoneEdging* edging = MakeEdging({{0, 0, 0}, {0, 0, 96}, {120, 0, 96}, {120, 0, 0}}, true);
  std::vector<std::vector<Point3>> runs;
  edging->Update();
  edging->SplitIntoRuns(runs);
  ASSERT_EQ(runs.size(), 4u);
  for (const auto& run : runs) EXPECT_EQ(run.size(), 2u);
  EXPECT_NEAR(edging->length, 432.0f, 1e-3f);
  // 96 takes 8 stones (the ninth would start at 96.4), 120 takes 10 (120.5 is past the end).
  EXPECT_EQ(edging->stoneCount, 2 * 8 + 2 * 10);
}

// Rows stand one sized height plus 0.05 above each other; every second row starts half a
// stone back and its first stone is cut by half.
TEST_F(StoneEdgingTest, StackedRowsAreOffsetByHalfAStone) {
  StoneEdging* edging = MakeEdging({{0, 0, 0}, {48, 0, 0}});
  edging->numRows = 3;
  edging->offsetRows = true;
  const Box3 box = Built(*edging);
  EXPECT_NEAR(box.maxY, 3 * 6.0f + 2 * 0.05f, 1e-3f);
  EXPECT_NEAR(box.minX, 0.0f, 1e-3f);
  // Rows 1 and 3: 4 stones (0, 12.05, 24.1, 36.15); row 2 from -6: 5 stones, the first cut.
  EXPECT_EQ(edging->stoneCount, 4 + 5 + 4);
}

// Switching sides walks the curve from its other end: the stones of a curve drawn along +z
// move from its -x side to its +x side.
TEST_F(StoneEdgingTest, SwitchSidesPutsTheStonesOnTheOtherSide) {
  StoneEdging* edging = MakeEdging({{0, 0, 0}, {0, 0, 60}});
  Box3 box = Built(*edging);
  EXPECT_NEAR(box.minX, -2.0f, 1e-3f);
  EXPECT_NEAR(box.maxX, 0.0f, 1e-3f);
  edging->switchSides = true;
  box = Built(*edging);
  EXPECT_NEAR(box.minX, 0.0f, 1e-3f);
  EXPECT_NEAR(box.maxX, 2.0f, 1e-3f);
}

TEST_F(StoneEdgingTest, SavesLoadsAndSavesAgainTheSameBytes) {
  StoneEdging* edging = MakeEdging({{0, 0, 0}, {50, 0, 20}, {90, 0, 0}});
  edging->size = {3, 7.5f, 14};
  edging->overlap = 1.25f;
  edging->elevation = 2;
  edging->placement = StoneEdging::kPitch;
  edging->numRows = 2;
  edging->switchSides = true;
  edging->trim = false;
  edging->scaleEvenly = false;
  const std::string first = Saved(*edging);
  std::string keys = first;
  std::erase(keys, '\0');
  EXPECT_NE(keys.find("StoneFileVersion=100\r\nModel=data\\stoneedging\\Scalloped2.cxm\r\n"
                      "Size=3,7.5,14\r\nOverlap=1.25\r\nElevation=2\r\nScaleEvenly=0\r\n"
                      "SwitchSides=1\r\nPlacement=2\r\nTrim=0\r\nOffsetRows=1\r\nNumRows=2\r\n"),
            std::string::npos)
      << keys;
  auto* copy = dynamic_cast<StoneEdging*>(table.CreateObject(StoneEdging::TypeId));
  ReadFrom(first, [&](PersistStream& s) { copy->Load(s); });
  ExpectNear(copy->size, {3, 7.5f, 14});
  EXPECT_EQ(copy->overlap, 1.25f);
  EXPECT_EQ(copy->numRows, 2);
  EXPECT_EQ(Saved(*copy), first);
}

// Zero sizes, rows and NaNs in a file would divide the layout or multiply it without end:
// they load within the rows' limits and the edging builds at once.
TEST_F(StoneEdgingTest, BadValuesInAFileLoadWithinTheRowsLimits) {
  StoneEdging* source = MakeEdging(kStraightEdging);
  std::string text = Saved(*source);
  std::erase(text, '\0');
  auto replace = [&text](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace("Size=2,6,12", "Size=0,nan,1e30");
  replace("NumRows=1", "NumRows=0");
  replace("Overlap=0", "Overlap=-1e9");
  replace("Placement=3", "Placement=99");
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  auto* copy = dynamic_cast<StoneEdging*>(table.CreateObject(StoneEdging::TypeId));
  ReadLines(lines, [&](PersistStream& s) { copy->Load(s); });
  EXPECT_EQ(copy->numRows, 1);
  EXPECT_EQ(copy->overlap, -36.0f);
  EXPECT_EQ(copy->placement, StoneEdging::kFollow);
  for (float v : {copy->size.x, copy->size.y, copy->size.z}) {
    EXPECT_GE(v, 1.0f);
    EXPECT_LE(v, 60.0f);
  }
  copy->Update();
  EXPECT_GT(copy->stoneCount, 0);
}

// Undo of a size change with even scaling gives back all three sizes.
TEST_F(StoneEdgingTest, EvenScalingKeepsProportionsAndUndoesWhole) {
  StoneEdging* edging = MakeEdging(kStraightEdging);
  ASSERT_TRUE(edging->scaleEvenly);
  std::string before;
  PropExtra undo;
  edging->GetProp(StoneEdging::kWidthRow, before, &undo);
  edging->SetProp(StoneEdging::kWidthRow, "4", nullptr);
  ExpectNear(edging->size, {4, 12, 24});
  // Height 60 at most: a width of 30 would make it 90 high.
  edging->SetProp(StoneEdging::kWidthRow, "30", nullptr);
  ExpectNear(edging->size, {10, 30, 60});
  edging->SetProp(StoneEdging::kWidthRow, before, &undo);
  ExpectNear(edging->size, {2, 6, 12});
}

TEST_F(StoneEdgingTest, MirroringFlipsTheSideOfOpenEdgingsOnly) {
  Matrix mirror;
  mirror.ScaleXYZ(-1, 1, 1);
  StoneEdging* open = MakeEdging(kStraightEdging);
  open->TransformShape(mirror);
  EXPECT_TRUE(open->switchSides);
  StoneEdging* closed = MakeEdging({{0, 0, 0}, {0, 0, 50}, {50, 0, 50}}, true);
  closed->TransformShape(mirror);
  EXPECT_FALSE(closed->switchSides);
}

TEST_F(StoneEdgingTest, ChangingTheModelTakesItsOwnSize) {
  StoneModelCache::AddStone("data\\stoneedging\\tall.cxm", {0, 0, 0}, {20, 10, 4});
  StoneEdging* edging = MakeEdging(kStraightEdging);
  edging->SetProp(StoneEdging::kWidthRow, "3", nullptr);
  std::string before;
  PropExtra undo;
  edging->GetProp(StoneEdging::kModelRow, before, &undo);
  edging->SetProp(StoneEdging::kModelRow, "data\\stoneedging\\tall.cxm", nullptr);
  EXPECT_EQ(edging->GetModelPath(), "data\\stoneedging\\tall.cxm");
  ExpectNear(edging->size, {4, 10, 20});
  edging->SetProp(StoneEdging::kModelRow, before, &undo);
  EXPECT_EQ(edging->GetModelPath(), "data\\stoneedging\\Scalloped2.cxm");
  ExpectNear(edging->size, {3, 9, 18});
}

// The tool's edging takes its stone's own size, not the size another edging was given.
TEST_F(StoneEdgingTest, TheToolsEdgingTakesTheModelsOwnSize) {
  StoneEdging* first = MakeEdging(kStraightEdging);
  const Point3 own = first->size;
  first->SetProp(StoneEdging::kWidthRow, "5", nullptr);
  first->SetProp(StoneEdging::kLengthRow, "30", nullptr);
  StoneEdging* second = MakeEdging(kStraightEdging);
  ExpectNear(second->size, own);
}

}  // namespace
}  // namespace caldrix::test
