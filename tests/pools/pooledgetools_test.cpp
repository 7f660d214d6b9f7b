#include "pools/pooledgetools.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "platform/input.h"
#include "pools/pool.h"
#include "pools/pooltool.h"
#include "pools/registertypes.h"
#include "view/snap/snapfixture.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

// The creation-tool fixture's design with pools and their tools in the manager, seen in plan.
class PoolEdgeToolTest : public CreationToolTest {
 protected:
  PoolEdgeToolTest() { blockCreators.clear(); }
  void SetUp() override {
    CreationToolTest::SetUp();
    RegisterPools(registry);
    StartToolsOfKinds();
  }
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
  }
  // A selected 240 x 120 inch pool drawn with the pool tool.
  Pool* DrawPool() {
    manager->SetTool(AddPoolTool::kToolIndex, 0);
    for (const Point3& p : {Point3{0, 0, 0}, Point3{240, 0, 0}, Point3{240, 0, 120}})
      Click(ScreenOf(p));
    RightClick(ScreenOf({0, 0, 120}));
    const std::vector<Object*> made = Selection();
    auto* pool = made.size() == 1 ? dynamic_cast<Pool*>(made.front()) : nullptr;
    if (pool) {
      pool->Update();
      pool->Build({pool});
    }
    return pool;
  }
  void Use(Pool& pool, int32_t mode, int tool) {
    pool.editMode = mode;
    manager->SetTool(tool, 0);
    ASSERT_EQ(manager->currentIndex(), tool);
  }
  static std::vector<float> Kinds(const Pool& pool) {
    std::vector<float> values;
    for (const CurvePoint& p : pool.outline.curves[0]->points)
      values.push_back(p.data[Pool::kEdgeKindSlot]);
    return values;
  }
  static void SetKinds(Pool& pool, float value) {
    for (CurvePoint& p : pool.outline.curves[0]->points) p.data[Pool::kEdgeKindSlot] = value;
  }
  PoolEdgeTool& Current() { return static_cast<PoolEdgeTool&>(*manager->currentTool()); }
  size_t Index(int32_t id) const { return static_cast<size_t>(SubObjectId::PointIndex(id)); }
  // The clicked edge's value after clicking the middle of the bottom edge.
  float ClickBottom() {
    Click(ScreenOf({120, 0, 1}));
    if (Current().hoveredEdge() == -1) {
      ADD_FAILURE() << "no edge hovered";
      return -1.0f;
    }
    return Kinds(*pool)[Index(Current().hoveredEdge())];
  }

  Pool* pool = nullptr;
};

// New pools have coping on every edge.
TEST_F(PoolEdgeToolTest, ANewPoolHasCopingOnEveryEdge) {
  pool = DrawPool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(Kinds(*pool), std::vector<float>(4, 1.0f));
}

// The Ctrl+click values of both tools, the examples worked from the clicked edge's value.
TEST(PoolEdgeToolCtrlValue, CopingSwitchesAndWallStepsRound) {
  struct Case {
    bool coping;
    float clicked;
    float expected;
  };
  const Case cases[] = {{true, 0, 1}, {true, 1, 0}, {true, 2, 0}, {true, 6, 0}, {true, -1, 1},
                        {false, 6, 1}, {false, 0, 1}, {false, 1, 2}, {false, 5.7f, 6},
                        {false, -0.5f, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(PoolEdgeTool::CtrlValue(c.coping, c.clicked), c.expected)
        << c.coping << " " << c.clicked;
}

// Plain clicks step the clicked edge by the pool's edit mode: 0/1 while coping is edited (a
// wall design becomes 0), 1..6 round otherwise; each click one undo step.
TEST_F(PoolEdgeToolTest, PlainClicksStepTheEdgeByTheEditMode) {
  pool = DrawPool();
  ASSERT_NE(pool, nullptr);
  Use(*pool, Pool::kEditCoping, PoolCopingTool::kToolIndex);
  const int before = undo.Count();
  EXPECT_EQ(ClickBottom(), 0.0f);
  EXPECT_EQ(ClickBottom(), 1.0f);
  EXPECT_EQ(undo.Count(), before + 2);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(PoolCopingTool::kCommandId));
  SetKinds(*pool, 4.0f);
  EXPECT_EQ(ClickBottom(), 0.0f);

  Use(*pool, Pool::kEditNegativeEdges, PoolNegEdgeTool::kToolIndex);
  SetKinds(*pool, 0.0f);
  std::vector<float> steps;
  for (int i = 0; i < 7; ++i) steps.push_back(ClickBottom());
  EXPECT_EQ(steps, (std::vector<float>{1, 2, 3, 4, 5, 6, 1}));
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(PoolNegEdgeTool::kCommandId));
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Kinds(*pool)[Index(Current().hoveredEdge())], 6.0f);
}

// Ctrl+click sets every edge in one step; its undo gives each edge its own earlier value.
TEST_F(PoolEdgeToolTest, CtrlClickSetsEveryEdgeAndUndoRestoresEach) {
  pool = DrawPool();
  ASSERT_NE(pool, nullptr);
  Use(*pool, Pool::kEditCoping, PoolCopingTool::kToolIndex);
  Click(ScreenOf({120, 0, 1}));  // the bottom edge loses its coping
  const std::vector<float> mixed = Kinds(*pool);
  Hold(platform::Vk::kControl);
  Click(ScreenOf({120, 0, 1}));  // on 0: coping everywhere
  EXPECT_EQ(Kinds(*pool), std::vector<float>(4, 1.0f));
  Click(ScreenOf({120, 0, 1}));  // on 1: none anywhere
  EXPECT_EQ(Kinds(*pool), std::vector<float>(4, 0.0f));
  ASSERT_TRUE(undo.Undo());
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Kinds(*pool), mixed);

  Use(*pool, Pool::kEditNegativeEdges, PoolNegEdgeTool::kToolIndex);
  SetKinds(*pool, 6.0f);
  Click(ScreenOf({120, 0, 1}));  // Ctrl still held: 6 gives 1 everywhere
  EXPECT_EQ(Kinds(*pool), std::vector<float>(4, 1.0f));
}

// With no pool selected the tools have no targets, a click changes nothing, and the next scene
// change hands over to the move tool.
TEST_F(PoolEdgeToolTest, WithoutASelectedPoolTheToolGivesWay) {
  pool = DrawPool();
  ASSERT_NE(pool, nullptr);
  pool->SetSelected(false);
  manager->SetTool(PoolCopingTool::kToolIndex, 0);
  EXPECT_TRUE(Current().targets().empty());
  const int before = undo.Count();
  Click(ScreenOf({120, 0, 1}));
  EXPECT_EQ(undo.Count(), before);
  EXPECT_EQ(Kinds(*pool), std::vector<float>(4, 1.0f));
  scene->UpdateObjectNow(pool);
  manager->Tick();
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
}

}  // namespace
}  // namespace caldrix::test
