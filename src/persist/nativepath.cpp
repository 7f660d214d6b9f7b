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

// Also serves rooted paths outside both bases: taken as they are, without a final "/".
std::filesystem::path NativeFolder(const std::string& portable) {
  std::string native = portable;
  std::replace(native.begin(), native.end(), '\\', '/');
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return std::filesystem::path(native);
}

// One resolver (with its cached listings) per base folder. Lookups mostly ask the same base
// again, which is answered without making its native path.
const platform::DataPathResolver& ResolverFor(const std::string& portableBase) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::unique_ptr<platform::DataPathResolver>> resolvers;
  static std::string lastBase;
  static const platform::DataPathResolver* last = nullptr;
  std::lock_guard lock(mutex);
  if (last && lastBase == portableBase) return *last;
  std::filesystem::path base = NativeFolder(portableBase);
  auto& slot = resolvers[base.native()];
  if (!slot) slot = std::make_unique<platform::DataPathResolver>(base);
  lastBase = portableBase;
  last = slot.get();
  return *slot;
}

platform::PathKind KindOf(const std::filesystem::path& native) {
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(native, ec);
  if (ec || !std::filesystem::exists(status)) return platform::PathKind::kMissing;
  if (std::filesystem::is_regular_file(status)) return platform::PathKind::kFile;
  if (std::filesystem::is_directory(status)) return platform::PathKind::kFolder;
  return platform::PathKind::kOther;
}

enum class Where { kRefused, kUnderBase, kOutside };

// Where a portable path lies: under a base folder (`base`, with the `rest` of the path below
// it), outside both (rooted, taken as it is) or refused (`whyNot` says why).
Where Locate(std::string_view path, std::string& base, std::string_view& rest,
             std::string* whyNot) {
  if (path.empty()) {
    if (whyNot) *whyNot = "empty path";
    return Where::kRefused;
  }
  if (path.size() >= 2 && path[1] == ':') {
    if (whyNot) *whyNot = "a drive-letter path names a drive this system does not have";
    return Where::kRefused;
  }
  if (path.find('\0') != std::string_view::npos) {
    if (whyNot) *whyNot = "the path holds a NUL character";
    return Where::kRefused;
  }
  std::string userData = GetUserDataFolder();
  std::string program = GetProgramFolder();
  // The longer base first, in case one folder lies inside the other.
  std::string* bases[2] = {&userData, &program};
  if (program.size() > userData.size()) std::swap(bases[0], bases[1]);
  for (std::string* candidate : bases) {
    if (!candidate->empty() && StartsWithNoCase(path, *candidate)) {
      rest = path.substr(candidate->size());
      base = std::move(*candidate);
      return Where::kUnderBase;
    }
  }
  if (path[0] == '\\' || path[0] == '/') return Where::kOutside;
  if (program.empty()) {
    if (whyNot) *whyNot = "the program folder is not known";
    return Where::kRefused;
  }
  base = std::move(program);
  rest = path;
  return Where::kUnderBase;
}

}  // namespace

std::string PortableFromNative(const std::filesystem::path& native) {
  std::string text = native.generic_string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::optional<std::filesystem::path> NativeFromPortable(std::string_view path, std::string* whyNot,
                                                        platform::PathKind* kind) {
  std::string base;
  std::string_view rest;
  Where where = Locate(path, base, rest, whyNot);
  if (where == Where::kRefused) return std::nullopt;
  if (where == Where::kOutside || rest.empty()) {
    std::filesystem::path native =
        NativeFolder(where == Where::kOutside ? std::string(path) : base);
    if (kind) *kind = KindOf(native);
    return native;
  }
  std::optional<std::filesystem::path> native = ResolverFor(base).NativePath(rest, kind);
  if (!native && whyNot) *whyNot = "the path leaves its folder or holds a forbidden name";
  return native;
}

platform::PathKind PortablePathKind(std::string_view path) {
  std::string base;
  std::string_view rest;
  switch (Locate(path, base, rest, nullptr)) {
    case Where::kRefused:
      return platform::PathKind::kMissing;
    case Where::kOutside:
      return KindOf(NativeFolder(std::string(path)));
    case Where::kUnderBase:
      break;
  }
  if (rest.empty()) return KindOf(NativeFolder(base));
  return ResolverFor(base).Kind(rest);
}

}  // namespace caldrix
