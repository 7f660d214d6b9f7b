#pragma once

#include <string_view>

namespace caldrix::platform {

// Opens `target` in the program the desktop has for it, without waiting: an address with a
// scheme ("https://...", "mailto:...") as it stands, anything else as a local file or folder.
// False when the desktop could not hand it on (no handler, no desktop session). UI thread.
bool OpenWithDesktop(std::string_view target);

}  // namespace caldrix::platform
