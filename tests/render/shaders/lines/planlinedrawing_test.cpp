/*
 * Checks plan line drawing at three levels. The shape tests call the builder functions directly,
 * collect the points or vertex batches these hand to a callback or return, and compare them with
 * figures worked out by hand. The device tests then issue draw calls and count the items waiting
 * in each shader's queue. Last, one scene with real line textures is rendered and compared with a
 * stored picture. The selection count is program-wide state that decides whether frames appear, so
 * the device tests set it before drawing and reset it afterwards.
 */
#include "render/shaders/lines/planlinedrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/shaders/interface/overlayshaders.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/textures/texture.h"
#include "render/viewtest.h"

namespace caldrix {
namespace {

using Strip = std::vector<ScreenLineVertex>;

// Every batch of a wide line, in order.
std::vector<Strip> Bands(const std::vector<Point2>& points, float width, bool closed) {
  std::vector<Strip> batches;
  // Each callback becomes its own copied vector, so the number of batches and their contents can
  // both be checked once the builder has returned.
  BuildScreenWideStrip(
      points.data(), points.size(), width, closed,
      [&](const ScreenLineVertex* v, size_t n) { batches.emplace_back(v, v + n); });
  return batches;
}

// Positions and the distance along the line come from arithmetic and get a tolerance; the across
// value is compared exactly, as the tests expect just 0 on one edge and 1 on the other.
void ExpectVertex(const ScreenLineVertex& v, float x, float y, float across, float along) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_EQ(v.v, across);
  EXPECT_NEAR(v.u, along, 1e-4f);
}

TEST(PlanLineShapes, RectanglesSnapToPixelCentres) {
  struct RectCase {
    Box2 in;
    Box2 snapped;
  };
  // Each edge becomes floor(value) + 0.5, so 3.7 gives 3.5 and 8.2 gives 8.5. The -0.5 edge tells
  // floor from truncation: floor gives -1 + 0.5 = -0.5, while truncation would give 0.5. Halves
  // are exact in a float, so the comparisons need no tolerance.
  const RectCase cases[] = {
      {{3.7f, 8.2f, 13.7f, 18.2f}, {3.5f, 8.5f, 13.5f, 18.5f}},
      {{0.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 1.5f, 1.5f}},
      {{-0.5f, -2.0f, 5.999f, 4.5f}, {-0.5f, -1.5f, 5.5f, 4.5f}},
  };
  for (const RectCase& c : cases) {
    const Box2 s = SnapRectToPixelCentres(c.in);
    EXPECT_EQ(s.minX, c.snapped.minX);
    EXPECT_EQ(s.minY, c.snapped.minY);
    EXPECT_EQ(s.maxX, c.snapped.maxX);
    EXPECT_EQ(s.maxY, c.snapped.maxY);
  }
  // The rubber band keeps a drag of no size visible as a 4-pixel square.
  Box2 band;
  ASSERT_TRUE(RubberBandRect({50, 50, 50, 50}, band));
  EXPECT_EQ(band.minX, 48.5f);
  EXPECT_EQ(band.maxX, 52.5f);
  EXPECT_EQ(band.minY, 48.5f);
  EXPECT_EQ(band.maxY, 52.5f);
  // Each axis is widened by itself. The x axis keeps its 30 pixels, but y from 20 to 21 is too
  // thin and becomes 2 pixels either side of the snapped minimum: 20.5 - 2 = 18.5 and 20.5 + 2 =
  // 22.5.
  ASSERT_TRUE(RubberBandRect({10, 20, 40, 21}, band));
  EXPECT_EQ(band.minX, 10.5f);
  EXPECT_EQ(band.maxX, 40.5f);
  EXPECT_EQ(band.minY, 18.5f);
  EXPECT_EQ(band.maxY, 22.5f);
  // One inverted axis is enough for a refusal: here x runs from 10 to 5, below y runs from 20 to
  // 19. Zero size is different and is widened, as above.
  EXPECT_FALSE(RubberBandRect({10, 20, 5, 30}, band)) << "inverted";
  EXPECT_FALSE(RubberBandRect({10, 20, 15, 19}, band)) << "inverted";
}

TEST(PlanLineShapes, TheSelectionFrameMarksItsCornersAndGrowsOutward) {
  const Box2 r{10.5f, 20.5f, 70.5f, 50.5f};
  // The rectangle is 60 by 30, so a sixth is 10 along x and 5 along y. That puts vertex 1 at 10.5
  // + 10 = 20.5 and vertex 4, just past the second corner, at 20.5 + 5 = 25.5.
  std::array<FrameVertex, 13> frame = BuildSelectionFrame(r);
  int corners = 0;
  for (const FrameVertex& v : frame) corners += v.corner == 1.0f ? 1 : 0;
  EXPECT_EQ(corners, 5) << "four corners and the closing vertex";
  EXPECT_EQ(frame[1].x, 20.5f);  // a sixth of the width in from the corner
  EXPECT_EQ(frame[4].y, 25.5f);
  EXPECT_EQ(frame[12].y, 19.5f) << "the strip closes a pixel above the first corner";
  // Growing moves each checked vertex one pixel away from the rectangle. Vertex 1 lies on the top
  // side, so its y drops to 19.5 while its x stays; a corner such as vertex 6 moves on both axes.
  // The closing vertex keeps its extra pixel, going from 19.5 to 18.5.
  GrowSelectionFrame(frame, r);
  EXPECT_EQ(frame[0].x, 9.5f);
  EXPECT_EQ(frame[0].y, 19.5f);
  EXPECT_EQ(frame[1].x, 20.5f);
  EXPECT_EQ(frame[1].y, 19.5f);
  EXPECT_EQ(frame[6].x, 71.5f);
  EXPECT_EQ(frame[6].y, 51.5f);
  EXPECT_EQ(frame[10].x, 9.5f);
  EXPECT_EQ(frame[12].y, 18.5f);
}

TEST(PlanLineShapes, BandsEndSquareAndMitreTheirCorners) {
  // An open two-point line: square ends at both points, u from 0 to the length.
  std::vector<Strip> b = Bands({{10, 10}, {40, 10}}, 4, false);
  ASSERT_EQ(b.size(), 1u);
  // Vertices come in pairs, across 0 and then across 1, with half the width on each side: y is 10
  // + 2 and 10 - 2.
  ASSERT_EQ(b[0].size(), 4u);
  ExpectVertex(b[0][0], 10, 12, 0, 0);
  ExpectVertex(b[0][1], 10, 8, 1, 0);
  ExpectVertex(b[0][2], 40, 12, 0, 30);
  ExpectVertex(b[0][3], 40, 8, 1, 30);

  // A right-angle turn: each miter point twice, with u ± h at the joint.
  b = Bands({{0, 0}, {20, 0}, {20, 20}}, 4, false);
  ASSERT_EQ(b.size(), 1u);
  ASSERT_EQ(b[0].size(), 8u);
  ExpectVertex(b[0][2], 18, 2, 0, 18);  // inner miter point
  ExpectVertex(b[0][3], 22, -2, 1, 22);
  // The joint's pair is repeated because each segment measures u along its own direction. The
  // inner point (18, 2) is 2 short of the corner on the first segment, 20 - 2 = 18, but 2 past it
  // on the second, 20 + 2 = 22. One shared pair could not hold both values.
  ExpectVertex(b[0][4], 18, 2, 0, 22);
  ExpectVertex(b[0][5], 22, -2, 1, 18);
  ExpectVertex(b[0][7], 22, 20, 1, 40);
  // The same turn the other way round mirrors it.
  b = Bands({{0, 0}, {20, 0}, {20, -20}}, 4, false);
  ASSERT_EQ(b[0].size(), 8u);
  // Now the inner miter point is on the across 1 edge, so the outer point comes first in the pair
  // and carries the larger u.
  ExpectVertex(b[0][2], 22, 2, 0, 22);
  ExpectVertex(b[0][3], 18, -2, 1, 18);

  // A turn of up to 10 degrees adds two vertices along the incoming normal.
  const float dy = 20.0f * std::tan(8.0f * 3.14159265f / 180.0f);
  // The turn is 8 degrees, under the limit: dy is 20 × 0.1405, about 2.81. With no miter the pair
  // sits straight above and below the point, and two vertices per point make six.
  b = Bands({{0, 0}, {20, 0}, {40, dy}}, 4, false);
  ASSERT_EQ(b[0].size(), 6u);
  ExpectVertex(b[0][2], 20, 2, 0, 20);
  ExpectVertex(b[0][3], 20, -2, 1, 20);

  // A reversal cuts the outer side off 8 px along each segment instead of a long spike.
  b = Bands({{0, 0}, {20, 0}, {0, 1}}, 4, false);
  ASSERT_EQ(b[0].size(), 12u);
  float farthest = 0.0f;
  for (const ScreenLineVertex& v : b[0]) farthest = std::max(farthest, v.x);
  // The bound is the point's x of 20, the 8 px cut, half the width, and 0.1 to spare. Uncut, the
  // miter would reach about 2 / sin(1.43°) = 80 px beyond the point.
  EXPECT_LT(farthest, 20.0f + 8.0f + 2.1f);
  EXPECT_NEAR(b[0][5].u - b[0][4].u, 8.0f, 1e-4f);
}

TEST(PlanLineShapes, ClosedBandsReturnToTheirStart) {
  const std::vector<Strip> b = Bands({{0, 0}, {0, 30}, {30, 30}, {30, 0}}, 2, true);
  ASSERT_EQ(b.size(), 1u);
  // Every corner of a closed band is a joint of four vertices, the first one included, so four
  // corners and the repeat make 20.
  ASSERT_EQ(b[0].size(), 20u) << "the first corner is repeated at the end";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b[0][static_cast<size_t>(16 + i)].x, b[0][static_cast<size_t>(i)].x);
    EXPECT_EQ(b[0][static_cast<size_t>(16 + i)].y, b[0][static_cast<size_t>(i)].y);
  }
  // Positions return to the start but u keeps counting: four sides of 30 give 120, so the last
  // segment is not mapped backwards to 0.
  EXPECT_NEAR(b[0][19].u - b[0][3].u, 120.0f, 1e-3f) << "the perimeter";
}

TEST(PlanLineShapes, BadAndLongBandsAreThinnedAndBatched) {
  EXPECT_TRUE(Bands({}, 4, false).empty());
  EXPECT_TRUE(Bands({{5, 5}}, 4, true).empty());
  // Thinning leaves a single point here, and a band needs two. In the next case only the middle
  // point is dropped, and the two left give four vertices.
  EXPECT_TRUE(Bands({{5, 5}, {5.05f, 5.02f}, {5.01f, 4.95f}}, 4, false).empty())
      << "all within 0.1 px";
  EXPECT_EQ(Bands({{0, 0}, {0.05f, 0}, {10, 0}}, 4, false)[0].size(), 4u);

  // 300 points with gentle turns: two batches, the second beginning where the first ended.
  std::vector<Point2> gentle;
  // Steps of 0.01 radians turn about 0.57 degrees, so every point takes just two vertices, 600 in
  // all. Points lie about 2 px apart, too far to be thinned out.
  for (int i = 0; i < 300; ++i) {
    const float a = static_cast<float>(i) * 0.01f;
    gentle.push_back({200.0f * std::cos(a), 200.0f * std::sin(a)});
  }
  std::vector<Strip> b = Bands(gentle, 3, false);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_LE(b[0].size(), kLineBatchVertices);
  // The second batch repeats the last pair of the first, so those two vertices are taken off the
  // sum. Position and u must both match, or the band would show a gap or a jump in its pattern.
  EXPECT_EQ(b[0].size() + b[1].size() - 2, 600u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(b[1][k].x, b[0][b[0].size() - 2 + k].x);
    EXPECT_EQ(b[1][k].u, b[0][b[0].size() - 2 + k].u);
  }

  // A million sharp zig-zag points: no batch is ever over its limit.
  std::vector<Point2> zigzag;
  for (int i = 0; i < 1000000; ++i)
    zigzag.push_back({static_cast<float>(i % 1000), static_cast<float>((i % 2) * 50)});
  size_t batches = 0;
  size_t largest = 0;
  // Only the count and the largest size are kept, so the vertices of a million points are never
  // stored.
  BuildScreenWideStrip(zigzag.data(), zigzag.size(), 2, true,
                       [&](const ScreenLineVertex*, size_t n) {
                         ++batches;
                         largest = std::max(largest, n);
                       });
  EXPECT_GT(batches, 4000u);
  EXPECT_LE(largest, kLineBatchVertices);
}

TEST(PlanLineShapes, LineStripsSplitIntoOverlappingBatches) {
  struct StripCase {
    size_t points;
    bool closed;
    std::vector<size_t> batches;
  };
  // A batch holds up to 500 points and begins with the last point of the one before. Closing 1000
  // points makes 1001: 500, then 499 new ones, then 2 new ones, which with the shared points gives
  // 500, 500, 3. A lone point gives nothing, even when closed.
  const StripCase cases[] = {
      {1000, true, {500, 500, 3}},
      {1000, false, {500, 500, 2}},
      {499, true, {500}},
      {2, false, {2}},
      {1, true, {}},
      {0, false, {}},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << (c.closed ? " closed" : " open"));
    std::vector<Point3> points;
    for (size_t i = 0; i < c.points; ++i) points.push_back({static_cast<float>(i), 0, 0});
    std::vector<std::vector<Point3>> batches;
    BuildLineStripBatches(points.data(), points.size(), c.closed,
                          [&](const Point3* v, size_t n) { batches.emplace_back(v, v + n); });
    ASSERT_EQ(batches.size(), c.batches.size());
    for (size_t i = 0; i < batches.size(); ++i) {
      EXPECT_EQ(batches[i].size(), c.batches[i]);
      if (i > 0) {
        EXPECT_EQ(batches[i].front(), batches[i - 1].back()) << "continuous";
      }
    }
    if (c.closed && !batches.empty()) {
      EXPECT_EQ(batches.back().back(), points.front());
    }
  }
}

// Clip space is world space here: the view volume is x, y in -1..1 and z in 0..1 (w = 1), over
// a 200 × 100 viewport.
TEST(PlanLineShapes, WorldLinesAreClippedToTheViewVolume) {
  const ViewRect view{0, 0, 200, 100};
  const Matrix identity;
  std::vector<std::pair<std::vector<Point2>, bool>> pieces;
  auto run = [&](const std::vector<Point3>& points, bool closed) {
    pieces.clear();
    ProjectWidePolyline(points.data(), points.size(), closed, identity, view,
                        [&](const Point2* p, size_t n, bool c) {
                          pieces.emplace_back(std::vector<Point2>(p, p + n), c);
                        });
  };
  run({{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0.5f}}, true);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(pieces[0].second);
  // x maps as (-0.5 + 1) / 2 × 200 = 50. Pixel y runs downwards, so a clip y of 0.5 gives (1 -
  // 0.5) / 2 × 100 = 25.
  EXPECT_EQ(pieces[0].first[0], (Point2{50, 50}));
  EXPECT_EQ(pieces[0].first[2], (Point2{150, 25}));

  run({{-0.5f, 0, -1}, {0.5f, 0, -2}}, false);
  EXPECT_TRUE(pieces.empty()) << "behind the eye";

  // Leaving by the left edge: drawn up to the clipped edge point.
  run({{0.5f, 0, 0.5f}, {0, 0, 0.5f}, {-3, 0, 0.5f}}, false);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].first.size(), 3u);
  EXPECT_NEAR(pieces[0].first[2].x, 0.0f, 1e-3f);
  EXPECT_FALSE(pieces[0].second);

  // Entering, leaving and entering again: separate pieces from the clipped entry points.
  run({{-3, 0, 0.5f}, {0, 0, 0.5f}, {0.5f, 0, 0.5f}, {3, 0, 0.5f}, {0.5f, 0.5f, 0.5f}}, false);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[0].first.front().x, 0.0f, 1e-3f);
  EXPECT_NEAR(pieces[0].first.back().x, 200.0f, 1e-3f);
  EXPECT_NEAR(pieces[1].first.front().x, 200.0f, 1e-3f);
  EXPECT_EQ(pieces[1].first.back(), (Point2{150, 25}));
}

TEST(PlanLineShapes, ArrowsAndMarkersArePlacedOnTheirPoints) {
  // A direction arrow along +x: the tip on the target, the shaft back to the start.
  const std::vector<Point3> arrow = BuildDirectionArrow({0, 5, 0}, {100, 5, 0}, 2.0f);
  ASSERT_GE(arrow.size(), 7u);
  float minX = 1e9f, maxX = -1e9f, maxZ = 0.0f;
  for (const Point3& p : arrow) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    maxZ = std::max(maxZ, std::fabs(p.z));
    EXPECT_NEAR(p.y, 5.0f, 1e-3f) << "flat at the points' height";
  }
  EXPECT_NEAR(maxX, 100.0f, 1e-3f);
  EXPECT_NEAR(minX, 0.0f, 1e-3f);
  EXPECT_NEAR(maxZ, 10.0f, 1e-3f) << "the head is 5 × scale to each side";
  // A short arrow keeps a shaft of 20 × scale.
  const std::vector<Point3> shortArrow = BuildDirectionArrow({0, 0, 0}, {0, 0, 5}, 1.0f);
  float minZ = 1e9f;
  for (const Point3& p : shortArrow) minZ = std::min(minZ, p.z);
  EXPECT_NEAR(minZ, -15.0f, 1e-3f);

  // An arrowhead at the origin towards +z in the plan: tip at length × ratio.
  const std::array<Point3, 3> head = BuildArrowHead({0, 0, 0}, {0, 0, 40}, 0.5f, 0.25f, nullptr);
  EXPECT_NEAR(head[1].z, 10.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(head[0].x - head[2].x), 5.0f, 1e-4f);
  EXPECT_NEAR(head[0].z, 0.0f, 1e-4f);

  // A level marker pointing up has its apex on the point and its base below.
  const LevelMarkerShape up = BuildLevelMarker({10, 20, 30}, 8, 6, true, {0, 0, 1});
  EXPECT_EQ(up.triangle[1], (Point3{10, 20, 30}));
  EXPECT_NEAR(up.triangle[0].y, 14.0f, 1e-4f);
  EXPECT_NEAR(up.tick[0].y, 20.0f, 1e-4f);
  const float tickLength = std::hypot(up.tick[1].x - up.tick[0].x, up.tick[1].z - up.tick[0].z);
  EXPECT_NEAR(tickLength, 4.0f, 1e-4f);
  const LevelMarkerShape down = BuildLevelMarker({10, 20, 30}, 8, 6, false, {0, 0, 1});
  EXPECT_NEAR(down.triangle[2].y, 26.0f, 1e-4f);
}

// ---- Through the device ------------------------------------------------------------------------

class PlanLineDrawingTest : public test::ShaderViewTest {
 protected:
  void TearDown() override {
    // The count outlives the fixture, so it is put back to 0 to keep it from deciding what a later
    // test draws.
    SetDrawSelectionCount(0);
    ShaderViewTest::TearDown();
  }
  // Counts items that wait in the queue; nothing has to be drawn for these checks. T must be the
  // shader type at that table index.
  template <class T>
  static size_t Queued(int index) {
    return Entry<T>(index).Queue().Count();
  }
};

TEST_F(PlanLineDrawingTest, FramesGoToTheirShaders) {
  const Box2 rect{10, 10, 20, 20};
  SetDrawSelectionCount(1);
  DrawSelectionRect(rect, false);
  EXPECT_EQ(Queued<LineUIShader>(71), 0u) << "a lone selected object gets no frame";
  DrawSelectionRect({30, 10, 20, 20}, true);
  EXPECT_EQ(Queued<SelLineShader>(70), 0u) << "inverted";
  SetDrawSelectionCount(2);
  DrawSelectionRect(rect, false);
  EXPECT_EQ(Queued<LineUIShader>(71), 2u) << "white, then the grey frame outside it";
  DrawSelectionRect(rect, true);
  DrawRubberBandRect({50, 50, 50, 50});
  // One item is from the selection rectangle drawn with true, the other from the rubber band,
  // which shares this shader.
  EXPECT_EQ(Queued<SelLineShader>(70), 2u);

  std::vector<Point3> ring;
  for (int i = 0; i < 1000; ++i) ring.push_back({static_cast<float>(i % 50), 0, 0});
  DrawPolyline(ring, true, 0xFF00FF00u);
  // The closed ring of 1000 points splits into batches of 500, 500 and 3, and each batch is queued
  // as one item.
  EXPECT_EQ(Queued<LineStripShader>(69), 3u);
  DrawArrowHead({0, 0, 0}, {0, 0, 40}, {0.5f, 0.25f}, 0xFFFFFFFFu);
  DrawLevelMarker({0, 0, 0}, {8, 6}, true, 0xFFFFFFFFu);
  // The arrowhead and the level marker's triangle add one polygon each.
  EXPECT_EQ(Queued<PolyUIShader>(67), 2u);
  EXPECT_EQ(Queued<LineStripShader>(69), 4u) << "the level marker's tick";
}

// The plan with the data library's line pictures: a selection frame, a rubber band, wide
// lines of every line style, an arrow, an arrowhead and a level marker.
class PlanLineGoldenTest : public PlanLineDrawingTest {
 protected:
  void SetUp() override {
    PlanLineDrawingTest::SetUp();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    files_ = std::make_unique<SuperFileMgr>();
    // The setters get plain pointers while the fixture keeps ownership, so both objects must stay
    // alive until teardown clears those pointers.
    SetSuperFileMgr(files_.get());
    registries_ = std::make_unique<ResourceRegistries>();
    SetResourceRegistries(registries_.get());
  }
  void TearDown() override {
    // Teardown runs backwards through the setup. Textures and materials are let go while the
    // registries and file manager still exist, and each global pointer is cleared before its
    // object is destroyed, so none is left dangling.
    ReleaseDefaultTextures();
    MaterialInfoTableOfProgram().Clear();
    SetResourceRegistries(nullptr);
    registries_.reset();
    SetSuperFileMgr(nullptr);
    files_.reset();
    platform::SetProgramFolder({});
    PlanLineDrawingTest::TearDown();
  }

  std::unique_ptr<SuperFileMgr> files_;
  std::unique_ptr<ResourceRegistries> registries_;
};

TEST_F(PlanLineGoldenTest, GoldenPlanLines) {
  const char* dashes[5] = {"data\\ui\\linetype_solid.dds", "data\\ui\\linetype_dot.dds",
                           "data\\ui\\linetype_dash.dds", "data\\ui\\linetype_dotdash.dds",
                           "data\\ui\\linetype_dotdotdash.dds"};
  // The lowest byte is red: 0xFF2060C0 is red 0xC0, green 0x60, blue 0x20, opaque.
  const uint32_t colours[5] = {0xFF2060C0u, 0xFF20A040u, 0xFF2020D0u, 0xFFC06020u, 0xFF802080u};
  const float grey[4] = {0.55f, 0.55f, 0.55f, 1};
  // Two selected objects are needed, since the frame drawn with false below is skipped for a lone
  // one.
  SetDrawSelectionCount(2);
  Render(
      [&] {
        for (int i = 0; i < 5; ++i) {
          // Lines start at z 80, 62, 44, 26 and 8. Each spans from z - 4 to z + 8, which leaves 6
          // units between neighbours.
          const float z = 80.0f - 18.0f * static_cast<float>(i);
          DrawWidePolyline({{-85, 0, z}, {-40, 0, z + 8}, {0, 0, z - 4}, {30, 0, z + 4}}, 4.0f,
                           GetTexture(dashes[i], 0), false, colours[i]);
        }
        // Rectangles are given in pixels, unlike the world points of the lines around them. The
        // fractions exercise the snapping: 8.3 becomes 8.5 and 110.9 becomes 110.5.
        DrawSelectionRect({8.3f, 80.6f, 40.2f, 110.9f}, false);
        DrawSelectionRect({50.5f, 82.5f, 70.5f, 100.5f}, true);
        DrawRubberBandRect({80.2f, 60.7f, 120.4f, 120.1f});
        DrawSelectionPolyline({{40, 0, 90}, {90, 0, 90}, {90, 0, 40}}, false, false, 0, 0);
        DrawDirectionArrow({45, 0, -20}, {90, 0, 20}, 1.5f, 0xFF00FFFFu);
        DrawArrowHead({40, 0, -90}, {40, 0, -40}, {0.4f, 0.6f}, 0xFF0000FFu);
        DrawLevelMarker({-60, 0, -60}, {60, 30}, true, 0xFFFFFF00u);
      },
      grey);
  EXPECT_TRUE(platform::testkit::ExpectGolden(
      ReadScene(), std::string(CALDRIX_SOURCE_DIR) + "/tests/render/data/planlines_golden.png", 2,
      0.005));
}

}  // namespace
}  // namespace caldrix
