// The program's entry point. Until the application frame exists it opens a design (the
// sample design of the data library unless one is named) and prints what it holds.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/cmdline.h"
#include "app/commandlinepath.h"
#include "app/programsession.h"
#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filestream.h"
#include "persist/logfile.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace {

constexpr const char* kBanner =
    "Caldrix %s - design a garden or yard on a photograph of the real property\n"
    "\n"
    "Usage: caldrix [switches] [design.oyp]\n"
    "  -editdesign <temp> <caller> <design>    edit an embedded 3D design and return it\n"
    "  -importdesign <temp> <caller> <design>  import a design of the product family\n"
    "  -exportsamples        render the sample designs to pictures\n"
    "  -autotest             run the automatic interface test\n"
    "  -testmenu             show the developer test tools\n"
    "  -devicerecovery <f>   reopen a recovery copy after a graphics failure\n"
    "  -fps                  show the frame rate\n"
    "  -author=<w>x<h>       fixed window size for authoring (at least 100x100)\n";

constexpr const char* kSampleDesign = "data\\samples\\sample.oyp";

// The kinds the design file names in its objects block, with how often each appears: the
// objects of kinds this build cannot make yet are left out of the scene but still listed.
std::map<std::string, int> ClassesInFile(const std::string& path) {
  std::map<std::string, int> classes;
  caldrix::FileStream file;
  if (!file.Open(path, caldrix::FileStream::kRead, caldrix::TextMode::kDetect)) return classes;
  caldrix::PersistStream stream(&file, caldrix::PersistStream::kRead);
  if (!stream.SeekKey("[SceneObjects]")) return classes;
  std::string name;
  while (stream.SeekKey("[Class]") && stream.ReadString("[Class]", name)) {
    if (caldrix::platform::EqualsNoCase(name, "END_OBJECTS")) break;
    ++classes[name];
  }
  return classes;
}

// The log file as the user finds it on disk: the session's, or where it would have been.
std::string LogFileShown(caldrix::ProgramSession& session) {
  std::string path = session.IsRunning() ? session.log().path() : std::string();
  if (path.empty())
    path = caldrix::GetUserDataFolder() + std::string(caldrix::LogFile::kDefaultPath);
  return caldrix::NativeDisplayPath(path);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace caldrix;
  std::printf(kBanner, CALDRIX_VERSION);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) return 0;
  }
  SetStartupOptions(ParseStartupOptions(argc, argv));
  // After a lost graphics device the recovery copy is reopened instead (by the application
  // frame, which this build does not have yet).
  const StartupOptions& options = GetStartupOptions();
  const std::string requested = options.DeviceRecoveryMode ? std::string() : options.StartupFile;
  std::optional<std::filesystem::path> programFolder = platform::ProgramFolder();
  if (!programFolder) {
    std::fprintf(stderr, "caldrix: the program folder (with default.ini and data/) is missing\n");
    return 1;
  }
  ProgramSession session;
  if (!session.Start(*programFolder)) {
    std::fprintf(stderr, "caldrix: start-up failed; the log %s says why\n",
                 LogFileShown(session).c_str());
    return 1;
  }
  DesignFile& design = session.design();
  Scene* scene = &session.scene();
  Settings& settings = session.settings();

  std::error_code noCurrentFolder;
  const std::string path =
      requested.empty()
          ? GetFullDataPath(kSampleDesign)
          : DesignPathFromArgument(requested, std::filesystem::current_path(noCurrentFolder));
  int result = 0;
  std::printf("\nDesign: %s\n", NativeDisplayPath(path).c_str());
  if (!design.OpenDesign(path, false, false)) {
    std::printf("The design could not be opened; the log %s says why.\n",
                LogFileShown(session).c_str());
    result = 1;
  } else {
    std::printf("File version: %u%s\n", design.fileVersion,
                design.hasCustomData ? ", with a custom-data package" : "");
    float width = 0.0f;
    float depth = 0.0f;
    GetDrawingSize(settings, width, depth);
    std::printf("Drawing: %.0f x %.0f in\n", width, depth);
    std::printf("Layers (%d):\n", scene->layers.Count());
    for (int32_t i = 0; i < scene->layers.Count(); ++i) {
      const Layer& layer = scene->layers.layers[static_cast<size_t>(i)];
      std::printf("  %s%s%s%s\n", layer.name.c_str(),
                  i == scene->layers.current ? " (current)" : "", layer.hidden ? " (hidden)" : "",
                  layer.locked ? " (locked)" : "");
    }
    std::printf("Objects in the file:\n");
    for (const auto& [name, count] : ClassesInFile(path)) {
      std::printf("  %-16s %d\n", name.c_str(), count);
    }
    std::printf("Objects opened: %zu (kinds whose library is not in this build yet stay closed)\n",
                scene->Objects().Size());
    std::printf("Price list (%zu):\n", design.priceList.entries.size());
    for (const auto& entry : design.priceList.entries) {
      std::printf("  %s\t%s\t%s\t%s\n", entry[0].c_str(), entry[1].c_str(), entry[2].c_str(),
                  entry[3].c_str());
    }
  }
  return result;
}
