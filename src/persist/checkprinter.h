#pragma once

namespace caldrix {

// Whether the default printer can be used; when it cannot, the print error 6202 is shown
// first. The print commands and the print and page-setup dialogs ask before they print. UI
// thread only.
bool CheckPrinter();

}  // namespace caldrix
