// The program as a user runs it, for the crash-recovery tests: the application with its main
// frame on the offscreen platform, over the source tree's data library.
//
//   crashhelper crash <signal> <design>   opens <design>, changes it (a new layer), and
//                                         raises <signal> from inside a window's paint
//   crashhelper save <signal> <design>    opens <design>, changes it, and raises <signal> while
//                                         a save of it runs
//   crashhelper backup <design>           opens <design>, changes it, writes its automatic
//                                         backup, and is killed (SIGKILL: no handler runs)
//   crashhelper restart <answers> <out>   starts as the program starts, answering each
//                                         message with the next of <answers> ("y" yes, "n"
//                                         no, "-" none), then writes the messages and the
//                                         design it ended up with to the file <out> and ends
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/appclock.h"
#include "app/appwin.h"
#include "app/messagepump.h"
#include "foundation/log.h"
#include "objects/layertable.h"
#include "persist/appservices.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/folders.h"
#include "platform/wnd.h"
#include "scene/designfile.h"
#include "scene/scene.h"

using namespace caldrix;

namespace {

// A window that ends the program from inside its paint: the toolkit holds its painter then.
class CrashingWindow final : public platform::Wnd {
 public:
  explicit CrashingWindow(int signal) : signal_(signal) {}
  void OnPaint(platform::Canvas&) override { ::raise(signal_); }

 private:
  int signal_;
};

int Fail(const char* what) {
  std::fprintf(stderr, "crashhelper: %s\n", what);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: crashhelper crash <signal> <design> | restart <answers>");
  const std::string mode = argv[1];
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  platform::Application toolkit;
  std::string answers = mode == "restart" && std::string(argv[2]) != "-" ? argv[2] : "";
  std::string shown;
  SetMessagePresenter([&](MessageKind, const std::string& text) {
    shown += text + "\n---\n";
    const char answer = answers.empty() ? 'n' : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return answer == 'y' ? kAnswerYes : kAnswerNo;
  });
  // A user who has answered the video-card question once; no welcome screen.
  SystemClock clock;
  ToolkitPump pump;
  AppEnvironment environment;
  environment.clock = &clock;
  environment.pump = &pump;
  environment.commandLine = "crashhelper";
  environment.makeFrame = []() -> std::unique_ptr<FrameHost> {
    return std::make_unique<AppWin>(*GetApp(), FrameParts{});
  };
  App app(std::move(environment));
  if (!app.InitInstance(CALDRIX_SOURCE_DIR)) return Fail("start-up failed");
  DesignFile& design = app.session().design();

  if (mode == "restart") {
    if (argc < 4) return Fail("no output file");
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out) return Fail("the output file cannot be written");
    std::string layers;
    for (const Layer& layer : app.session().scene().layers.layers) layers += layer.name + ";";
    std::fprintf(out, "%s=== design: %s\n=== objects: %zu\n=== layers: %s\n", shown.c_str(),
                 design.path.c_str(), app.session().scene().Objects().Size(), layers.c_str());
    std::fclose(out);
    app.ExitInstance();
    return 0;
  }
  const std::string designPath = mode == "backup" ? argv[2] : argc >= 4 ? argv[3] : "";
  if (designPath.empty()) return Fail("no design");
  if (!design.OpenDesign(designPath, false, false)) return Fail("the design did not open");
  Scene& scene = app.session().scene();
  scene.layers.AddLayer("Po změně");
  scene.modified = true;
  if (mode == "save") {
    // The save's first line: its target is being written from here on.
    const int signal = std::atoi(argv[2]);
    SetLogSink([signal](LogLevel, std::string_view text) {
      static bool raised = false;
      if (!raised && text.starts_with("Saving ")) {
        raised = true;
        ::raise(signal);
      }
    });
    design.SaveDesign(designPath, false, false, false, true);
    return Fail("the signal did not end the program");
  }
  if (mode == "backup") {
    // The backup is due at once.
    design.changedSinceBackup = true;
    design.lastBackupTime = -1.0e6f;
    if (!design.AutoBackup()) return Fail("no backup was written");
    ::raise(SIGKILL);
    return Fail("the kill did not end the program");
  }
  if (mode != "crash" || argc < 4) return Fail("unknown mode");
  CrashingWindow crasher(std::atoi(argv[2]));
  if (!crasher.Create(AppWin::Global(), {0, 0, 50, 50})) return Fail("no window");
  crasher.Show(true);
  crasher.Invalidate();
  app.Run();
  return Fail("the signal did not end the program");
}
