/*
 * Creates a Wnd of the popup kind through the shared CreateAs.
 */
#include "platform/popupwnd.h"

namespace caldrix::platform {

bool PopupWnd::Create(Wnd* owner, const Rect& screenRect, unsigned flags, int id) {
  return CreateAs(Kind::kPopup, owner, screenRect, flags, id);
}

}  // namespace caldrix::platform
