/*
 * Exercises editing of an outline Shape: inserting, deleting, dragging and rounding points,
 * keeping the selection in step, and picking points, handles and edges with rays. A typical test
 * builds a small shape, names a point through SubObjectId::Make, runs one edit, then undoes it and
 * compares with a copy taken before. Inserts and deletes return their undo data in PropExtra
 * buffers, while a drag is undone from a ShapeSubObjectInfo captured before the move. The fixture
 * installs the scene services and the display scale, which are global state, and resets both
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "objects/prop.h"
#include "objects/sceneservices.h"
#include "outline/shape.h"
#include "outline/shapeeditsettings.h"
#include "outline/shapesubobjectinfo.h"
#include "shapetesting.h"

namespace caldrix {
namespace {

using test::SaveShapeText;

// The corners run up the z axis first, so segment 0 lies on x = 0, segment 1 on z = 100, segment 2
// on x = 100 and the closing segment 3 on z = 0. The ids expected from inserts and picks follow
// from this order.
const std::vector<Point3> kEditSquare = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};

// Compares raw memory, which is stricter than comparing positions: type, handles and data slots
// must match too, and 0.0f differs from -0.0f.
bool SameBytes(const CurvePoint& a, const CurvePoint& b) {
  return std::memcmp(&a, &b, sizeof(CurvePoint)) == 0;
}

Curve* NewEditCurve(const std::vector<Point3>& points, bool closed) {
  auto* curve = new Curve();
  curve->SetFromPolyline(points);
  curve->closed = closed;
  return curve;
}

// A view from above: one world unit is one pixel, x to the right and z up on a 200-pixel
// screen centred on the origin, depth falling from y = 500 (near) to y = -500 (far).
ScreenView TopView() {
  ScreenView view;
  view.viewRect = {0, 0, 200, 200};
  Matrix& m = view.viewProjection;
  m = Matrix();
  // Points are row vectors, so m[row][column] feeds input axis row into output column. x = 50
  // gives 0.5 and lands on pixel 150; y = 500 gives depth 0.5 - 0.5 = 0 and y = -500 gives 1. The
  // identity's 1s at [1][1] and [2][2] are cleared, or y and z would also feed their old outputs.
  m.m[0][0] = 0.01f;
  m.m[1][1] = 0.0f;
  m.m[1][2] = -0.001f;
  m.m[2][1] = 0.01f;
  m.m[2][2] = 0.0f;
  m.m[3][2] = 0.5f;
  return view;
}

PickRecord DownAt(float x, float z) { return PickRecord({x, 500, z}, {x, -500, z}, 0); }

class ShapeEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSceneServices(&scene);
    SetShapeDisplayScale(1.0f);
  }
  void TearDown() override {
    // The scale is global, and ACollapsedHandleMarkerSitsBesideItsPoint leaves it at 2. The
    // services pointer is cleared while the scene member still exists, since the fixture is
    // destroyed only after TearDown.
    SetShapeDisplayScale(1.0f);
    SetSceneServices(nullptr);
  }
  void MakeSquare(Shape& shape) {
    ASSERT_TRUE(
        shape.SetFromPoints(Matrix::Identity, kEditSquare, std::vector<int32_t>(4, 0), true));
    shape.UpdatePolyline(0, 0.0f);
  }
  BasicSceneServices scene;
};

TEST_F(ShapeEditTest, InsertingOnTheClosingSegmentAndUndoing) {
  Shape shape;
  MakeSquare(shape);
  const CurvePoint p3 = shape.curves[0]->points[3];
  const CurvePoint p0 = shape.curves[0]->points[0];
  PropExtra undo;
  // The position is 3 units outside the z = 0 edge and is dropped onto it at (50, 0, 0). The
  // returned id names point 3, the start of the split segment; the new point follows it at index 4
  // and becomes the selection.
  EXPECT_EQ(shape.InsertPoint({50, 0, -3}, SubObjectId::Make(0, 0), undo), SubObjectId::Make(3, 0));
  ASSERT_EQ(shape.curves[0]->points.size(), 5u);
  const Point3 added = shape.curves[0]->points[4].position;
  EXPECT_NEAR(added.x, 50.0f, 0.01f);
  EXPECT_NEAR(added.z, 0.0f, 0.01f);
  EXPECT_EQ(shape.selection, std::vector<int32_t>{SubObjectId::Make(4, 0)});
  ASSERT_EQ(undo.buffers[0].size(), Shape::kInsertRecordSize);

  shape.UndoInsertPoint(undo);
  ASSERT_EQ(shape.curves[0]->points.size(), 4u);
  EXPECT_TRUE(SameBytes(shape.curves[0]->points[3], p3));
  EXPECT_TRUE(SameBytes(shape.curves[0]->points[0], p0));
  EXPECT_TRUE(shape.selection.empty());

  // Records of another size, and ids of other shapes, change nothing.
  undo.buffers[0].resize(219);
  shape.UndoInsertPoint(undo);
  EXPECT_EQ(shape.curves[0]->points.size(), 4u);
  // The id names shape 1, so the insert is refused. It also empties the undo buffer, which still
  // held the resized record, so a later undo finds nothing to apply.
  EXPECT_EQ(shape.InsertPoint({50, 0, -3}, SubObjectId::Make(0, 0, 1), undo), -1);
  EXPECT_TRUE(undo.buffers[0].empty());
  Shape empty;
  EXPECT_EQ(empty.InsertPoint({50, 0, -3}, SubObjectId::Make(0, 0), undo), -1);
}

TEST_F(ShapeEditTest, DeletingAHolePointRemovesTheHoleAndUndoBringsItAllBack) {
  // A two-point hole, and (once a mended fault) a four-point one with four as the minimum:
  // undo brings back every point, not just two.
  for (int holePoints : {2, 4}) {
    Shape shape;
    shape.allowHoles = true;
    // With the minimum equal to the hole's size, losing one point drops it below: 1 < 2 or 3 < 4.
    // The hole then goes as a whole, in a single undo record, while the four-point square meets
    // either minimum.
    shape.minPoints = holePoints;
    MakeSquare(shape);
    std::vector<Point3> holeAt = {{20, 0, 20}, {40, 0, 20}, {40, 0, 40}, {20, 0, 40}};
    holeAt.resize(static_cast<size_t>(holePoints));
    Curve* hole = NewEditCurve(holeAt, true);
    hole->nextId = 1234;
    shape.curves.curves.push_back(hole);
    const CurvePointList before = hole->points;
    std::vector<PropExtra> undo;
    shape.DeletePoints({SubObjectId::Make(1, 1)}, &undo);
    ASSERT_EQ(shape.curves.size(), 1u);
    ASSERT_EQ(undo.size(), 1u);
    shape.UndoDeletePoints(undo);
    ASSERT_EQ(shape.curves.size(), 2u) << holePoints;
    const Curve& back = *shape.curves[1];
    EXPECT_TRUE(back.closed);
    EXPECT_EQ(back.nextId, 1234);
    ASSERT_EQ(back.points.size(), before.size()) << holePoints;
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(SameBytes(back.points[i], before[i]));
  }
}

TEST_F(ShapeEditTest, DeletingInDescendingOrderAndUndoingAscending) {
  Shape shape;
  std::vector<Point3> line;
  for (int i = 0; i < 5; ++i) line.push_back({10.0f * i, 0, 0});
  ASSERT_TRUE(shape.SetFromPoints(Matrix::Identity, line, std::vector<int32_t>(5, 0), false));
  const CurvePointList before = shape.curves[0]->points;
  std::vector<PropExtra> undo;
  // Going from high to low, the removal of point 3 leaves index 1 still naming the point at x =
  // 10. What remains is 0, 20 and 40.
  shape.DeletePoints({SubObjectId::Make(3, 0), SubObjectId::Make(1, 0)}, &undo);
  ASSERT_EQ(shape.curves[0]->points.size(), 3u);
  EXPECT_EQ(shape.curves[0]->points[1].position.x, 20.0f);
  EXPECT_EQ(shape.curves[0]->points[2].position.x, 40.0f);
  // The records come in deletion order, 3 then 1. Reversed, each index is right at its turn: 0,
  // 20, 40 becomes 0, 10, 20, 40 and then 0, 10, 20, 30, 40.
  std::reverse(undo.begin(), undo.end());
  shape.UndoDeletePoints(undo);
  ASSERT_EQ(shape.curves[0]->points.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(SameBytes(shape.curves[0]->points[i], before[i]));
  // Buffers of the wrong size and lists of other shapes are ignored.
  undo[0].buffers[0].resize(231);
  // After the reversal this is the record of point 3. Its id sits in the first four bytes; on a
  // little-endian machine byte 3 is the top one, so 0x08 sets bit 27 of the id.
  undo[1].buffers[0][3] |= 0x08;  // shape bits of the id
  shape.UndoDeletePoints(undo);
  EXPECT_EQ(shape.curves[0]->points.size(), 5u);
}

TEST_F(ShapeEditTest, TheSelectionStaysOrderedAndIgnoresHandles) {
  Shape shape;
  for (int c = 0; c < 2; ++c) {
    shape.curves.curves.push_back(
        NewEditCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}, false));
  }
  shape.SelectPoint(SubObjectId::Make(5, 0), true);
  shape.SelectPoint(SubObjectId::Make(2, 1), true);
  shape.SelectPoint(SubObjectId::Make(1, 0), true);
  const std::vector<int32_t> expected = {SubObjectId::Make(1, 0), SubObjectId::Make(5, 0),
                                         SubObjectId::Make(2, 1)};
  EXPECT_EQ(shape.selection, expected);
  // None of the next four calls may change the list: a handle id neither adds an entry nor
  // deselects its point, and selecting point 1 again must not add it twice.
  shape.SelectPoint(SubObjectId::Make(5, 0, 0, SubObjectId::kPartHandleOut), true);
  shape.SelectPoint(SubObjectId::Make(5, 0, 0, SubObjectId::kPartHandleIn), false);
  shape.SelectPoint(SubObjectId::Make(1, 0), true);
  shape.SelectPoint(SubObjectId::Make(1, 7), true);  // no such curve
  EXPECT_EQ(shape.selection, expected);
  shape.SelectPoint(SubObjectId::Make(5, 0), false);
  EXPECT_EQ(shape.selection.size(), 2u);
}

// Removing several points at once moves the selection exactly as removing them one at a time:
// a selected point removed goes, ids after it move down, a handle id of a removed point moves
// on to the next point kept, and other curves and shapes keep theirs.
TEST_F(ShapeEditTest, RemovingPointsTogetherMovesTheSelectionAsOneAtATime) {
  using Id = SubObjectId;
  // Mixes ids on curve 1, where points are removed, with ids on curves 0 and 2 and in shape 2 that
  // must stay put. Curve 1 has points 0 to 9, so the handle on point 9 covers a removed point with
  // no later one to move on to.
  const std::vector<int32_t> selection = {
      Id::Make(0, 1),
      Id::Make(2, 1),
      Id::Make(3, 1),
      Id::Make(4, 1),
      Id::Make(7, 1),
      Id::Make(9, 1),
      Id::Make(40, 1),  // past the curve's end
      Id::Make(3, 1, 0, Id::kPartHandleOut),
      Id::Make(4, 1, 0, Id::kPartHandleIn),
      Id::Make(9, 1, 0, Id::kPartHandleOut),
      Id::Make(3, 0),
      Id::Make(3, 1, 2),
      Id::Make(5, 2),
      Id::Make(3, 1, 0, 1),  // an odd part naming the point
  };
  // An index counts the points left at that moment, not the original ones. {3, 3, 3} therefore
  // takes original points 3, 4 and 5, and {0, 2, 5} takes 0, 3 and 7.
  const std::vector<std::vector<int>> removals = {
      {3},    {3, 3, 3}, {0, 2, 5}, {2, 2, 7, 7}, {9},
      {8, 8}, {0, 0, 0}, {},        {5, 2},  // decreasing: removed one at a time
  };
  for (const std::vector<int>& removed : removals) {
    Shape together;
    for (int c = 0; c < 3; ++c) {
      together.curves.curves.push_back(NewEditCurve(std::vector<Point3>(10), true));
    }
    together.selection = selection;
    Shape single;
    single.CopyFrom(together, 0);
    single.selection = selection;
    together.OnPointsRemoved(1, removed);
    for (int index : removed) single.OnPointRemoved(1, index);
    EXPECT_EQ(together.selection, single.selection) << ::testing::PrintToString(removed);
  }
}

TEST_F(ShapeEditTest, AVerticalDragChangesTheHeightWithinItsLimits) {
  struct Case {
    bool depths;
    float height;
  };
  // Dragging up by 50 from 100 would give 150, which stops at maxHeight 120. Taken as a depth, the
  // same drag subtracts and gives 50, inside the range 0 to 120.
  for (const Case& c : {Case{false, 120.0f}, Case{true, 50.0f}}) {
    Shape shape;
    shape.heightSlot = 0;
    shape.minHeight = 0;
    shape.maxHeight = 120;
    shape.heightsAreDepths = c.depths;
    shape.curves.curves.push_back(NewEditCurve({{0, 0, 0}, {10, 0, 0}}, false));
    shape.curves[0]->points[1].data[0] = 100.0f;
    std::unique_ptr<ShapeSubObjectInfo> start(shape.NewSubObjectInfo(SubObjectId::Make(1, 0)));
    ASSERT_TRUE(start);
    Matrix move;
    move.TranslateXYZ(0, 50, 0);
    ShapeSubObjectInfo result;
    shape.MoveSubObject(move, *start, result, false);
    EXPECT_EQ(shape.curves[0]->points[1].data[0], c.height);
    // The vertical part of the move goes into the height slot alone, so the position keeps y = 0.
    EXPECT_EQ(shape.curves[0]->points[1].position, (Point3{10, 0, 0}));
    EXPECT_EQ(result.id, start->id);
    EXPECT_TRUE(shape.RestoreSubObject(*start));
    EXPECT_EQ(shape.curves[0]->points[1].data[0], 100.0f);
  }
}

TEST_F(ShapeEditTest, DraggingAHandleOfASmoothPointMirrorsTheOther) {
  Shape shape;
  shape.curves.curves.push_back(NewEditCurve({{-50, 0, 0}, {0, 0, 0}, {50, 0, 0}}, false));
  CurvePoint& p = shape.curves[0]->points[1];
  p.type = CurvePoint::kSmoothCubic;
  p.handleIn = {-10, 0, 0};
  p.handleOut = {10, 0, 0};
  std::unique_ptr<ShapeSubObjectInfo> start(
      shape.NewSubObjectInfo(SubObjectId::Make(1, 0, 0, SubObjectId::kPartHandleIn)));
  Matrix move;
  move.TranslateXYZ(0, 0, 5);
  ShapeSubObjectInfo result;
  // handleIn moves to (-10, 0, 5), and the smooth type makes handleOut its reflection through the
  // point at the origin, (10, 0, -5). Handles are absolute positions, not offsets, as the corner
  // case below shows.
  shape.MoveSubObject(move, *start, result, false);
  EXPECT_EQ(p.handleIn, (Point3{-10, 0, 5}));
  EXPECT_EQ(p.handleOut, (Point3{10, 0, -5}));
  EXPECT_EQ(p.position, (Point3{0, 0, 0}));
  // A corner moved whole keeps its handles on it.
  std::unique_ptr<ShapeSubObjectInfo> corner(shape.NewSubObjectInfo(SubObjectId::Make(0, 0)));
  shape.MoveSubObject(move, *corner, result, false);
  EXPECT_EQ(shape.curves[0]->points[0].position, (Point3{-50, 0, 5}));
  EXPECT_EQ(shape.curves[0]->points[0].handleOut, (Point3{-50, 0, 5}));
}

TEST_F(ShapeEditTest, NeighboursPositionsAndSplitIds) {
  Shape shape;
  shape.matrix.TranslateXYZ(1000, 0, 0);
  shape.curves.curves.push_back(NewEditCurve({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false));
  EXPECT_EQ(shape.GetNextPointId(SubObjectId::Make(2, 0)), -1);
  EXPECT_EQ(shape.GetPrevPointId(SubObjectId::Make(0, 0)), -1);
  shape.curves[0]->closed = true;
  EXPECT_EQ(shape.GetNextPointId(SubObjectId::Make(2, 0)), SubObjectId::Make(0, 0));
  EXPECT_EQ(shape.GetPrevPointId(SubObjectId::Make(0, 0)), SubObjectId::Make(2, 0));
  Point3 at;
  EXPECT_TRUE(shape.GetSubObjectPosition(SubObjectId::Make(1, 0), at));
  EXPECT_EQ(at, (Point3{1010, 0, 0}));
  // An arc point's handles are its neighbours.
  shape.curves[0]->points[1].type = CurvePoint::kArc;
  // The stored handle is not used for an arc point: its out side resolves to point 2, at 20 plus
  // the matrix offset of 1000.
  EXPECT_TRUE(
      shape.GetSubObjectPosition(SubObjectId::Make(1, 0, 0, SubObjectId::kPartHandleOut), at));
  EXPECT_EQ(at, (Point3{1020, 0, 0}));
  // Curve 3 does not exist. The output is reset to zero on failure, so the previous position does
  // not linger in it.
  EXPECT_FALSE(shape.GetSubObjectPosition(SubObjectId::Make(1, 3), at));
  EXPECT_EQ(at, Point3{});
  EXPECT_TRUE(shape.GetSegmentMidpoint(SubObjectId::Make(2, 0), SubObjectId::Make(0, 0), at));
  EXPECT_FALSE(shape.GetSegmentMidpoint(SubObjectId::Make(0, 0), SubObjectId::Make(0, 0), at));

  std::vector<int32_t> after, before;
  shape.GetSplitIds(SubObjectId::Make(1, 0), after, before);
  EXPECT_TRUE(after.empty());  // closed
  shape.curves[0]->closed = false;
  // Breaking an open curve at point 1 leaves points on either side, listed separately. A closed
  // curve has no two sides to list.
  shape.GetSplitIds(SubObjectId::Make(1, 0), after, before);
  EXPECT_EQ(after, std::vector<int32_t>{SubObjectId::Make(2, 0)});
  EXPECT_EQ(before, std::vector<int32_t>{SubObjectId::Make(0, 0)});
}

TEST_F(ShapeEditTest, ASegmentPickReportsItsStartPoint) {
  Shape shape;
  MakeSquare(shape);
  const ScreenView view = TopView();
  // Two pixels to the right of the x = 0 edge is near enough for segment 0. The centre at (50, 50)
  // is 50 pixels from each side and misses, so the interior does not count.
  PickRecord pick = DownAt(2, 50);
  shape.PickSegments(pick, view, nullptr);
  ASSERT_TRUE(pick.hit);
  EXPECT_EQ(pick.subObjectId, SubObjectId::Make(0, 0));
  PickRecord far = DownAt(50, 50);
  shape.PickSegments(far, view, nullptr);
  EXPECT_FALSE(far.hit);
}

// An edge answers a short ray through a point on it with the id of its start point, at the
// ray's distance to the outline; a ray beside every edge finds none.
TEST_F(ShapeEditTest, AnEdgePickNeedsNoViewAndNamesTheEdgeStart) {
  Shape shape;
  MakeSquare(shape);
  const struct {
    Point3 start;
    int32_t edge;  // -1: no hit
  } cases[] = {{{0, 0, 40}, SubObjectId::Make(0, 0)},
               {{60, 0, 100}, SubObjectId::Make(1, 0)},
               {{100, -0.5f, 30}, SubObjectId::Make(2, 0)},
               {{30, 0, 0}, SubObjectId::Make(3, 0)},
               {{50, 0, 50}, -1},
               {{0, 0, 101}, -1}};
  for (const auto& c : cases) {
    // The ray runs 1 unit up in y. Starting at y = -0.5 it meets the outline halfway, hence the
    // expected distance 0.5; the other hits start on the outline itself.
    PickRecord pick(c.start, c.start + Point3{0, 1, 0}, 0x7fff0000);
    shape.PickEdge(pick, nullptr);
    EXPECT_EQ(pick.hit, c.edge != -1) << c.start.x << "," << c.start.z;
    if (!pick.hit) continue;
    EXPECT_EQ(pick.subObjectId, c.edge) << c.start.x << "," << c.start.z;
    EXPECT_NEAR(pick.bestDistance, c.start.y < 0 ? 0.5f : 0.0f, 1e-4f);
  }
}

TEST_F(ShapeEditTest, PointAndHandlePicksWithinTheirPixelTolerance) {
  Shape shape;
  MakeSquare(shape);
  const ScreenView view = TopView();
  PickRecord near = DownAt(3, 97);
  shape.PickPointsAndHandles(near, view, nullptr);
  ASSERT_TRUE(near.hit);
  EXPECT_EQ(near.subObjectId, SubObjectId::Make(1, 0));
  PickRecord miss = DownAt(20, 80);
  shape.PickPointsAndHandles(miss, view, nullptr);
  EXPECT_FALSE(miss.hit);

  // A selected free point's collapsed handleOut is grabbed 14 pixels to its right.
  CurvePoint& p = shape.curves[0]->points[1];
  p.type = CurvePoint::kFreeCubic;
  // Both handles now lie on the point, at pixel x = 100, where they could not be told apart. The
  // out handle is therefore offered to the right, which is world x = 14 in this view.
  p.handleIn = p.handleOut = p.position;
  shape.SelectPoint(SubObjectId::Make(1, 0), true);
  PickRecord handle = DownAt(14, 100);
  shape.PickPointsAndHandles(handle, view, nullptr);
  ASSERT_TRUE(handle.hit);
  EXPECT_EQ(handle.subObjectId, SubObjectId::Make(1, 0, 0, SubObjectId::kPartHandleOut));
  scene.showTangentHandles = false;
  PickRecord hidden = DownAt(14, 100);
  shape.PickPointsAndHandles(hidden, view, nullptr);
  ASSERT_TRUE(hidden.hit);
  // With the markers off the same ray yields the point itself, so a point's own tolerance reaches
  // at least 14 pixels sideways.
  EXPECT_EQ(hidden.subObjectId, SubObjectId::Make(1, 0));
}

TEST_F(ShapeEditTest, ACollapsedHandleMarkerSitsBesideItsPoint) {
  const ScreenView view = TopView();
  for (float scale : {1.0f, 2.0f}) {
    SetShapeDisplayScale(scale);
    for (int side : {-1, 1}) {
      // Passed in as the collapsed position and changed to the place under the marker. For scale 2
      // and side -1 the marker is at pixel 150 - 28 = 122 and the handle at x = 22.
      Point3 handle{50, 0, 50};
      Point2 screen;
      ASSERT_TRUE(Shape::PlaceHandleMarker(view, {50, 0, 50}, handle, side, screen));
      EXPECT_FLOAT_EQ(screen.x, 150.0f + side * 14.0f * scale);
      EXPECT_NEAR(handle.x, 50.0f + side * 14.0f * scale, 1e-3f);
      EXPECT_NEAR(handle.z, 50.0f, 1e-3f);
    }
  }
  // Behind the eye: no marker.
  Point3 behind{0, 900, 0};
  Point2 screen;
  // y = 900 gives depth 0.5 - 0.9 = -0.4, nearer than the near limit of 0.
  EXPECT_FALSE(Shape::PlaceHandleMarker(view, {0, 0, 0}, behind, 1, screen));
}

// Random inserts, deletes, moves and roundings, each undone at once, leave the outline file's
// text as it was.
TEST_F(ShapeEditTest, ASeededRunOfEditsEachUndoneGivesTheSameFile) {
  // The standard fixes the generator's sequence for a seed, but uniform_real_distribution may map
  // it differently in another library, so a failing step repeats reliably only with the same one.
  std::mt19937 random(20261214);
  std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
  Shape shape;
  shape.allowHoles = true;
  std::vector<Point3> ring;
  for (int i = 0; i < 12; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
    ring.push_back({200 * std::sin(a), 0, 200 * std::cos(a)});
  }
  std::vector<int32_t> types(12);
  for (int i = 0; i < 12; ++i) types[static_cast<size_t>(i)] = i % 3 == 0 ? 0 : 1;
  ASSERT_TRUE(shape.SetFromPoints(Matrix::Identity, ring, types, true));
  shape.curves.curves.push_back(NewEditCurve({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}}, true));
  shape.UpdatePolyline(0, 0.0f);
  // Taken once and compared after every step, so drift left behind by an undo fails at the first
  // step where it shows in the text.
  const std::vector<std::string> saved = SaveShapeText(shape);
  for (int step = 0; step < 80; ++step) {
    const int kind = step % 4;
    const int curve = static_cast<int>(random() % 2);
    const int count = static_cast<int>(shape.curves[static_cast<size_t>(curve)]->points.size());
    // The modulo needs a non-empty curve. The counts stay at 12 and 3 because every step is undone
    // and a mismatch in the saved text ends the test.
    const int32_t id = SubObjectId::Make(static_cast<int>(random() % count), curve);
    if (kind == 0) {
      PropExtra undo;
      // The result is not checked: a refused insert leaves the record empty, and UndoInsertPoint
      // ignores a record of the wrong size.
      shape.InsertPoint({coordinate(random), 0, coordinate(random)}, 0, undo);
      shape.UpdatePolyline(0, 0.0f);
      shape.UndoInsertPoint(undo);
    } else if (kind == 1) {
      std::vector<PropExtra> undo;
      shape.DeletePoints({id}, &undo);
      shape.UndoDeletePoints(undo);
    } else if (kind == 3) {
      // Rounding works on a copy of the start outline, which undo puts back.
      Shape start;
      start.CopyFrom(shape, shape.shapeIndex);
      shape.SelectPoint(id, true);
      // Both curves are closed, so even the last point has a next one and the id is not -1.
      shape.SelectPoint(shape.GetNextPointId(id), true);
      // The first argument runs from -20 to 20. The flags vary over the rounding steps: 3 and 11
      // set the first, 7 sets the second and 15 sets neither.
      shape.RoundCorners(coordinate(random) * 0.2f, step % 8 == 3, step % 16 == 7);
      shape.CopyFrom(start, start.shapeIndex);
    } else {
      std::unique_ptr<ShapeSubObjectInfo> start(shape.NewSubObjectInfo(id));
      ASSERT_TRUE(start);
      Matrix move;
      move.TranslateXYZ(coordinate(random), 0, coordinate(random));
      ShapeSubObjectInfo result;
      shape.MoveSubObject(move, *start, result, false);
      shape.RestoreSubObject(*start);
    }
    shape.UpdatePolyline(0, 0.0f);
    ASSERT_EQ(SaveShapeText(shape), saved) << "step " << step << " kind " << kind;
  }
}

}  // namespace
}  // namespace caldrix
