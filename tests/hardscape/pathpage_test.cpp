#include "hardscape/pathpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/textutils.h"
#include "hardscape/hardscapefixture.h"
#include "hardscape/path.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "panels/panelsfixture.h"
#include "panels/uitoggle.h"
#include "terrain/regionbordertool.h"
#include "terrain/regionpagefixture.h"

namespace caldrix::test {
namespace {

// A design with real ground areas and paths, reaching the page through the panel host.
class PathPageTest : public PanelTest {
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

  // A bordered path in the design with its material laid along its direction, selected.
  Path* AddPath() {
    auto* path = dynamic_cast<Path*>(design_.table.CreateObject(Path::TypeId));
    EXPECT_NE(path, nullptr);
    const std::vector<Point3> points = {{0, 0, 0}, {240, 0, 0}, {240, 0, 48}, {0, 0, 48}};
    std::vector<Prop> values = GetPropTemplate(Path::TypeId);
    SetPropValueInt(values, Region::kAddBorderProp, 1);
    path->InitFromOutline(points, std::vector<int32_t>(points.size(), 0), values, nullptr);
    path->useDir = true;
    design_.scene->AddObject(path);
    design_.scene->SelectObjects({path});
    return path;
  }
  std::unique_ptr<PathPropDlg> MakePage(Path& path) {
    auto page = std::make_unique<PathPropDlg>(std::vector<Object*>{&path});
    page->Create(frame_.get(), {0, 0, 300, 1200});
    page->Show(true);
    return page;
  }
  static int ToggleState(PropDlg& page, int32_t id) {
    auto* toggle = dynamic_cast<UIToggle*>(page.FindControl(id));
    return toggle ? toggle->state() : -2;
  }

  RegionDesign<RegisterGroundAndHardscape> design_{{kRegionTypeId, kPathTypeId}};
  RegionPanelHost panelHost_;
};

// The border toggle stays in its place among the area's rows and names the path's border.
TEST_F(PathPageTest, BorderToggleNamesThePathBorder) {
  Path* path = AddPath();
  std::vector<Prop> rows;
  path->GetProps(rows);
  const int border = FindPropIndex(rows, Region::kEditBorderProp);
  ASSERT_GE(border, 0);
  EXPECT_EQ(rows[static_cast<size_t>(border)].value, FormatHashNumber(9323));
  EXPECT_LT(border, FindPropIndex(rows, Path::kDirectionGroupRow));
  auto page = MakePage(*path);
  EXPECT_EQ(ToggleState(*page, Region::kEditBorderProp), 0);
}

// "Edit Direction" takes over from border editing and from the outline's point editing, and
// ends when pressed again or when the direction option is switched off.
TEST_F(PathPageTest, DirectionEditingTakesOverTheOtherEditModes) {
  Path* path = AddPath();
  auto page = MakePage(*path);
  Scene& scene = *design_.scene;

  panelHost_.tool = RegionBorderTool::kToolIndex;  // as the view selects it on the press
  page->OnControlNotify(Region::kEditBorderProp);
  ASSERT_EQ(path->editMode, Region::kEditBorder);
  page->OnControlNotify(Path::kEditDirectionRow);
  EXPECT_EQ(path->editMode, Path::kEditDirection);
  EXPECT_TRUE(scene.SubObjectMode());
  EXPECT_EQ(path->GetShape(), &path->dirShape);
  EXPECT_EQ(ToggleState(*page, Region::kEditBorderProp), 0);
  EXPECT_EQ(ToggleState(*page, Path::kEditDirectionRow), 1);

  page->OnControlNotify(Path::kEditDirectionRow);
  EXPECT_EQ(path->editMode, Region::kEditNone);
  EXPECT_FALSE(scene.SubObjectMode());
  EXPECT_EQ(ToggleState(*page, Path::kEditDirectionRow), 0);

  panelHost_.tool = RegionPropDlg::kSelectTool;
  page->OnControlNotify(Region::kEditPointsProp);
  ASSERT_EQ(path->editMode, Region::kEditPoints);
  page->OnControlNotify(Path::kEditDirectionRow);
  EXPECT_EQ(path->editMode, Path::kEditDirection);
  EXPECT_TRUE(scene.SubObjectMode());
  EXPECT_EQ(ToggleState(*page, Region::kEditPointsProp), 0);
  EXPECT_EQ(ToggleState(*page, Path::kEditDirectionRow), 1);

  path->SetProp(Path::kUseDirRow, "0", nullptr);
  page->OnSceneChanged();
  EXPECT_EQ(path->editMode, Region::kEditNone);
  EXPECT_EQ(ToggleState(*page, Path::kEditDirectionRow), 0);
  EXPECT_EQ(path->GetShape(), &path->shape);
}

}  // namespace
}  // namespace caldrix::test
