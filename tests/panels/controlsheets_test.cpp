// Pictures of the property controls in their states, in each theme.

#include <gtest/gtest.h>

#include "foundation/curves/range.h"
#include "panels/uibutton.h"
#include "panels/uicheckbox.h"
#include "panels/uicolor.h"
#include "panels/uicornertype.h"
#include "panels/uicurvecmds.h"
#include "panels/uifontstyle.h"
#include "panels/uilinestyle.h"
#include "panels/uilistbox.h"
#include "panels/uirange.h"
#include "panels/uiseason.h"
#include "panels/uitextalign.h"
#include "panels/uitime.h"
#include "panels/uitoggle.h"
#include "panels/uitricheck.h"
#include "ui/uifont.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

// The sheet as the controls' owner: their windows go into it.
class SheetOwner : public UIControl {
 public:
  // Keeps a reference to the sheet, so an owner can be used only while its sheet is alive.
  explicit SheetOwner(test::Sheet& sheet) : UIControl(0, nullptr, -1), sheet_(sheet) {}
  platform::Wnd* GetWnd() override { return &sheet_; }
  platform::Wnd* GetParentWnd() override { return &sheet_; }
  void Enable(bool) override {}
  bool IsEnabled() override { return true; }
  // The owner asks for no height of its own.
  UILayout CalcSize(int width) override { return {{0, 0}, {width, 0}}; }

 private:
  test::Sheet& sheet_;
};

// Adds `control` to the sheet in the next row of the column at `x`.
template <typename T>
T& Place(test::Sheet& sheet, std::unique_ptr<T> control, int x, int& y, bool enabled = true) {
  // Both columns use this width: one runs from 4 to 234 and the other from 250 to 480, inside the
  // sheet's 490. Each call moves `y` on by the control's height plus a gap of 4, so the order of
  // the calls is the order of the rows.
  const int width = 230;
  const UILayout layout = control->CalcSize(width);
  // The qualified name calls the window's own Move, even where T declares another of that name.
  control->platform::Wnd::Move(
      platform::Rect::FromSize(x + layout.offset.x, y, layout.size.width, layout.size.height));
  if (!enabled) control->Enable(false);
  y += layout.size.height + 4;
  // The sheet takes the control over, so from here on it may be reached only through the returned
  // reference.
  return sheet.Add(std::move(control));
}

TEST(ControlSheetsTest, PropertyControlsMatchTheirSheetInEveryTheme) {
  ResetUIFont();
  // The controls get a raw pointer to their owner, so the owners are kept outside the callback and
  // outlive it. Being held by pointer, they stay at the same address when the vector grows.
  std::vector<std::unique_ptr<SheetOwner>> owners;
  test::ExpectContactSheets("propertycontrols", {490, 330}, [&](test::Sheet& sheet) {
    owners.push_back(std::make_unique<SheetOwner>(sheet));
    UIControl* owner = owners.back().get();
    int y = 4;
    Place(sheet, std::make_unique<UIButton>(owner, 1, "Obnovit", -100, 1), 4, y);
    Place(sheet, std::make_unique<UIButton>(owner, 2, "Obnovit", -100, 1), 4, y, false);
    // "1" is checked, "0" is unchecked and the empty text is the mixed state of several differing
    // values.
    Place(sheet, std::make_unique<UICheckbox>(owner, 3, "1", "Zaškrtnuto"), 4, y);
    Place(sheet, std::make_unique<UICheckbox>(owner, 4, "0", "Prázdné"), 4, y);
    Place(sheet, std::make_unique<UICheckbox>(owner, 5, "", "Různé"), 4, y);
    Place(sheet, std::make_unique<UICheckbox>(owner, 6, "1", "Zakázané"), 4, y, false);
    Place(sheet, std::make_unique<UIColor>(owner, 7, 0xFF3060C0u, "Barva"), 4, y);
    Place(sheet, std::make_unique<UILineStyle>(owner, 8, false, "Styl čáry...", -100, 1), 4, y);
    Place(sheet,
          std::make_unique<UIListBox>(owner, 9, "1", "Tvar",
                                      std::vector<std::string>{"Kruh", "Čtverec"}),
          4, y);
    Place(sheet, std::make_unique<UITime>(owner, 10, "13.5", "Čas"), 4, y);
    Place(sheet, std::make_unique<UITime>(owner, 11, "13", "Čas"), 4, y, false);
    // Back to the top for the second column, at x 250.
    y = 4;
    Place(sheet, std::make_unique<UICornerType>(owner, 12, "2", "Rohy"), 250, y);
    Place(sheet, std::make_unique<UIFontStyle>(owner, 13, "2121", "Styl"), 250, y);
    Place(sheet, std::make_unique<UISeason>(owner, 14, "5", "Období", false), 250, y);
    Place(sheet, std::make_unique<UITextAlign>(owner, 15, "1", "Zarovnání"), 250, y, false);
    Place(sheet,
          std::make_unique<UITriCheck>(owner, 16, "5", "Strany",
                                       std::array<std::string, 3>{"A", "B", "C"}),
          250, y);
    // The state is set before the call, because `down` is empty once it has been moved into Place.
    auto down = std::make_unique<UIToggle>(owner, 17, "Editace bodů", -100, 1);
    down->SetState(1);
    Place(sheet, std::move(down), 250, y);
    Place(sheet, std::make_unique<UICurveCmds>(owner, 18), 250, y);
    // The same limits serve three controls: one with the single value 3.5, and two with the text
    // of a curve from 2 to 8 with a variance of 3, the second of them disabled.
    const UIRange::Limits limits = UIRange::ParseLimits("0,1,0,10,Velikost");
    Place(sheet, std::make_unique<UIRange>(owner, 19, "3.5", limits), 250, y);
    Range curve;
    curve.minimum = 0;
    curve.maximum = 10;
    curve.SetStartValue(2);
    curve.SetEndValue(8);
    curve.variance = 3;
    Place(sheet, std::make_unique<UIRange>(owner, 20, curve.ToString(), limits), 250, y);
    Place(sheet, std::make_unique<UIRange>(owner, 21, curve.ToString(), limits), 250, y, false);
  });
}

}  // namespace
}  // namespace caldrix
