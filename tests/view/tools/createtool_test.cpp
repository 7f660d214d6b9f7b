#include "view/tools/createtool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

using platform::Vk;

class CreateToolTest : public CreationToolTest {
 protected:
  std::string Message(uint32_t id, const std::string& argument = {}) {
    std::string text = GetResString(id);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
  }
};

// A locked or hidden kind or current layer refuses the tool with its warning: the lock is
// reported before the hidden flag, the previous tool and the selection stay, and no panel is
// shown.
TEST_F(CreateToolTest, ALockedOrHiddenKindOrLayerRefusesTheTool) {
  const struct {
    uint32_t kindFlags;
    bool layerLocked;
    bool layerHidden;
    uint32_t message;
  } cases[] = {
      {CreateTool::kKindLocked | CreateTool::kKindHidden, false, false, 7071},
      {CreateTool::kKindLocked, true, true, 7071},
      {CreateTool::kKindHidden, true, false, 7070},
      {0, true, true, 7069},
      {0, false, true, 7068},
  };
  Thing* kept = Add("kept");
  Select({kept});
  for (const auto& c : cases) {
    scene->Objects().typeFilter = {kRegionTypeId | c.kindFlags};
    scene->layers.layers[0].locked = c.layerLocked;
    scene->layers.layers[0].hidden = c.layerHidden;
    messages.clear();
    manager->SetTool(FixtureShapeTool::kIndex, 0);
    EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool) << c.message;
    ASSERT_EQ(messages.size(), 1u) << c.message;
    EXPECT_EQ(messages[0], Message(c.message, scene->layers.layers[0].name));
    EXPECT_EQ(Selection(), std::vector<Object*>{kept});
    EXPECT_EQ(viewHost.shownProps, nullptr);
  }
}

// Activation shows the tool's settings, deselects everything; Esc, or another tool, before
// anything was made selects the same objects again.
TEST_F(CreateToolTest, ArmingTakesTheSelectionAndLeavingGivesItBack) {
  Thing* a = Add("a");
  Thing* b = Add("b");
  for (bool byEscape : {true, false}) {
    Select({a, b});
    manager->SetTool(FixtureShapeTool::kIndex, 0);
    ASSERT_EQ(manager->currentIndex(), FixtureShapeTool::kIndex);
    EXPECT_TRUE(ShapeTool().armed());
    EXPECT_EQ(viewHost.shownProps, &ShapeTool().props);
    EXPECT_EQ(viewHost.shownType, kRegionTypeId);
    EXPECT_TRUE(Selection().empty());
    if (byEscape) {
      Key(Vk::kEscape);
    } else {
      manager->SetTool(6, 0);
    }
    EXPECT_EQ(manager->currentIndex(), byEscape ? ToolMgr::kDefaultTool : 6);
    EXPECT_FALSE(ShapeTool().armed());
    EXPECT_EQ(Selection().size(), 2u);
  }
}

// Host objects: every host kind hidden names them all joined with "/"; none visible names
// them too; one visible object of any host kind passes.
TEST_F(CreateToolTest, HostObjectsMustExistAndBeVisible) {
  manager->SetTool(FixtureShapeTool::kIndex, 0);
  const std::vector<int32_t> kinds{kFenceTypeId, kPathTypeId, kDoorTypeId};
  const std::vector<uint32_t> names{7050, 7063, 6052};
  const std::string joined =
      GetResString(7050) + "/" + GetResString(7063) + "/" + GetResString(6052);
  scene->Objects().typeFilter = {kFenceTypeId | CreateTool::kKindHidden,
                                 kPathTypeId | CreateTool::kKindHidden,
                                 kDoorTypeId | CreateTool::kKindHidden};
  EXPECT_FALSE(ShapeTool().CheckHostObjects(kinds, names));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], Message(8454, joined));

  scene->Objects().typeFilter.clear();
  messages.clear();
  Thing* hidden = Add("hidden", kPathTypeId);
  hidden->flags |= Object::kHidden;
  EXPECT_FALSE(ShapeTool().CheckHostObjects(kinds, names));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], Message(8453, joined));

  messages.clear();
  Add("door", kDoorTypeId);
  EXPECT_TRUE(ShapeTool().CheckHostObjects(kinds, names));
  EXPECT_TRUE(messages.empty());
}

// While the tool holds the capture near the viewport's edge the view scrolls and the point
// under construction follows.
TEST_F(CreateToolTest, PlacingNearTheEdgeScrollsTheView) {
  manager->SetTool(FixtureShapeTool::kIndex, 0);
  Click({400, 300});
  manager->OnLButtonDown({1, 300});
  ASSERT_TRUE(ShapeTool().captured());
  const Point3 eye = view.CurrentRecord().eye;
  manager->Tick();
  EXPECT_NE(view.CurrentRecord().eye.x, eye.x);
  EXPECT_NEAR(ShapeTool().currentPoint().x, WorldOf({1, 300}).x, 1e-2f);
}

}  // namespace
}  // namespace caldrix::test
