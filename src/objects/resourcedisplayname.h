#pragma once

#include <string>
#include <string_view>

namespace caldrix {

// The name a library item is shown by: the display name its resource description gives, else
// its file title (no folder, no extension, no resource suffix). `manufacturer`, when given,
// receives the description's "Manufacturer" column, or empty. Empty for an empty path. Uses
// the application's description table; without one every item goes by its file title.
// UI thread only.
std::string GetResourceDisplayName(std::string_view path, std::string* manufacturer = nullptr);

}  // namespace caldrix
