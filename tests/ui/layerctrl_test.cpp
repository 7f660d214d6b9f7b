/*
 * Checks the layer bar: its drop-down list of layers, the edit button and the menu toggle beside
 * it. The list is sorted by name, so a row differs from a layer index and carries that index as
 * item data; the move-to-layer menu keeps the same link in a separate vector. Tests build the
 * scene first, then the bar on a host frame, and imitate the user by sending the controls'
 * notifications. Dialogs and menus are answered by handlers set up before the command that opens
 * them.
 */
#include "ui/layerctrl.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "layerscene.h"
#include "platform/menu.h"
#include "ui/editlayersdlg.h"
#include "ui/layercommands.h"
#include "ui/uifont.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using test::Thing;
using ::testing::ElementsAre;

class LayerCtrlTest : public test::LayerSceneTest {
 protected:
  void SetUp() override {
    LayerSceneTest::SetUp();
    frame = std::make_unique<test::ControlHost>(platform::Rect{100, 100, 700, 200});
  }
  // The bar goes first because it is a child of the frame and was built on the scene, which the
  // base class takes down last.
  void TearDown() override {
    bar.reset();
    frame.reset();
    LayerSceneTest::TearDown();
  }
  // Builds a fresh bar on the shared frame, replacing the one before. Names and layers set before
  // the call are in the list at once; later changes need Refill.
  LayerCtrl& Bar(int width = 600) {
    bar = std::make_unique<LayerCtrl>(*scene);
    bar->Create(frame.get(), {0, 0, width, 40});
    bar->Show(true);
    return *bar;
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (int i = 0; i < bar->combo().Count(); ++i) entries.push_back(bar->combo().ItemText(i));
    return entries;
  }

  std::unique_ptr<test::ControlHost> frame;
  std::unique_ptr<LayerCtrl> bar;
};

TEST_F(LayerCtrlTest, TheListShowsLayersInNaturalOrderWithTheCurrentOneSelected) {
  scene->layers.layers[0].name = "Vrstva 10";
  scene->layers.AddLayer("Vrstva 2");
  scene->layers.AddLayer("vrstva 1");
  scene->layers.current = 1;
  Bar();
  // Numbers compare by value and case is ignored, so 2 comes before 10 and the small v does not
  // sort apart.
  EXPECT_THAT(Entries(), ElementsAre("vrstva 1", "Vrstva 2", "Vrstva 10"));
  // Row 0 is "vrstva 1", the layer added last, at index 2. The current layer, index 1, is "Vrstva
  // 2" and so stands in row 1.
  EXPECT_EQ(bar->combo().ItemData(0), 2);
  EXPECT_EQ(bar->combo().CurSel(), 1);
  EXPECT_GT(bar->combo().widestName, 0);
  // A current index that names no layer selects the first entry.
  scene->layers.current = 7;
  bar->Refill();
  EXPECT_EQ(bar->combo().CurSel(), 0);
}

TEST_F(LayerCtrlTest, ChoosingALayerMakesItCurrentWithoutACommand) {
  scene->layers.AddLayer("Zahrada");
  Bar();
  bar->combo().SetCurSel(1);
  // The test sends the selection notice itself, as a user's pick would. The current layer changes,
  // yet nothing can be undone and the scene does not count as modified.
  bar->SendCommand(LayerCtrl::kComboId, platform::DropList::kSelChange, &bar->combo());
  EXPECT_EQ(scene->layers.current, 1);
  EXPECT_EQ(undo.currentIndex(), -1);
  EXPECT_FALSE(scene->modified);
}

TEST_F(LayerCtrlTest, TheListIsAsWideAsItsNamesWithinItsLimits) {
  const int u = UIUnitX();
  // Widths are in horizontal dialog units. The short name gets its measured text plus 6.5 units;
  // the least is 15 units and the most 45.
  const struct {
    const char* name;
    int barWidth;
    int expected;  // -1: the room left
  } cases[] = {
      {"narrow: the least width", 20 * u, 15 * u},
      {"a short name", 200 * u, 26 * u / 4 + platform::MeasureText("A", UIFont()).width},
      {"a long name stops at 45 units", 200 * u, 45 * u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The layer's name depends on the word "long" in the case's name, so renaming a case can
    // change what it tests.
    scene->layers.layers[0].name =
        std::string(c.name).find("long") != std::string::npos ? std::string(80, 'W') : "A";
    Bar(c.barWidth);
    const platform::Rect combo = bar->combo().ScreenRect();
    EXPECT_EQ(combo.Width(), c.expected);
    // The two buttons follow at the right edge.
    const platform::Rect toggle = bar->menuToggle().ScreenRect();
    // The toggle keeps three quarters of a unit from the right edge whatever width the list takes.
    EXPECT_EQ(bar->ScreenRect().right - toggle.right, 3 * u / 4);
  }
}

// In the frame's strip, as high as the layer bar, the closed list shows its field, with the
// current layer's name, inside the strip (the open list's height is not the field's).
TEST_F(LayerCtrlTest, TheFieldWithTheCurrentLayersNameStaysInsideTheStrip) {
  // 21 eighths is 2.625 vertical units, the height the field must fit into.
  const int strip = 21 * UIUnitY() / 8;
  bar = std::make_unique<LayerCtrl>(*scene);
  bar->Create(frame.get(), {0, 0, 600, strip});
  bar->Show(true);
  kit::Pump();
  const platform::Rect field = bar->combo().ScreenRect();
  const platform::Rect area = bar->ScreenRect();
  EXPECT_GE(field.top, area.top);
  EXPECT_LE(field.bottom, area.bottom);
  EXPECT_GT(field.Height(), UIUnitY());
  EXPECT_EQ(bar->combo().FieldText(), scene->layers.layers[0].name);
}

TEST_F(LayerCtrlTest, TheMoveToLayerMenuListsTheLayersAndMarksTheSelectionsLayer) {
  scene->layers.AddLayer("Zahrada");
  scene->layers.AddLayer("Cesta");
  Thing* a = Add("a");
  Thing* b = Add("b");
  a->SetLayer(1);
  b->SetLayer(1);
  Bar();
  platform::Menu menu;
  // A leftover item shows that filling clears the menu first: three layers must give three items,
  // not four.
  menu.AppendItem(layercmd::kFirstMoveToLayer, "old");
  std::vector<int32_t> indices;
  bar->FillLayerMenu(&menu, indices);
  // Sorted, the names are Cesta, Vrstva 1, Zahrada, so item k stands for layer indices[k], here 2,
  // 0, 1.
  EXPECT_THAT(indices, ElementsAre(2, 0, 1));
  ASSERT_EQ(menu.Count(), 3);
  EXPECT_EQ(menu.Text(layercmd::kFirstMoveToLayer), "Cesta");
  EXPECT_FALSE(menu.IsEnabled(layercmd::kFirstMoveToLayer));  // nothing selected

  Select({a, b});
  bar->FillLayerMenu(&menu, indices);
  EXPECT_TRUE(menu.IsEnabled(layercmd::kFirstMoveToLayer));
  // Both objects are in layer 1, which is the third item; the check mark goes by position in the
  // sorted list.
  EXPECT_TRUE(menu.IsChecked(layercmd::kFirstMoveToLayer + 2));
  EXPECT_FALSE(menu.IsChecked(layercmd::kFirstMoveToLayer + 1));

  // Now the selection spans layers 0 and 1, so no single item describes it and none is marked.
  b->SetLayer(0);
  bar->FillLayerMenu(&menu, indices);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(menu.IsChecked(layercmd::kFirstMoveToLayer + k));

  // Without a menu the vector is still emptied, so no indices remain from the earlier fill.
  bar->FillLayerMenu(nullptr, indices);
  EXPECT_TRUE(indices.empty());
}

TEST_F(LayerCtrlTest, TheButtonsOpenTheDialogAndTheMenuExceptDuringTheWalkthrough) {
  Bar();
  kit::OnNextModal([](platform::Dialog& d) {
    EXPECT_EQ(d.dialogTemplate().id, EditLayersDlg::kTemplateId);
    d.EndDialog(platform::kIdCancel);
  });
  bar->SendCommand(LayerCtrl::kEditId, 0, &bar->editButton());
  kit::Pump();

  // The handler runs while the menu is open, the one moment when the toggle must be down; it is up
  // again once the menu closes.
  kit::OnNextMenu([&] {
    EXPECT_TRUE(bar->menuToggle().down);
    kit::ChooseMenuItem(layercmd::kHideLayer);
  });
  bar->SendCommand(LayerCtrl::kMenuId, 0, &bar->menuToggle());
  kit::Pump();
  EXPECT_FALSE(bar->menuToggle().down);
  EXPECT_TRUE(scene->layers.layers[0].hidden);
  // The menu's choice went through the undo stack, so one undo shows the layer again.
  ASSERT_TRUE(undo.Undo());
  EXPECT_FALSE(scene->layers.layers[0].hidden);

  // The flag is set with the same bar still open, so both commands must look at it when they run.
  app_.walkthrough = true;
  bar->SendCommand(LayerCtrl::kEditId, 0, &bar->editButton());
  bar->SendCommand(LayerCtrl::kMenuId, 0, &bar->menuToggle());
  kit::Pump();  // no dialog and no menu: either would fail the test
}

TEST_F(LayerCtrlTest, TheMenuToggleHandsTheMenuToTheFrameWhenItHasOne) {
  Bar();
  int shown = 0;
  platform::Point shownAt{};
  platform::Rect keptClear{};
  // With this callback set, the toggle passes on a screen point and a rectangle to keep clear. It
  // is down during the call and released after it returns.
  bar->showFrameMenu = [&](platform::Point at, const platform::Rect& keepClear) {
    ++shown;
    shownAt = at;
    keptClear = keepClear;
    EXPECT_TRUE(bar->menuToggle().down);
  };
  bar->SendCommand(LayerCtrl::kMenuId, 0, &bar->menuToggle());
  kit::Pump();  // the bar opens no menu of its own: one would fail the test
  EXPECT_EQ(shown, 1);
  // The menu is anchored at the top left corner of the edit button, not of the toggle that was
  // pressed.
  const platform::Point corner = bar->editButton().ClientToScreen({0, 0});
  EXPECT_EQ(shownAt.x, corner.x);
  EXPECT_EQ(shownAt.y, corner.y);
  EXPECT_EQ(keptClear.Width(), 1);
  EXPECT_FALSE(bar->menuToggle().down);
}

}  // namespace
}  // namespace caldrix
