/*
 * Turns two selected boxes as a group, by an angle typed into the modal dialog or by a mouse drag.
 * Both ways end in a command on the undo list whose records, one per box, hold the angle in
 * radians. Typed angles are read back from the last filed command, dragged ones from the tool's
 * own records before the release files them. Snapping and the turning rate are tested as plain
 * functions.
 */
#include "view/tools/rotatetool.h"

#include <gtest/gtest.h>

#include "foundation/math/angles.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "transformfixture.h"
#include "typedentry.h"
#include "view/tools/rotatedlg.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

constexpr float kDegree = kPiF / 180.0f;

class RotateToolTest : public TransformToolTest {
 protected:
  void SetUp() override {
    TransformToolTest::SetUp();
    a = Add(MakeBox(480, 0, 480, 520, 10, 520));
    b = Add(MakeBox(580, 0, 480, 620, 10, 520));
    a->SetSelected(true);
    b->SetSelected(true);
    manager->SetTool(RotateTool::kToolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), RotateTool::kToolIndex);
  }
  // The cast is unchecked; the assertion in SetUp keeps it valid, since a fatal failure there
  // skips the test body.
  RotateTool& Tool() { return static_cast<RotateTool&>(*manager->currentTool()); }
  // Types `text` into the dialog of the next Enter and confirms it.
  void Type(const char* text) { EnterTyped(*manager, RotateDlg::kAngleId, text); }
  // The stored angle of the last command's records.
  float StoredAngle() {
    // At least one command must have been filed, as a count of 0 would ask for index -1.
    auto& command =
        static_cast<const TransformObjCmd&>(*undoHost.undo.At(undoHost.undo.Count() - 1));
    return static_cast<const RotateObj&>(*command.records().front()).deltaAngle;
  }
  MovableObject* a = nullptr;
  MovableObject* b = nullptr;
};

// The typed angle is negated and brought within half a turn: 450 loses a whole turn and is stored
// as -90, while 270 becomes -270 and then 90. Unreadable text counts as 0 but still files a
// command, hence five in all.
TEST_F(RotateToolTest, TypedAnglesAreStoredNegatedAndWithoutWholeTurns) {
  kit::App();
  const struct {
    const char* typed;
    float stored;
  } cases[] = {{"90", -90 * kDegree},
               {"450", -90 * kDegree},
               {"270", 90 * kDegree},
               {"-90", 90 * kDegree},
               {"abc", 0.0f}};
  for (const auto& c : cases) {
    Type(c.typed);
    EXPECT_NEAR(StoredAngle(), c.stored, 1e-5f) << c.typed;
  }
  EXPECT_EQ(undoHost.undo.Count(), 5);
  // Both objects turned about their common centre (550, 500).
  undoHost.undo.Clear();
  // Clearing the list leaves the earlier turns in the matrices, which would add to this one.
  a->xform = b->xform = Matrix::Identity;
  Type("90");
  Point3 centreOfA{500, 5, 500};
  a->xform.TransformCoord(centreOfA, centreOfA);
  // The centre of `a` starts 50 inches from the common centre along x, and a quarter turn moves
  // that offset into z. The absolute value leaves the direction open.
  EXPECT_NEAR(centreOfA.x, 550.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(centreOfA.z - 500.0f), 50.0f, 1e-3f);
}

TEST_F(RotateToolTest, CancellingTheDialogChangesNothing) {
  kit::App();
  kit::OnNextModal([](platform::Dialog&) { kit::Key(Vk::kEscape); });
  manager->OnKeyDown(Vk::kReturn);
  EXPECT_EQ(undoHost.undo.Count(), 0);
}

TEST(RotateToolMath, AngleSnapAndScreenRate) {
  const float step = 45 * kDegree;
  const float tolerance = 5 * kDegree;
  EXPECT_NEAR(RotateTool::SnapAngle(87 * kDegree, step, tolerance), 90 * kDegree, 1e-6f);
  EXPECT_NEAR(RotateTool::SnapAngle(84 * kDegree, step, tolerance), 84 * kDegree, 1e-6f);
  EXPECT_NEAR(RotateTool::SnapAngle(-134 * kDegree, step, tolerance), -135 * kDegree, 1e-6f);
  // The rate is 576 divided by the argument, so 1920 gives 0.3; 800 gives the same as 1024, which
  // acts as the lower limit.
  EXPECT_FLOAT_EQ(RotateTool::DegreesPerPixel(1920), 0.3f);
  EXPECT_FLOAT_EQ(RotateTool::DegreesPerPixel(3840), 0.15f);
  EXPECT_FLOAT_EQ(RotateTool::DegreesPerPixel(1024), 0.5625f);
  EXPECT_FLOAT_EQ(RotateTool::DegreesPerPixel(800), 0.5625f);
}

TEST_F(RotateToolTest, ADragTurnsEveryRecordByOneAngleAndWrapsAtHalfATurn) {
  settings.AngleSnap = false;
  const Point3 centre{550, 5, 500};
  const WindowPoint c = ScreenOf(centre);
  const WindowPoint start = ScreenOf({500, 10, 500});
  Press(start);
  MoveTo({start.x, start.y + 3});
  // A quarter turn about the centre, then on round past the half turn.
  const WindowPoint quarter{c.x, c.y - (c.x - start.x)};
  MoveTo(quarter);
  const auto& records = Tool().records();
  ASSERT_EQ(records.size(), 2u);
  const float angle = static_cast<const RotateObj&>(*records[0]).deltaAngle;
  EXPECT_NEAR(std::fabs(angle), 90 * kDegree, 6 * kDegree);
  EXPECT_EQ(angle, static_cast<const RotateObj&>(*records[1]).deltaAngle);
  // Right of the centre and one pixel below it, the pointer is just past half a turn from the
  // press. The angle jumps there to nearly half a turn of the opposite sign, so its product with
  // the quarter-turn angle is negative.
  const WindowPoint beyond{c.x + (c.x - start.x), c.y + 1};
  MoveTo(beyond);
  const float wrapped = static_cast<const RotateObj&>(*records[0]).deltaAngle;
  EXPECT_LE(std::fabs(wrapped), kPiF);
  EXPECT_GT(std::fabs(wrapped), 160 * kDegree);
  EXPECT_LT(wrapped * angle, 0.0f);
  Release(beyond);
  EXPECT_EQ(undoHost.undo.Count(), 1);
}

}  // namespace
}  // namespace caldrix::test
