#include "library/uimodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/previewwindow.h"
#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "platform/menu.h"

namespace caldrix {
namespace {

constexpr int32_t kModelRow = 70;
constexpr int32_t kEditMaterialsRow = 71;
constexpr const char* kBench = "data\\accessory\\bench.cxm";

// An accessory-like object whose model row may offer the materials editor.
class ModelledObject : public test::PanelTestObject {
 public:
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Lavička"));
    props.push_back(Prop(2, "Model", Prop::kGroup, "1", "Test"));
    // No folders: the browser has nothing to list and opens nothing.
    props.push_back(Prop(kModelRow, kBench, 6, "3D objekt", "", "Modely", 4, editMaterials));
  }
  int32_t editMaterials = 0;
};

// A page that writes down the buttons it hears of.
class ButtonPage : public PropDlg {
 public:
  void OnButton(int32_t id) override { buttons.push_back(id); }
  std::vector<int32_t> buttons;
};

class UIModelTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    AttachModelChoosers();
  }
  void TearDown() override {
    DetachModelChoosers();
    PanelTest::TearDown();
  }
  static UIModel& Row(PropDlg& panel) {
    return dynamic_cast<UIModel&>(*panel.FindControl(kModelRow));
  }
  static std::vector<int> Entries(const platform::Menu& menu) {
    std::vector<int> ids;
    for (int i = 0; i < menu.Count(); ++i) ids.push_back(menu.IdAt(i));
    return ids;
  }
};

TEST_F(UIModelTest, TheMenuOffersTheMaterialsEditorOnlyWhereTheRowAsksForIt) {
  for (const int32_t id : {0, kEditMaterialsRow}) {
    ModelledObject object;
    object.editMaterials = id;
    auto panel = MakePanel({&object});
    const platform::Menu menu = Row(*panel).options().BuildMenu();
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
  ButtonPage page;
  page.ConstructForObjects({&object});
  page.Create(frame_.get(), {0, 0, 300, 600});
  Row(page).options().RunCommand(ModelOptionsButton::kEditMaterials);
  EXPECT_EQ(page.buttons, std::vector<int32_t>{kEditMaterialsRow});
  // Changing with nothing to list leaves the model.
  Row(page).options().RunCommand(ModelOptionsButton::kChange);
  EXPECT_EQ(object.values[kModelRow], "");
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

}  // namespace
}  // namespace caldrix
