#pragma once

#include "ui/pressbutton.h"

namespace caldrix {

// The program's push button: the theme's button face in five states with a caption, or an
// icon of the small icon strip in place of the caption.
class Button : public PressButton {
 public:
  int iconIndex = -1;  // small-strip slot shown instead of the caption; -1 for none
  int helpTopic = 0;   // help topic its tip's help link opens; 0 for none

  // The caption's width as the button draws it, with the margins: owners size buttons to
  // their text with it.
  int CalcTextWidth() const;

  // The help link of the button's tool tip: opens `helpTopic` when it is set.
  virtual void OnHelpLink();

 protected:
  void OnPaint(platform::Canvas& canvas) override;
};

}  // namespace caldrix
