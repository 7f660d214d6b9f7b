#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingedgetools.h"
#include "buildings/buildingtool.h"
#include "buildings/registertypes.h"
#include "buildings/rooftypetool.h"
#include "buildings/trimtool.h"
#include "foundation/curves/subobjectid.h"
#include "objects/cmd.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "platform/input.h"
#include "view/snap/snapfixture.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

using B = Building;

// The creation-tool fixture's design with houses and their tools in the manager, seen in plan.
class BuildingToolTest : public CreationToolTest {
 protected:
  // The fixture's stand-in blocks would take the house's type id.
  BuildingToolTest() { blockCreators.clear(); }
  void SetUp() override {
    CreationToolTest::SetUp();
    RegisterBuildings(registry);
    StartToolsOfKinds();
  }
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
  }
  // A selected 240-inch square house from (0, 0) to (240, 240).
  Building* DrawHouse() {
    manager->SetTool(AddBuildingTool::kToolIndex, 0);
    for (const Point3& p : {Point3{0, 0, 0}, Point3{240, 0, 0}, Point3{240, 0, 240}})
      Click(ScreenOf(p));
    RightClick(ScreenOf({0, 0, 240}));
    const std::vector<Object*> made = Selection();
    auto* house = made.size() == 1 ? dynamic_cast<Building*>(made.front()) : nullptr;
    if (house) house->Update();
    return house;
  }
  // The house page's step: the houses' mode, then the tool.
  void Use(Building& house, int32_t mode, int tool) {
    house.editMode = mode;
    manager->SetTool(tool, 0);
    ASSERT_EQ(manager->currentIndex(), tool);
  }
  static std::vector<float> Slot(const Building& house, int32_t slot) {
    std::vector<float> values;
    for (const CurvePoint& p : house.outline.curves[0]->points) values.push_back(p.data[slot]);
    return values;
  }
  BuildingEdgeTool& Current() { return static_cast<BuildingEdgeTool&>(*manager->currentTool()); }
  size_t Index(int32_t id) const { return static_cast<size_t>(SubObjectId::PointIndex(id)); }
};

// Five clicks on one wall step its roof hip, gable, gable without eave, the two mixed kinds
// and back to hip, one undo step each; a house built the old way only alternates hip and gable.
TEST_F(BuildingToolTest, RoofTypeClicksCycleTheClickedWall) {
  Building* house = DrawHouse();
  ASSERT_NE(house, nullptr);
  Use(*house, 2, RoofTypeTool::kToolIndex);
  const int before = undo.Count();
  const WindowPoint onWall = ScreenOf({120, 0, 2});
  std::vector<float> kinds;
  for (int i = 0; i < 5; ++i) {
    Click(onWall);
    ASSERT_EQ(Current().hoveredObject(), house);
    kinds.push_back(Slot(*house, B::kRoofStyleSlot)[Index(Current().hoveredEdge())]);
  }
  EXPECT_EQ(kinds, (std::vector<float>{1, 2, 3, 4, 0}));
  EXPECT_EQ(undo.Count(), before + 5);
  EXPECT_EQ(undo.UndoCommand()->name(), Cmd::NameOf(RoofTypeTool::kCommandId));
  const size_t wall = Index(Current().hoveredEdge());
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Slot(*house, B::kRoofStyleSlot)[wall], 4.0f);
  ASSERT_TRUE(undo.Redo());

  house->useLegacy = true;
  Click(onWall);
  EXPECT_EQ(Slot(*house, B::kRoofStyleSlot)[wall], 1.0f);
  Click(onWall);
  EXPECT_EQ(Slot(*house, B::kRoofStyleSlot)[wall], 0.0f);
  // Only the hovered wall is highlighted, also with Ctrl.
  Hold(platform::Vk::kControl);
  RecordingSnapCanvas canvas;
  Current().RenderOn(canvas, false);
  ASSERT_EQ(canvas.Kinds(), std::vector<std::string>{"wide"});
  EXPECT_EQ(canvas.calls[0].values.size(), 7u);
}

// Ctrl+click with the gutter tool removes every gutter from an edge that has one and adds them
// everywhere from one that has none; undo of a Ctrl+click restores every edge.
TEST_F(BuildingToolTest, GutterCtrlClickSetsEveryEdge) {
  Building* house = DrawHouse();
  ASSERT_NE(house, nullptr);
  Use(*house, 5, GutterTool::kToolIndex);
  const WindowPoint onWall = ScreenOf({120, 0, 2});
  Click(onWall);  // that wall loses its gutter
  const std::vector<float> oneOff = Slot(*house, B::kGutterSlot);
  EXPECT_EQ(std::count(oneOff.begin(), oneOff.end(), 0.0f), 1);
  Hold(platform::Vk::kControl);
  Click(onWall);  // no gutter there: gutters everywhere
  EXPECT_EQ(Slot(*house, B::kGutterSlot), std::vector<float>(4, 1.0f));
  Click(onWall);  // a gutter there: none anywhere
  EXPECT_EQ(Slot(*house, B::kGutterSlot), std::vector<float>(4, 0.0f));
  ASSERT_TRUE(undo.Undo());
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Slot(*house, B::kGutterSlot), oneOff);
  EXPECT_EQ(undo.RedoCommand()->name(), Cmd::NameOf(GutterTool::kCommandId));
}

// Ctrl+click with the siding tool: from kind 0 with only kind 2 enabled every wall gets 2,
// with none enabled 0. A plain click on kind 3 with kinds 1 and 2 enabled wraps to 0, then 1.
TEST_F(BuildingToolTest, SidingStepsThroughTheEnabledKinds) {
  Building* house = DrawHouse();
  ASSERT_NE(house, nullptr);
  Use(*house, 3, SidingTool::kToolIndex);
  const WindowPoint onWall = ScreenOf({120, 0, 2});
  house->sidingEnabled = {true, false, true, false};
  Hold(platform::Vk::kControl);
  Click(onWall);
  EXPECT_EQ(Slot(*house, B::kSidingSlot), std::vector<float>(4, 2.0f));
  house->sidingEnabled = {true, false, false, false};
  Click(onWall);
  EXPECT_EQ(Slot(*house, B::kSidingSlot), std::vector<float>(4, 0.0f));
  Release(platform::Vk::kControl);

  house->sidingEnabled = {true, true, true, false};
  Move(onWall);
  manager->Tick();
  const size_t wall = Index(Current().hoveredEdge());
  house->outline.curves[0]->points[wall].data[B::kSidingSlot] = 3.0f;
  Click(onWall);
  EXPECT_EQ(Slot(*house, B::kSidingSlot)[wall], 0.0f);
  Click(onWall);
  EXPECT_EQ(Slot(*house, B::kSidingSlot)[wall], 1.0f);
}

// The trim tool hovers the corner nearer the cursor and draws it as a post half the wall
// height tall; the second half of the last wall names the first corner.
TEST_F(BuildingToolTest, TrimToolHoversTheNearerCorner) {
  Building* house = DrawHouse();
  ASSERT_NE(house, nullptr);
  Use(*house, 4, TrimTool::kToolIndex);
  auto& tool = static_cast<TrimTool&>(Current());
  // Near each end of each wall (2 inches inside): the corner at that end, whichever way the
  // outline runs, the last wall's end being the first corner.
  const struct { Point3 at, corner; } cases[] = {
      {{60, 0, 2}, {0, 0, 0}},      {{180, 0, 2}, {240, 0, 0}},  {{238, 0, 60}, {240, 0, 0}},
      {{238, 0, 180}, {240, 0, 240}}, {{180, 0, 238}, {240, 0, 240}}, {{60, 0, 238}, {0, 0, 240}},
      {{2, 0, 180}, {0, 0, 240}},   {{2, 0, 60}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Move(ScreenOf(c.at));
    manager->Tick();
    ASSERT_EQ(tool.hoveredObject(), house);
    const Point3 corner = house->GetOutlinePoints(0.0f)[Index(tool.hoveredEdge())];
    EXPECT_FLOAT_EQ(corner.x, c.corner.x) << c.at.x << "," << c.at.z;
    EXPECT_FLOAT_EQ(corner.z, c.corner.z) << c.at.x << "," << c.at.z;
  }
  const size_t count = house->outline.curves[0]->points.size();
  RecordingSnapCanvas one;
  tool.RenderCornersOn(one, false);
  ASSERT_EQ(one.Kinds(), std::vector<std::string>{"wide"});
  EXPECT_FLOAT_EQ(one.calls[0].values[5], house->baseHeight + house->wallHeight * 0.5f);
  RecordingSnapCanvas all;
  tool.RenderCornersOn(all, true);
  EXPECT_EQ(all.calls.size(), count);

  Click(ScreenOf({180, 0, 2}));
  EXPECT_EQ(Slot(*house, B::kCornerTrimSlot)[Index(tool.hoveredEdge())], 0.0f);
}

// Houses built the old way offer nothing to the siding, trim, gutter and veneer tools.
TEST_F(BuildingToolTest, OldStyleHousesOfferNoEdges) {
  Building* house = DrawHouse();
  ASSERT_NE(house, nullptr);
  house->useLegacy = true;
  for (int tool : {SidingTool::kToolIndex, TrimTool::kToolIndex, GutterTool::kToolIndex,
                   VeneerTool::kToolIndex}) {
    Use(*house, 3, tool);
    const int before = undo.Count();
    Click(ScreenOf({120, 0, 2}));
    EXPECT_EQ(Current().hoveredObject(), nullptr) << tool;
    EXPECT_EQ(undo.Count(), before) << tool;
  }
}

}  // namespace
}  // namespace caldrix::test
