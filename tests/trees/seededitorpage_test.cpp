/*
 * Checks which controls of the seed designer's property page are enabled for one selected designer
 * or for two. Each test builds its designers through the fixture, sets their current style or
 * foliage slot, and only then creates a page over the selection and looks up controls by id. The
 * selection holds plain pointers; the fixture's vector owns the designers, so they must outlive
 * the page that shows them.
 */
#include "trees/seededitorpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "panels/panelsfixture.h"
#include "panels/uicontrol.h"
#include "panels/uilistbox.h"
#include "trees/hdtreeseed.h"
#include "trees/seededitor.h"
#include "ui/bitmapcombobox.h"

namespace caldrix::test {
namespace {

class SeedEditorPageTest : public PanelTest {
 protected:
  void TearDown() override {
    // Members would otherwise live on until the fixture is destroyed, after the base class has
    // torn down its own setup.
    editors.clear();
    PanelTest::TearDown();
  }
  // A designer of `count` default styles aged 1, 2, ... years, the first one current.
  SeedEditor& MakeDesigner(int count) {
    editors.push_back(
        std::make_unique<SeedEditor>(ObjectRef{static_cast<int32_t>(editors.size() + 1), 1}));
    // The reference is to the heap object, so it stays valid when a second designer makes the
    // vector grow.
    SeedEditor& editor = *editors.back();
    for (int i = 0; i < count; ++i) {
      HDTreeStyle style;
      // Ages are in months: three styles get 12, 24 and 36.
      style.age = 12.0f * static_cast<float>(i + 1);
      editor.InsertStyle(style, i);
    }
    editor.CurStyle = 0;
    return editor;
  }
  // A control that is not found counts as disabled, so a true result shows that it exists as well.
  static bool IsEnabled(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  }

  std::vector<std::unique_ptr<SeedEditor>> editors;
};

TEST_F(SeedEditorPageTest, StyleButtonsFollowTheDesigner) {
  // Deleting needs a second style, moving up an index above 0, moving down an index below the
  // last. With three styles, index 2 can move up but not down.
  const struct {
    const char* name;
    int styles;
    int current;
    bool remove, up, down;
  } cases[] = {
      {"one style", 1, 0, false, false, false},
      {"first of three", 3, 0, true, false, true},
      {"middle of three", 3, 1, true, true, true},
      {"last of three", 3, 2, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editors.clear();
    SeedEditor& editor = MakeDesigner(c.styles);
    editor.CurStyle = c.current;
    std::vector<Object*> selection = {&editor};
    SeedEditorPropDlg page(selection);
    page.Create(frame_.get(), {0, 0, 300, 600});
    EXPECT_TRUE(IsEnabled(page, SeedEditor::kAddStyleButton));
    EXPECT_TRUE(IsEnabled(page, SeedEditor::kSaveButton));
    EXPECT_EQ(IsEnabled(page, SeedEditor::kDeleteStyleButton), c.remove);
    EXPECT_EQ(IsEnabled(page, SeedEditor::kMoveUpButton), c.up);
    EXPECT_EQ(IsEnabled(page, SeedEditor::kMoveDownButton), c.down);
    EXPECT_TRUE(IsEnabled(page, SeedEditor::kStyleListRow));
  }
}

TEST_F(SeedEditorPageTest, TwoDesignersShowWhatTheyShare) {
  SeedEditor& first = MakeDesigner(2);
  SeedEditor& second = MakeDesigner(3);
  // Both designers have style 0 current, so only the flag of slot index 2, shown as 3, differs
  // there.
  first.CurrentStyle()->foliage[2].enabled = true;
  second.CurrentStyle()->foliage[2].enabled = false;
  first.CurFoliage = second.CurFoliage = 2;
  std::vector<Object*> selection = {&first, &second};
  {
    // The inner scope destroys this page before the designers are changed below.
    SeedEditorPropDlg page(selection);
    page.Create(frame_.get(), {0, 0, 300, 600});
    // Different style lists: the first one's, not to be chosen from.
    EXPECT_FALSE(IsEnabled(page, SeedEditor::kStyleListRow));
    // Buttons that need one designer are off.
    EXPECT_FALSE(IsEnabled(page, SeedEditor::kSaveButton));
    EXPECT_FALSE(IsEnabled(page, SeedEditor::kAddStyleButton));
    // Slot 3 is off in one of them: shown off, its rows disabled, the list still usable.
    auto* slots = dynamic_cast<UIListBox*>(page.FindControl(SeedEditor::kFoliageListRow));
    ASSERT_NE(slots, nullptr);
    const BitmapComboBox::Item* item = slots->list().ItemRecord(2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "3 (vypnuto)");
    EXPECT_TRUE(IsEnabled(page, SeedEditor::kFoliageListRow));
    EXPECT_TRUE(IsEnabled(page, SeedEditor::kFoliageEnabledRow));
    EXPECT_FALSE(IsEnabled(page, SeedEditor::kFoliageTextureRow));
    EXPECT_FALSE(IsEnabled(page, SeedEditor::kCurlRow));
  }
  // The same list at the same place: the list can be used.
  second.DeleteStyle(2);
  // Both lists now hold two styles, aged 12 and 24.
  second.CurStyle = first.CurStyle = 0;
  second.CurrentStyle()->foliage[2].enabled = true;
  SeedEditorPropDlg page(selection);
  page.Create(frame_.get(), {0, 0, 300, 600});
  EXPECT_TRUE(IsEnabled(page, SeedEditor::kStyleListRow));
  EXPECT_TRUE(IsEnabled(page, SeedEditor::kFoliageTextureRow));
}

}  // namespace
}  // namespace caldrix::test
