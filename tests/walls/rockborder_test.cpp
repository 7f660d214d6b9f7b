/*
 * Checks how a rock border lays its stones, moves vertically and saves its keys, and which object
 * types the edge tool accepts. The fixture supplies small box models in place of real stones, so
 * heights and depths can be worked out by hand. NewBorder hands these models to a border, Built
 * runs Update and returns the bounds, and Vertices stands for the number of stones laid.
 */
#include "walls/rockborder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "materials/material.h"
#include "mesh/rockborder.h"
#include "mesh/testmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "walls/registertypes.h"
#include "walls/rockbordertoggletool.h"

namespace caldrix::test {
namespace {

// Rows of stones for a stone size of 12: two rough boxes 5 high, one smoother box 8 high.
class RockBorderTest : public FamilyTest<RegisterWalls> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    // The two rough stones stand side by side along x, from 0 to 10 and from 10 to 20, and are 6
    // deep about z = 0.
    rough_.AddPart("rock1").meshes.push_back(Stone(0, 10, 5));
    rough_.AddPart("rock2").meshes.push_back(Stone(10, 20, 5));
    smooth_.AddPart("rock1").meshes.push_back(Stone(0, 12, 8));
    // The provider holds bare pointers under the paths that a border asks for, so rough_ and
    // smooth_ have to live as long as rows_ is in use.
    rows_.models[std::string(kRockBorderRoughModel)] = &rough_;
    rows_.models[std::string(kRockBorderSmoothModel)] = &smooth_;
  }
  std::unique_ptr<Mesh> Stone(float from, float to, float height) {
    return BoxMesh({from, 0, -3, to, height, 3}, std::make_shared<Material>());
  }
  RockBorder* NewBorder(const std::vector<Point3>& points, bool closed = false) {
    auto* border = dynamic_cast<RockBorder*>(table.CreateObject(RockBorder::TypeId));
    EXPECT_NE(border, nullptr);
    if (!border) return nullptr;
    // Set before InitFromPoints and Update, so that the stones come from the test models.
    border->models = &rows_;
    border->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), closed);
    return border;
  }
  // Update runs first because the bounds are those of the built model; Vertices does not rebuild
  // and counts what the last Update left.
  static Box3 Built(RockBorder& border) {
    border.Update();
    return border.model().GetBounds();
  }
  static size_t Vertices(RockBorder& border) {
    std::vector<Mesh*> meshes;
    border.model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    size_t count = 0;
    for (const Mesh* mesh : meshes) count += static_cast<size_t>(mesh->VertexCount());
    return count;
  }
  static std::string Saved(RockBorder& border) {
    DynMemStream stream;
    {
      PersistStream persist(&stream, PersistStream::kWrite);
      border.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  static void LoadLines(RockBorder& border, const std::vector<std::string>& lines) {
    DynMemStream stream;
    for (const std::string& line : lines) stream.WriteLine(line);
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    border.Load(persist);
  }

  TestModel rough_;
  TestModel smooth_;
  TestModels rows_;
};

TEST_F(RockBorderTest, TheToolsBordersStartSmoothAtSize21) {
  RockBorder* border = NewBorder({{0, 0, 0}, {200, 0, 0}});
  ASSERT_NE(border, nullptr);
  EXPECT_FLOAT_EQ(border->size, 21.0f);
  EXPECT_TRUE(border->smooth);
  EXPECT_FLOAT_EQ(border->elevation, 0.0f);
}

TEST_F(RockBorderTest, TheRowScalesWithTheStoneSizeAndExchangesWithSmooth) {
  RockBorder* border = NewBorder({{0, 0, 0}, {200, 0, 0}});
  ASSERT_NE(border, nullptr);
  // New borders start smooth, so the rough row is chosen first. Sizes scale from 12: at 12 the
  // boxes keep their height of 5, at 24 they become 10 high and 12 deep, and the smooth box grows
  // from 8 to 16.
  border->SetProp(RockBorder::kSmoothRow, "0", nullptr);
  border->SetProp(RockBorder::kSizeRow, "12", nullptr);
  EXPECT_NEAR(Built(*border).maxY, 5.0f, 1e-3f);
  border->SetProp(RockBorder::kSizeRow, "24", nullptr);
  const Box3 twice = Built(*border);
  EXPECT_NEAR(twice.maxY, 10.0f, 1e-3f);
  EXPECT_NEAR(twice.maxZ - twice.minZ, 12.0f, 1e-2f);
  EXPECT_GT(border->rockVolume, 0.0f);
  const size_t stones = Vertices(*border);
  EXPECT_EQ(Vertices(*border), stones) << "a rebuild lays the same stones";
  // Update runs again here with nothing changed, and the vertex count has to stay the same, so the
  // choice of stones must be repeatable.
  Built(*border);
  EXPECT_EQ(Vertices(*border), stones);
  border->SetProp(RockBorder::kSmoothRow, "1", nullptr);
  EXPECT_NEAR(Built(*border).maxY, 16.0f, 1e-3f);
  border->elevation = 10.0f;
  EXPECT_NEAR(Built(*border).minY, 10.0f, 1e-3f);
}

TEST_F(RockBorderTest, AClosedBorderLinesItsClosingEdgeToo) {
  RockBorder* open = NewBorder({{0, 0, 0}, {120, 0, 0}, {120, 0, 120}, {0, 0, 120}});
  RockBorder* closed = NewBorder({{0, 0, 0}, {120, 0, 0}, {120, 0, 120}, {0, 0, 120}}, true);
  ASSERT_TRUE(open && closed);
  Built(*open);
  Built(*closed);
  // The closed border has four edges of 120 to line and the open one three, so stones and volume
  // both grow.
  EXPECT_GT(Vertices(*closed), Vertices(*open));
  EXPECT_GT(closed->rockVolume, open->rockVolume);
}

TEST_F(RockBorderTest, VerticalMovesChangeTheElevation) {
  struct Case {
    float start, delta;
    bool snap, absolute;
    float expected;
  };
  // 10 - 20 stops at 0 unless absolute is set, which allows -10. With snap, 3 and -3 are pulled to
  // 0, while -7 is far enough away to stay. The last case is held at kMaxElevation.
  const Case cases[] = {
      {10, 5, false, false, 15},
      {10, -20, false, false, 0},
      {10, -20, false, true, -10},
      {10, -7, true, false, 0},
      {10, -13, true, true, 0},
      {10, -17, true, true, -7},
      {0, 5000, false, false, RockBorder::kMaxElevation},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(RockBorder::MovedElevation(c.start, c.delta, c.snap, c.absolute), c.expected)
        << c.start << " by " << c.delta;
}

TEST_F(RockBorderTest, KeysSaveLoadAndSaveAgainByteForByte) {
  RockBorder* border = NewBorder({{0, 0, 0}, {100, 0, 0}, {100, 0, 60}}, true);
  ASSERT_NE(border, nullptr);
  border->size = 18.5f;
  border->elevation = 3.0f;
  const std::string first = Saved(*border);
  // The copy begins open and with two other points, so the points and the closed flag must come
  // from the loaded keys.
  RockBorder* copy = NewBorder({{0, 0, 0}, {1, 0, 0}});
  ASSERT_NE(copy, nullptr);
  DynMemStream stream;
  stream.Write(first.data(), first.size());
  stream.Seek(0);
  {
    PersistStream persist(&stream, PersistStream::kRead);
    copy->Load(persist);
  }
  EXPECT_FLOAT_EQ(copy->size, 18.5f);
  EXPECT_TRUE(copy->smooth);
  EXPECT_TRUE(copy->IsClosed());
  EXPECT_EQ(Saved(*copy), first);
  // A file without a size keeps 0: the builder lays its smallest stones.
  LoadLines(*copy, {"RockFileVersion=100", "NumCurves=0"});
  // The copy still held 18.5 and smooth from the load before, so these lines show that Load resets
  // values whose keys are absent.
  EXPECT_FLOAT_EQ(copy->size, 0.0f);
  EXPECT_FALSE(copy->smooth);
}

TEST_F(RockBorderTest, TheEdgeToolWorksOnPondsAndStreamsOnly) {
  RockBorderTool tool;
  EXPECT_TRUE(tool.AcceptsType(kPondTypeId));
  EXPECT_TRUE(tool.AcceptsType(kStreamTypeId));
  EXPECT_FALSE(tool.AcceptsType(RockBorder::TypeId));
  EXPECT_FALSE(tool.AcceptsType(kRegionTypeId));
}

}  // namespace
}  // namespace caldrix::test
