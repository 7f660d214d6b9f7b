/*
 * Tests the move, turn and scale operations that can be applied to an object and taken back. A
 * move works from the object's matrix as it was at the start, so applying it again replaces the
 * earlier result instead of adding to it.
 */
#include "objects/transformobj.h"

#include <gtest/gtest.h>

#include <memory>

#include "objectsfixture.h"

namespace caldrix {
namespace {

using test::ObjectsTest;
using test::TestObject;

class TransformObjTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    object = Make();
    object->xform.RotateY(0.3f);
    object->xform.TranslateXYZ(12.5f, 3.0f, -40.25f);
    // Taken after the turn and shift, so reverting is tested against a matrix that is not the
    // identity.
    start = object->xform;
  }

  Point3 Apply(const Point3& p) {
    Point3 q = p;
    object->xform.TransformPoints(&q, 1);
    return q;
  }

  TestObject* object = nullptr;
  Matrix start;
};

TEST_F(TransformObjTest, MovesApplyFromTheStartAndRevertExactly) {
  std::unique_ptr<TranslateObj> move(object->NewTranslateObj());
  EXPECT_EQ(move->GetTextId(), 1701);
  EXPECT_EQ(move->center, move->pivot);
  for (int step = 1; step <= 50; ++step) {
    // Each delta is the whole distance from the start, not a step from the last one. The fiftieth
    // is about (18.5, 0, -55), and applying just that after a revert must give the very same
    // matrix.
    move->delta = {step * 0.37f, 0, step * -1.1f};
    move->Apply();
  }
  const Matrix dragged = object->xform;
  move->Revert();
  EXPECT_EQ(object->xform, start);
  move->Apply();
  EXPECT_EQ(object->xform, dragged);
  for (int cycle = 0; cycle < 100; ++cycle) {
    move->Revert();
    move->Apply();
  }
  EXPECT_EQ(object->xform, dragged);
  move->Revert();
  EXPECT_EQ(object->xform, start);
}

TEST_F(TransformObjTest, RotationAboutThePivotKeepsThePivot) {
  std::unique_ptr<RotateObj> turn(object->NewRotateObj());
  EXPECT_EQ(turn->GetTextId(), 1704);
  const Point3 pivot = object->GetPivot();
  turn->center = pivot;
  for (float angle : {0.1f, 1.0f, 2.5f}) {
    turn->deltaAngle = angle;
    turn->Apply();
    const Point3 moved = object->GetPivot();
    EXPECT_NEAR(moved.x, pivot.x, 1e-4f);
    EXPECT_NEAR(moved.y, pivot.y, 1e-4f);
    EXPECT_NEAR(moved.z, pivot.z, 1e-4f);
  }
  turn->Revert();
  EXPECT_EQ(object->xform, start);
}

TEST_F(TransformObjTest, ScaleDoublesDistancesFromTheCenter) {
  std::unique_ptr<ScaleObj> scale(object->NewScaleObj());
  EXPECT_EQ(scale->GetTextId(), 1705);
  EXPECT_EQ(scale->baseScale, (Point3{1, 1, 1}));
  scale->center = {2, 0, 3};
  scale->Apply();  // delta (0, 0, 0): unchanged
  EXPECT_TRUE(Matrix::Equals(object->xform, start, 1e-6f));
  const Point3 local{0.5f, 1.0f, -0.5f};
  Point3 before = Apply(local);
  // Added to the base scale of 1, this gives the factor 2: a point 3 away from the center in x
  // ends up 6 away.
  scale->deltaScale = {1, 1, 1};
  scale->Apply();
  Point3 after = Apply(local);
  EXPECT_NEAR(after.x - 2, 2 * (before.x - 2), 1e-3f);
  EXPECT_NEAR(after.y - 0, 2 * (before.y - 0), 1e-3f);
  EXPECT_NEAR(after.z - 3, 2 * (before.z - 3), 1e-3f);
  scale->Revert();
  EXPECT_TRUE(Matrix::Equals(object->xform, start, 1e-6f));
}

// Records which "SnapEnabled" the move saw.
class SnapWatcher : public TestObject {
 public:
  using TestObject::TestObject;
  void TranslateFrom(const Matrix& start, const Point3& position, const Point3& delta, bool flag,
                     bool snap) override {
    // Read during the call, because the move changes the setting only for that long.
    seen = GetSceneServices().GetSnapEnabled();
    TestObject::TranslateFrom(start, position, delta, flag, snap);
  }
  bool seen = false;
};

TEST_F(TransformObjTest, MovesSeeTheirOwnSnapSettingAndRestoreIt) {
  SnapWatcher watcher(table.AllocHandle(), kPlantTypeId);
  // A move takes the snap setting when it is built: snapping keeps true and plain keeps false,
  // which is why the two cannot merge.
  scene.snapEnabled = true;
  TranslateObj snapping(watcher);
  scene.snapEnabled = false;
  TranslateObj plain(watcher);
  EXPECT_FALSE(snapping.CanMerge(plain));
  plain.delta = {1, 2, 3};
  TranslateObj again(watcher);
  again.delta = {1, 0, 0};
  ASSERT_TRUE(plain.CanMerge(again));
  plain.Merge(again);
  EXPECT_EQ(plain.delta, (Point3{2, 2, 3}));
  again.flag = true;
  EXPECT_FALSE(plain.CanMerge(again));

  snapping.Apply();
  EXPECT_TRUE(watcher.seen);
  EXPECT_FALSE(scene.snapEnabled);
  scene.snapEnabled = true;
  // Taking back runs with snapping off, though both this move and the scene have it on, and the
  // scene's setting is put back afterwards.
  snapping.Revert();
  EXPECT_FALSE(watcher.seen);
  EXPECT_TRUE(scene.snapEnabled);
}

}  // namespace
}  // namespace caldrix
