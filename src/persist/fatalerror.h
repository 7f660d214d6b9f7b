#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace caldrix {

// Writes a recovery copy of the open design when it is modified and returns the copy's path;
// empty when nothing was written.
using RecoveryCopyWriter = std::function<std::string()>;

// Completes the logger's fatal-error path (ReportFatalError in foundation/log.h, which logs
// the text and ends the program): after the text is logged (the log file writes each line
// at once) it writes a recovery copy through `writeRecoveryCopy` (may be empty; a second
// fatal error raised inside it skips it), shows the text in an error box when there is one
// (an empty text shows none), and then the recovery message in a warning box when a copy
// was written. Replaces any handler installed before.
void InstallFatalErrorPath(RecoveryCopyWriter writeRecoveryCopy);

// ReportFatalError with string `id` filled with `argument` (its "%s"); the text is used as it
// stands, never as a format. Returns only while the program shuts down.
void ReportFatalErrorById(uint32_t id, std::string_view argument = {});

// The recovery copy of the fatal paths (the fatal error and the crash handler), written at
// most once per run through the installed writer and noted for the next start to offer
// (recoveryoffer.h): the recovery message (RecoveryMessage). Empty when no copy was written
// (now or before).
std::string WriteRecoveryCopyOnce();
// The same in a process where no other thread runs (the crash handler's child process, a
// copy of the crashed program): the lock that guards the writer is not taken.
std::string WriteRecoveryCopyAlone();
// The message of the copy written so far; empty when none.
std::string GetRecoveryMessage();
// The recovery message of a copy at `path` (portable): string 10589 with the path, then
// string 10590 with the automatic-backup folder when automatic backups are on.
std::string RecoveryMessage(std::string_view path);

}  // namespace caldrix
