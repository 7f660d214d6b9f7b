/*
 * Checks Edging objects end to end: points go in, and the tests read back the built model's
 * bounds, the saved bytes or the property values. The fixture's helpers create an edging in the
 * object table, rebuild it before measuring, and pass it through an in-memory stream for saving
 * and loading. The ground comes from a height source shared by the whole program, so a test that
 * sets one relies on the teardown to clear it.
 */
#include "walls/edging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/surfaceheight.h"
#include "materials/familyfixture.h"
#include "models/model.h"
#include "objects/objecttable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

// Ground that rises 1 inch per 10 along x.
class EdgingSlope : public SurfaceHeightSource {
 public:
  // Ignores z and the mask and reports a hit everywhere, so x = 20 gives 2 and x = 100 gives 10.
  bool PickSurfaceHeight(float x, float /*z*/, uint32_t /*mask*/, float* height) const override {
    *height = x / 10.0f;
    return true;
  }
};

class EdgingTest : public FamilyTest<RegisterWalls> {
 protected:
  void TearDown() override {
    // A test's height source is a local that is already gone here. Clearing the pointer first
    // keeps the base teardown from reaching a dead object.
    SetSurfaceHeightSource(nullptr);
    FamilyTest::TearDown();
  }
  // Gives each point a zero in the list that goes with the points. A failed creation is recorded
  // but does not stop the test, so callers assert on the returned pointer before using it.
  Edging* NewEdging(const std::vector<Point3>& points, bool closed = false) {
    auto* edging = dynamic_cast<Edging*>(table.CreateObject(Edging::TypeId));
    EXPECT_NE(edging, nullptr);
    if (edging) edging->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), closed);
    return edging;
  }
  // The bounds come from the built model, so changes to fields or rows show up after the Update
  // here.
  static Box3 Built(Edging& edging) {
    edging.Update();
    return edging.model().GetBounds();
  }
  static std::string Saved(Edging& edging) {
    DynMemStream stream;
    {
      // The inner scope destroys the writer before the bytes are copied out, so nothing it does on
      // destruction is missed.
      PersistStream persist(&stream, PersistStream::kWrite);
      edging.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  static void Load(Edging& edging, const std::string& bytes) {
    DynMemStream stream;
    stream.Write(bytes.data(), bytes.size());
    // Writing leaves the position at the end. Without the rewind, Load would find nothing to read.
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    edging.Load(persist);
  }
  // Takes hand-written lines instead of saved bytes, so a test can leave keys out.
  static void LoadLines(Edging& edging, const std::vector<std::string>& lines) {
    DynMemStream stream;
    for (const std::string& line : lines) stream.WriteLine(line);
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    edging.Load(persist);
  }
};

TEST_F(EdgingTest, NewEdgingIsFourWideAndEightHighOnTheLeftOfTheLine) {
  Edging* edging = NewEdging({{0, 0, 0}, {100, 0, 0}});
  ASSERT_NE(edging, nullptr);
  EXPECT_FLOAT_EQ(edging->width, 4.0f);
  const Box3 box = Built(*edging);
  // The line runs along +x: the wall stands towards (-dz, 0, dx) = +z.
  EXPECT_NEAR(box.minZ, 0.0f, 1e-3f);
  EXPECT_NEAR(box.maxZ, 4.0f, 1e-3f);
  EXPECT_NEAR(box.minY, 0.0f, 1e-3f);
  EXPECT_NEAR(box.maxY, 8.0f, 1e-3f);
  EXPECT_NEAR(edging->GetTopHeight(), 8.0f, 1e-3f);
  EXPECT_FALSE(edging->footprint.empty());

  // Switching sides mirrors the wall across the line: z from 0 to 4 becomes -4 to 0, at the same
  // width.
  edging->SetProp(Edging::kSwitchSidesRow, "1", nullptr);
  const Box3 switched = Built(*edging);
  EXPECT_NEAR(switched.minZ, -4.0f, 1e-3f);
  EXPECT_NEAR(switched.maxZ, 0.0f, 1e-3f);
}

TEST_F(EdgingTest, TheBottomLiesAtTheLowestGroundUnderItsPoints) {
  EdgingSlope slope;
  SetSurfaceHeightSource(&slope);
  // The ground is 2 under x = 20 and 10 under x = 100. The lower value becomes the base, and the
  // higher one sets the top at 18.
  Edging* edging = NewEdging({{20, 0, 0}, {100, 0, 0}});
  ASSERT_NE(edging, nullptr);
  const Box3 box = Built(*edging);
  EXPECT_NEAR(edging->base, 2.0f, 1e-3f);
  EXPECT_NEAR(box.minY, 2.0f, 1e-3f);
  // Each point stands 8 above the ground under it.
  EXPECT_NEAR(box.maxY, 10.0f + 8.0f, 1e-3f);
}

TEST_F(EdgingTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Edging* edging = NewEdging({{0, 0, 0}, {100, 0, 0}, {100, 0, 80}}, true);
  ASSERT_NE(edging, nullptr);
  edging->width = 6.5f;
  edging->switchSides = true;
  const std::string first = Saved(*edging);
  // The copy starts open, with other points and an unchanged width, so the values checked below
  // must come from the loaded bytes.
  Edging* copy = NewEdging({{0, 0, 0}, {1, 0, 0}});
  ASSERT_NE(copy, nullptr);
  Load(*copy, first);
  EXPECT_FLOAT_EQ(copy->width, 6.5f);
  EXPECT_TRUE(copy->switchSides);
  EXPECT_TRUE(copy->IsClosed());
  EXPECT_EQ(Saved(*copy), first);
}

TEST_F(EdgingTest, MissingKeysTakeTheFileDefaults) {
  Edging* edging = NewEdging({{0, 0, 0}, {100, 0, 0}});
  ASSERT_NE(edging, nullptr);
  // Both fields leave their defaults first, which tells a load that resets missing keys from one
  // that leaves the old values alone.
  edging->width = 9.0f;
  edging->switchSides = true;
  LoadLines(*edging, {"Version=101", "NumCurves=0"});
  EXPECT_FLOAT_EQ(edging->width, 4.0f);
  EXPECT_FALSE(edging->switchSides);
}

TEST_F(EdgingTest, TooThinOrTooShortBuildsNoWall) {
  Edging* thin = NewEdging({{0, 0, 0}, {100, 0, 0}});
  ASSERT_NE(thin, nullptr);
  thin->SetProp(Edging::kWidthRow, "0.001", nullptr);
  EXPECT_TRUE(Built(*thin).IsEmpty());
  EXPECT_TRUE(thin->footprint.empty());
  // A single point makes no segment, so there is no length to build along.
  Edging* point = NewEdging({{0, 0, 0}});
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(Built(*point).IsEmpty());
}

TEST_F(EdgingTest, ClosedRowOpensAndClosesWithoutMovingPoints) {
  Edging* edging = NewEdging({{0, 0, 0}, {100, 0, 0}, {100, 0, 80}}, true);
  ASSERT_NE(edging, nullptr);
  // Counted after the outline was closed, so a change in either direction shows whether opening or
  // closing adds or drops a point.
  const size_t points = edging->outline.curves[0]->points.size();
  edging->SetProp(Edging::kClosedRow, "0", nullptr);
  EXPECT_FALSE(edging->IsClosed());
  EXPECT_EQ(edging->outline.curves[0]->points.size(), points);
  edging->SetProp(Edging::kClosedRow, "1", nullptr);
  EXPECT_TRUE(edging->IsClosed());
  // Mirroring switches sides of open edgings only.
  Matrix mirror;
  mirror.ScaleXYZ(-1, 1, 1);
  edging->TransformShape(mirror);
  EXPECT_FALSE(edging->switchSides);
  // The same mirror is applied twice, first closed and then open, so the changed result comes from
  // the outline being open.
  edging->SetProp(Edging::kClosedRow, "0", nullptr);
  edging->TransformShape(mirror);
  EXPECT_TRUE(edging->switchSides);
}

TEST_F(EdgingTest, TakenOutlinesGetEightInchesUnlessTheyAreEdgings) {
  Shape source;
  source.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {50, 0, 0}}, {0, 0}, false);
  auto* edging = dynamic_cast<Edging*>(table.CreateObject(Edging::TypeId));
  ASSERT_NE(edging, nullptr);
  edging->TakeShape(source, kRetWallTypeId, {});
  // The source type is not an edging, so the height slot is filled with 8 for each point.
  for (const CurvePoint& p : edging->outline.curves[0]->points)
    EXPECT_FLOAT_EQ(p.data[Edging::kHeightSlot], 8.0f);
  Edging* other = NewEdging({{0, 0, 0}, {50, 0, 0}});
  ASSERT_NE(other, nullptr);
  other->SetProp(Edging::kPointHeightRow, "12", nullptr);
  // The same edging takes a second outline, this time from an edging, and the 12 stored in its
  // points replaces the earlier 8.
  edging->TakeShape(other->outline, Edging::TypeId, {});
  for (const CurvePoint& p : edging->outline.curves[0]->points)
    EXPECT_FLOAT_EQ(p.data[Edging::kHeightSlot], 12.0f);
}

}  // namespace
}  // namespace caldrix::test
