/*
 * Tests the layer dialog by running the real layer command on a scene and playing user actions
 * into the modal dialog. Edit() registers the script, starts the command and returns once the
 * script has ended the dialog. Inside the script the checks look at the dialog's own `layers` and
 * its list; after Edit() they look at the scene, which takes the changes on OK and keeps its
 * layers on Cancel. Rows are sorted, so a row number and a layer index are different things, and
 * FindRow() leads from the index to the row. Messages collect in `shown` and queued replies come
 * from `answers`.
 */
#include "ui/editlayersdlg.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "layerscene.h"
#include "platform/input.h"
#include "platform/profile.h"
#include "platform/windowplacement.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/layercommands.h"
#include "ui/layerlist.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;
using ::testing::ElementsAre;
using Strings = std::vector<std::string>;
using test::Thing;

class EditLayersDlgTest : public test::LayerSceneTest {
 protected:
  // Runs the layer command with `drive` playing into the dialog, which it must end.
  void Edit(const std::function<void(EditLayersDlg&)>& drive) {
    // The script must be registered before the command starts, because EditLayers() does not
    // return until the dialog has ended. Capturing `drive` by reference is fine for the same
    // reason.
    kit::OnNextModal([&](platform::Dialog& d) { drive(static_cast<EditLayersDlg&>(d)); });
    EditLayers(*scene);
  }
  // Clicks a control of the dialog in its middle.
  static void Press(EditLayersDlg& dialog, int id) {
    platform::Wnd* control = dialog.ItemWnd(id);
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_NE(control, nullptr) << id;
    const platform::Rect r = control->ClientRect();
    kit::Click(*control, {r.Width() / 2, r.Height() / 2});
    // Lets the effects of the click be handled before the script goes on to check them.
    kit::Pump();
  }
  // The names of the list's rows, top first.
  static Strings Rows(EditLayersDlg& dialog) {
    Strings rows;
    for (int row = 0; row < dialog.list()->RowCount(); ++row)
      rows.push_back(dialog.list()->CellText(row, 0));
    return rows;
  }
  // Clicks the list's cell of `row` in `column` (0 name, 1 hide, 2 lock).
  static void ClickCell(EditLayersDlg& dialog, int row, int column) {
    LayerList& list = *dialog.list();
    const platform::Rect line = list.RowRect(row);
    // A name is clicked 4 pixels from the left. For the other columns the 4 is taken off again,
    // which gives the cell's middle: with widths of 200 and 40, column 1 is hit at 4 + 200 + 20 -
    // 4 = 220.
    int x = 4;
    for (int c = 0; c < column; ++c) x += list.ColumnWidth(c);
    if (column > 0) x += list.ColumnWidth(column) / 2 - 4;
    kit::Click(list, {x, (line.top + line.bottom) / 2});
    kit::Pump();
  }
  // Takes a layer index, not a row, so it works under any sort order.
  static void SelectLayer(EditLayersDlg& dialog, int index) {
    dialog.list()->SelectRow(dialog.list()->FindRow(index));
  }
};

TEST_F(EditLayersDlgTest, AddRenameDeleteAndSortEachUndoAndRedoExactly) {
  Thing* house = Add("house");
  Thing* tree = Add("tree");
  tree->SetLayer(0);
  answers = {kAnswerYes};  // the deletion question
  // Each step is one complete run of the dialog and builds on the layers the step before it left
  // behind.
  CheckUndoRedo({
      // Add a layer and type its name into the editor that opens over it.
      [&] {
        Edit([&](EditLayersDlg& d) {
          Press(d, EditLayersDlg::kAddId);
          ASSERT_NE(d.list()->labelEditor, nullptr);
          // The typed text replaces the proposed name instead of being added to it, so the
          // proposal must be selected when the editor opens.
          kit::Type("Zahrada");
          kit::Key(Vk::kReturn);
          kit::Pump();
          EXPECT_EQ(Rows(d), (Strings{"Vrstva 1", "Zahrada"}));
          Press(d, platform::kIdOk);
        });
        EXPECT_THAT(Names(), ElementsAre("Vrstva 1", "Zahrada"));
        EXPECT_EQ(scene->layers.current, 1);  // the new row stays selected
      },
      // Rename the first layer through a second click on its selected name.
      [&] {
        Edit([&](EditLayersDlg& d) {
          SelectLayer(d, 0);
          ClickCell(d, d.list()->FindRow(0), 0);
          kit::Pump();
          ASSERT_NE(d.list()->labelEditor, nullptr);
          // The blanks around the name are dropped: the layer ends up as "Dům".
          kit::Type("  Dům ");
          kit::Key(Vk::kReturn);
          kit::Pump();
          Press(d, platform::kIdOk);
        });
        EXPECT_THAT(Names(), ElementsAre("Dům", "Zahrada"));
      },
      // Delete the layer that holds objects: they leave the design with it.
      [&] {
        Edit([&](EditLayersDlg& d) {
          SelectLayer(d, 0);
          Press(d, EditLayersDlg::kDeleteId);
          EXPECT_EQ(Rows(d), (Strings{"Zahrada"}));
          Press(d, platform::kIdOk);
        });
        EXPECT_THAT(Names(), ElementsAre("Zahrada"));
        EXPECT_FALSE(Contains(house));
      },
      // Add two layers, sort by name descending and take the top row as current.
      [&] {
        Edit([&](EditLayersDlg& d) {
          Press(d, EditLayersDlg::kAddId);
          // Escape closes the name editor and the added layer keeps its proposed name, here
          // "Vrstva 2" and then "Vrstva 3".
          kit::Key(Vk::kEscape);
          Press(d, EditLayersDlg::kAddId);
          kit::Key(Vk::kEscape);
          kit::Pump();
          d.SortByColumn(0);
          EXPECT_EQ(Rows(d), (Strings{"Zahrada", "Vrstva 3", "Vrstva 2"}));
          // Row 2 is the bottom row, "Vrstva 2". Sorting moves rows but not layers, so its layer
          // index is 1, and that is what becomes current after OK.
          d.list()->SelectRow(2);
          Press(d, platform::kIdOk);
        });
        EXPECT_THAT(Names(), ElementsAre("Zahrada", "Vrstva 2", "Vrstva 3"));
        EXPECT_EQ(scene->layers.current, 1);
      },
  });
  // One message over the four steps: the deletion question, which counts both house and tree on
  // the renamed layer.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "Vrstva Dům obsahuje objekty (2). Smazáním vrstvy se smažou i tyto objekty. "
            "Chcete pokračovat?");
}

// The three columns share the rows' own width (inside the list's border): a wider sum would
// bring a horizontal scroll bar under two rows, at any size of the dialog.
TEST_F(EditLayersDlgTest, TheColumnsFitTheListAtEverySize) {
  Edit([&](EditLayersDlg& d) {
    // The size 0 by 0 stands for the dialog as it opens; it is not moved in that pass.
    for (const platform::Size& size : {platform::Size{0, 0}, platform::Size{700, 560}}) {
      if (size.width > 0) {
        d.Move(platform::Rect::FromSize(40, 40, size.width, size.height));
        kit::Pump();
      }
      LayerList& list = *d.list();
      const int sum = list.ColumnWidth(0) + list.ColumnWidth(1) + list.ColumnWidth(2);
      EXPECT_GT(list.RowWidth(), 0);
      EXPECT_LE(sum, list.RowWidth()) << size.width;
      EXPECT_GE(sum, list.RowWidth() - 1) << "the name column takes the rest";
    }
    Press(d, platform::kIdCancel);
  });
}

TEST_F(EditLayersDlgTest, AddNamesTheLayerAfterTheCountAndPastTakenNames) {
  scene->layers.layers[0].name = "Vrstva 1";
  scene->layers.AddLayer("vrstva 3");
  Edit([&](EditLayersDlg& d) {
    // Two layers exist, so the first number tried is 3, which is taken, and the name gets 4. With
    // three layers the next try is 4, now taken too, and gives 5.
    d.AddLayer();
    d.list()->CloseEditor();
    d.AddLayer();
    d.list()->CloseEditor();
    EXPECT_EQ(d.layers[2].name, "Vrstva 4");  // 3 is taken, in other letter case too
    EXPECT_EQ(d.layers[3].name, "Vrstva 5");
    // An added layer has the id 0 while the dialog is open.
    EXPECT_EQ(d.layers[2].id, 0);
    // Ending the dialog directly skips the question that Escape brings when there are changes.
    d.EndDialog(platform::kIdCancel);
  });
}

TEST_F(EditLayersDlgTest, ButtonsFollowTheLayerCountAndAddingStopsAtAThousand) {
  const struct {
    int layers;
    bool add;
    bool remove;
  } cases[] = {{1, true, false},
               {2, true, true},
               {998, true, true},
               {999, false, true},
               {1000, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layers);
    scene->layers.Reset();
    // Reset() leaves one layer, so the loop adds one fewer than the case asks for.
    for (int i = 1; i < c.layers; ++i) scene->layers.AddLayer("L" + std::to_string(i));
    Edit([&](EditLayersDlg& d) {
      EXPECT_EQ(d.ItemWnd(EditLayersDlg::kAddId)->IsEnabled(), c.add);
      EXPECT_EQ(d.ItemWnd(EditLayersDlg::kDeleteId)->IsEnabled(), c.remove);
      d.AddLayer();
      d.list()->CloseEditor();
      // AddLayer() is called past the button here: at 999 layers the button is already off but the
      // call still makes 1000, and at 1000 the call adds nothing.
      EXPECT_EQ(d.layers.size(), static_cast<size_t>(std::min(c.layers + 1, 1000)));
      d.EndDialog(platform::kIdCancel);
    });
  }
}

TEST_F(EditLayersDlgTest, RenamingRefusesTakenNamesAndCleansLineBreaks) {
  scene->layers.AddLayer("Zahrada");
  const struct {
    const char* typed;
    const char* name;  // of layer 0 afterwards
    bool warned;
  } cases[] = {
      {"zahrada", "Vrstva 1", true},    // another layer's name in other case
      {"VRSTVA 1", "Vrstva 1", false},  // its own name in other case: no change
      {"", "Vrstva 1", false},          // nothing typed
      {"A\r\nB\tC", "A  B C", false},   // line breaks and tabs become blanks
      {"Dům", "Dům", false},
  };
  // Each run ends in Cancel, so every case starts again from "Vrstva 1" and "Zahrada".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    shown.clear();
    Edit([&](EditLayersDlg& d) {
      SelectLayer(d, 0);
      d.Rename(c.typed);
      EXPECT_EQ(d.layers[0].name, c.name);
      // `changed` is set just when the name really differs afterwards; a refused, empty or
      // case-only entry leaves it off. The fourth case turns \r and \n into one blank each, hence
      // the two blanks after A.
      EXPECT_EQ(d.changed, std::string(c.name) != "Vrstva 1");
      d.EndDialog(platform::kIdCancel);
    });
    ASSERT_EQ(shown.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(shown[0].kind, MessageKind::kWarning);
      EXPECT_EQ(shown[0].text, "Vrstva zahrada již existuje. Prosím zadejte jiné jméno vrstvy.");
    }
  }
}

TEST_F(EditLayersDlgTest, DeletingAddedOrEmptyLayersNeverAsksAndDecliningStillMakesCancelAsk) {
  scene->layers.AddLayer("Zahrada");
  Add("tree")->SetLayer(1);
  Edit([&](EditLayersDlg& d) {
    d.AddLayer();
    d.list()->CloseEditor();
    d.DeleteLayer();  // the added one is selected: no question
    SelectLayer(d, 0);
    d.DeleteLayer();  // empty: no question
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(d.layers.size(), 1u);
    d.EndDialog(platform::kIdCancel);
  });
  // The first run was cancelled, so the scene still has both layers, and layer 1 holds the tree.
  Edit([&](EditLayersDlg& d) {
    SelectLayer(d, 1);
    d.DeleteLayer();  // answered No
    EXPECT_EQ(d.layers.size(), 2u);
    EXPECT_TRUE(d.changed);
    // Queued after the deletion question has been answered, so that No goes to the first Escape
    // and Yes to the second.
    answers = {kAnswerNo, kAnswerYes};  // Cancel: first stay, then leave
    kit::Key(Vk::kEscape);
    kit::Pump();
    EXPECT_TRUE(d.IsVisible());
    kit::Key(Vk::kEscape);
  });
  // One deletion question and two cancel questions; the first run added none. The declined
  // deletion had set `changed`, which is why Escape asks at all.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].text, "Opravdu chcete zrušit provedené změny?");
  EXPECT_THAT(Names(), ElementsAre("Vrstva 1", "Zahrada"));
  EXPECT_EQ(undo.currentIndex(), -1);
}

TEST_F(EditLayersDlgTest, ClickingABoxOfAnUnselectedRowSelectsItAndTogglesTheFlag) {
  scene->layers.AddLayer("Zahrada");
  Add("tree")->SetLayer(1);
  Edit([&](EditLayersDlg& d) {
    // Layer 0 is selected first, so the click on the other row's box has to move the selection as
    // well as flip the flag.
    SelectLayer(d, 0);
    ClickCell(d, d.list()->FindRow(1), 1);
    EXPECT_EQ(d.SelectedIndex(), 1);
    EXPECT_TRUE(d.layers[1].hidden);
    EXPECT_EQ(d.ItemWnd(EditLayersDlg::kInfoId)->Text(), "Aktuální vrstva obsahuje 1 objekt");
    ClickCell(d, d.list()->FindRow(1), 2);
    EXPECT_TRUE(d.layers[1].locked);
    const int data = d.list()->RowData(d.list()->FindRow(1));
    // The row's data carries the two flags as bits beside other content, so it is masked before
    // comparing.
    EXPECT_EQ(data & (LayerList::kHiddenBit | LayerList::kLockedBit),
              LayerList::kHiddenBit | LayerList::kLockedBit);
    ClickCell(d, d.list()->FindRow(0), 1);
    // The info line follows the selection: layer 0 holds no objects, so the text is the one for
    // the number 0.
    EXPECT_EQ(d.ItemWnd(EditLayersDlg::kInfoId)->Text(),
              FillNumberPlaceholder(GetResString(7053), 0));
    Press(d, platform::kIdOk);
  });
  // The flags reach the scene through OK; until then they were set in the dialog's own layers.
  EXPECT_TRUE(scene->layers.layers[1].hidden);
  EXPECT_TRUE(scene->layers.layers[1].locked);
  EXPECT_TRUE(scene->layers.layers[0].hidden);
}

TEST_F(EditLayersDlgTest, ColumnsSortByNameThenByFlagsWithNamesAsTheTieBreak) {
  scene->layers.layers[0].name = "Vrstva 10";
  for (const char* name : {"Vrstva 2", "vrstva 1", "Cesta"}) scene->layers.AddLayer(name);
  scene->layers.layers[1].hidden = true;
  scene->layers.layers[3].locked = true;
  Edit([&](EditLayersDlg& d) {
    // The dialog opens sorted by name, ignoring letter case and comparing numbers by value, so 2
    // comes before 10.
    EXPECT_EQ(Rows(d), (Strings{"Cesta", "vrstva 1", "Vrstva 2", "Vrstva 10"}));
    d.SortByColumn(1);  // the first click sorts descending: hidden first
    // Just the flag order is reversed; rows with equal flags stay in ascending name order.
    EXPECT_EQ(Rows(d), (Strings{"Vrstva 2", "Cesta", "vrstva 1", "Vrstva 10"}));
    d.SortByColumn(1);
    EXPECT_EQ(Rows(d), (Strings{"Cesta", "vrstva 1", "Vrstva 10", "Vrstva 2"}));
    d.SortByColumn(2);
    // Each column keeps its own direction, so this first click on the lock column is descending
    // again. The locked "Cesta" leads, which happens to give the opening order.
    EXPECT_EQ(Rows(d), (Strings{"Cesta", "vrstva 1", "Vrstva 2", "Vrstva 10"}));
    d.ShowAll();
    d.LockAll();
    EXPECT_TRUE(d.changed);
    // Everything is shown and locked at this point, so the loop below can pass only if both
    // opposite commands reach every layer.
    d.UnlockAll();
    d.HideAll();
    for (const Layer& layer : d.layers) EXPECT_TRUE(layer.hidden && !layer.locked);
    d.EndDialog(platform::kIdCancel);
  });
  // The signs start ascending again with every run.
  Edit([&](EditLayersDlg& d) {
    EXPECT_EQ(d.sortSign, (std::array<int, 3>{1, 1, 1}));
    d.EndDialog(platform::kIdCancel);
  });
}

TEST_F(EditLayersDlgTest, OkWithoutChangesFilesNothingAndTheCheckBoxSetsTheSettingInverted) {
  Edit([&](EditLayersDlg& d) {
    auto* check = d.Item<Checkbox>(EditLayersDlg::kCurrentOnlyId);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->IsChecked());  // the setting is off
    // Unticking the box turns `disableInactiveLayers` on. The setting is applied on OK yet files
    // no undo step and does not mark the scene as modified.
    Press(d, EditLayersDlg::kCurrentOnlyId);
    Press(d, platform::kIdOk);
  });
  EXPECT_EQ(undo.currentIndex(), -1);
  EXPECT_FALSE(scene->modified);
  EXPECT_TRUE(scene->disableInactiveLayers);
}

TEST_F(EditLayersDlgTest, APlacementIsSavedAndACorruptOneIgnored) {
  // Six bytes that are no valid placement; the dialog must ignore them and open with a usable
  // rectangle.
  profile().WriteBinary("Settings", "LayerDialog", "broken", 6);
  // Declared outside the script because the checks after both runs compare with the first width.
  platform::Rect first;
  Edit([&](EditLayersDlg& d) {
    first = d.ScreenRect();
    EXPECT_FALSE(first.IsEmpty());
    d.Move(platform::Rect::FromSize(first.left + 30, first.top + 20, first.Width() + 40,
                                    first.Height()));
    Press(d, platform::kIdOk);
  });
  const auto bytes = profile().GetBinary("Settings", "LayerDialog");
  ASSERT_TRUE(bytes.has_value());
  const auto placement = platform::WindowPlacement::FromBytes(*bytes);
  ASSERT_TRUE(placement.has_value());
  EXPECT_EQ(placement->normalRect.Width(), first.Width() + 40);
  // The second run has to open from the bytes saved by the first, 40 pixels wider than the
  // default.
  Edit([&](EditLayersDlg& d) {
    EXPECT_EQ(d.ScreenRect().Width(), first.Width() + 40);
    d.EndDialog(platform::kIdCancel);
  });
}

}  // namespace
}  // namespace caldrix
