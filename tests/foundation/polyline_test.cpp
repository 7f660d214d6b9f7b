/*
 * Exercises Polyline on small outlines whose results can be worked out by hand: cached lengths and
 * bounds, nearest-point searches, building from curves, copying, splitting into lists and merging
 * holes. Most tests fill the public fields directly through Make, so they must reset a cached
 * value themselves after changing points or closed. Where vertexInfo is filled, record i describes
 * the segment that starts at vertex i, and a sourceId of -1 marks that segment as a bridge between
 * outlines.
 */
#include "foundation/polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/curve.h"
#include "foundation/subobjectid.h"

namespace caldrix {
namespace {

// Leaves vertexInfo empty, so no segment counts as a bridge, and leaves the caches as a new
// Polyline has them.
Polyline Make(const std::vector<Point3>& points, bool closed) {
  Polyline p;
  p.points = points;
  p.closed = closed;
  return p;
}

// A closed square of corners whose points carry SubObjectIds of curve `curveIndex`.
Polyline Square(float x0, float z0, float size, int curveIndex) {
  Curve curve;
  curve.SetFromPolyline(
      {{x0, 0, z0}, {x0 + size, 0, z0}, {x0 + size, 0, z0 + size}, {x0, 0, z0 + size}});
  curve.closed = true;
  for (size_t i = 0; i < curve.points.size(); ++i) {
    // The curve index in the id is what SplitByCurve later sorts by, so an outline and its holes
    // need different indices to come apart again after a merge.
    curve.points[i].id = SubObjectId::Make(static_cast<int>(i), curveIndex);
  }
  Polyline p;
  p.BuildFromCurve(curve, 0, true);
  return p;
}

// Counts drawings alive across the whole program, so a test that reads the count relies on earlier
// ones having released theirs.
struct CountedDrawing : PolylineDrawing {
  static inline int alive = 0;
  CountedDrawing() { ++alive; }
  ~CountedDrawing() override { --alive; }
};

TEST(PolylineTest, EmptyPolyline) {
  Polyline p;
  EXPECT_EQ(p.GetLength(), 0.0f);
  EXPECT_EQ(p.length, 0.0f);  // cached
  EXPECT_EQ(p.GetPlanLength(), 0.0f);
  EXPECT_TRUE(p.GetBounds().IsEmpty());
  EXPECT_EQ(p.GetBounds(), Box3());
  // Start values that differ from the expected results, so an output left unwritten would show.
  Point3 nearest{1, 1, 1};
  int segment = 5;
  float t = 3;
  // Neighbouring floats are 1 apart at this size, so the tolerance allows a single rounding step.
  EXPECT_NEAR(p.FindNearestPoint({1, 2, 3}, &nearest, &segment, &t), 9999999.0f, 1.0f);
  EXPECT_EQ(nearest, Point3{});
  EXPECT_EQ(segment, -1);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(p.FindNearestToSegment({0, 0, 0}, {1, 0, 0}, nullptr, nullptr, nullptr), 9999999.0f);
  EXPECT_EQ(p.GetPointAtDistance(3), Point3{});
  std::vector<std::vector<Point3>> lists;
  p.SplitByCurve(lists);
  EXPECT_TRUE(lists.empty());
}

TEST(PolylineTest, BoundsGrowThinSides) {
  // A single point has no extent on any axis, so each side is widened by 0.5 both ways, while
  // exactBounds keeps the true position.
  Polyline one = Make({{4, 5, 6}}, true);
  const Box3 box = one.GetBounds();
  EXPECT_EQ(box.Min(), (Point3{3.5f, 4.5f, 5.5f}));
  EXPECT_EQ(box.Max(), (Point3{4.5f, 5.5f, 6.5f}));
  EXPECT_EQ(one.exactBounds.Min(), (Point3{4, 5, 6}));
  EXPECT_EQ(one.GetLength(), 0.0f);

  // x spans 10 and stays as it is; y spans 0 and z spans 0.5, and both are thin enough to gain 0.5
  // at each end, so z runs from -0.5 to 1.
  Polyline flat = Make({{0, 2, 0}, {10, 2, 0.5f}}, false);
  const Box3 b = flat.GetBounds();
  EXPECT_EQ(b.minX, 0.0f);
  EXPECT_EQ(b.maxX, 10.0f);
  EXPECT_EQ(b.minY, 1.5f);
  EXPECT_EQ(b.minZ, -0.5f);
  EXPECT_EQ(b.maxZ, 1.0f);
  // Cached until the owner invalidates it.
  flat.points[1].x = 20;
  EXPECT_EQ(flat.GetBounds().maxX, 10.0f);
  // Changing the height drops the cached box, so the moved point is seen at last.
  flat.SetHeight(0);
  EXPECT_EQ(flat.GetBounds().maxX, 20.0f);
}

TEST(PolylineTest, Lengths) {
  // The segments measure 5 and 10 in space, but 3 and 10 on the ground, where height is ignored.
  Polyline p = Make({{0, 0, 0}, {3, 4, 0}, {3, 4, 10}}, false);
  EXPECT_FLOAT_EQ(p.GetLength(), 15.0f);
  EXPECT_FLOAT_EQ(p.GetPlanLength(), 13.0f);
  p.closed = true;
  // -1 marks a length as not computed. Without this reset the calls below would return the open
  // lengths, as setting closed directly does not touch the caches.
  p.length = p.planLength = -1;
  EXPECT_NEAR(p.GetLength(), 15.0f + std::sqrt(9 + 16 + 100.0f), 1e-4f);
  EXPECT_NEAR(p.GetPlanLength(), 13.0f + std::sqrt(9 + 100.0f), 1e-4f);
  // SetHeight keeps the plan length.
  p.SetHeight(1);
  // The length in space depends on height and has to be measured again.
  EXPECT_EQ(p.length, -1.0f);
  EXPECT_GT(p.planLength, 0.0f);
}

TEST(PolylineTest, PointAtDistance) {
  Polyline p = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
  EXPECT_EQ(p.GetPointAtDistance(5), (Point3{5, 0, 0}));
  // A negative distance extends the first segment backwards instead of stopping at its start.
  EXPECT_EQ(p.GetPointAtDistance(-2), (Point3{-2, 0, 0}));
  // Zero-length segments are passed over.
  EXPECT_EQ(p.GetPointAtDistance(12), (Point3{10, 0, 2}));
  EXPECT_EQ(p.GetPointAtDistance(10), (Point3{10, 0, 0}));
  // Along the closing segment, and beyond the end: the last point of the list.
  const Point3 onClosing = p.GetPointAtDistance(20 + 5 * std::sqrt(2.0f));
  EXPECT_NEAR(onClosing.x, 5.0f, 1e-4f);
  EXPECT_NEAR(onClosing.z, 5.0f, 1e-4f);
  EXPECT_EQ(p.GetPointAtDistance(1000), (Point3{10, 0, 10}));
}

TEST(PolylineTest, FindNearestPoint) {
  Polyline p = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
  struct Case {
    Point3 query;
    Point3 nearest;
    int segment;
    float distance;
  };
  // A nearest point at the end of a segment is reported under the next index: corner (10, 0, 10)
  // ends segment 1 but gives 2. The distance includes height, so the first query is sqrt(3 * 3 + 2
  // * 2) away.
  const Case cases[] = {
      {{5, 3, -2}, {5, 0, 0}, 0, std::sqrt(13.0f)},
      {{10, 0, 0}, {10, 0, 0}, 1, 0},  // on vertex 1: the first segment's end wins
      {{0, 0, 0}, {0, 0, 0}, 0, 0},    // vertex 0 of a closed outline
      {{-1, 0, 5}, {0, 0, 5}, 3, 1},   // closing segment
      {{12, 0, 12}, {10, 0, 10}, 2, std::sqrt(8.0f)},
  };
  for (const Case& c : cases) {
    Point3 nearest;
    int segment = -9;
    float t = -9;
    EXPECT_NEAR(p.FindNearestPoint(c.query, &nearest, &segment, &t), c.distance, 1e-5f);
    EXPECT_EQ(nearest, c.nearest);
    EXPECT_EQ(segment, c.segment);
  }
  float t = 0;
  // Segments 0 and 1 are equally near, both at (10, 0, 0). The t of 15 / 10 shows that segment 0
  // was kept, since on segment 1 it would be 0.
  p.FindNearestPoint({15, 0, 0}, nullptr, nullptr, &t);
  EXPECT_FLOAT_EQ(t, 1.5f);  // before clamping

  // The ground-plane searches ignore height and agree with each other.
  DPoint2 nearest2;
  int segment2 = -9;
  EXPECT_NEAR(p.FindNearestPoint2D({5, -2}, &nearest2, &segment2), 2.0, 1e-9);
  EXPECT_EQ(nearest2, (DPoint2{5, 0}));
  EXPECT_EQ(segment2, 0);
  Point2 nearestF;
  EXPECT_NEAR(p.FindNearestPoint2DFloat({10, 10}, &nearestF, &segment2), 0.0f, 1e-6f);
  EXPECT_EQ(segment2, 2);
  EXPECT_EQ(nearestF, (Point2{10, 10}));
}

TEST(PolylineTest, BridgeSegmentsAreNotSearchedOrMeasured) {
  Polyline p = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false);
  // The -1 on vertex 1 turns the segment from (10, 0, 0) to (10, 0, 10) into a bridge.
  p.vertexInfo = {{0, 0, 0}, {-1, 0, 0}, {2, 0, 0}};
  int segment = -9;
  p.FindNearestPoint({10, 0, 5}, nullptr, &segment, nullptr);
  EXPECT_EQ(segment, 1);  // the end of segment 0, not the bridge
  EXPECT_FLOAT_EQ(p.GetPlanLength(), 10.0f);
  // Unlike the plan length, the length in space does count the bridge: 10 + 10.
  EXPECT_FLOAT_EQ(p.GetLength(), 20.0f);
  // The bridge is not walked either: 15 lies past the real segment, so the result is the last
  // point and not (10, 0, 5).
  EXPECT_EQ(p.GetPointAtDistance(15), (Point3{10, 0, 10}));
}

TEST(PolylineTest, NearestToSegmentAndPick) {
  // An upright segment, crossed by a query running along z that passes it 0.05 to the side. The
  // first output point lies on the query, the second on the polyline.
  Polyline p = Make({{0, -0.5f, 0.5f}, {0, 0.5f, 0.5f}}, false);
  Point3 first, second;
  int segment = -9;
  EXPECT_NEAR(p.FindNearestToSegment({0.05f, 0, 0}, {0.05f, 0, 1}, &first, &second, &segment),
              0.05f, 1e-6f);
  EXPECT_NEAR(first.x, 0.05f, 1e-6f);
  EXPECT_NEAR(first.z, 0.5f, 1e-6f);
  EXPECT_NEAR(second.x, 0.0f, 1e-6f);
  EXPECT_EQ(segment, 0);
  // A parallel query finds nothing on the one segment there is.
  EXPECT_EQ(p.FindNearestToSegment({1, -1, 0.5f}, {1, 1, 0.5f}, &first, &second, nullptr),
            9999999.0f);

  // Screen test: identity projection into a 200 x 200 view, 100 pixels per unit.
  ScreenView view;
  view.viewRect = {0, 0, 200, 200};
  Point3 hit{7, 7, 7};
  // The limit of 25 acts as a squared pixel distance: 0.05 units are 5 pixels and 25 is not below
  // the limit, while 0.04 units are 4 pixels and 16 is. A miss leaves hit untouched.
  EXPECT_EQ(p.PickNearest({0.05f, 0, 0}, {0.05f, 0, 1}, &hit, nullptr, 25, &view), 9999999.0f);
  EXPECT_EQ(hit, (Point3{7, 7, 7}));  // 5 pixels: a miss
  EXPECT_NEAR(p.PickNearest({0.04f, 0, 0}, {0.04f, 0, 1}, &hit, nullptr, 25, &view), 0.04f, 1e-6f);
  EXPECT_NEAR(hit.z, 0.5f, 1e-6f);
  EXPECT_NEAR(hit.x, 0.0f, 1e-6f);
  // Without a screen test the distance alone decides.
  EXPECT_NEAR(p.PickNearest({3, 0, 0}, {3, 0, 1}, &hit, nullptr, -1, &view), 3.0f, 1e-5f);
}

TEST(PolylineTest, ScreenRectIsCachedPerPass) {
  ScreenView view;
  view.viewRect = {0, 0, 200, 200};
  Polyline p = Make({{-0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}, false);
  EXPECT_EQ(p.GetScreenRect(1, view), (Box2{50, 50, 150, 150}));
  // Nothing is invalidated here: the same stamp returns the old rectangle, and a new stamp
  // measures again and finds 0.9 at pixel 190.
  p.points[1].x = 0.9f;
  EXPECT_EQ(p.GetScreenRect(1, view).maxX, 150.0f);
  EXPECT_EQ(p.GetScreenRect(2, view).maxX, 190.0f);
  // Clear also forgets the stamp; otherwise pass 2 would still return the old rectangle.
  p.Clear();
  EXPECT_TRUE(p.GetScreenRect(2, view).IsEmpty());
}

TEST(PolylineTest, BuildFromCurveCarriesHeights) {
  Curve curve;
  curve.SetFromPolyline({{0, 1, 0}, {10, 5, 0}, {20, 9, 0}});
  curve.points[0].type = curve.points[1].type = CurvePoint::kAutoSmooth;
  // Has to follow the change of point types, which decides which tangents are automatic.
  curve.UpdateAutoTangents();
  Polyline p;
  // Two curve segments at 4 points each give 8 points. The last control point's height of 9 does
  // not appear among them.
  p.BuildFromCurve(curve, 0, false, Polyline::kNoValue, 4, Polyline::kNoValue, true);
  ASSERT_EQ(p.points.size(), 8u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.points[i].y, 1.0f);
  // Each segment stays at its start point's height, the open curve's end included.
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(p.points[i].y, 5.0f);
  EXPECT_FALSE(p.closed);
  EXPECT_EQ(p.vertexInfo.size(), 8u);
}

TEST(PolylineTest, BuildFromPoints) {
  Polyline p;
  const std::vector<int32_t> types = {0, 0, 0};
  p.BuildFromPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, &types, true);
  EXPECT_TRUE(p.closed);
  ASSERT_EQ(p.points.size(), 3u);
  // Source ids refer to the three input points, so they stay below 3.
  for (const PolylineVertexInfo& info : p.vertexInfo) EXPECT_LT(info.sourceId, 3);
  // Automatic points without a type list make a smooth, longer outline.
  p.BuildFromPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, nullptr, false);
  EXPECT_GT(p.points.size(), 3u);
}

TEST(PolylineTest, ClearAssignAndTheDrawing) {
  Polyline a = Make({{0, 0, 0}, {1, 0, 0}}, true);
  a.vertexInfo = {{0, 0, 0}, {1, 0, 0}};
  a.GetLength();
  a.GetBounds();
  // Set by hand, to see that Assign copies the stamp along with the other cached values.
  a.screenStamp = 7;
  a.wideLine = std::make_unique<CountedDrawing>();
  Polyline b;
  b.wideLine = std::make_unique<CountedDrawing>();
  EXPECT_EQ(CountedDrawing::alive, 2);
  b.Assign(a);
  // Assign destroys the target's own drawing and does not take over the source's, so the one left
  // alive belongs to a.
  EXPECT_EQ(CountedDrawing::alive, 1);
  EXPECT_EQ(b.wideLine, nullptr);
  EXPECT_EQ(b.points, a.points);
  EXPECT_EQ(b.length, a.length);
  EXPECT_EQ(b.bounds, a.bounds);
  EXPECT_EQ(b.screenStamp, 7);
  Polyline c(a);
  EXPECT_EQ(c.wideLine, nullptr);
  a.Clear();
  EXPECT_EQ(CountedDrawing::alive, 0);
  EXPECT_TRUE(a.points.empty());
  EXPECT_FALSE(a.closed);
  EXPECT_EQ(a.length, -1.0f);
  EXPECT_TRUE(a.bounds.IsEmpty());
  EXPECT_EQ(a.screenStamp, 0);
  b.wideLine = std::make_unique<CountedDrawing>();
  // The drawing is dropped even when nothing else changes, so callers must expect to rebuild it.
  b.Assign(b);  // self-assignment keeps the lists
  EXPECT_EQ(b.points.size(), 2u);
  EXPECT_EQ(CountedDrawing::alive, 0);
}

TEST(PolylineTest, SplitByCurveAndPointLists) {
  Polyline p = Make({{0, 0, 0}, {1, 0, 0}, {5, 0, 5}, {6, 0, 5}, {7, 0, 7}}, true);
  p.vertexInfo = {{SubObjectId::Make(0, 0), 0, 0},
                  {SubObjectId::Make(1, 0), 0, 0},
                  {-1, 0, 0},
                  {SubObjectId::Make(0, 2, 3), 0, 0},
                  {SubObjectId::Make(1, 2, 3), 0, 0}};
  std::vector<std::vector<Point3>> lists;
  p.SplitByCurve(lists);
  // Lists are indexed by curve: curves 0 and 2 occur, so list 1 exists but is empty. The vertex
  // with source -1 goes into none of them.
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].size(), 2u);
  EXPECT_TRUE(lists[1].empty());
  EXPECT_EQ(lists[2].size(), 2u);
  p.GetCurvePointLists(lists);
  ASSERT_EQ(lists.size(), 3u);
  // Two vertices and a repeat of the first, so the list can be drawn without knowing that it is
  // closed.
  EXPECT_EQ(lists[0].size(), 3u);  // explicitly closed
  EXPECT_EQ(lists[0].back(), lists[0].front());

  // Open: lists end after each vertex without a source.
  p.closed = false;
  p.GetCurvePointLists(lists);
  // The vertex with source -1 now belongs to the list it ends: vertices 0 to 2, then 3 and 4.
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].size(), 3u);
  EXPECT_EQ(lists[1].size(), 2u);
  p.SplitByCurve(lists);
  // An open polyline is not split by curve; its points all go into one list, the one with source
  // -1 included.
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].size(), 5u);
}

TEST(PolylineTest, DrawRunsSkipBridgesAndShareBatchEnds) {
  // Outline 0..3, bridge vertex 4, hole 5..7, bridge vertex 8, back on the outline at 9.
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> info;
  for (int i = 0; i < 10; ++i) {
    points.push_back({static_cast<float>(i), 0, 0});
    info.push_back({i == 4 || i == 8 ? -1 : i, 0, 0});
  }
  Polyline p = Make(points, true);
  p.vertexInfo = info;
  std::vector<std::vector<Point3>> runs;
  p.GetDrawRuns(runs, true);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].size(), 5u);  // 0..3 and the bridge vertex that ends the run
  EXPECT_EQ(runs[1].size(), 4u);  // 5..7 and 8
  EXPECT_EQ(runs[2], (std::vector<Point3>{points[9], points[0]}));  // the closing segment
  // Without closeLast the lone last vertex draws nothing.
  p.GetDrawRuns(runs, false);
  EXPECT_EQ(runs.size(), 2u);

  // With at most 3 vertices to a batch, the run 0..4 becomes 0, 1, 2 and 2, 3, 4. Without the
  // shared vertex the segment between two batches would be missing.
  p.GetDrawRuns(runs, true, 3);
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0].size(), 3u);
  EXPECT_EQ(runs[1].front(), runs[0].back());  // batches share a vertex
  for (const auto& run : runs) EXPECT_GE(run.size(), 2u);
}

TEST(PolylineTest, SegmentRuns) {
  Polyline p = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, true);
  // Source 7 owns segments 0 and 1 and the closing segment 4.
  p.vertexInfo = {{7, 0, 0}, {7, 0.5f, 0}, {8, 0, 0}, {9, 0, 0}, {7, 0, 0}};
  std::vector<std::vector<Point3>> runs;
  p.GetSegmentRuns(7, runs);
  // The closing segment stays a run of its own and is not joined to the run that starts at vertex
  // 0.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (std::vector<Point3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(runs[1], (std::vector<Point3>{{4, 0, 0}, {0, 0, 0}}));
  p.GetSegmentRuns(9, runs);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].back(), (Point3{4, 0, 0}));
  // -1 stands for bridges and not for a source, so asking for it gives nothing.
  p.GetSegmentRuns(-1, runs);
  EXPECT_TRUE(runs.empty());
  p.closed = false;
  p.GetSegmentRuns(7, runs);
  EXPECT_EQ(runs.size(), 1u);  // the last vertex alone draws nothing
  // With fewer records than points the records are not used at all, although vertex 2 still names
  // source 8.
  p.vertexInfo.pop_back();
  p.GetSegmentRuns(8, runs);
  EXPECT_TRUE(runs.empty());
}

TEST(PolylineTest, MergeHoles) {
  Polyline outer = Square(0, 0, 100, 0);
  Polyline hole = Square(40, 40, 20, 1);
  Polyline outerCopy = outer;
  ASSERT_EQ(outer.points.size(), 4u);
  outer.MergeHoles({&hole});
  // The merged order is the outline's bridge corner, the 4 hole corners, the first hole corner
  // again, then the 4 outline corners: 1 + 4 + 1 + 4 = 10.
  ASSERT_EQ(outer.points.size(), 10u);
  ASSERT_EQ(outer.vertexInfo.size(), 10u);
  // Vertices 0 and 5 start the two bridge segments, there and back along the same line.
  EXPECT_EQ(outer.vertexInfo[0].sourceId, -1);
  EXPECT_EQ(outer.vertexInfo[5].sourceId, -1);
  EXPECT_EQ(outer.points[0], outer.points[6]);
  EXPECT_EQ(outer.points[1], outer.points[5]);
  // The bridge joins the nearest corners: (0, 0) of the outline and (40, 40) of the hole.
  EXPECT_EQ(outer.points[0], (Point3{0, 0, 0}));
  EXPECT_EQ(outer.points[1], (Point3{40, 0, 40}));

  std::vector<std::vector<Point3>> lists;
  outer.SplitByCurve(lists);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].size(), 4u);
  EXPECT_EQ(lists[1].size(), 4u);
  EXPECT_FLOAT_EQ(outer.GetPlanLength(), 400.0f + 80.0f);
  // The length in space also counts both bridges, each 40 * sqrt(2) long.
  EXPECT_NEAR(outer.GetLength(), 480.0f + 2 * std::sqrt(2.0f) * 40, 1e-3f);
  // The two bridge segments are not searched: a query on the bridge finds the outlines.
  int segment = -1;
  // The query lies right on the bridge, so a searched bridge would give 0. The nearest outline
  // sides, x = 0 and z = 0, are both 20 away.
  const float d = outer.FindNearestPoint({20, 0, 20}, nullptr, &segment, nullptr);
  EXPECT_NEAR(d, 20.0f, 1e-4f);
}

TEST(PolylineTest, MergeTwoHolesWithoutCrossing) {
  Polyline outer = Square(0, 0, 100, 0);
  Polyline left = Square(10, 40, 20, 1);
  Polyline right = Square(70, 40, 20, 2);
  outer.MergeHoles({&left, &right});
  // Each hole adds its 4 corners and 2 bridge vertices.
  EXPECT_EQ(outer.points.size(), 4u + 2 * 6u);
  std::vector<std::vector<Point3>> lists;
  outer.SplitByCurve(lists);
  ASSERT_EQ(lists.size(), 3u);
  for (const auto& list : lists) EXPECT_EQ(list.size(), 4u);
  // Perimeters of 4 * 100, 4 * 20 and 4 * 20; none of the four bridge segments is counted.
  EXPECT_FLOAT_EQ(outer.GetPlanLength(), 400.0f + 80.0f + 80.0f);
}

}  // namespace
}  // namespace caldrix
