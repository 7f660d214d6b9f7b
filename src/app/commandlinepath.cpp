/*
 * Makes a typed design name absolute by text alone, without asking the disk: "../b.oyp" in /home/u
 * becomes /home/b.oyp before conversion.
 */
#include "app/commandlinepath.h"

#include "persist/nativepath.h"

namespace caldrix {

std::string DesignPathFromArgument(std::string_view argument,
                                   const std::filesystem::path& currentFolder) {
  if (argument.empty()) return {};
  std::filesystem::path path{std::string(argument)};
  if (path.is_relative()) path = currentFolder / path;
  return PortableFromNative(path.lexically_normal());
}

}  // namespace caldrix
