/*
 * Drives the property pages of pool walls and seats against a live scene and checks which rows are
 * enabled or ticked. A test adds objects to the design's scene, selects them, makes a page over
 * the same objects and looks its controls up by row id. The design has to start before the panel
 * host can point at its scene, and the host is unhooked before the design stops, so a page cannot
 * reach a scene that is gone.
 */
#include "pools/poolwallpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "objects/typeids.h"
#include "panels/panelsfixture.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "pools/poolpartpage.h"
#include "pools/poolseat.h"
#include "pools/poolwall.h"
#include "pools/registertypes.h"
#include "terrain/regionpagefixture.h"
#include "view/tools/copingtool.h"

namespace caldrix::test {
namespace {

// A design with real pool walls and seats, reaching their pages through the panel host.
class PoolPartsPageTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    design_.Start();
    panelHost_.scene = design_.scene.get();
    SetPanelHost(&panelHost_);
  }
  void TearDown() override {
    SetPanelHost(nullptr);
    design_.Stop();
    PanelTest::TearDown();
  }

  // Adds a closed right triangle, 120 along x and 96 along z, starting at `x`; walls 300 apart
  // therefore do not touch. Null means that the table made no wall.
  PoolWall* AddWall(float x) {
    auto* wall = dynamic_cast<PoolWall*>(design_.table.CreateObject(PoolWall::TypeId));
    EXPECT_NE(wall, nullptr);
    if (!wall) return nullptr;
    const std::vector<Point3> points = {{x, 0, 0}, {x + 120, 0, 0}, {x + 120, 0, 96}};
    wall->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), true, {});
    design_.scene->AddObject(wall);
    return wall;
  }
  std::unique_ptr<PoolWallPropDlg> MakePage(const std::vector<Object*>& walls) {
    design_.scene->SelectObjects(walls);
    auto page = std::make_unique<PoolWallPropDlg>(walls);
    page->Create(frame_.get(), {0, 0, 300, 1600});
    page->Show(true);
    return page;
  }
  // A result of -2 stands for a control that is absent or no toggle, so a comparison with 0 or 1
  // fails instead of matching by accident.
  static int ToggleState(PropDlg& page, int32_t id) {
    auto* toggle = dynamic_cast<UIToggle*>(page.FindControl(id));
    return toggle ? toggle->state() : -2;
  }
  // An absent control counts as disabled, so only a true result also proves that the row exists.
  static bool Enabled(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  }

  RegionDesign<RegisterPools> design_{
      {kPoolTypeId, kPoolWallTypeId, kPoolWaterTypeId, kPoolSeatTypeId, kPoolStairsTypeId}};
  RegionPanelHost panelHost_;
};

// Coping editing lasts while the coping tool is current, and ends when the coping goes.
TEST_F(PoolPartsPageTest, CopingEditingEndsWhenTheWallLosesItsCoping) {
  PoolWall* wall = AddWall(0);
  ASSERT_NE(wall, nullptr);
  auto page = MakePage({wall});
  // The toggle selects the coping tool (here the host's stand-in does).
  panelHost_.tool = CopingTool::kToolIndex;
  page->OnButton(PoolWall::kEditCopingRow);
  EXPECT_EQ(wall->editMode, PoolWall::kEditCoping);
  EXPECT_EQ(ToggleState(*page, PoolWall::kEditCopingRow), 1);
  // Type 0 means no coping. The change goes to the wall and not through the page, so the page has
  // to refresh before its controls are compared. The type row stays enabled, which leaves a way to
  // choose a coping again.
  wall->SetProp(PoolWall::kCopingTypeRow, "0", nullptr);
  page->RefreshControls();
  EXPECT_EQ(wall->editMode, PoolWall::kEditNone);
  EXPECT_EQ(ToggleState(*page, PoolWall::kEditCopingRow), 0);
  EXPECT_FALSE(Enabled(*page, PoolWall::kCopingHeightRow));
  EXPECT_TRUE(Enabled(*page, PoolWall::kCopingTypeRow));
}

TEST_F(PoolPartsPageTest, SeamlessCopingKeepsItsHeightOverhangAndEditing) {
  PoolWall* wall = AddWall(0);
  ASSERT_NE(wall, nullptr);
  wall->copingType = 3;
  auto page = MakePage({wall});
  EXPECT_FALSE(Enabled(*page, PoolWall::kCopingBase + 2));
  EXPECT_TRUE(Enabled(*page, PoolWall::kCopingHeightRow));
  EXPECT_TRUE(Enabled(*page, PoolWall::kCopingOverhangRow));
  EXPECT_TRUE(Enabled(*page, PoolWall::kEditCopingRow));
}

TEST_F(PoolPartsPageTest, MixedTileSettingsDisableTheTileRows) {
  PoolWall* a = AddWall(0);
  PoolWall* b = AddWall(300);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  b->addTile = false;
  auto page = MakePage({a, b});
  EXPECT_FALSE(Enabled(*page, PoolWall::kTileSizeRow));
  EXPECT_FALSE(Enabled(*page, PoolWall::kSingleTileRow));
  b->addTile = true;
  // The new page is created while the old one still exists; the assignment then destroys the old
  // one. Both walls now agree on tiles, so the size row has one state to show.
  page = MakePage({a, b});
  EXPECT_TRUE(Enabled(*page, PoolWall::kTileSizeRow));
}

// With "Use same material as pool" ticked the seat wears the pool's finish: its own rests.
TEST_F(PoolPartsPageTest, TheSeatsFinishRowsRestWhileItWearsThePools) {
  for (const bool usePool : {true, false}) {
    auto* seat = dynamic_cast<PoolSeat*>(design_.table.CreateObject(PoolSeat::TypeId));
    ASSERT_NE(seat, nullptr);
    const std::vector<Point3> points = {{0, 0, 0}, {48, 0, 0}, {48, 0, 24}};
    seat->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
    seat->usePoolMaterial = usePool;
    design_.scene->AddObject(seat);
    design_.scene->SelectObjects({seat});
    // The page lives for one pass. Each pass adds a fresh seat to the same scene but selects only
    // that one.
    PoolSeatPropDlg page(std::vector<Object*>{seat});
    page.Create(frame_.get(), {0, 0, 300, 1600});
    EXPECT_EQ(Enabled(page, PoolPart::kFinishBase + 2), !usePool) << usePool;
    EXPECT_TRUE(Enabled(page, PoolSeat::kDepthRow)) << usePool;
    EXPECT_EQ(page.GetHelpTopic(), PoolSeatPropDlg::kObjectHelpTopic);
  }
}

}  // namespace
}  // namespace caldrix::test
