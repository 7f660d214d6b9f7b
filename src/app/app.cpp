#include "app/app.h"
#include "output/logostamp.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/appclock.h"
#include "app/appeffecthost.h"
#include "app/appdevice.h"
#include "app/lightloader.h"
#include "app/messagepump.h"
#include "app/animloader.h"
#include "app/modelloader.h"
#include "app/plantloader.h"
#include "app/recoveryprompt.h"
#include "app/treeloader.h"
#include "app/version.h"
#include "environment/sky.h"
#include "foundation/check.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/cmd.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/resmgr.h"
#include "objects/resource.h"
#include "objects/resourceregistries.h"
#include "objects/resourcetags.h"
#include "objects/typeids.h"
#include "objects/undolist.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/fatalerror.h"
#include "persist/nativepath.h"
#include "persist/recoveryoffer.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "persist/superfilemgr.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "render/renderinputs.h"
#include "render/textures/cubetex.h"
#include "ui/longwork.h"
#include "view/view.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "scene/designfile.h"
#include "scene/planshadows.h"
#include "scene/scene.h"
#include "terrain/grassmap.h"
#include "ui/dpiscale.h"

namespace caldrix {

namespace {

App* g_app = nullptr;

// Texts of the string table.
constexpr uint32_t kExtensionTextId = 9635;
constexpr uint32_t kLoadingStatusId = 6156;
constexpr uint32_t kSaveChangesId = 6205;
constexpr uint32_t kDeviceResetId = 10612;
constexpr uint32_t kMissingFileId = 10849;

// The tool start-up selects: select and move.
constexpr int kSelectTool = 5;
// Start-up shows the main window maximised unless a placement was stored.
constexpr platform::ShowCommand kDefaultShow = platform::ShowCommand::kMaximized;
// The view kind before one is chosen, and the one start-up chooses (perspective).
constexpr int kNoViewKind = -2;
constexpr int kPerspectiveView = 2;
constexpr int kFullHardwareDevice = 2;
constexpr int kSoftwareDeviceClass = 0;

constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kPlacementKey = "AppWindow";
constexpr std::string_view kHardwareCheckedKey = "HWChecked";

constexpr std::string_view kIrradiancePath = "data\\sky\\irradiance.dds";

const char* KindName(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::kModel:
      return "model";
    case ResourceKind::kAnimation:
      return "animation";
    case ResourceKind::kSound:
      return "sound";
    case ResourceKind::kTreeSeed:
      return "tree seed";
  }
  return "resource";
}

// The key of a data path; models, sounds and seeds of older libraries follow the remap table.
std::string ResourceKey(std::string_view path, bool remap) {
  std::string key = MakeRelativeDataPath(path);
  if (remap && !key.empty()) {
    if (SuperFileMgr* files = GetSuperFileMgr()) {
      if (std::optional<std::string> moved = files->FindRemappedPath(key))
        key = MakeRelativeDataPath(*moved);
    }
  }
  return key;
}

}  // namespace

App* GetApp() { return g_app; }

App::App(AppEnvironment environment) : env_(std::move(environment)) {
  CALDRIX_CHECK(env_.clock != nullptr);
}

App::~App() {
  if (running_ && !exited_) ExitInstance();
  // The shutting-down flag belongs to this run; a process may start another (tests do).
  SetShuttingDown(false);
  if (g_app == this) g_app = nullptr;
}

bool App::Present(bool present, const char* what) {
  if (!present) LogMessage("%s: not in this build", what);
  return present;
}

bool App::IsSampleExport() { return GetStartupOptions().ExportSamplesMode; }

// ---- Start-up ----------------------------------------------------------------------------

bool App::InitInstance(const std::filesystem::path& programFolder) {
  if (running_) return true;
  const SubsystemHooks& hooks = env_.hooks;
  const StartupOptions& options = GetStartupOptions();
  g_app = this;
  SetShuttingDown(false);
  // Every program time is measured from here.
  clockOrigin_ = env_.clock->Microseconds();
  lastMilliseconds_ = 0;
  // COM, OLE, GDI+, the common controls, rich edit, the help library and the taskbar id have
  // nothing to start on this system; floating-point exceptions are masked by default here.
  //
  // The installation constants, the profile, the default folders, the log with its welcome
  // line and the crash path, the data files, the recent files and installed fonts, the
  // resource registries and descriptions, the type table with its property templates, the
  // object table and the design with its settings and theme: the session starts them as one.
  if (!session_.Start(programFolder, env_.openLog, this)) {
    g_app = nullptr;
    return false;
  }
  running_ = true;
  // Until ExitInstance: a run that ends without it has its backups offered at the next start.
  MarkRunStarted();
  InstallModelLoader(*this);
  InstallAnimLoader(*this);
  InstallTreeSeedLoader(*this);
  InstallPlantModels(*this);
  InstallLightPreviews();
  if (Present(bool(hooks.fillColorTemperatureTable), "Colour temperature table"))
    hooks.fillColorTemperatureTable();
  versionText_ = ProgramVersionLine();
  untitledName_ = DesignFile::UntitledName();
  documentExtension_ = StringPrintf(".%s", GetResString(kExtensionTextId).c_str());
  uiScale_ = UiScaleFactor();
  if (!options.ImportDesignMode && !options.DeviceRecoveryMode &&
      Present(bool(hooks.createSplash), "Splash window")) {
    hooks.createSplash();
    splashShown_ = true;
  }
  LogMessage("Command line: '%s'", env_.commandLine.c_str());
  if (Present(bool(hooks.createArrowShapes), "Arrow shapes")) hooks.createArrowShapes();
  if (Present(bool(hooks.createResourceCompanions), "Animation sets, plant models, trees"))
    hooks.createResourceCompanions();
  if (!env_.makeFrame) {
    LogMessage("No main frame in this build: running headless");
    return true;
  }
  if (!StartFrame()) {
    LogError("The main frame could not be made");
    ExitInstance();
    return false;
  }
  return true;
}

bool App::StartFrame() {
  const SubsystemHooks& hooks = env_.hooks;
  const StartupOptions& options = GetStartupOptions();
  Settings& settings = session_.settings();
  frame_ = env_.makeFrame();
  if (!frame_ || !frame_->Create()) {
    frame_.reset();
    return false;
  }
  device_ = frame_->Device();
  // New designs on the software device start without the effects it cannot draw in time.
  settings.softwareDevice = device_ && device_->DeviceClass() == kSoftwareDeviceClass;
  LoadDefaultCubeTextures();
  if (Present(bool(hooks.loadPlantDefaults), "Plant defaults")) hooks.loadPlantDefaults();
  if (Present(device_ != nullptr, "Render device")) device_->CreateShaders();
  if (Present(bool(hooks.createSnowMap), "Snow map")) hooks.createSnowMap();
  settings.LoadTimeOfDayPresets();
  frame_->SetUpFrame();
  if (Present(bool(hooks.loadCursorTable), "Cursor table")) hooks.loadCursorTable();
  if (Present(bool(hooks.startSound), "Sound system")) hooks.startSound();

  toolMgr_ = CreateObject(kToolMgrTypeId);
  Present(toolMgr_ != nullptr, "Tool manager");
  controls_ = {toolMgr_, &session_.scene()};
  InstallRenderInputs(true);
  session_.design().NewDocument();
  if (splashShown_ && hooks.destroySplash) hooks.destroySplash();
  splashShown_ = false;
  if (Present(bool(hooks.setTool), "Tools")) hooks.setTool(kSelectTool, 0);
  if (device_ && device_->DeviceClass() == kFullHardwareDevice &&
      Present(bool(hooks.createGrassMap), "Grass map")) {
    hooks.createGrassMap(settings.GrassQuality);
    if (GrassMap* grass = GetGrassMap()) grass->SetObjects(&session_.scene().Objects());
  }
  // The first frame draws the new design however little time start-up took.
  RequestRedraw();
  Tick();
  // An import runs with its frame hidden throughout.
  if (!options.ImportDesignMode) RestoreWindowPlacement();
  OfferVideoCardMessage();
  OpenFirstDocument();
  if (options.AutoTestMode && Present(bool(hooks.startAutoTest), "Auto test")) {
    LogMessage("Starting auto test");
    autoTestStep_ = hooks.startAutoTest();
  }
  if (options.ExportSamplesMode && Present(bool(hooks.startSampleExport), "Sample export")) {
    LogMessage("Exporting Samples");
    sampleExportStep_ = hooks.startSampleExport();
  }
  if (settings.UpdateCheckEnabled && Present(bool(hooks.checkForUpdates), "Update check"))
    hooks.checkForUpdates();
  return true;
}

void App::RestoreWindowPlacement() {
  std::optional<platform::WindowPlacement> placement;
  if (platform::Profile* profile = GetAppProfile()) {
    if (std::optional<std::vector<uint8_t>> bytes =
            profile->GetBinary(kSettingsSection, kPlacementKey)) {
      placement = platform::WindowPlacement::FromBytes(*bytes);
    }
  }
  platform::ShowCommand show = kDefaultShow;
  if (placement && placement->showCommand != platform::ShowCommand::kHide)
    show = placement->showCommand;
  frame_->Show(show, placement);
  if (frame_->ViewKind() == kNoViewKind) frame_->SetViewKind(kPerspectiveView);
  Scene& scene = session_.scene();
  if (scene.TerrainObject()) frame_->ZoomToBox(scene.GetSelectionBounds());
}

void App::OfferVideoCardMessage() {
  if (GetStartupOptions().ImportDesignMode || !device_) return;
  if (device_->DeviceClass() == kFullHardwareDevice && !device_->IsBasicDisplayDriver()) return;
  platform::Profile* profile = GetAppProfile();
  if (profile && profile->GetInt(kSettingsSection, kHardwareCheckedKey, 0) != 0) return;
  if (!Present(bool(env_.hooks.showVideoCardMessage), "Video card message")) return;
  if (env_.hooks.showVideoCardMessage() && profile)
    profile->WriteInt(kSettingsSection, kHardwareCheckedKey, 1);
}

namespace {

bool EditedDesignExists(const std::string& file) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(file), error);
}

}  // namespace

void App::OpenFirstDocument() {
  const StartupOptions& options = GetStartupOptions();
  DesignFile& design = session_.design();
  if (options.DeviceRecoveryMode && !options.RecoveryFile.empty()) {
    // The copy written when the device was lost: the user saves it under a name of choice.
    design.OpenDesign(options.RecoveryFile, false, false);
    design.path = untitledName_;
    ShowMessageById(kDeviceResetId, MessageKind::kWarning);
    session_.scene().modified = true;
    design.modifiedTime = frameTime_;
    design.changedSinceBackup = true;
  } else if (!options.ImportDesignMode && options.EditTempFile.empty() && !options.AutoTestMode &&
             !options.ExportSamplesMode && OfferRecoveryCopies(design)) {
    // The copy of a run that crashed or was ended from outside, taken by the user.
  } else if (!options.EditDesignFile.empty() && !EditedDesignExists(options.EditDesignFile)) {
    // A new embedded design: an empty design that saves to the file the caller reads back.
    design.NewFromTemplate();
    design.path = PortableFromNative(std::filesystem::path(options.EditDesignFile));
  } else if (!options.StartupFile.empty()) {
    // A file that does not open says why and leaves the empty design of start-up.
    design.OpenDesign(options.StartupFile, true, true);
  } else {
    if (session_.settings().ShowIntro && !options.ExportSamplesMode && !options.AutoTestMode)
      frame_->PostCommand(kWelcomeCommand);
    design.NewFromTemplate();
  }
}

// ---- Main loop and frame tick --------------------------------------------------------------

uint32_t App::Milliseconds() {
  const int64_t elapsed = (env_.clock->Microseconds() - clockOrigin_) / 1000;
  const uint32_t now = static_cast<uint32_t>(elapsed);
  lastMilliseconds_ = std::max(lastMilliseconds_, now);
  return lastMilliseconds_;
}

int App::Run() {
  while (!RunPass()) {
  }
  return exitCode_;
}

bool App::RunPass() {
  if (!running_ || exited_) return true;
  CALDRIX_CHECK(env_.pump != nullptr);
  // Nothing to draw: wait for the user instead of spinning. The wait comes before the pump,
  // so that the input it handled (a click, a key) counts as this pass's: the frame and the
  // refresh of the bars follow at once, not a pass later or never.
  if (IdleWaitDue()) env_.pump->Wait(kIdleWaitMs);
  const MessagePump::Result pumped = env_.pump->Pump(kPumpBudgetMs);
  if (pumped.quit || IsShuttingDown()) {
    ClearPropTemplates();
    exitCode_ = pumped.code;
    exitCode_ = ExitInstance();
    return true;
  }
  // What the user does can change what the view shows (hover feedback, a command, a
  // setting): the next frame draws it, once for everything pumped in this pass.
  if (pumped.nonTimerMessages) framePending_ = true;
  if (frame_ && pumped.nonTimerMessages) frame_->Idle(0);
  if (frame_) frame_->Idle(1);
  if (!frame_) return false;
  if (uiStale_ && !frame_->IsLayingOut() && !closeRequested_) {
    uiStale_ = false;
    frame_->RefreshSelectionUI();
  }
  if (frame_->IsLayingOut()) return false;
  if (closeRequested_) {
    CloseRequested();
  } else if (frame_->HasView()) {
    if (!BatchJobRuns() && (frame_->IsMinimized() || !frame_->IsActive())) {
      env_.clock->Sleep(kInactiveSleepMs);
    } else {
      // The tick does the time-driven work and draws only when something asked for a frame.
      Tick();
    }
  }
  return false;
}

bool App::BatchJobRuns() const { return autoTestStep_ || sampleExportStep_; }

bool App::IdleWaitDue() const {
  return frame_ && frame_->HasView() && !frame_->IsLayingOut() && !closeRequested_ &&
         !BatchJobRuns() && !frame_->IsMinimized() && frame_->IsActive() && !FrameWanted() &&
         !uiStale_;
}

bool App::FrameWanted() const {
  return framePending_ || pictureSettling_ || (pictureAnimated_ && animationPause_ == 0) ||
         (session_.IsRunning() && session_.view().FullFrameDue());
}

bool App::OpenDocumentFile(std::string_view path) {
  if (!running_) return true;
  DesignFile& design = session_.design();
  if (design.QuerySaveChanges(kSaveChangesId)) design.OpenDesign(path, true, true);
  return true;
}

void App::RequestClose() {
  LogMessage("App close requested");
  closeRequested_ = true;
}

void App::CloseRequested() {
  LogMessage("Closing app...");
  closeRequested_ = false;
  DesignFile& design = session_.design();
  if (!design.QuerySaveChanges(kSaveChangesId)) {
    LogMessage("Close canceled (unsaved changes)");
    return;
  }
  // A minimised frame's placement would reopen the program minimised.
  if (std::optional<platform::WindowPlacement> placement = frame_->GetPlacement();
      placement && !frame_->IsMinimized()) {
    if (platform::Profile* profile = GetAppProfile()) {
      const auto bytes = placement->ToBytes();
      profile->WriteBinary(kSettingsSection, kPlacementKey, bytes.data(), bytes.size());
    }
  }
  frame_->ResetPropertyPanel();
  design.Close();
  frame_->Close();
}

void App::SetMovieFrameStep(float step) {
  frameStep_ = step;
  animationStep_ = step;
}

void App::StepMovieFrame(float step) {
  ++frameCounter_;
  SetMovieFrameStep(step);
  animationClock_ += step;
  GetRenderInputs().animationClock = animationClock_;
}

void App::Tick() {
  // Long work that pumps messages for its progress window holds the design mid-change.
  if (!running_ || inTick_ || LongWork::Current()) return;
  inTick_ = true;
  if (IsSampleExport()) {
    frameTime_ += kSampleExportStep;
  } else {
    frameTime_ = static_cast<float>(Milliseconds()) / 1000.0f;
  }
  const float rawStep = frameTime_ - lastTickTime_;
  if (rawStep < kMinFrameStep && !sceneChanged_) {
    inTick_ = false;
    return;
  }
  ++frameCounter_;
  frameStep_ = std::max(rawStep, kMinFrameStep);
  lastTickTime_ = frameTime_;
  frameStep_ = std::min(frameStep_, kMaxFrameStep);
  if (animationPause_ != 0) {
    animationStep_ = 0.0f;
  } else {
    const float next = animationClock_ + frameStep_;
    animationStep_ = std::clamp(next - animationClock_, kMinFrameStep, kMaxFrameStep);
    animationClock_ = next;
  }
  // The objects' per-frame steps (falling leaves, flickering lights) read the clock before the
  // view draws: it is current every frame, not only in frames that are drawn.
  GetRenderInputs().animationClock = animationClock_;
  FlushDeletes();
  if (ResourceRegistries* registries = GetResourceRegistries()) registries->PurgeIfDue(frameTime_);
  // A control may change the list while it ticks.
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i]) controls_[i]->Tick();
  }
  // Tools follow objects rebuilt in this frame at once, and the frame shows them: an object
  // marked changed by anything but an edit (a posted call, a file that came back) has asked
  // for no frame itself.
  if (session_.scene().LastChangeFrame() == frameCounter_) {
    if (toolMgr_) toolMgr_->Tick();
    framePending_ = true;
  }
  if (autoTestStep_) autoTestStep_();
  if (sampleExportStep_) sampleExportStep_();
  if (session_.IsRunning() && session_.scene().walkthrough)
    FollowCameraWithListener(session_.view());
  // The batch jobs photograph the view: they draw every frame, with everything in it made.
  if (frame_ && (autoTestStep_ || sampleExportStep_)) MakeAllPendingPlantSymbols();
  const bool drawFrame = frame_ && (FrameWanted() || autoTestStep_ || sampleExportStep_);
  if (drawFrame) {
    // What the last frame found missing (the cards of far plants) is made before this one.
    MakePendingPlantCards();
    // A request made while the frame draws asks for the next one.
    framePending_ = false;
    frame_->DrawView();
    ++viewFramesDrawn_;
    // The batch jobs grow what they photograph themselves; a user's session grows the starter
    // library's trees behind the first frame.
    if (viewFramesDrawn_ == 1 && !BatchJobRuns()) QueueStarterTrees(*this);
    const AppDevice::PictureMotion motion =
        device_ ? device_->LastPictureMotion() : AppDevice::PictureMotion{};
    pictureAnimated_ = motion.animated;
    pictureSettling_ = motion.settling;
  } else if (frame_ && viewFramesDrawn_ > 0 && MakePendingPlantSymbol()) {
    // Work left for after the first frame runs in ticks that draw nothing, one piece each, so
    // that the view keeps answering; the next frame shows the piece.
    framePending_ = true;
  } else if (frame_ && viewFramesDrawn_ > 0) {
    // A tree grown in the background only fills the cache: nothing to draw.
    TakeGrownTree();
  }
  sceneChanged_ = false;
  inTick_ = false;
}

void App::RaiseAnimationPause() { ++animationPause_; }

void App::LowerAnimationPause() { animationPause_ = std::max(0, animationPause_ - 1); }

// ---- Shut-down ----------------------------------------------------------------------------

int App::ExitInstance() {
  if (!running_ || exited_) return exitCode_;
  exited_ = true;
  const SubsystemHooks& hooks = env_.hooks;
  if (hooks.stopTestTools) hooks.stopTestTools();
  if (splashShown_ && hooks.destroySplash) hooks.destroySplash();
  splashShown_ = false;
  autoTestStep_ = nullptr;
  sampleExportStep_ = nullptr;
  // From here on log lines and message boxes are suppressed and the loop would end.
  SetShuttingDown(true);
  if (hooks.stopSound) hooks.stopSound();
  session_.undo().Clear();
  // The controls and the frame's pictures go before the caches, so that their resources are
  // released first.
  if (frame_) frame_->ReleaseResources();
  // The scene's own targets go with the other device resources, before the device.
  if (session_.IsRunning()) session_.scene().GetPlanShadows().ReleaseTargets();
  if (toolMgr_) {
    session_.objects().DiscardNow(toolMgr_);
    toolMgr_ = nullptr;
  }
  controls_.clear();
  InstallRenderInputs(false);
  FlushDeletes();
  if (hooks.releaseSubsystems) hooks.releaseSubsystems();
  ReleasePlants();
  defaultCube_.Reset();
  blackCube_.Reset();
  previewEnvironment_.Reset();
  irradiance_.Reset();
  // Resources freed by other resources become purgeable one pass later.
  for (int pass = 0; pass < 4; ++pass) PurgeCaches();
  // The session closes the design, the scene, the caches and the data files; the device
  // goes after everything that held GPU resources, then the last line is written.
  session_.Stop([this, &hooks] {
    if (device_) device_->Release();
    if (hooks.destroyCursorTable) hooks.destroyCursorTable();
    SetShuttingDown(false);
    LogMessage("Close complete");
    SetShuttingDown(true);
  });
  frame_.reset();
  device_ = nullptr;
  running_ = false;
  MarkRunClosed();
  return exitCode_;
}

// ---- Objects and undo ---------------------------------------------------------------------

Control* App::CreateObject(int32_t typeId) { return session_.objects().CreateObject(typeId); }

Control* App::CreateObjectByName(std::string_view name) {
  ObjectTable& table = session_.objects();
  if (!table.registry().FindByName(name)) {
    LogMessage("Control class %s not found", std::string(name).c_str());
    return nullptr;
  }
  return table.CreateObjectByName(name);
}

void App::FlushDeletes() {
  if (ObjectTable* table = GetObjectTable()) table->FlushDeletes();
}

bool App::OnLButtonDown(WindowPoint point) {
  for (Control* control : controls_) {
    if (control && control->OnLButtonDown(point)) return true;
  }
  return false;
}

bool App::OnKeyDown(uint32_t virtualKey) {
  for (Control* control : controls_) {
    if (control && control->OnKeyDown(virtualKey)) return true;
  }
  return false;
}

void App::ExecuteCommand(std::unique_ptr<Cmd> command) {
  session_.undo().Execute(std::move(command));
}

bool App::OnCommand(int32_t id) {
  if (id == kUndoCommand) {
    session_.undo().Undo();
    return true;
  }
  if (id == kRedoCommand) {
    session_.undo().Redo();
    return true;
  }
  return false;
}

// ---- Resource caches ----------------------------------------------------------------------

void App::ShowLoadingStatus(std::string_view path) {
  if (!frame_ || !running_ || session_.design().loadCounter <= 0) return;
  const std::string name = GetFileNameOfPath(SplitResourcePath(path));
  if (name.empty()) return;
  frame_->SetHelpBarText(FormatMessageById(kLoadingStatusId, name));
}

Texture* App::GetTexture(std::string_view path, uint32_t loadFlags) {
  ResourceRegistries* registries = GetResourceRegistries();
  if (!registries) return nullptr;
  const std::string key = MakeRelativeDataPath(path);
  if ((loadFlags & kTexReload) || !registries->textures().Find(key)) ShowLoadingStatus(key);
  return caldrix::GetTexture(key, loadFlags);
}

CubeTexture* App::GetCubeTexture(std::string_view path, uint32_t flags) {
  ResourceRegistries* registries = GetResourceRegistries();
  if (!registries) return nullptr;
  const std::string key = MakeRelativeDataPath(path);
  if (!registries->cubeTextures().Find(key)) ShowLoadingStatus(key);
  return caldrix::GetCubeTexture(key, flags);
}

ResMgr* App::Registry(ResourceKind kind) {
  ResourceRegistries* registries = GetResourceRegistries();
  if (!registries) return nullptr;
  switch (kind) {
    case ResourceKind::kModel:
      return &registries->models();
    case ResourceKind::kAnimation:
      return &registries->animations();
    case ResourceKind::kSound:
      return &registries->sounds();
    case ResourceKind::kTreeSeed:
      return &registries->treeSeeds();
  }
  return nullptr;
}

void App::SetResourceLoader(ResourceKind kind, ResourceLoader loader) {
  loaders_[static_cast<size_t>(kind)] = std::move(loader);
}

Resource* App::LoadInto(ResourceKind kind, ResMgr& registry, const std::string& key,
                        uint32_t flags) {
  const ResourceLoader& loader = loaders_[static_cast<size_t>(kind)];
  Resource* resource = nullptr;
  if (loader.load) {
    ShowLoadingStatus(key);
    resource = loader.load(key, flags);
  } else {
    LogMessageOnce(
        StringPrintf("No %s loader in this build: such resources stay empty", KindName(kind)));
  }
  if (!resource) resource = new Resource(key);
  registry.Add(resource);
  return resource;
}

Resource* App::GetModel(std::string_view path) {
  ResMgr* models = Registry(ResourceKind::kModel);
  if (!models) return nullptr;
  const std::string key = ResourceKey(path, true);
  if (Resource* found = models->Find(key)) return found;
  return LoadInto(ResourceKind::kModel, *models, key, 0);
}

std::string App::NextUniqueName(std::string_view format, std::string_view prefix) {
  return StringPrintf(std::string(format).c_str(), std::string(prefix).c_str(), ++uniqueCounter_);
}

Resource* App::GetModelInstance(std::string_view path) {
  ResMgr* models = Registry(ResourceKind::kModel);
  if (!models) return nullptr;
  const std::string key = ResourceKey(path, true);
  const std::string name = NextUniqueName("%s|%u", key);
  if (Resource* found = models->Find(name)) return found;
  Resource* source = models->Find(key);
  if (!source) source = LoadInto(ResourceKind::kModel, *models, key, 0);
  const ResourceLoader& loader = loaders_[static_cast<size_t>(ResourceKind::kModel)];
  Resource* instance = loader.copy ? loader.copy(*source, name) : nullptr;
  if (!instance) instance = new Resource(name);
  models->Add(instance);
  return instance;
}

Resource* App::CreateModel(std::string_view prefix) {
  ResMgr* models = Registry(ResourceKind::kModel);
  if (!models) return nullptr;
  const std::string name = NextUniqueName("%s%u", prefix);
  const ResourceLoader& loader = loaders_[static_cast<size_t>(ResourceKind::kModel)];
  Resource* model = loader.makeEmpty ? loader.makeEmpty(name) : nullptr;
  if (!model) model = new Resource(name);
  models->Add(model);
  return model;
}

Resource* App::GetAnim(std::string_view path) {
  ResMgr* animations = Registry(ResourceKind::kAnimation);
  if (!animations) return nullptr;
  const std::string key = ResourceKey(path, false);
  if (Resource* found = animations->Find(key)) return found;
  return LoadInto(ResourceKind::kAnimation, *animations, key, 0);
}

Resource* App::GetSound(std::string_view path, uint32_t soundFlag) {
  ResMgr* sounds = Registry(ResourceKind::kSound);
  if (!sounds) return nullptr;
  const std::string key = ResourceKey(path, true);
  if (Resource* found = sounds->Find(key)) return found;
  return LoadInto(ResourceKind::kSound, *sounds, key, soundFlag);
}

Resource* App::GetHDTreeSeed(std::string_view path) {
  ResMgr* seeds = Registry(ResourceKind::kTreeSeed);
  if (!seeds) return nullptr;
  const std::string key = ResourceKey(path, true);
  const ResourceLoader& loader = loaders_[static_cast<size_t>(ResourceKind::kTreeSeed)];
  if (Resource* found = seeds->Find(key)) {
    // A seed asked for before its file could be read is read again.
    if (!key.empty() && loader.isEmpty && loader.reload && loader.isEmpty(*found)) {
      ShowLoadingStatus(key);
      loader.reload(*found);
    }
    return found;
  }
  if (key.empty()) {
    Resource* seed = loader.makeEmpty ? loader.makeEmpty(key) : nullptr;
    if (!seed) seed = new Resource(key);
    seeds->Add(seed);
    return seed;
  }
  return LoadInto(ResourceKind::kTreeSeed, *seeds, key, 0);
}

Texture* App::RegisterTexture(Texture* texture) {
  ResourceRegistries* registries = GetResourceRegistries();
  if (!registries) {
    delete texture;
    return nullptr;
  }
  registries->textures().Add(texture);
  return texture;
}

Texture* App::CreateTempTexture(ScratchImage image, uint32_t loadFlags) {
  auto* texture = new Texture(NextUniqueName("%s%u", "tmp_tex"), loadFlags);
  texture->SetImage(std::move(image));
  texture->CreateGpuResource();
  return RegisterTexture(texture);
}

Texture* App::CreateMaskTexture(std::span<const uint8_t> bytes, uint32_t width, uint32_t height) {
  constexpr uint32_t kMaskFlags = kTexUncompressed | kTexAsLoaded;
  ScratchImage image;
  if (!image.Initialize(pixelformat::kR8Unorm, width, height)) return nullptr;
  std::span<uint8_t> level = image.Level(0);
  const size_t pitch = image.RowPitch(0);
  if (bytes.size() >= size_t{width} * height) {
    for (uint32_t y = 0; y < height; ++y)
      std::copy_n(bytes.data() + size_t{y} * width, width, level.data() + y * pitch);
  }
  auto* texture = new Texture(NextUniqueName("%s%u", "tmp_mask"), kMaskFlags);
  texture->SetImage(std::move(image));
  texture->CreateGpuResource();
  return RegisterTexture(texture);
}

Texture* App::CreateColorTexture(std::span<const uint8_t> pixels, uint32_t width, uint32_t height) {
  constexpr uint32_t kColorFlags = kTexUncompressed | kTexAsLoaded | kTexDynamic;
  ScratchImage image;
  if (!image.Initialize(pixelformat::kR8G8B8A8Unorm, width, height)) return nullptr;
  std::span<uint8_t> level = image.Level(0);
  const size_t pitch = image.RowPitch(0);
  const size_t rowBytes = size_t{width} * 4;
  if (pixels.size() >= rowBytes * height) {
    for (uint32_t y = 0; y < height; ++y)
      std::copy_n(pixels.data() + y * rowBytes, rowBytes, level.data() + y * pitch);
  }
  auto* texture = new Texture(NextUniqueName("%s%u", "tmp_tex"), kColorFlags);
  texture->SetImage(std::move(image));
  texture->CreateGpuResource();
  return RegisterTexture(texture);
}

CubeTexture* App::LoadDefaultCubeTextures() {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files || !files->Exists(kDefaultCubePath)) ReportFatalErrorById(kMissingFileId);
  defaultCube_.Set(GetCubeTexture(kDefaultCubePath, 0));
  blackCube_.Set(GetCubeTexture(kBlackCubePath, 0));
  previewEnvironment_.Set(GetCubeTexture(kPreviewCubePath, 0));
  irradiance_.Set(GetCubeTexture(kIrradiancePath, 0));
  return irradiance_.get();
}

int32_t App::InternResourceTag(std::string_view text) {
  ResourceTags* tags = GetResourceTags();
  return tags ? tags->Intern(text) : 0;
}

void App::PurgeCaches() {
  if (ResourceRegistries* registries = GetResourceRegistries()) registries->PurgeAll();
  PurgePlantModels();
}

void App::ReloadTexturesInFolder(std::string_view path) {
  ResourceRegistries* registries = GetResourceRegistries();
  if (!registries) return;
  const std::string file = SplitResourcePath(MakeRelativeDataPath(path));
  for (Resource* resource : registries->textures().slots()) {
    // Data paths name one file in any letter case.
    if (!resource || !platform::EqualsNoCase(SplitResourcePath(resource->name()), file)) continue;
    ShowLoadingStatus(resource->name());
    static_cast<Texture*>(resource)->Load();
  }
}

void App::RenderPreview(const std::string& path, bool symbol) {
  if (env_.hooks.renderPreview) env_.hooks.renderPreview(path, symbol);
}

void App::ReloadChangedTextures() {
  if (!GetStartupOptions().DeveloperMode || !frame_ || !frame_->IsActive()) return;
  ResourceRegistries* registries = GetResourceRegistries();
  SuperFileMgr* files = GetSuperFileMgr();
  if (!registries || !files) return;
  for (Resource* resource : registries->textures().slots()) {
    auto* texture = static_cast<Texture*>(resource);
    if (!texture || texture->fileTime == 0) continue;
    const FileTime now = files->GetFileTime(SplitResourcePath(texture->name()));
    if (static_cast<FileTime>(texture->fileTime) >= now) continue;
    LogMessage("Reloading %s", texture->name().c_str());
    texture->Load();
  }
}

}  // namespace caldrix
