#pragma once

#include "ui/controltip.h"
#include "ui/pressbutton.h"

namespace caldrix {

// The program's check box: a glyph in theme colours and the caption to its right.
class Checkbox : public PressButton {
 public:
  // 0 checked, 1 clear, 2 mixed (the system's order differs). A click makes a mixed or
  // checked box clear and a clear one checked. Owners may set it and repaint.
  int checkState = 1;
  int helpTopic = 0;
  ControlTip toolTip{*this, [](platform::Wnd& w) { static_cast<Checkbox&>(w).OnHelpLink(); }};

  // As Button::SetToolTipById.
  void SetToolTipById(int id) { toolTip.SetById(id, helpTopic); }

  // The value a dialog exchanges with it: checked or not.
  bool IsChecked() const { return checkState == 0; }
  void SetChecked(bool checked);

  virtual void OnHelpLink();

 protected:
  void Clicked() override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnPaint(platform::Canvas& canvas) override;
};

// The glyph square of a check box or radio button `height` pixels high: DpiScale(13) wide
// and high, at the left edge, vertically centred.
platform::Rect GlyphSquare(int height);

}  // namespace caldrix
