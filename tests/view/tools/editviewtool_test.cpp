/*
 * Edits one key point of a selected object by moving the perspective camera, and checks that the
 * edits become undo steps. The fixture builds a two-stop tour whose outline points are its key
 * views, then changes the camera record directly. A frame tick carries that change into the key,
 * and a calm spell turns it into an undo step. The last test exercises the command's merging
 * alone, without a view.
 */
#include "view/tools/editviewtool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "view/keyviewowner.h"
#include "view/tools/editviewcmd.h"
#include "view/tools/subobjectfixture.h"
#include "view/viewrecord.h"

namespace caldrix::test {
namespace {

// A kind whose outline points are key views, stored whole (as a camera tour's stops).
class KeyedKind : public OutlineKind, public KeyViewOwner {
 public:
  explicit KeyedKind(const ObjectRef& handle) : OutlineKind(handle, kTervaloCamTypeId) {}
  // Scans in index order, so the lowest selected point wins when several are selected; -1 means
  // none is.
  int32_t EditedKeyView() override {
    for (size_t i = 0; i < shape.curves[0]->points.size(); ++i)
      if (Object::IsSubObjectSelected(SubObjectId::Make(static_cast<int>(i), 0)))
        return static_cast<int32_t>(i);
    return -1;
  }
  Shape& KeyViewShape() override { return shape; }
  CurvePoint GetKeyView(int32_t index) override {
    return shape.curves[0]->points[static_cast<size_t>(index)];
  }
  // Bits are only ever added, so a later check shows that some write carried a bit, not which one.
  void WriteKeyView(int32_t index, const CurvePoint& key, uint32_t bits) override {
    shape.curves[0]->points[static_cast<size_t>(index)] = key;
    writtenBits |= bits;
  }
  std::string KeyViewTitle() override { return "Tour"; }

  uint32_t writtenBits = 0;
};

class EditViewToolTest : public SubObjectToolTest {
 protected:
  void SetUp() override {
    SubObjectToolTest::SetUp();
    // Must come before AddTour, which casts whatever the table creates for this type id to
    // KeyedKind.
    ASSERT_TRUE(registry.AttachFactory(kTervaloCamTypeId, &keyedCreator));
  }

  // A selected tour of two stops, 60 inches high, heading 90 and pitch 10 at the second;
  // the second in the point selection and the scene in point editing.
  KeyedKind* AddTour() {
    auto* tour = static_cast<KeyedKind*>(table.CreateObject(kTervaloCamTypeId));
    tour->shape.SetFromPoints(Matrix::Identity, {{100, 0, 100}, {400, 0, 300}}, {1, 1}, false);
    for (CurvePoint& point : tour->shape.curves[0]->points) point.data[2] = 60.0f;
    CurvePoint& second = tour->shape.curves[0]->points[1];
    second.data[0] = 90.0f;
    second.data[1] = 10.0f;
    Place(tour, MakeBox(100, 0, 100, 400, 60, 300), Object::kDefaultRenderPriority);
    tour->SetSelected(true);
    scene->SetSubObjectMode(true);
    tour->SelectSubObject(Pt(1), true);
    return tour;
  }
  // Advances the view host's clock by `seconds` and runs one frame tick.
  void Step(float seconds) {
    helpHost.clock += seconds;
    manager->Tick();
  }
  // Turns the perspective camera `degrees` about its eye.
  void TurnCamera(float degrees) {
    // The reference changes the view's own record. Only x and z of the offset rotate and d.y is
    // kept, so distance and tilt stay the same: at 90 degrees an offset of (1, y, 0) becomes (0,
    // y, 1).
    ViewRecord& persp = view.record(View::kPerspective);
    const Point3 d = persp.target - persp.eye;
    const float a = degrees * 3.14159265f / 180.0f;
    persp.target = persp.eye + Point3{d.x * std::cos(a) - d.z * std::sin(a), d.y,
                                      d.x * std::sin(a) + d.z * std::cos(a)};
  }

  TestCreatorOf<KeyedKind> keyedCreator{kTervaloCamTypeId};
};

TEST_F(EditViewToolTest, RefusesToStartWithoutExactlyOneOwnerWithAKey) {
  struct Case {
    const char* what;
    bool secondObject;
    bool pointSelected;
  };
  for (const Case& c : std::vector<Case>{{"no key point", false, false},
                                         {"two objects selected", true, true}}) {
    KeyedKind* tour = AddTour();
    if (!c.pointSelected) tour->SelectSubObject(Pt(1), false);
    // The key point stays selected in this case, so the second object alone must cause the
    // refusal.
    if (c.secondObject) Add(MakeBox(0, 0, 0, 10, 10, 10))->SetSelected(true);
    manager->SetTool(EditViewTool::kToolIndex, 0);
    EXPECT_NE(manager->currentIndex(), EditViewTool::kToolIndex) << c.what;
    EXPECT_EQ(view.minPitch, 0.0f) << c.what;
    // Otherwise the first case's tour would still be selected in the second case, making three
    // objects instead of two.
    scene->ClearSelection();
  }
}

TEST_F(EditViewToolTest, ShowsTheKeyAndWritesTheCameraBackAsOneUndoStep) {
  KeyedKind* tour = AddTour();
  const Point3 planEye = view.record(View::kPlan).eye;
  manager->SetTool(EditViewTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), EditViewTool::kToolIndex);
  EXPECT_EQ(view.ViewKind(), View::kPerspective);
  EXPECT_LT(view.minPitch, -1.5f);
  const ViewRecord& persp = view.record(View::kPerspective);
  EXPECT_NEAR(persp.eye.x, 400.0f, 1e-3f);
  EXPECT_NEAR(persp.eye.z, 300.0f, 1e-3f);
  // The key's height counts from the ground under the eye, so the ground height is subtracted from
  // the eye's y.
  EXPECT_NEAR(persp.eye.y - view.GroundHeight(400, 300), 60.0f, 1e-3f);

  // Turning writes the key at once; a quarter second of calm makes one step of it.
  const CurvePoint before = tour->GetKeyView(1);
  const int refreshes = host.panelRefreshes;
  TurnCamera(20.0f);
  // 0.05 seconds is short of the calm spell: the key is already written, but no undo step exists
  // yet.
  Step(0.05f);
  EXPECT_TRUE(tour->writtenBits & KeyViewOwner::kLiveViewEdit);
  // The page follows the moving key.
  EXPECT_GT(host.panelRefreshes, refreshes);
  EXPECT_NEAR(tour->GetKeyView(1).data[2], 60.0f, 1e-3f);
  EXPECT_GT(std::fabs(tour->GetKeyView(1).data[0] - before.data[0]), 1.0f);
  EXPECT_EQ(undoHost.undo.Count(), 0);
  Step(0.3f);
  Step(0.3f);
  ASSERT_EQ(undoHost.undo.Count(), 1);
  EXPECT_EQ(undoHost.undo.UndoCommand()->name(), Cmd::NameOf(EditViewCmd::kNameText));

  // A tilt alone during the same use extends that step.
  ViewRecord& live = view.record(View::kPerspective);
  live.target.y -= 3.0f;
  Step(0.05f);
  Step(0.3f);
  Step(0.3f);
  EXPECT_EQ(undoHost.undo.Count(), 1);
  const CurvePoint edited = tour->GetKeyView(1);
  EXPECT_GT(std::fabs(edited.data[1] - before.data[1]), 0.5f);

  // Leaving returns to the plan and its camera; undo gives the key as it was.
  manager->SetTool(5, 1);
  EXPECT_EQ(view.ViewKind(), View::kPlan);
  EXPECT_NEAR(view.record(View::kPlan).eye.y, planEye.y, 1e-3f);
  EXPECT_EQ(view.minPitch, 0.0f);
  // The tilt was merged into the turn's step, so a single undo has to go back past both, to the
  // key read before the turn.
  ASSERT_TRUE(undoHost.undo.Undo());
  const CurvePoint restored = tour->GetKeyView(1);
  for (int k = 0; k < CurvePoint::kDataCount; ++k)
    EXPECT_FLOAT_EQ(restored.data[k], before.data[k]) << k;
  EXPECT_TRUE(tour->writtenBits & KeyViewOwner::kViewEdited);
}

TEST_F(EditViewToolTest, WheelStepsPostponeTheCommit) {
  AddTour();
  manager->SetTool(EditViewTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), EditViewTool::kToolIndex);
  TurnCamera(10.0f);
  Step(0.05f);
  Step(0.2f);
  // After 0.2 seconds of calm the wheel step restarts the count. The next 0.2 therefore do not
  // commit, though 0.4 in total would have; a further 0.3 make 0.5 since the wheel and do.
  manager->OnMouseWheel({400, 300}, 1);
  Step(0.2f);
  EXPECT_EQ(undoHost.undo.Count(), 0);
  Step(0.3f);
  EXPECT_EQ(undoHost.undo.Count(), 1);
}

TEST(EditViewCmdTest, MergesOnlyChangesOfTheSameKeyAndUse) {
  CurvePoint a;
  a.id = 7;
  CurvePoint b = a;
  b.data[0] = 5.0f;
  CurvePoint c = a;
  c.data[0] = 9.0f;
  SceneTestObject owner(ObjectRef{}, kRockTypeId);
  SceneTestObject other(ObjectRef{}, kRockTypeId);
  EditViewCmd first(owner, 1, a, b, 3);
  EditViewCmd sameUse(owner, 1, b, c, 3);
  // Merging takes over the later command's end state: a to b joined with b to c ends at 9.
  EXPECT_TRUE(first.Merge(sameUse));
  EXPECT_FLOAT_EQ(first.after().data[0], 9.0f);
  // Each of these differs from the first command in just one of use number, key index and object,
  // so each refusal has a single cause.
  EditViewCmd otherUse(owner, 1, a, c, 4);
  EditViewCmd otherKey(owner, 2, a, c, 3);
  EditViewCmd otherObject(other, 1, a, c, 3);
  EXPECT_FALSE(first.Merge(otherUse));
  EXPECT_FALSE(first.Merge(otherKey));
  EXPECT_FALSE(first.Merge(otherObject));
}

}  // namespace
}  // namespace caldrix::test
