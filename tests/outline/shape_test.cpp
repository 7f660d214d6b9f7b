/*
 * Exercises Shape as a list of curves placed in the world by a matrix: building from points or
 * curves, copying, transforming, offsetting, joining and extracting selected parts. The tests send
 * small literal outlines, mostly flat in x and z, through these calls and compare positions, ids,
 * per-point data and facing. Curve 0 is the outline; later curves are holes. Selections are lists
 * of ids packed from point, curve and shape index, so calls that rebuild or drop curves are also
 * checked for what remains selected. Refused calls are compared with text saved beforehand, to
 * show that the shape did not change.
 */
#include "outline/shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "foundation/log.h"
#include "foundation/polylines/polylinemeasure.h"
#include "shapetesting.h"

namespace caldrix {
namespace {

using test::FacesUp;
using test::Ids;
using test::LoadShapeText;
using test::Positions;
using test::SaveShapeText;

// Corners of a 100-unit square seen from above counter-clockwise in x right, z up: faces up.
const std::vector<Point3> kSquareUp = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
// Runs round the opposite way to kSquareUp and lies inside it, so it can serve as its hole. Its
// two legs are 20 long, and the area expected in OffsetMovesWorldOutlinesSideways depends on that.
const std::vector<Point3> kHoleDown = {{20, 0, 20}, {40, 0, 20}, {20, 0, 40}};

// Returns a heap object that the callers put into a CurveList. The closed flag is set after
// SetFromPolyline so that the argument has the last word.
Curve* NewCurve(const std::vector<Point3>& points, bool closed) {
  auto* curve = new Curve();
  curve->SetFromPolyline(points);
  curve->closed = closed;
  return curve;
}

// A square outline with a triangular hole, each point's data 0 = its index + 1.
void MakeHoledSquare(Shape& shape) {
  // Has to come before TakeCurves: while holes are not allowed, that call keeps just the first
  // curve, and the triangle would be gone before its data is filled in.
  shape.allowHoles = true;
  CurveList list;
  list.curves.push_back(NewCurve(kSquareUp, true));
  list.curves.push_back(NewCurve(kHoleDown, true));
  // A failing ASSERT returns from this helper, not from the test that called it, and it compiles
  // here because the helper returns void.
  ASSERT_TRUE(shape.TakeCurves(list));
  for (Curve* curve : shape.curves.curves) {
    for (size_t i = 0; i < curve->points.size(); ++i) {
      curve->points[i].data[0] = static_cast<float>(i + 1);
    }
  }
}

TEST(ShapeTest, SetFromPointsBuildsOneCurveFacingUp) {
  Shape shape(2);
  // An old selection and outline are planted first, so the checks after the call show that a
  // rebuild clears both, not that they were empty from the start.
  shape.selection = {SubObjectId::Make(0, 0, 2)};
  shape.outline.points = {{1, 2, 3}};
  Matrix m;
  m.TranslateXYZ(10, 0, 0);
  // Five types for four points: the surplus entry is ignored, whereas a list that is too short is
  // refused, as SetFromPointsRefusesBadInput shows.
  const std::vector<int32_t> types = {0, 3, 2, 4, 1};  // longer than needed is fine

  // Counter-clockwise input stays as given: ids 500 on.
  ASSERT_TRUE(shape.SetFromPoints(m, kSquareUp, types, true));
  ASSERT_EQ(shape.curves.size(), 1u);
  const Curve& curve = *shape.curves[0];
  EXPECT_TRUE(curve.closed);
  EXPECT_EQ(Positions(curve), kSquareUp);
  // Ids are handed out from 500 in point order, so four points take 500 to 503 and the counter is
  // left at 504.
  EXPECT_EQ(Ids(curve), (std::vector<int32_t>{500, 501, 502, 503}));
  EXPECT_EQ(curve.nextId, 504);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(curve.points[i].type, types[i]);
    // Points built from bare positions start with both handles collapsed onto the point itself.
    EXPECT_EQ(curve.points[i].handleIn, kSquareUp[i]);
    EXPECT_EQ(curve.points[i].handleOut, kSquareUp[i]);
  }
  EXPECT_EQ(shape.matrix, m);
  EXPECT_TRUE(shape.selection.empty());
  EXPECT_TRUE(shape.outline.points.empty());

  // Clockwise input is turned over; every position keeps its type.
  std::vector<Point3> clockwise(kSquareUp.rbegin(), kSquareUp.rend());
  ASSERT_TRUE(shape.SetFromPoints(m, clockwise, {0, 3, 2, 4}, true));
  EXPECT_TRUE(FacesUp(*shape.curves[0]));
  for (const CurvePoint& p : shape.curves[0]->points) {
    // The point is looked up by position because turning the curve over changes its index. A
    // position that is not in the input gives 4, and ASSERT_LT stops the test before that could
    // index past the type list. For example {100, 0, 100} was input point 1, so it must still have
    // type 3 wherever it ends up.
    const size_t at = std::find(clockwise.begin(), clockwise.end(), p.position) - clockwise.begin();
    ASSERT_LT(at, 4u);
    EXPECT_EQ(p.type, (std::vector<int32_t>{0, 3, 2, 4})[at]);
  }
}

// Each row breaks a single rule, so the logged text can be tied to it. The shape already holds a
// valid open triangle, which a refused call has to leave in place.
TEST(ShapeTest, SetFromPointsRefusesBadInput) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One point more than the limit. Its row gives a type list of the same length, so the count is
  // the only thing left to object to.
  const std::vector<Point3> tooMany(SubObjectId::kMaxPoints + 1, Point3{1, 0, 1});
  const struct {
    const char* name;
    std::vector<Point3> points;
    std::vector<int32_t> types;
    const char* logPart;
  } cases[] = {
      {"short type list", kSquareUp, {0, 0, 0}, "3 point types for 4 points"},
      {"not a number", {{0, 0, 0}, {nan, 0, 1}}, {0, 0}, "not a number"},
      {"unknown type", {{0, 0, 0}, {1, 0, 1}}, {0, 7}, "unknown point type"},
      {"too many points", tooMany, std::vector<int32_t>(tooMany.size(), 0), "more points"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape shape;
    ASSERT_TRUE(shape.SetFromPoints(Matrix(), kHoleDown, {0, 0, 0}, false));
    shape.selection = {1};
    const std::vector<std::string> before = SaveShapeText(shape);
    // Capturing starts after the shape is built, so the count of one covers just the refused call.
    LogCapture log;
    Matrix m;
    m.TranslateXYZ(1, 2, 3);
    EXPECT_FALSE(shape.SetFromPoints(m, c.points, c.types, true));
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Contains(c.logPart));
    EXPECT_EQ(SaveShapeText(shape), before);
    // The selection needs its own check: two shapes whose selected ids differ can still save to
    // the same text, as CopyFromIsDeepAndTakesTheNewSlot shows.
    EXPECT_EQ(shape.selection, std::vector<int32_t>{1});
  }
}

TEST(ShapeTest, SetFromCurveKeepsPointsAndOrientsAsAsked) {
  Curve source;
  source.SetFromPolyline(kSquareUp);
  source.points[2].type = CurvePoint::kFreeCubic;
  source.points[2].handleOut = {110, 0, 110};
  source.points[2].data[5] = 9;
  // An id far outside the normal run. The built curve must not carry it over: its ids are expected
  // to be 500 to 503 again, with 504 as the next.
  source.points[1].id = 4711;

  const struct {
    int orientation;
    bool up;
  } cases[] = {{-1, true}, {1, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    Shape shape;
    ASSERT_TRUE(shape.SetFromCurve(Matrix(), source, true, c.orientation));
    const Curve& curve = *shape.curves[0];
    EXPECT_EQ(FacesUp(curve), c.up);
    EXPECT_EQ(curve.nextId, 504);
    std::vector<int32_t> ids = Ids(curve);
    // Sorted because a curve that was turned over may hold its ids in another order; the set of
    // ids is what matters here.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{500, 501, 502, 503}));
    // Found by type, not by index, since the point's index can change when the curve is reversed.
    const auto cubic = std::find_if(curve.points.begin(), curve.points.end(),
                                    [](const CurvePoint& p) { return p.type == 3; });
    ASSERT_NE(cubic, curve.points.end());
    EXPECT_EQ(cubic->position, (Point3{100, 0, 100}));
    // Checked just for the curves that face up like the source. On a reversed curve the path runs
    // through the point the other way, so the handle that leads out is a different one.
    if (c.up) {
      EXPECT_EQ(cubic->handleOut, (Point3{110, 0, 110}));
      EXPECT_EQ(cubic->data[5], 9.0f);
    }
  }

  // A shape's own curve can be the source.
  Shape shape;
  ASSERT_TRUE(shape.SetFromCurve(Matrix(), source, false, -1));
  // The argument refers to a curve inside the very list being rebuilt, so SetFromCurve must finish
  // reading the source before it lets go of the old curves.
  ASSERT_TRUE(shape.SetFromCurve(Matrix(), *shape.curves[0], true, 1));
  EXPECT_EQ(Positions(*shape.curves[0]), kSquareUp);
}

TEST(ShapeTest, CopyFromIsDeepAndTakesTheNewSlot) {
  Shape source(1);
  MakeHoledSquare(source);
  source.matrix.TranslateXYZ(3, 4, 5);
  source.outline.BuildFromCurve(*source.curves[0]);
  // Ids carry shape index 1, the slot of the source. The copy goes to slot 3, so its ids must be
  // rewritten with the new index while point and curve stay the same.
  source.selection = {SubObjectId::Make(2, 0, 1), SubObjectId::Make(1, 1, 1)};
  source.alwaysShowLengths = source.segmentData = source.heightsAreDepths = true;
  source.heightSlot = 3;
  source.minHeight = -5;
  source.maxHeight = 50;
  source.autoOrient = false;
  source.minPoints = 3;
  source.lockedSlot = 7;
  source.dataModes[15] = 2;

  Shape copy(0);
  MakeHoledSquare(copy);  // replaced
  copy.CopyFrom(source, 3);
  EXPECT_EQ(copy.shapeIndex, 3);
  EXPECT_EQ(SaveShapeText(copy), SaveShapeText(source));
  // Different pointers show that the curves were duplicated and not shared. The change to the
  // source further down confirms it: the copy's first point still has x = 0.
  EXPECT_NE(copy.curves[0], source.curves[0]);
  EXPECT_EQ(copy.outline.points, source.outline.points);
  EXPECT_EQ(copy.selection,
            (std::vector<int32_t>{SubObjectId::Make(2, 0, 3), SubObjectId::Make(1, 1, 3)}));
  EXPECT_TRUE(copy.alwaysShowLengths && copy.segmentData && copy.heightsAreDepths &&
              copy.allowHoles);
  EXPECT_FALSE(copy.autoOrient);
  EXPECT_EQ(copy.heightSlot, 3);
  EXPECT_EQ(copy.minHeight, -5.0f);
  EXPECT_EQ(copy.maxHeight, 50.0f);
  EXPECT_EQ(copy.minPoints, 3);
  EXPECT_EQ(copy.lockedSlot, 7);
  EXPECT_EQ(copy.dataModes[15], 2);

  source.curves[0]->points[0].position.x = 999;
  EXPECT_EQ(copy.curves[0]->points[0].position.x, 0.0f);

  // Copying onto itself changes only the slot.
  copy.CopyFrom(copy, 2);
  // Both curves survive, so CopyFrom must not empty the target before it has read the source when
  // the two are the same object.
  EXPECT_EQ(copy.curves.size(), 2u);
  EXPECT_EQ(SubObjectId::ShapeIndex(copy.selection[0]), 2);
}

TEST(ShapeTest, TakeCurvesKeepsHolesOnlyWhenAllowed) {
  for (bool allowHoles : {false, true}) {
    SCOPED_TRACE(allowHoles);
    Shape shape;
    shape.allowHoles = allowHoles;
    shape.selection = {1};
    CurveList source;
    source.curves = {NewCurve(kSquareUp, true), NewCurve(kHoleDown, true),
                     NewCurve({{30, 0, 30}, {35, 0, 30}, {30, 0, 35}}, true)};
    // Remembered now because TakeCurves empties the source list. Finding the same pointer in the
    // shape afterwards proves that the curve was moved over, not copied.
    Curve* first = source.curves[0];
    ASSERT_TRUE(shape.TakeCurves(source));
    EXPECT_TRUE(source.empty());
    // The source list ends up empty in both cases, so curves that are not kept as holes are not
    // handed back to the caller.
    ASSERT_EQ(shape.curves.size(), allowHoles ? 3u : 1u);
    EXPECT_EQ(shape.curves[0], first);
    EXPECT_TRUE(shape.selection.empty());
  }

  // More curves than ids can name: refused, both lists unchanged.
  Shape shape;
  shape.allowHoles = true;
  CurveList many;
  // The <= makes this one curve more than kMaxCurves. On refusal the caller's list still holds
  // them all, unlike after a successful call.
  for (int i = 0; i <= SubObjectId::kMaxCurves; ++i) many.curves.push_back(new Curve());
  LogCapture log;
  EXPECT_FALSE(shape.TakeCurves(many));
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_EQ(many.size(), static_cast<size_t>(SubObjectId::kMaxCurves) + 1);
  EXPECT_TRUE(shape.curves.empty());
}

TEST(ShapeTest, RemoveHolesDropsTheirSelection) {
  Shape shape;
  MakeHoledSquare(shape);
  // One id on the outline and two on the hole. Removing curve 1 must take its two ids along, or
  // they would name points that no longer exist.
  shape.selection = {SubObjectId::Make(1, 0), SubObjectId::Make(0, 1), SubObjectId::Make(2, 1)};
  shape.RemoveHoles();
  EXPECT_EQ(shape.curves.size(), 1u);
  EXPECT_EQ(shape.selection, std::vector<int32_t>{SubObjectId::Make(1, 0)});
}

TEST(ShapeTest, BakeMatrixPlacesPointsAndHandles) {
  Shape shape;
  ASSERT_TRUE(shape.SetFromPoints(Matrix(), {{0, 0, 0}, {10, 0, 0}}, {0, 3}, false));
  shape.curves[0]->points[1].handleIn = {8, 0, 1};
  // Scale first, then shift: the point at x = 10 lands on (20, 5, 0) and the handle {8, 0, 1} on
  // (16, 5, 1). Baking writes these results into the curve and resets the matrix to identity, so
  // the world positions read before baking must equal the stored ones after it.
  shape.matrix.ScaleXYZ(2, 1, 1);
  shape.matrix.TranslateXYZ(0, 5, 0);
  std::vector<Point3> world;
  shape.GetTransformedPoints(world);
  EXPECT_EQ(world, (std::vector<Point3>{{0, 5, 0}, {20, 5, 0}}));
  shape.BakeMatrix();
  EXPECT_EQ(shape.matrix, Matrix());
  EXPECT_EQ(Positions(*shape.curves[0]), world);
  EXPECT_EQ(shape.curves[0]->points[1].handleIn, (Point3{16, 5, 1}));
}

TEST(ShapeTest, TransformMovesWorldPositionsAndKeepsTheMatrix) {
  Shape shape;
  ASSERT_TRUE(shape.SetFromPoints(Matrix(), {{0, 0, 0}, {10, 0, 0}}, {0, 0}, false));
  // The quarter turn separates world space from the shape's own frame. A move of 7 along world z
  // is a move along x in that frame, so applying it to the stored points directly would shift them
  // the wrong way. The tolerance below absorbs the rounding of the rotation.
  shape.matrix.RotateY(std::numbers::pi_v<float> / 2);
  shape.matrix.TranslateXYZ(100, 0, 0);
  const Matrix placed = shape.matrix;
  std::vector<Point3> before;
  shape.GetTransformedPoints(before);
  Matrix move;
  move.TranslateXYZ(0, 0, 7);
  shape.Transform(move);
  EXPECT_EQ(shape.matrix, placed);
  std::vector<Point3> after;
  shape.GetTransformedPoints(after);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(Point3::IsNear(after[i], before[i] + Point3{0, 0, 7}, 1e-4f)) << i;
  }
}

TEST(ShapeTest, TransformKeepsTheWinding) {
  // A mirror reverses the direction in which a closed curve runs, so Transform has to reverse the
  // point order to keep the outline facing up and the hole facing down. The plain move is the
  // counterpart that must reorder nothing.
  Matrix mirror;
  mirror.ScaleXYZ(-1, 1, 1);
  Matrix move;
  move.TranslateXYZ(5, 0, 5);
  for (bool segmentData : {false, true}) {
    for (const Matrix* m : {&mirror, &move}) {
      SCOPED_TRACE(std::string(m == &mirror ? "mirror" : "move") +
                   (segmentData ? ", segment data" : ", point data"));
      Shape shape;
      MakeHoledSquare(shape);
      shape.segmentData = segmentData;
      // Expected positions in the original order. Looking up a transformed point in this list
      // gives its former index, called at below.
      std::vector<Point3> world = Positions(*shape.curves[0]);
      m->TransformPoints(world.data(), static_cast<int>(world.size()));
      const std::vector<int32_t> ids = Ids(*shape.curves[0]);
      shape.Transform(*m);
      EXPECT_TRUE(FacesUp(*shape.curves[0]));
      EXPECT_FALSE(FacesUp(*shape.curves[1]));
      const Curve& outline = *shape.curves[0];
      for (size_t i = 0; i < outline.points.size(); ++i) {
        const size_t at =
            std::find(world.begin(), world.end(), outline.points[i].position) - world.begin();
        ASSERT_LT(at, world.size());
        if (m == &move) {
          // A plain move changes no order: ids and data stay on their points.
          EXPECT_EQ(at, i);
          EXPECT_EQ(outline.points[i].id, ids[i]);
          EXPECT_EQ(outline.points[i].data[0], static_cast<float>(i + 1));
        } else if (!segmentData) {
          // Per-point data stay with the position they describe.
          EXPECT_EQ(outline.points[i].data[0], static_cast<float>(at + 1));
        } else {
          // Per-segment data stay with the segment: point i now starts the segment that
          // started at the point after it.
          EXPECT_EQ(outline.points[i].data[0], static_cast<float>((at + 3) % 4 + 1));
        }
      }
    }
  }
}

// A closed outline without area seen from above faces neither up nor down: loading it and
// moving it keep its order, so per-point heights stay on their points.
TEST(ShapeTest, OutlinesWithoutAreaKeepTheirOrder) {
  const struct {
    const char* name;
    std::vector<Point3> points;
  } cases[] = {
      {"two points", {{0, 0, 0}, {10, 0, 10}}},
      {"three points on a line", {{0, 0, 0}, {5, 0, 5}, {10, 0, 10}}},
      {"upright square", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
  };
  Matrix move;
  move.TranslateXYZ(5, 0, 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape shape;
    shape.heightSlot = 0;
    ASSERT_TRUE(
        shape.SetFromPoints(Matrix(), c.points, std::vector<int32_t>(c.points.size(), 0), true));
    // Data is numbered after building, so the values record the order the points have at that
    // time; a later reversal would show up as a changed sequence.
    for (size_t i = 0; i < c.points.size(); ++i) shape.curves[0]->points[i].data[0] = float(i + 1);
    const std::vector<Point3> placed = Positions(*shape.curves[0]);
    auto expectOrder = [&](const Shape& s, const char* after) {
      ASSERT_EQ(s.curves[0]->points.size(), c.points.size()) << after;
      for (size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_EQ(s.curves[0]->points[i].data[0], float(i + 1)) << after << ", point " << i;
      }
    };
    expectOrder(shape, "building");
    EXPECT_EQ(Positions(*shape.curves[0]), c.points);
    // The second round loads a shape that has itself been loaded. The order is checked after each
    // round because two reversals would cancel out and go unnoticed at the end.
    for (int load = 0; load < 2; ++load) {
      Shape loaded;
      ASSERT_TRUE(LoadShapeText(loaded, SaveShapeText(shape), nullptr));
      expectOrder(loaded, "loading");
      shape.CopyFrom(loaded, 0);
    }
    for (int step = 0; step < 2; ++step) {
      shape.Transform(move);
      expectOrder(shape, "a move");
    }
  }
}

// The offset is measured in the world: the outline grows and its hole shrinks by the distance
// there, whatever the matrix scales, and the selection goes.
TEST(ShapeTest, OffsetMovesWorldOutlinesSideways) {
  Shape shape;
  MakeHoledSquare(shape);
  // In the world the square spans 100 to 300 in x and 0 to 200 in z, so growing it by 4 gives 96
  // to 304 and -4 to 204. If the distance were applied before the scale of 2, it would come out as
  // 8.
  shape.matrix.ScaleXYZ(2, 1, 2);
  shape.matrix.TranslateXYZ(100, 0, 0);
  shape.selection = {SubObjectId::Make(1, 0, 0)};
  shape.Offset(4.0f, false);
  EXPECT_TRUE(shape.selection.empty());
  ASSERT_EQ(shape.curves.size(), 2u);
  std::vector<Point3> outer;
  // Yields the points of curve 0 alone, which is why the hole is tessellated and transformed
  // separately below.
  shape.GetTransformedPoints(outer);
  const std::vector<Point3> expected = {{96, 0, -4}, {96, 0, 204}, {304, 0, 204}, {304, 0, -4}};
  ASSERT_EQ(outer.size(), expected.size());
  for (size_t i = 0; i < outer.size(); ++i) {
    EXPECT_TRUE(Point3::IsNear(outer[i], expected[i], 1e-2f)) << i;
  }
  // The hole, a right triangle of legs 40 in the world, keeps facing down and shrinks about
  // its incentre: its inradius 11.72 becomes 7.72.
  const Curve& hole = *shape.curves[1];
  EXPECT_FALSE(FacesUp(hole));
  std::vector<Point3> world;
  hole.Tessellate(world);
  shape.matrix.TransformPoints(world.data(), static_cast<int>(world.size()));
  // Shrinking about the incentre is a uniform scaling, so lengths go by 7.7157 / 11.7157, about
  // 0.659, and the area by its square: 800 becomes about 347. The absolute value is taken because
  // the sign of the area depends on the facing.
  const double scale = (11.7157 - 4.0) / 11.7157;
  EXPECT_NEAR(std::abs(GetPolygonAreaXZ(world)), 800.0 * scale * scale, 0.5);
}

TEST(ShapeTest, JoinCurveByEnds) {
  // This curve runs (0,0,0) → (10,0,0), the other (100,0,0) → (110,0,0) in its own frame,
  // placed 50 further along z.
  const int32_t first = SubObjectId::Make(0, 0);
  const int32_t last = SubObjectId::Make(1, 0);
  // This curve keeps its direction in all four rows. Joining at its last point appends the other
  // curve, joining at its first point puts the other curve in front. The other curve is reversed
  // when like ends meet: last to last gives 110 before 100.
  const struct {
    const char* name;
    int32_t endA, endB;
    std::vector<Point3> expected;
  } cases[] = {
      {"last to first", last, first, {{0, 0, 0}, {10, 0, 0}, {100, 0, 50}, {110, 0, 50}}},
      {"last to last", last, last, {{0, 0, 0}, {10, 0, 0}, {110, 0, 50}, {100, 0, 50}}},
      {"first to last", first, last, {{100, 0, 50}, {110, 0, 50}, {0, 0, 0}, {10, 0, 0}}},
      {"first to first", first, first, {{110, 0, 50}, {100, 0, 50}, {0, 0, 0}, {10, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape shape;
    ASSERT_TRUE(shape.SetFromPoints(Matrix(), {{0, 0, 0}, {10, 0, 0}}, {0, 0}, false));
    shape.selection = {first};
    Shape other;
    ASSERT_TRUE(other.SetFromPoints(Matrix(), {{100, 0, 0}, {110, 0, 0}}, {0, 0}, false));
    other.matrix.TranslateXYZ(0, 0, 50);
    const std::vector<std::string> otherBefore = SaveShapeText(other);
    ASSERT_TRUE(shape.JoinCurve(c.endA, other, c.endB));
    EXPECT_EQ(Positions(*shape.curves[0]), c.expected);
    EXPECT_TRUE(shape.selection.empty());
    EXPECT_EQ(SaveShapeText(other), otherBefore);
    // Ids stay unique and below the curve's next id.
    std::vector<int32_t> ids = Ids(*shape.curves[0]);
    // Sorting brings equal ids side by side for adjacent_find and puts the largest at the back,
    // which is compared with nextId.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_LT(ids.back(), shape.curves[0]->nextId);
  }
}

TEST(ShapeTest, JoinCurveMergesCloseEnds) {
  const struct {
    float gap;
    size_t points;
  } cases[] = {{2, 3}, {3, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    Shape shape;
    ASSERT_TRUE(shape.SetFromPoints(Matrix(), {{0, 0, 0}, {10, 0, 0}}, {0, 0}, false));
    Shape other;
    ASSERT_TRUE(
        other.SetFromPoints(Matrix(), {{10 + c.gap, 4, c.gap}, {30, 0, 30}}, {0, 0}, false));
    ASSERT_TRUE(shape.JoinCurve(SubObjectId::Make(1, 0), other, SubObjectId::Make(0, 0)));
    const Curve& curve = *shape.curves[0];
    ASSERT_EQ(curve.points.size(), c.points);
    if (c.points == 3) {
      const Point3 middle{10 + c.gap / 2, 2, c.gap / 2};
      EXPECT_EQ(curve.points[1].position, middle);
      EXPECT_EQ(curve.points[1].handleIn, middle);
      EXPECT_EQ(curve.points[1].handleOut, middle);
    }
  }
}

TEST(ShapeTest, JoinCurveRefusesWhatItCannotJoin) {
  Shape open;
  ASSERT_TRUE(open.SetFromPoints(Matrix(), {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0, 0, 0}, false));
  Shape closed;
  ASSERT_TRUE(closed.SetFromPoints(Matrix(), kSquareUp, {0, 0, 0, 0}, true));
  Shape empty;
  const struct {
    const char* name;
    const Shape* other;
    int32_t endA, endB;
  } cases[] = {
      {"closed curve", &closed, SubObjectId::Make(2, 0), SubObjectId::Make(0, 0)},
      {"middle point", &open, SubObjectId::Make(1, 0), SubObjectId::Make(0, 0)},
      {"hole curve", &open, SubObjectId::Make(2, 1), SubObjectId::Make(0, 0)},
      {"no id", &open, SubObjectId::kNone, SubObjectId::Make(0, 0)},
      {"no curve", &empty, SubObjectId::Make(2, 0), SubObjectId::Make(0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape shape;
    ASSERT_TRUE(
        shape.SetFromPoints(Matrix(), {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0, 0, 0}, false));
    const std::vector<std::string> before = SaveShapeText(shape);
    LogCapture log;
    EXPECT_FALSE(shape.JoinCurve(c.endA, *c.other, c.endB));
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(SaveShapeText(shape), before);
  }
}

TEST(ShapeTest, CollectSelectedCurves) {
  Shape shape;
  shape.allowHoles = true;
  CurveList list;
  std::vector<Point3> ring;
  for (int i = 0; i < 10; ++i)
    ring.push_back({static_cast<float>(i), 0, static_cast<float>(i * i)});
  list.curves.push_back(NewCurve(ring, true));
  list.curves.push_back(NewCurve(kHoleDown, true));
  list.curves.push_back(NewCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false));
  ASSERT_TRUE(shape.TakeCurves(list));
  const auto id = [](int point, int curve) { return SubObjectId::Make(point, curve); };

  const struct {
    const char* name;
    std::vector<int32_t> selection;
    std::vector<std::vector<Point3>> expected;
  } cases[] = {
      {"one point", {id(3, 0)}, {}},
      {"run through the end of a closed curve",
       {id(8, 0), id(9, 0), id(0, 0), id(1, 0), id(2, 0)},
       {{ring[8], ring[9], ring[0], ring[1], ring[2]}}},
      {"gap", {id(1, 0), id(2, 0), id(5, 0)}, {}},
      {"whole hole and two of the path",
       {id(0, 1), id(1, 1), id(2, 1), id(2, 2), id(3, 2)},
       {kHoleDown, {{2, 0, 0}, {3, 0, 0}}}},
      {"no wrap on an open curve", {id(3, 2), id(0, 2)}, {}},
      {"stale point index", {id(3, 1), id(4, 1)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shape.selection = c.selection;
    // Sorting discards the order written in the row, so the run 8, 9, 0, 1, 2 has to be recovered
    // from the indices, with its start at 8 and not at 0.
    std::sort(shape.selection.begin(), shape.selection.end());
    CurveList out;
    shape.CollectSelectedCurves(out);
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t k = 0; k < out.size(); ++k) EXPECT_EQ(Positions(*out[k]), c.expected[k]);
  }

  // A whole curve is copied as it is (closed); a part is a new open curve.
  shape.selection = {id(0, 1), id(1, 1), id(2, 1), id(4, 0), id(5, 0)};
  std::sort(shape.selection.begin(), shape.selection.end());
  CurveList out;
  shape.CollectSelectedCurves(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FALSE(out[0]->closed);
  // The extracted part still has an unused id counter, whereas the whole curve below brings its
  // ids along.
  EXPECT_EQ(out[0]->nextId, Curve::kFirstId);
  EXPECT_TRUE(out[1]->closed);
  EXPECT_EQ(Ids(*out[1]), Ids(*shape.curves[1]));
}

}  // namespace
}  // namespace caldrix
