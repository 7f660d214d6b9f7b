#include "view/tools/mirrortool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/dialog.h"
#include "platform/testing/testkit.h"
#include "ui/edit.h"
#include "ui/uitestwindows.h"
#include "view/tools/angledistdlg.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

Point3 Apply(const Matrix& m, const Point3& p) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

class MirrorToolTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    block = AddBlock("a", 1450, 1450, 1550, 1500);
    other = AddBlock("b", 1300, 1300, 1350, 1350);
    Select({block});
    manager->SetTool(MirrorTool::kToolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), MirrorTool::kToolIndex);
  }
  MirrorTool& Tool() { return static_cast<MirrorTool&>(*manager->tool(MirrorTool::kToolIndex)); }
  // The objects the mirror added.
  std::vector<Block*> Copies() {
    std::vector<Block*> out;
    for (Object* object : InScene()) {
      if (object != block && object != other) out.push_back(static_cast<Block*>(object));
    }
    return out;
  }

  ProgramData data_;
  Block* block = nullptr;
  Block* other = nullptr;
};

// The reflection across the vertical plane of an axis keeps heights and the axis itself.
TEST_F(MirrorToolTest, TheReflectionMirrorsAcrossTheAxisPlane) {
  const Matrix along = MirrorTool::ReflectionAcross({0, 0, 0}, {0, 0, 100});
  EXPECT_TRUE(Point3::IsNear(Apply(along, {50, 7, 20}), {-50, 7, 20}, 1e-3f));
  const Matrix diagonal = MirrorTool::ReflectionAcross({10, 0, 10}, {20, 5, 20});
  EXPECT_TRUE(Point3::IsNear(Apply(diagonal, {30, 3, 10}), {10, 3, 30}, 1e-3f));
  EXPECT_TRUE(Point3::IsNear(Apply(diagonal, {40, 0, 40}), {40, 0, 40}, 1e-3f));
}

// Two clicks paste reflected copies of the selection as one step named by the tool's
// command and leave the originals; one Undo takes the copies out and gives the selection
// back.
TEST_F(MirrorToolTest, TwoClicksPasteReflectedCopiesInOneStep) {
  Click({400, 100});
  EXPECT_TRUE(Copies().empty());
  Click({400, 500});
  ASSERT_EQ(Tool().axisPoints().size(), 2u);
  const Matrix m = MirrorTool::ReflectionAcross(Tool().axisPoints()[0], Tool().axisPoints()[1]);
  std::vector<Block*> copies = Copies();
  ASSERT_EQ(copies.size(), 1u);
  Box3 expected;
  const Box3 source = block->GetBox3();
  expected.AddPoint(Apply(m, {source.minX, source.minY, source.minZ}));
  expected.AddPoint(Apply(m, {source.maxX, source.maxY, source.maxZ}));
  const Box3 copied = copies[0]->GetBox3();
  EXPECT_NEAR(copied.minX, expected.minX, 1e-2f);
  EXPECT_NEAR(copied.maxX, expected.maxX, 1e-2f);
  EXPECT_NEAR(copied.minZ, expected.minZ, 1e-2f);
  EXPECT_NEAR(block->GetBox3().minX, 1450.0f, 1e-3f);
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(MirrorTool::kCommandId));
  EXPECT_EQ(Selection(), std::vector<Object*>{copies[0]});
  // The paste asks for the move tool.
  EXPECT_FALSE(host.tools.empty());
  EXPECT_EQ(host.tools.back(), ToolMgr::kDefaultTool);
  ASSERT_TRUE(undo.Undo());
  EXPECT_TRUE(Copies().empty());
  EXPECT_EQ(Selection(), std::vector<Object*>{block});
}

// Nothing selected, or sub-object editing: the axis executes nothing. A second click within
// the same-point radius is ignored; Backspace takes the first point back.
TEST_F(MirrorToolTest, NothingHappensWithoutASelection) {
  scene->ClearSelection();
  Click({400, 100});
  Click({403, 104});
  EXPECT_EQ(Tool().axisPoints().size(), 1u);
  Key(Vk::kBack);
  EXPECT_TRUE(Tool().axisPoints().empty());
  Click({400, 100});
  Click({400, 500});
  EXPECT_EQ(Tool().axisPoints().size(), 2u);
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_TRUE(Copies().empty());
}

// Shift puts the second point on an axis or a diagonal from the first, switching where one
// difference is twice the other.
TEST_F(MirrorToolTest, ShiftKeepsTheAxisOnAxesAndDiagonals) {
  Click({400, 300});
  const Point3 first = Tool().axisPoints()[0];
  Hold(Vk::kShift);
  const struct {
    Point3 offset;
    Point3 expected;
  } cases[] = {{{300, 0, 140}, {300, 0, 0}}, {{300, 0, 160}, {300, 0, 300}}};
  for (const auto& c : cases) {
    Move(ScreenOf(first + c.offset));
    const Point3 d = Tool().currentPoint() - first;
    EXPECT_NEAR(d.z, c.expected.z, 6.0f) << c.offset.z;
    EXPECT_NEAR(d.x, d.z == 0 ? d.x : c.expected.x, 6.0f) << c.offset.z;
    if (c.expected.z == 0) {
      EXPECT_EQ(d.z, 0.0f);
    } else {
      EXPECT_NEAR(d.x, d.z, 1e-3f);
    }
  }
}

// Enter after the first click asks for the second point by angle and distance; OK
// completes the axis without a second click.
TEST_F(MirrorToolTest, EnterCompletesTheAxisByAngleAndDistance) {
  settings.ZeroEast = false;
  Click({400, 100});
  const Point3 first = Tool().axisPoints()[0];
  kit::OnNextModal([](platform::Dialog& d) {
    auto* angle = d.Item<Edit>(AngleDistDlg::kAngleEditId);
    auto* distance = d.Item<Edit>(AngleDistDlg::kDistanceEditId);
    ASSERT_NE(angle, nullptr);
    ASSERT_NE(distance, nullptr);
    angle->SetText("0");
    distance->SetText("200");
    kit::Click(*d.ItemWnd(platform::kIdOk), {5, 5});
  });
  Key(Vk::kReturn);
  ASSERT_EQ(Tool().axisPoints().size(), 2u);
  const Point3 second = Tool().axisPoints()[1];
  EXPECT_NEAR(second.x - first.x, 0.0f, 1e-2f);
  EXPECT_NEAR(second.z - first.z, AngleDistDlg::ReadDistance("200"), 1e-2f);
  EXPECT_EQ(Copies().size(), 1u);
}

}  // namespace
}  // namespace caldrix::test
