#include "persist/nativepath.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "platform/files.h"

namespace caldrix {

namespace {

// One resolver (with its cached listings) per base folder. Lookups mostly ask the same base
// again, which is answered without searching the table.
const platform::DataPathResolver& ResolverFor(const std::filesystem::path& base) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::unique_ptr<platform::DataPathResolver>> resolvers;
  static const platform::DataPathResolver* last = nullptr;
  std::lock_guard lock(mutex);
  if (last && last->base().native() == base.native()) return *last;
  auto& slot = resolvers[base.native()];
  if (!slot) slot = std::make_unique<platform::DataPathResolver>(base);
  last = slot.get();
  return *slot;
}

// Also serves rooted paths outside both bases: taken as they are, without a final "/".
std::filesystem::path NativeFolder(const std::string& portable) {
  std::string native = portable;
  std::replace(native.begin(), native.end(), '\\', '/');
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return std::filesystem::path(native);
}

platform::PathKind KindOf(const std::filesystem::path& native) {
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(native, ec);
  if (ec || !std::filesystem::exists(status)) return platform::PathKind::kMissing;
  if (std::filesystem::is_regular_file(status)) return platform::PathKind::kFile;
  if (std::filesystem::is_directory(status)) return platform::PathKind::kFolder;
  return platform::PathKind::kOther;
}

std::optional<std::filesystem::path> UnderBase(const std::string& baseFolder, std::string_view rest,
                                               std::string* whyNot, platform::PathKind* kind) {
  std::filesystem::path base = NativeFolder(baseFolder);
  if (rest.empty()) {
    if (kind) *kind = KindOf(base);
    return base;
  }
  std::optional<std::filesystem::path> native = ResolverFor(base).NativePath(rest, kind);
  if (!native && whyNot) *whyNot = "the path leaves its folder or holds a forbidden name";
  return native;
}

}  // namespace

std::string PortableFromNative(const std::filesystem::path& native) {
  std::string text = native.generic_string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::optional<std::filesystem::path> NativeFromPortable(std::string_view path, std::string* whyNot,
                                                        platform::PathKind* kind) {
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
      return UnderBase(*base, path.substr(base->size()), whyNot, kind);
  }
  if (path[0] == '\\' || path[0] == '/') {
    std::filesystem::path native = NativeFolder(std::string(path));
    if (kind) *kind = KindOf(native);
    return native;
  }
  if (program.empty()) {
    if (whyNot) *whyNot = "the program folder is not known";
    return std::nullopt;
  }
  return UnderBase(program, path, whyNot, kind);
}

}  // namespace caldrix
