#pragma once

// The frame of the tools that write the sample designs: a program session in a scratch home
// (the user's own profile and folders stay apart), the sample's sun pinned, the design made by
// the tool's own builder and saved with the program's own design writer.
// Each tool defines CALDRIX_SOURCE_DIR, the data library's folder.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app.h"
#include "app/appclock.h"
#include "app/programsession.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/folders.h"
#include "samplelocation.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

// `tool` names the program in its messages, `what` the design in its failure message; the
// result is main's: 0 written, 1 failed, 2 wrong use.
inline int RunSampleTool(const char* tool, const char* what, int argc, char** argv,
                         const std::function<bool(ProgramSession&)>& build) {
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.oyp>\n", tool);
    return 2;
  }
  const fs::path output = fs::absolute(argv[1]);
  std::error_code error;
  std::string scratch = (fs::temp_directory_path() / (std::string(tool) + "-XXXXXX")).string();
  if (!::mkdtemp(scratch.data())) {
    std::fprintf(stderr, "%s: no scratch folder\n", tool);
    return 1;
  }
  const fs::path home = scratch;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    ::setenv(name, home.c_str(), 1);
  ::setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int result = 1;
  {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SystemClock clock;
    AppEnvironment environment;
    environment.clock = &clock;
    environment.openLog = false;
    environment.commandLine = tool;
    App app(std::move(environment));
    if (app.InitInstance(CALDRIX_SOURCE_DIR)) {
      ProgramSession& session = app.session();
      PinSampleLocation(session.settings().Location);
      const bool saved =
          build(session) &&
          session.design().SaveDesign(PortableFromNative(output), false, true, false, false);
      if (saved) {
        std::printf("%s: wrote %s\n", tool, output.c_str());
        result = 0;
      } else {
        std::fprintf(stderr, "%s: %s could not be written\n", tool, what);
      }
      app.ExitInstance();
    } else {
      std::fprintf(stderr, "%s: the program could not start\n", tool);
    }
    platform::SetProgramFolder({});
  }
  fs::remove_all(home, error);
  return result;
}

}  // namespace caldrix
