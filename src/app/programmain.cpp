#include "app/programmain.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "annotation/registertypes.h"
#include "app/animloader.h"
#include "app/app.h"
#include "app/appclock.h"
#include "app/appeffecthost.h"
#include "app/appwin.h"
#include "app/cmdline.h"
#include "app/commandlinepath.h"
#include "app/devtools/autotest.h"
#include "app/devtools/frameautotesthost.h"
#include "app/devtools/uitestrecorder.h"
#include "app/grassloader.h"
#include "app/introdlg.h"
#include "app/lightloader.h"
#include "app/messagepump.h"
#include "app/plantloader.h"
#include "app/previewloader.h"
#include "app/proppanelframe.h"
#include "app/sampleexporthost.h"
#include "app/splash.h"
#include "app/startupmsg.h"
#include "app/treeloader.h"
#include "app/updatecheck.h"
#include "app/version.h"
#include "buildings/downspoutelbow.h"
#include "foundation/log.h"
#include "foundation/text/unitformat.h"
#include "objects/opaqueobject.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filestream.h"
#include "persist/installation.h"
#include "persist/logfile.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/dialogids.h"
#include "platform/folders.h"
#include "platform/glviewport.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/systemdialogs.h"
#include "platform/text.h"
#include "platform/toolkittranslations.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "ui/layerctrl.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

namespace {

// The language of the string tables: the toolkit's own dialogs and buttons speak it too.
constexpr std::string_view kInterfaceLanguage = "cs";

constexpr const char* kBanner =
    "Caldrix %s - design a garden or yard on a photograph of the real property\n"
    "\n"
    "Usage: caldrix [switches] [design.oyp]\n"
    "  -editdesign <temp> <caller> <design>    edit an embedded 3D design and return it\n"
    "  -importdesign <temp> <caller> <design>  import a design of the product family\n"
    "  -exportsamples        render the sample designs to pictures\n"
    "  -exportsamples=<dir>  the same for the designs of another folder\n"
    "  -autotest             run the automatic interface test\n"
    "  -testmenu             show the developer test tools\n"
    "  -devicerecovery <f>   reopen a recovery copy after a graphics failure\n"
    "  -fps                  show the frame rate\n"
    "  -author=<w>x<h>       fixed window size for authoring (at least 100x100)\n";

constexpr const char* kSampleDesign = "data\\samples\\sample.oyp";

// The kinds the design file names in its objects block, with how often each appears.
std::map<std::string, int> ClassesInFile(const std::string& path) {
  std::map<std::string, int> classes;
  FileStream file;
  if (!file.Open(path, FileStream::kRead, TextMode::kDetect)) return classes;
  PersistStream stream(&file, PersistStream::kRead);
  if (!stream.SeekKey("[SceneObjects]")) return classes;
  std::string name;
  while (stream.SeekKey("[Class]") && stream.ReadString("[Class]", name)) {
    if (platform::EqualsNoCase(name, "END_OBJECTS")) break;
    ++classes[name];
  }
  return classes;
}

// The log file as the user finds it on disk: the session's, or where it would have been.
std::string LogFileShown(ProgramSession& session) {
  std::string path = session.IsRunning() ? session.log().path() : std::string();
  if (path.empty()) path = GetUserDataFolder() + std::string(LogFile::kDefaultPath);
  return NativeDisplayPath(path);
}

// The whole command line as one text, for the log.
std::string CommandLineText(int argc, char** argv) {
  std::string text;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) text += ' ';
    text += argv[i];
  }
  return text;
}

// What the headless program shows of a design: its version, size, layers, the kinds of its
// objects and its price list. 1 when it cannot be opened.
int PrintDesign(ProgramSession& session, const std::string& path) {
  DesignFile& design = session.design();
  Scene& scene = session.scene();
  std::printf("\nDesign: %s\n", NativeDisplayPath(path).c_str());
  if (!design.OpenDesign(path, false, false)) {
    std::printf("The design could not be opened; the log %s says why.\n",
                LogFileShown(session).c_str());
    return 1;
  }
  if (!design.lastDamage.empty()) {
    std::printf("%s is damaged (%s): opened as far as it could be read\n",
                NativeDisplayPath(path).c_str(), design.lastDamage.c_str());
  }
  std::printf("File version: %u%s\n", design.fileVersion,
              design.hasCustomData ? ", with a custom-data package" : "");
  float width = 0.0f;
  float depth = 0.0f;
  GetDrawingSize(session.settings(), width, depth);
  // In the user's units, as every length the program shows.
  std::printf("Drawing: %s x %s\n", FormatUnitValue(kUnitLength, width, 0).c_str(),
              FormatUnitValue(kUnitLength, depth, 0).c_str());
  std::printf("Layers (%d):\n", scene.layers.Count());
  for (int32_t i = 0; i < scene.layers.Count(); ++i) {
    const Layer& layer = scene.layers.layers[static_cast<size_t>(i)];
    std::printf("  %s%s%s%s\n", layer.name.c_str(), i == scene.layers.current ? " (current)" : "",
                layer.hidden ? " (hidden)" : "", layer.locked ? " (locked)" : "");
  }
  std::printf("Objects in the file:\n");
  for (const auto& [name, count] : ClassesInFile(path)) {
    std::printf("  %-16s %d\n", name.c_str(), count);
  }
  size_t kept = 0;
  for (Object* object : scene.Objects().UpdateOrder()) {
    if (dynamic_cast<OpaqueObject*>(object)) ++kept;
  }
  std::printf(
      "Objects opened: %zu (%zu of kinds whose library is not in this build yet, kept as "
      "they were read)\n",
      scene.Objects().Size(), kept);
  std::printf("Price list (%zu):\n", design.priceList.entries.size());
  for (const auto& entry : design.priceList.entries) {
    std::printf("  %s\t%s\t%s\t%s\n", entry[0].c_str(), entry[1].c_str(), entry[2].c_str(),
                entry[3].c_str());
  }
  return 0;
}

// The update check over the network, at start-up or on the user's request.
void RunUpdateCheck(bool automatic) {
  HttpUpdateTransport transport;
  UpdateCheck::Services services;
  services.transport = &transport;
  UpdateCheck check(std::move(services));
  check.CheckForUpdates(automatic);
}

// The frame's pieces that other libraries build: the property panel, the layer bar, the
// welcome screen and the update check.
FrameParts MakeFrameParts() {
  FrameParts parts;
  parts.makePropertyPanel = &MakePropDlgPanel;
  parts.showWelcome = &IntroDlg::Run;
  parts.checkForUpdates = &RunUpdateCheck;
  // The frame owns the layer bar it asked for; the refresh reaches that same bar.
  auto layerBar = std::make_shared<LayerCtrl*>(nullptr);
  parts.makeLayerBar = [layerBar](platform::Wnd& frame) -> std::unique_ptr<platform::Wnd> {
    auto bar = std::make_unique<LayerCtrl>(GetApp()->session().scene());
    bar->Create(&frame);
    if (auto* appWin = dynamic_cast<AppWin*>(&frame)) {
      bar->showFrameMenu = [appWin](platform::Point at, const platform::Rect& keepClear) {
        appWin->ShowLayerMenu(at, keepClear);
      };
    }
    *layerBar = bar.get();
    return bar;
  };
  parts.refreshLayers = [layerBar](platform::Menu& moveToLayer, std::vector<int>& layerMenuIds) {
    if (!*layerBar) return;
    (*layerBar)->Refill();
    (*layerBar)->FillLayerMenu(&moveToLayer, layerMenuIds);
  };
  return parts;
}

// Messages over the main frame, with the program's name as their caption.
int PresentMessage(MessageKind kind, const std::string& text) {
  unsigned type = platform::kMbOk;
  switch (kind) {
    case MessageKind::kError:
      type = platform::kMbOk | platform::kMbIconError;
      break;
    case MessageKind::kQuestionYesNo:
      type = platform::kMbYesNo | platform::kMbIconQuestion;
      break;
    case MessageKind::kInformation:
      type = platform::kMbOk | platform::kMbIconInformation;
      break;
    case MessageKind::kQuestionYesNoCancel:
      type = platform::kMbYesNoCancel | platform::kMbIconQuestion;
      break;
    case MessageKind::kWarning:
      type = platform::kMbOk | platform::kMbIconWarning;
      break;
  }
  return platform::MessageBox(AppWin::Global(), text, GetAppShortName(), type);
}

// The screen sync the user chose ("Vsync" of the profile), read before the window system
// starts: the windows' surface format is settled before the system's shared OpenGL context
// exists, as the window system asks (the session sets the same interval again later).
int StoredSwapInterval() {
  const InstallationConstants installation = ReadDefaultIni();
  const platform::Profile profile(
      platform::SettingsFilePath(installation.Company, installation.ProfileName()));
  return profile.GetInt("Settings", "Vsync", 0) != 0 ? 1 : 0;
}

}  // namespace

void AttachWindowedServices(AppEnvironment& environment) {
  environment.makeFrame = []() -> std::unique_ptr<FrameHost> {
    return std::make_unique<AppWin>(*GetApp(), MakeFrameParts());
  };
  environment.hooks.setTool = [](int tool, int argument) {
    if (AppWin* frame = AppWin::Global()) {
      if (ToolMgr* manager = frame->toolMgr()) manager->SetTool(tool, argument);
    }
  };
  // The splash lives from the start of the data loading until the first design is ready.
  auto splash = std::make_shared<std::unique_ptr<Splash>>();
  environment.hooks.createSplash = [splash] {
    *splash = std::make_unique<Splash>(GetApp()->versionText());
  };
  environment.hooks.destroySplash = [splash] { splash->reset(); };
  environment.hooks.showVideoCardMessage = &StartupMsg::Offer;
  environment.hooks.checkForUpdates = [] { RunUpdateCheck(true); };
  // The session makes the cursor table once the window toolkit exists.
  environment.hooks.loadCursorTable = [] {};
  environment.hooks.stopTestTools = &EndUITestRecorder;
  environment.hooks.startAutoTest = []() -> SubsystemHooks::FrameStep {
    struct Running {
      FrameAutoTestHost host{*GetApp()};
      AutoTest test{host, GetUserDataFolder() + "autotest\\",
                    GetUserDataFolder() + "autotest\\temp\\"};
    };
    // The frame tick holds the test; the application drops it at exit.
    auto running = std::make_shared<Running>();
    running->test.Start();
    return [running] { running->test.Step(); };
  };
  environment.hooks.startSampleExport = []() -> SubsystemHooks::FrameStep {
    const std::string& named = GetStartupOptions().ExportSamplesFolder;
    std::error_code noFolder;
    const std::string folder = SampleExportFolder(
        named.empty() ? std::string()
                      : PortableFromNative(std::filesystem::absolute(named, noFolder)));
    struct Running {
      AppSampleExportHost host{*GetApp()};
      std::unique_ptr<ExportSamples> exporter;
    };
    // The frame tick holds the export; the application drops it at exit.
    auto running = std::make_shared<Running>();
    running->exporter = std::make_unique<ExportSamples>(running->host, folder);
    return [running] { running->exporter->Step(); };
  };
  SetMessagePresenter(PresentMessage);
}

void AttachFamilyServices(SubsystemHooks& hooks) {
  AttachTreeGenerator(hooks);
  AttachAnimSetLibrary(hooks);
  AttachPlants(hooks);
  AttachLights(hooks);
  AttachGrass(hooks);
  AttachPreviews(hooks);
  AttachSound(hooks);
  hooks.createArrowShapes = &CreateArrowShapes;
  hooks.releaseSubsystems = [before = hooks.releaseSubsystems] {
    ReleaseArrowShapes();
    ReleaseDownspoutPartList();
    if (before) before();
  };
}

int RunProgram(int argc, char** argv) {
  std::printf(kBanner, ProgramVersionText().c_str());
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) return 0;
  }
  StartupOptions options = ParseStartupOptions(argc, argv);
  // A design named by a relative path is meant from where the user typed it.
  std::error_code noCurrentFolder;
  const std::filesystem::path currentFolder = std::filesystem::current_path(noCurrentFolder);
  if (!options.StartupFile.empty())
    options.StartupFile = DesignPathFromArgument(options.StartupFile, currentFolder);
  if (!options.RecoveryFile.empty())
    options.RecoveryFile = DesignPathFromArgument(options.RecoveryFile, currentFolder);
  SetStartupOptions(options);
  std::optional<std::filesystem::path> programFolder = platform::ProgramFolder();
  if (!programFolder) {
    std::fprintf(stderr, "caldrix: the program folder (with default.ini and data/) is missing\n");
    return 1;
  }
  SetDesktopHandlers({{},
                      [](const std::string& target) { return platform::OpenWithDesktop(target); },
                      [](const std::string& file) { return platform::OpenFileWithDesktop(file); }});
  // With a window system the program opens its main window; without one it says what the
  // design holds.
  std::unique_ptr<platform::Application> toolkit;
  if (platform::DisplayNamed()) {
    platform::SetSwapInterval(StoredSwapInterval());
    toolkit = std::make_unique<platform::Application>();
    platform::InstallToolkitTranslations(kInterfaceLanguage);
  }
  SystemClock clock;
  ToolkitPump pump;
  AppEnvironment environment;
  if (toolkit) AttachWindowedServices(environment);
  AttachFamilyServices(environment.hooks);
  environment.clock = &clock;
  environment.pump = &pump;
  environment.commandLine = CommandLineText(argc, argv);
  App app(std::move(environment));
  if (!app.InitInstance(*programFolder)) {
    std::fprintf(stderr, "caldrix: start-up failed; the log %s says why\n",
                 LogFileShown(app.session()).c_str());
    return 1;
  }
  if (!app.IsHeadless()) {
    const int result = app.Run();
    SetMessagePresenter({});
    // The run has closed the design, written the settings and closed the log: what is left
    // is only freeing memory, which the system does at once for the whole process.
    platform::EndProcessWithoutTeardown(result);
    return result;
  }
  // Without the main frame: the design named on the command line, else the sample design
  // (after a lost graphics device the recovery copy belongs to the frame's start-up).
  const std::string requested = options.DeviceRecoveryMode ? std::string() : options.StartupFile;
  const int result =
      PrintDesign(app.session(), requested.empty() ? GetFullDataPath(kSampleDesign) : requested);
  app.ExitInstance();
  return result;
}

}  // namespace caldrix
