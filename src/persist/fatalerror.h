#pragma once

#include <functional>

namespace caldrix {

// Completes the logger's fatal-error path (ReportFatalError in foundation/log.h, which logs
// the text and ends the program): after the text is logged (the log file writes each line
// at once) it writes a recovery copy of the open design through `writeRecoveryCopy` (may be
// empty; a second fatal error raised inside it skips it) and shows the text in an error box
// (appservices.h). Replaces any handler installed before.
void InstallFatalErrorPath(std::function<void()> writeRecoveryCopy);

}  // namespace caldrix
