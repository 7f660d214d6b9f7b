#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace caldrix {

// The portable full path of a design named on the command line. A relative name is taken
// from `currentFolder`, as the user who typed it means it (not from the program folder), and
// "." and ".." are resolved in the name itself. Empty for an empty argument.
std::string DesignPathFromArgument(std::string_view argument,
                                   const std::filesystem::path& currentFolder);

}  // namespace caldrix
