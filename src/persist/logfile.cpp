#include "persist/logfile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/textcodec.h"
#include "platform/clock.h"
#include "platform/crashsafe.h"

namespace caldrix {

LogFile::~LogFile() { Close(); }

bool LogFile::Open(std::string_view path, bool append) {
  Close();
  std::string full =
      path.empty() ? GetUserDataFolder() + std::string(kDefaultPath) : GetFullDataPath(path);
  CreateFolderPath(full);
  std::string whyNot;
  std::optional<std::filesystem::path> native = NativeFromPortable(full, &whyNot);
  if (native && !append) {
    // The last run's log may be all that tells what became of its work (the recovery copy
    // it wrote): it stays beside the new one, in place of the one before it.
    std::filesystem::path previous = *native;
    previous.replace_filename(native->stem().string() + "_previous" + native->extension().string());
    std::error_code error;
    if (std::filesystem::is_regular_file(*native, error))
      std::filesystem::rename(*native, previous, error);
  }
  std::error_code sizeError;
  const bool fresh =
      !native || !append || std::filesystem::file_size(*native, sizeError) == 0 || sizeError;
  std::FILE* file = native ? std::fopen(native->c_str(), append ? "ab" : "wb") : nullptr;
  if (!file) {
    LogError("Cannot create the log file %s%s%s", NativeDisplayPath(full).c_str(),
             whyNot.empty() ? "" : ": ", whyNot.c_str());
    return false;
  }
  // The byte-order mark starts the file only: lines appended after a restart follow it.
  if (fresh) {
    std::fwrite("\xFF\xFE", 1, 2, file);
    std::fflush(file);
  }
  {
    std::lock_guard lock(mutex_);
    file_ = file;
    path_ = full;
    descriptor_ = platform::DescriptorOf(file);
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
  descriptor_ = -1;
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

void LogFile::SetClockProvider(ClockProvider provider) {
  std::lock_guard lock(mutex_);
  clock_ = std::move(provider);
}

void LogFile::Write(std::string_view text) {
  std::lock_guard lock(mutex_);
  WriteLocked(text);
}

bool LogFile::TryWrite(std::string_view text) {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock() || !file_) return false;
  WriteLocked(text);
  return true;
}

void LogFile::WriteLocked(std::string_view text) {
  if (!file_) return;
  Stamp stamp;
  if (clock_) {
    stamp = clock_();
  } else {
    const platform::LocalTime time = platform::LocalTimeNow();
    stamp = {time.hour, time.minute, time.second,
             static_cast<uint32_t>(platform::TimeMicroseconds() / 1000)};
    // The crash handler stamps its lines from the offset noted here.
    platform::PrepareSafeLocalTime();
  }
  const uint32_t frame = frames_ ? frames_() : 0u;
  lastFrame_ = frame;
  // After the seconds come the millisecond clock's last two digits (not hundredths of the
  // wall clock's second): they tell apart lines written close together.
  char head[64];
  const int length =
      std::snprintf(head, sizeof head, "[Frame %u] %02d:%02d:%02d.%02u ", frame, stamp.hour,
                    stamp.minute, stamp.second, stamp.milliseconds % 100);
  std::string line(head, static_cast<size_t>(std::max(length, 0)));
  line += text;
  std::string bytes;
  detail::AppendLineBytes(bytes, line, true);
  std::fwrite(bytes.data(), 1, bytes.size(), file_);
  std::fflush(file_);
}

}  // namespace caldrix
