/*
 * Pairs each push and pop of the platform's wait cursor with a count that can be read separately.
 */
#include "persist/waitcursor.h"

#include <atomic>

#include "platform/cursor.h"

namespace caldrix {

namespace {

std::atomic<int> depth{0};

}  // namespace

WaitCursor::WaitCursor() {
  platform::PushWaitCursor();
  ++depth;
}

WaitCursor::~WaitCursor() {
  --depth;
  platform::PopOverrideCursor();
}

int GetWaitCursorDepth() { return depth; }

}  // namespace caldrix
