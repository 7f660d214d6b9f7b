#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace caldrix {

namespace platform {
class Wnd;
}

// Runs the library browser modally over `parent` (the main window when null) on the
// comma-separated `folders` for files of `kinds`, starting at `current`: the chosen relative
// data path, or nothing when the user cancelled. UI thread.
std::optional<std::string> BrowseLibrary(platform::Wnd* parent, const std::vector<int32_t>& kinds,
                                         const std::string& current, const std::string& folders,
                                         const std::string& title, int32_t contextId);

// Makes the library browser the chooser of the texture rows and dialogs (the materials'
// other dialogs stay as they are) and gives the property panel its model choosers. Call
// after the materials library has registered; UnregisterLibrary undoes it.
void RegisterLibrary();
void UnregisterLibrary();

}  // namespace caldrix
