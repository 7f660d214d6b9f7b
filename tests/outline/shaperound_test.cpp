/*
 * Checks RoundCorners, which replaces selected corner points by fillets, or by straight cuts when
 * setback is asked for. Each test builds a curve, selects points in it, rounds, and then reads
 * back the number of points, the selection and the arcs that CollectArcs finds. Since the
 * selection follows the new points, a second rounding can work on the fillets of the first. The
 * last test hashes the whole result over many generated outlines, to hold any rewrite to identical
 * bits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/curves/figures.h"
#include "foundation/curves/subobjectid.h"
#include "objects/sceneservices.h"
#include "outline/arcrecord.h"
#include "outline/shape.h"
#include "shapetesting.h"

namespace caldrix {
namespace {

class ShapeRoundTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSceneServices(&scene); }
  void TearDown() override { SetSceneServices(nullptr); }

  // Every point gets type 0, a corner. A failed ASSERT ends only this helper, not the test that
  // called it.
  void Make(Shape& shape, const std::vector<Point3>& points, bool closed) {
    ASSERT_TRUE(shape.SetFromPoints(Matrix::Identity, points,
                                    std::vector<int32_t>(points.size(), 0), closed));
  }
  // Covers curve 0 only. Each call adds to the selection, so earlier picks stay.
  static void SelectAll(Shape& shape) {
    for (size_t k = 0; k < shape.curves[0]->points.size(); ++k) {
      shape.SelectPoint(SubObjectId::Make(static_cast<int>(k), 0), true);
    }
  }
  // The radii of the fillets whose middle points the curve holds.
  static std::vector<float> FilletRadii(const Shape& shape) {
    // A curve without fillets gives an empty list, so a caller that only loops over the radii
    // should check the number of points too.
    std::vector<ArcRecord> arcs;
    shape.CollectArcs(nullptr, arcs, false);
    std::vector<float> radii;
    for (const ArcRecord& arc : arcs) radii.push_back(arc.radius);
    return radii;
  }
  BasicSceneServices scene;
};

// At a right angle a fillet of radius r uses up r of each edge, so radii of 10 and 20 fit the
// 100-unit sides without being reduced.
const std::vector<Point3> kHundredSquare = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};

TEST_F(ShapeRoundTest, RoundingAgainReplacesTheFillets) {
  Shape shape;
  Make(shape, kHundredSquare, true);
  SelectAll(shape);
  shape.RoundCorners(10.0f, false, false);
  // Each corner turns into three points, the two tangent points and the middle one: 4 × 3 = 12.
  EXPECT_EQ(shape.curves[0]->points.size(), 12u);
  std::vector<float> radii = FilletRadii(shape);
  ASSERT_EQ(radii.size(), 4u);
  for (float r : radii) EXPECT_NEAR(r, 10.0f, 0.05f);
  // All the new points are selected, which lets the next call round again without a new selection.
  EXPECT_EQ(shape.selection.size(), 12u);

  // The old fillets must be recognised and taken back to their corners first. Rounding their
  // points as they stand would not leave 12 points and four radii of 20.
  shape.RoundCorners(20.0f, false, false);
  EXPECT_EQ(shape.curves[0]->points.size(), 12u);
  radii = FilletRadii(shape);
  ASSERT_EQ(radii.size(), 4u);
  for (float r : radii) EXPECT_NEAR(r, 20.0f, 0.1f);
}

TEST_F(ShapeRoundTest, RelativeRoundingChangesTheFilletsRadius) {
  struct Case {
    float value;
    size_t points;
    float radius;
  };
  // Relative sizes add to the radius already there: 10 + 5 = 15. With 10 - 20 the radius falls
  // below zero, so the fillets vanish, the 4 corners return and the loop over the radii has
  // nothing to check.
  for (const Case& c : {Case{5.0f, 12, 15.0f}, Case{-20.0f, 4, 0.0f}}) {
    Shape shape;
    Make(shape, kHundredSquare, true);
    SelectAll(shape);
    shape.RoundCorners(10.0f, false, false);
    shape.RoundCorners(c.value, true, false);
    EXPECT_EQ(shape.curves[0]->points.size(), c.points) << c.value;
    for (float r : FilletRadii(shape)) EXPECT_NEAR(r, c.radius, 0.1f);
  }
}

TEST_F(ShapeRoundTest, TwoCornersShareTheirEdge) {
  Shape shape;
  Make(shape, {{0, 0, 0}, {0, 0, 100}, {10, 0, 100}, {10, 0, 0}}, true);
  shape.SelectPoint(SubObjectId::Make(1, 0), true);
  shape.SelectPoint(SubObjectId::Make(2, 0), true);
  // The size of 100 is far beyond what fits. Half of the shared 10-unit edge is 5, and at a right
  // angle that also limits the radius to 5.
  shape.RoundCorners(100.0f, false, false);
  // Each rounding may use half of the 10-unit edge: tangent points at most 5 from its corner.
  for (const CurvePoint& p : shape.curves[0]->points) {
    // Only points near the two rounded corners are tested; the untouched ones lie at z = 0.
    if (p.position.z > 90.0f) {
      const float toCorner = std::min(std::hypot(p.position.x - 0, p.position.z - 100),
                                      std::hypot(p.position.x - 10, p.position.z - 100));
      EXPECT_LE(toCorner, 5.0f * std::sqrt(2.0f) + 0.01f);
      EXPECT_GE(p.position.z, 94.99f);
    }
  }
  for (float r : FilletRadii(shape)) EXPECT_NEAR(r, 5.0f, 0.05f);
}

TEST_F(ShapeRoundTest, TheEndsOfAnOpenCurveAreNotRounded) {
  Shape shape;
  Make(shape, {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}}, false);
  SelectAll(shape);
  shape.RoundCorners(10.0f, false, false);
  const CurvePointList& points = shape.curves[0]->points;
  // The two inner corners give three points each and the two ends stay: 2 + 6 = 8.
  ASSERT_EQ(points.size(), 8u);
  EXPECT_EQ(points.front().position, (Point3{0, 0, 0}));
  EXPECT_EQ(points.back().position, (Point3{100, 0, 0}));
  // All four points were selected before, but the ends drop out, leaving the six fillet points
  // with indices 1 to 6.
  EXPECT_EQ(shape.selection.size(), 6u);
  for (int32_t id : shape.selection) {
    EXPECT_NE(SubObjectId::PointIndex(id), 0);
    EXPECT_NE(SubObjectId::PointIndex(id), 7);
  }
}

TEST_F(ShapeRoundTest, ACircleStaysACircle) {
  struct Case {
    bool relative;
    float radius;
  };
  // The circle starts with radius 50. A relative 10 makes it 60, and an absolute 10 makes it 10;
  // in neither case may its points be rounded as separate corners.
  for (const Case& c : {Case{true, 60.0f}, Case{false, 10.0f}}) {
    Shape shape;
    Box3 square;
    square.AddPoint({-50, 0, -50});
    square.AddPoint({50, 0, 50});
    std::vector<CurvePoint> circle;
    BuildEllipseCurve(square, circle);
    auto* curve = new Curve();
    curve->points.assign(circle.begin(), circle.end());
    curve->closed = true;
    // The points were copied in directly, so they are numbered here, before the shape works with
    // them.
    curve->RenumberIds(Curve::kFirstId);
    shape.curves.curves.push_back(curve);
    SelectAll(shape);
    std::vector<ArcRecord> arcs;
    shape.CollectArcs(nullptr, arcs, true);
    ASSERT_EQ(arcs.size(), 1u);
    // One arc takes in all four points and runs the full turn from 0 to 2π, instead of four arcs
    // of a quarter each.
    EXPECT_EQ(arcs[0].ids.size(), 4u);
    EXPECT_NEAR(arcs[0].radius, 50.0f, 0.5f);
    EXPECT_EQ(arcs[0].start, 0.0f);
    EXPECT_FLOAT_EQ(arcs[0].end, 6.2831853f);

    shape.RoundCorners(10.0f, c.relative, false);
    Point3 centre, first;
    float radius = 0.0f;
    ASSERT_TRUE(shape.curves[0]->IsCircle(centre, first, radius));
    // The tolerance is 2% of the expected radius: 1.2 for 60 and 0.2 for 10.
    EXPECT_NEAR(radius, c.radius, c.radius * 0.02f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
  }
}

TEST_F(ShapeRoundTest, SetbackCutsTheCornersWithCornerPoints) {
  Shape shape;
  Make(shape, kHundredSquare, true);
  shape.SelectPoint(SubObjectId::Make(0, 0), true);
  shape.RoundCorners(10.0f, false, true);
  const CurvePointList& points = shape.curves[0]->points;
  // The selected corner gives way to two points, 4 - 1 + 2 = 5. They take indices 0 and 1, each 10
  // from the old corner at the origin.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[0].type, CurvePoint::kCorner);
  EXPECT_NEAR(std::hypot(points[0].position.x, points[0].position.z), 10.0f, 1e-3f);
  EXPECT_NEAR(std::hypot(points[1].position.x, points[1].position.z), 10.0f, 1e-3f);
}

TEST_F(ShapeRoundTest, NothingSelectedOrTooFewPointsChangesNothing) {
  Shape shape;
  Make(shape, kHundredSquare, true);
  shape.RoundCorners(10.0f, false, false);
  EXPECT_EQ(shape.curves[0]->points.size(), 4u);
  Shape line;
  // Both points of this line are ends, so there is no corner to round even with everything
  // selected.
  Make(line, {{0, 0, 0}, {10, 0, 0}}, false);
  SelectAll(line);
  line.RoundCorners(10.0f, false, false);
  EXPECT_EQ(line.curves[0]->points.size(), 2u);
}

// Rounding every corner of a long outline has been made faster; these fingerprints were taken
// from the straightforward rounding (one corner at a time) and every faster one must give the
// same bits: points, ids, per-point data, the selection and the outline built from them, with
// and without setback, relative sizes, holes, arcs and cubics, rounding what was rounded, and
// degenerate outlines (repeated points, zero-length and collinear runs, radii larger than the
// segments, tiny and enormous coordinates).
TEST_F(ShapeRoundTest, RoundingGivesTheSameBitsAsBefore) {
  // Bit flags for a row's options; kAgain makes the row round three times in all.
  enum : uint32_t { kHoles = 1, kRotated = 2, kOpen = 4, kAgain = 8, kHeights = 16, kZeroed = 32 };
  struct Case {
    const char* name;
    uint64_t fingerprint;
    float scale;
    int count;
    std::vector<int32_t> types;  // in turn; empty: any
    uint32_t options;
    float value;  // the size asked for, as a share of the scale
    bool relative;
    bool setback;
    int selectEvery;  // every n-th point selected; 0: chosen by the sequence
  };
  // clang-format off
  const Case cases[] = {
      {"corners", 0x9a0b17d92403a299ull,
       1000.0f, 400, {0}, 0, 0.02f, false, false, 1},
      {"corners, setback", 0x15ad1968abb8b17cull,
       1000.0f, 400, {0}, kRotated, 0.02f, false, true, 1},
      {"corners, every other", 0xd687d2f54727a529ull,
       1000.0f, 300, {0}, kHeights, 0.05f, false, false, 2},
      {"radius beyond the segments", 0x310835c1727ecdf0ull,
       100.0f, 200, {0}, 0, 5.0f, false, false, 1},
      {"setback beyond the segments", 0x614673d9b8757dc6ull,
       100.0f, 200, {0}, 0, 5.0f, false, true, 0},
      {"rounded again", 0x40c92c4ae61808c6ull,
       1000.0f, 300, {0}, kAgain, 0.01f, false, false, 1},
      {"rounded again, relative", 0x1f82fffd21544b96ull,
       1000.0f, 300, {0}, kAgain | kRotated, 0.005f, true, false, 1},
      {"rounded again, larger", 0x8b116f135fdb2025ull,
       200.0f, 200, {0}, kAgain | kHeights, 0.3f, false, false, 0},
      {"mixed with holes", 0x36236d3a88667c1full,
       500.0f, 200, {}, kHoles | kRotated | kHeights, 0.03f, false, false, 0},
      {"mixed with holes, setback", 0x6379e92e75e19fbaull,
       500.0f, 200, {}, kHoles, 0.03f, false, true, 1},
      {"arcs and cubics", 0x55c4bebf4ce0ce5bull,
       300.0f, 150, {4, 0, 3, 0, 2}, kZeroed, 0.02f, false, false, 1},
      {"open", 0x1135461deea667a8ull,
       400.0f, 150, {0, 0, 1}, kOpen | kAgain, 0.04f, false, false, 1},
      {"open, setback", 0x130524e1107f1f12ull,
       400.0f, 150, {0}, kOpen, 0.04f, false, true, 3},
      {"small", 0x02b9a7eec3f0ed2dull,
       2.0f, 150, {0}, kHoles, 0.2f, false, false, 1},
      {"tiny", 0x5fdea6c5f933b1f0ull,
       1e-3f, 150, {0}, kHoles, 0.02f, false, false, 1},
      {"huge", 0xbc36598dc0634f03ull,
       1e7f, 150, {0}, kRotated | kAgain, 0.02f, false, false, 1},
      {"enormous", 0x85f77993510fff28ull,
       1e20f, 80, {0, 4, 3}, 0, 0.02f, false, false, 1},
  };
  // clang-format on
  const bool print = std::getenv("CALDRIX_PRINT_FINGERPRINTS") != nullptr;
  // The seed follows the row's place in the table, so new rows belong at the end; otherwise the
  // fingerprints after them change.
  uint32_t seed = 7;
  for (const Case& c : cases) {
    test::Sequence random{seed++};
    Shape shape(1);
    shape.heightSlot = (c.options & kHeights) != 0 ? 1 : -1;
    if ((c.options & kZeroed) != 0) shape.dataModes[3] = 3;
    shape.allowHoles = (c.options & kHoles) != 0;
    // Only the outer curve can be open; the holes below are always closed.
    const bool closed = (c.options & kOpen) == 0;
    shape.curves.curves.push_back(test::MixedCurve(random, c.count, c.scale, c.types, closed));
    if (shape.allowHoles) {
      shape.curves.curves.push_back(
          test::MixedCurve(random, c.count / 4, c.scale * 0.2f, {}, true));
      shape.curves.curves.push_back(test::MixedCurve(random, 4, c.scale * 0.1f, {0}, true));
    }
    if ((c.options & kRotated) != 0) {
      shape.matrix.m[0][0] = shape.matrix.m[2][2] = 0.8f;
      shape.matrix.m[0][2] = 0.6f;
      shape.matrix.m[2][0] = -0.6f;
      shape.matrix.m[3][0] = c.scale * 0.3f;
      shape.matrix.m[3][2] = -c.scale * 0.7f;
    }
    for (size_t ci = 0; ci < shape.curves.size(); ++ci) {
      const int n = static_cast<int>(shape.curves[ci]->points.size());
      for (int k = 0; k < n; ++k) {
        // When selectEvery is 0 the choice draws from the sequence that built the curves, leaving
        // out points that draw 0. These draws must stay after the curves and in this order, or the
        // fingerprints change.
        const bool chosen = c.selectEvery > 0 ? k % c.selectEvery == 0 : random.Below(3) != 0;
        // The last argument of Make is the shape slot and must match the 1 given to the Shape
        // above, since an id with another slot means another shape.
        if (chosen) shape.SelectPoint(SubObjectId::Make(k, static_cast<int>(ci), 1), true);
      }
    }
    shape.RoundCorners(c.value * c.scale, c.relative, c.setback);
    if ((c.options & kAgain) != 0) {
      // First larger, then smaller than the first size: "rounded again" uses 10, 15 and 5. With
      // relative sizes the three add up instead.
      shape.RoundCorners(c.value * c.scale * 1.5f, c.relative, c.setback);
      shape.RoundCorners(c.value * c.scale * 0.5f, c.relative, c.setback);
    }
    // Rounding changes the points, so the outline is rebuilt before it goes into the fingerprint.
    shape.UpdatePolyline(0, 1.5f);
    test::Fnv hash;
    // The ids are hashed in list order, so the same points selected in another order count as a
    // difference.
    hash.Add(shape.selection.data(), shape.selection.size() * sizeof(int32_t));
    for (const Curve* curve : shape.curves.curves) {
      // The next free id is included, so a rewrite that uses up more or fewer ids fails even if
      // the points end up in the same places.
      hash.Add(&curve->nextId, sizeof curve->nextId);
      hash.Add(&curve->closed, sizeof curve->closed);
    }
    const uint64_t fingerprint = hash.value ^ (test::BuildFingerprint(shape) * 31);
    if (print) {
      std::printf("%s: 0x%016llxull\n", c.name, static_cast<unsigned long long>(fingerprint));
    }
    // At least guards against a curve that lost most of its points, with a message easier to read
    // than a differing hash.
    EXPECT_GT(shape.curves[0]->points.size(), static_cast<size_t>(c.count / 2)) << c.name;
    EXPECT_EQ(fingerprint, c.fingerprint) << c.name;
  }
}

}  // namespace
}  // namespace caldrix
