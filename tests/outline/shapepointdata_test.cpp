/*
 * Checks how a Shape reads, writes and steps the data and types of its points, and how it turns
 * its curves into an outline, stepped heights and draped bands. Most tests take the same path:
 * MakeLine builds a zigzag, Point changes fields directly in the curve, one Shape method runs, and
 * the points or the outline are read back. The text getters also fill byte buffers in a PropExtra,
 * and the matching setters take those buffers back to restore differing values. The fixture's
 * scene holds the point-edit flag, which decides whether an edit reaches the selected points or
 * the whole shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "foundation/surfaceheight.h"
#include "objects/prop.h"
#include "objects/sceneservices.h"
#include "outline/shape.h"
#include "shapetesting.h"

namespace caldrix {
namespace {

using test::BuildFingerprint;
using test::MixedCurve;
using test::Sequence;

// A shape of one curve through `points` (corners), with the scene's point-edit mode under the
// test's control.
class ShapePointDataTest : public ::testing::Test {
 protected:
  // The services are passed as a pointer to a fixture member, so TearDown has to clear it before
  // the fixture is destroyed. GoogleTest builds a new fixture for each test, so a mode set in one
  // test does not reach the next.
  void SetUp() override { SetSceneServices(&scene); }
  void TearDown() override { SetSceneServices(nullptr); }

  // Points stand 10 apart in x while z alternates between 0 and 10: a count of 3 gives (0,0,0),
  // (10,0,10), (20,0,0). A failed ASSERT leaves only this helper; the calling test runs on.
  void MakeLine(Shape& shape, int count, bool closed = false) {
    std::vector<Point3> points;
    for (int i = 0; i < count; ++i) points.push_back({10.0f * i, 0, (i % 2) * 10.0f});
    ASSERT_TRUE(shape.SetFromPoints(Matrix::Identity, points,
                                    std::vector<int32_t>(points.size(), 0), closed));
  }
  // The indices are not checked, and the reference points into the curve's own list, so don't keep
  // it across a call that adds or removes points.
  CurvePoint& Point(Shape& shape, int i, int curve = 0) {
    return shape.curves[static_cast<size_t>(curve)]->points[static_cast<size_t>(i)];
  }

  BasicSceneServices scene;
};

TEST_F(ShapePointDataTest, CommonValueAndTextAgreeWithinTheTolerance) {
  struct Case {
    float values[3];
    float common;
    const char* text;
    size_t listBytes;
  };
  const Case cases[] = {
      {{1.0f, 1.000001f, 1.0f}, 1.0f, "1.000000", 0},
      {{1.0f, 1.1f, 1.0f}, Shape::kMixedValue, "", 12},
  };
  for (const Case& c : cases) {
    Shape shape;
    MakeLine(shape, 3);
    for (int i = 0; i < 3; ++i) Point(shape, i).data[2] = c.values[i];
    EXPECT_EQ(shape.GetCommonPointData(2), c.common);
    // The text starts as "x" so that an expected empty string proves the getter overwrote it.
    std::string text = "x";
    PropExtra extra;
    shape.GetPointDataText(2, text, extra);
    EXPECT_EQ(text, c.text);
    // A missing buffer and an empty one both count as no list.
    EXPECT_EQ(extra.buffers.empty() ? 0u : extra.buffers[0].size(), c.listBytes);
  }
  // A shape without curves has no value to report. It gives this number as text, not the empty
  // text that stands for differing values.
  Shape empty;
  std::string text;
  PropExtra extra;
  empty.GetPointDataText(0, text, extra);
  EXPECT_EQ(text, "-9999999.000000");
}

TEST_F(ShapePointDataTest, TheDataListPutsMixedValuesBackAndStopsWhereItEnds) {
  Shape shape;
  MakeLine(shape, 3);
  // The values 0, 1 and 2 differ, which is what makes the getter write a list at all.
  for (int i = 0; i < 3; ++i) Point(shape, i).data[4] = static_cast<float>(i);
  std::string text;
  PropExtra extra;
  shape.GetPointDataText(4, text, extra);
  ASSERT_EQ(text, "");
  // A value not found in the list, so a restored point can be told from one left alone.
  for (int i = 0; i < 3; ++i) Point(shape, i).data[4] = 7.0f;
  // A list cut inside its last value counts whole values only.
  extra.buffers[0].resize(10);
  // Ten bytes hold two whole floats and half of a third: points 0 and 1 get back 0 and 1, and
  // point 2 keeps its 7.
  EXPECT_TRUE(shape.SetPointDataFromText(4, "", &extra));
  EXPECT_EQ(Point(shape, 0).data[4], 0.0f);
  EXPECT_EQ(Point(shape, 1).data[4], 1.0f);
  EXPECT_EQ(Point(shape, 2).data[4], 7.0f);
  // Without a list the text is the value.
  EXPECT_TRUE(shape.SetPointDataFromText(4, " 2.5", nullptr));
  // The leading space in " 2.5" does not stop the number from being read, and the value goes to
  // all the points.
  EXPECT_EQ(shape.GetCommonPointData(4), 2.5f);
  // Slot 16 is refused with false although the text is a valid number.
  EXPECT_FALSE(shape.SetPointDataFromText(16, "1", nullptr));
}

// Writing the height slot of a whole shape also zeroes the two slots after it. In point mode only
// the selected point changes, and its slots 4 and 5 keep their 2.
TEST_F(ShapePointDataTest, TheHeightSlotZeroesHandleOffsetsOutsidePointModeOnly) {
  for (bool pointMode : {false, true}) {
    Shape shape;
    shape.heightSlot = 3;
    MakeLine(shape, 3);
    for (int i = 0; i < 3; ++i) Point(shape, i).data[4] = Point(shape, i).data[5] = 2.0f;
    // Both rounds share the fixture's scene, so the mode is set anew in each.
    scene.subObjectMode = pointMode;
    // The selection is made in both rounds on purpose: outside point mode it must be ignored,
    // which the last check shows by finding 6 on the unselected point 0.
    shape.SelectPoint(SubObjectId::Make(1, 0), true);
    EXPECT_TRUE(shape.SetPointData(3, 6.0f, false));
    const float expected = pointMode ? 2.0f : 0.0f;
    EXPECT_EQ(Point(shape, 1).data[3], 6.0f);
    EXPECT_EQ(Point(shape, 1).data[4], expected) << pointMode;
    EXPECT_EQ(Point(shape, 1).data[5], expected) << pointMode;
    EXPECT_EQ(Point(shape, 0).data[3], pointMode ? 0.0f : 6.0f);
  }
}

// With segmentData set, a value belongs to the segment from a point to the next one and is stored
// on the segment's first point.
TEST_F(ShapePointDataTest, SegmentDataGoesOnlyToSegmentsWithBothEndsSelected) {
  struct Case {
    std::vector<int> selected;
    int changed;
  };
  // Selecting 2 and 3 covers only segment 2, so point 3 stays 0, because its segment ends at the
  // unselected point 4. Selecting 4 and 0 covers the closing segment, stored on point 4.
  const Case cases[] = {{{2, 3}, 2}, {{4, 0}, 4}};
  scene.subObjectMode = true;
  for (const Case& c : cases) {
    Shape shape;
    shape.segmentData = true;
    MakeLine(shape, 5, true);
    for (int p : c.selected) shape.SelectPoint(SubObjectId::Make(p, 0), true);
    EXPECT_TRUE(shape.SetPointData(0, 1.0f, false));
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Point(shape, i).data[0], i == c.changed ? 1.0f : 0.0f) << "point " << i;
    }
    EXPECT_FALSE(shape.SetPointData(0, 1.0f, false));  // nothing changes a second time
  }
}

// A stale selection must neither be used as an index nor widen the edit to the whole shape: reads
// report mixed, and the write reports no change.
TEST_F(ShapePointDataTest, PointModeWithASelectionOfAMissingCurve) {
  Shape shape;
  MakeLine(shape, 3);
  // Written into the list directly, without SelectPoint: point 0 of curve 4, while the shape has
  // only curve 0.
  shape.selection = {SubObjectId::Make(0, 4)};
  scene.subObjectMode = true;
  EXPECT_EQ(shape.GetCommonPointData(0), Shape::kMixedValue);
  EXPECT_EQ(shape.GetCommonPointType(), Shape::kMixedType);
  EXPECT_FALSE(shape.SetPointData(0, 1.0f, false));
}

// The last two arguments are the low and high limits. 0.6 rounds to 1, steps to 2, passes the high
// limit and wraps to 0; 0.4 rounds to 0 and steps to 1; -0.6 rounds to -1 and steps to 0.
TEST_F(ShapePointDataTest, SteppingRoundsAddsOneAndWrapsToLow) {
  struct Case {
    float value;
    float stepped;
  };
  const Case cases[] = {{0.6f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {0.4f, 1.0f}, {-0.6f, 0.0f}};
  for (const Case& c : cases) {
    Shape shape;
    MakeLine(shape, 2);
    Point(shape, 1).data[0] = c.value;
    shape.StepPointData(0, SubObjectId::Make(1, 0), 0, 1);
    EXPECT_EQ(Point(shape, 1).data[0], c.stepped) << c.value;
  }
  Shape shape;
  MakeLine(shape, 2);
  shape.StepPointData(0, SubObjectId::Make(1, 3), 0, 1);     // no such curve
  shape.StepPointData(0, SubObjectId::Make(1, 0, 1), 0, 1);  // another shape
  EXPECT_EQ(Point(shape, 1).data[0], 0.0f);
}

// The list holds one record of fixed size per point, with handles and data as well as the type, so
// putting it back undoes everything a type change did to the points.
TEST_F(ShapePointDataTest, TheTypeListRoundTripsAndBelongsToItsShapeSlot) {
  Shape shape(1);
  MakeLine(shape, 3);
  Point(shape, 1).type = CurvePoint::kSmoothCubic;
  // The handles lie 5 to either side of the point at (10,0,10) in x and z, in line with it, as a
  // smooth point needs.
  Point(shape, 1).handleIn = {5, 0, 5};
  Point(shape, 1).handleOut = {15, 0, 15};
  Point(shape, 2).data[7] = 3.5f;
  std::string text = "x";
  PropExtra extra;
  shape.GetPointTypeText(text, extra);
  EXPECT_EQ(text, "");
  ASSERT_EQ(extra.buffers[0].size(), 3 * Shape::kTypeRecordSize);
  // A raw copy of the points, taken before any setter runs; the memcmp below then compares every
  // byte and not just chosen fields.
  const std::vector<uint8_t> saved(
      reinterpret_cast<const uint8_t*>(shape.curves[0]->points.data()),
      reinterpret_cast<const uint8_t*>(shape.curves[0]->points.data()) + 3 * sizeof(CurvePoint));

  // It has as many points as the first shape but sits in slot 2, not 1, so the list is refused and
  // its corners stay.
  Shape other(2);
  MakeLine(other, 3);
  EXPECT_FALSE(other.SetPointTypeFromText("", &extra));
  EXPECT_EQ(other.curves[0]->points[1].type, CurvePoint::kCorner);

  // Without a list the text itself is the type, applied here to the whole shape. This wipes out
  // the smooth point, so the restore below has something to bring back.
  EXPECT_TRUE(shape.SetPointTypeFromText("0", nullptr));
  EXPECT_EQ(shape.GetCommonPointType(), CurvePoint::kCorner);
  EXPECT_TRUE(shape.SetPointTypeFromText("", &extra));
  EXPECT_EQ(std::memcmp(shape.curves[0]->points.data(), saved.data(), saved.size()), 0);

  // Not one whole record: refused; a cut last record is left out.
  PropExtra shortList;
  shortList.buffers = {
      std::vector<uint8_t>(extra.buffers[0].begin(), extra.buffers[0].begin() + 100)};
  EXPECT_FALSE(shape.SetPointTypeFromText("", &shortList));
  // Back to corners, and a new value in slot 7, so that restored points differ from kept ones.
  shape.SetPointType(CurvePoint::kCorner, true);
  Point(shape, 2).data[7] = 9.0f;
  PropExtra cut;
  cut.buffers = {std::vector<uint8_t>(extra.buffers[0].begin(),
                                      extra.buffers[0].begin() + 2 * Shape::kTypeRecordSize + 50)};
  // Two whole records and 50 bytes of a third: point 1 turns smooth again, while point 2 keeps 9
  // and does not return to 3.5.
  EXPECT_TRUE(shape.SetPointTypeFromText("", &cut));
  EXPECT_EQ(Point(shape, 1).type, CurvePoint::kSmoothCubic);
  EXPECT_EQ(Point(shape, 2).data[7], 9.0f);  // beyond the whole records: kept

  // The PropExtra still holds the list of the first shape, so a shape without curves has to empty
  // the buffer as well as give "-1".
  Shape none;
  none.GetPointTypeText(text, extra);
  EXPECT_EQ(text, "-1");
  EXPECT_TRUE(extra.buffers[0].empty());
}

// The handles are 2 and 4 long, so both become 3. The directions (1,0,0), opposite the in handle,
// and (0,0,1), along the out handle, average to the diagonal, which puts the out handle near
// (2.12, 0, 2.12).
TEST_F(ShapePointDataTest, ASmoothPointGetsOppositeHandlesOfTheirMeanLength) {
  Shape shape;
  MakeLine(shape, 3);
  CurvePoint& p = Point(shape, 1);
  p.type = CurvePoint::kFreeCubic;
  p.position = {0, 0, 0};
  p.handleIn = {-2, 0, 0};
  p.handleOut = {0, 0, 4};
  shape.SetPointTypeOne(CurvePoint::kSmoothCubic, p);
  EXPECT_EQ(p.type, CurvePoint::kSmoothCubic);
  const Point3 in = p.handleIn - p.position;
  const Point3 out = p.handleOut - p.position;
  EXPECT_NEAR(std::sqrt(Dot(out, out)), 3.0f, 1e-5f);
  EXPECT_NEAR(in.x, -out.x, 1e-6f);
  EXPECT_NEAR(in.z, -out.z, 1e-6f);
  EXPECT_NEAR(out.x, out.z, 1e-5f);  // halfway between -in and out directions
  // Both handles on the point: nothing to point them along.
  CurvePoint q;
  // The handles have no length, so dividing by it would give NaN, which would fail the equality
  // checks below.
  q.type = CurvePoint::kFreeCubic;
  shape.SetPointTypeOne(CurvePoint::kSmoothCubic, q);
  EXPECT_EQ(q.handleIn, Point3{});
  EXPECT_EQ(q.handleOut, Point3{});
}

TEST_F(ShapePointDataTest, TheOutlineNamesItsControlPointsAndDropsHolesWhenNotAllowed) {
  for (bool allowHoles : {false, true}) {
    Shape shape(2);
    MakeLine(shape, 4, true);
    // The new curve is handed to the shape's list; the test itself never deletes it.
    auto* hole = new Curve();
    hole->SetFromPolyline({{5, 0, 2}, {8, 0, 2}, {5, 0, 5}});
    hole->closed = true;
    shape.curves.curves.push_back(hole);
    shape.allowHoles = allowHoles;
    shape.UpdatePolyline(0, 0.0f);
    bool anyHoleVertex = false;
    for (const PolylineVertexInfo& info : shape.outline.vertexInfo) {
      // A source of -1 names no control point, so it cannot be split into shape, curve and point.
      if (info.sourceId == -1) continue;
      EXPECT_EQ(SubObjectId::ShapeIndex(info.sourceId), 2);
      anyHoleVertex = anyHoleVertex || SubObjectId::CurveIndex(info.sourceId) == 1;
    }
    // Curve 1 is the hole, so its vertices appear exactly when holes are allowed.
    EXPECT_EQ(anyHoleVertex, allowHoles);
  }
  Shape empty;
  empty.outline.points = {{1, 2, 3}};
  empty.UpdatePolyline(0, 0.0f);
  EXPECT_EQ(empty.outline.points.size(), 1u);  // kept without curves
}

// The outline build is a hot path (it runs on every move of a dragged point) and has been
// made faster more than once; these fingerprints were taken from the straightforward build
// and every faster one must give the same bits: the same points, in the same order, with the
// same vertex records, on outlines of every segment kind, degenerate ones included.
TEST_F(ShapePointDataTest, TheOutlineIsBuiltBitForBitAsBefore) {
  // Bit flags, combined freely in a row's options.
  enum : uint32_t { kHoles = 1, kRotated = 2, kDraped = 4, kRounded = 8 };
  constexpr float kNone = Curve::kNoValue;
  struct Case {
    const char* name;
    uint64_t fingerprint;
    float scale;
    int count;
    std::vector<int32_t> types;  // in turn; empty: any
    uint32_t options;
    float maxChord = kNone;
    float heightRule = kNone;
  };
  // The extreme scales are there for the arithmetic: at 1e20 a squared length is about 1e40,
  // beyond the float limit of about 3.4e38, and at 1e-4 it is about 1e-8. A rewrite that reorders
  // such sums can change the bits only in these rows.
  const Case cases[] = {
      {"corners", 0x46e2a8eb22bab6eeull, 4000.0f, 1000, {0}, 0},
      {"corners and smooth", 0x1cd4069d840cc118ull, 1000.0f, 300, {0, 1}, kRotated},
      {"cubics", 0x9782c66248c8ecfeull, 100.0f, 200, {2, 3}, kRotated},
      {"arcs", 0x8f4ba9033d98fc1eull, 50.0f, 120, {4, 4, 0}, 0},
      {"mixed with holes", 0xf054f94e41b15422ull, 500.0f, 150, {}, kHoles | kRotated},
      {"mixed, chord limit", 0x9e098a1534ad0576ull, 500.0f, 150, {}, 0, 2.0f},
      {"mixed, draped", 0x2283bd7a5f43cf2full, 500.0f, 150, {}, kRotated | kDraped, kNone, 2.0f},
      {"mixed, heights kept", 0x3fe05a6569ab6506ull, 500.0f, 150, {}, 0, kNone, -kNone},
      {"rounded corners", 0x4b65ea01be292384ull, 300.0f, 100, {0}, kRounded},
      {"tiny", 0x1595dd8d34947eb2ull, 1e-4f, 150, {}, kHoles},
      {"huge", 0x8ffa00a95d595d4dull, 1e7f, 150, {}, kRotated},
      {"enormous", 0xdcddc04380e81fc6ull, 1e20f, 80, {0, 4, 3}, 0},
  };
  // When the variable is set, to whatever value, each result is printed in the form the table
  // uses.
  const bool print = std::getenv("CALDRIX_PRINT_FINGERPRINTS") != nullptr;
  // Each row takes the next seed, from 20 to 31, so a row's curves depend on its place. Add new
  // rows at the end: one inserted earlier shifts the seeds of the rows after it and changes their
  // fingerprints.
  uint32_t seed = 20;
  for (const Case& c : cases) {
    Sequence random{seed++};
    Shape shape;
    shape.heightSlot = 1;
    shape.allowHoles = (c.options & kHoles) != 0;
    shape.curves.curves.push_back(MixedCurve(random, c.count, c.scale, c.types, true));
    // The holes draw from the same sequence after the outer curve, so the order of these calls is
    // part of the fingerprint. For 150 points they have 30 and 4.
    if (shape.allowHoles) {
      shape.curves.curves.push_back(MixedCurve(random, c.count / 5, c.scale * 0.2f, {}, true));
      shape.curves.curves.push_back(MixedCurve(random, 4, c.scale * 0.1f, {0}, true));
    }
    if ((c.options & kRotated) != 0) {
      // A turn about the y axis without scaling, since 0.8² + 0.6² = 1, followed by a shift in
      // proportion to the scale.
      shape.matrix.m[0][0] = shape.matrix.m[2][2] = 0.8f;
      shape.matrix.m[0][2] = 0.6f;
      shape.matrix.m[2][0] = -0.6f;
      shape.matrix.m[3][0] = c.scale * 0.3f;
      shape.matrix.m[3][2] = -c.scale * 0.7f;
    }
    if ((c.options & kRounded) != 0) {
      // Every other point is selected, so rounded and sharp corners alternate; at scale 300 the
      // size is 6.
      for (int i = 0; i < c.count; i += 2) shape.SelectPoint(SubObjectId::Make(i, 0), true);
      shape.RoundCorners(c.scale * 0.02f, false, false);
    }
    const bool draped = (c.options & kDraped) != 0;
    shape.UpdatePolyline(draped ? 1 : 0, 1.5f, c.maxChord, draped, c.heightRule);
    // A second build after a point moved, as during a drag.
    const uint64_t first = BuildFingerprint(shape);
    // The second build runs on the same shape, so anything wrongly kept from the first one shows
    // up in the fingerprint.
    shape.curves[0]->points[3].position.x += c.scale * 0.01f;
    shape.UpdatePolyline(draped ? 1 : 0, 1.5f, c.maxChord, draped, c.heightRule);
    // The factor keeps the two halves from cancelling: a plain XOR of two equal builds would be 0
    // whatever they held.
    const uint64_t fingerprint = first ^ (BuildFingerprint(shape) * 31);
    if (print) {
      std::printf("%s: 0x%016llxull\n", c.name, static_cast<unsigned long long>(fingerprint));
    }
    // A floor on the size, so a nearly empty outline fails with a plainer message than a differing
    // hash.
    EXPECT_GT(shape.outline.points.size(), static_cast<size_t>(c.count / 2)) << c.name;
    EXPECT_EQ(fingerprint, c.fingerprint) << c.name;
  }
}

// Heights 10 and 20 give a vertical step. A difference of 0.04 is too small for one, and the point
// takes the level before it: 10, not 10.04.
TEST_F(ShapePointDataTest, SteppedTopsStepWhereHeightsDifferByAtLeastAHalfTenth) {
  struct Case {
    std::vector<float> heights;
    bool step;
    float secondPointHeight;
  };
  const Case cases[] = {{{10, 10, 20, 20}, true, 10}, {{10, 10.04f, 10}, false, 10}};
  for (const Case& c : cases) {
    Shape shape;
    shape.heightSlot = 0;
    MakeLine(shape, static_cast<int>(c.heights.size()));
    for (size_t i = 0; i < c.heights.size(); ++i)
      Point(shape, static_cast<int>(i)).data[0] = c.heights[i];
    shape.UpdateFirstCurveHeights(0.0f, true, Curve::kNoValue, Curve::kNoValue);
    const auto& points = shape.outline.points;
    bool vertical = false;
    for (size_t i = 1; i < points.size(); ++i) {
      // A step shows as two neighbouring vertices with the same x and z but different y.
      vertical = vertical || (points[i].x == points[i - 1].x && points[i].z == points[i - 1].z &&
                              points[i].y != points[i - 1].y);
      // MakeLine puts point 1 at x = 10, z = 10, so this finds it without relying on its index in
      // the outline.
      if (points[i].x == 10.0f && points[i].z == 10.0f) {
        EXPECT_EQ(points[i].y, c.secondPointHeight);
      }
    }
    EXPECT_EQ(vertical, c.step);
    if (c.step) {
      // The step rises at the third point, from the second's level to its own.
      EXPECT_EQ(points.front().y, 10.0f);
      EXPECT_EQ(points.back().y, 20.0f);
    }
  }
}

// Terrain 3 high west of x = 15, nothing east of it; remembers the pick filters it was asked.
class HalfTerrain : public SurfaceHeightSource {
 public:
  // The mask is stored before the hit test, so misses are remembered too. The method is const,
  // hence the mutable list, and on a miss the height is left unwritten.
  bool PickSurfaceHeight(float x, float, uint32_t mask, float* height) const override {
    masks.push_back(mask);
    if (x >= 15.0f) return false;
    *height = 3.0f;
    return true;
  }
  mutable std::vector<uint32_t> masks;
};

TEST_F(ShapePointDataTest, TheDrapedOutlineWidensTheCurveAndLaysItsBandsOnWhatIsBelow) {
  HalfTerrain terrain;
  Shape shape(1);
  ASSERT_TRUE(shape.SetFromPoints(
      Matrix::Identity, {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, {0, 0, 0, 0}, true));
  std::vector<Point3> along, against;
  std::vector<std::vector<Point3>> bands;
  // The base height and the width are both 2. West of x = 15 the outline lies at 3 + 2 = 5, east
  // of it at 0 + 2 = 2, and half the width, 1, goes to each side.
  shape.BuildDrapedOutline(along, against, bands, 2.0f, 2.0f, Curve::kNoValue, &terrain);

  // The outline: the placed curve at the base height above the surface (sampled where the
  // surface steps), each vertex naming the control point its segment starts from.
  const Polyline& outline = shape.outline;
  ASSERT_GE(outline.points.size(), 4u);
  ASSERT_EQ(outline.vertexInfo.size(), outline.points.size());
  EXPECT_TRUE(outline.closed);
  int previous = -1;
  for (size_t i = 0; i < outline.points.size(); ++i) {
    const Point3& p = outline.points[i];
    EXPECT_FLOAT_EQ(p.y, p.x < 15.0f ? 5.0f : 2.0f);
    const int32_t source = outline.vertexInfo[i].sourceId;
    EXPECT_EQ(SubObjectId::ShapeIndex(source), 1);
    const int k = SubObjectId::PointIndex(source);
    // A change of point index marks the start of a new segment, whose first vertex must lie
    // exactly on the control point. Only x and z are compared; vertices added along the segment
    // repeat the index and are skipped.
    if (k != previous) {
      const Point3& start = Point(shape, k).position;
      EXPECT_TRUE(p.x == start.x && p.z == start.z) << i;
    }
    previous = k;
  }
  // The curve itself sits on the surface too.
  for (const CurvePoint& p : shape.curves[0]->points)
    EXPECT_FLOAT_EQ(p.position.y, p.position.x < 15.0f ? 5.0f : 2.0f);

  // Corner points keep sharp corners: one mitre point per corner on each side, one unit out
  // and one unit in.
  EXPECT_EQ(along.size(), against.size());
  auto hasPoint = [](const std::vector<Point3>& list, float x, float z) {
    for (const Point3& p : list) {
      if (std::fabs(p.x - x) < 1e-3f && std::fabs(p.z - z) < 1e-3f) return true;
    }
    return false;
  };
  // Comparing the two answers for inequality demands that exactly one side holds the point,
  // without fixing which side is the outer one.
  EXPECT_NE(hasPoint(along, -1, -1), hasPoint(against, -1, -1));
  EXPECT_NE(hasPoint(along, 1, 1), hasPoint(against, 1, 1));

  // A ring of two contours, every point draped: on the terrain, or 0 where nothing is hit.
  ASSERT_EQ(bands.size(), 2u);
  // The bands lie on the surface itself, without the base height: 3, not 5.
  for (const auto& band : bands) {
    for (const Point3& p : band) EXPECT_FLOAT_EQ(p.y, p.x < 15.0f ? 3.0f : 0.0f);
  }
  for (uint32_t mask : terrain.masks) EXPECT_EQ(mask, 0x30000u);

  // Without curves: the outputs empty, the outline kept.
  Shape empty;
  // The three lists still hold the results of the build above, so this also shows that they are
  // cleared.
  empty.outline.points = {{1, 2, 3}};
  empty.BuildDrapedOutline(along, against, bands, 0.0f, 2.0f, Curve::kNoValue, &terrain);
  EXPECT_TRUE(along.empty() && against.empty() && bands.empty());
  EXPECT_EQ(empty.outline.points.size(), 1u);
}

TEST_F(ShapePointDataTest, AnOpenDrapedOutlineGivesOneBandWithFlatEnds) {
  Shape shape;
  ASSERT_TRUE(shape.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}}, {0, 0, 0},
                                  false));
  std::vector<Point3> along, against;
  std::vector<std::vector<Point3>> bands;
  shape.BuildDrapedOutline(along, against, bands, 0.0f, 2.0f, Curve::kNoValue, nullptr);
  EXPECT_FALSE(shape.outline.closed);
  EXPECT_EQ(shape.outline.points.size(), 3u);
  EXPECT_EQ(along.size(), 3u);  // start, mitre, end
  EXPECT_EQ(against.size(), 3u);
  // The two sides of an open curve join across its ends into a single contour, where a closed
  // curve gives an outer and an inner one.
  ASSERT_EQ(bands.size(), 1u);
  for (const Point3& p : bands[0]) EXPECT_EQ(p.y, 0.0f);  // no surface: nothing is hit
}

}  // namespace
}  // namespace caldrix
