#include "persist/crashreport.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/fatalerror.h"
#include "persist/logfile.h"
#include "persist/nativepath.h"
#include "platform/clock.h"
#include "platform/crashsafe.h"
#include "platform/crashsignals.h"

namespace caldrix {

namespace {

// Everything the handler reads is made before any crash: it may not allocate.
LogFile* crashLog = nullptr;
std::string crashProgram;
// The native paths of the log file and of the report folder (with its trailing "/").
std::string crashLogPath;
std::string crashReportFolder;
unsigned crashRecoverySeconds = kRecoveryCopySeconds;

// Text put together without allocating, cut at its capacity.
template <size_t kCapacity>
class FixedText {
 public:
  FixedText& operator<<(const char* text) {
    while (*text && size_ + 1 < kCapacity) text_[size_++] = *text++;
    text_[size_] = '\0';
    return *this;
  }
  FixedText& operator<<(const std::string& text) { return *this << text.c_str(); }
  // `value` in decimal, with leading zeros up to `width` digits.
  FixedText& Number(uint64_t value, int width = 1) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0 && count < 20);
    while (count < width && count < 20) digits[count++] = '0';
    while (count > 0 && size_ + 1 < kCapacity) text_[size_++] = digits[--count];
    text_[size_] = '\0';
    return *this;
  }
  const char* c_str() const { return text_; }
  size_t size() const { return size_; }
  void Clear() {
    size_ = 0;
    text_[0] = '\0';
  }

 private:
  char text_[kCapacity] = {};
  size_t size_ = 0;
};

// The handler's buffers: static, since the handler runs once and its stack is small.
FixedText<8192> lineText;
char lineBytes[2 * 8192 + 8];
FixedText<4096> pathText;
FixedText<4096> keptLogText;
char recoveryAnswer[8192];

// "YYYY-MM-DD_HH-MM-SS", as LocalTimeStamp writes it.
template <size_t kCapacity>
void AppendStamp(FixedText<kCapacity>& text, const platform::SafeDateTime& time) {
  text.Number(time.year, 4) << "-";
  text.Number(time.month, 2) << "-";
  text.Number(time.day, 2) << "_";
  text.Number(time.hour, 2) << "-";
  text.Number(time.minute, 2) << "-";
  text.Number(time.second, 2);
}

// One line in the log's own form (UTF-16LE, its frame and time stamp), written straight to
// its descriptor: the log's lock may be held by the code that crashed.
void WriteLogLine(const char* text) {
  const int descriptor = crashLog ? crashLog->descriptor() : -1;
  if (descriptor < 0) return;
  const platform::SafeDateTime time = platform::SafeLocalTimeNow();
  lineText.Clear();
  lineText << "[Frame ";
  lineText.Number(crashLog->lastFrame()) << "] ";
  lineText.Number(time.hour, 2) << ":";
  lineText.Number(time.minute, 2) << ":";
  lineText.Number(time.second, 2) << ".";
  lineText.Number(static_cast<uint64_t>(platform::TimeMicroseconds() / 1000) % 100, 2) << " ";
  lineText << text << "\r\n";
  // UTF-8 to UTF-16LE.
  const auto* in = reinterpret_cast<const unsigned char*>(lineText.c_str());
  size_t out = 0;
  auto put = [&](uint32_t unit) {
    lineBytes[out++] = static_cast<char>(unit & 0xFF);
    lineBytes[out++] = static_cast<char>(unit >> 8);
  };
  for (size_t i = 0; i < lineText.size() && out + 4 <= sizeof lineBytes;) {
    uint32_t c = in[i++];
    const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more) c &= 0x3F >> more;
    for (int k = 0; k < more && i < lineText.size(); ++k) c = c << 6 | (in[i++] & 0x3F);
    if (c >= 0x10000) {
      c -= 0x10000;
      put(0xD800 + (c >> 10));
      put(0xDC00 + (c & 0x3FF));
    } else {
      put(c);
    }
  }
  platform::SafeWrite(descriptor, lineBytes, out);
}

// In the child process: the recovery copy and its message, written to `answer`.
void WriteRecoveryCopyInChild(int answer) {
  // No log lines: the log's lock may be held by a thread that is not in this process.
  SetShuttingDown(true);
  const std::string message = WriteRecoveryCopyAlone();
  platform::SafeWrite(answer, message.data(), message.size());
}

// Writes the report beside older ones; its path is left in pathText (empty: none written).
void WriteReport(const char* description, const char* recovery, const char* keptLog) {
  pathText.Clear();
  if (crashReportFolder.empty() || !platform::SafeMakeFolders(crashReportFolder.c_str())) return;
  const platform::SafeDateTime time = platform::SafeLocalTimeNow();
  int descriptor = -1;
  for (int n = 1; n < 100 && descriptor < 0; ++n) {
    pathText.Clear();
    pathText << crashReportFolder << "ProblemReport_";
    AppendStamp(pathText, time);
    if (n > 1) pathText << "_", pathText.Number(static_cast<uint64_t>(n));
    pathText << ".txt";
    descriptor = platform::SafeCreateFile(pathText.c_str(), true);
  }
  if (descriptor < 0) {
    pathText.Clear();
    return;
  }
  platform::SafeWriteText(descriptor, "Crash: ");
  platform::SafeWriteText(descriptor, description);
  platform::SafeWriteText(descriptor, "\n");
  if (!crashProgram.empty()) {
    platform::SafeWriteText(descriptor, "Program: ");
    platform::SafeWriteText(descriptor, crashProgram.c_str());
    platform::SafeWriteText(descriptor, "\n");
  }
  if (*keptLog) {
    platform::SafeWriteText(descriptor, "Log: ");
    platform::SafeWriteText(descriptor, keptLog);
    platform::SafeWriteText(descriptor, "\n");
  }
  platform::SafeWriteText(descriptor, "Recovery copy: ");
  platform::SafeWriteText(descriptor, *recovery ? recovery : "none");
  platform::SafeWriteText(descriptor, "\nStack:\n");
  platform::SafeWriteBacktrace(descriptor);
  platform::SafeClose(descriptor);
}

void OnCrash(int /*signal*/, const char* description, bool fault) {
  lineText.Clear();
  lineText << (fault ? "Crash: " : "Ending on a request from outside: ") << description;
  // The line is copied before lineText is reused for the log's form.
  FixedText<256> first;
  first << lineText.c_str();
  WriteLogLine(first.c_str());

  // The copy is written by a child process, so that nothing it meets (a lock held by the
  // interrupted code, a window, the renderer) can hang this one; it ends or is ended.
  const long answered = platform::RunInChildProcess(&WriteRecoveryCopyInChild, crashRecoverySeconds,
                                                    recoveryAnswer, sizeof recoveryAnswer);
  if (answered > 0) {
    WriteLogLine(recoveryAnswer);
  } else if (answered < 0) {
    recoveryAnswer[0] = '\0';
    WriteLogLine("No recovery copy: writing it did not end in time or failed");
  }

  if (fault) {
    // The log goes with the report, where the next start does not replace it.
    keptLogText.Clear();
    if (!crashLogPath.empty() && !crashReportFolder.empty() &&
        platform::SafeMakeFolders(crashReportFolder.c_str())) {
      const platform::SafeDateTime time = platform::SafeLocalTimeNow();
      keptLogText << crashReportFolder << "ProblemReport_";
      AppendStamp(keptLogText, time);
      keptLogText << "_log_photo.txt";
      if (!platform::SafeRename(crashLogPath.c_str(), keptLogText.c_str())) keptLogText.Clear();
    }
    const char* keptLog = keptLogText.size() ? keptLogText.c_str() : crashLogPath.c_str();
    WriteReport(description, recoveryAnswer, keptLog);
    if (pathText.size()) {
      FixedText<4200> written;
      written << "Problem report written to " << pathText.c_str();
      WriteLogLine(written.c_str());
    }
  }
  // No further log lines: the program is ending.
  SetShuttingDown(true);
}

}  // namespace

std::string ProblemReportFolder() { return GetUserDataFolder() + "Problem Reports\\"; }

void InstallCrashReporting(LogFile* log, std::string_view program, unsigned recoverySeconds) {
  crashLog = log;
  crashRecoverySeconds = recoverySeconds;
  crashProgram = std::string(program);
  crashLogPath.clear();
  if (log && !log->path().empty()) {
    if (std::optional<std::filesystem::path> native = NativeFromPortable(log->path()))
      crashLogPath = native->string();
  }
  crashReportFolder.clear();
  if (std::optional<std::filesystem::path> native = NativeFromPortable(ProblemReportFolder())) {
    crashReportFolder = native->string();
    if (!crashReportFolder.empty() && crashReportFolder.back() != '/') crashReportFolder += '/';
  }
  platform::InstallFatalSignalHandler(&OnCrash);
}

void RemoveCrashReporting() {
  platform::RemoveFatalSignalHandler();
  crashLog = nullptr;
}

}  // namespace caldrix
