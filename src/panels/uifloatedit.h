#pragma once

#include <string>

#include "panels/uicontrol.h"
#include "ui/edit.h"

namespace caldrix {

// The number box of a number control: it holds the value in internal units (inches,
// degrees ...) and shows it formatted in the user's units. Its value text is "%f" of the
// value, or empty while it shows no value. A typed text is read in the user's units and
// clamped when the box loses the focus or gets Tab or Enter (which then move the focus on).
class UIFloatEdit : public Edit, public UIControl {
 public:
  UIFloatEdit(UIControl* owner, int unitKind, float minimum, float maximum, int decimals);
  ~UIFloatEdit() override { Destroy(); }

  // Reads a typed text: unchanged, nothing happens; otherwise its value, clamped, is shown
  // and reported as final.
  void Commit();

  float value() const { return value_; }
  const std::string& shownText() const { return shown_; }

  // ---- UIControl -------------------------------------------------------------------------
  // An empty text clears the box and reports nothing; otherwise the number of the text
  // (0 when there is none), clamped, is shown formatted and, with `notify`, reported.
  void SetText(const std::string& text, bool final, bool notify) override;
  std::string GetText() override;
  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool enable) override { platform::Wnd::Enable(enable); }
  bool IsEnabled() override { return platform::Wnd::IsEnabled(); }
  bool AcceptsFocus() override { return true; }
  void TakeFocus() override { SetFocus(); }
  UILayout CalcSize(int width) override;

 protected:
  void OnKeyDown(const platform::KeyEvent& event) override;
  void OnKillFocus() override;

 private:
  float Clamp(float value) const;

  int unitKind_;
  std::string shown_;
  float value_ = 0;
  float minimum_;
  float maximum_;
  int decimals_;
};

}  // namespace caldrix
