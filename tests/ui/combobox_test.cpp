/*
 * Tests the combo box family with live controls in small windows: what the closed field shows,
 * what the wheel does, where the list drops and how a font list selects by name. The behaviour
 * tests create a combo in a ControlHost, fill it, act on it and read its state back. FillCombos
 * instead lays out combos in chosen states on a sheet, and the last test passes it on to be
 * compared as pictures. Each control is created with its parent before it is filled or changed.
 */
#include "ui/combobox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/fontlist.h"
#include "platform/screen.h"
#include "platform/testing/testkit.h"
#include "ui/bitmapcombobox.h"
#include "ui/fontcombobox.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

TEST(ComboBoxTest, TheDisplayTextStandsForTheLastItemAndForNoSelection) {
  test::ControlHost host;
  ComboBox combo;
  ASSERT_TRUE(combo.Create(&host, {10, 10, 150, 200}, 4));
  combo.SetItems({"Jedna", "Dva", "Vlastní"}, -1);
  combo.displayText = "12,5 cm";
  const struct {
    int selection;
    const char* shown;
  } cases[] = {{-1, "12,5 cm"}, {0, "Jedna"}, {1, "Dva"}, {2, "12,5 cm"}};
  for (const auto& c : cases) {
    // Index 2 is the last of three items, so its own text gives way to the display text, just as
    // with no selection (-1).
    combo.SetCurSel(c.selection);
    EXPECT_EQ(combo.FieldText(), c.shown) << c.selection;
  }
  // Item 2 is still selected, so an empty display text must bring back the item's own text.
  combo.displayText.clear();
  EXPECT_EQ(combo.FieldText(), "Vlastní");
}

TEST(ComboBoxTest, TheWheelOverAClosedListChangesNothing) {
  test::ControlHost host;
  ComboBox combo;
  ASSERT_TRUE(combo.Create(&host, {10, 10, 150, 200}, 4));
  // Starting on the middle item leaves room both ways, so a step up or down would show in
  // CurSel().
  combo.SetItems({"a", "b", "c"}, 1);
  for (int delta : {120, -120, -360}) kit::Wheel(combo, {20, 8}, delta);
  EXPECT_EQ(combo.CurSel(), 1);
  EXPECT_TRUE(host.Take().empty());
}

TEST(ComboBoxTest, AListThatWouldEndBelowTheWorkAreaOpensShiftedUp) {
  kit::App();
  const platform::Rect area = platform::WorkAreaAt({0, 0});
  ASSERT_FALSE(area.IsEmpty());
  // The host ends 20 pixels above the bottom of the work area and is 60 high, so less than 80
  // pixels remain below the combo for twelve rows.
  test::ControlHost host({area.left + 20, area.bottom - 80, area.left + 320, area.bottom - 20});
  ComboBox combo;
  ASSERT_TRUE(combo.Create(&host, {10, 10, 150, 300}, 4));
  std::vector<std::string> items;
  for (int i = 0; i < 12; ++i) items.push_back("Položka " + std::to_string(i));
  combo.SetItems(items, 0);
  combo.ShowDropDown(true);
  kit::Pump();
  const platform::Rect dropped = combo.DroppedRect();
  ASSERT_FALSE(dropped.IsEmpty());
  EXPECT_LE(dropped.bottom, area.bottom);
  // Rules out a list that meets the limit above merely by being cut down to the room below the
  // field.
  EXPECT_GT(dropped.Height(), 4 * ComboBox::RowHeight());
  combo.ShowDropDown(false);
}

TEST(ComboBoxTest, AFontListSelectsOnlyAnInstalledNameGivenExactly) {
  kit::App();
  BuildInstalledFontList();
  const std::vector<std::string>& names = GetFontList().names();
  ASSERT_FALSE(names.empty());
  test::ControlHost host;
  FontComboBox fonts;
  ASSERT_TRUE(fonts.Create(&host, {10, 10, 200, 300}, 4446));
  EXPECT_EQ(fonts.Count(), static_cast<int>(names.size()));
  EXPECT_GT(FontComboBox::SharedWidestName(), 0);
  fonts.SelectFont(names.back());
  EXPECT_EQ(fonts.GetSelectedText(), names.back());
  // The item data is the index into the font list's names, so the last of n names carries n - 1.
  EXPECT_EQ(fonts.ItemData(fonts.CurSel()), static_cast<int>(names.size()) - 1);
  // An installed name is selected when the loop starts, so the first miss has to clear the
  // selection. The last string is lower case with a trailing blank, which must not be trimmed into
  // a match.
  for (const char* missing : {"", "Není Nainstalováno", "liberation sans "}) {
    fonts.SelectFont(missing);
    EXPECT_EQ(fonts.CurSel(), -1) << missing;
    EXPECT_EQ(fonts.GetSelectedText(), "");
  }
}

// A closed list, a disabled one showing its display text, and a picture list whose second
// item has no picture.
void FillCombos(test::Sheet& sheet) {
  using platform::Rect;
  auto combo = std::make_unique<ComboBox>();
  combo->Create(&sheet, Rect::FromSize(4, 4, 110, 120), 15);
  combo->SetItems({"Kámen", "Dřevo"}, 1);
  sheet.Add(std::move(combo));
  auto shown = std::make_unique<ComboBox>();
  shown->Create(&sheet, Rect::FromSize(4, 32, 110, 120), 16);
  shown->SetItems({"Kámen", "Vlastní"}, 1);
  shown->displayText = "12,5 cm";
  shown->Enable(false);
  sheet.Add(std::move(shown));
  platform::Image swatch(12, 8);
  swatch.Fill({255, 0, 255, 255});
  // Columns 2 to 9 of 12 and rows 2 to 5 of 8 are painted over, which leaves a rim two pixels wide
  // in the first colour.
  for (int x = 2; x < 10; ++x)
    for (int y = 2; y < 6; ++y) swatch.SetPixel(x, y, {30, 90, 160, 255});
  // The same list twice, at y = 4 and y = 32: first with the picture item selected, then with the
  // one that has an empty image.
  for (int selected : {0, 1}) {
    auto bitmaps = std::make_unique<BitmapComboBox>();
    bitmaps->Create(&sheet, Rect::FromSize(120, 4 + 28 * selected, 110, 120), 17);
    bitmaps->AddItem("Plná", 0, swatch);
    bitmaps->AddItem("Bez obrázku", 1, platform::Image());
    bitmaps->SetCurSel(selected);
    sheet.Add(std::move(bitmaps));
  }
}

TEST(ComboBoxTest, CombosMatchTheirContactSheetInEveryTheme) {
  test::ExpectContactSheets("combos", {234, 60}, FillCombos);
}

}  // namespace
}  // namespace caldrix
