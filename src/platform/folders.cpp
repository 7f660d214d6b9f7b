#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace caldrix::platform {

namespace fs = std::filesystem;

namespace {

// An environment variable holding an absolute path; unset, empty and relative values are
// ignored, as the XDG base-directory rules say.
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

fs::path ConfigFolder() {
  return AbsoluteFromEnvironment("XDG_CONFIG_HOME").value_or(HomeFolder() / ".config");
}

// A folder such as XDG_DOCUMENTS_DIR from a user-dirs.dirs file: a shell assignment of a
// double-quoted value that is either "$HOME/..." or an absolute path, with backslash escapes.
std::optional<fs::path> FolderFromUserDirs(const fs::path& file, std::string_view name) {
  std::ifstream in(file);
  std::string line;
  const std::string key = std::string(name) + "=";
  std::optional<fs::path> found;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() < 2 || value.front() != '"') continue;
    size_t end = 1;
    std::string text;
    while (end < value.size() && value[end] != '"') {
      if (value[end] == '\\' && end + 1 < value.size()) ++end;
      text += value[end++];
    }
    if (end == value.size()) continue;  // no closing quote
    if (text.rfind("$HOME", 0) == 0 && (text.size() == 5 || text[5] == '/')) {
      std::string rest = text.substr(5);
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      found = rest.empty() ? HomeFolder() : HomeFolder() / rest;
    } else if (!text.empty() && text.front() == '/') {
      found = fs::path(text);
    }
  }
  return found;
}

// A profile or product name as a relative path: "\" and "/" separate folders (the profile
// of a product line is named "<product>\Photo"), and empty, "." and ".." parts are dropped
// so a name can never lead elsewhere.
fs::path NamePath(std::string_view name) {
  fs::path path;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (!part.empty() && part != "." && part != "..") path /= fs::path(part);
    start = end + 1;
  }
  return path;
}

// The program folder's mark: the installation constants and the data library beside them.
// Asking for both keeps a stray "default.ini" in a parent folder from being taken.
bool IsProgramFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "default.ini", ec) && fs::is_directory(folder / "data", ec);
}

// A build tree names the source tree it was built from in this file at its top (the build
// writes it), so that programs and tests built outside the checkout find their program
// folder too. Only an absolute path to a real program folder counts.
constexpr const char* kSourceFolderFile = "caldrix-source-folder";

std::optional<fs::path> SourceFolderOfBuildTree(const fs::path& folder) {
  std::error_code ec;
  const fs::path file = folder / kSourceFolderFile;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  const fs::path source(line);
  if (!source.is_absolute() || !IsProgramFolder(source)) return std::nullopt;
  return source;
}

struct ProgramFolderState {
  std::mutex mutex;
  bool searched = false;
  std::optional<fs::path> found;
  std::optional<fs::path> overridden;
};

ProgramFolderState& State() {
  static ProgramFolderState state;
  return state;
}

}  // namespace

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path path = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : path;
}

std::optional<fs::path> FindProgramFolder(const fs::path& executable) {
  if (executable.empty() || !executable.is_absolute()) return std::nullopt;
  const fs::path folder = executable.parent_path();
  const fs::path installed = folder.parent_path() / "share" / "caldrix";
  if (IsProgramFolder(installed)) return installed;
  for (fs::path candidate = folder;; candidate = candidate.parent_path()) {
    if (IsProgramFolder(candidate)) return candidate;
    if (std::optional<fs::path> source = SourceFolderOfBuildTree(candidate)) return source;
    if (candidate == candidate.root_path() || candidate.empty()) break;
  }
  return std::nullopt;
}

std::optional<fs::path> ProgramFolder() {
  ProgramFolderState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.overridden) return state.overridden;
  if (!state.searched) {
    state.found = FindProgramFolder(ExecutablePath());
    state.searched = true;
  }
  return state.found;
}

namespace {
std::atomic<uint64_t> programFolderChanges{0};
}  // namespace

void SetProgramFolder(const fs::path& folder) {
  ProgramFolderState& state = State();
  std::lock_guard lock(state.mutex);
  state.overridden = folder.empty() ? std::nullopt : std::optional<fs::path>(folder);
  programFolderChanges.fetch_add(1, std::memory_order_release);
}

uint64_t ProgramFolderChanges() { return programFolderChanges.load(std::memory_order_acquire); }

fs::path HomeFolder() {
  if (std::optional<fs::path> home = AbsoluteFromEnvironment("HOME")) return *home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir && result->pw_dir[0] == '/')
    return fs::path(result->pw_dir);
  return fs::path("/");
}

fs::path UserDataFolder(std::string_view company, std::string_view app) {
  fs::path base =
      AbsoluteFromEnvironment("XDG_DATA_HOME").value_or(HomeFolder() / ".local" / "share");
  return base / NamePath(company) / NamePath(app);
}

fs::path UserCacheFolder(std::string_view company, std::string_view app) {
  fs::path base = AbsoluteFromEnvironment("XDG_CACHE_HOME").value_or(HomeFolder() / ".cache");
  return base / NamePath(company) / NamePath(app);
}

namespace {

fs::path UserFolder(const char* name, const char* fallback) {
  if (std::optional<fs::path> folder = AbsoluteFromEnvironment(name)) return *folder;
  if (std::optional<fs::path> folder = FolderFromUserDirs(ConfigFolder() / "user-dirs.dirs", name))
    return *folder;
  return HomeFolder() / fallback;
}

}  // namespace

fs::path DocumentsFolder() { return UserFolder("XDG_DOCUMENTS_DIR", "Documents"); }
fs::path PicturesFolder() { return UserFolder("XDG_PICTURES_DIR", "Pictures"); }
fs::path MusicFolder() { return UserFolder("XDG_MUSIC_DIR", "Music"); }
fs::path DesktopFolder() { return UserFolder("XDG_DESKTOP_DIR", "Desktop"); }

fs::path SettingsFilePath(std::string_view company, std::string_view app) {
  fs::path file = ConfigFolder() / NamePath(company) / NamePath(app);
  return file.replace_filename(file.filename().string() + ".ini");
}

}  // namespace caldrix::platform
