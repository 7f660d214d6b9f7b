#include "persist/nativepath.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "platform/files.h"

namespace caldrix {

namespace {

// One resolver (with its cached listings) per base folder.
const platform::DataPathResolver& ResolverFor(const std::filesystem::path& base) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::unique_ptr<platform::DataPathResolver>> resolvers;
  std::lock_guard lock(mutex);
  auto& slot = resolvers[base];
  if (!slot) slot = std::make_unique<platform::DataPathResolver>(base);
  return *slot;
}

// Also serves rooted paths outside both bases: taken as they are, without a final "/".
std::filesystem::path NativeFolder(const std::string& portable) {
  std::string native = portable;
  std::replace(native.begin(), native.end(), '\\', '/');
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return std::filesystem::path(native);
}

std::optional<std::filesystem::path> UnderBase(const std::string& baseFolder, std::string_view rest,
                                               std::string* whyNot) {
  std::filesystem::path base = NativeFolder(baseFolder);
  if (rest.empty()) return base;
  std::optional<std::filesystem::path> native = ResolverFor(base).NativePath(rest);
  if (!native && whyNot) *whyNot = "the path leaves its folder or holds a forbidden name";
  return native;
}

}  // namespace

std::string PortableFromNative(const std::filesystem::path& native) {
  std::string text = native.generic_string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::optional<std::filesystem::path> NativeFromPortable(std::string_view path,
                                                        std::string* whyNot) {
  if (path.empty()) {
    if (whyNot) *whyNot = "empty path";
    return std::nullopt;
  }
  if (path.size() >= 2 && path[1] == ':') {
    if (whyNot) *whyNot = "a drive-letter path names a drive this system does not have";
    return std::nullopt;
  }
  if (path.find('\0') != std::string_view::npos) {
    if (whyNot) *whyNot = "the path holds a NUL character";
    return std::nullopt;
  }
  std::string userData = GetUserDataFolder();
  std::string program = GetProgramFolder();
  // The longer base first, in case one folder lies inside the other.
  const std::string* bases[2] = {&userData, &program};
  if (program.size() > userData.size()) std::swap(bases[0], bases[1]);
  for (const std::string* base : bases) {
    if (!base->empty() && StartsWithNoCase(path, *base))
      return UnderBase(*base, path.substr(base->size()), whyNot);
  }
  if (path[0] == '\\' || path[0] == '/') return NativeFolder(std::string(path));
  if (program.empty()) {
    if (whyNot) *whyNot = "the program folder is not known";
    return std::nullopt;
  }
  return UnderBase(program, path, whyNot);
}

}  // namespace caldrix
