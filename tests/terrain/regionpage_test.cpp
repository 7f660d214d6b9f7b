#include "terrain/regionpage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "objects/proptemplates.h"
#include "panels/panelhost.h"
#include "panels/panelsfixture.h"
#include "panels/texturedialogs.h"
#include "panels/textureoptionsbutton.h"
#include "panels/texturewindow.h"
#include "panels/uicontrol.h"
#include "panels/uilistbox.h"
#include "panels/uitexture.h"
#include "panels/uitoggle.h"
#include "platform/testing/testkit.h"
#include "scene/commandfixture.h"
#include "terrain/region.h"
#include "terrain/regionbordertool.h"
#include "terrain/regionpagefixture.h"
#include "terrain/registertypes.h"

namespace caldrix::test {
namespace {

// Exposes the edge under the cursor, which the view's pick sets in the running program.
class TestBorderTool : public RegionBorderTool {
 public:
  void Hover(Object* object, int32_t edge) {
    hoveredObject_ = object;
    hoveredEdge_ = edge;
  }
};

// Counts the chooser's openings and chooses nothing.
class CountingTextureDialogs final : public TextureDialogs {
 public:
  std::optional<std::string> ChoosePicture(platform::Wnd*, const std::string&,
                                           const std::string& folders, const std::string&,
                                           int32_t) override {
    asked.push_back(folders);
    return std::nullopt;
  }
  std::optional<std::string> EditBrightness(
      platform::Wnd*, const std::string&, const std::function<void(const std::string&)>&) override {
    return std::nullopt;
  }
  std::optional<std::string> EditGradient(platform::Wnd*, const std::string&) override {
    return std::nullopt;
  }
  std::vector<std::string> asked;
};

class RegionPageTest : public PanelTest {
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

  // A square region in the design, selected, its border on.
  Region* AddRegion() {
    auto* region = dynamic_cast<Region*>(design_.table.CreateObject(kRegionTypeId));
    EXPECT_NE(region, nullptr);
    const std::vector<Point3> points = {{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}};
    std::vector<Prop> values = GetPropTemplate(Region::TypeId);
    SetPropValueInt(values, Region::kAddBorderProp, 1);
    region->InitFromOutline(points, std::vector<int32_t>(points.size(), 0), values, nullptr);
    design_.scene->AddObject(region);
    design_.scene->SelectObjects({region});
    return region;
  }
  std::unique_ptr<RegionPropDlg> MakePage(Region& region) {
    auto page = std::make_unique<RegionPropDlg>(std::vector<Object*>{&region});
    page->Create(frame_.get(), {0, 0, 300, 900});
    page->Show(true);
    return page;
  }
  static int ToggleState(PropDlg& page, int32_t id) {
    auto* toggle = dynamic_cast<UIToggle*>(page.FindControl(id));
    return toggle ? toggle->state() : -2;
  }
  static bool IsEnabled(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  }
  static std::vector<float> Borders(const Region& region) {
    std::vector<float> flags;
    for (size_t c = 0; c < region.shape.curves.size(); ++c)
      for (const CurvePoint& p : region.shape.curves[c]->points)
        flags.push_back(p.data[Region::kBorderSlot]);
    return flags;
  }

  RegionDesign<> design_;
  RegionPanelHost panelHost_;
};

// The area's material opens its chooser from the picture and from "Změnit..." of its menu, for
// the look in perspective and in the plan.
TEST_F(RegionPageTest, TheMaterialChooserOpensFromThePictureAndTheMenu) {
  CountingTextureDialogs dialogs;
  TextureDialogs* installed = GetTextureDialogs();
  SetTextureDialogs(&dialogs);
  Region* region = AddRegion();
  auto page = MakePage(*region);
  page->Layout();
  platform::testkit::Pump();
  for (const int32_t id :
       {Region::kAreaMaterialProp + ViewMaterial::kPerspectiveBase + ObjectMaterial::kTextureRow,
        Region::kAreaMaterialProp + ViewMaterial::kPlanBase + ObjectMaterial::kTextureRow}) {
    SCOPED_TRACE(id);
    auto* row = dynamic_cast<UITexture*>(page->FindControl(id));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->options().IsButtonEnabled());
    const size_t before = dialogs.asked.size();
    platform::testkit::Click(row->thumbnail(), {5, 5});
    platform::testkit::Pump();
    EXPECT_EQ(dialogs.asked.size(), before + 1) << "the picture";
    row->options().RunCommand(TextureOptionsButton::kChange);
    EXPECT_EQ(dialogs.asked.size(), before + 2) << "Změnit...";
  }
  SetTextureDialogs(installed);
}

// The border toggle enters and leaves the border mode; the mode ends when the border tool
// was left by other means or the border itself is switched off.
TEST_F(RegionPageTest, BorderToggleEntersAndLeavesTheBorderMode) {
  Region* region = AddRegion();
  auto page = MakePage(*region);
  ASSERT_NE(page->FindControl(Region::kEditBorderProp), nullptr);
  EXPECT_EQ(ToggleState(*page, Region::kEditBorderProp), 0);
  EXPECT_NE(page->borderMaterialId(), -1);

  panelHost_.tool = RegionBorderTool::kToolIndex;  // as the view selects it on the press
  page->OnControlNotify(Region::kEditBorderProp);
  EXPECT_EQ(region->editMode, Region::kEditBorder);
  page->UpdateControls();
  EXPECT_EQ(region->editMode, Region::kEditBorder);
  EXPECT_EQ(ToggleState(*page, Region::kEditBorderProp), 1);

  page->OnControlNotify(Region::kEditBorderProp);  // pressed twice: back to no mode
  panelHost_.tool = RegionPropDlg::kSelectTool;
  page->UpdateControls();
  EXPECT_EQ(region->editMode, Region::kEditNone);
  EXPECT_EQ(ToggleState(*page, Region::kEditBorderProp), 0);

  panelHost_.tool = RegionBorderTool::kToolIndex;
  page->OnControlNotify(Region::kEditBorderProp);
  EXPECT_EQ(region->editMode, Region::kEditBorder);
  panelHost_.tool = RegionPropDlg::kSelectTool;  // another tool was chosen meanwhile
  page->UpdateControls();
  EXPECT_EQ(region->editMode, Region::kEditNone);

  panelHost_.tool = RegionBorderTool::kToolIndex;
  page->OnControlNotify(Region::kEditBorderProp);
  EXPECT_EQ(region->editMode, Region::kEditBorder);
  region->SetProp(Region::kAddBorderProp, "0", nullptr);
  page->OnSceneChanged();
  EXPECT_EQ(region->editMode, Region::kEditNone);
  EXPECT_FALSE(IsEnabled(*page, Region::kEditBorderProp));
  EXPECT_FALSE(IsEnabled(*page, Region::kBorderWidthProp));
}

// Point editing from the page or from elsewhere is the outline's point editing: the border
// mode ends and the corner style shows, enabled once a point is selected.
TEST_F(RegionPageTest, PointEditingShowsTheCornerStyle) {
  Region* region = AddRegion();
  auto page = MakePage(*region);
  UIControl* corner = page->FindControl(Region::kCornerStyleProp);
  ASSERT_NE(corner, nullptr);
  EXPECT_TRUE(corner->hidden);

  page->OnControlNotify(Region::kEditBorderProp);
  page->OnControlNotify(Region::kEditPointsProp);
  EXPECT_TRUE(design_.scene->SubObjectMode());
  EXPECT_EQ(region->editMode, Region::kEditPoints);
  EXPECT_EQ(ToggleState(*page, Region::kEditBorderProp), 0);
  EXPECT_EQ(ToggleState(*page, Region::kEditPointsProp), 1);
  EXPECT_FALSE(corner->hidden);
  EXPECT_FALSE(corner->IsEnabled());
  region->SelectSubObject(SubObjectId::Make(1, 0, region->shape.shapeIndex), true);
  page->UpdateControls();
  EXPECT_TRUE(corner->IsEnabled());

  page->OnControlNotify(Region::kEditPointsProp);
  EXPECT_FALSE(design_.scene->SubObjectMode());
  EXPECT_EQ(region->editMode, Region::kEditNone);

  // A point tool of the toolbar put the design into point editing.
  design_.scene->SetSubObjectMode(true);
  page->UpdateControls();
  EXPECT_TRUE(design_.scene->SubObjectMode());
  EXPECT_EQ(region->editMode, Region::kEditPoints);
}

// The creation tool's page has no border mode; every row the region lists has its control.
TEST_F(RegionPageTest, TemplatePageHasNoBorderModeAndRowsAreComplete) {
  std::vector<Prop> settings = GetPropTemplate(Region::TypeId);
  RegionPropDlg tool(&settings, Region::TypeId);
  tool.Create(frame_.get(), {0, 0, 300, 900});
  EXPECT_EQ(tool.FindControl(Region::kEditBorderProp), nullptr);
  EXPECT_EQ(tool.GetBorderMode(), 0);
  EXPECT_NE(tool.FindControl(Region::kEditPointsProp), nullptr);

  Region* region = AddRegion();
  std::vector<Prop> rows;
  region->GetProps(rows);
  for (int32_t id : {41, 42, 43, 44, 71, 74, 79, 80, 81})
    EXPECT_GE(FindPropIndex(rows, id), 0) << id;
  auto page = MakePage(*region);
  auto* heights = dynamic_cast<UIListBox*>(page->FindControl(Region::kGrassHeightProp));
  ASSERT_NE(heights, nullptr);
  EXPECT_EQ(heights->selectedIndex(), 2);
}

// The grass heights are 1, 3, 5 and 7 inches, said in the current units.
TEST(GrassHeightItemsTest, HeightsInTheCurrentUnits) {
  const std::string text = "Nízká (%s),Střední (%s), Vysoká (%s),Velmi vysoká (%s)";
  EXPECT_EQ(GrassHeightItems(text, false, "cm"),
            (std::vector<std::string>{"Nízká (1\")", "Střední (3\")", "Vysoká (5\")",
                                      "Velmi vysoká (7\")"}));
  EXPECT_EQ(GrassHeightItems(text, true, "cm"),
            (std::vector<std::string>{"Nízká (3 cm)", "Střední (8 cm)", "Vysoká (13 cm)",
                                      "Velmi vysoká (18 cm)"}));
  EXPECT_EQ(GrassHeightItems("A,B", true, "cm"), (std::vector<std::string>{"A", "B"}));
}

// One edge, or with Ctrl all edges, each click one undo step; paths are targets too.
TEST_F(RegionPageTest, BorderToolSwitchesOneEdgeOrAll) {
  Region* region = AddRegion();
  TestBorderTool tool;
  EXPECT_TRUE(tool.AcceptsType(Region::TypeId));
  EXPECT_TRUE(tool.AcceptsType(kPathTypeId));
  EXPECT_FALSE(tool.AcceptsType(kPatioTypeId));
  tool.Hover(region, SubObjectId::Make(1, 0, region->shape.shapeIndex));
  tool.ToggleEdge(false);
  EXPECT_EQ(Borders(*region), (std::vector<float>{1, 0, 1, 1}));
  tool.ToggleEdge(true);  // clicked edge off: on everywhere
  EXPECT_EQ(Borders(*region), (std::vector<float>{1, 1, 1, 1}));
  tool.ToggleEdge(true);  // clicked edge on: off everywhere
  EXPECT_EQ(Borders(*region), (std::vector<float>{0, 0, 0, 0}));
  UndoList& undo = host_->undo;
  EXPECT_EQ(undo.Count(), 3);
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Borders(*region), (std::vector<float>{1, 1, 1, 1}));
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Borders(*region), (std::vector<float>{1, 0, 1, 1}));
}

}  // namespace
}  // namespace caldrix::test
