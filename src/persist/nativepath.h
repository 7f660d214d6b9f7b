#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

// The one crossing between the program's portable paths (full paths with "\" separators,
// as GetFullDataPath gives them) and the system's native paths. Everything above the file
// layer keeps the portable form.

namespace caldrix {

// "/home/u/a.oyp" becomes "\home\u\a.oyp". The path is UTF-8.
std::string PortableFromNative(const std::filesystem::path& native);

// The native path of a portable full path. Paths under the program folder or the user-data
// folder resolve their components without regard to case (as stored designs expect, so
// "Data\Textures\X.JPG" finds "data/textures/x.jpg") and may not leave that folder through
// ".."; other rooted paths are taken as they are (where that names nothing, a file whose name
// holds "\" is looked for too). Nothing for an empty path, a path with a
// drive letter (it names a Windows drive this system does not have) or a refused one;
// `whyNot`, when given, then receives an English reason for the log. `kind`, when given,
// receives what stands at the result, mostly answered from cached folder listings without
// asking the system (see platform::DataPathResolver for when they are refreshed).
std::optional<std::filesystem::path> NativeFromPortable(std::string_view path,
                                                        std::string* whyNot = nullptr,
                                                        platform::PathKind* kind = nullptr);

// The form in which a path is shown to the user: its native path, or the path as given
// when the file layer refuses it (a drive letter, a path leaving its folder).
std::string NativeDisplayPath(std::string_view path);

// What stands at the native path of a portable full path (kMissing where NativeFromPortable
// gives nothing), as NativeFromPortable's `kind` tells it, without making the path.
platform::PathKind PortablePathKind(std::string_view path);

// True when the file `file` exists and lies in `folder` or below it, both judged with ".."
// and every link resolved: what a file found by a name that outside input gives (a model's
// texture) must satisfy before it is copied.
bool IsInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

// Where a copy of `source` goes in `folder`: its own name, or, when another file of that
// name (compared without case) is there, the first free "name_2.ext", "name_3.ext" ...; `source`
// itself when it is already in the folder. A file in the library may be used by other designs: an
// import never replaces it.
std::filesystem::path FreeCopyTarget(const std::filesystem::path& folder,
                                     const std::filesystem::path& source);

}  // namespace caldrix
