#pragma once

#include <memory>

#include "platform/geometry.h"

namespace caldrix::platform {

class Image;

// A mouse cursor: one of the system's shapes or a picture of the program's own. Copies share
// the picture.
class Cursor {
 public:
  enum class Shape { kArrow, kHand, kWait };

  Cursor();  // the arrow
  explicit Cursor(Shape shape);
  // A cursor from a picture (alpha is kept) with its hot spot. An empty image or a hot spot
  // outside it gives a null cursor and one log line; a null cursor shows as the arrow.
  static Cursor FromImage(const Image& image, Point hotSpot);
  // No cursor: shows as the arrow, and IsNull says so.
  static Cursor Null();
  ~Cursor();
  Cursor(const Cursor& other);
  Cursor& operator=(const Cursor& other);

  bool IsNull() const;
  // A picture cursor's size and hot spot; both zero for the system's shapes and null ones.
  Size PictureSize() const;
  Point HotSpot() const;

 private:
  friend struct CursorAccess;
  struct Impl;
  std::shared_ptr<const Impl> impl_;
};

// Shows the cursor now over the window under the pointer (or the one that holds the
// capture); the next OnSetCursor there may change it again.
void SetCursor(const Cursor& cursor);

// The counted display of the cursor: each call adds 1 (show) or takes 1 (hide) away; the
// cursor is hidden while the count is below 0. Returns the new count.
int ShowCursor(bool show);

// A cursor shown over every window until it is popped (the wait cursor); pushes nest.
void PushOverrideCursor(const Cursor& cursor);
void PopOverrideCursor();
// PushOverrideCursor of the wait cursor; nothing before the toolkit exists (as the pop).
void PushWaitCursor();

}  // namespace caldrix::platform
