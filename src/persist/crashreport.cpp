#include "persist/crashreport.h"

#include <string>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/fatalerror.h"
#include "persist/fileutils.h"
#include "persist/logfile.h"
#include "persist/nativepath.h"
#include "platform/crashsignals.h"

namespace caldrix {

namespace {

// Set up before any crash, so the handler reads them without allocating.
LogFile* crashLog = nullptr;
std::string crashProgram;

// Writes a new report file beside older ones; its path, or empty when none could be made.
std::string WriteReport(const std::string& text) {
  const std::string folder = ProblemReportFolder();
  CreateFolderPath(folder);
  const std::string stem = folder + "ProblemReport_" + LocalTimeStamp();
  for (int n = 1; n < 100; ++n) {
    const std::string path = stem + (n == 1 ? "" : "_" + std::to_string(n)) + ".txt";
    bool existed = false;
    if (CreateNewFile(path, text, &existed)) return path;
    if (!existed) break;
  }
  return {};
}

void OnCrash(int /*signal*/, const char* description) {
  // Nothing here is safe to call from a signal handler in general; the order puts what is
  // most likely to succeed and most useful first, and a second fault ends the process.
  const std::string line = std::string("Crash: ") + description;
  if (crashLog) crashLog->TryWrite(line);
  const std::string stack = platform::CurrentBacktrace();
  const std::string recovery = WriteRecoveryCopyOnce();
  if (crashLog && !recovery.empty()) crashLog->TryWrite(recovery);
  std::string report = line + "\n";
  if (!crashProgram.empty()) report += "Program: " + crashProgram + "\n";
  // Not IsOpen: it waits for the log's lock, which the crashed code may hold.
  if (crashLog && !crashLog->path().empty())
    report += "Log: " + NativeDisplayPath(crashLog->path()) + "\n";
  report += "Recovery copy: " + (recovery.empty() ? std::string("none") : recovery) + "\n";
  report += "Stack:\n" + stack;
  const std::string reportPath = WriteReport(report);
  if (crashLog && !reportPath.empty())
    crashLog->TryWrite("Problem report written to " + NativeDisplayPath(reportPath));
  // No further log lines: the program is ending.
  SetShuttingDown(true);
}

}  // namespace

std::string ProblemReportFolder() { return GetUserDataFolder() + "Problem Reports\\"; }

void InstallCrashReporting(LogFile* log, std::string_view program) {
  crashLog = log;
  crashProgram = std::string(program);
  platform::InstallFatalSignalHandler(&OnCrash);
}

void RemoveCrashReporting() {
  platform::RemoveFatalSignalHandler();
  crashLog = nullptr;
}

}  // namespace caldrix
