#pragma once

#include "platform/wnd.h"

namespace caldrix::platform {

// A frameless window above all others that never takes the activation or the keyboard
// focus (tool tips, the program's small pop-up pictures). It belongs to its owner and ends
// with it.
class PopupWnd : public Wnd {
 public:
  // At `screenRect`; `owner` may be null. Hidden until shown. False, with one log line, as
  // for Wnd::Create.
  bool Create(Wnd* owner, const Rect& screenRect, unsigned flags = 0, int id = 0);
};

}  // namespace caldrix::platform
