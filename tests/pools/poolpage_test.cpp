#include "pools/poolpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "objects/proptemplates.h"
#include "objects/typeids.h"
#include "panels/panelsfixture.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "pools/pool.h"
#include "pools/pooledgetools.h"
#include "pools/registertypes.h"
#include "scene/scene.h"
#include "terrain/regionpagefixture.h"

namespace caldrix::test {
namespace {

// A design with real pools, reaching their page through the panel host.
class PoolPageTest : public PanelTest {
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

  Pool* AddPool(float x) {
    auto* pool = dynamic_cast<Pool*>(design_.table.CreateObject(Pool::TypeId));
    EXPECT_NE(pool, nullptr);
    if (!pool) return nullptr;
    const std::vector<Point3> points = {{x, 0, 0}, {x + 240, 0, 0}, {x + 240, 0, 120}, {x, 0, 120}};
    pool->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
    design_.scene->AddObject(pool);
    return pool;
  }
  std::unique_ptr<PoolPropDlg> MakePage(const std::vector<Object*>& pools) {
    design_.scene->SelectObjects(pools);
    auto page = std::make_unique<PoolPropDlg>(pools);
    page->Create(frame_.get(), {0, 0, 300, 2400});
    page->Show(true);
    return page;
  }
  static int ToggleState(PropDlg& page, int32_t id) {
    auto* toggle = dynamic_cast<UIToggle*>(page.FindControl(id));
    return toggle ? toggle->state() : -2;
  }
  static bool Enabled(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  }

  RegionDesign<RegisterPools> design_{{kPoolTypeId}};
  RegionPanelHost panelHost_;
};

// Two pools, one without coping: the coping rows rest but its type, and coping editing ends.
TEST_F(PoolPageTest, APoolWithoutCopingDisablesTheCopingRowsAndEndsCopingEditing) {
  Pool* a = AddPool(0);
  Pool* b = AddPool(400);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto page = MakePage({a, b});
  panelHost_.tool = PoolCopingTool::kToolIndex;
  page->OnButton(Pool::kEditCopingRow);
  EXPECT_EQ(a->editMode, Pool::kEditCoping);
  EXPECT_EQ(b->editMode, Pool::kEditCoping);
  EXPECT_EQ(ToggleState(*page, Pool::kEditCopingRow), 1);
  EXPECT_FALSE(Enabled(*page, Pool::kCalculateRow));

  b->copingType = 0;
  page->RefreshControls();
  EXPECT_EQ(a->editMode, Pool::kEditOutline);
  EXPECT_EQ(ToggleState(*page, Pool::kEditCopingRow), 0);
  EXPECT_FALSE(Enabled(*page, Pool::kCopingBase + 2));
  EXPECT_FALSE(Enabled(*page, Pool::kCopingHeightRow));
  EXPECT_TRUE(Enabled(*page, Pool::kCopingTypeRow));
}

// Seamless coping keeps its settings but not a material of its own; coping editing lasts only
// while the coping tool is current.
TEST_F(PoolPageTest, SeamlessCopingAndTheCopingTool) {
  Pool* pool = AddPool(0);
  ASSERT_NE(pool, nullptr);
  pool->copingType = 3;
  auto page = MakePage({pool});
  EXPECT_FALSE(Enabled(*page, Pool::kCopingBase + 2));
  EXPECT_TRUE(Enabled(*page, Pool::kCopingHeightRow));
  EXPECT_TRUE(Enabled(*page, Pool::kEditCopingRow));
  EXPECT_TRUE(Enabled(*page, Pool::kCalculateRow));

  panelHost_.tool = PoolCopingTool::kToolIndex;
  page->OnButton(Pool::kEditCopingRow);
  EXPECT_EQ(pool->editMode, Pool::kEditCoping);
  panelHost_.tool = 5;
  page->RefreshControls();
  EXPECT_EQ(pool->editMode, Pool::kEditOutline);
  EXPECT_EQ(ToggleState(*page, Pool::kEditCopingRow), 0);

  // The negative-edge mode lasts only while its own tool is current.
  pool->editMode = Pool::kEditNegativeEdges;
  panelHost_.tool = PoolNegEdgeTool::kToolIndex;
  page->RefreshControls();
  EXPECT_EQ(pool->editMode, Pool::kEditNegativeEdges);
  panelHost_.tool = PoolCopingTool::kToolIndex;
  page->RefreshControls();
  EXPECT_EQ(pool->editMode, Pool::kEditOutline);

  // The wall-design toggle and the coping toggle exclude each other.
  panelHost_.tool = PoolNegEdgeTool::kToolIndex;
  page->OnButton(Pool::kEditNegEdgesRow);
  EXPECT_EQ(pool->editMode, Pool::kEditNegativeEdges);
  EXPECT_EQ(ToggleState(*page, Pool::kEditNegEdgesRow), 1);
  panelHost_.tool = PoolCopingTool::kToolIndex;
  page->OnButton(Pool::kEditCopingRow);
  EXPECT_EQ(pool->editMode, Pool::kEditCoping);
  EXPECT_EQ(ToggleState(*page, Pool::kEditNegEdgesRow), 0);
  EXPECT_EQ(ToggleState(*page, Pool::kEditCopingRow), 1);
}

// Depth editing taken up from outline point editing keeps the scene editing points; point
// editing ended elsewhere puts both point toggles up.
TEST_F(PoolPageTest, DepthEditingAndPointEditingExcludeEachOther) {
  Pool* pool = AddPool(0);
  ASSERT_NE(pool, nullptr);
  auto page = MakePage({pool});
  Scene& scene = *design_.scene;
  page->OnButton(Pool::kEditPointsRow);
  EXPECT_TRUE(scene.SubObjectMode());
  EXPECT_EQ(pool->editMode, Pool::kEditPoints);
  EXPECT_EQ(ToggleState(*page, Pool::kEditPointsRow), 1);
  EXPECT_EQ(pool->GetShape(), &pool->outline);

  page->OnButton(Pool::kEditDepthsRow);
  EXPECT_TRUE(scene.SubObjectMode());
  EXPECT_EQ(pool->editMode, Pool::kEditDepths);
  EXPECT_EQ(ToggleState(*page, Pool::kEditPointsRow), 0);
  EXPECT_EQ(ToggleState(*page, Pool::kEditDepthsRow), 1);
  EXPECT_EQ(pool->GetShape(), &pool->depthShape);

  scene.SetSubObjectMode(false);
  page->RefreshControls();
  EXPECT_EQ(pool->editMode, Pool::kEditOutline);
  EXPECT_EQ(ToggleState(*page, Pool::kEditPointsRow), 0);
  EXPECT_EQ(ToggleState(*page, Pool::kEditDepthsRow), 0);

  // Coping editing taken up from depth editing leaves point editing.
  page->OnButton(Pool::kEditDepthsRow);
  ASSERT_TRUE(scene.SubObjectMode());
  panelHost_.tool = PoolCopingTool::kToolIndex;
  page->OnButton(Pool::kEditCopingRow);
  EXPECT_FALSE(scene.SubObjectMode());
  EXPECT_EQ(pool->editMode, Pool::kEditCoping);
  EXPECT_EQ(ToggleState(*page, Pool::kEditDepthsRow), 0);
}

// Steam needs a water effect on every selected pool; the tile rows follow "Add tile".
TEST_F(PoolPageTest, SteamAndTileRowsFollowTheirSettings) {
  Pool* a = AddPool(0);
  Pool* b = AddPool(400);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto page = MakePage({a, b});
  EXPECT_TRUE(Enabled(*page, Pool::kAddSteamRow));
  b->waterEffect = 0;
  page->RefreshControls();
  EXPECT_FALSE(Enabled(*page, Pool::kAddSteamRow));

  a->addTile = false;
  b->addTile = false;
  page = MakePage({a, b});
  EXPECT_FALSE(Enabled(*page, Pool::kTileSizeRow));
  EXPECT_FALSE(Enabled(*page, Pool::kSingleTileRow));
}

// "Calculate" measures the one selected pool and fills the read-outs; switching an edit mode
// drops the measurement.
TEST_F(PoolPageTest, CalculateFillsTheReadOutsUntilTheEditModeChanges) {
  Pool* pool = AddPool(0);
  ASSERT_NE(pool, nullptr);
  design_.scene->Tick();
  auto page = MakePage({pool});
  ASSERT_TRUE(Enabled(*page, Pool::kCalculateRow));
  EXPECT_EQ(page->FindControl(Pool::kVolumeRow)->GetText(), "");
  page->OnButton(Pool::kCalculateRow);
  ASSERT_NE(pool->measure, nullptr);
  for (int32_t row = Pool::kWaterAreaRow; row <= Pool::kTileAreaRow; ++row)
    EXPECT_NE(page->FindControl(row)->GetText(), "") << row;
  panelHost_.tool = PoolCopingTool::kToolIndex;
  page->OnButton(Pool::kEditCopingRow);
  EXPECT_EQ(pool->measure, nullptr);
}

// The negative-edge rows: walls' material for the edges leaves no material of their own.
TEST_F(PoolPageTest, NegativeEdgeRowsFollowTheWallMaterialSwitch) {
  Pool* pool = AddPool(0);
  ASSERT_NE(pool, nullptr);
  pool->negEdgeUseWall = true;
  auto page = MakePage({pool});
  for (int32_t id : {Pool::kNegEdgeUseWallRow, Pool::kNegEdgeWaterRow, Pool::kGlassHeightRow,
                     Pool::kGlassThicknessRow, Pool::kNumTiersRow})
    EXPECT_TRUE(Enabled(*page, id)) << id;
  EXPECT_FALSE(Enabled(*page, Pool::kNegEdgeEntireRow));
  EXPECT_FALSE(Enabled(*page, Pool::kNegEdgeBase));
  pool->negEdgeUseWall = false;
  page = MakePage({pool});
  EXPECT_TRUE(Enabled(*page, Pool::kNegEdgeEntireRow));
  EXPECT_TRUE(Enabled(*page, Pool::kNegEdgeBase));

  // Values outside the rows' limits are kept within them.
  pool->SetProp(Pool::kNumTiersRow, "40", nullptr);
  pool->SetProp(Pool::kNegEdgeWaterRow, "-2", nullptr);
  pool->SetProp(Pool::kGlassThicknessRow, "0", nullptr);
  EXPECT_EQ(pool->numTiers, Pool::kMaxTiers);
  EXPECT_EQ(pool->negEdgeWater, 0);
  EXPECT_FLOAT_EQ(pool->glassThickness, 0.1f);
}

// On the creation page the edit toggles and "Calculate" rest.
TEST_F(PoolPageTest, TheCreationPageOffersNoEditing) {
  std::vector<Prop> props;
  Pool::BuildPropTemplate();
  props = GetPropTemplate(Pool::TypeId);
  PoolPropDlg page(&props, Pool::TypeId);
  page.Create(frame_.get(), {0, 0, 300, 2400});
  EXPECT_EQ(page.GetHelpTopic(), PoolPropDlg::kToolHelpTopic);
  EXPECT_FALSE(Enabled(page, Pool::kEditCopingRow));
  EXPECT_FALSE(Enabled(page, Pool::kEditDepthsRow));
  EXPECT_EQ(page.EffectiveMode(), Pool::kEditOutline);
}

}  // namespace
}  // namespace caldrix::test
