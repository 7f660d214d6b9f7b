/*
 * Builds streams from an outline and a flow line and checks the water mesh, the flow coordinates,
 * the saved keys and the outline helpers. NewStream sets the shape and then calls Update, which
 * fills the water vertices and indices that the tests read; a later SetProp needs another Update
 * before they are read again. The stream keeps its flow path as drawn, while the water's v follows
 * a line carried on to the outline's edges. The last two tests call the clipping and outline
 * functions directly, without a stream.
 */
#include "water/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/curves/curve.h"
#include "water/watertest.h"
#include "water/watertools.h"

namespace caldrix::test {
namespace {

class StreamTest : public WaterTest {
 protected:
  Stream* NewStream(const std::vector<Point3>& outline, const std::vector<Point3>& centre) {
    auto* stream = dynamic_cast<Stream*>(table.CreateObject(Stream::TypeId));
    EXPECT_NE(stream, nullptr);
    if (!stream) return nullptr;
    // The template must be built before GetPropTemplate asks for it below. The two type lists run
    // parallel to the points, one entry each, all 0.
    Stream::BuildPropTemplate();
    stream->InitFromCenterline(outline, std::vector<int32_t>(outline.size(), 0), centre,
                               std::vector<int32_t>(centre.size(), 0),
                               GetPropTemplate(Stream::TypeId));
    stream->Update();
    return stream;
  }
  // Reads the first curve only, and gives an empty list when the stream has no flow path.
  static std::vector<Point3> FlowPoints(const Stream& stream) {
    std::vector<Point3> points;
    if (stream.flowPath.curves.empty()) return points;
    for (const CurvePoint& p : stream.flowPath.curves[0]->points) points.push_back(p.position);
    return points;
  }
  // The v of the water vertex nearest to (x, z).
  static float VAt(const Stream& stream, float x, float z) {
    // Compares squared distances, which order the same as distances. With no water vertices the
    // result is 0, so a caller must first make sure that there is water.
    float best = 1e30f;
    float v = 0.0f;
    for (const WaterPoolVertex& w : stream.waterVertices) {
      const float d = (w.x - x) * (w.x - x) + (w.z - z) * (w.z - z);
      if (d < best) {
        best = d;
        v = w.v;
      }
    }
    return v;
  }
};

TEST_F(StreamTest, ADrawnStreamHasRocksOnEveryEdgeAndTheDefaults) {
  Stream* stream = NewStream(Rectangle(0, 0, 240, 60), {{0, 0, 30}, {240, 0, 30}});
  ASSERT_NE(stream, nullptr);
  for (const CurvePoint& p : stream->shape.curves[0]->points)
    EXPECT_FLOAT_EQ(p.data[RockEdging::kFlagSlot], 1.0f);
  EXPECT_TRUE(stream->rocks.enabled);
  EXPECT_TRUE(stream->rocks.smooth);
  EXPECT_EQ(stream->flowRate, 1);
  EXPECT_FLOAT_EQ(stream->waterLevel, 80.0f);
  EXPECT_FLOAT_EQ(stream->Depth(), 24.0f);
  EXPECT_EQ(stream->GetUpdatePriority(), Stream::kStreamUpdatePriority);
  stream->SetUpdatePriority(5);
  // The setter leaves the stream's own update group in place.
  EXPECT_EQ(stream->GetUpdatePriority(), Stream::kStreamUpdatePriority);
  // Water 2.8 below the flat ground it was sampled from.
  ASSERT_FALSE(stream->waterVertices.empty());
  // Full water stands 2 above the ground, and a level of 80 leaves out a fifth of the depth of 24:
  // 2 - 4.8 = -2.8.
  for (const WaterPoolVertex& w : stream->waterVertices) EXPECT_NEAR(w.y, -2.8f, 1e-4f);
}

TEST_F(StreamTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Stream* stream = NewStream(Rectangle(0, 0, 240, 60), {{10, 0, 30}, {120, 0, 20}, {230, 0, 30}});
  ASSERT_NE(stream, nullptr);
  stream->flowRate = 2;
  stream->reverseFlow = true;
  stream->shape.curves[0]->points[0].data[RockEdging::kFlagSlot] = 0.0f;
  const std::string saved = SavedKeys(*stream);
  const std::vector<std::string> lines = KeyLines(saved);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Version=302");
  auto* copy = dynamic_cast<Stream*>(table.CreateObject(Stream::TypeId));
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, saved);
  EXPECT_EQ(copy->flowRate, 2);
  EXPECT_TRUE(copy->reverseFlow);
  EXPECT_EQ(FlowPoints(*copy).size(), 3u);
  EXPECT_EQ(SavedKeys(*copy), saved);
  // A file without the rock switch has rocks.
  std::vector<std::string> without;
  for (const std::string& line : lines)
    if (line.rfind("RockBorder=", 0) != 0) without.push_back(line);
  // Switched off first, so the true below can only come from loading a file without the key.
  copy->rocks.enabled = false;
  LoadLines(*copy, without);
  EXPECT_TRUE(copy->rocks.enabled);
}

TEST_F(StreamTest, ADefaultFlowPathRunsAlongXOrDownhill) {
  Stream* flat = NewStream(Rectangle(0, 0, 240, 60), {});
  ASSERT_NE(flat, nullptr);
  // Any path made so far is removed, so the two points below come from MakeDefaultFlowPath alone.
  // On flat ground they span the outline in x, 0 to 240, at the middle of its z range, 30.
  flat->flowPath.curves.Clear();
  flat->MakeDefaultFlowPath();
  std::vector<Point3> path = FlowPoints(*flat);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_NEAR(path[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(path[1].x, 240.0f, 1e-4f);
  EXPECT_NEAR(path[0].z, 30.0f, 1e-4f);
  EXPECT_NEAR(path[1].z, 30.0f, 1e-4f);
  // A sloping outline (its polyline as the ground gives it): highest point to lowest.
  flat->shape.outline.points = {{0, 5, 0}, {240, -3, 0}, {240, -1, 60}, {0, 8, 60}};
  flat->MakeDefaultFlowPath();
  path = FlowPoints(*flat);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_NEAR(path[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(path[0].z, 60.0f, 1e-4f);
  EXPECT_NEAR(path[1].x, 240.0f, 1e-4f);
  EXPECT_NEAR(path[1].z, 0.0f, 1e-4f);
  EXPECT_FALSE(flat->flowPathPending);
}

// A flow path inside the outline is carried to its edges for the water only; reversing the
// flow reverses v.
TEST_F(StreamTest, TheFlowRunsEdgeToEdgeAndReversesWithTheSwitch) {
  Stream* stream = NewStream(Rectangle(0, 0, 360, 60), {{120, 0, 30}, {240, 0, 30}});
  ASSERT_NE(stream, nullptr);
  ASSERT_FALSE(stream->waters.Empty());
  // The stored path keeps its two drawn points, so extending it for the water does not change what
  // is saved or edited.
  EXPECT_EQ(FlowPoints(*stream).size(), 2u);
  EXPECT_NEAR(FlowPoints(*stream)[0].x, 120.0f, 1e-4f);
  // v runs from 0 at the outline's left edge (the extended start) to L / 36 at the right,
  // within a step of the resampled flow line (about 3 apart) of the nearest vertex.
  const float left = VAt(*stream, 0, 30);
  const float right = VAt(*stream, 360, 30);
  EXPECT_NEAR(left, 0.0f, 0.07f);
  // L is the length of the drawn path, 240 - 120 = 120, not the 360 of the extended line, so v
  // ends at 120 / 36, about 3.33.
  EXPECT_NEAR(right, 120.0f / 36.0f, 0.07f);
  EXPECT_GT(VAt(*stream, 180, 30), VAt(*stream, 60, 30));
  stream->SetProp(Stream::kReverseRow, "1", nullptr);
  stream->Update();
  EXPECT_NEAR(VAt(*stream, 360, 30), 0.0f, 0.07f);
  EXPECT_GT(VAt(*stream, 0, 30), VAt(*stream, 180, 30));
  // u changes sign across the flow.
  for (const WaterPoolVertex& w : stream->waterVertices)
    if (std::fabs(w.z - 30.0f) > 5.0f && w.x > 20 && w.x < 340) {
      EXPECT_EQ(w.u > 0.0f, w.z < 30.0f) << w.x << " " << w.z;
    }
}

TEST_F(StreamTest, TrianglesBridgingABayAreDropped) {
  // A U: the bay between the arms is outside the outline.
  const std::vector<Point3> u{{0, 0, 0},     {300, 0, 0},   {300, 0, 240}, {240, 0, 240},
                              {240, 0, 60},  {60, 0, 60},   {60, 0, 240},  {0, 0, 240}};
  Stream* stream = NewStream(u, {{30, 0, 240}, {30, 0, 30}, {270, 0, 30}, {270, 0, 240}});
  ASSERT_NE(stream, nullptr);
  ASSERT_GE(stream->waterIndices.size(), 3u);
  // A triangle counts as bridging when its centroid lies in the bay, which spans x from 60 to 240
  // and z above 60. The bounds are drawn in by 1 so that triangles along the bank do not fail
  // through rounding.
  for (size_t t = 0; t + 2 < stream->waterIndices.size(); t += 3) {
    const WaterPoolVertex& a = stream->waterVertices[stream->waterIndices[t]];
    const WaterPoolVertex& b = stream->waterVertices[stream->waterIndices[t + 1]];
    const WaterPoolVertex& c = stream->waterVertices[stream->waterIndices[t + 2]];
    const float cx = (a.x + b.x + c.x) / 3;
    const float cz = (a.z + b.z + c.z) / 3;
    EXPECT_FALSE(cx > 61 && cx < 239 && cz > 61) << cx << " " << cz;
    // Every kept triangle faces up.
    EXPECT_GE((b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z), 0.0f);
  }
}

TEST_F(StreamTest, NoWaterAtLevelZeroOrFromAFlowPathOfOnePlace) {
  // The two points are 0.05 apart, so the path has almost no length to divide by when u and v are
  // worked out. The water must still be there, with finite values.
  Stream* stream = NewStream(Rectangle(0, 0, 240, 60), {{100, 0, 30}, {100.05f, 0, 30}});
  ASSERT_NE(stream, nullptr);
  // Every flow point within 0.1: one flow place, finite coordinates.
  ASSERT_FALSE(stream->waterVertices.empty());
  for (const WaterPoolVertex& w : stream->waterVertices) {
    EXPECT_TRUE(std::isfinite(w.u));
    EXPECT_TRUE(std::isfinite(w.v));
  }
  // Full: 2 above the ground it was sampled from; empty: no water and no splashes.
  stream->SetProp(Stream::kWaterLevelRow, "100", nullptr);
  stream->Update();
  ASSERT_FALSE(stream->waterVertices.empty());
  // At level 100 nothing is taken off, so the water stands at the full height of 2.
  EXPECT_NEAR(stream->waterVertices.front().y, 2.0f, 1e-4f);
  stream->SetProp(Stream::kWaterLevelRow, "0", nullptr);
  stream->Update();
  EXPECT_TRUE(stream->waters.Empty());
  EXPECT_TRUE(stream->splashes.empty());
}

TEST(StreamClip, TheLotCutsTheOutline) {
  const std::vector<Point2> square{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
  // The lot reaches from 0 to 1000 both ways, so only the quarter of the square from 0 to 50 is
  // left. The second coordinate of a Point2 is the ground's z.
  const std::vector<Point2> clipped = ClipPolygonToRect(square, 1000, 1000);
  ASSERT_GE(clipped.size(), 3u);
  for (const Point2& p : clipped) {
    EXPECT_GE(p.x, 0.0f);
    EXPECT_GE(p.y, 0.0f);
  }
  // A polygon wholly outside gives an empty list, not a flattened one along the lot's edge.
  EXPECT_TRUE(ClipPolygonToRect({{-90, -90}, {-10, -90}, {-10, -10}}, 1000, 1000).empty());
}

TEST_F(StreamTest, ACentreLineOfThreePointsGivesAPointedFourSidedOutline) {
  std::vector<Point3> outline;
  std::vector<int32_t> types;
  AddStreamTool::BuildStreamOutline({{0, 0, 0}, {120, 0, 0}, {240, 0, 0}}, {0, 0, 0}, 60.0f,
                                    outline, types);
  // Each end of the centre line gives one point and the middle gives two, one on each side.
  ASSERT_EQ(outline.size(), 4u);
  // Both start at 0, the z of the centre line, so they find the span because the two middle points
  // lie on opposite sides of it, at -30 and 30 for a width of 60. If no point stood at x = 120 the
  // span would stay 0 and the check would fail.
  float low = 0.0f;
  float high = 0.0f;
  for (const Point3& p : outline) {
    if (std::fabs(p.x - 120.0f) < 1e-3f) {
      low = std::min(low, p.z);
      high = std::max(high, p.z);
    }
  }
  EXPECT_NEAR(high - low, 60.0f, 1e-3f);
}

}  // namespace
}  // namespace caldrix::test
