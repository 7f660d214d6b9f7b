/*
 * Keeps small text files in one folder that tell a later start what an earlier run left behind.
 * One kind notes a single recovery copy; the other marks a run as active and gathers a line for
 * each backup. The two Take functions read these files, delete them and return the paths, so a
 * second call doesn't return them again. MarkRunStarted must come before NoteRunBackup and
 * MarkRunClosed, which do nothing while the mark's path, shared through RunMark, is empty.
 */
#include "persist/recoveryoffer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"

namespace caldrix {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "recovery_";
constexpr std::string_view kExtension = ".txt";

std::string NoteFolder() { return GetUserDataFolder() + "temp\\"; }

constexpr std::string_view kRunPrefix = "session_";

// This run's mark (empty until MarkRunStarted).
std::string& RunMark() {
  static std::string mark;
  return mark;
}

// Gives no time for a path that can't be converted, isn't a regular file or can't be queried. The
// error_code overloads keep file system failures from throwing, so callers treat them like a
// missing file.
std::optional<fs::file_time_type> RecoveryFileTime(std::string_view path) {
  std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(path));
  std::error_code error;
  if (!native || !fs::is_regular_file(*native, error)) return std::nullopt;
  const fs::file_time_type time = fs::last_write_time(*native, error);
  if (error) return std::nullopt;
  return time;
}

// The newest backup of one ended run's mark (its "backup" lines) that is newer than its
// design; empty when none is.
std::string NewestBackupOf(const std::string& mark) {
  std::string best;
  std::optional<fs::file_time_type> bestTime;
  size_t start = 0;
  while (start < mark.size()) {
    size_t end = mark.find('\n', start);
    // A last line without a newline is still read, and `start` then passes the end and stops the
    // loop.
    if (end == std::string::npos) end = mark.size();
    const std::string_view line = std::string_view(mark).substr(start, end - start);
    start = end + 1;
    constexpr std::string_view kBackup = "backup\t";
    // This passes over the "running" line that MarkRunStarted writes first.
    if (!line.starts_with(kBackup)) continue;
    const std::string_view rest = line.substr(kBackup.size());
    const size_t tab = rest.find('\t');
    // Without a tab the length is npos, so the whole rest is the backup and the design stays
    // empty.
    const std::string backup(rest.substr(0, tab));
    const std::string design(tab == std::string_view::npos ? std::string_view()
                                                           : rest.substr(tab + 1));
    const std::optional<fs::file_time_type> time = RecoveryFileTime(backup);
    if (!time) continue;
    // Saved after the backup: the design itself holds the edit.
    const std::optional<fs::file_time_type> designTime = RecoveryFileTime(design);
    // Equal times count as saved. A design whose time can't be read doesn't rule its backup out.
    if (designTime && *designTime >= *time) continue;
    if (!bestTime || *time > *bestTime) {
      best = backup;
      bestTime = time;
    }
  }
  return best;
}

}  // namespace

void MarkRunStarted() {
  const std::string folder = NoteFolder();
  CreateFolderPath(folder);
  const std::string mark = folder + std::string(kRunPrefix) +
                           std::to_string(platform::CurrentProcessId()) + std::string(kExtension);
  // A mark of this number left by an ended run that had it before is that run's, taken at
  // this start before this one is made.
  if (std::optional<fs::path> native = NativeFromPortable(mark)) {
    std::error_code error;
    if (fs::exists(*native, error)) {
      // The leading "0_" makes the number TakeUnclosedRunBackups parses 0. Under its old name the
      // mark would carry this process's number and be skipped there as our own; "session_0_..."
      // passes as an ended run's.
      const fs::path kept =
          native->parent_path() /
          (std::string(kRunPrefix) + "0_" + LocalTimeStamp() + "_" +
           std::to_string(platform::CurrentProcessId()) + std::string(kExtension));
      fs::rename(*native, kept, error);
    }
  }
  if (!CreateNewFile(mark, "running\n")) {
    LogError("This run could not be marked as running: %s", mark.c_str());
    return;
  }
  // Set after the file exists, so that a run whose mark failed adds no backups and has nothing to
  // remove at its close.
  RunMark() = mark;
}

void NoteRunBackup(std::string_view backup, std::string_view design) {
  if (RunMark().empty()) return;
  std::optional<fs::path> native = NativeFromPortable(RunMark());
  if (!native) return;
  std::string text;
  platform::ReadWholeFile(*native, text);
  // This is the layout NewestBackupOf splits: the word "backup", the backup and the design, parted
  // by tabs, one record to a line.
  text += "backup\t" + std::string(backup) + "\t" + std::string(design) + "\n";
  // Written whole or not at all: a run killed while it writes leaves the mark it had.
  platform::WriteFileAtomic(*native, text);
}

void MarkRunClosed() {
  if (RunMark().empty()) return;
  if (std::optional<fs::path> native = NativeFromPortable(RunMark())) {
    std::error_code error;
    fs::remove(*native, error);
  }
  // Forgetting the path, even if the removal failed, keeps a late NoteRunBackup from writing the
  // mark again after the close.
  RunMark().clear();
}

std::vector<std::string> TakeUnclosedRunBackups() {
  std::optional<fs::path> folder = NativeFromPortable(NoteFolder());
  if (!folder) return {};
  std::error_code error;
  // The paths are collected first and the files removed in a second pass, because it is
  // unspecified whether a directory iterator notices removals made while it runs.
  std::vector<fs::path> marks;
  for (const auto& entry : fs::directory_iterator(*folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kRunPrefix) || !name.ends_with(kExtension)) continue;
    // atoi stops at the first non-digit: "session_4321.txt" gives 4321, and a renamed
    // "session_0_..." gives 0, for which no process is looked up.
    const int owner = std::atoi(name.c_str() + kRunPrefix.size());
    // A run that still runs (another window of the program), and this run itself.
    if (owner == platform::CurrentProcessId() || (owner > 0 && platform::IsProcessRunning(owner)))
      continue;
    marks.push_back(entry.path());
  }
  std::vector<std::string> backups;
  for (const fs::path& mark : marks) {
    std::string text;
    if (platform::ReadWholeFile(mark, text).ok()) {
      std::string backup = NewestBackupOf(text);
      // Two marks can name the same backup; it is returned once.
      if (!backup.empty() && std::find(backups.begin(), backups.end(), backup) == backups.end())
        backups.push_back(std::move(backup));
    }
    // Runs for unreadable marks and those without a usable backup too, so they don't come up at
    // each start.
    fs::remove(mark, error);
  }
  std::stable_sort(backups.begin(), backups.end(), [](const std::string& a, const std::string& b) {
    // A file that vanished since it was chosen gets the earliest time and sorts last. The stable
    // sort leaves backups of equal time in the order they were found.
    return RecoveryFileTime(a).value_or(fs::file_time_type::min()) >
           RecoveryFileTime(b).value_or(fs::file_time_type::min());
  });
  return backups;
}

std::string FileTimeText(std::string_view path) {
  const std::optional<fs::file_time_type> time = RecoveryFileTime(path);
  if (!time) return {};
  // The file clock's epoch is up to the implementation, so the time is converted to the system
  // clock before its seconds are counted.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::file_clock::to_sys(*time).time_since_epoch());
  const platform::LocalTime t = platform::LocalTimeOf(seconds.count());
  char text[48];
  std::snprintf(text, sizeof text, "%d. %d. %04d %02d:%02d", t.day, t.month, t.year, t.hour,
                t.minute);
  return text;
}

std::string NewestFile(const std::vector<std::string>& paths) {
  std::string newest;
  std::optional<fs::file_time_type> newestTime;
  for (const std::string& path : paths) {
    const std::optional<fs::file_time_type> time = RecoveryFileTime(path);
    if (time && (!newestTime || *time > *newestTime)) {
      newest = path;
      newestTime = time;
    }
  }
  return newest;
}

bool NoteRecoveryCopy(std::string_view path) {
  const std::string folder = NoteFolder();
  CreateFolderPath(folder);
  const std::string stem = folder + std::string(kPrefix) + LocalTimeStamp();
  // The count separates notes made within the same stamp. Only a name already taken leads to the
  // next number; another failure would meet the same folder again, so the loop ends. After 99
  // taken names it gives up as well.
  for (int n = 1; n < 100; ++n) {
    const std::string note = stem + "_" + std::to_string(n) + std::string(kExtension);
    bool existed = false;
    if (CreateNewFile(note, path, &existed)) return true;
    if (!existed) break;
  }
  LogError("The recovery copy %.*s could not be noted for the next start",
           static_cast<int>(path.size()), path.data());
  return false;
}

std::vector<std::string> TakeRecoveryCopies() {
  std::vector<std::pair<std::string, std::string>> found;  // note's name, copy
  std::optional<fs::path> folder = NativeFromPortable(NoteFolder());
  if (!folder) return {};
  std::error_code error;
  std::vector<fs::path> notes;
  for (const auto& entry : fs::directory_iterator(*folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(kPrefix) && name.ends_with(kExtension)) notes.push_back(entry.path());
  }
  for (const fs::path& note : notes) {
    std::string copy;
    // An empty note, or one whose copy is gone, adds nothing to the result but is still deleted
    // below.
    if (platform::ReadWholeFile(note, copy).ok() && !copy.empty()) {
      std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(copy));
      if (native && fs::is_regular_file(*native, error))
        found.push_back({note.filename().string(), copy});
    }
    fs::remove(note, error);
  }
  // Newest first: by the time in the name, then by the count within its second.
  auto age = [](const std::string& note) {
    // The count is compared as a number, so of two notes with the same stamp "_12" ranks as newer
    // than "_2"; as text it would be the older one.
    const size_t stamp = kPrefix.size();
    const size_t count = note.rfind('_');
    return std::make_pair(note.substr(stamp, count == std::string::npos ? 0 : count - stamp),
                          std::atoi(note.c_str() + (count == std::string::npos ? 0 : count + 1)));
  };
  std::sort(found.begin(), found.end(),
            [&](const auto& a, const auto& b) { return age(a.first) > age(b.first); });
  std::vector<std::string> copies;
  for (auto& [note, copy] : found) {
    // As the list is already sorted, a copy noted twice keeps the place of its newest note.
    if (std::find(copies.begin(), copies.end(), copy) == copies.end()) copies.push_back(copy);
  }
  return copies;
}

}  // namespace caldrix
