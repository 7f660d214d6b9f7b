/*
 * Checks how the manager builds its table of tools and moves between them. Construction runs the
 * attached factories in a fixed order, so a test that changes factories needs a new manager to see
 * them. SetTool may then redirect the request by the selection or the sub-object mode, refuse it,
 * or fall back when the activation fails; the tests read the outcome from currentIndex and the
 * counters in FixtureTool. The rest covers view changes that push a tool out, the render passes in
 * which tools draw, and input the tool leaves unconsumed.
 */
#include "view/tools/toolmgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/log.h"
#include "foundation/programstrings.h"
#include "foundation/text/textutils.h"
#include "render/device/renderpass.h"
#include "view/tools/toolfixture.h"

namespace caldrix::test {
namespace {

TEST_F(ToolTest, TheTableHasEveryToolButTheEmptySlot) {
  for (int i = 0; i < ToolMgr::kToolCount; ++i) {
    // Slot 48, which has no built tool, has an entry too, so a non-null tool is not yet one that
    // can be activated.
    EXPECT_EQ(manager->tool(i) == nullptr, i == ToolMgr::kEmptySlot) << i;
    if (manager->tool(i)) {
      EXPECT_EQ(manager->tool(i)->toolIndex(), i);
    }
  }
  EXPECT_EQ(manager->tool(149), nullptr);
  EXPECT_STREQ(GetToolSlot(1).className, "PanTool");
  EXPECT_EQ(GetToolSlot(148).commandId, 1557);
  EXPECT_EQ(GetToolSlot(ToolMgr::kEmptySlot).className, nullptr);
  EXPECT_FALSE(AttachToolFactory(ToolMgr::kEmptySlot, nullptr));
  // No tool is current until the first SetTool.
  EXPECT_EQ(manager->currentIndex(), -1);
  EXPECT_STREQ(manager->GetTypeName(), "ToolMgr");
  EXPECT_EQ(manager->GetTypeId(), 134);
}

// The factory lambdas capture nothing, so they record their calls in this static list. It outlives
// a test and must be cleared around each use.
std::vector<int>& MadeToolOrder() {
  static std::vector<int> order;
  return order;
}

// The manager makes each tool once, in index order but for two: 111 right after 66 and 51 right
// after 78.
TEST_F(ToolTest, ToolsAreMadeInTheirCreationOrder) {
  // The loop also offers a factory for the empty slot; that one is refused, which is why one tool
  // fewer than kToolCount is made.
  for (int i = 0; i < ToolMgr::kToolCount; ++i) {
    AttachToolFactory(i, [](int index) -> std::unique_ptr<Tool> {
      MadeToolOrder().push_back(index);
      return std::make_unique<FixtureTool>(index);
    });
  }
  MadeToolOrder().clear();
  // The fixture's manager was built in SetUp with the earlier factories, so a second one is needed
  // to run these.
  ToolMgr made(ObjectRef{});
  const std::vector<int>& order = MadeToolOrder();
  ASSERT_EQ(order.size(), static_cast<size_t>(ToolMgr::kToolCount - 1));
  auto at = [&order](int index) {
    return std::find(order.begin(), order.end(), index) - order.begin();
  };
  // The order runs 66, 111, 67, and 51 waits until after 78; where they were taken out the
  // neighbours close up, 50 with 52 and 110 with 112.
  EXPECT_EQ(at(111), at(66) + 1);
  EXPECT_EQ(at(67), at(111) + 1);
  EXPECT_EQ(at(51), at(78) + 1);
  EXPECT_EQ(at(52), at(50) + 1);
  EXPECT_EQ(at(112), at(110) + 1);
  EXPECT_EQ(order.front(), 0);
  EXPECT_EQ(order.back(), 148);
  // A search that finds nothing yields the list's size, so this says the empty slot was never
  // made.
  EXPECT_EQ(at(ToolMgr::kEmptySlot), static_cast<ptrdiff_t>(order.size()));
  EXPECT_EQ(order, ToolCreationOrder());
  MadeToolOrder().clear();
}

// A tool shows its command's text as its name, tip and help, and names its undo steps by it.
TEST_F(ToolTest, EveryToolsCommandHasAName) {
  ASSERT_TRUE(UseProgramStrings());
  std::vector<int> commands{1709};  // the point tools' command in their alternative mode
  for (int i = 0; i < ToolMgr::kToolCount; ++i)
    if (GetToolSlot(i).commandId != 0) commands.push_back(GetToolSlot(i).commandId);
  // Guards the loop below against passing on a table with few command ids.
  EXPECT_GT(commands.size(), 140u);
  for (int command : commands)
    EXPECT_NE(GetCommandTextPart(0, static_cast<uint32_t>(command)), "") << command;
  // A text with a letter outside ASCII also checks the encoding, not just that something was
  // found.
  EXPECT_EQ(GetCommandTextPart(0, 1502), "Dům");
}

TEST_F(ToolTest, ReselectingTheCurrentToolOnlySetsTheCursor) {
  manager->SetTool(5, 0);
  FixtureTool& tool = Fixture(5);
  // Counted after the first selection, so cursor calls made by that selection do not matter.
  const int cursors = tool.cursorSets;
  manager->SetTool(5, 0);
  EXPECT_EQ(tool.activations, 1);
  EXPECT_EQ(tool.deactivations, 0);
  EXPECT_EQ(tool.cursorSets, cursors + 1);
}

TEST_F(ToolTest, SelectedObjectsRedirectOnlyWhenTheyAllAgree) {
  auto* a = AddClean(MakeBox(0, 0, 0, 1, 1, 1));
  auto* b = AddClean(MakeBox(2, 0, 0, 3, 1, 1));
  scene->SelectObjects({a, b});
  manager->SetTool(1, 0);
  a->toolOverride = 16;
  b->toolOverride = 16;
  manager->SetTool(5, 0);
  EXPECT_EQ(manager->currentIndex(), 16);
  manager->SetTool(1, 0);
  // One object without an override is enough to cancel the redirection.
  b->toolOverride = -1;
  manager->SetTool(5, 0);
  EXPECT_EQ(manager->currentIndex(), 5);
}

// The move variants with the program's own tools in their slots: asked for directly they give
// plain move unless the selection redirects move to them.
TEST_F(ToolTest, TheMoveVariantsAreMoveUnlessTheSelectionAsksForThem) {
  // SetUp put fixture tools in slots 5 to 16, so the manager is rebuilt with the view's own
  // factories only.
  manager.reset();
  ResetToolFactories();
  AttachViewTools();
  manager = std::make_unique<ToolMgr>(ObjectRef{});
  // The list still holds the pointer to the destroyed manager and must be filled again.
  viewHost.controls = {manager.get(), &control};
  for (int variant : {ToolMgr::kMoveAccessoryTool, ToolMgr::kMoveBuildingChildTool}) {
    manager->SetTool(1, 0);
    manager->SetTool(variant, 0);
    EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool) << variant;
  }
  auto* door = AddClean(MakeBox(0, 0, 0, 1, 1, 1));
  door->toolOverride = ToolMgr::kMoveBuildingChildTool;
  manager->SetTool(1, 0);
  scene->SelectObjects({door});
  manager->SetTool(ToolMgr::kMoveBuildingChildTool, 0);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kMoveBuildingChildTool);
}

TEST_F(ToolTest, ArgumentOneInPointModeSelectsTheSubObjectVariant) {
  manager->SetTool(1, 0);
  // The mode is set after the selection of tool 1, which would otherwise reset it.
  scene->SetSubObjectMode(true);
  manager->SetTool(6, 1);
  // Slot 9 is among the fixture tools that answer as sub-object tools, so the mode stays on here.
  EXPECT_EQ(manager->currentIndex(), 9);
  EXPECT_TRUE(scene->SubObjectMode());
  manager->SetTool(6, 0);
  EXPECT_EQ(manager->currentIndex(), 6);
  EXPECT_FALSE(scene->SubObjectMode());  // the new tool's answer
}

TEST_F(ToolTest, BadIndicesAreIgnored) {
  manager->SetTool(1, 0);
  for (int index : {-1, -2, 107, 149, 1000}) {
    manager->SetTool(index, 0);
    EXPECT_EQ(manager->currentIndex(), 1) << index;
  }
}

TEST_F(ToolTest, SetToolFromInsideAnActivationIsIgnored) {
  // The callback runs while SetTool(6) is still under way. The zero activations of tool 7 show
  // that the inner request is dropped, not kept for later.
  Fixture(6).onActivate = [](FixtureTool& tool) { tool.manager()->SetTool(7, 0); };
  manager->SetTool(6, 0);
  EXPECT_EQ(manager->currentIndex(), 6);
  EXPECT_EQ(Fixture(7).activations, 0);
}

TEST_F(ToolTest, ARefusedActivationFallsBack) {
  Fixture(6).refuse = true;
  // The very first selection has no previous tool: tool 5 stands in.
  manager->SetTool(6, 0);
  EXPECT_EQ(manager->currentIndex(), 5);
  // From here there is a previous tool, and a refusal returns to it instead of to 5.
  manager->SetTool(1, 0);
  manager->SetTool(6, 0);
  EXPECT_EQ(manager->currentIndex(), 1);
  // A slot without a built tool refuses too.
  manager->SetTool(48, 0);
  EXPECT_EQ(manager->currentIndex(), 1);
}

TEST_F(ToolTest, ShowingSelectionMarksTheSelectionElseRefreshesTheFrame) {
  Fixture(7).showsSelection = true;
  const int updates = viewHost.uiUpdates;
  manager->SetTool(1, 0);
  EXPECT_EQ(viewHost.uiUpdates, updates + 1);
  manager->SetTool(7, 0);
  // The count stays as it was, because a tool that shows the selection takes the other path.
  EXPECT_EQ(viewHost.uiUpdates, updates + 1);
}

TEST_F(ToolTest, TheOrbitToolLeavesWhenThePlanIsShown) {
  view.SetViewKind(View::kPerspective, true);
  manager->SetTool(4, 0);
  manager->OnNotify(2);
  EXPECT_EQ(manager->currentIndex(), 4);
  view.SetViewKind(View::kPlan, false);
  manager->OnNotify(1);
  EXPECT_EQ(manager->currentIndex(), 5);
  // The mirror case: tool 3 belongs to the plan and gives way to tool 5 once the perspective is
  // shown.
  manager->SetTool(3, 0);
  EXPECT_EQ(manager->currentIndex(), 3);
  view.SetViewKind(View::kPerspective, false);
  manager->OnNotify(1);
  EXPECT_EQ(manager->currentIndex(), 5);
}

// Counts its renders.
class RenderCountTool : public Tool {
 public:
  RenderCountTool() : Tool(5) {}
  int GetCommandId() override { return 1701; }
  void Render() override { ++renders; }
  int renders = 0;
};

TEST_F(ToolTest, ToolsDrawOnlyInTheOrdinaryViewPass) {
  AttachToolFactory(
      5, [](int) -> std::unique_ptr<Tool> { return std::make_unique<RenderCountTool>(); });
  ToolMgr drawing{ObjectRef{}};
  drawing.SetTool(5, 0);
  auto& tool = static_cast<RenderCountTool&>(*drawing.currentTool());
  RenderPassScope scope;
  for (uint32_t mask :
       {kRenderInteractive, kRenderSunShadow, kRenderCapture, kRenderInteractive | kRenderFinal}) {
    RenderPass pass;
    pass.mask = mask;
    RenderPass::Apply(&pass);
    drawing.Draw();
  }
  // Four passes give one render. The interactive bit alone is not enough to tell, since the last
  // mask carries it together with kRenderFinal and must not draw.
  EXPECT_EQ(tool.renders, 1);
}

TEST_F(ToolTest, InputReachesTheSceneWhenTheToolDoesNotConsumeIt) {
  manager->SetTool(5, 0);
  // This control would consume whatever it was given, so the false results show that the manager
  // only reports back and does not pass input on itself.
  control.consume = true;
  EXPECT_TRUE(view.host().ControlCount() == 2);
  EXPECT_FALSE(manager->OnLButtonDown({5, 5}));
  EXPECT_FALSE(manager->OnKeyDown('Q'));
}

}  // namespace
}  // namespace caldrix::test
