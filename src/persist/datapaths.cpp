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
