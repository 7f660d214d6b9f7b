/*
 * Checks how the property page of the plant designers enables, hides and captions its rows. Each
 * test makes designers in the fixture, hands raw pointers to them to a page, creates the page
 * under the fixture's frame and looks its controls up by row id. The fixture owns the designers,
 * so a page has to be gone before they are cleared.
 */
#include "trees/planteditorpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "panels/panelsfixture.h"
#include "panels/uicontrol.h"
#include "panels/uifloat.h"
#include "trees/planteditor.h"

namespace caldrix::test {
namespace {

class PlantEditorPageTest : public PanelTest {
 protected:
  void TearDown() override {
    editors.clear();
    PanelTest::TearDown();
  }
  // A designer with `count` foliage entries, `current` the current one.
  PlantEditor& MakeDesigner(int count, int current) {
    // The reference number is taken before the new entry counts: 1 for the first designer, 2 for
    // the second, and 1 again once the list has been cleared.
    editors.push_back(
        std::make_unique<PlantEditor>(ObjectRef{static_cast<int32_t>(editors.size() + 1), 1}));
    PlantEditor& editor = *editors.back();
    for (int i = 0; i < count; ++i) editor.InsertFoliage(FoliageInfo(), i);
    // Set after the inserts, so the caller's index stands whatever they did to it.
    editor.CurFoliage = current;
    return editor;
  }
  static bool IsEnabled(PropDlg& page, int32_t id) {
    // A missing control counts as disabled, so a false result does not tell an absent row from a
    // greyed one.
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  }
  static bool IsShown(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && !control->hidden;
  }

  std::vector<std::unique_ptr<PlantEditor>> editors;
};

TEST_F(PlantEditorPageTest, RowsFollowTheFoliageList) {
  const struct {
    const char* name;
    int entries;
    int current;
    bool list, up, down;
  } cases[] = {
      {"no entries", 0, -1, false, false, false},  {"one entry", 1, 0, true, false, false},
      {"first of three", 3, 0, true, false, true}, {"middle of three", 3, 1, true, true, true},
      {"last of three", 3, 2, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous round's page ended with the loop body, so no page still points at the designers
    // dropped here.
    editors.clear();
    PlantEditor& editor = MakeDesigner(c.entries, c.current);
    std::vector<Object*> selection = {&editor};
    PlantEditorPropDlg page(selection);
    page.Create(frame_.get(), {0, 0, 300, 900});
    EXPECT_TRUE(IsEnabled(page, PlantEditor::kAddFoliageButton));
    EXPECT_TRUE(IsEnabled(page, PlantEditor::kPublishButton));
    EXPECT_TRUE(IsEnabled(page, PlantEditor::kExtractSeedButton));
    EXPECT_TRUE(IsEnabled(page, PlantEditor::kAgeSeasonRow));
    for (int32_t id : {PlantEditor::kFoliageListRow, PlantEditor::kFoliageTextureRow,
                       PlantEditor::kFoliageSizeRow, PlantEditor::kDeleteFoliageButton,
                       PlantEditor::kCopyFoliageButton, PlantEditor::kShowAdvancedRow})
      EXPECT_EQ(IsEnabled(page, id), c.list) << id;
    // Up needs an entry before the current one and down one after it: with three entries and index
    // 2, up is on and down is off.
    EXPECT_EQ(IsEnabled(page, PlantEditor::kMoveUpButton), c.up);
    EXPECT_EQ(IsEnabled(page, PlantEditor::kMoveDownButton), c.down);
  }
}

TEST_F(PlantEditorPageTest, AdvancedRowsFollowTheirCheck) {
  PlantEditor& editor = MakeDesigner(1, 0);
  std::vector<Object*> selection = {&editor};
  PlantEditorPropDlg page(selection);
  page.Create(frame_.get(), {0, 0, 300, 900});
  EXPECT_FALSE(IsShown(page, PlantEditor::kStartDistRow));
  EXPECT_FALSE(IsShown(page, PlantEditor::kYawSymmetryRow));
  page.OnControl(PlantEditor::kShowAdvancedRow, "1", true);
  EXPECT_TRUE(editor.ShowAdvanced);
  EXPECT_TRUE(IsShown(page, PlantEditor::kStartDistRow));
  EXPECT_TRUE(IsEnabled(page, PlantEditor::kCurlAngleRow));
  EXPECT_TRUE(IsShown(page, PlantEditor::kYawSymmetryRow));
  // The rows are already shown when OnControl returns, with no layout request left pending.
  EXPECT_FALSE(page.layoutRequested);
  page.OnControl(PlantEditor::kShowAdvancedRow, "0", true);
  EXPECT_FALSE(IsShown(page, PlantEditor::kAttachRow));
}

TEST_F(PlantEditorPageTest, HeightCaptionsFollowTheAges) {
  PlantEditor& editor = MakeDesigner(0, -1);
  std::vector<Object*> selection = {&editor};
  PlantEditorPropDlg page(selection);
  page.Create(frame_.get(), {0, 0, 300, 900});
  auto* height = dynamic_cast<UIFloat*>(page.FindControl(PlantEditor::kHeight2Row));
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(height->Caption(), "30 roční výška");
  // Writing the field directly bypasses the page, hence the explicit refresh; 12.4 years is
  // captioned as 12.
  editor.Age2 = 12.4f;
  page.RefreshControls();
  EXPECT_EQ(height->Caption(), "12 roční výška");
}

TEST_F(PlantEditorPageTest, TwoDesignersLeaveOutTheOneDesignerButtons) {
  PlantEditor& first = MakeDesigner(2, 0);
  PlantEditor& second = MakeDesigner(2, 1);
  std::vector<Object*> selection = {&first, &second};
  PlantEditorPropDlg page(selection);
  page.Create(frame_.get(), {0, 0, 300, 900});
  EXPECT_EQ(page.Single(), nullptr);
  // The two designers also differ in their current entry, 0 and 1, so no single list position
  // could stand for both.
  for (int32_t id : {PlantEditor::kPublishButton, PlantEditor::kExtractSeedButton,
                     PlantEditor::kAddFoliageButton, PlantEditor::kFoliageListRow})
    EXPECT_FALSE(IsEnabled(page, id)) << id;
}

}  // namespace
}  // namespace caldrix::test
