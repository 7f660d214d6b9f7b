/*
 * Exercises the outline queries and edits of Object while an OutlineGeometryServices is installed:
 * listing points, testing splits, joins and deletions, selection, transforming, offsetting and
 * rounding. Each test builds an OutlineObject around a Shape with simple zigzag curves, calls the
 * object's methods and compares the ids, flags or positions that come back. The tests also reach
 * into the public Shape to set limits, locks and selections that the object's answers must then
 * reflect. The fixture installs the services before each test body and removes them after it.
 */
#include "outline/outlinegeometryservices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "shapetesting.h"

namespace caldrix {
namespace {

using test::Positions;

// A design object whose outline is a real Shape.
class OutlineObject : public Object {
 public:
  explicit OutlineObject(int32_t shapeIndex) : Object(ObjectRef{}), shape(shapeIndex) {}
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 3; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return Box3{}; }
  Matrix GetXform() override { return Matrix(); }
  // Hands out the address of the member, so the pointer is valid only as long as this object
  // lives.
  Shape* GetShape() override { return &shape; }
  Shape shape;
};

// `curves` open or closed curves of the given sizes along x, in slot `shapeIndex`.
std::unique_ptr<OutlineObject> MakeObject(const std::vector<std::pair<int, bool>>& curves,
                                          int32_t shapeIndex = 0) {
  auto object = std::make_unique<OutlineObject>(shapeIndex);
  object->shape.allowHoles = true;
  float z = 0;
  for (const auto& [count, closed] : curves) {
    std::vector<Point3> points;
    // Odd points are raised by 5 in z, so three points of the first curve lie at (0, 0), (10, 5)
    // and (20, 0) in (x, z).
    for (int i = 0; i < count; ++i) points.push_back({10.0f * i, 0, z + (i % 2) * 5.0f});
    auto* curve = new Curve();
    curve->SetFromPolyline(points);
    curve->closed = closed;
    object->shape.curves.curves.push_back(curve);
    // Keeps the curves apart: the zigzag reaches only 5 in z, the next curve starts 100 further
    // on.
    z += 100;
  }
  return object;
}

// The installed pointer refers to a member of the fixture, so TearDown clears it before the member
// is destroyed. Objects local to a test body are gone by then.
class OutlineGeometryServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGeometryServices(&services); }
  void TearDown() override { SetGeometryServices(nullptr); }
  OutlineGeometryServices services;
};

TEST_F(OutlineGeometryServicesTest, ObjectsListAndCountTheirOutlinePoints) {
  auto object = MakeObject({{3, false}, {2, false}}, 1);
  std::vector<int32_t> ids;
  object->ListSubObjects(ids);
  // Slot 1 gives 0x08000000, the curve index is added from bit 16 up and the point index in the
  // low bits: 0x08010001 is point 1 of curve 1.
  EXPECT_EQ(ids,
            (std::vector<int32_t>{0x08000000, 0x08000001, 0x08000002, 0x08010000, 0x08010001}));
  EXPECT_EQ(object->GetPointCount(), 5);
  EXPECT_FALSE(object->CanEditPoints());  // only slot 0 is edited by points
  std::vector<int32_t> after;
  object->ListPointsAfter(SubObjectId::Make(0, 0, 1), after, 0);
  // The list stops at the end of the curve: the points of curve 1 are not in it.
  EXPECT_EQ(after, (std::vector<int32_t>{0x08000001, 0x08000002}));

  const struct {
    std::vector<std::pair<int, bool>> curves;
    bool editable;
  } outlines[] = {
      {{{4, false}}, true},
      {{{4, true}, {3, true}}, true},
      {{{4, true}, {3, false}}, false},
      {{}, false},
  };
  // An outline is editable here when it is a single open curve or when its curves are all closed;
  // a mix or an empty outline is not.
  for (const auto& o : outlines) {
    EXPECT_EQ(MakeObject(o.curves)->HasEditableOutline(), o.editable) << o.curves.size();
  }
}

TEST_F(OutlineGeometryServicesTest, SplitAndJoinTestsReadTheOutline) {
  auto open = MakeObject({{4, false}});
  const bool inner[] = {false, true, true, false};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(open->CanSplitAt(SubObjectId::Make(p, 0)), inner[p]) << p;
  auto closed = MakeObject({{4, true}});
  for (int p = 0; p < 4; ++p) EXPECT_FALSE(closed->CanSplitAt(SubObjectId::Make(p, 0))) << p;

  auto other = MakeObject({{2, false}});
  // Joining takes an end point of an open curve and an end of another object. The refusals below
  // each break one condition: an inner point, the same object, a closed curve.
  EXPECT_TRUE(open->CanJoinWith(SubObjectId::Make(3, 0), {other.get(), SubObjectId::Make(0, 0)}));
  EXPECT_FALSE(open->CanJoinWith(SubObjectId::Make(1, 0), {other.get(), SubObjectId::Make(0, 0)}));
  EXPECT_FALSE(open->CanJoinWith(SubObjectId::Make(3, 0), {open.get(), SubObjectId::Make(0, 0)}));
  EXPECT_FALSE(
      closed->CanJoinWith(SubObjectId::Make(0, 0), {other.get(), SubObjectId::Make(0, 0)}));
}

TEST_F(OutlineGeometryServicesTest, DeletionLimitsAndSelection) {
  auto object = MakeObject({{4, true}});
  object->shape.minPoints = 3;
  const std::vector<SubObjectEntry> one = {{object.get(), SubObjectId::Make(1, 0)}};
  const std::vector<SubObjectEntry> two = {{object.get(), SubObjectId::Make(1, 0)},
                                           {object.get(), SubObjectId::Make(2, 0)}};
  // Deleting one of four points leaves 3, which still meets minPoints; deleting two would leave 2.
  EXPECT_TRUE(object->CanDeletePoints(one));
  EXPECT_FALSE(object->CanDeletePoints(two));
  // A locked point is never deleted.
  object->shape.lockedSlot = 5;
  // Data value 5 of point 1 now marks it as locked, so the same request that passed above is
  // refused.
  object->shape.curves[0]->points[1].data[5] = 1;
  EXPECT_FALSE(object->CanDeletePoints(one));

  object->shape.selection = {SubObjectId::Make(0, 0), SubObjectId::Make(2, 0)};
  EXPECT_TRUE(object->IsSubObjectSelected(SubObjectId::Make(2, 0)));
  // The selection holds the id without a part, yet an id naming part 1 of that point counts as
  // selected too.
  EXPECT_TRUE(object->IsSubObjectSelected(SubObjectId::WithPart(SubObjectId::Make(2, 0), 1)));
  EXPECT_FALSE(object->IsSubObjectSelected(SubObjectId::Make(1, 0)));
  EXPECT_FALSE(object->IsSubObjectSelected(SubObjectId::Make(2, 0, 1)));  // another slot
  object->ClearSubSelection();
  EXPECT_TRUE(object->shape.selection.empty());
}

TEST_F(OutlineGeometryServicesTest, TransformAndStartOutlinesChangeTheShape) {
  auto object = MakeObject({{3, false}}, 2);
  Matrix move;
  move.TranslateXYZ(5, 0, 7);
  object->TransformShape(move);
  // Point 1 starts at (10, 0, 5), and the move by (5, 0, 7) brings it to (15, 0, 12).
  EXPECT_EQ(Positions(*object->shape.curves[0])[1], (Point3{15, 0, 12}));

  // Offsetting and rounding start again from the outline saved when the drag began, which
  // the object takes over in its own slot.
  Shape start(0);
  ASSERT_TRUE(
      start.SetFromPoints(Matrix(), {{0, 0, 0}, {0, 0, 50}, {50, 0, 50}}, {0, 0, 0}, false));
  object->OffsetOutline(start, 0);
  EXPECT_EQ(Positions(*object->shape.curves[0]), Positions(*start.curves[0]));
  EXPECT_EQ(object->shape.shapeIndex, 2);
  // Moves the outline away from the start again, so the check after FilletCorners cannot pass on
  // what OffsetOutline left behind.
  object->TransformShape(move);
  object->FilletCorners(start, 0, true, false);
  EXPECT_EQ(Positions(*object->shape.curves[0]), Positions(*start.curves[0]));
  EXPECT_NE(object->GetDirtyBits(), 0u);
}

// A closed outline facing up grows by a positive distance and shrinks by a negative one, on
// every side; the start outline stays as it was.
TEST_F(OutlineGeometryServicesTest, OffsetMovesEverySideOfTheStartOutline) {
  auto object = MakeObject({{3, false}}, 0);
  Shape start(0);
  ASSERT_TRUE(start.SetFromPoints(Matrix(), {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}},
                                  {0, 0, 0, 0}, true));
  const std::vector<Point3> before = Positions(*start.curves[0]);
  for (const float distance : {10.0f, -10.0f}) {
    // Both passes use the same object. Were the second offset applied to the first result, -10
    // would bring the sides back to 0 and 100 instead of the expected 10 and 90.
    object->OffsetOutline(start, distance);
    // A new box for each pass, since the wider extent of the first, -10 to 110, would otherwise
    // hide the shrunken one.
    Box3 box;
    for (const Point3& p : Positions(*object->shape.curves[0])) box.AddPoint(p);
    EXPECT_NEAR(box.minX, -distance, 1e-2f) << distance;
    EXPECT_NEAR(box.maxX, 100 + distance, 1e-2f) << distance;
    EXPECT_NEAR(box.minZ, -distance, 1e-2f) << distance;
    EXPECT_NEAR(box.maxZ, 100 + distance, 1e-2f) << distance;
  }
  EXPECT_EQ(Positions(*start.curves[0]), before);
}

}  // namespace
}  // namespace caldrix
