#pragma once

#include <string_view>

namespace caldrix::platform {

// Hands `target` to the desktop's handler, as a double click in the file manager would: a web
// address ("scheme://...") opens in the browser, a native path with the program associated
// with its kind. Nothing is run through a shell. False when the desktop refuses it.
bool OpenWithDesktop(std::string_view target);

}  // namespace caldrix::platform
