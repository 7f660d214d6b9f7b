#include "persist/datapaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/log.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/textcodec.h"
#include "platform/text.h"

namespace caldrix {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Normalized(std::string_view path) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// False when the ".." components of a relative path climb above where it starts.
bool StaysInside(std::string_view relative) {
  // Only a ".." part climbs: a path without two dots in a row stays inside.
  if (relative.find("..") == std::string_view::npos) return true;
  int depth = 0;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('\\', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view part = relative.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

// The length of the build-root prefix "X:\qd\", "X:\qd7\" or "X:\qd12\", or 0.
size_t BuildRootLength(std::string_view path) {
  if (path.size() < 6 || path[1] != ':' || !platform::EqualsNoCase(path.substr(2, 3), "\\qd"))
    return 0;
  if (path[5] == '\\') return 6;
  if (path.size() > 6 && IsDigit(path[5]) && path[6] == '\\') return 7;
  if (path.size() > 7 && IsDigit(path[5]) && IsDigit(path[6]) && path[7] == '\\') return 8;
  return 0;
}

std::string Refuse(std::string_view path) {
  LogWarning("Refusing data path that leaves its folder: %.*s", static_cast<int>(path.size()),
             path.data());
  return {};
}

}  // namespace

PathParts SplitPath(std::string_view path) {
  PathParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  size_t lastSeparator = path.find_last_of("\\/");
  if (lastSeparator != std::string_view::npos) {
    parts.folder = path.substr(0, lastSeparator + 1);
    path.remove_prefix(lastSeparator + 1);
  }
  size_t dot = path.rfind('.');
  if (dot != std::string_view::npos) {
    parts.extension = path.substr(dot);
    path = path.substr(0, dot);
  }
  parts.name = path;
  return parts;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The same bytes are the common answer, and need no case folding.
  if (text.starts_with(prefix)) return true;
  // So is a first character that differs: two ASCII characters fold as ASCII does.
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  const auto first = static_cast<unsigned char>(prefix.front());
  if (!text.empty() && first < 0x80 && static_cast<unsigned char>(text.front()) < 0x80 &&
      fold(first) != fold(static_cast<unsigned char>(text.front())))
    return false;
  if (text.size() < prefix.size() && detail::Utf16Length(text) < detail::Utf16Length(prefix))
    return false;
  size_t length = detail::Utf8PrefixForUtf16Units(text, detail::Utf16Length(prefix));
  return platform::EqualsNoCase(text.substr(0, length), prefix);
}

std::string GetFullDataPath(std::string_view stored) {
  if (stored.empty()) return {};
  std::string path = Normalized(stored);
  if (path.size() >= 2 && path[0] == '.' && path[1] == '\\') path.erase(0, 2);
  if (path.empty()) return {};

  if (size_t root = BuildRootLength(path)) {
    std::string_view rest = std::string_view(path).substr(root);
    if (!StaysInside(rest)) return Refuse(stored);
    return GetProgramFolder() + std::string(rest);
  }
  bool hasDrive = path.size() >= 2 && path[1] == ':';
  if (!hasDrive && path[0] != '\\') {
    if (!StaysInside(path)) return Refuse(stored);
    if (StartsWithNoCase(path, "Custom Data\\")) return GetUserDataFolder() + path;
    return GetProgramFolder() + path;
  }
  return path;
}

std::string MakeRelativeDataPath(std::string_view path) {
  std::string full = GetFullDataPath(path);
  if (full.empty()) return full;
  std::string customData = GetCustomDataFolder();
  if (!customData.empty() && StartsWithNoCase(full, customData)) {
    size_t userDataUnits = detail::Utf16Length(GetUserDataFolder());
    return full.substr(detail::Utf8PrefixForUtf16Units(full, userDataUnits));
  }
  std::string program = GetProgramFolder();
  if (!program.empty() && StartsWithNoCase(full, program))
    return full.substr(detail::Utf8PrefixForUtf16Units(full, detail::Utf16Length(program)));
  return full;
}

namespace {

// True when `text` ends where a character ends, counting characters as the unit counts of
// the data paths do: a prefix of that many units of any text that begins with it is all of it.
bool EndsWhole(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    i += b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  }
  return i == text.size();
}

// A relative path that GetFullDataPath only puts a folder in front of: no drive, no leading
// "\" or ".\", no "/" and no ".." that climbs out.
bool IsPlainRelative(std::string_view path) {
  if (path.empty() || path[0] == '\\' || (path.size() >= 2 && path[1] == ':')) return false;
  if (path.size() >= 2 && path[0] == '.' && path[1] == '\\') return false;
  return path.find('/') == std::string_view::npos && StaysInside(path);
}

bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(text[i]) != fold(prefix[i])) return false;
  }
  return true;
}

constexpr std::string_view kCustomDataPrefix = "Custom Data\\";

}  // namespace

RelativeDataPaths::RelativeDataPaths() {
  const std::string program = GetProgramFolder();
  const std::string userData = GetUserDataFolder();
  const std::string customData = GetCustomDataFolder();
  // A plain relative path resolves to program + path. Unless the custom data folder claims
  // that (and then it claims the program folder's start, or the program folder claims its
  // start: case folding maps unit for unit), stripping the program folder's units gives the
  // path back.
  programPlain_ = !program.empty() && EndsWhole(program) &&
                  (customData.empty() || (!StartsWithNoCase(program, customData) &&
                                          !StartsWithNoCase(customData, program)));
  // "Custom Data\..." resolves to userData + path, which the custom data folder claims when
  // it is the user-data folder's "Custom Data\": stripping the user-data folder's units gives
  // the path back.
  customPlain_ = !userData.empty() && EndsWhole(userData) &&
                 customData == userData + std::string(kCustomDataPrefix);
}

std::string_view RelativeDataPaths::Make(std::string_view path, std::string& storage) const {
  if (IsPlainRelative(path)) {
    // The test GetFullDataPath makes; its ASCII form only where no other character can pass
    // for one of the prefix's (the fast answer must be the one the full path gives).
    if (StartsWithNoCase(path, kCustomDataPrefix)) {
      if (customPlain_ && AsciiStartsWithNoCase(path, kCustomDataPrefix)) return path;
    } else if (programPlain_) {
      return path;
    }
  }
  storage = MakeRelativeDataPath(path);
  return storage;
}

std::string GetFullFolderOfPath(std::string_view path) {
  PathParts parts = SplitPath(GetFullDataPath(path));
  std::string folder = parts.drive + parts.folder;
  if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
  return folder;
}

std::string GetRelativeFolderOfPath(std::string_view path) {
  PathParts parts = SplitPath(MakeRelativeDataPath(path));
  return parts.drive + parts.folder;
}

void RemoveTrailingBackslash(std::string& path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
}

namespace {

// `isParent` marks a folder above the one asked for: it holds the folder being made, so it is
// a folder whatever its name. Only the folder asked for is taken for a file name when it has a
// dot, which keeps parents such as "~/.local" from blocking every folder below them.
bool CreateFolderPathImpl(std::string_view path, bool isParent) {
  if (path.empty()) return true;
  std::string folder = GetFullFolderOfPath(path);
  RemoveTrailingBackslash(folder);
  if (folder.empty()) return true;
  PathParts parts = SplitPath(folder);
  bool ok = true;
  if (!parts.folder.empty()) {
    std::string parent = parts.drive + parts.folder;
    if (!platform::EqualsNoCase(parent, path)) ok = CreateFolderPathImpl(parent, true);
  }
  if (parts.name.empty() && parts.extension.empty()) return ok;
  if (!isParent && !parts.extension.empty()) return ok;
  std::string whyNot;
  std::optional<std::filesystem::path> native = NativeFromPortable(folder, &whyNot);
  if (!native) {
    LogError("Cannot create folder %s: %s", folder.c_str(), whyNot.c_str());
    return false;
  }
  std::error_code error;
  if (std::filesystem::is_directory(*native, error)) return ok;
  if (!std::filesystem::create_directory(*native, error) &&
      !std::filesystem::is_directory(*native)) {
    LogError("Cannot create folder %s: %s", native->string().c_str(), error.message().c_str());
    return false;
  }
  return ok;
}

}  // namespace

bool CreateFolderPath(std::string_view path) { return CreateFolderPathImpl(path, false); }

std::string SplitResourcePath(std::string_view path, std::string* suffix) {
  size_t star = path.find('*');
  if (suffix)
    *suffix = star == std::string_view::npos ? std::string() : std::string(path.substr(star));
  std::string_view file = path.substr(0, star);
  return std::string(file.substr(0, file.find('|')));
}

std::string GetResourceFileName(std::string_view path) {
  return GetFileNameOfPath(SplitResourcePath(path));
}

std::string GetResourcePathExtension(std::string_view path) {
  return SplitPath(SplitResourcePath(path)).extension;
}

std::string GetFileNameOfPath(std::string_view path) {
  PathParts parts = SplitPath(path);
  return parts.name + parts.extension;
}

std::string GetFileTitle(std::string_view path) { return SplitPath(path).name; }

bool IsTexPath(std::string_view path) {
  if (path.empty()) return false;
  std::string extension = SplitPath(path).extension;
  return extension.size() >= 4 && platform::EqualsNoCase(extension.substr(0, 4), ".tex");
}

}  // namespace caldrix
