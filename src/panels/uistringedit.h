#pragma once

#include <string>

#include "panels/uicontrol.h"
#include "ui/edit.h"

namespace caldrix {

// The one-line field of a text control. A changed text is committed when the field loses
// the focus or gets Tab or Enter (which then move the focus on); an emptied field is
// reported as "\n", never as an empty text.
class UIStringEdit : public Edit, public UIControl {
 public:
  UIStringEdit(UIControl* owner, const std::string& text);
  ~UIStringEdit() override { Destroy(); }

  void Commit();
  const std::string& lastText() const { return last_; }

  // ---- UIControl -------------------------------------------------------------------------
  // A non-empty text becomes the last text and, with `notify`, is reported; an empty one
  // clears the field and reports nothing.
  void SetText(const std::string& text, bool final, bool notify) override;
  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool enable) override { platform::Wnd::Enable(enable); }
  bool IsEnabled() override { return platform::Wnd::IsEnabled(); }
  bool AcceptsFocus() override { return true; }
  void TakeFocus() override { SetFocus(); }
  UILayout CalcSize(int width) override { return {{0, 0}, {width, UnitsY(12, 8)}}; }

 protected:
  void OnKeyDown(const platform::KeyEvent& event) override;
  void OnKillFocus() override;

 private:
  std::string last_;
};

}  // namespace caldrix
