#pragma once

#include <string>
#include <string_view>

namespace caldrix {

class LogFile;

// What the program leaves behind when it crashes (a fatal signal): the line
// "Crash: <description>" in the log (when the log is not in the middle of a write), a text
// report "Problem Reports\ProblemReport_<date-time>.txt" in the user-data folder (what
// happened, `program`, the log's path, the stack and the recovery copy), and a recovery copy
// of a modified design through the fatal-error path's writer (WriteRecoveryCopyOnce), whose
// message is logged. Then the program ends as the signal would have ended it. Install once,
// from the user-interface thread; `log` (may be null) must outlive the installation.
void InstallCrashReporting(LogFile* log, std::string_view program);
void RemoveCrashReporting();

// The report's folder: the user-data folder's "Problem Reports\".
std::string ProblemReportFolder();

}  // namespace caldrix
