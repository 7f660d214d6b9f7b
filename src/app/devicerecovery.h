#pragma once

#include <filesystem>
#include <functional>

#include "render/device/device.h"

namespace caldrix {

class ProgramSession;

// What the program does when the graphics device fails (the render device's error handler,
// installed while `session` runs). A lost device (removed, hung or reset) cannot draw
// again: the open design is saved as a ".recovery" copy in the custom-data temporary folder,
// a fresh copy of the program is started with "-devicerecovery <copy>" (it opens the copy as
// an untitled, modified design and tells the user), and this process ends with exit code 1.
// Any other failure, a loss while a design file is read or written, a loss in a run that
// edits or imports an embedded design for another program, and a restart that cannot be
// started are fatal with message 6173 naming the video card. Returns only when a restart is
// already under way (a second report does nothing). UI thread only.
void SaveRecoveryAndRestart(ProgramSession& session, DeviceFailure failure);

// The program started for the restart: the running program's own file unless set (tests
// start a stand-in); an empty path returns to our own. `endProcess`, when given, ends the
// process in place of the system's immediate exit (tests watch what follows the restart).
void SetRestartProgram(const std::filesystem::path& program,
                       std::function<void(int code)> endProcess = {});

}  // namespace caldrix
