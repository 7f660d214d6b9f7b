#pragma once

#include <string>
#include <string_view>

namespace caldrix {

class LogFile;

// What the program leaves behind when it ends on a signal. Nothing of it touches the window
// toolkit or the renderer, takes a lock or allocates in the crashed process: the interrupted
// code may hold any lock (a paint under way holds the toolkit's), and waiting for it would
// hang the program instead of ending it.
//
// A crash (segmentation fault, bus error, arithmetic error, illegal instruction, abort):
// the line "Crash: <description>" in the log; a recovery copy of a modified design through
// the fatal-error path's writer, made in a child process (a copy of the program) that is
// ended when it takes longer than `recoverySeconds`, with the copy's message logged and
// noted for the next start to offer (recoveryoffer.h); the log moved beside a text report
// "Problem Reports\ProblemReport_<date-time>.txt" in the user-data folder (what happened,
// `program`, where the log now is, the recovery message and the stack), so that the next
// start does not replace it. A request to end from outside (terminate, hang-up: a logout, a
// kill): the line "Ending on a request from outside: <description>" and the recovery copy,
// no report. Then the program ends as the signal would have ended it. Install once, from
// the user-interface thread; `log` (may be null) must outlive the installation.
// `recoverySeconds`: how long the recovery copy may take before its child process is ended.
constexpr unsigned kRecoveryCopySeconds = 60;
void InstallCrashReporting(LogFile* log, std::string_view program,
                           unsigned recoverySeconds = kRecoveryCopySeconds);
void RemoveCrashReporting();

// The report's folder: the user-data folder's "Problem Reports\".
std::string ProblemReportFolder();

}  // namespace caldrix
