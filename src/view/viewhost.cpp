/*
 * Default host behaviour: keys are offered to the controls in turn, and wait cursors are counted
 * as they are pushed.
 */
#include "view/viewhost.h"

#include "objects/control.h"
#include "persist/settings.h"
#include "platform/cursor.h"

namespace caldrix {

bool ViewHost::OnKeyDown(uint32_t virtualKey) {
  return OfferToControls(*this, [virtualKey](Control& c) { return c.OnKeyDown(virtualKey); });
}

Settings* ViewHost::GetSettings() { return Settings::Global(); }

void ViewHost::BeginWaitCursor() {
  ++waitCursors_;
  platform::PushWaitCursor();
}

void ViewHost::EndWaitCursor() {
  // An unmatched End pops nothing, keeping the count from going negative.
  if (waitCursors_ <= 0) return;
  --waitCursors_;
  platform::PopOverrideCursor();
}

}  // namespace caldrix
