#pragma once

#include <string>

// The program's version, one number everywhere a user reads it (the About box, the welcome
// screen, the console, the log, the crash reports and the update check): the build system's
// project version, "25.05" as major 25 and release 5.

namespace caldrix {

int ProgramVersionMajor();
int ProgramRelease();
// "25.05": the major number and the release with two digits.
std::string ProgramVersionText();
// The version as the About box and the welcome screen show it: string 1807 ("Verze %s") with
// the version text. Needs the string table.
std::string ProgramVersionLine();
// How this program was built: the build type and the compiler ("Release, GNU 12.2.0").
std::string ProgramBuildText();

}  // namespace caldrix
