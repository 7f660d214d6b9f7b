#pragma once

// The hourglass for the lifetime of an object: while any WaitCursor lives the wait cursor
// shows over every window, and the viewports, which set their own cursors, leave it alone
// (they read GetWaitCursorDepth). Objects nest. UI thread only.

namespace caldrix {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The number of living WaitCursor objects.
int GetWaitCursorDepth();

}  // namespace caldrix
