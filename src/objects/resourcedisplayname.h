#pragma once

#include <string>
#include <string_view>

namespace caldrix {

// The name a library item is shown by. A texture description (beginning with "*") is its own
// name. Otherwise the file is looked up (without an "obsolete\cxm2014\" folder in its path) in
// the application's description table: its display name, else the value of a column whose
// name contains "Product", else its file title (no folder, no extension, no resource
// suffix). `manufacturer`, when given, receives the company of a "Manufacturer" column whose
// value begins with "[#COMPANY]" (trailing numbers, hyphens and underscores removed), or
// empty; `plainName` the display name or the file title (a product column does not change it).
// Empty for an empty path. Without a table every item goes by its file title. UI thread only.
std::string GetResourceDisplayName(std::string_view path, std::string* manufacturer = nullptr,
                                   std::string* plainName = nullptr);

}  // namespace caldrix
