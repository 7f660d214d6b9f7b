#pragma once

#include "platform/wnd.h"

namespace caldrix::platform {

class Font;

// The base of the toolkit's native controls (EditBox, DropList, ListView, ProgressBar,
// ScrollBar): windows that the system's widgets draw and that tell their parent what the
// user did.
class NativeControl : public Wnd {
 public:
  // The font the control draws its text in, once its window exists (dialogs give theirs
  // to their controls).
  void SetFont(const Font& font);

 protected:
  // Sends OnCommand{id(), code, this} to the parent now.
  void NotifyParent(int code);
  // Sends OnNotify{id(), code, this, data} to the parent now.
  void NotifyParent(int code, void* data);
};

}  // namespace caldrix::platform
