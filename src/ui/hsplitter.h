#pragma once

#include <memory>

#include "platform/cursor.h"
#include "platform/wnd.h"

namespace caldrix {

class Bitmap;

// A horizontal bar dragged up and down to share a window's height between two panes. It
// moves nothing itself: it sends its parent OnCommand{id, 0} with the wanted position, a y
// coordinate of the parent's client area, during the drag and at its end; the parent reads
// `position` and lays its panes out.
class HSplitter : public platform::Wnd {
 public:
  static constexpr int kControlId = 100;
  // Within this many pixels of `snapPosition` the bar reports the snap position.
  static constexpr int kSnapDistance = 16;

  HSplitter();
  ~HSplitter() override;

  // Makes the bar, hidden, as a child of `owner` at (0, 0, 1, 1); the owner places and shows
  // it and sets the range and snap position.
  bool Create(platform::Wnd* owner);

  bool dragging = false;
  platform::Point pressPoint;  // client coordinates
  int grabOffset = 0;          // client height less the press point's y
  int position = 0;
  int minimum = 0;
  int maximum = 0;
  int snapPosition = 0;
  std::unique_ptr<Bitmap> grip;
  // The up-and-down cursor over the bar (the arrow when its file is missing).
  platform::Cursor cursor;

 protected:
  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;
  void OnPaint(platform::Canvas& canvas) override;
  bool OnSetCursor() override;

 private:
  int ToParentY(int clientY) const;
  void EndDrag();
  void Report();
};

}  // namespace caldrix
