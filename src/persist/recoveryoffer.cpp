#include "persist/recoveryoffer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "platform/files.h"

namespace caldrix {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "recovery_";
constexpr std::string_view kExtension = ".txt";

std::string NoteFolder() { return GetUserDataFolder() + "temp\\"; }

}  // namespace

bool NoteRecoveryCopy(std::string_view path) {
  const std::string folder = NoteFolder();
  CreateFolderPath(folder);
  const std::string stem = folder + std::string(kPrefix) + LocalTimeStamp();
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
    if (platform::ReadWholeFile(note, copy).ok() && !copy.empty()) {
      std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(copy));
      if (native && fs::is_regular_file(*native, error))
        found.push_back({note.filename().string(), copy});
    }
    fs::remove(note, error);
  }
  // Newest first: by the time in the name, then by the count within its second.
  auto age = [](const std::string& note) {
    const size_t stamp = kPrefix.size();
    const size_t count = note.rfind('_');
    return std::make_pair(note.substr(stamp, count == std::string::npos ? 0 : count - stamp),
                          std::atoi(note.c_str() + (count == std::string::npos ? 0 : count + 1)));
  };
  std::sort(found.begin(), found.end(),
            [&](const auto& a, const auto& b) { return age(a.first) > age(b.first); });
  std::vector<std::string> copies;
  for (auto& [note, copy] : found) {
    if (std::find(copies.begin(), copies.end(), copy) == copies.end()) copies.push_back(copy);
  }
  return copies;
}

}  // namespace caldrix
