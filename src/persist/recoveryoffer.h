#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

// Recovery copies written as the program ended against the user's will (a crash, a fatal
// error, a request to end from outside), each noted in a small file "recovery_<date-time>
// _<n>.txt" in the user-data folder's "temp\" so that the next start offers to open it.

// Notes the copy at `path` (portable). False when the note could not be written.
bool NoteRecoveryCopy(std::string_view path);

// The copies that earlier runs noted and that still exist, newest first; every note is
// removed (each copy is offered once).
std::vector<std::string> TakeRecoveryCopies();

// A run that ends without closing (killed, the power gone) writes no recovery copy, but its
// automatic backups are there. A run marks itself as running from its start until it closes,
// in "session_<process id>.txt" in the same folder, and adds each backup it writes to its
// mark, with the design it is a copy of. A mark whose process no longer runs is of a run that
// ended without closing.

// Marks this run as running (start-up of the program; a test or a tool that never calls it
// notes nothing). Marks of ended runs stay for TakeUnclosedRunBackups.
void MarkRunStarted();
// Adds the backup at `backup` of the design at `design` (portable paths; the design may be
// untitled) to this run's mark, when it has one.
void NoteRunBackup(std::string_view backup, std::string_view design);
// Removes this run's mark: it closes as it should.
void MarkRunClosed();
// The backups of runs that ended without closing that still exist and are newer than the
// design they are copies of (the design was not saved after them), the newest of each run,
// newest first. Their marks are removed: each is offered once.
std::vector<std::string> TakeUnclosedRunBackups();

// The local time of the file at `path` (portable) as the user reads it ("19. 12. 2026 14:05");
// empty when it has none.
std::string FileTimeText(std::string_view path);
// The newest of `paths` by their files' times (the first of equal ones); empty for none.
std::string NewestFile(const std::vector<std::string>& paths);

}  // namespace caldrix
