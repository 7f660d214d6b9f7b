#pragma once

#include <cstdint>
#include <string>

// What the command line asked of this run. The parser (CmdLine, in the application) fills it
// before any window or document exists; start-up and the rest of the program only read it.

namespace caldrix {

struct StartupOptions {
  bool ExportSamplesMode = false;   // batch export of the sample designs
  bool ShowTestMenu = false;        // keep the developer menu
  bool DeveloperMode = false;       // developer behaviour throughout the program
  bool AutoTestMode = false;        // automatic test pass
  bool ImportDesignMode = false;    // run for an import without showing the main window
  bool DeviceRecoveryMode = false;  // restarted after the graphics device was lost
  bool AuthorMode = false;          // main window of one fixed size ...
  int32_t AuthorWidth = 0;          // ... this wide
  int32_t AuthorHeight = 0;         // ... and this high, in pixels
  bool ShowFps = false;             // frame-rate display
  // The document to open at the end of start-up, whole however long; empty = none.
  std::string StartupFile;
  std::string EditTempFile;    // edit request: the caller's temporary file
  std::string EditCallerName;  // edit request: the calling program's name
  std::string EditDesignFile;  // edit request: the design to edit
  std::string RecoveryFile;    // the recovery copy to open after a restart
  // The samples folder the export switch names ("exportsamples=<folder>"); empty = default.
  std::string ExportSamplesFolder;

  bool operator==(const StartupOptions&) const = default;
};

// The run's options; all defaults until SetStartupOptions.
const StartupOptions& GetStartupOptions();
// Publishes the parsed command line (start-up, once; tests).
void SetStartupOptions(const StartupOptions& options);

}  // namespace caldrix
