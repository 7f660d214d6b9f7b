#include "persist/nativepath.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "platform/files.h"
#include "platform/text.h"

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

// This system's file names may hold "\", which the portable form reads as a separator. A
// rooted path whose plain reading names nothing is looked for again with each "\" tried also
// as part of a name, following only folders that exist; `budget` bounds the look-ups.
bool FindWithBackslashNames(const std::filesystem::path& folder,
                            const std::vector<std::string_view>& parts, size_t from, int& budget,
                            std::filesystem::path& found) {
  std::string name;
  for (size_t end = from; end < parts.size(); ++end) {
    if (end > from) name += '\\';
    name += parts[end];
    if (--budget < 0) return false;
    const std::filesystem::path candidate = folder / name;
    const platform::PathKind kind = KindOf(candidate);
    if (kind == platform::PathKind::kMissing) continue;
    if (end + 1 == parts.size()) {
      found = candidate;
      return true;
    }
    if (kind == platform::PathKind::kFolder &&
        FindWithBackslashNames(candidate, parts, end + 1, budget, found)) {
      return true;
    }
  }
  return false;
}

// The native path of a rooted portable path outside both bases.
std::filesystem::path NativeOutside(std::string_view path, platform::PathKind* kind) {
  std::filesystem::path native = NativeFolder(std::string(path));
  platform::PathKind plain = KindOf(native);
  if (plain == platform::PathKind::kMissing && path.find('\\') != std::string_view::npos) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find('\\', start);
      if (end == std::string_view::npos) end = path.size();
      if (end > start) parts.push_back(path.substr(start, end - start));
      start = end + 1;
    }
    constexpr int kMaxLookups = 64;
    int budget = kMaxLookups;
    std::filesystem::path found;
    if (!parts.empty() && FindWithBackslashNames("/", parts, 0, budget, found)) {
      native = std::move(found);
      plain = KindOf(native);
    }
  }
  if (kind) *kind = plain;
  return native;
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
  if (where == Where::kOutside) return NativeOutside(path, kind);
  if (rest.empty()) {
    std::filesystem::path native = NativeFolder(base);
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
    case Where::kOutside: {
      platform::PathKind kind = platform::PathKind::kMissing;
      NativeOutside(path, &kind);
      return kind;
    }
    case Where::kUnderBase:
      break;
  }
  if (rest.empty()) return KindOf(NativeFolder(base));
  return ResolverFor(base).Kind(rest);
}

std::string NativeDisplayPath(std::string_view path) {
  std::optional<std::filesystem::path> native = NativeFromPortable(path);
  return native ? native->string() : std::string(path);
}

std::filesystem::path FreeCopyTarget(const std::filesystem::path& folder,
                                     const std::filesystem::path& source) {
  // Library names are looked up without case, so "rose.jpg" would stand for an existing
  // "Rose.jpg": a name is taken when any file of the folder matches it without case.
  std::unordered_set<std::string> taken;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    taken.insert(platform::ToLowerCase(it->path().filename().string()));
  }
  const auto isTaken = [&taken](const std::filesystem::path& name) {
    return taken.contains(platform::ToLowerCase(name.filename().string()));
  };
  std::filesystem::path target = folder / source.filename();
  for (int n = 2; isTaken(target) && !std::filesystem::equivalent(source, target, error); ++n) {
    target =
        folder / (source.stem().string() + "_" + std::to_string(n) + source.extension().string());
  }
  return target;
}

bool IsInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(file, error);
  if (error) return false;
  const std::filesystem::path root = std::filesystem::canonical(folder, error);
  if (error) return false;
  auto inside = real.begin();
  for (auto part = root.begin(); part != root.end(); ++part, ++inside) {
    if (inside == real.end() || *inside != *part) return false;
  }
  return inside != real.end();
}

}  // namespace caldrix
