#pragma once

#include <string>

#include "panels/rangewindow.h"
#include "panels/uicontrol.h"

namespace caldrix {

// The preview strip of a range row: a click opens the range dialog, which the design follows
// live while it is open; a right click flattens the range at its value. It reports as the
// range row's inner control (id 100).
class UIRangeEdit : public RangeWindow, public UIControl {
 public:
  UIRangeEdit(UIControl* owner, const std::string& value, int unitKind, int decimals,
              std::string caption);
  ~UIRangeEdit() override { Destroy(); }

  // ---- UIControl -------------------------------------------------------------------------
  // A non-empty text becomes the range (a single number: a flat range at it) and, with
  // `notify`, is reported.
  void SetText(const std::string& text, bool final, bool notify) override;
  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool enable) override { platform::Wnd::Enable(enable); }
  bool IsEnabled() override { return platform::Wnd::IsEnabled(); }
  UILayout CalcSize(int width) override { return {{0, 0}, {width, UnitsY(12, 8)}}; }

  // Opens the range dialog (modal) once the press is over; OK reports the edited range as
  // final.
  void OnLButtonDown() override;
  void OpenDialog();
  // Reports the range's value field, which flattens it.
  void OnRButtonDown() override;

 private:
  std::string caption_;
};

}  // namespace caldrix
