/*
 * Checks how the snap engine picks a point near the cursor, from grid rounding alone up to whole
 * queries over a scene. A query either runs at once through SnapPoint or is built by hand: Begin
 * sets anchor, cursor, lock and mask, and the candidates offered after it compete for the result.
 * The outcome is then read from the engine as a kind, a subkind, a point and a source. That state
 * outlives the query, so several tests check what a later call keeps or clears. The last test
 * compares the culled search with a full scan over many random outlines.
 */
#include "view/snap/snapengine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/text/stringtable.h"
#include "view/snap/snapfixture.h"

namespace caldrix::test {
namespace {

// The eight lowest bits of the kind mask.
constexpr int kAllButArc = 0xFF;
// The kinds that come from lines through the anchor, as opposed to points found near the cursor.
constexpr int kLines = kSnapTangent | kSnapExtension | kSnapPerpendicular;

// Compares the plan position only; the height is left to the tests that care about it.
void ExpectPoint(const DPoint3& p, double x, double z) {
  EXPECT_NEAR(p.x, x, 1e-3);
  EXPECT_NEAR(p.z, z, 1e-3);
}

// ---- Grid rounding -------------------------------------------------------------------------

TEST(RoundToGridTest, RoundsAboutTheTerrainCornerAndRefusesWhatItCannotName) {
  struct Case {
    const char* name;
    DPoint3 p;
    double size;
    float angleDegrees;
    double depth;
    bool ok;
    double x, z;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // With step 24, 30 / 24 = 1.25 rounds to 1 and gives 24, while 40 / 24 = 1.67 rounds to 2 and
  // gives 48. A depth of 10 is taken off first and added back: (40 - 10) / 24 rounds to 1, giving
  // 24 + 10 = 34. In the turned grid (10, 10) is exactly one step of 14.14 along the diagonal, so
  // it stays.
  const Case cases[] = {
      {"nearest step", {30, 5, 40}, 24, 0, 0, true, 24, 48},
      {"half rounds away from zero", {12, 0, -12}, 24, 0, 0, true, 24, -24},
      {"grid starts at the corner's depth", {30, 0, 40}, 24, 0, 10, true, 24, 34},
      {"a turned grid", {10, 0, 10}, 10 * std::sqrt(2.0), 45, 0, true, 10, 10},
      {"zero size", {30, 0, 40}, 0, 0, 0, false, 0, 0},
      {"negative size", {30, 0, 40}, -24, 0, 0, false, 0, 0},
      {"size not finite", {30, 0, 40}, std::numeric_limits<double>::infinity(), 0, 0, false, 0, 0},
      {"index beyond 32 bits", {1e12, 0, 0}, 1e-3, 0, 0, false, 0, 0},
      {"cursor not a number", {nan, 0, 0}, 24, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker -1 shows that a refused rounding leaves the output alone.
    DPoint3 out{-1, -1, -1};
    const bool ok = RoundToGrid(c.p, c.size, c.angleDegrees * kPiF / 180.0f, c.depth, out);
    ASSERT_EQ(ok, c.ok);
    if (ok) {
      EXPECT_NEAR(out.x, c.x, 1e-4);
      EXPECT_NEAR(out.z, c.z, 1e-4);
      // Rounding works in the plan; the cursor's height passes through unchanged.
      EXPECT_EQ(out.y, c.p.y);
    } else {
      EXPECT_EQ(out.x, -1);
    }
  }
}

// ---- Tip names -------------------------------------------------------------------------------

TEST(SnapTipNamesTest, OurStringTableNamesTheNineKinds) {
  StringTable table;
  ASSERT_TRUE(table.LoadFolder(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "strings"));
  std::vector<std::string> names;
  // The names come from one string split at its commas. Their order must match SnapTipIndex, which
  // turns a kind bit into a position in the list.
  ASSERT_TRUE(ParseSnapTipNames(table.Get(10231), names));
  EXPECT_EQ(names[static_cast<size_t>(SnapTipIndex(kSnapPoint))], "Bod");
  EXPECT_EQ(names[static_cast<size_t>(SnapTipIndex(kSnapExtension))], "Prodloužení");
  // Lists of three and of ten names are both refused, so a translation with a missing or an extra
  // comma cannot shift the names.
  EXPECT_FALSE(ParseSnapTipNames("Hrana, Rastr, Bod", names));
  EXPECT_FALSE(ParseSnapTipNames("a,b,c,d,e,f,g,h,i,j", names));
  // 512 is the bit after the ninth kind and has no name.
  EXPECT_EQ(SnapTipIndex(512), -1);
}

// ---- Queries ---------------------------------------------------------------------------------

TEST_F(SnapTest, SnappingOffGivesTheCursorBackAndKeepsTheLastKind) {
  // This first snap leaves a grid result behind. The disabled query below does not reset it, so
  // bestKind() then still describes the earlier query.
  Snap(24.5, 48.5);
  ASSERT_EQ(engine.bestKind(), kSnapGrid);
  settings.SnapEnabled = false;
  const DPoint3 r = Snap(100.3, 100.7);
  ExpectPoint(r, 100.3, 100.7);
  EXPECT_EQ(engine.bestKind(), kSnapGrid);
}

TEST_F(SnapTest, OfEqualRankTheLastOfferedWinsAndAPointBeatsTheGrid) {
  AddOutline({{100, 0, 100}, {100, 0, 300}}, false);
  AddOutline({{105, 0, 100}, {105, 0, 300}}, false);
  // Both points lie within the tolerance; the later object's wins though it is farther.
  ExpectPoint(Snap(101, 100), 105, 100);
  EXPECT_EQ(engine.bestKind(), kSnapPoint);
  EXPECT_EQ(engine.bestSubkind(), kSubPoint);
  ASSERT_NE(engine.source(), nullptr);
  // Later in its own outline wins too.
  AddOutline({{300, 0, 300}, {306, 0, 300}, {306, 0, 500}}, false);
  ExpectPoint(Snap(301, 300), 306, 300);
  // A grid point at (48, 48) is nearer than the control point, which still wins.
  AddOutline({{52, 0, 52}, {52, 0, 200}}, false);
  // The grid point is only 0.5 away on each axis and the control point 3.5, so rank decides before
  // distance does.
  ExpectPoint(Snap(48.5, 48.5), 52, 52);
}

TEST_F(SnapTest, EquallyNearGridLinesKeepTheXLine) {
  // The cursor is 6 from the lines x = 24 and z = 24 but about 8.5 from their crossing. A
  // tolerance of 8 therefore reaches both lines and not the crossing, which leaves a plain tie.
  settings.SnapTolerance = 8;
  const DPoint3 r = Snap(30, 30);
  EXPECT_EQ(engine.bestKind(), kSnapGrid);
  EXPECT_EQ(engine.bestSubkind(), kSubGridLine);
  ExpectPoint(r, 24, 30);
  // A grid result belongs to no object.
  EXPECT_EQ(engine.source(), nullptr);
}

TEST_F(SnapTest, AxisLocksRestrictTheOtherCoordinate) {
  struct Case {
    int lock;
    DPoint3 offset;
    bool taken;
  };
  // A lock on X lets the candidate differ from the cursor in x and refuses it when z is off by as
  // little as 0.02; a lock on Z does the reverse. The value 1 restricts nothing, like no lock.
  const Case cases[] = {
      {kSnapLockX, {3, 0, 0.02}, false},
      {kSnapLockX, {3, 0, 0}, true},
      {kSnapLockZ, {0.02, 0, 3}, false},
      {kSnapLockZ, {0, 0, 3}, true},
      {1, {3, 0, 3}, true},
      {kSnapLockNone, {3, 0, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lock);
    const DPoint3 cursor{200, 0, 200};
    // Begin also clears the previous winner; without that, the refused case after a taken one
    // would still report a point.
    engine.Begin(cursor, cursor, c.lock, kAllButArc);
    engine.AddPointCandidate(cursor + c.offset, nullptr);
    EXPECT_EQ(engine.bestKind() == kSnapPoint, c.taken);
  }
}

TEST_F(SnapTest, AHiddenGridOffersNothingWhenAskedTo) {
  settings.SnapTolerance = 8;
  settings.ShowGrid = false;
  // Both settings are needed: the grid must be hidden and snapping to a hidden grid switched off.
  settings.DisableGridSnapWhenHidden = true;
  ExpectPoint(Snap(30, 30), 30, 30);
  EXPECT_EQ(engine.bestKind(), 0);
  // Nor does an edge point step along the edge.
  AddOutline({{0, 0, 100}, {400, 0, 100}}, false);
  // The nearest edge point is (197, 100). With the grid hidden it stays there; once the grid is
  // shown it moves along the edge to x = 8 * 24 = 192.
  ExpectPoint(Snap(197, 103, kSnapEdge | kSnapGrid), 197, 100);
  settings.ShowGrid = true;
  ExpectPoint(Snap(197, 103, kSnapEdge | kSnapGrid), 192, 100);
}

TEST_F(SnapTest, ASelectedObjectOffersOnlyAlignmentLinesUnlessIncluded) {
  ShapeObject* object = AddOutline({{0, 0, 0}, {200, 0, 0}}, false);
  object->flags |= Object::kSelected;
  // The cursor is close to the first control point, so only the selection can keep it from being
  // offered.
  Snap(1, 1, kSnapPoint);
  EXPECT_EQ(engine.bestKind(), 0);
  engine.includeSelected = true;
  Snap(1, 1, kSnapPoint);
  EXPECT_EQ(engine.bestKind(), kSnapPoint);
  engine.includeSelected = false;
  // From an anchor on its edge the perpendicular still aligns.
  const DPoint3 r = engine.SnapPoint({100, 0, 0}, {103, 0, 60}, -1, kLines, true);
  EXPECT_EQ(engine.bestKind(), kSnapPerpendicular);
  ExpectPoint(r, 100, 60);
}

TEST_F(SnapTest, CentresOnlyOfClosedOutlinesAndMidpointsOfLongSegments) {
  struct Case {
    const char* name;
    std::vector<Point3> points;
    bool closed;
    DPoint3 cursor;
    int mask;
    int kind;
    double x, z;
  };
  // The triangle's centre is the mean of its corners, (0 + 90 + 0) / 3 = 30 on both axes. The two
  // short segments measure 0.09375 and 0.125, which floats hold exactly, so rounding cannot push
  // them across the limit of 0.1. Where no kind is expected, the cursor comes back unchanged.
  const Case cases[] = {
      {"closed triangle",
       {{0, 0, 0}, {90, 0, 0}, {0, 0, 90}},
       true,
       {31, 0, 29},
       kSnapCenter,
       kSnapCenter,
       30,
       30},
      {"open triangle",
       {{0, 0, 0}, {90, 0, 0}, {0, 0, 90}},
       false,
       {31, 0, 29},
       kSnapCenter,
       0,
       31,
       29},
      // Without area the sums stand undivided: a flat outline's are 0, the origin, which only
      // snaps when the cursor is there.
      {"flat outline offers the origin",
       {{0, 0, 0}, {90, 0, 0}, {180, 0, 0}},
       true,
       {1, 0, 1},
       kSnapCenter,
       kSnapCenter,
       0,
       0},
      {"flat outline away from the origin",
       {{100, 0, 40}, {190, 0, 40}, {280, 0, 40}},
       true,
       {101, 0, 41},
       kSnapCenter,
       0,
       101,
       41},
      {"midpoint",
       {{0, 0, 0}, {100, 0, 0}},
       false,
       {51, 0, 1},
       kSnapMidpoint,
       kSnapMidpoint,
       50,
       0},
      {"segment below 0.1",
       {{500, 0, 500}, {500.09375f, 0, 500}},
       false,
       {500, 0, 500},
       kSnapMidpoint,
       0,
       500,
       500},
      {"segment above 0.1",
       {{500, 0, 500}, {500.125f, 0, 500}},
       false,
       {500, 0, 500},
       kSnapMidpoint,
       kSnapMidpoint,
       500.0625,
       500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeObject* object = AddOutline(c.points, c.closed);
    const DPoint3 r = engine.SnapPoint(c.cursor, c.cursor, -1, c.mask, true);
    EXPECT_EQ(engine.bestKind(), c.kind);
    ExpectPoint(r, c.x, c.z);
    // Each outline is removed again so that it cannot offer points to the next case.
    scene->RemoveObject(object);
  }
}

TEST_F(SnapTest, BadCursorsAndBadOutlinesOfferNothing) {
  ShapeObject* object = AddOutline({{0, 0, 0}, {100, 0, 0}}, false);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Snap(nan, 0);
  EXPECT_EQ(engine.bestKind(), 0);
  // The kind alone would not show a candidate that was accepted and then dropped, so the count is
  // checked as well.
  EXPECT_EQ(engine.acceptedCount(), 0);
  // Point and record counts that disagree.
  object->shape.outline.vertexInfo.pop_back();
  Snap(1, 1, kSnapPoint | kSnapEdge | kSnapMidpoint);
  EXPECT_EQ(engine.bestKind(), 0);
  // A grid size of 0 offers no grid.
  settings.GridSize = 0.0f;
  Snap(24.5, 24.5, kSnapGrid);
  EXPECT_EQ(engine.bestKind(), 0);
}

TEST_F(SnapTest, AContinuedQueryKeepsItsAnchorWhenNothingIsAccepted) {
  AddOutline({{0, 0, 0}, {200, 0, 0}}, false);
  engine.SnapPoint({100, 0, 0}, {103, 0, 60}, -1, kLines, true);
  ASSERT_EQ(engine.bestKind(), kSnapPerpendicular);
  // From an anchor on no outline nothing more is accepted: the anchor stays.
  engine.SnapPoint({700, 5, 700}, {103, 0, 60}, -1, kLines, false);
  ExpectPoint(engine.anchor(), 100, 0);
  EXPECT_EQ(engine.bestKind(), kSnapPerpendicular);
}

TEST_F(SnapTest, ArcRangesWrapAroundTheCircle) {
  struct Case {
    float start, end;
    bool matched;
  };
  // The cursor lies on the side where the angle is 3 pi / 2.
  const Case cases[] = {{-kHalfPiF, kHalfPiF, true}, {0.0f, kHalfPiF, false}};
  for (const Case& c : cases) {
    // The cursor is 52 from the centre, 2 outside the circle of radius 50; the nearest point on
    // the circle is (450, 500).
    const DPoint3 cursor{448, 0, 500};
    engine.Begin(cursor, cursor, -1, kSnapArc);
    engine.AddCandidate({500, 0, 500}, 50.0f, c.start, c.end);
    EXPECT_EQ(engine.bestKind() == kSnapArc, c.matched);
    if (c.matched) {
      ExpectPoint(engine.result(), 450, 500);
      // An arc match sets kind and result without counting as an accepted candidate.
      EXPECT_EQ(engine.acceptedCount(), 0);
    }
  }
}

// ---- Lines -----------------------------------------------------------------------------------

TEST_F(SnapTest, LineCandidatesKeepClearOfTheirOriginAndLookAhead) {
  struct Case {
    const char* name;
    DPoint3 cursor;
    DPoint3 direction;
    bool taken;
  };
  // Each cursor is 3 off the line z = 100, so only its place along the line matters. The first is
  // about 10 from the origin, inside the 24-pixel gap; at x = 130 it is about 30 away. A line
  // counts only in its given direction, so the cursor behind needs the opposite ray.
  const Case cases[] = {
      {"within 24 pixels of the origin", {110, 0, 103}, {1, 0, 0}, false},
      {"ahead", {130, 0, 103}, {1, 0, 0}, true},
      {"behind", {70, 0, 103}, {1, 0, 0}, false},
      {"the opposite ray", {70, 0, 103}, {-1, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.Begin({100, 0, 100}, c.cursor, -1, kLines);
    engine.AddLineCandidate({100, 0, 100}, c.direction, kSnapTangent, 0, {});
    EXPECT_EQ(engine.bestKind() == kSnapTangent, c.taken);
    if (c.taken) ExpectPoint(engine.result(), c.cursor.x, 100);
  }
}

TEST_F(SnapTest, ASecondLineMeetsTheFirstOrIsRefused) {
  engine.Begin({100, 0, 100}, {130, 0, 103}, -1, kLines);
  engine.AddLineCandidate({100, 0, 100}, {1, 0, 0}, kSnapTangent, 0, {});
  ASSERT_EQ(engine.bestKind(), kSnapTangent);
  // A perpendicular near the cursor: the result is the crossing.
  engine.AddLineCandidate({131, 0, 50}, {0, 0, 1}, kSnapPerpendicular, kSubPerpOrigin, {1, 0, 0});
  EXPECT_EQ(engine.bestKind(), kSnapPerpendicular);
  ExpectPoint(engine.result(), 131, 100);
  ExpectPoint(engine.lineOrigin(), 131, 50);

  // A line that passes the cursor but meets the first far away is refused.
  engine.Begin({100, 0, 100}, {130, 0, 103}, -1, kLines);
  engine.AddLineCandidate({100, 0, 100}, {1, 0, 0}, kSnapTangent, 0, {});
  DPoint3 d{1, 0, 0.05};
  d.Normalize();
  // This line climbs 0.05 per unit and passes the cursor at about (130, 104), 1 away. It meets z =
  // 100 only at x = 60 - 0.5 / 0.05 = 50, 80 from the cursor, so the first line's result stands.
  engine.AddLineCandidate({60, 0, 100.5}, d, kSnapPerpendicular, kSubPerpOrigin, {});
  EXPECT_EQ(engine.bestKind(), kSnapTangent);
  ExpectPoint(engine.result(), 130, 100);
}

TEST_F(SnapTest, WithTheGridALinePointMovesToAGridCrossing) {
  engine.Begin({0, 0, 5}, {50, 0, 8}, -1, kLines | kSnapGrid);
  engine.AddLineCandidate({0, 0, 5}, {1, 0, 0}, kSnapTangent, 0, {});
  EXPECT_EQ(engine.bestKind(), kSnapTangent);
  // The cursor's foot on the line z = 5 is x = 50. The nearest grid step is 48, and the point
  // moves there along the line, so z stays 5 although that is no grid value.
  ExpectPoint(engine.result(), 48, 5);
}

TEST_F(SnapTest, AnchorLinesFollowTheOutlineAtTheAnchor) {
  struct Case {
    const char* name;
    DPoint3 anchor;
    DPoint3 cursor;
    int mask;
    int kind;
    double x, z;
  };
  // An open corner shape: its two ends can be extended, and its straight sides offer a
  // perpendicular at an inner anchor. The anchor must lie on the outline almost exactly, since
  // 0.02 beside it is already too far.
  AddOutline({{0, 0, 0}, {200, 0, 0}, {200, 0, 200}}, false);
  const Case cases[] = {
      {"perpendicular inside a straight segment",
       {100, 0, 0},
       {103, 0, 60},
       kLines,
       kSnapPerpendicular,
       100,
       60},
      {"no tangent inside a straight segment",
       {100, 0, 0},
       {160, 0, 3},
       kSnapTangent | kSnapExtension,
       0,
       160,
       3},
      {"extension back from the first point",
       {0, 0, 0},
       {-60, 0, 3},
       kLines,
       kSnapExtension,
       -60,
       0},
      {"extension on from the last point",
       {200, 0, 200},
       {202, 0, 260},
       kLines,
       kSnapExtension,
       200,
       260},
      {"an anchor 0.02 off the outline", {100, 0, 0.02}, {103, 0, 60}, kLines, 0, 103, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DPoint3 r = engine.SnapPoint(c.anchor, c.cursor, -1, c.mask, true);
    EXPECT_EQ(engine.bestKind(), c.kind);
    ExpectPoint(r, c.x, c.z);
  }
}

TEST_F(SnapTest, ADraggedArcPointOffersTangentArcsBetweenStraightSides) {
  struct Case {
    const char* name;
    int32_t neighbourType;
    bool offered;
  };
  // The dragged point is an arc between two neighbours whose type varies. A tangent arc needs
  // straight sides to touch, so an arc neighbour leaves nothing to offer.
  const Case cases[] = {{"straight neighbours", CurvePoint::kCorner, true},
                        {"an arc neighbour", CurvePoint::kArc, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shape shape;
    ASSERT_TRUE(shape.SetFromPoints(
        Matrix::Identity, {{0, 0, 0}, {100, 0, 0}, {150, 0, 50}, {100, 0, 100}, {0, 0, 100}},
        {0, c.neighbourType, CurvePoint::kArc, c.neighbourType, 0}, true));
    shape.UpdatePolyline(0, 0.0f);
    // The sides run along z = 0 and z = 100 up to x = 100. The arc tangent to both there has its
    // centre at (100, 50) and radius 50, so it passes through (150, 50), 2 from the cursor.
    const DPoint3 cursor{152, 0, 50};
    engine.Begin(cursor, cursor, -1, kSnapTangent);
    // The id names point 2, the arc point in the middle, as the one being dragged.
    engine.AddShapeCandidates(shape, true, SubObjectId::Make(2, 0, 0));
    EXPECT_EQ(engine.bestKind() == kSnapTangent, c.offered);
    if (c.offered) {
      EXPECT_EQ(engine.bestSubkind(), kSubArc);
      ExpectPoint(engine.result(), 150, 50);
    }
  }
}

// ---- Culling -----------------------------------------------------------------------------------

TEST_F(SnapTest, BoxCullingKeepsTheFullScansResults) {
  // The fixed seed gives the same outlines and cursors at each run, so a failing index can be
  // repeated.
  std::mt19937 random(49);
  std::uniform_real_distribution<float> place(0.0f, 4000.0f);
  std::uniform_real_distribution<float> size(5.0f, 120.0f);
  for (int i = 0; i < 1000; ++i) {
    const float x = place(random);
    const float z = place(random);
    const float w = size(random);
    const float h = size(random);
    // Every third rectangle is left open, so outlines with and without a centre are both present.
    AddOutline({{x, 0, z}, {x + w, 0, z}, {x + w, 0, z + h}, {x, 0, z + h}}, i % 3 != 0);
  }
  env.view = PlanCamera(1.0f, 2000.0f, 2000.0f, 4000.0f);
  SnapEngine full;
  // The only difference between the two engines; both receive the same queries over the same
  // scene.
  full.boxCulling = false;
  int snapped = 0;
  DPoint3 anchor{2000, 0, 2000};
  for (int i = 0; i < 10000; ++i) {
    const DPoint3 cursor{place(random), 0, place(random)};
    const DPoint3 a = engine.SnapPoint(anchor, cursor, -1, -1, true);
    const DPoint3 b = full.SnapPoint(anchor, cursor, -1, -1, true);
    ASSERT_EQ(engine.bestKind(), full.bestKind()) << i;
    ASSERT_EQ(engine.bestSubkind(), full.bestSubkind()) << i;
    // Compared exactly and not within a tolerance: culling may only skip outlines, never change
    // the arithmetic for those that remain.
    ASSERT_EQ(a, b) << i;
    ASSERT_EQ(engine.source(), full.source()) << i;
    if (engine.bestKind() > kSnapGrid) ++snapped;
    // The next query starts from this result, so anchors often lie on an outline and the line
    // candidates get tested too.
    anchor = a;
  }
  // Guards against an empty proof: if nearly all queries ended on the grid or on nothing, the
  // engines would agree without culling having mattered.
  EXPECT_GT(snapped, 100);
}

}  // namespace
}  // namespace caldrix::test
