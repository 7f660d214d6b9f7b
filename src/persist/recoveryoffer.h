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

}  // namespace caldrix
