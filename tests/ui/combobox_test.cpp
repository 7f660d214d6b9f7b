#include "ui/combobox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/fontlist.h"
#include "platform/screen.h"
#include "platform/testing/testkit.h"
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
    combo.SetCurSel(c.selection);
    EXPECT_EQ(combo.FieldText(), c.shown) << c.selection;
  }
  combo.displayText.clear();
  EXPECT_EQ(combo.FieldText(), "Vlastní");
}

TEST(ComboBoxTest, TheWheelOverAClosedListChangesNothing) {
  test::ControlHost host;
  ComboBox combo;
  ASSERT_TRUE(combo.Create(&host, {10, 10, 150, 200}, 4));
  combo.SetItems({"a", "b", "c"}, 1);
  for (int delta : {120, -120, -360}) kit::Wheel(combo, {20, 8}, delta);
  EXPECT_EQ(combo.CurSel(), 1);
  EXPECT_TRUE(host.Take().empty());
}

TEST(ComboBoxTest, AListThatWouldEndBelowTheWorkAreaOpensShiftedUp) {
  kit::App();
  const platform::Rect area = platform::WorkAreaAt({0, 0});
  ASSERT_FALSE(area.IsEmpty());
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
  EXPECT_EQ(fonts.ItemData(fonts.CurSel()), static_cast<int>(names.size()) - 1);
  for (const char* missing : {"", "Není Nainstalováno", "liberation sans "}) {
    fonts.SelectFont(missing);
    EXPECT_EQ(fonts.CurSel(), -1) << missing;
    EXPECT_EQ(fonts.GetSelectedText(), "");
  }
}

}  // namespace
}  // namespace caldrix
