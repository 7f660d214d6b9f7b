// The ten plan shape tools driven by clicks through the tool manager, as a user draws with
// them: each drawing is one undoable step, Ctrl keeps the tool, degenerate clicks make nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/cadcloud.h"
#include "drawing/cadshape.h"
#include "drawing/registertypes.h"
#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

// Runs tables of click lists through a shared tool manager and reads the outcome from the undo
// stack, the selection and the manager's current tool index. Draw turns plan points into screen
// clicks, so a case holds only world coordinates and how its drawing ends. The first test runs
// each case twice, without and then with Ctrl, and the second expects an empty undo stack. Cases
// share one fixture, so each clears the stack and selects its tool before clicking.
class ShapeToolClicksTest : public CreationToolTest {
 protected:
  void SetUp() override {
    // The plan outline kind is the drawing family's own here, not the fixture's stand-in.
    std::erase_if(creators, [](auto& creator) { return creator.GetTypeId() == CadShape::TypeId; });
    // The filter above runs before the base set-up, so that the outline kind comes from
    // RegisterDrawing below.
    CreationToolTest::SetUp();
    RegisterDrawing(registry);
    StartToolsOfKinds();
  }

  // Left clicks on `points`, then a right click at the last when `rightClickEnds`.
  void Draw(const std::vector<Point3>& points, bool rightClickEnds) {
    for (const Point3& p : points) Click(ScreenOf(p));
    // The last point gets both a left and a right click. The list must not be empty here, because
    // back() on an empty vector is undefined.
    if (rightClickEnds) RightClick(ScreenOf(points.back()));
  }
};

struct ToolCase {
  const char* name;
  int tool;
  std::vector<Point3> clicks;
  bool rightClickEnds;
  int32_t madeType;
};

const std::vector<ToolCase>& ToolCases() {
  // Cloud and curve end with a right click; the free outline ends by clicking its first point
  // again, and the others on their last point. Arc and pie give a centre, then two points 450 away
  // along z and x, a quarter turn apart.
  static const std::vector<ToolCase> cases = {
      {"free outline", 114, {{0, 0, 0}, {900, 0, 0}, {900, 0, 600}, {0, 0, 0}}, false,
       CadShape::TypeId},
      {"cloud", 115, {{0, 0, 0}, {900, 0, 0}, {900, 0, 600}}, true, CadCloud::TypeId},
      {"line", 116, {{0, 0, 0}, {900, 0, 300}}, false, CadShape::TypeId},
      {"curve", 117, {{0, 0, 0}, {450, 0, 300}, {900, 0, 0}}, true, CadShape::TypeId},
      {"arc", 118, {{450, 0, 450}, {450, 0, 900}, {900, 0, 450}}, false, CadShape::TypeId},
      {"ellipse", 119, {{450, 0, 450}, {900, 0, 700}}, false, CadShape::TypeId},
      {"circle", 120, {{450, 0, 450}, {900, 0, 450}}, false, CadShape::TypeId},
      {"pie", 121, {{450, 0, 450}, {450, 0, 900}, {900, 0, 450}}, false, CadShape::TypeId},
      {"rectangle", 122, {{0, 0, 0}, {900, 0, 600}}, false, CadShape::TypeId},
      {"rounded rectangle", 123, {{0, 0, 0}, {900, 0, 600}}, false, CadShape::TypeId},
  };
  return cases;
}

TEST_F(ShapeToolClicksTest, EachToolDrawsOneUndoableObjectAndCtrlKeepsIt) {
  for (const ToolCase& c : ToolCases()) {
    SCOPED_TRACE(c.name);
    undo.Clear();
    manager->SetTool(c.tool, 0);
    ASSERT_EQ(manager->currentIndex(), c.tool);
    Draw(c.clicks, c.rightClickEnds);
    // The stack was cleared before the clicks, so a count of 1 means the whole series made a
    // single step.
    ASSERT_EQ(undo.Count(), 1);
    const std::vector<Object*> made = Selection();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.front()->GetTypeId(), c.madeType);
    EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool) << "back to the move tool";
    ASSERT_TRUE(undo.Undo());
    EXPECT_FALSE(Contains(made.front()));

    // With Ctrl held the tool stays for the next one.
    manager->SetTool(c.tool, 0);
    // Ctrl goes down before the first click and is released only after the last, so it is held
    // when the drawing completes.
    Hold(platform::Vk::kControl);
    Draw(c.clicks, c.rightClickEnds);
    Release(platform::Vk::kControl);
    // The stack is not cleared between the two drawings, so a leftover first step would make this
    // 2.
    EXPECT_EQ(undo.Count(), 1) << "the undone drawing gave way to the new one";
    EXPECT_EQ(manager->currentIndex(), c.tool);
    // Ctrl left the tool active, so the default is restored by hand before the next case.
    manager->SetTool(ToolMgr::kDefaultTool, 0);
  }
}

TEST_F(ShapeToolClicksTest, DegenerateClicksMakeNothing) {
  // Each case collapses one needed measure: the rectangle's corners share x = 300, giving width 0
  // despite a depth of 600, and the arc's first two points coincide, giving radius 0.
  const struct {
    const char* name;
    int tool;
    std::vector<Point3> clicks;
  } kCases[] = {
      {"a line clicked twice on one point", 116, {{300, 0, 300}, {300, 0, 300}}},
      {"a rectangle without width", 122, {{300, 0, 0}, {300, 0, 600}}},
      {"a circle without radius", 120, {{300, 0, 300}, {300, 0, 300}}},
      {"an arc starting on its centre", 118, {{450, 0, 450}, {450, 0, 450}, {900, 0, 450}}},
      {"a right click as the first action", 114, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    undo.Clear();
    manager->SetTool(c.tool, 0);
    // An empty list stands for a lone right click, which Draw cannot express because it takes the
    // position from the last point.
    if (c.clicks.empty()) {
      RightClick(ScreenOf({300, 0, 300}));
    } else {
      Draw(c.clicks, false);
    }
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(manager->currentIndex(), c.tool) << "the tool waits for better points";
    Key(platform::Vk::kEscape);
  }
}

}  // namespace
}  // namespace caldrix::test
