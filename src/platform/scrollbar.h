#pragma once

#include "platform/nativecontrol.h"

namespace caldrix::platform {

// The system's scroll bar. It never moves by itself: what the user does reaches the parent
// as OnScroll (the code below, and the position the thumb would take), and the parent sets
// the position it wants with SetPos. The wheel goes on to the parent.
class ScrollBar : public NativeControl {
 public:
  // ScrollEvent::code of a scroll bar.
  enum Code : int {
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbPosition = 4,  // the thumb was let go at `position`
    kThumbTrack = 5,     // the thumb is being dragged to `position`
    kTop = 6,
    kBottom = 7,
    kEndScroll = 8,  // after the thumb was let go
  };

  // Makes the bar, hidden, vertical or horizontal, with the range 0 to 100 and a page of
  // 10. False as for Wnd::Create.
  bool Create(Wnd* parent, const Rect& rect, unsigned flags = 0, int id = 0, bool vertical = true);
  bool IsVertical() const;
  // The positions the thumb can take, and the page: the part shown, which sizes the thumb
  // and is the step of a page.
  void SetRange(int minimum, int maximum);
  void SetPage(int page);
  // Brought into the range.
  void SetPos(int position);
  int Pos() const;
};

}  // namespace caldrix::platform
