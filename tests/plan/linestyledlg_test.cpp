/*
 * Drives the line style dialog through the platform's test kit and checks the style it holds after
 * OK or Cancel. A dialog test builds the dialog from a LineStyle and a flag that says whether "No
 * Line" is offered, queues an action, and lets DoModal run it; the action reads controls, sends
 * commands and has to end the dialog itself. What it sees is copied to locals and compared once
 * DoModal has returned. The parsing of widths and of pasted texts is also tested directly, without
 * a modal loop.
 */
#include "plan/linestyledlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "panels/panelsfixture.h"
#include "plan/linewidthdlg.h"
#include "platform/clipboard.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/bitmapcombobox.h"
#include "ui/colorwindow.h"
#include "ui/combobox.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;

class LineStyleDlgTest : public PanelTest {
 protected:
  // Runs the dialog; `act` works in it and ends it. Answers what DoModal gave.
  int Run(LineStyleDlg& dialog, std::function<void(LineStyleDlg&)> act) {
    // The action is queued first because DoModal does not return until the action has ended the
    // dialog. The cast is to a reference, so a dialog of another type throws std::bad_cast.
    kit::OnNextModal([act](platform::Dialog& d) { act(dynamic_cast<LineStyleDlg&>(d)); });
    return dialog.DoModal();
  }
  // The selection is set before the change command is sent, so the dialog's handler finds the new
  // position. The index is a list position, which equals the style number only while "No Line" is
  // offered.
  static void Choose(LineStyleDlg& d, int id, int index) {
    platform::DropList* list = id == LineStyleDlg::kStyleId   ? &d.styleList()
                               : id == LineStyleDlg::kWidthId ? &d.widthList()
                                                              : d.Item<ComboBox>(id);
    ASSERT_NE(list, nullptr);
    list->SetCurSel(index);
    d.SendCommand(id, platform::DropList::kSelChange);
  }
  static bool Enabled(LineStyleDlg& d, int id) {
    if (id == LineStyleDlg::kWidthId) return d.widthList().IsEnabled();
    if (id == LineStyleDlg::kColorId) return d.swatch().IsEnabled();
    return d.ItemWnd(id)->IsEnabled();
  }
};

TEST_F(LineStyleDlgTest, NoLineDisablesTheLineControlsUntilAPatternIsChosen) {
  // The initialiser gives style, width, corner, offset and colour in that order; true puts "No
  // Line", style 0, at the head of the list.
  LineStyleDlg dialog(LineStyle{0, 1.0f, 1, 0, 0xFF0000FFu}, true);
  std::vector<bool> before, after;
  int items = 0, shown = -1;
  const int ids[] = {LineStyleDlg::kWidthId, LineStyleDlg::kCornerId, LineStyleDlg::kOffsetId,
                     LineStyleDlg::kColorId};
  const int result = Run(dialog, [&](LineStyleDlg& d) {
    items = d.styleList().Count();
    shown = d.styleList().CurSel();
    for (int id : ids) before.push_back(Enabled(d, id));
    Choose(d, LineStyleDlg::kStyleId, 3);  // dash
    for (int id : ids) after.push_back(Enabled(d, id));
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(result, platform::kIdOk);
  EXPECT_EQ(items, 6);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(before, std::vector<bool>(4, false));
  EXPECT_EQ(after, std::vector<bool>(4, true));
  EXPECT_EQ(dialog.style, (LineStyle{3, 1.0f, 1, 0, 0xFF0000FFu}));
}

TEST_F(LineStyleDlgTest, WithoutNoLineTheListHoldsFivePatterns) {
  LineStyleDlg dialog(LineStyle{3, 1.0f, 2, 1, 0xFF00FF00u}, false);
  int items = 0, shown = -1, corner = -1, offset = -1;
  uint32_t swatch = 0;
  Run(dialog, [&](LineStyleDlg& d) {
    items = d.styleList().Count();
    shown = d.styleList().CurSel();
    corner = d.Item<ComboBox>(LineStyleDlg::kCornerId)->CurSel();
    offset = d.Item<ComboBox>(LineStyleDlg::kOffsetId)->CurSel();
    swatch = d.swatch().colour;
    // The first item is the solid line, style 1.
    Choose(d, LineStyleDlg::kStyleId, 0);
    Choose(d, LineStyleDlg::kCornerId, 0);
    Choose(d, LineStyleDlg::kOffsetId, 2);
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(items, 5);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(corner, 2);
  EXPECT_EQ(offset, 1);
  // The swatch drops the alpha byte: 0xFF00FF00 shows as 0x00FF00, while the style keeps all four
  // bytes.
  EXPECT_EQ(swatch, 0x00FF00u);
  EXPECT_EQ(dialog.style, (LineStyle{1, 1.0f, 0, 2, 0xFF00FF00u}));
}

TEST_F(LineStyleDlgTest, WidthsSelectTheirPresetOrShowACustomValue) {
  struct Case {
    bool metric;
    float width;
    int selected;
    bool custom;  // the field shows the width in place of "Custom Width..."
  };
  // Widths are in inches whatever the units: 2 cm is 2 / 2.54 = 0.787402. A width that matches no
  // preset of the current units selects the item at kPresetCount, and -1 selects nothing and
  // leaves the field empty.
  const Case cases[] = {
      {true, 0.787402f, 1, false},  // 2 cm
      {false, 4.0f, 3, false},
      {false, 3.0f, LineStyleDlg::kPresetCount, true},
      {true, 1.0f, LineStyleDlg::kPresetCount, true},  // an imperial preset in metric units
      {false, -1.0f, -1, false},                       // widths differ among the objects
  };
  for (const Case& c : cases) {
    UnitSettings units;
    units.metric = c.metric;
    // The units are set before the dialog is built, since they decide which presets a width is
    // compared with.
    SetUnitSettings(units);
    LineStyleDlg dialog(LineStyle{1, c.width, 1, 0, 0xFF000000u}, false);
    int selected = -2;
    std::string field;
    Run(dialog, [&](LineStyleDlg& d) {
      selected = d.widthList().CurSel();
      field = d.widthList().displayText;
      d.SendCommand(platform::kIdCancel);
    });
    EXPECT_EQ(selected, c.selected) << c.width;
    EXPECT_EQ(!field.empty(), c.custom) << c.width;
    EXPECT_EQ(dialog.style.width, c.width) << "Cancel keeps the style";
  }
}

TEST_F(LineStyleDlgTest, PresetsAndTheCustomWidthDialogSetTheWidth) {
  UnitSettings units;
  units.metric = false;
  SetUnitSettings(units);
  LineStyleDlg dialog(LineStyle{1, 1.0f, 1, 0, 0xFF000000u}, false);
  std::string customField;
  int afterCustom = -1;
  float afterPreset = 0.0f;
  Run(dialog, [&](LineStyleDlg& d) {
    Choose(d, LineStyleDlg::kWidthId, 5);
    // Read while the dialog is still open: a preset reaches the style at once, without waiting for
    // OK.
    afterPreset = d.style.width;
    // Choosing the custom item opens a second modal dialog from within Choose, so its action has
    // to be queued beforehand.
    kit::OnNextModal([&](platform::Dialog& w) {
      auto* edit = w.Item<platform::EditBox>(LineWidthDlg::kEditId);
      ASSERT_NE(edit, nullptr);
      customField = edit->Text();
      // A bare 100 means feet, 100 * 12 = 1200 inches, which is cut to the limit of 72.
      edit->SetText("100");
      w.SendCommand(platform::kIdOk);
    });
    Choose(d, LineStyleDlg::kWidthId, LineStyleDlg::kPresetCount);
    afterCustom = d.widthList().CurSel();
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(afterPreset, 12.0f);
  EXPECT_FALSE(customField.empty()) << "the custom field starts at the current width";
  EXPECT_EQ(dialog.style.width, 72.0f) << "custom widths stop at 72 inches";
  EXPECT_EQ(afterCustom, LineStyleDlg::kPresetCount);
}

TEST_F(LineStyleDlgTest, CustomWidthTextsAreClamped) {
  UnitSettings units;
  units.metric = false;
  SetUnitSettings(units);
  // A bare number reads as feet; a comma is the decimal point.
  const std::pair<const char*, float> cases[] = {
      {"100", 72.0f}, {"abc", 0.1f}, {"", 0.1f},     {"3\"", 3.0f},
      {"6 in", 6.0f}, {"-5", 0.1f},  {"2'", 24.0f}, {"0,5\"", 0.5f}};
  // Results stay within 0.1 to 72 inches: 2' is 2 * 12 = 24, 100 feet is cut to 72, and a
  // negative, empty or unreadable text gives 0.1.
  for (const auto& [text, width] : cases)
    EXPECT_FLOAT_EQ(LineWidthDlg::ReadWidth(text), width) << text;
}

TEST_F(LineStyleDlgTest, MixedFieldsShowNoChoiceAndGoBackUnchanged) {
  // -1 marks a style, width, corner or offset on which the objects differ, and 0 does so for the
  // colour.
  const LineStyle mixed{-1, -1.0f, -1, -1, 0u};
  LineStyleDlg dialog(mixed, true);
  int style = 0, width = 0, corner = 0, offset = 0;
  Run(dialog, [&](LineStyleDlg& d) {
    style = d.styleList().CurSel();
    width = d.widthList().CurSel();
    corner = d.Item<ComboBox>(LineStyleDlg::kCornerId)->CurSel();
    offset = d.Item<ComboBox>(LineStyleDlg::kOffsetId)->CurSel();
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(style, -1);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(corner, -1);
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(dialog.style, mixed);
  // The text the row reports leaves those fields of each object as they are.
  LineStyle object{2, 3.0f, 2, 1, 0xFF123456u};
  EXPECT_TRUE(LineStyleFromText(object, LineStyleToText(dialog.style)));
  EXPECT_EQ(object, (LineStyle{2, 3.0f, 2, 1, 0xFF123456u}));
}

TEST_F(LineStyleDlgTest, ACopiedStylePastesIntoAnotherDialog) {
  LineStyleDlg source(LineStyle{0, 6.123456f, 2, 2, 0xFF102030u}, true);
  bool copied = false;
  Run(source, [&](LineStyleDlg& d) {
    d.SendCommand(LineStyleDlg::kCopyId);
    // Paste being enabled is the sign that the copy reached the clipboard; without it the second
    // half is skipped.
    copied = d.ItemWnd(LineStyleDlg::kPasteId)->IsEnabled();
    d.SendCommand(platform::kIdCancel);
  });
  if (!copied) GTEST_SKIP() << "no clipboard on this platform";
  LineStyleDlg target(LineStyle{3, 1.0f, 0, 0, 0xFF000000u}, false);
  int shownStyle = -1, shownOffset = -1;
  Run(target, [&](LineStyleDlg& d) {
    d.SendCommand(LineStyleDlg::kPasteId);
    shownStyle = d.styleList().CurSel();
    shownOffset = d.Item<ComboBox>(LineStyleDlg::kOffsetId)->CurSel();
    d.SendCommand(platform::kIdOk);
  });
  // Style 0 is not offered here: it becomes the solid line. The width keeps four decimals.
  EXPECT_EQ(target.style, (LineStyle{1, 6.1235f, 2, 2, 0xFF102030u}));
  EXPECT_EQ(shownStyle, 0);
  EXPECT_EQ(shownOffset, 2);
  // A text that is no line style changes nothing.
  EXPECT_FALSE(target.PasteText("nonsense"));
  EXPECT_EQ(target.style.style, 1);
}

// A foreign clipboard text changes only the fields that read as a line style's.
TEST_F(LineStyleDlgTest, PastedForeignTextsChangeOnlyTheirValidFields) {
  const LineStyle start{3, 2.0f, 1, 1, 0xFF102030u};
  struct PasteCase {
    const char* text;
    bool read;
    LineStyle expected;
  };
  // The text order is style, width, corner, colour, offset. Each field is judged alone: 9 and abc
  // keep the old style and width, while 0.01 and 1e9 are pulled to 0.1 and 72. A bare colour has
  // its red and blue bytes swapped and one after C is taken as it stands, so 255 (0x0000FF) and
  // C16711680 (0xFF0000) both give 0xFFFF0000. With only four fields the offset becomes 0 instead
  // of staying 1.
  const PasteCase cases[] = {
      {"hello, world", false, start},
      {"1,2,3,4,5,6", false, start},
      {"9,abc,2,C0,7", true, {3, 2.0f, 2, 1, 0xFF102030u}},
      {"0,0.01,-1,255,2", true, {1, 0.1f, 1, 2, 0xFFFF0000u}},  // no "No Line" here
      {"4, 1e9 ,1,C16711680", true, {4, 72.0f, 1, 0, 0xFFFF0000u}},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.text);
    LineStyleDlg dialog(start, false);
    EXPECT_EQ(dialog.PasteText(c.text), c.read);
    EXPECT_EQ(dialog.style, c.expected);
  }
}

TEST_F(LineStyleDlgTest, TheSwatchTakesThePickedColourOpaque) {
  LineStyleDlg dialog(LineStyle{1, 1.0f, 1, 0, 0xFF000000u}, false);
  kit::Script script;
  // The components pack with the first in the lowest byte: 10, 20, 30 are 0x0A, 0x14, 0x1E, giving
  // 0x1E140A. The picked alpha of 0 is replaced by 0xFF in the style.
  script.Color(platform::Color{10, 20, 30, 0});
  uint32_t swatch = 0;
  Run(dialog, [&](LineStyleDlg& d) {
    d.SendCommand(LineStyleDlg::kColorId);
    swatch = d.swatch().colour;
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(dialog.style.color, 0xFF1E140Au);
  EXPECT_EQ(swatch, 0x1E140Au);
}

}  // namespace
}  // namespace caldrix::test
