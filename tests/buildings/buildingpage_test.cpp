#include "buildings/buildingpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "foundation/text/stringtable.h"
#include "panels/panelsfixture.h"
#include "panels/uicontrol.h"
#include "panels/uilistbox.h"
#include "panels/uitoggle.h"

namespace caldrix::test {
namespace {

using B = Building;

// The page with the tool manager replaced by a number: the current tool.
class TestHousePage : public BuildingPropDlg {
 public:
  using BuildingPropDlg::BuildingPropDlg;
  int32_t tool = kSelectTool;
  std::vector<int32_t> selected;

 protected:
  int32_t CurrentTool() override { return tool; }
  void SelectTool(int32_t index) override {
    tool = index;
    selected.push_back(index);
  }
};

class BuildingPageTest : public PanelTest {
 protected:
  void TearDown() override {
    houses.clear();
    PanelTest::TearDown();
  }
  Building& MakeHouse() {
    houses.push_back(std::make_unique<Building>(ObjectRef{static_cast<int32_t>(houses.size() + 1), 1}));
    Building& house = *houses.back();
    house.SetFromPoints({{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}});
    return house;
  }
  std::unique_ptr<TestHousePage> MakePage(const std::vector<Object*>& selection) {
    auto page = std::make_unique<TestHousePage>(selection);
    page->Create(frame_.get(), {0, 0, 300, 600});
    return page;
  }
  static bool IsEnabled(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  }
  static bool IsShown(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && !control->hidden;
  }
  static int State(PropDlg& page, int32_t id) {
    auto* toggle = dynamic_cast<UIToggle*>(page.FindControl(id));
    return toggle ? toggle->state() : -2;
  }
  static const BuildingPropDlg::ModeToggle& Toggle(int32_t row) {
    for (const auto& toggle : BuildingPropDlg::ModeToggles())
      if (toggle.row == row) return toggle;
    return BuildingPropDlg::ModeToggles().front();
  }

  std::vector<std::unique_ptr<Building>> houses;
};

// The mode toggles are exclusive: pressing siding while roof type is pressed releases roof
// type and selects the siding tool; pressing it again returns to the select tool.
TEST_F(BuildingPageTest, ModeTogglesAreExclusiveAndSelectTheirTools) {
  Building& house = MakeHouse();
  auto page = MakePage({&house});
  page->ToggleMode(Toggle(B::kEditRoofTypeRow));
  EXPECT_EQ(page->tool, 79);
  EXPECT_EQ(house.editMode, 2);
  EXPECT_EQ(State(*page, B::kEditRoofTypeRow), 1);

  page->ToggleMode(Toggle(B::kEditWallRow));
  EXPECT_EQ(page->tool, 80);
  EXPECT_EQ(house.editMode, 3);
  EXPECT_EQ(State(*page, B::kEditRoofTypeRow), 0);
  EXPECT_EQ(State(*page, B::kEditWallRow), 1);

  page->ToggleMode(Toggle(B::kEditWallRow));
  EXPECT_EQ(page->tool, BuildingPropDlg::kSelectTool);
  EXPECT_EQ(house.editMode, 0);
  EXPECT_EQ(State(*page, B::kEditWallRow), 0);

  // Each of the others selects its own tool and mode.
  const struct { int32_t row, tool, mode; } others[] = {
      {B::kEditCornerRow, 81, 4}, {B::kEditGutterRow, 82, 5}};
  for (const auto& c : others) {
    page->ToggleMode(Toggle(c.row));
    EXPECT_EQ(page->tool, c.tool);
    EXPECT_EQ(house.editMode, c.mode);
  }
}

// Choosing another tool elsewhere releases the toggle and the houses' mode at the next refresh.
TEST_F(BuildingPageTest, AnotherToolReleasesTheToggleAtTheNextRefresh) {
  Building& house = MakeHouse();
  auto page = MakePage({&house});
  page->ToggleMode(Toggle(B::kEditGutterRow));
  ASSERT_EQ(State(*page, B::kEditGutterRow), 1);
  page->tool = 18;
  page->RefreshControls();
  EXPECT_EQ(State(*page, B::kEditGutterRow), 0);
  EXPECT_EQ(house.editMode, 0);
}

// Houses built the old way: the siding, trim, gutter and veneer toggles are disabled and one of
// their tools gives way to the select tool; roof type stays. A mixed selection is modern.
TEST_F(BuildingPageTest, OldStyleHousesDisableFourToggles) {
  Building& old = MakeHouse();
  Building& other = MakeHouse();
  old.useLegacy = true;
  other.useLegacy = true;
  old.addVeneer = other.addVeneer = true;
  {
    auto page = MakePage({&old, &other});
    for (int32_t row : {B::kEditWallRow, B::kEditCornerRow, B::kEditGutterRow, B::kEditVeneerRow})
      EXPECT_FALSE(IsEnabled(*page, row)) << row;
    EXPECT_TRUE(IsEnabled(*page, B::kEditRoofTypeRow));
    page->tool = 81;
    page->RefreshControls();
    EXPECT_EQ(page->tool, BuildingPropDlg::kSelectTool);
  }
  other.useLegacy = false;
  auto mixed = MakePage({&old, &other});
  for (int32_t row : {B::kEditWallRow, B::kEditCornerRow, B::kEditGutterRow, B::kEditVeneerRow})
    EXPECT_TRUE(IsEnabled(*mixed, row)) << row;
}

// Rows follow their check boxes and lists.
TEST_F(BuildingPageTest, RowsFollowTheirValues) {
  Building& house = MakeHouse();
  house.addGutters = false;
  house.gutterUseTrimColor = true;
  house.addVeneer = true;
  house.veneerCapType = 3;
  {
    auto page = MakePage({&house});
    for (int32_t id = B::kGutterUseTrimColorRow; id <= B::kEditGutterRow; ++id)
      if (page->FindControl(id)) {
        EXPECT_FALSE(IsEnabled(*page, id)) << id;
      }
    EXPECT_FALSE(IsShown(*page, B::kGutterColorRow));
    for (int32_t id : {B::kVeneerCapMaterialRow, B::kVeneerCapHeightRow, B::kVeneerCapOverhangRow})
      EXPECT_FALSE(IsEnabled(*page, id)) << id;
    EXPECT_TRUE(IsEnabled(*page, B::kVeneerCapTypeRow));
    EXPECT_TRUE(IsEnabled(*page, B::kEditVeneerRow));
    EXPECT_FALSE(IsShown(*page, B::kUpperPitchRow));
  }
  house.addGutters = true;
  house.gutterUseTrimColor = false;
  house.veneerCapType = 1;
  house.addUpperPitch = true;
  {
    auto page = MakePage({&house});
    EXPECT_TRUE(IsEnabled(*page, B::kGutterStyleRow));
    EXPECT_TRUE(IsEnabled(*page, B::kEditGutterRow));
    EXPECT_TRUE(IsShown(*page, B::kGutterColorRow));
    EXPECT_TRUE(IsEnabled(*page, B::kVeneerCapHeightRow));
    EXPECT_TRUE(IsShown(*page, B::kUpperPitchRow));
  }
  house.veneerCapType = 0;
  house.addVeneer = false;
  auto page = MakePage({&house});
  EXPECT_FALSE(IsEnabled(*page, B::kVeneerCapHeightRow));
  EXPECT_FALSE(IsEnabled(*page, B::kEditVeneerRow));
  EXPECT_FALSE(IsEnabled(*page, B::kVeneerCapTypeRow));
}

// Houses showing different sidings disable the siding material; the list names a disabled
// siding as such.
TEST_F(BuildingPageTest, SidingTabsAndTheirNames) {
  Building& first = MakeHouse();
  Building& second = MakeHouse();
  second.currentSiding = 1;
  {
    auto page = MakePage({&first, &second});
    int32_t tab = 0;
    EXPECT_FALSE(page->UpdateSidingTabs(tab));
    EXPECT_EQ(tab, 0);
    EXPECT_FALSE(IsEnabled(*page, B::kSidingMaterialRow));
  }
  second.currentSiding = 0;
  auto page = MakePage({&first, &second});
  int32_t tab = -1;
  EXPECT_TRUE(page->UpdateSidingTabs(tab));
  EXPECT_TRUE(IsEnabled(*page, B::kSidingMaterialRow));
  EXPECT_FALSE(IsEnabled(*page, B::kSidingEnabledRow));  // siding 0 is always on
  second.sidingEnabled[2] = true;
  const std::vector<std::string> names = second.GetSidingNames();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "Stěna 1");
  EXPECT_EQ(names[1], "Stěna 2 " + GetResString(7091));
  EXPECT_EQ(names[2], "Stěna 3");
}

// A translation whose siding names do not split into four leaves the default names.
TEST_F(BuildingPageTest, SidingNamesWithoutFourPartsFallBackToTheDefaults) {
  Building& house = MakeHouse();
  house.sidingEnabled = {true, true, true, true};
  const std::vector<std::string> defaults = {"Stěna 1", "Stěna 2", "Stěna 3", "Stěna 4"};
  EXPECT_EQ(house.SidingNamesFrom("Jen,dvě"), defaults);
  EXPECT_EQ(house.SidingNamesFrom("a,b,c,d,e"), defaults);
  EXPECT_EQ(house.SidingNamesFrom("A,B,C,D"), (std::vector<std::string>{"A", "B", "C", "D"}));
}

// The creation settings' page: its own help topic and no edit-points toggle to press.
TEST_F(BuildingPageTest, CreationSettingsPage) {
  Building::BuildPropTemplate();
  Building& house = MakeHouse();
  std::vector<Prop> settings;
  house.GetProps(settings);
  TestHousePage page(&settings, Building::TypeId);
  page.Create(frame_.get(), {0, 0, 300, 600});
  EXPECT_EQ(page.GetHelpTopic(), BuildingPropDlg::kToolHelpTopic);
  for (int32_t row : {B::kEditPointsRow, B::kEditRoofTypeRow, B::kEditCornerRow})
    EXPECT_FALSE(IsEnabled(page, row)) << row;
  auto object = MakePage({&house});
  EXPECT_EQ(object->GetHelpTopic(), BuildingPropDlg::kObjectHelpTopic);
}

}  // namespace
}  // namespace caldrix::test
