#include "annotation/pointdimtool.h"

#include <gtest/gtest.h>

#include <vector>

#include "annotation/annotationtoolfixture.h"
#include "annotation/caddim.h"
#include "annotation/caddimtool.h"
#include "annotation/cadradialdim.h"
#include "annotation/cadradialdimtool.h"

namespace caldrix::test {
namespace {

// The annotation tools' design, for the dimensions placed point by point.
class PointDimToolTest : public AnnotationToolTest {
 protected:
  int CountOfType(int32_t typeId) {
    int count = 0;
    for (Object* object : scene->Objects().UpdateOrder())
      if (object->GetTypeId() == typeId) ++count;
    return count;
  }
};

struct PointDimKind {
  const char* name;
  int toolIndex;
  int32_t typeId;
};

constexpr PointDimKind kPointDimKinds[] = {
    {"linear", AddCadDimTool::kToolIndex, CadDim::TypeId},
    {"radial", AddCadRadialDimTool::kToolIndex, CadRadialDim::TypeId},
};

// Three points, the middle one by a right click, make one dimension in one undoable step; the
// preview is gone and the tool waits for a new first point.
TEST_F(PointDimToolTest, ThreePointsMakeOneDimensionInOneStep) {
  for (const PointDimKind& kind : kPointDimKinds) {
    SCOPED_TRACE(kind.name);
    const int steps = undo.Count();
    const int before = CountOfType(kind.typeId);
    auto* tool = Use<AddPointDimTool>(kind.toolIndex);
    ASSERT_NE(tool, nullptr);
    Click(ScreenOf({0, 0, 0}));
    RightClick(ScreenOf({300, 0, 0}));
    EXPECT_EQ(tool->points().size(), 2u);
    EXPECT_NE(tool->preview(), nullptr);
    Move(ScreenOf({300, 0, 200}));
    Click(ScreenOf({300, 0, 200}));
    EXPECT_EQ(undo.Count(), steps + 1);
    EXPECT_EQ(CountOfType(kind.typeId), before + 1);
    EXPECT_TRUE(tool->points().empty());
    EXPECT_EQ(tool->preview(), nullptr);
    manager->SetTool(ToolMgr::kDefaultTool, 0);
  }
}

// Leaving the tool halfway makes nothing and forgets the points.
TEST_F(PointDimToolTest, LeavingHalfwayMakesNothing) {
  for (const PointDimKind& kind : kPointDimKinds) {
    SCOPED_TRACE(kind.name);
    const int steps = undo.Count();
    auto* tool = Use<AddPointDimTool>(kind.toolIndex);
    ASSERT_NE(tool, nullptr);
    Click(ScreenOf({0, 0, 0}));
    Click(ScreenOf({300, 0, 0}));
    ASSERT_EQ(tool->points().size(), 2u);
    manager->SetTool(ToolMgr::kDefaultTool, 0);
    EXPECT_EQ(undo.Count(), steps);
    EXPECT_EQ(CountOfType(kind.typeId), 0);
    EXPECT_TRUE(tool->points().empty());
  }
}

}  // namespace
}  // namespace caldrix::test
