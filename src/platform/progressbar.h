#pragma once

#include "platform/nativecontrol.h"

namespace caldrix::platform {

// The system's progress bar. It shows a new position at once, without animating towards
// it. Positions outside the range show as its ends.
class ProgressBar : public NativeControl {
 public:
  // Makes the bar, hidden, with the range 0 to 100 at 0. False as for Wnd::Create.
  bool Create(Wnd* parent, const Rect& rect, unsigned flags = 0, int id = 0);
  void SetRange(int minimum, int maximum);
  void SetPos(int position);
  int Pos() const;
};

}  // namespace caldrix::platform
