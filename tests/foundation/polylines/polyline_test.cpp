#include "foundation/polylines/polyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/polylines/polylinemeasure.h"

namespace caldrix {
namespace {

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
    curve.points[i].id = SubObjectId::Make(static_cast<int>(i), curveIndex);
  }
  Polyline p;
  p.BuildFromCurve(curve, 0, true);
  return p;
}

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
  Point3 nearest{1, 1, 1};
  int segment = 5;
  float t = 3;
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
  Polyline one = Make({{4, 5, 6}}, true);
  const Box3 box = one.GetBounds();
  EXPECT_EQ(box.Min(), (Point3{3.5f, 4.5f, 5.5f}));
  EXPECT_EQ(box.Max(), (Point3{4.5f, 5.5f, 6.5f}));
  EXPECT_EQ(one.exactBounds.Min(), (Point3{4, 5, 6}));
  EXPECT_EQ(one.GetLength(), 0.0f);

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
  flat.SetHeight(0);
  EXPECT_EQ(flat.GetBounds().maxX, 20.0f);
}

TEST(PolylineTest, Lengths) {
  Polyline p = Make({{0, 0, 0}, {3, 4, 0}, {3, 4, 10}}, false);
  EXPECT_FLOAT_EQ(p.GetLength(), 15.0f);
  EXPECT_FLOAT_EQ(p.GetPlanLength(), 13.0f);
  p.closed = true;
  p.length = p.planLength = -1;
  EXPECT_NEAR(p.GetLength(), 15.0f + std::sqrt(9 + 16 + 100.0f), 1e-4f);
  EXPECT_NEAR(p.GetPlanLength(), 13.0f + std::sqrt(9 + 100.0f), 1e-4f);
  // SetHeight keeps the plan length.
  p.SetHeight(1);
  EXPECT_EQ(p.length, -1.0f);
  EXPECT_GT(p.planLength, 0.0f);
}

TEST(PolylineTest, PointAtDistance) {
  Polyline p = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
  EXPECT_EQ(p.GetPointAtDistance(5), (Point3{5, 0, 0}));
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
  p.vertexInfo = {{0, 0, 0}, {-1, 0, 0}, {2, 0, 0}};
  int segment = -9;
  p.FindNearestPoint({10, 0, 5}, nullptr, &segment, nullptr);
  EXPECT_EQ(segment, 1);  // the end of segment 0, not the bridge
  EXPECT_FLOAT_EQ(p.GetPlanLength(), 10.0f);
  EXPECT_FLOAT_EQ(p.GetLength(), 20.0f);
  EXPECT_EQ(p.GetPointAtDistance(15), (Point3{10, 0, 10}));
}

TEST(PolylineTest, NearestToSegmentAndPick) {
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
  p.points[1].x = 0.9f;
  EXPECT_EQ(p.GetScreenRect(1, view).maxX, 150.0f);
  EXPECT_EQ(p.GetScreenRect(2, view).maxX, 190.0f);
  p.Clear();
  EXPECT_TRUE(p.GetScreenRect(2, view).IsEmpty());
}

TEST(PolylineTest, BuildFromCurveCarriesHeights) {
  Curve curve;
  curve.SetFromPolyline({{0, 1, 0}, {10, 5, 0}, {20, 9, 0}});
  curve.points[0].type = curve.points[1].type = CurvePoint::kAutoSmooth;
  curve.UpdateAutoTangents();
  Polyline p;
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
  a.screenStamp = 7;
  a.wideLine = std::make_unique<CountedDrawing>();
  Polyline b;
  b.wideLine = std::make_unique<CountedDrawing>();
  EXPECT_EQ(CountedDrawing::alive, 2);
  b.Assign(a);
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
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].size(), 2u);
  EXPECT_TRUE(lists[1].empty());
  EXPECT_EQ(lists[2].size(), 2u);
  p.GetCurvePointLists(lists);
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].size(), 3u);  // explicitly closed
  EXPECT_EQ(lists[0].back(), lists[0].front());

  // Open: lists end after each vertex without a source.
  p.closed = false;
  p.GetCurvePointLists(lists);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].size(), 3u);
  EXPECT_EQ(lists[1].size(), 2u);
  p.SplitByCurve(lists);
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

  p.GetDrawRuns(runs, true, 3);
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0].size(), 3u);
  EXPECT_EQ(runs[1].front(), runs[0].back());  // batches share a vertex
  for (const auto& run : runs) EXPECT_GE(run.size(), 2u);
}

TEST(PolylineTest, SegmentRuns) {
  Polyline p = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, true);
  p.vertexInfo = {{7, 0, 0}, {7, 0.5f, 0}, {8, 0, 0}, {9, 0, 0}, {7, 0, 0}};
  std::vector<std::vector<Point3>> runs;
  p.GetSegmentRuns(7, runs);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (std::vector<Point3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(runs[1], (std::vector<Point3>{{4, 0, 0}, {0, 0, 0}}));
  p.GetSegmentRuns(9, runs);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].back(), (Point3{4, 0, 0}));
  p.GetSegmentRuns(-1, runs);
  EXPECT_TRUE(runs.empty());
  p.closed = false;
  p.GetSegmentRuns(7, runs);
  EXPECT_EQ(runs.size(), 1u);  // the last vertex alone draws nothing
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
  ASSERT_EQ(outer.points.size(), 10u);
  ASSERT_EQ(outer.vertexInfo.size(), 10u);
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
  EXPECT_NEAR(outer.GetLength(), 480.0f + 2 * std::sqrt(2.0f) * 40, 1e-3f);
  // The two bridge segments are not searched: a query on the bridge finds the outlines.
  int segment = -1;
  const float d = outer.FindNearestPoint({20, 0, 20}, nullptr, &segment, nullptr);
  EXPECT_NEAR(d, 20.0f, 1e-4f);
}

TEST(PolylineTest, MergeTwoHolesWithoutCrossing) {
  Polyline outer = Square(0, 0, 100, 0);
  Polyline left = Square(10, 40, 20, 1);
  Polyline right = Square(70, 40, 20, 2);
  outer.MergeHoles({&left, &right});
  EXPECT_EQ(outer.points.size(), 4u + 2 * 6u);
  std::vector<std::vector<Point3>> lists;
  outer.SplitByCurve(lists);
  ASSERT_EQ(lists.size(), 3u);
  for (const auto& list : lists) EXPECT_EQ(list.size(), 4u);
  EXPECT_FLOAT_EQ(outer.GetPlanLength(), 400.0f + 80.0f + 80.0f);
}

// The bridge search as first written: every candidate pair in order, each tested against
// every outline (null entries skipped). The merge must pick the same pairs.
PolylineVertexInfo ReferenceInfo(const Polyline& p, size_t k, int curve) {
  if (k < p.vertexInfo.size()) return p.vertexInfo[k];
  return {SubObjectId::Make(static_cast<int>(k), curve), 0.0f, 0};
}

void ReferenceMergeHole(Polyline& outer, const Polyline& hole,
                        const std::vector<Polyline*>& outlines, std::vector<Point3>& bridges) {
  if (outer.points.empty() || hole.points.empty() || &hole == &outer) return;
  int holeCurve = 1;
  for (size_t i = 0; i < outlines.size(); ++i) {
    if (outlines[i] == &hole) holeCurve = static_cast<int>(i);
  }
  float bestD = Polyline::kFarDistance2, fallbackD = Polyline::kFarDistance2;
  int bestK = -1, bestM = -1, fallbackK = -1, fallbackM = -1;
  int32_t previousOuter = -1, previousHole = -1;
  for (size_t k = 0; k < outer.points.size(); ++k) {
    const int32_t outerId = ReferenceInfo(outer, k, 0).sourceId;
    const bool outerCandidate = outerId != previousOuter;
    previousOuter = outerId;
    if (!outerCandidate) continue;
    for (size_t m = 0; m < hole.points.size(); ++m) {
      const int32_t holeId = ReferenceInfo(hole, m, holeCurve).sourceId;
      const bool holeCandidate = holeId != previousHole;
      previousHole = holeId;
      if (!holeCandidate) continue;
      Point3 from = outer.points[k], to = hole.points[m];
      const float dx = to.x - from.x, dz = to.z - from.z;
      const float groundLength = std::sqrt(dx * dx + dz * dz);
      if (groundLength != 0.0f) {
        const float s = std::min(0.1f * groundLength, 1.0f) / groundLength;
        from.x += dx * s;
        from.z += dz * s;
        to.x -= dx * s;
        to.z -= dz * s;
      }
      const Point3 gap = to - from;
      const float d = Dot(gap, gap);
      if (!(d < bestD)) continue;
      bool accepted = true;
      for (const Polyline* outline : outlines) {
        if (!outline) continue;
        Point3 crossing;
        float crossing2 = 0;
        if (FindNearestCrossingXZ(from, to, outline->points, crossing, crossing2) >= 0) {
          accepted = false;
          break;
        }
        bool crossesBridge = false;
        for (size_t b = 0; b + 1 < bridges.size() && !crossesBridge; b += 2) {
          crossesBridge = FindNearestCrossingXZ(from, to, {bridges[b], bridges[b + 1]}, crossing,
                                                crossing2) >= 0;
        }
        if (crossesBridge) {
          accepted = false;
          if (d < fallbackD) {
            fallbackD = d;
            fallbackK = static_cast<int>(k);
            fallbackM = static_cast<int>(m);
          }
          break;
        }
      }
      if (accepted) {
        bestD = d;
        bestK = static_cast<int>(k);
        bestM = static_cast<int>(m);
      }
    }
  }
  size_t k = 0, m = 0;
  if (bestK >= 0) {
    k = bestK;
    m = bestM;
  } else if (fallbackK >= 0) {
    k = fallbackK;
    m = fallbackM;
  }
  const Point3 p = outer.points[k], q = hole.points[m];
  bridges.push_back({p.x, 0.0f, p.z});
  bridges.push_back({q.x, 0.0f, q.z});
  std::vector<Point3> merged = {p};
  std::vector<PolylineVertexInfo> info = {{-1, 0.0f, 0}};
  for (size_t i = 0; i < hole.points.size(); ++i) {
    const size_t h = (m + i) % hole.points.size();
    merged.push_back(hole.points[h]);
    info.push_back(ReferenceInfo(hole, h, holeCurve));
  }
  merged.push_back(q);
  info.push_back({-1, 0.0f, 0});
  for (size_t i = 0; i < outer.points.size(); ++i) {
    const size_t o = (k + i) % outer.points.size();
    merged.push_back(outer.points[o]);
    info.push_back(ReferenceInfo(outer, o, 0));
  }
  outer.points = merged;
  outer.vertexInfo = info;
}

// A wobbly ring of `count` points about (cx, cz), anticlockwise or not, its vertex records
// naming a new source every few points (records 1; 2: the last run goes on with the first
// run's source, as where a closed curve's first segment was cut; 0: no records).
Polyline Ring(std::mt19937& random, float cx, float cz, float radius, int count, int records,
              float heightNoise, bool reversed) {
  std::uniform_real_distribution<float> wobble(0.85f, 1.0f);
  std::uniform_real_distribution<float> height(-heightNoise, heightNoise);
  std::uniform_int_distribution<int> run(1, 4);
  Polyline p;
  p.closed = true;
  int32_t source = 0;
  int left = run(random);
  for (int i = 0; i < count; ++i) {
    const double a = (reversed ? -1 : 1) * 2 * 3.14159265358979 * i / count;
    const float r = radius * wobble(random);
    p.points.push_back({cx + r * static_cast<float>(std::cos(a)), height(random),
                        cz + r * static_cast<float>(std::sin(a))});
    if (records != 0) {
      if (--left == 0) {
        ++source;
        left = run(random);
      }
      p.vertexInfo.push_back({source, 0.0f, 0});
    }
  }
  if (records == 2) {
    for (int i = count - 1; i >= 0 && p.vertexInfo[i].sourceId == source; --i) {
      p.vertexInfo[i].sourceId = p.vertexInfo[0].sourceId;
    }
  }
  return p;
}

void ExpectSameMerge(const Polyline& actual, const Polyline& expected, const char* what) {
  ASSERT_EQ(actual.points, expected.points) << what;
  ASSERT_EQ(actual.vertexInfo.size(), expected.vertexInfo.size()) << what;
  for (size_t i = 0; i < actual.vertexInfo.size(); ++i) {
    ASSERT_EQ(actual.vertexInfo[i].sourceId, expected.vertexInfo[i].sourceId) << what << " " << i;
    ASSERT_EQ(actual.vertexInfo[i].t, expected.vertexInfo[i].t) << what << " " << i;
    ASSERT_EQ(actual.vertexInfo[i].type, expected.vertexInfo[i].type) << what << " " << i;
  }
}

// Holes scattered in a wobbly outline, some overlapping each other (so that bridges cross
// holes and earlier bridges, down to the fallback pair), some outside it, on the ground and in
// 3D, with and without vertex records, on a grid of equal distances (ties), and with a missing
// hole in the list: the same bridges as the search that tests every pair.
TEST(PolylineTest, MergeHolesPicksTheSameBridgesAsTheFullSearch) {
  struct Case {
    const char* name;
    int outerPoints;
    int holes;
    int holePoints;
    float spread;  // how far from the centre holes may lie, in outline radii
    float heightNoise;
    bool integer;
  };
  const Case cases[] = {{"scattered", 250, 6, 24, 0.7f, 0.0f, false},
                        {"crowded", 200, 12, 16, 0.5f, 0.0f, false},
                        {"partly outside", 150, 5, 16, 1.3f, 0.0f, false},
                        {"in 3D", 200, 5, 20, 0.7f, 30.0f, false},
                        {"ties", 120, 6, 12, 0.6f, 0.0f, true}};
  std::mt19937 random(4711);
  for (const Case& c : cases) {
    for (int trial = 0; trial < 4; ++trial) {
      std::uniform_real_distribution<float> place(-c.spread * 100, c.spread * 100);
      std::uniform_real_distribution<float> size(5, 25);
      Polyline outer = Ring(random, 0, 0, 100, c.outerPoints, trial % 3, c.heightNoise, false);
      // Vertices no curve segment owns are no candidates.
      if (trial == 2) outer.vertexInfo[0].sourceId = outer.vertexInfo[1].sourceId = -1;
      std::vector<Polyline> holes;
      for (int h = 0; h < c.holes; ++h) {
        holes.push_back(Ring(random, place(random), place(random), size(random), c.holePoints,
                             h % 3, c.heightNoise, true));
      }
      if (c.integer) {
        for (Polyline* p : {&outer}) {
          for (Point3& q : p->points) q = {std::round(q.x / 5) * 5, 0, std::round(q.z / 5) * 5};
        }
        for (Polyline& p : holes) {
          for (Point3& q : p.points) q = {std::round(q.x), 0, std::round(q.z)};
        }
      }
      Polyline expected = outer;
      std::vector<Polyline*> list;
      std::vector<Polyline*> expectedList = {&expected};
      for (Polyline& h : holes) list.push_back(&h);
      list.insert(list.begin() + 1, nullptr);  // a missing entry is passed over
      for (Polyline* h : list) expectedList.push_back(h);
      std::vector<Point3> bridges;
      for (Polyline* h : list) {
        if (h) ReferenceMergeHole(expected, *h, expectedList, bridges);
      }
      outer.MergeHoles(list);
      ExpectSameMerge(outer, expected, c.name);
    }
  }
}

// Holes in a row, each bridged to the one before, so that each is spliced in among the last
// one's vertices (many nested splices, so the outline's order is relabelled several times), and
// outlines of one and two points: the same bridges as the full search.
TEST(PolylineTest, MergeHolesKeepsTheScanOrderThroughNestedSplices) {
  const auto triangle = [](float x, float z) {
    Polyline p;
    p.closed = true;
    p.points = {{x, 0, z}, {x + 2, 0, z + 3}, {x + 4, 0, z - 1}};
    return p;
  };
  struct Case {
    const char* name;
    std::vector<Point3> outer;
    int holes;
  };
  const Case cases[] = {
      {"row", {{-40, 0, -400}, {900, 0, -400}, {900, 0, 400}, {-40, 0, 400}}, 80},
      {"one point", {{-30, 0, 0}}, 6},
      {"two points", {{-30, 0, 0}, {-30, 0, 10}}, 6},
  };
  for (const Case& c : cases) {
    Polyline outer;
    outer.closed = true;
    outer.points = c.outer;
    std::vector<Polyline> holes;
    for (int h = 0; h < c.holes; ++h) holes.push_back(triangle(10.0f * h, 0.5f * (h % 3)));
    std::vector<Polyline*> list;
    for (Polyline& h : holes) list.push_back(&h);
    Polyline expected = outer;
    std::vector<Polyline*> expectedList = {&expected};
    expectedList.insert(expectedList.end(), list.begin(), list.end());
    std::vector<Point3> bridges;
    for (Polyline* h : list) ReferenceMergeHole(expected, *h, expectedList, bridges);
    outer.MergeHoles(list);
    ExpectSameMerge(outer, expected, c.name);
  }
}

// One step called with its own outline list and bridges: a blocking outline that is not the
// outer one and bridges made elsewhere, so that pairs are refused for crossing a bridge alone
// and the shortest of those is taken when nothing else is left.
TEST(PolylineTest, MergeHoleFallsBackToThePairThatOnlyCrossedABridge) {
  std::mt19937 random(17);
  for (int trial = 0; trial < 12; ++trial) {
    std::uniform_real_distribution<float> place(-40, 40);
    Polyline outer = Ring(random, 0, 0, 100, 120, trial % 3, 0, false);
    Polyline hole = Ring(random, place(random), place(random), 10, 16, 1, 0, true);
    Polyline blocker = Ring(random, place(random), place(random), 30, 24, 0, 0, true);
    std::vector<Point3> bridges;
    // Spokes from the centre out to the outline, crossing many pairs' way; or a fence of
    // bridges all round the hole, crossing every pair's way.
    for (int b = 0; b < trial % 4 * 4; ++b) {
      const float a = 6.2831853f * b / 16;
      bridges.push_back({0, 0, 0});
      bridges.push_back({150 * std::cos(a), 0, 150 * std::sin(a)});
    }
    if (trial % 4 == 3) {
      const Point3 c = hole.points[0];
      for (int b = 0; b < 12; ++b) {
        const float a0 = 6.2831853f * b / 12, a1 = 6.2831853f * (b + 1) / 12;
        bridges.push_back({c.x + 40 * std::cos(a0), 0, c.z + 40 * std::sin(a0)});
        bridges.push_back({c.x + 40 * std::cos(a1), 0, c.z + 40 * std::sin(a1)});
      }
    }
    if (trial >= 8) bridges.push_back({-200, 0, -200});  // an odd point out is never a bridge
    // Blocker first: pairs that cross it are refused outright; the outer one comes after the
    // bridge test or not at all.
    std::vector<Polyline*> list = {&blocker, &hole};
    if (trial % 2 == 0) list.push_back(&outer);
    Polyline expected = outer;
    std::vector<Point3> expectedBridges = bridges;
    std::vector<Polyline*> expectedList = list;
    if (trial % 2 == 0) expectedList.back() = &expected;
    ReferenceMergeHole(expected, hole, expectedList, expectedBridges);
    outer.MergeHole(hole, list, bridges);
    ExpectSameMerge(outer, expected, "direct step");
    EXPECT_EQ(bridges, expectedBridges);
  }
}

}  // namespace
}  // namespace caldrix
