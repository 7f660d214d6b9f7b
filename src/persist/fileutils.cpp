#include "persist/fileutils.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/clock.h"
#include "platform/filedialog.h"
#include "platform/text.h"

namespace caldrix {

namespace fs = std::filesystem;

namespace {

constexpr int kTempAttempts = 50;
constexpr uint32_t kStrOpenExported = 9643;
constexpr uint32_t kStrNoViewer = 9644;
constexpr uint32_t kStrOpenError = 6138;

std::atomic<uint32_t> tempCounter{0};
std::atomic<uint64_t> lastTempMs{0};

// Milliseconds since the program's clock origin, never smaller than the last value used.
uint64_t TempMilliseconds() {
  uint64_t ms = static_cast<uint64_t>(platform::TimeMicroseconds() / 1000);
  uint64_t last = lastTempMs.load();
  while (true) {
    uint64_t next = last != 0 && last > ms ? last : ms;
    if (lastTempMs.compare_exchange_weak(last, next)) return next;
  }
}

std::optional<fs::path> Native(std::string_view fullPath) {
  std::string whyNot;
  std::optional<fs::path> native = NativeFromPortable(fullPath, &whyNot);
  if (!native)
    LogWarning("Cannot use path %.*s: %s", static_cast<int>(fullPath.size()), fullPath.data(),
               whyNot.c_str());
  return native;
}

bool FileExists(std::string_view fullPath) {
  std::string whyNot;
  std::optional<fs::path> native = NativeFromPortable(fullPath, &whyNot);
  std::error_code ec;
  return native && fs::is_regular_file(*native, ec);
}

// The names a spreadsheet program goes by on the desktops the program runs on.
bool IsSpreadsheetProgram(const std::string& program) {
  std::string lower = platform::ToLowerCase(program);
  for (std::string_view name : {"excel", "calc", "gnumeric", "spreadsheet"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace

std::string MakeUniqueTempFileName(std::string_view extension) {
  std::string folder = GetCustomDataFolder() + "temp\\";
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    uint64_t ms = TempMilliseconds();
    uint32_t n = ++tempCounter;
    std::string name = folder + "temp" + std::to_string(n) + "_" +
                       std::to_string(static_cast<uint32_t>(ms % 65536)) + std::string(extension);
    CreateFolderPath(name);
    std::optional<fs::path> native = Native(name);
    if (!native) return {};
    // "x": created only when no such file exists, so a probe never truncates anything.
    if (std::FILE* file = std::fopen(native->c_str(), "wbx")) {
      std::fclose(file);
      return name;
    }
  }
  LogError("Could not create a temporary file in %s", NativeDisplayPath(folder).c_str());
  return {};
}

bool CreateNewFile(std::string_view path, std::string_view bytes, bool* existed) {
  if (existed) *existed = false;
  std::optional<fs::path> native = Native(GetFullDataPath(path));
  if (!native) return false;
  // "x": created only when no such file exists.
  std::FILE* file = std::fopen(native->c_str(), "wbx");
  if (!file) {
    std::error_code error;
    if (existed) *existed = fs::exists(*native, error);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) == 0 && written) return true;
  std::error_code error;
  fs::remove(*native, error);
  return false;
}

std::string LocalTimeStamp() {
  const platform::LocalTime t = platform::LocalTimeNow();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

bool IsCustomDataPath(std::string_view path) {
  // A ".." could lead the prefix test out of the folder it names: such paths never count.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  std::string customData = GetCustomDataFolder();
  std::string folder = GetFullFolderOfPath(path);
  return !customData.empty() && StartsWithNoCase(folder, customData);
}

bool IsValidFileNameChar(char32_t c) {
  switch (c) {
    case 0:
    case '\t':
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
      return false;
    default:
      return true;
  }
}

void RemoveInvalidFileNameChars(std::string& name) {
  name.erase(std::remove_if(name.begin(), name.end(),
                            [](char c) {
                              return c == '/' || c == '\\' || c == ':' || c == '*' || c == '"' ||
                                     c == '<' || c == '>' || c == '|' || c == '?';
                            }),
             name.end());
  auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t first = 0;
  while (first < name.size() && isBlank(name[first])) ++first;
  size_t last = name.size();
  while (last > first && isBlank(name[last - 1])) --last;
  name = name.substr(first, last - first);
}

bool BrowseForFolder(std::string& path, std::string_view title) {
  fs::path initial;
  if (!path.empty())
    if (std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(path)))
      initial = *native;
  std::optional<fs::path> chosen = platform::ShowFolderDialog(std::string(title), initial);
  if (!chosen) return false;
  path = chosen->empty() ? std::string() : PortableFromNative(*chosen);
  return !path.empty();
}

std::string ImportTextureFile(std::string_view path, std::string_view sourceFolder,
                              std::string_view destinationFolder, std::string_view prefix) {
  if (GetFileKind(path) != kFileKindPicture) return {};
  PathParts parts = SplitPath(path);
  std::string source(path);
  if (parts.folder.empty() || !FileExists(GetFullDataPath(source))) {
    source = GetFullDataPath(std::string(sourceFolder) + parts.name + parts.extension);
    if (!FileExists(source)) return {};
  }
  CreateFolderPath(destinationFolder);
  std::string target = GetFullDataPath(std::string(destinationFolder) + std::string(prefix) +
                                       parts.name + parts.extension);
  std::optional<fs::path> from = Native(GetFullDataPath(source));
  std::optional<fs::path> to = Native(target);
  if (!from || !to) return {};
  std::error_code ec;
  if (!fs::equivalent(*from, *to, ec)) {
    fs::copy_file(*from, *to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      LogError("Copy failed: '%s' to '%s'", from->c_str(), to->c_str());
      return {};
    }
  }
  fs::permissions(*to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  TouchFile(target);
  return MakeRelativeDataPath(target);
}

void OpenInSpreadsheetProgram(uint32_t questionId, std::string_view file) {
  std::string probe = MakeUniqueTempFileName(".xls");
  if (probe.empty()) return;
  std::optional<fs::path> probeNative = Native(probe);
  DesktopHandlers desktop = GetDesktopHandlers();
  std::string program = probeNative && desktop.associatedProgram
                            ? desktop.associatedProgram(probeNative->string())
                            : std::string();
  if (!program.empty() && IsSpreadsheetProgram(program) &&
      ShowMessageById(questionId, MessageKind::kQuestionYesNo) == kAnswerYes) {
    std::optional<fs::path> target = Native(GetFullDataPath(file));
    if (!target || !desktop.openFile || !desktop.openFile(target->string()))
      ShowErrorById(kStrOpenError, program);
  }
  std::error_code ec;
  if (probeNative) fs::remove(*probeNative, ec);
}

void OpenFileWithAssociatedProgram(std::string_view file) {
  if (ShowMessageById(kStrOpenExported, MessageKind::kQuestionYesNo) != kAnswerYes) return;
  DesktopHandlers desktop = GetDesktopHandlers();
  std::optional<fs::path> target = Native(GetFullDataPath(file));
  // The desktop has one way to open a file; the separate "open" and "edit" attempts of
  // other systems come to the same call here.
  if (target && desktop.openFile && desktop.openFile(target->string())) return;
  ShowErrorById(kStrNoViewer, NativeDisplayPath(GetFullDataPath(file)));
}

void DeleteFilesInFolder(std::string_view folder) {
  std::string base(folder);
  if (base.empty() || base.back() != '\\') base.push_back('\\');
  std::optional<fs::path> native = Native(GetFullDataPath(base));
  if (!native) return;
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(*native, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) files.push_back(it->path().filename().string());
  }
  for (const std::string& name : files) {
    LogMessage("Deleting %s", (*native / name).string().c_str());
    std::error_code removeError;
    fs::remove(*native / name, removeError);
  }
}

bool TouchFile(std::string_view path) {
  std::string whyNot;
  std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(path), &whyNot);
  std::error_code ec;
  if (!native || !fs::is_regular_file(*native, ec)) return false;
  fs::last_write_time(*native, fs::file_time_type::clock::now(), ec);
  return !ec;
}

void ReportFileWriteError(std::string_view path) {
  // The failed call's reason, before the checks below make calls of their own.
  const int lastError = errno;
  constexpr uint32_t kStrReadOnly = 7033;
  constexpr uint32_t kStrCheckPath = 7032;
  constexpr uint32_t kStrInUse = 6208;
  uint32_t message = kStrInUse;
  if (SuperFileMgr* files = GetSuperFileMgr()) {
    if (files->IsReadOnly(path))
      message = kStrReadOnly;
    else if (files->IsWritable(path))
      message = kStrCheckPath;
  }
  ShowErrorById(message, NativeDisplayPath(path));
  LogMessage("Last: %s", lastError != 0 ? std::strerror(lastError) : "");
}

}  // namespace caldrix
