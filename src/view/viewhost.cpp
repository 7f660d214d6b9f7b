#include "view/viewhost.h"

#include "objects/control.h"
#include "persist/settings.h"

namespace caldrix {

bool ViewHost::OnKeyDown(uint32_t virtualKey) {
  return OfferToControls(*this, [virtualKey](Control& c) { return c.OnKeyDown(virtualKey); });
}

Settings* ViewHost::GetSettings() { return Settings::Global(); }

}  // namespace caldrix
