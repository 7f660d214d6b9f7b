/*
 * Checks a model row in three respects: the menu behind its options button, the chooser it opens
 * and where its parts are placed. Menu commands are run directly on the button. Changing the model
 * goes through a scripted chooser to the object and the undo list, while editing materials is
 * passed to the page as a button id. The id given in the row's property decides whether that
 * second entry exists, and a page can withdraw it later.
 */
#include "library/uimodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/choosertestdialogs.h"
#include "library/previewwindow.h"
#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "persist/filekinds.h"
#include "platform/menu.h"
#include "ui/uifont.h"

namespace caldrix {
namespace {

constexpr int32_t kModelRow = 70;
// Only a button id: the page has no row with this number. It is what the page hears when the
// materials entry is run.
constexpr int32_t kEditMaterialsRow = 71;
constexpr const char* kBench = "data\\accessory\\bench.cxm";
constexpr const char* kTeakBench = "data\\accessory\\garden\\bench_teak.cxm";

// An accessory-like object whose model row may offer the materials editor.
class ModelledObject : public test::PanelTestObject {
 public:
  ModelledObject() { values[kModelRow] = kBench; }
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Lavička"));
    props.push_back(Prop(2, "Model", Prop::kGroup, "1", "Test"));
    // No folders: the chooser stand-in answers without them.
    props.push_back(
        Prop(kModelRow, values[kModelRow], 6, "3D objekt", "", "Modely", 4, editMaterials));
  }
  // Read when the panel asks for the properties, so it must be set before the panel is built. Zero
  // means the row offers no materials entry.
  int32_t editMaterials = 0;
};

// A page that writes down the buttons it hears of.
class ButtonPage : public PropDlg {
 public:
  // Does not pass the id on to PropDlg, so a press is recorded and has no further effect here.
  void OnButton(int32_t id) override { buttons.push_back(id); }
  std::vector<int32_t> buttons;
};

class UIModelTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    SetTextureDialogs(&dialogs_);
    AttachModelChoosers();
  }
  // The choosers and the dialogs pointer go before the base fixture, the reverse of SetUp. The
  // pointer refers to a member of this fixture and must not outlast it.
  void TearDown() override {
    DetachModelChoosers();
    SetTextureDialogs(nullptr);
    PanelTest::TearDown();
  }
  static UIModel& Row(PropDlg& panel) {
    return dynamic_cast<UIModel&>(*panel.FindControl(kModelRow));
  }
  // Returns the ids in menu order, so a comparison covers the position of the entries as well as
  // their presence.
  static std::vector<int> Entries(const platform::Menu& menu) {
    std::vector<int> ids;
    for (int i = 0; i < menu.Count(); ++i) ids.push_back(menu.IdAt(i));
    return ids;
  }

  test::ChooserDialogs dialogs_;
};

TEST_F(UIModelTest, TheMenuOffersTheMaterialsEditorOnlyWhereTheRowAsksForIt) {
  for (const int32_t id : {0, kEditMaterialsRow}) {
    ModelledObject object;
    object.editMaterials = id;
    auto panel = MakePanel({&object});
    const platform::Menu menu = Row(*panel).options().BuildMenu();
    // With id 0 the menu has one item. With id 71 it has three, where the middle one has id 0 and
    // stands between the two commands.
    const std::vector<int> expected =
        id == 0
            ? std::vector<int>{ModelOptionsButton::kChange}
            : std::vector<int>{ModelOptionsButton::kChange, 0, ModelOptionsButton::kEditMaterials};
    EXPECT_EQ(Entries(menu), expected) << id;
    EXPECT_EQ(menu.Text(ModelOptionsButton::kChange), "Změnit...");
  }
}

TEST_F(UIModelTest, EditingMaterialsAsksThePage) {
  ModelledObject object;
  object.editMaterials = kEditMaterialsRow;
  // Declared after the object it shows, so it is destroyed before it.
  ButtonPage page;
  page.ConstructForObjects({&object});
  page.Create(frame_.get(), {0, 0, 300, 600});
  Row(page).options().RunCommand(ModelOptionsButton::kEditMaterials);
  // The page receives the id from the row's property, 71, and not the menu's own command id.
  EXPECT_EQ(page.buttons, std::vector<int32_t>{kEditMaterialsRow});
  // Changing with nothing to list leaves the model.
  Row(page).options().RunCommand(ModelOptionsButton::kChange);
  EXPECT_EQ(object.values[kModelRow], kBench);
  // An empty `sets` is the stronger check: writing the same path back would leave the value equal
  // but would still count as a change.
  EXPECT_TRUE(object.sets.empty());
  EXPECT_EQ(Row(page).GetText(), kBench);
}

TEST_F(UIModelTest, ADisabledRowHasNoMenu) {
  ModelledObject object;
  auto panel = MakePanel({&object});
  Row(*panel).Enable(false);
  EXPECT_FALSE(Row(*panel).options().IsButtonEnabled());
  Row(*panel).Enable(true);
  EXPECT_TRUE(Row(*panel).options().IsButtonEnabled());
}

TEST_F(UIModelTest, ChoosingAModelIsOneUndoStepAndACancelledChooserLeavesIt) {
  test::ChooserDialogs& dialogs = dialogs_;
  ModelledObject object;
  auto panel = MakePanel({&object});
  dialogs.chosen = kTeakBench;
  // "Změnit..." and a click on the thumbnail open the same chooser.
  Row(*panel).options().RunCommand(ModelOptionsButton::kChange);
  EXPECT_EQ(dialogs.askedKinds, std::vector<int32_t>{kFileKindModel});
  EXPECT_EQ(dialogs.askedCurrent, kBench);
  // The 4 is the number the row's property carries just before the materials id.
  EXPECT_EQ(dialogs.askedContext, 4);
  EXPECT_EQ(object.values[kModelRow], kTeakBench);
  EXPECT_EQ(Row(*panel).GetText(), kTeakBench);
  EXPECT_EQ(host_->undo.Count(), 1);

  dialogs.chosen.reset();
  Row(*panel).SendCommand(UIModel::kThumbnailId, PreviewWindow::kClicked);
  // The count shows that the thumbnail did open the chooser a second time. Without it, a click
  // that did nothing would pass as a cancelled choice.
  EXPECT_EQ(dialogs.asked, 2);
  EXPECT_EQ(object.values[kModelRow], kTeakBench);
  EXPECT_EQ(Row(*panel).GetText(), kTeakBench);
  EXPECT_EQ(host_->undo.Count(), 1);

  ASSERT_TRUE(host_->undo.Undo());
  // One Undo goes back to the first bench, which also shows that the cancelled chooser put nothing
  // on top of the real step.
  EXPECT_EQ(object.values[kModelRow], kBench);
}

TEST_F(UIModelTest, APageCanWithdrawTheMaterialsEntry) {
  ModelledObject object;
  object.editMaterials = kEditMaterialsRow;
  ButtonPage page;
  page.ConstructForObjects({&object});
  page.Create(frame_.get(), {0, 0, 300, 600});
  ModelOptionsButton& options = Row(page).options();
  options.EnableEditMaterials(false);
  // The item with id 0 goes together with the materials entry, so no stray item is left at the end
  // of the menu.
  EXPECT_EQ(Entries(options.BuildMenu()), std::vector<int>{ModelOptionsButton::kChange});
  // The command is run without the menu, so leaving the entry out of BuildMenu is not enough: the
  // button must also ignore the command.
  options.RunCommand(ModelOptionsButton::kEditMaterials);
  EXPECT_TRUE(page.buttons.empty());
  // The change entry stays, and so does the button.
  EXPECT_TRUE(options.IsButtonEnabled());
  options.EnableEditMaterials(true);
  options.RunCommand(ModelOptionsButton::kEditMaterials);
  // Exactly one id is expected, so the command run while the entry was withdrawn must not be
  // delivered late.
  EXPECT_EQ(page.buttons, std::vector<int32_t>{kEditMaterialsRow});
}

TEST_F(UIModelTest, TheOptionsButtonSitsBesideTheThumbnailsMiddle) {
  ModelledObject object;
  auto panel = MakePanel({&object});
  UIModel& row = Row(*panel);
  const platform::Rect thumb = row.thumbnail()->ClientRect();
  const platform::Rect button = row.options().ScreenRect();
  // The button's corner is taken from the screen into the row's coordinates, because the expected
  // position is counted from the row's left and top edges.
  const platform::Point at = row.ScreenToClient({button.left, button.top});
  // Both heights are halved before subtracting, and the rounding depends on it. For heights 74 and
  // 25 this gives 37 - 12 = 25, while (74 - 25) / 2 would give 24.
  EXPECT_EQ(at, (platform::Point{UnitsX(15) + thumb.Width() + UnitsX(6, 4),
                                 thumb.Height() / 2 - UIButtonHeight() / 2}));
  EXPECT_EQ(row.options().ClientRect(), (platform::Rect{0, 0, UnitsX(18, 4), UIButtonHeight()}));
  // The row takes the full width offered, and its height is the thumbnail's alone, so the button
  // adds nothing to it.
  EXPECT_EQ(row.CalcSize(250).size, (platform::Size{250, thumb.Height()}));
}

}  // namespace
}  // namespace caldrix
