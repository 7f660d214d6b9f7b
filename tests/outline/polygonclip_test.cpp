/*
 * Checks the clipping and splitting of segments, polylines and polygons against planes, lines,
 * boxes and outlines. Small tables of hand-worked cases pin down exact points and their order,
 * while random or bulk inputs are compared with an independent result: a parametric clipper, a
 * winding-number count, or a sum of lengths or areas that cutting must not change. A plane {a, b,
 * c, d} has its front where ax + by + cz + d is positive, and clipping keeps the front. Several of
 * the tested functions edit their arguments, so the tests hand them copies when the original is
 * needed afterwards.
 */
#include "outline/polygonclip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "cliptesting.h"
#include "foundation/math/projection.h"
#include "foundation/polylines/polylinemeasure.h"

namespace caldrix {
namespace {

using test::SignedArea;

// Compares index by index, so a correct polygon that starts at another vertex still fails. The
// size check must come first: it leaves this helper on a mismatch and so keeps the loop from
// reading past the end of the shorter list. It does not end the calling test.
void ExpectPoints(const std::vector<Point3>& actual, const std::vector<Point3>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
    EXPECT_NEAR(actual[i].z, expected[i].z, 1e-5f) << "point " << i;
  }
}

void ExpectPoints2(const std::vector<Point2>& actual, const std::vector<Point2>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
  }
}

// --- Polylines and segments by planes ------------------------------------------------------------

TEST(ClipPolygonByPlane, KeepsTheFrontWithItsClosingEdge) {
  const Plane xAtMost1{-1, 0, 0, 1};
  const std::vector<Point3> square = {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}};
  std::vector<Point3> out(2 * square.size());
  // Twice the input count leaves room for added crossings, and the returned count then trims the
  // list. The crossing (1, 0, 0) comes from the closing edge (2, 0, 0) to (0, 0, 0), so it would
  // be lost if the square were treated as open.
  out.resize(ClipPolygonByPlane(square.data(), 4, out.data(), xAtMost1));
  ExpectPoints(out, {{0, 0, 0}, {0, 0, 2}, {1, 0, 2}, {1, 0, 0}});
  // Wholly behind: nothing; wholly in front: unchanged.
  const Plane xAtLeast5{1, 0, 0, -5};
  EXPECT_EQ(ClipPolygonByPlane(square.data(), 4, out.data(), xAtLeast5), 0);
  // The first clip shrank the list to four points, so the full room is restored before the next
  // call writes into it.
  out.assign(8, {});
  out.resize(ClipPolygonByPlane(square.data(), 4, out.data(), Plane{1, 0, 0, 1}));
  ExpectPoints(out, square);
}

TEST(ClipPolylineByPlane, KeepsTheFrontAsAnOpenPolyline) {
  const Plane zAtLeast5{0, 0, 1, -5};
  struct Case {
    const char* name;
    std::vector<Point3> in;
    std::vector<Point3> out;
  } cases[] = {
      // No crossing is made on a step back to the first point: the polyline is open.
      {"open square",
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}},
       {{10, 0, 5}, {10, 0, 10}, {0, 0, 10}}},
      {"all kept", {{0, 0, 6}, {1, 0, 7}}, {{0, 0, 6}, {1, 0, 7}}},
      {"all removed", {{0, 0, 4}, {1, 0, 0}}, {}},
      {"on the plane counts as kept", {{0, 0, 5}, {1, 0, 5}}, {{0, 0, 5}, {1, 0, 5}}},
      // A dip behind the plane becomes the straight step between its two crossings.
      {"dip",
       {{0, 0, 10}, {1, 0, 0}, {2, 0, 10}},
       {{0, 0, 10}, {0.5f, 0, 5}, {1.5f, 0, 5}, {2, 0, 10}}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At least one element, so that the empty case still passes a pointer to real storage; data()
    // of an empty vector may be null.
    std::vector<Point3> out(std::max<size_t>(2 * c.in.size(), 1));
    const int n =
        ClipPolylineByPlane(c.in.data(), static_cast<int>(c.in.size()), out.data(), zAtLeast5);
    out.resize(n);
    // In the dip case z falls from 10 to 0 while x goes from 0 to 1, so z = 5 is met at x = 0.5,
    // and on the way up at x = 1.5. The point between them is dropped and the two crossings become
    // neighbours.
    ExpectPoints(out, c.out);
  }
}

TEST(ClipPolylineByPlanes, StopsAndEmptiesAtTheFirstPlaneThatLeavesTooLittle) {
  const Plane planes[] = {{0, 0, 1, -5}, {1, 0, 0, -0.5f}};  // z ≥ 5, then x ≥ 0.5
  std::vector<Point3> polyline = {{0, 0, 0}, {1, 0, 0}, {1, 0, 10}};
  // The planes act in turn on the same list. The first cuts the step from z = 0 to z = 10 at (1,
  // 0, 5) and drops the first two points; the second keeps both that remain, since 1 - 0.5 is
  // positive.
  ASSERT_TRUE(ClipPolylineByPlanes(polyline, planes, 2));
  ExpectPoints(polyline, {{1, 0, 5}, {1, 0, 10}});

  // The first plane leaves one point (the last), so the list is emptied.
  std::vector<Point3> corner = {{0, 0, 0}, {1, 0, 0}, {1, 0, 5}};
  EXPECT_FALSE(ClipPolylineByPlanes(corner, planes, 2));
  EXPECT_TRUE(corner.empty());

  // No planes: kept when it is a polyline at all.
  std::vector<Point3> two = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_TRUE(ClipPolylineByPlanes(two, planes, 0));
  EXPECT_EQ(two.size(), 2u);
  std::vector<Point3> one = {{0, 0, 0}};
  // Even without planes the result must have at least two points, so a single point is refused and
  // the list emptied, just as after a clip.
  EXPECT_FALSE(ClipPolylineByPlanes(one, planes, 0));
  EXPECT_TRUE(one.empty());
}

TEST(ClipSegmentByPlanes, MovesEndsBehindAPlaneOntoIt) {
  const Plane xAtLeast0{1, 0, 0, 0};
  const Plane xAtMost10{-1, 0, 0, 10};
  struct Case {
    const char* name;
    Point3 a, b;
    bool kept;
    bool clipped;
    Point3 outA, outB;
  } cases[] = {
      {"inside", {1, 0, 0}, {9, 0, 0}, true, false, {1, 0, 0}, {9, 0, 0}},
      {"through both planes",
       {-10, 0, 0},
       {20, 0, 2},
       true,
       true,
       {0, 0, 2 / 3.0f},
       {10, 0, 4 / 3.0f}},
      {"reversed", {20, 0, 0}, {5, 0, 0}, true, true, {10, 0, 0}, {5, 0, 0}},
      {"one end on a plane, the other behind", {0, 0, 0}, {-5, 0, 0}, false, false, {}, {}},
      {"both behind", {-1, 0, 0}, {-5, 0, 0}, false, false, {}, {}},
      // Both ends within the tolerance: on the plane, so kept as they are.
      {"both on the plane",
       {-5e-6f, 0, 0},
       {5e-6f, 0, 3},
       true,
       false,
       {-5e-6f, 0, 0},
       {5e-6f, 0, 3}},
  };
  const Plane planes[] = {xAtLeast0, xAtMost10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point3 a = c.a, b = c.b;
    // Starts as true so that the cases expecting false prove that the function writes the flag
    // even when it moves nothing.
    bool clipped = true;
    ASSERT_EQ(ClipSegmentByPlanes(a, b, planes, 2, clipped), c.kept);
    // Rejected cases carry empty points as placeholders, and where the ends finish after a
    // rejection is not checked.
    if (!c.kept) continue;
    EXPECT_EQ(clipped, c.clipped);
    // Through both planes, x runs from -10 to 20: x = 0 is met a third of the way and x = 10 at
    // two thirds, so z, which goes from 0 to 2, becomes 2/3 and 4/3.
    ExpectPoints({a, b}, {c.outA, c.outB});
  }
}

// The visible part of a clip-space segment by parametric clipping in double precision.
bool ReferenceClip(const Float4& a, const Float4& b, double& t0, double& t1, double& margin) {
  // Six values that are not negative inside the volume, which is -w ≤ x ≤ w, -w ≤ y ≤ w, 0 ≤ z ≤
  // w. Each is linear along the segment, so a sign change between the ends can be placed by a
  // simple ratio.
  auto planes = [](const Float4& p) {
    return std::vector<double>{double(p.x) + p.w, double(p.w) - p.x, double(p.w) - p.y,
                               double(p.y) + p.w, double(p.z),       double(p.w) - p.z};
  };
  const auto fa = planes(a), fb = planes(b);
  t0 = 0;
  t1 = 1;
  // Larger than the plane values met here, so the first one replaces it. It ends as the smallest
  // absolute plane value at either end and tells the caller how close the case is to being
  // undecidable.
  margin = 1e9;
  for (size_t k = 0; k < fa.size(); ++k) {
    margin = std::min({margin, std::abs(fa[k]), std::abs(fb[k])});
    // Both ends outside one plane settle the matter. The margin then covers the planes up to this
    // one, and t0 and t1 may be only partly narrowed.
    if (fa[k] < 0 && fb[k] < 0) return false;
    // An end outside moves to the zero of the plane value. With -1 at a and 3 at b the segment
    // enters at -1 / (-1 - 3) = 0.25; with 3 at a and -1 at b it leaves at 3 / (3 + 1) = 0.75.
    if (fa[k] < 0) t0 = std::max(t0, fa[k] / (fa[k] - fb[k]));
    if (fb[k] < 0) t1 = std::min(t1, fa[k] / (fa[k] - fb[k]));
  }
  // Entering through one plane after having left through another means the segment passes outside
  // a corner or edge of the volume.
  return t0 <= t1;
}

TEST(ClipSegmentHomogeneous, MatchesParametricClippingOnRandomSegments) {
  // A fixed seed makes a failing case number repeatable with the same standard library; the
  // distributions may give other values in another one.
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
  std::uniform_real_distribution<float> depth(-1.0f, 3.0f);
  // Both weights are positive, so w stays positive along the whole segment.
  std::uniform_real_distribution<float> weight(0.5f, 2.0f);
  int visible = 0, compared = 0;
  for (int i = 0; i < 4000; ++i) {
    const Float4 a0{coordinate(random), coordinate(random), depth(random), weight(random)};
    const Float4 b0{coordinate(random), coordinate(random), depth(random), weight(random)};
    double t0, t1, margin;
    const bool expected = ReferenceClip(a0, b0, t0, t1, margin);
    // Leave out segments that graze the volume: float rounding may decide them either way.
    if (margin < 1e-3 || std::abs(t1 - t0) < 1e-3) continue;
    ++compared;
    // The clip moves the ends in place, so a0 and b0 stay as they were, both for the codes and for
    // working out the expected ends.
    Float4 a = a0, b = b0;
    ASSERT_EQ(ClipSegmentHomogeneous(a, b, ClipCode(a0), ClipCode(b0)), expected) << "case " << i;
    if (!expected) {
      continue;
    }
    ++visible;
    // Finds the expected end from the unclipped segment. All four components are interpolated, w
    // included, because the clip happens before any division by w.
    auto at = [&](double t) {
      return Float4{static_cast<float>(a0.x + (b0.x - a0.x) * t),
                    static_cast<float>(a0.y + (b0.y - a0.y) * t),
                    static_cast<float>(a0.z + (b0.z - a0.z) * t),
                    static_cast<float>(a0.w + (b0.w - a0.w) * t)};
    };
    EXPECT_TRUE(Float4::IsNear(a, at(t0), 1e-3f)) << "case " << i;
    EXPECT_TRUE(Float4::IsNear(b, at(t1), 1e-3f)) << "case " << i;
  }
  // Guards against an empty success: the filter above could otherwise leave out nearly all cases
  // of one kind without anyone noticing.
  EXPECT_GT(visible, 100);
  EXPECT_GT(compared - visible, 100);
}

TEST(ClipSegmentHomogeneous, RejectsEndsBeyondOneSideWithoutMovingThem) {
  Float4 a{-3, 0, 0.5f, 1}, b{-2, 0.5f, 0.5f, 1};
  const Float4 a0 = a, b0 = b;
  EXPECT_FALSE(ClipSegmentHomogeneous(a, b, ClipCode(a), ClipCode(b)));
  // Exact comparison, as a rejection at this stage must leave the ends untouched rather than
  // merely close.
  EXPECT_EQ(a, a0);
  EXPECT_EQ(b, b0);
  // Past a corner: left of the volume at one end, above it at the other, never inside.
  Float4 c{-1.5f, 0.9f, 0.5f, 1}, d{-0.9f, 1.5f, 0.5f, 1};
  // No single side has both ends beyond it, so the crossings must decide. The segment leaves
  // through y = w at t = 1/6 but reaches x = -w only at t = 5/6, where y is already 1.4.
  EXPECT_FALSE(ClipSegmentHomogeneous(c, d, ClipCode(c), ClipCode(d)));
}

// --- 2D polygons and segments --------------------------------------------------------------------

TEST(ClipPolygon2DByAxisLine, KeepsTheChosenSideOfTheLine) {
  const std::vector<Point2> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  // Axis 0 compares x and axis 1 compares y with the value; +1 keeps the greater side and -1 the
  // smaller.
  struct Case {
    const char* name;
    std::vector<Point2> polygon;
    int axis;
    float value;
    int kept;
    std::vector<Point2> out;
  } cases[] = {
      {"x above 1", square, 0, 1, +1, {{4, 4}, {1, 4}, {1, 0}, {4, 0}}},
      {"y below 1", square, 1, 1, -1, {{4, 0}, {4, 1}, {0, 1}, {0, 0}}},
      {"wholly kept", square, 0, -1, +1, {{4, 0}, {4, 4}, {0, 4}, {0, 0}}},
      // Vertices on the line but none strictly on the kept side: nothing.
      {"touching from the other side", square, 0, 4, +1, {}},
      {"wholly removed", square, 1, 5, +1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The leftover point shows that the output is replaced, not appended to. The expected order
    // matters too: a wholly kept square comes back starting at its second vertex.
    std::vector<Point2> out = {{9, 9}};
    ClipPolygon2DByAxisLine(c.polygon, out, c.axis, c.value, c.kept);
    ExpectPoints2(out, c.out);
  }
}

TEST(ClipPolygon2DToBox, AreaMatchesABruteForceCount) {
  const Box2 box{-3, -2, 4, 5};
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    // Star-shaped (so concave) outlines that stick out of the box on several sides.
    const std::vector<Point2> star = test::StarOutline(25, 0.5f, 1.5f, 1.0f, 6.0f, seed);
    std::vector<Point2> clipped = star;
    // A concave star may fall into several parts inside the box. One list can hold them only if
    // they are joined by edges along the box, so the test compares area, to which such overlapping
    // joins add nothing, instead of points.
    ClipPolygon2DToBox(clipped, box);
    for (const Point2& p : clipped) {
      EXPECT_GE(p.x, box.minX - 1e-4f);
      EXPECT_LE(p.x, box.maxX + 1e-4f);
      EXPECT_GE(p.y, box.minY - 1e-4f);
      EXPECT_LE(p.y, box.maxY + 1e-4f);
    }
    // Count sample points of the box inside the star.
    const int steps = 700;
    // The box is 7 by 7, so a step is 0.01 and one sample stands for an area of 0.0001. The
    // tolerance of 0.05 below thus allows about 500 samples of error along the outline.
    const double dx = (box.maxX - box.minX) / steps, dy = (box.maxY - box.minY) / steps;
    int inside = 0;
    for (int i = 0; i < steps; ++i) {
      for (int j = 0; j < steps; ++j) {
        inside +=
            test::WindingNumber(star, box.minX + (i + 0.5) * dx, box.minY + (j + 0.5) * dy) != 0;
      }
    }
    // The count cannot be negative, so the clipped area must also come out positive: clipping has
    // to keep the direction of the outline.
    EXPECT_NEAR(SignedArea(clipped), inside * dx * dy, 0.05);
  }
}

TEST(ClipPolygon2DToBox, EmptiesPolygonsThatOnlyTouchTheBox) {
  const Box2 box{0, 0, 10, 10};
  std::vector<Point2> alongEdge = {{10, 2}, {15, 2}, {15, 8}, {10, 8}};
  ClipPolygon2DToBox(alongEdge, box);
  EXPECT_TRUE(alongEdge.empty());
  std::vector<Point2> far = {{20, 20}, {30, 20}, {30, 30}};
  ClipPolygon2DToBox(far, box);
  EXPECT_TRUE(far.empty());
  std::vector<Point2> inside = {{1, 1}, {2, 1}, {2, 2}};
  ClipPolygon2DToBox(inside, box);
  EXPECT_EQ(inside.size(), 3u);
}

TEST(SplitSegmentByLine2D, SortsPiecesBySide) {
  const Line2D xAbove2{1, 0, -2};  // front where x > 2
  struct Case {
    const char* name;
    Point2 a, b;
    std::vector<Point2> front, back;
  } cases[] = {
      {"in front", {3, 0}, {5, 1}, {{3, 0}, {5, 1}}, {}},
      {"behind", {0, 0}, {1, 1}, {}, {{0, 0}, {1, 1}}},
      {"on the line goes to the front", {2, 0}, {2, 5}, {{2, 0}, {2, 5}}, {}},
      {"one end on, one behind", {2, 0}, {0, 0}, {}, {{2, 0}, {0, 0}}},
      {"crossing forward", {0, 0}, {4, 4}, {{2, 2}, {4, 4}}, {{0, 0}, {2, 2}}},
      {"crossing backward", {4, 4}, {0, 0}, {{4, 4}, {2, 2}}, {{2, 2}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Point2> front, back;
    // Pieces are stored as pairs of points in the direction of the segment, and a cut point ends
    // one pair and begins the other. From (0, 0) to (4, 4) the distances are -2 and 2, so the cut
    // is halfway, at (2, 2).
    SplitSegmentByLine2D(c.a, c.b, xAbove2, front, back);
    ExpectPoints2(front, c.front);
    ExpectPoints2(back, c.back);
  }
}

// Reads the list as separate segments of two points each, hence the step of two. Writing the bound
// as i + 1 also keeps an empty list from wrapping the unsigned size below zero.
double TotalLength(const std::vector<Point2>& pairs) {
  double sum = 0;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const Point2 d = pairs[i + 1] - pairs[i];
    sum += std::sqrt(static_cast<double>(Dot(d, d)));
  }
  return sum;
}

TEST(SplitSegmentsByConvexPolygon2D, PiecesLieOnTheirSideAndKeepTheTotalLength) {
  // A clockwise hexagon (x right, y up), with one point repeated: a zero-length edge bounds
  // nothing and must not send everything outside.
  std::vector<Point2> hexagon;
  for (int i = 0; i < 6; ++i) {
    // The negative angle makes the points run clockwise, the direction in which the split treats
    // the interior as inside.
    const double a = -i * 3.14159265358979 / 3;
    hexagon.push_back({static_cast<float>(5 * std::cos(a)), static_cast<float>(5 * std::sin(a))});
  }
  hexagon.insert(hexagon.begin() + 3, hexagon[3]);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-8, 8);
  std::vector<Point2> segments;
  // Two points make a segment, so 400 points give 200 segments.
  for (int i = 0; i < 400; ++i) segments.push_back({coordinate(random), coordinate(random)});
  std::vector<Point2> outside, inside;
  SplitSegmentsByConvexPolygon2D(segments, hexagon, outside, inside);
  // Cutting must neither lose nor repeat a piece, so the two lists together are as long as the
  // input.
  EXPECT_NEAR(TotalLength(outside) + TotalLength(inside), TotalLength(segments), 1e-2);
  EXPECT_GT(inside.size(), 50u);
  // Midpoints are tested because the ends of cut pieces lie on the hexagon itself, where rounding
  // could decide the winding number either way.
  auto midpoint = [](const std::vector<Point2>& pairs, size_t i) {
    return (pairs[i] + pairs[i + 1]) * 0.5f;
  };
  for (size_t i = 0; i + 1 < inside.size(); i += 2) {
    EXPECT_NE(test::WindingNumber(hexagon, midpoint(inside, i).x, midpoint(inside, i).y), 0);
  }
  for (size_t i = 0; i + 1 < outside.size(); i += 2) {
    const Point2 d = outside[i + 1] - outside[i];
    // Pieces shorter than 0.001 are skipped, since their midpoints are too close to the boundary
    // to be judged.
    if (Dot(d, d) < 1e-6f) continue;
    EXPECT_EQ(test::WindingNumber(hexagon, midpoint(outside, i).x, midpoint(outside, i).y), 0);
  }

  // Counter-clockwise, nothing is inside.
  std::reverse(hexagon.begin(), hexagon.end());
  std::vector<Point2> out2, in2;
  // Reversing the order turns the inner side of each edge outwards, and no point lies on all those
  // sides at once. Callers must therefore pass the polygon clockwise.
  SplitSegmentsByConvexPolygon2D(segments, hexagon, out2, in2);
  EXPECT_TRUE(in2.empty());
}

// --- Polygons split at a plane -------------------------------------------------------------------

MeshVertex V(float x, float y, float z, Point3 normal = {0, 1, 0}, float u = 0, float v = 0) {
  return {{x, y, z}, normal, u, v};
}

TEST(SplitVerticesByAxis, CopiesAVertexOnThePlaneAndItsCrossingToTheSideItWasReachedFrom) {
  // The plane x = 1 passes through the vertex (1, 0, 0) and cuts the edge back to (2, 0, 2).
  const std::vector<MeshVertex> quad = {V(2, 0, 2), V(1, 0, 0), V(0, 0, 0), V(0, 0, 2)};
  std::vector<MeshVertex> above, below;
  SplitVerticesByAxis(quad, above, below, 0, 1.0f);
  // The walk begins with the edge from the first vertex to the second, so it reaches (1, 0, 0)
  // from above. That side receives both the vertex and an equal crossing, four points for what is
  // geometrically a triangle; the side below gets the vertex once.
  ASSERT_EQ(above.size(), 4u);
  EXPECT_EQ(above[0].position, (Point3{1, 0, 0}));
  EXPECT_EQ(above[1].position, (Point3{1, 0, 0}));
  EXPECT_EQ(above[2].position, (Point3{1, 0, 2}));
  EXPECT_EQ(above[3].position, (Point3{2, 0, 2}));
  ASSERT_EQ(below.size(), 4u);
  EXPECT_EQ(below[0].position, (Point3{1, 0, 0}));
  EXPECT_EQ(below[3].position, (Point3{1, 0, 2}));
}

TEST(SplitVerticesByAxis, InterpolatesEveryFieldAndCopiesOneSidedPolygons) {
  const std::vector<MeshVertex> triangle = {
      V(0, 0, 0, {1, 0, 0}, 0, 0), V(0, 4, 0, {0, 1, 0}, 1, 2), V(1, 4, 0, {0, 1, 0}, 1, 2)};
  std::vector<MeshVertex> above, below;
  SplitVerticesByAxis(triangle, above, below, 1, 2.0f);
  ASSERT_EQ(above.size(), 4u);
  ASSERT_EQ(below.size(), 3u);
  // The first edge runs from y = 0 to y = 4 and is cut halfway at y = 2, which gives u = 0.5 and v
  // = 1. The crossing opens both lists because the walk takes this edge first.
  const MeshVertex& crossing = below.front();
  EXPECT_EQ(crossing.position, (Point3{0, 2, 0}));
  EXPECT_FLOAT_EQ(crossing.u, 0.5f);
  EXPECT_FLOAT_EQ(crossing.v, 1.0f);
  // Halfway between the two normals lies (0.5, 0.5, 0), whose length is about 0.707, so the result
  // must have been normalized again.
  EXPECT_NEAR(std::hypot(crossing.normal.x, crossing.normal.y), 1.0f, 1e-6f);
  EXPECT_NEAR(crossing.normal.x, crossing.normal.y, 1e-6f);

  // Wholly above: copied by the walk, which starts after the first vertex.
  SplitVerticesByAxis(triangle, above, below, 1, -1.0f);
  EXPECT_EQ(above, (std::vector<MeshVertex>{triangle[1], triangle[2], triangle[0]}));
  EXPECT_TRUE(below.empty());
  // A polygon lying in the plane has no vertex strictly on either side and goes to neither list;
  // what the lists held before is cleared.
  SplitVerticesByAxis({V(0, 0, 0), V(0, 0, 1), V(1, 0, 0)}, above, below, 1, 0.0f);
  EXPECT_TRUE(above.empty() && below.empty());
}

TEST(SplitDPolygonByPlane, ReportsOneSidedAndInPlanePolygons) {
  const DPlane yUp{0, 1, 0, 0};
  std::vector<DPoint3> front = {{9, 9, 9}}, back = {{9, 9, 9}};
  const DPoint3 touching[] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // A vertex on the plane does not count against a side: the others lie at y = 1, so the polygon
  // is in front. For a one-sided polygon the lists are left alone, and the caller must use the
  // original.
  EXPECT_EQ(SplitDPolygonByPlane(yUp, touching, 3, front, back), 1);
  EXPECT_EQ(front.size(), 1u);  // untouched
  const DPoint3 below[] = {{0, -1, 0}, {1, -1, 0}, {0, 0, 0}};
  EXPECT_EQ(SplitDPolygonByPlane(yUp, below, 3, front, back), -1);
  const DPoint3 flat[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // The result 0 covers both a real split and a polygon lying in the plane. Empty lists tell the
  // second from the first.
  EXPECT_EQ(SplitDPolygonByPlane(yUp, flat, 3, front, back), 0);
  EXPECT_TRUE(front.empty() && back.empty());
}

TEST(SplitDPolygonByPlane, PartsOfLargePolygonsShareTheArea) {
  // Regular polygons in the plane z = 0, below and above the size kept on the stack.
  for (int n : {5, 32, 33, 200}) {
    SCOPED_TRACE(n);
    std::vector<DPoint3> polygon;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * 3.14159265358979323846 * i / n;
      polygon.push_back({10 * std::cos(a), 10 * std::sin(a), 0});
    }
    // The normal (0.6, 0.8, 0) has length 1, so distances are true ones. The plane passes 1.5 from
    // the centre of polygons of radius 10 and thus cuts all four of them.
    const DPlane slanted{0.6, 0.8, 0, -1.5};
    std::vector<DPoint3> front, back;
    ASSERT_EQ(SplitDPolygonByPlane(slanted, polygon.data(), n, front, back), 0);
    // The shoelace sum, with the index wrapping round so that the closing edge is counted.
    auto area = [](const std::vector<DPoint3>& p) {
      double sum = 0;
      for (size_t i = 0; i < p.size(); ++i) {
        sum += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
      }
      return sum / 2;
    };
    EXPECT_NEAR(area(front) + area(back), area(polygon), 1e-9);
    for (const DPoint3& p : front) EXPECT_GE(slanted.Distance(p), -1e-9);
    for (const DPoint3& p : back) EXPECT_LE(slanted.Distance(p), 1e-9);
  }
}

TEST(SplitDMeshPolygonByPlane, InterpolatesEveryField) {
  const DMeshVertex quad[] = {{{0, 0, 0}, {1, 0, 0}, 0, 0},
                              {{2, 0, 0}, {1, 0, 0}, 1, 0},
                              {{2, 0, 2}, {0, 0, 1}, 1, 1},
                              {{0, 0, 2}, {0, 0, 1}, 0, 1}};
  std::vector<DMeshVertex> front, back;
  ASSERT_EQ(SplitDMeshPolygonByPlane({0, 0, 1, -1}, quad, 4, front, back), 0);
  ASSERT_EQ(front.size(), 4u);
  ASSERT_EQ(back.size(), 4u);
  // The first edge lies wholly behind, so the first crossing is on the second, from z = 0 to z =
  // 2, halfway at z = 1. Its mixed normal (0.5, 0, 0.5) is scaled back to length 1, which makes
  // both components the square root of 0.5.
  const DMeshVertex& crossing = front[0];
  EXPECT_EQ(crossing.position, (DPoint3{2, 0, 1}));
  EXPECT_DOUBLE_EQ(crossing.u, 1);
  EXPECT_DOUBLE_EQ(crossing.v, 0.5);
  EXPECT_NEAR(crossing.normal.x, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(crossing.normal.z, std::sqrt(0.5), 1e-12);
}

TEST(ClipDMeshPolygonsByFourPlanes, KeepsWhatLiesInsideAllPlanes) {
  // A 10 x 10 grid of unit squares cut to 2.5 ≤ x ≤ 7.5, 1.5 ≤ z ≤ 6.25.
  std::vector<std::vector<DMeshVertex>> polygons;
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      const double x = i, z = j;
      polygons.push_back({{{x, 0, z}, {0, 1, 0}, 0, 0},
                          {{x, 0, z + 1}, {0, 1, 0}, 0, 0},
                          {{x + 1, 0, z + 1}, {0, 1, 0}, 0, 0},
                          {{x + 1, 0, z}, {0, 1, 0}, 0, 0}});
    }
  }
  // One polygon lies in a plane: it is dropped from both lists.
  polygons.push_back({{{2.5, 0, 3}, {0, 1, 0}, 0, 0},
                      {{2.5, 1, 3}, {0, 1, 0}, 0, 0},
                      {{2.5, 1, 4}, {0, 1, 0}, 0, 0}});
  const DPlane planes[4] = {{1, 0, 0, -2.5}, {-1, 0, 0, 7.5}, {0, 0, 1, -1.5}, {0, 0, -1, 6.25}};
  std::vector<std::vector<DMeshVertex>> removed;
  ClipDMeshPolygonsByFourPlanes(planes, polygons, removed);
  // Shoelace area in the xz plane, with the sign chosen so that the grid squares, listed from (x,
  // z) to (x, z + 1) onwards, count as positive.
  auto area = [](const std::vector<std::vector<DMeshVertex>>& list) {
    double sum = 0;
    for (const auto& p : list) {
      for (size_t i = 0; i < p.size(); ++i) {
        const DPoint3& a = p[i].position;
        const DPoint3& b = p[(i + 1) % p.size()].position;
        sum += a.z * b.x - b.z * a.x;
      }
    }
    return sum / 2;
  };
  // The kept rectangle is 5 wide in x and 4.75 deep in z, 23.75 in all, and the removed pieces
  // must make up the other 76.25 of the grid.
  EXPECT_NEAR(area(polygons), 5.0 * 4.75, 1e-9);
  EXPECT_NEAR(area(removed), 100.0 - 5.0 * 4.75, 1e-9);
}

TEST(MakeRectClipPlanes, KeepsTheRectangle) {
  Plane planes[4];
  // The arguments are the least x, least z, greatest x and greatest z. The planes come out in the
  // order z ≤ 9, z ≥ 3, x ≥ -2, x ≤ 5.
  MakeRectClipPlanes(-2, 3, 5, 9, planes);
  EXPECT_EQ(planes[0], (Plane{0, 0, -1, 9}));
  EXPECT_EQ(planes[1], (Plane{0, 0, 1, -3}));
  EXPECT_EQ(planes[2], (Plane{1, 0, 0, 2}));
  EXPECT_EQ(planes[3], (Plane{-1, 0, 0, 5}));
  std::vector<Point3> line = {{-10, 0, 5}, {10, 0, 5}};
  ASSERT_TRUE(ClipPolylineByPlanes(line, planes, 4));
  ExpectPoints(line, {{-2, 0, 5}, {5, 0, 5}});
}

// --- Trimming a polyline at an outline -----------------------------------------------------------

TEST(TrimPolylineAtOutline, StopsWhereThePolylineFirstMeetsTheOutline) {
  // A square outline at height 3 (its edges are lifted to the polyline's height).
  const std::vector<Point3> square = {{0, 3, 0}, {10, 3, 0}, {10, 3, 10}, {0, 3, 10}};
  struct Case {
    const char* name;
    std::vector<Point3> polyline;
    std::vector<Point3> out;
  } cases[] = {
      {"stays away", {{2, 0, 2}, {8, 0, 2}, {8, 0, 8}}, {{2, 0, 2}, {8, 0, 2}, {8, 0, 8}}},
      {"0.1 away is not a touch", {{2, 0, 9.9f}, {8, 0, 9.9f}}, {{2, 0, 9.9f}, {8, 0, 9.9f}}},
      {"crosses on the second segment",
       {{5, 0, 5}, {5, 0, 8}, {15, 0, 8}},
       {{5, 0, 5}, {5, 0, 8}, {10, 0, 8}}},
      // Crossing two edges on one segment: the touch nearer the segment's start wins.
      {"two edges on one segment", {{-5, 0, 5}, {15, 0, 5}}, {{-5, 0, 5}, {0, 0, 5}}},
      {"too short", {{5, 0, 5}}, {{5, 0, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Point3> out;
    // From (-5, 0, 5) to (15, 0, 5) the segment meets x = 0 at a quarter and x = 10 at three
    // quarters of its length. The nearer touch lies on the closing edge, which comes last in the
    // outline, so neither the edge order nor an open outline would give the right answer.
    TrimPolylineAtOutline(c.polyline, square, out);
    ExpectPoints(out, c.out);
  }
}

}  // namespace
}  // namespace caldrix
