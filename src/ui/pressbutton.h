#pragma once

#include "platform/wnd.h"

namespace caldrix {

// The press and hover tracking that the program's push button, check box and radio button
// share. Hover works by the mouse capture, without a timer: the pointer entering takes the
// capture, leaving releases it. A press keeps the capture until the release; releasing
// inside the button is a click, which the button handles (Clicked) and then posts to its
// parent as OnCommand{id, 0, button}. Dragging out of a pressed button and releasing
// outside posts nothing; a capture lost to another window returns the button to idle.
class PressButton : public platform::Wnd {
 public:
  // Makes the button, shown, with its caption.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id, std::string_view text,
              unsigned flags = kTabStop);

  bool captured = false;  // holds the capture, for hovering or while pressed
  bool held = false;      // the left button went down on it and is not yet released
  bool hot = false;       // the pointer is inside

 protected:
  // A click released inside, before the parent hears of it.
  virtual void Clicked() {}

  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;
};

}  // namespace caldrix
