#include "persist/fatalerror.h"

#include <mutex>
#include <string>

#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/nativepath.h"
#include "persist/recoveryoffer.h"
#include "persist/settings.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrCopySaved = 10589;  // "Kopie vašeho aktuálního projektu ... %s."
constexpr uint32_t kStrCheckBackups = 10590;  // " ... složku pro automatické záložní kopie ...: %s"

struct Recovery {
  std::mutex mutex;
  RecoveryCopyWriter writer;
  bool attempted = false;
  std::string message;
};

Recovery& TheRecovery() {
  static Recovery recovery;
  return recovery;
}

// Writes the copy through `writer`, notes it for the next start and gives its message.
std::string WriteAndNote(const RecoveryCopyWriter& writer) {
  const std::string path = writer();
  if (path.empty()) return {};
  NoteRecoveryCopy(path);
  return RecoveryMessage(path);
}

}  // namespace

std::string RecoveryMessage(std::string_view path) {
  std::string message = FormatMessageById(kStrCopySaved, NativeDisplayPath(path));
  if (const Settings* settings = Settings::Global(); settings && settings->AutoBackupEnabled)
    message +=
        FormatMessageById(kStrCheckBackups, NativeDisplayPath(settings->GetAutoBackupFolder()));
  return message;
}

std::string WriteRecoveryCopyOnce() {
  Recovery& recovery = TheRecovery();
  RecoveryCopyWriter writer;
  {
    std::lock_guard lock(recovery.mutex);
    if (recovery.attempted || !recovery.writer) return {};
    recovery.attempted = true;
    writer = recovery.writer;
  }
  const std::string message = WriteAndNote(writer);
  if (message.empty()) return {};
  std::lock_guard lock(recovery.mutex);
  recovery.message = message;
  return message;
}

std::string WriteRecoveryCopyAlone() {
  // The lock may have been held by a thread that is not here any more.
  Recovery& recovery = TheRecovery();
  if (recovery.attempted || !recovery.writer) return {};
  recovery.attempted = true;
  return WriteAndNote(recovery.writer);
}

std::string GetRecoveryMessage() {
  std::lock_guard lock(TheRecovery().mutex);
  return TheRecovery().message;
}

void ReportFatalErrorById(uint32_t id, std::string_view argument) {
  const std::string text = FormatMessageById(id, argument);
  ReportFatalError("%s", text.c_str());
}

void InstallFatalErrorPath(RecoveryCopyWriter writeRecoveryCopy) {
  {
    Recovery& recovery = TheRecovery();
    std::lock_guard lock(recovery.mutex);
    recovery.writer = std::move(writeRecoveryCopy);
    recovery.attempted = false;
    recovery.message.clear();
  }
  SetFatalErrorHandler([](const std::string& text) {
    // Once per run: a fatal error raised while the copy is written does not start another.
    WriteRecoveryCopyOnce();
    // The text is already in the log; only show it.
    if (!text.empty()) ShowMessageText(MessageKind::kError, text);
    const std::string message = GetRecoveryMessage();
    if (!message.empty()) {
      LogLine(LogLevel::kError, message);
      ShowMessageText(MessageKind::kWarning, message);
    }
  });
}

}  // namespace caldrix
