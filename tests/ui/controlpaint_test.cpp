/*
 * Paints families of controls in fixed states and compares each window with a stored picture, once
 * per theme. The test loads a theme, builds a Sheet of the family's size, lets the family's fill
 * function create and add its controls, then grabs the sheet and checks it against a golden file
 * named after the family and the theme index. States such as hot, held or down are written
 * straight into the controls' fields, so no mouse input is involved. The theme colours are shared
 * by the whole process, so they are put back to their defaults at the end.
 */
#include "ui/controlpaint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "ui/bitmapcombobox.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/combobox.h"
#include "ui/radiobutton.h"
#include "ui/slider.h"
#include "ui/static.h"
#include "ui/toggle.h"
#include "ui/uitheme.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Rect;

// A window in the theme's background that holds one family of controls in all its states.
class Sheet : public platform::Wnd {
 public:
  explicit Sheet(platform::Size size) {
    kit::App();
    Create(nullptr, Rect::FromSize(60, 60, size.width, size.height));
    kit::ShowActive(*this);
  }
  template <typename T>
  T& Add(std::unique_ptr<T> control) {
    // The reference is taken before the move empties `control`. It stays valid when controls_
    // grows, because the vector moves the pointers and not the controls they own.
    T& ref = *control;
    controls_.push_back(std::move(control));
    return ref;
  }
  // Marks the controls and the sheet for repainting and pumps before grabbing, so the picture
  // shows states that were set after the window first appeared.
  platform::Image Grab() {
    for (auto& control : controls_) control->Invalidate();
    Invalidate();
    kit::Pump();
    return kit::Grab(*this);
  }

 protected:
  void OnPaint(platform::Canvas& canvas) override {
    canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
  }

 private:
  // Owns the controls. Members are destroyed before the Wnd base, so the controls go while the
  // window they were created in still exists.
  std::vector<std::unique_ptr<platform::Wnd>> controls_;
};

void FillButtons(Sheet& sheet) {
  // Normal, pressed, hot, dragged out while pressed, disabled.
  const struct {
    bool held;
    bool hot;
    bool enabled;
  } states[] = {{false, false, true},
                {true, true, true},
                {false, true, true},
                {true, false, true},
                {false, false, false}};
  // Five buttons 56 wide at a step of 60 start at x = 4 and end at 300, which leaves a margin of 4
  // in the family's width of 304. A change here needs the size in the table of families changed
  // too.
  int x = 4;
  for (const auto& s : states) {
    auto button = std::make_unique<Button>();
    button->Create(&sheet, Rect::FromSize(x, 4, 56, 24), 1, "Použít");
    button->held = s.held;
    button->hot = s.hot;
    button->Enable(s.enabled);
    sheet.Add(std::move(button));
    x += 60;
  }
  // Toggles: up, down, latched down, hot, disabled down.
  x = 4;
  for (int i = 0; i < 5; ++i) {
    auto toggle = std::make_unique<Toggle>(i == 2, true);
    toggle->Create(&sheet, Rect::FromSize(x, 32, 56, 24), 2, "Přepnout");
    // The second, third and fifth toggles are down; the third alone is constructed with true as
    // its first argument.
    toggle->down = i == 1 || i == 2 || i == 4;
    toggle->hot = i == 3;
    toggle->Enable(i != 4);
    sheet.Add(std::move(toggle));
    x += 60;
  }
}

// Fills a grid with check boxes in the upper three rows and radio buttons in the lower three, one
// row per state and one column per look.
void FillGlyphs(Sheet& sheet) {
  // Each state (checked, clear, mixed) plain, hot and disabled.
  int y = 4;
  for (int state = 0; state < 3; ++state) {
    int x = 4;
    for (int look = 0; look < 3; ++look) {
      auto check = std::make_unique<Checkbox>();
      check->Create(&sheet, Rect::FromSize(x, y, 70, 18), 3, "Volba");
      check->checkState = state;
      check->hot = look == 1;
      check->Enable(look != 2);
      sheet.Add(std::move(check));
      auto radio = std::make_unique<RadioButton>();
      // The offset of 60 is three rows of 20, so the radio rows begin at y = 64, just below the
      // last check box row at y = 44.
      radio->Create(&sheet, Rect::FromSize(x, y + 60, 70, 18), 4, "Výběr");
      radio->checkState = state;
      radio->hot = look == 1;
      radio->Enable(look != 2);
      sheet.Add(std::move(radio));
      x += 74;
    }
    y += 20;
  }
}

void FillTexts(Sheet& sheet) {
  // The group box is a sibling of the texts drawn inside it, since all are created with the sheet
  // as parent. It spans y = 4 to 94 and the texts lie within that.
  auto group = std::make_unique<Groupbox>();
  group->Create(&sheet, Rect::FromSize(4, 4, 140, 90), 5, "Skupina");
  sheet.Add(std::move(group));
  auto plain = std::make_unique<Static>();
  plain->Create(&sheet, Rect::FromSize(12, 24, 124, 16), 6, "Obyčejný popis");
  sheet.Add(std::move(plain));
  auto framed = std::make_unique<Static>();
  // The look of a Static is set before Create() throughout this function; disabling comes after
  // it.
  framed->border = true;
  framed->Create(&sheet, Rect::FromSize(12, 44, 124, 18), 7, "Orámovaný");
  sheet.Add(std::move(framed));
  auto disabled = std::make_unique<Static>();
  // A text colour of its own combined with the disabled state, so the picture settles how the two
  // meet.
  disabled->textColour = 0x0000C0;
  disabled->Create(&sheet, Rect::FromSize(12, 66, 124, 16), 8, "Vypnutý");
  disabled->Enable(false);
  sheet.Add(std::move(disabled));
  // This text and the next are given 100 pixels and differ in their style: one is shortened at its
  // end, the other as a path.
  auto ellipsis = std::make_unique<Static>();
  ellipsis->Create(&sheet, Rect::FromSize(152, 8, 100, 16), 9,
                   "Velmi dlouhý popis, který se nevejde", Static::kEndEllipsis);
  sheet.Add(std::move(ellipsis));
  auto path = std::make_unique<Static>();
  path->Create(&sheet, Rect::FromSize(152, 28, 100, 16), 10,
               "C:\\Zahrady\\Projekty\\Dvůr\\návrh.oyp", Static::kPathEllipsis);
  sheet.Add(std::move(path));
  auto wrapped = std::make_unique<Static>();
  wrapped->wrap = true;
  wrapped->alignRight = true;
  wrapped->Create(&sheet, Rect::FromSize(152, 48, 100, 46), 11,
                  "Zalomený text doprava na více řádků");
  sheet.Add(std::move(wrapped));
  auto coloured = std::make_unique<Static>();
  coloured->backColour = 0xA0E0A0;
  coloured->Create(&sheet, Rect::FromSize(260, 8, 60, 16), 12, "Barva");
  sheet.Add(std::move(coloured));
}

void FillValues(Sheet& sheet) {
  auto slider = std::make_unique<Slider>();
  slider->Create(&sheet, Rect::FromSize(4, 4, 200, 24), 13, true);
  slider->SetPos(30);
  // `slider` is empty after the move, so the arrows are reached through the reference that Add()
  // returns.
  Slider& hovered = sheet.Add(std::move(slider));
  // Arrows shown, the minus one pressed.
  hovered.minusArrow().Show(true);
  hovered.plusArrow().Show(true);
  hovered.minusArrow().pressed = true;
  auto disabled = std::make_unique<Slider>();
  disabled->Create(&sheet, Rect::FromSize(4, 32, 200, 24), 14, true);
  disabled->SetPos(100);
  disabled->Enable(false);
  sheet.Add(std::move(disabled));
  auto combo = std::make_unique<ComboBox>();
  combo->Create(&sheet, Rect::FromSize(210, 4, 110, 120), 15);
  combo->SetItems({"Kámen", "Dřevo"}, 1);
  sheet.Add(std::move(combo));
  auto shown = std::make_unique<ComboBox>();
  shown->Create(&sheet, Rect::FromSize(210, 32, 110, 120), 16);
  // Selection 1 is the last item, the one whose text the display text replaces; the field should
  // read "12,5 cm" and not "Vlastní".
  shown->SetItems({"Kámen", "Vlastní"}, 1);
  shown->displayText = "12,5 cm";
  shown->Enable(false);
  sheet.Add(std::move(shown));
  platform::Image swatch(12, 8);
  swatch.Fill({255, 0, 255, 255});
  for (int x = 2; x < 10; ++x)
    for (int y = 2; y < 6; ++y) swatch.SetPixel(x, y, {30, 90, 160, 255});
  auto bitmaps = std::make_unique<BitmapComboBox>();
  bitmaps->Create(&sheet, Rect::FromSize(210, 60, 110, 120), 17);
  bitmaps->AddItem("Plná", 0, swatch);
  bitmaps->AddItem("Bez obrázku", 1, platform::Image());
  bitmaps->SetCurSel(0);
  sheet.Add(std::move(bitmaps));
}

// One row of the table below: `name` is the stem of the golden file and the trace label, `size`
// the sheet's size and `fill` the function that puts the controls on it.
struct Family {
  const char* name;
  platform::Size size;
  std::function<void(Sheet&)> fill;
};

TEST(ControlPaintTest, EachFamilyMatchesItsContactSheetInEveryTheme) {
  test::ProgramData data;
  const Family families[] = {
      {"buttons", {304, 60}, FillButtons},
      {"glyphs", {226, 124}, FillGlyphs},
      {"texts", {324, 98}, FillTexts},
      {"values", {324, 88}, FillValues},
  };
  UITheme theme;
  for (int index : {0, 1, 2}) {
    // The theme is loaded before the sheet exists, so the controls are created and painted under
    // the same colours.
    theme.Load(index, false);
    for (const Family& family : families) {
      SCOPED_TRACE(family.name);
      Sheet sheet(family.size);
      family.fill(sheet);
      // The buttons under theme 0, for example, are compared with goldens/buttons_0.png.
      kit::ExpectGolden(sheet.Grab(),
                        std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens" /
                            (std::string(family.name) + "_" + std::to_string(index) + ".png"));
    }
  }
  GetThemeColors() = ThemeColors();
}

}  // namespace
}  // namespace caldrix
