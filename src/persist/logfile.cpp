#include "persist/logfile.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "platform/clock.h"

namespace caldrix {

LogFile::~LogFile() { Close(); }

bool LogFile::Open(std::string_view path) {
  Close();
  std::string full =
      path.empty() ? GetUserDataFolder() + std::string(kDefaultPath) : GetFullDataPath(path);
  CreateFolderPath(full);
  std::string whyNot;
  std::optional<std::filesystem::path> native = NativeFromPortable(full, &whyNot);
  if (native) {
    // The last run's log may be all that tells what became of its work (the recovery copy
    // it wrote): it stays beside the new one, in place of the one before it.
    std::filesystem::path previous = *native;
    previous.replace_filename(native->stem().string() + "_previous" + native->extension().string());
    std::error_code error;
    if (std::filesystem::is_regular_file(*native, error))
      std::filesystem::rename(*native, previous, error);
  }
  std::FILE* file = native ? std::fopen(native->c_str(), "wb") : nullptr;
  if (!file) {
    LogError("Cannot create the log file %s%s%s", full.c_str(), whyNot.empty() ? "" : ": ",
             whyNot.c_str());
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    file_ = file;
    path_ = full;
  }
  SetLogSink([this](LogLevel, std::string_view text) { Write(text); });
  return true;
}

void LogFile::Close() {
  {
    std::lock_guard lock(mutex_);
    if (!file_) return;
  }
  SetLogSink(nullptr);
  std::lock_guard lock(mutex_);
  std::fclose(file_);
  file_ = nullptr;
}

bool LogFile::IsOpen() const {
  std::lock_guard lock(mutex_);
  return file_ != nullptr;
}

void LogFile::SetFrameProvider(FrameProvider provider) {
  std::lock_guard lock(mutex_);
  frames_ = std::move(provider);
}

void LogFile::Write(std::string_view text) {
  std::lock_guard lock(mutex_);
  if (!file_) return;
  platform::LocalTime time = platform::LocalTimeNow();
  int hundredth = static_cast<int>((platform::TimeMicroseconds() / 1000) % 100);
  std::fprintf(file_, "[Frame %u] %02d:%02d:%02d.%02d %.*s\r\n", frames_ ? frames_() : 0u,
               time.hour, time.minute, time.second, hundredth, static_cast<int>(text.size()),
               text.data());
  std::fflush(file_);
}

}  // namespace caldrix
