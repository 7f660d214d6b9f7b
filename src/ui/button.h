#pragma once

#include <cstdint>
#include <string_view>

#include "ui/controltip.h"
#include "ui/pressbutton.h"

namespace caldrix {

namespace platform {
class Canvas;
}

// The theme's button face over the rectangle in state 0 (normal), 1 (pressed), 2 (hot), 3
// (latched down) or 4 (disabled), on "BackColor", with the caption centred in `textColor`
// (0x00BBGGRR). Nothing but the background before a theme is loaded.
void DrawButtonFace(platform::Canvas& canvas, const platform::Rect& rect, std::string_view caption,
                    int state, uint32_t textColor);

// The program's push button: the theme's button face in five states with a caption, or an
// icon of the small icon strip in place of the caption.
class Button : public PressButton {
 public:
  int iconIndex = -1;  // small-strip slot shown instead of the caption; -1 for none
  int helpTopic = 0;   // help topic its tip's help link opens; 0 for none
  ControlTip toolTip{*this, [](platform::Wnd& w) { static_cast<Button&>(w).OnHelpLink(); }};

  // The tip of the tool-tip table's entry `id`; `helpTopic` becomes its topic (0 and no tip
  // for an id the table lacks).
  void SetToolTipById(int id) { toolTip.SetById(id, helpTopic); }

  // The caption's width as the button draws it (with its caption icon), with the margins: owners
  // size buttons to their text with it.
  int CalcTextWidth() const;

  // The help link of the button's tool tip: opens `helpTopic` when it is set.
  virtual void OnHelpLink();

 protected:
  void OnMouse(const platform::MouseEvent& event) override;
  void OnPaint(platform::Canvas& canvas) override;
};

}  // namespace caldrix
