/*
 * Checks functions that rebuild polylines: even resampling, thinning of near points, chaining
 * loose segments and testing for self-crossings. Expected values come from simple lines and
 * squares. The cases for resampling and chaining also run through the 2D variants, with z taking
 * the place of y, so both versions are held to the same table. Several tests put something into
 * the output first, to show whether a call replaces it or leaves it alone.
 */
#include "foundation/polylines/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace caldrix {
namespace {

std::vector<float> ResampledXs(const std::vector<Point3>& points) {
  std::vector<float> xs;
  for (const Point3& p : points) xs.push_back(p.x);
  return xs;
}

// The size check comes first because the loop indexes both lists. A failed ASSERT leaves only this
// helper, so the calling test goes on.
void ExpectResampledXs(const std::vector<Point3>& points, const std::vector<float>& expected) {
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i].x, expected[i], 1e-4f) << i;
}

// The expected spacings fit a count of length / step, held between 4 and maxCount, with the length
// split into count - 1 gaps. Length 10 and step 2 give 5 points and gaps of 2.5; step 100 gives 4
// points and gaps of 10 / 3. Original vertices are kept, and the spacing is counted afresh from
// them: after 4 comes 4 + 10 / 3.
TEST(ResamplePolylineEvenTest, OpenLines) {
  struct Case {
    const char* name;
    std::vector<Point3> source;
    float step;
    int maxCount;
    std::vector<float> xs;
  };
  const std::vector<Case> cases = {
      {"quarter spacing", {{0, 0, 0}, {10, 0, 0}}, 2.0f, 1000, {0, 2.5f, 5, 7.5f, 10}},
      {"step beyond the length: thirds",
       {{0, 0, 0}, {10, 0, 0}},
       100.0f,
       1000,
       {0, 10.0f / 3, 20.0f / 3, 10}},
      {"count capped", {{0, 0, 0}, {10, 0, 0}}, 1.0f, 5, {0, 2.5f, 5, 7.5f, 10}},
      {"a vertex between targets restarts the spacing",
       {{0, 0, 0}, {4, 0, 0}, {10, 0, 0}},
       2.5f,
       1000,
       {0, 10.0f / 3, 4, 4 + 10.0f / 3, 10}},
      {"tiny step is raised to 0.01", {{0, 0, 0}, {0.05f, 0, 0}}, 0.0f, 1000, {0, 0.05f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Point3> out;
    ResamplePolylineEven(c.source, out, c.step, c.maxCount, false);
    ExpectResampledXs(out, c.xs);

    std::vector<Point2> source2, out2;
    // The ground coordinates become the 2D ones; these lines lie along x, so the expected
    // positions stay the same.
    for (const Point3& p : c.source) source2.push_back({p.x, p.z});
    ResamplePolylineEven2D(source2, out2, c.step, c.maxCount, false);
    ASSERT_EQ(out2.size(), c.xs.size());
    for (size_t i = 0; i < out2.size(); ++i) EXPECT_NEAR(out2[i].x, c.xs[i], 1e-4f);
  }
}

TEST(ResamplePolylineEvenTest, ClosedSquareKeepsCornersAndDoesNotRepeatTheStart) {
  const std::vector<Point3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  std::vector<Point3> out;
  ResamplePolylineEven(square, out, 5.0f, 1000, true);
  // Each side of 10 with spacing 40/7: its start, one point inside, the next corner.
  ASSERT_EQ(out.size(), 8u);
  // Corners are compared exactly because they must be the source points themselves, not
  // interpolated ones. With a spacing of about 5.71, a second step along a side would reach 11.43,
  // past the corner at 10.
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(out[2 * k], square[k]) << k;
  for (size_t i = 0; i < out.size(); ++i) {
    // The modulo includes the gap from the last point to the first, which would be zero if the
    // start were repeated. The bound 0.01 is a squared distance, so neighbours are at least 0.1
    // apart.
    const Point3 d = out[(i + 1) % out.size()] - out[i];
    EXPECT_GE(Dot(d, d), 0.01f) << i;
  }
}

TEST(ResamplePolylineEvenTest, RecordsWithoutSourceAreLeftOut) {
  const std::vector<Point3> path = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  std::vector<PolylineVertexInfo> records(3);
  records[0].sourceId = 5;
  // A negative id on vertex 1 takes out that vertex and the samples on the segment after it, so
  // nothing from x = 10 up to 20 remains except the end point.
  records[1].sourceId = -1;
  records[2].sourceId = 7;
  std::vector<Point3> out;
  ResamplePolylineEven(path, out, 2.5f, 1000, false, &records);
  for (const Point3& p : out) EXPECT_TRUE(p.x < 10.0f || p.x == 20.0f) << p.x;
  EXPECT_EQ(out.back().x, 20.0f);
  // Empty records count as none.
  std::vector<PolylineVertexInfo> none;
  ResamplePolylineEven(path, out, 2.5f, 1000, false, &none);
  // Spacing is 20 / 7, about 2.86, which puts three points inside each half; with the three
  // vertices that makes 9.
  EXPECT_EQ(out.size(), 9u);
}

TEST(ResamplePolylineEvenTest, DegenerateInput) {
  // The old content must go even when the input is too short to resample.
  std::vector<Point3> out = {{1, 1, 1}};
  ResamplePolylineEven({{1, 2, 3}}, out, 1.0f, 100, false);
  EXPECT_TRUE(out.empty());
  // All points in one place: one point is left.
  ResamplePolylineEven({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, out, 1.0f, 100, false);
  EXPECT_EQ(out.size(), 2u);
  // Both the step and the given length are NaN, and the line must still reach its real end.
  ResamplePolylineEven({{0, 0, 0}, {10, 0, 0}}, out, std::nanf(""), 100, false, nullptr,
                       std::nanf(""));
  EXPECT_EQ(ResampledXs(out).back(), 10.0f);
  // A given length replaces the measured one.
  ResamplePolylineEven({{0, 0, 0}, {10, 0, 0}}, out, 2.0f, 1000, false, nullptr, 5.0f);
  // Length 5 sets the spacing to 5 / 3, but the walk covers the real 10, giving six gaps instead
  // of three.
  ExpectResampledXs(out, {0, 5.0f / 3, 10.0f / 3, 5, 20.0f / 3, 25.0f / 3, 10});
}

// The results point into the caller's vector, so they hold only while it is not reallocated.
// Nearness is judged on the ground: point 3 is dropped beside point 2 despite being 5 higher.
TEST(CollectDistinctPointsXZTest, OpenAndClosed) {
  std::vector<Point3> points = {{0, 0, 0}, {0.05f, 0, 0}, {1, 0, 0}, {1, 5, 0.05f}, {0.02f, 0, 0}};
  std::vector<Point3*> out;
  CollectDistinctPointsXZ(points, out, false);
  EXPECT_EQ(out, (std::vector<Point3*>{&points[0], &points[2], &points[4]}));
  out.clear();
  // Closed: the first point lies within 0.1 of the last and is skipped.
  CollectDistinctPointsXZ(points, out, true);
  EXPECT_EQ(out, (std::vector<Point3*>{&points[2], &points[4]}));
  std::vector<Point3> one = {{0, 0, 0}};
  CollectDistinctPointsXZ(one, out, false);
  EXPECT_EQ(out.size(), 2u);
}

// Segments are consecutive pairs of points, joined where the end of one meets the start of
// another. In the second case c-d is extended backwards by b-c, then forwards by d-a, and a-b
// closes it, giving b, c, d, a. A loop does not repeat its first point, and where ends differ
// within the tolerance the first one met is kept.
TEST(ChainSegmentsTest, Cases) {
  using Chains = std::vector<std::vector<Point3>>;
  struct Case {
    const char* name;
    std::vector<Point3> segments;
    bool loop;
    Chains chains;
  };
  const Point3 a{0, 0, 0}, b{10, 0, 0}, c{10, 0, 10}, d{0, 0, 10};
  const std::vector<Case> cases = {
      {"square", {a, b, b, c, c, d, d, a}, true, {{a, b, c, d}}},
      {"square given end to start", {c, d, b, c, d, a, a, b}, true, {{b, c, d, a}}},
      {"within tolerance", {a, b, {10.0005f, 0, 0}, c, {10, 0, 10.0005f}, a}, true, {{a, b, c}}},
      {"open path, collinear points simplified",
       {a, {5, 0, 0}, {5, 0, 0}, b, b, c},
       false,
       {{a, b, c}}},
      {"a reversed segment does not join", {a, b, c, b}, false, {{a, b}, {c, b}}},
  };
  for (const Case& k : cases) {
    // A valid list replaces this earlier content.
    Chains out = {{{9, 9, 9}}};
    EXPECT_EQ(ChainSegments(k.segments, out, 0.001f), k.loop) << k.name;
    EXPECT_EQ(out, k.chains) << k.name;

    std::vector<Point2> segments2;
    for (const Point3& p : k.segments) segments2.push_back({p.x, p.z});
    std::vector<std::vector<Point2>> out2;
    EXPECT_EQ(ChainSegments2D(segments2, out2, 0.001f), k.loop) << k.name;
    ASSERT_EQ(out2.size(), k.chains.size()) << k.name;
    for (size_t i = 0; i < out2.size(); ++i) EXPECT_EQ(out2[i].size(), k.chains[i].size());
  }
}

TEST(ChainSegmentsTest, BadListsLeaveTheOutputAlone) {
  std::vector<std::vector<Point3>> out = {{{1, 2, 3}}};
  EXPECT_FALSE(ChainSegments({}, out, 0.01f));
  // Three points cannot be split into pairs, so the whole list is refused.
  EXPECT_FALSE(ChainSegments({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, out, 0.01f));
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size(), 1u);
}

// Only a crossing in the interior of two segments counts, as at (5, 5) in the bow tie or (5, 0) in
// the spiral. Meeting at a vertex does not, even when the path passes through the same vertex
// twice.
TEST(IsPolylineSelfIntersectingTest, Cases) {
  struct Case {
    const char* name;
    std::vector<Point2> points;
    bool closed;
    bool crosses;
  };
  const std::vector<Case> cases = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, false},
      {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true, true},
      {"open X", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false, true},
      {"open loop back to its start touches at ends",
       {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
       false,
       false},
      {"zigzag", {{0, 0}, {5, 5}, {10, 0}, {15, 5}}, false, false},
      {"figure through a shared vertex",
       {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}},
       true,
       false},
      {"spiral crossing its first side",
       {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}},
       false,
       true},
      {"near duplicates do not count", {{0, 0}, {10, 0}, {10.05f, 0}, {10, 10}}, false, false},
      {"one point", {{0, 0}}, true, false},
      {"empty", {}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPolylineSelfIntersecting(c.points, c.closed), c.crosses) << c.name;
  }
}

}  // namespace
}  // namespace caldrix
