#include "app/programsession.h"

#include <optional>
#include <string>
#include <vector>

#include "accessories/registertypes.h"
#include "animation/registertypes.h"
#include "animation/tourplayer.h"
#include "annotation/registertypes.h"
#include "app/appcommandenv.h"
#include "app/appeffecthost.h"
#include "app/apppanelhost.h"
#include "app/appsettingsdlghost.h"
#include "app/appuihost.h"
#include "app/companionprograms.h"
#include "app/devicerecovery.h"
#include "app/devtools/uitestrecorder.h"
#include "app/printerdriver.h"
#include "app/sampledesigns.h"
#include "app/version.h"
#include "buildings/registertypes.h"
#include "decks/registertypes.h"
#include "drawing/registertypes.h"
#include "foundation/log.h"
#include "foundation/surfaceheight.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "hardscape/registertypes.h"
#include "library/artbrowser.h"
#include "library/previewmgr.h"
#include "library/registerlibrary.h"
#include "lights/registertypes.h"
#include "materials/registertypes.h"
#include "objects/creatorregistry.h"
#include "objects/geometryservices.h"
#include "objects/group.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/resourceinfo.h"
#include "objects/resourceregistries.h"
#include "objects/resourcetags.h"
#include "objects/sceneservices.h"
#include "objects/undolist.h"
#include "outline/shapeeditsettings.h"
#include "panels/registerpanels.h"
#include "persist/appservices.h"
#include "persist/crashreport.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/fatalerror.h"
#include "persist/filedialogs.h"
#include "persist/installation.h"
#include "persist/logfile.h"
#include "persist/nativepath.h"
#include "persist/recentfiles.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "persist/superfilemgr.h"
#include "photo/backpicture.h"
#include "photo/photocameraview.h"
#include "photo/photoobject.h"
#include "photo/photoplant.h"
#include "photo/photostrings.h"
#include "photo/registertypes.h"
#include "plan/registerplan.h"
#include "plants/plantdefaults.h"
#include "plants/plantvariants.h"
#include "plants/registertypes.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/glviewport.h"
#include "platform/input.h"
#include "platform/platformlog.h"
#include "platform/profile.h"
#include "platform/screen.h"
#include "platform/wnd.h"
#include "pools/registertypes.h"
#include "render/globalillumination.h"
#include "render/probemgr.h"
#include "render/textures/texture.h"
#include "roads/registertypes.h"
#include "scene/commands/commandscenehost.h"
#include "scene/commands/scenecmdservices.h"
#include "scene/commands/scenecommands.h"
#include "scene/customdata.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "scene/walkthrough.h"
#include "solids/booleansolids.h"
#include "solids/convertcustommodel.h"
#include "solids/registertypes.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"
#include "trees/hdtreeseed.h"
#include "trees/planteditor.h"
#include "trees/registertypes.h"
#include "trees/seededitor.h"
#include "ui/advobjectprops.h"
#include "ui/cursortable.h"
#include "ui/iconstrips.h"
#include "ui/layercommands.h"
#include "ui/longwork.h"
#include "ui/tooltip.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "walls/registertypes.h"
#include "water/registertypes.h"
#include "watersurfaces/watergeometryservices.h"

namespace caldrix {

void RegisterLibraries(CreatorRegistry& registry) {
  // The object model's own design kinds.
  registry.AttachFactory(Group::TypeId, &GetCreatorGroup());
  // The plan drawing library's panel row and kinds, then the object families, in their order.
  RegisterPlan();
  RegisterPlanKinds(registry);
  RegisterMaterials();
  RegisterLibrary();
  RegisterTerrain(registry);
  RegisterAccessories(registry);
  RegisterLights(registry);
  RegisterSolids(registry);
  RegisterDrawing(registry);
  RegisterHardscape(registry);
  RegisterTrees(registry);
  RegisterPlants(registry);
  RegisterDecks(registry);
  RegisterWalls(registry);
  RegisterPools(registry);
  RegisterBuildings(registry);
  RegisterRoads(registry);
  RegisterWater(registry);
  RegisterPhoto(registry);
  RegisterAnnotation(registry);
  RegisterAnimation(registry);
  // The property panels that objects make for the frame.
  AttachPanels();
  // The tool manager and the tools of the table: each library that builds tools attaches
  // its factories here, before the manager is made.
  AttachViewTools();
  registry.AttachFactory(ToolMgr::TypeId, &GetCreatorToolMgr());
}

namespace {

// The folder kind of designs ("LastDir_Scene").
constexpr int kFolderDesigns = 5;

SettingsServices MakeSettingsServices(const InstallationConstants& installation,
                                      SuperFileMgr& files) {
  SettingsServices services;
  services.files = &files;
  services.findFontWithFallback = [](const std::string& family) {
    return GetFontList().FindFontWithFallback(family);
  };
  services.setPrinterOrientation = [](int orientation) { SetPrinterOrientation(orientation); };
  services.propDlgMinWidth = installation.PropDlgMinWidth;
  return services;
}

void UninstallResources() {
  UnregisterLibrary();
  UnregisterMaterials();
  UnregisterPlan();
  // The well-known textures hold references of their own, and material entries name files of
  // this session's data library: both go before the registries do.
  ReleaseDefaultTextures();
  MaterialInfoTableOfProgram().Clear();
  SetResourceInfoTable(nullptr);
  SetResourceTags(nullptr);
  SetResourceRegistries(nullptr);
}

}  // namespace

struct ProgramSession::State {
  // What the design document asks of the application that the session can answer already.
  class DesignHostImpl final : public DesignHost {
   public:
    void AddToRecentFileList(const std::string& path) override { GetRecentFileList().Add(path); }
    // A run that edits an embedded design tells its caller when that design was saved.
    void DesignSaved(const std::string& target) override {
      NoteEditedDesignSaved(GetStartupOptions(), target);
    }
    bool IsEditingEmbeddedDesign() override {
      const StartupOptions& options = GetStartupOptions();
      return !options.EditTempFile.empty() || options.ImportDesignMode;
    }
    void SaveViewSettings(PersistStream& stream) override {
      if (view) view->SaveViewSettings(stream);
    }
    void LoadViewSettings(PersistStream& stream) override {
      if (view) view->LoadViewSettings(stream);
    }
    // A photo design's lot is the photograph's frame: as deep as the frame and as wide as the
    // picture's aspect asks, whatever the drawing size says. Its perspective starts at the
    // photo camera, where the photograph fills the view behind the design.
    void ResetViewCameras(float width, float depth) override {
      if (!view) return;
      if (backPicture)
        ResetToPhotoCamera(*view, *backPicture, settings);
      else
        view->ResetCameras(width, depth);
    }
    void ReloadBackgroundPicture() override {
      if (!backPicture || !settings) return;
      if (backPicture->LoadCurrentPicture(*settings) == BackPicture::LoadResult::kUnreadable)
        ShowMessageById(kPhotoUnreadableText, MessageKind::kWarning,
                        NativeDisplayPath(GetFullDataPath(settings->BackPicTex)));
      ResizeTerrain(backPicture->FrameWidth(), BackPicture::kFrameDepth);
    }
    void ResizeTerrain(float width, float depth) override {
      if (!scene || !settings) return;
      if (backPicture) {
        width = backPicture->FrameWidth();
        depth = BackPicture::kFrameDepth;
      }
      scene->terrainResIndex = settings->TerrainResIndex;
      if (auto* terrain = dynamic_cast<Terrain*>(scene->TerrainObject())) {
        terrain->Rebuild(width, depth, *settings);
        // The photograph shows the ground of a design laid on a photograph of its own; a design
        // without one (the default picture behind it) keeps its lot's ground and areas in 3D.
        terrain->SetShownIn3D(!backPicture || settings->BackPicTex.empty());
      }
      scene->BuildGrid();
      // What the objects keep in grid cells belongs to the old grid.
      scene->OnNotify(Terrain::kNotifyLotChanged);
    }
    void UpdateUI() override {
      if (frame) frame->UpdateUI();
    }
    void LayoutPanels() override {
      if (frame) frame->LayoutPanels();
    }
    void SetHelpBarText(const std::string& text) override {
      if (frame) frame->SetHelpBarText(text);
    }
    // The save question's Yes on a design without a usable name: the save dialog, which
    // proposes no name for an untitled design.
    bool AskSaveAsPath(std::string& path) override {
      if (DesignFile::IsUntitledPath(path)) path.clear();
      return ShowSaveDesignDialog(path) && !path.empty();
    }
    void SavePlantDefaults() override { GetPlantDefaults().Save(); }
    // A drag under way: the automatic backup waits for its end.
    bool HasMouseCapture() override { return platform::CaptureWnd() != nullptr; }
    View* view = nullptr;
    SessionFrame* frame = nullptr;
    Scene* scene = nullptr;
    Settings* settings = nullptr;
    BackPicture* backPicture = nullptr;
  };

  // What the view asks of the application until the main frame takes it over: the design.
  class SessionViewHost final : public ViewHost {
   public:
    Scene* GetScene() override { return scene; }
    Settings* GetSettings() override { return settings; }
    Scene* scene = nullptr;
    Settings* settings = nullptr;
  };

  // The application's clock and redraw requests reach the design through the scene's host;
  // rebuilds bring the cache purge forward on the session's own registries.
  class SessionSceneHost final : public CommandSceneHost {
   public:
    SessionSceneHost(UndoList& undo, ResourceRegistries& registries)
        : CommandSceneHost(undo), registries_(registries) {}
    uint32_t FrameNumber() override { return host ? host->FrameNumber() : 1; }
    float FrameClock() override { return host ? host->FrameClock() : 0.0f; }
    bool IsMouseCaptured() override { return platform::CaptureWnd() != nullptr; }
    bool IsSampleExport() override { return host && host->IsSampleExport(); }
    int UITestRecorderState() override {
      const UITestRecorder* recorder = CurrentUITestRecorder();
      if (!recorder) return 0;
      const UITestRecorder::State state = recorder->state();
      return state == UITestRecorder::kPlaying || state == UITestRecorder::kRecording ? state : 0;
    }
    void RequestRedraw() override {
      if (host) host->RequestRedraw();
    }
    // Opening a design and rebuilding its objects hold the user-interface thread: past half a
    // second the wait cursor shows, past two seconds the progress window.
    void BeginWaitCursor() override { works_.push_back(std::make_unique<LongWork>(std::string())); }
    void EndWaitCursor() override {
      if (!works_.empty()) works_.pop_back();
    }
    void StepWork() override {
      if (!works_.empty()) works_.back()->Step(0, 0);
    }
    void BringCachePurgeForward(float time) override { registries_.BringPurgeForward(time); }
    // A change of the design or of its environment: the global illumination gathers its light
    // again from the scene as it now is.
    void InvalidateViewCaches() override {
      RestartProbeCapture();
      RestartGlobalIllumination();
    }
    void ResetProbePosition() override { RestartProbeCapture(); }
    // Every update pass ends with the design's automatic backup, when one is due.
    void AfterUpdatePass() override {
      if (design) design->AutoBackup();
    }
    // The frame's panel, tool and help while it is attached.
    bool SelectionDrivesPanel() override { return frame && frame->SelectionDrivesPanel(); }
    void ShowPropertiesOf(const std::vector<Object*>& selection) override {
      if (frame) frame->ShowPropertiesOf(selection);
    }
    void ResetPropertyPanel() override {
      if (frame) frame->ResetSelectionPanel();
    }
    void RefreshPropertyPanel() override {
      if (frame) frame->RefreshPropertyPanel();
    }
    void PropertyPanelViewChanged(int32_t viewKind) override {
      if (frame) frame->PropertyPanelViewChanged(viewKind);
    }
    bool PressPanelButton(const std::string& caption) override {
      return frame && frame->PressPanelButton(caption);
    }
    bool CurrentToolIsSubObjectTool() override {
      return frame && frame->CurrentToolIsSubObjectTool();
    }
    int32_t CurrentToolIndex() override { return frame ? frame->CurrentToolIndex() : 5; }
    void SetTool(int32_t index, bool flag) override {
      if (frame) frame->SetTool(index, flag);
    }
    void UpdateUI() override {
      if (frame) frame->UpdateUI();
    }
    int32_t ToolHelpId() override { return frame ? frame->ToolHelpId() : 0; }
    int32_t PanelHelpId() override { return frame ? frame->PanelHelpId() : 0; }
    void OpenHelp(int32_t topic) override {
      if (frame) frame->OpenHelp(topic);
    }

    SessionHost* host = nullptr;
    SessionFrame* frame = nullptr;
    DesignFile* design = nullptr;

   private:
    ResourceRegistries& registries_;
    std::vector<std::unique_ptr<LongWork>> works_;
  };

  // The profile the session installed; null when one was installed before it started.
  std::unique_ptr<platform::Profile> profile;
  LogFile log;
  CreatorRegistry registry;
  SuperFileMgr files;
  // The preview registry is the library's preview cache, purged with the others.
  ResourceRegistries registries{std::make_unique<PreviewMgr>()};
  ResourceTags tags;
  ResourceInfoTable resourceInfo{tags};
  std::unique_ptr<ObjectTable> table;
  UndoList undo;
  SessionSceneHost sceneHost{undo, registries};
  std::unique_ptr<Scene> scene;
  std::unique_ptr<BackPicture> backPicture;
  std::unique_ptr<UITheme> theme;
  std::unique_ptr<IconStrips> iconStrips;
  std::unique_ptr<CursorTable> cursors;
  std::unique_ptr<AppUiHost> uiHost;
  std::unique_ptr<AppPanelHost> panelHost;
  // The walkthrough's and its dialog's way to the design's camera tours.
  std::unique_ptr<CameraTourPlayback> tourPlayback;
  std::unique_ptr<Settings> settings;
  SessionViewHost viewHost;
  std::unique_ptr<View> view;
  std::unique_ptr<AppSettingsDlgHost> settingsDlgHost;
  std::unique_ptr<AppCommandEnv> commandEnv;
  DesignHostImpl designHost;
  std::unique_ptr<DesignFile> design;
  std::unique_ptr<SceneCmdServices> cmdServices;
  std::unique_ptr<Walkthrough> walkthrough;
  AppEffectHost effectHost;
  WaterGeometryServices geometry;
  bool desktopHandlers = false;
};

ProgramSession::ProgramSession() = default;

ProgramSession::~ProgramSession() { Stop(); }

bool ProgramSession::Start(const std::filesystem::path& programFolder, bool openLog,
                           SessionHost* host) {
  if (running_) return true;
  LoadStringTable(programFolder);
  const InstallationConstants installation = ReadDefaultIni();
  SetInstallation(installation);
  if (!installation.PhotoAppPartial.empty()) SetAppShortName(installation.PhotoAppPartial);
  state_ = std::make_unique<State>();
  // The profile lives under the company, then "<product>\Photo".
  if (!GetAppProfile()) {
    state_->profile = std::make_unique<platform::Profile>(
        platform::SettingsFilePath(installation.Company, installation.ProfileName()));
    SetAppProfile(state_->profile.get());
  }
  InitDefaultFolders(installation.DocumentsDirectory, installation.DesignerAppFull);
  state_->sceneHost.host = host;
  if (host) state_->log.SetFrameProvider([host] { return host->FrameNumber(); });
  // After a lost graphics device the restarted program goes on in the same log.
  if (openLog) state_->log.Open({}, GetStartupOptions().DeviceRecoveryMode);
  InstallCrashReporting(&state_->log, GetAppShortName() + " " + ProgramVersionText());
  platform::SetPlatformLogSink([](std::string_view line) { LogLine(LogLevel::kWarning, line); });
  LogMessage("Welcome to %s (build %s)", GetAppShortName().c_str(), ProgramVersionText().c_str());
  if (state_->profile && !state_->profile->problem().empty())
    LogWarning("%s", state_->profile->problem().c_str());
  // The sample designs wait where "open sample" looks, as an installation leaves them.
  if (const auto samples = NativeFromPortable(GetDefaultFolder(kFolderSampleScene)))
    InstallSampleDesigns(programFolder, *samples);
  GetRecentFileList().Load();
  BuildInstalledFontList();

  state_->files.SetDeveloperMode(GetStartupOptions().DeveloperMode || RunsInSourceTree());
  SetSuperFileMgr(&state_->files);
  InstallCustomDataHooks(&state_->files);
  SetResourceRegistries(&state_->registries);
  SetResourceTags(&state_->tags);
  LoadResourceInfo(state_->resourceInfo);
  SetResourceInfoTable(&state_->resourceInfo);
  CreatorRegistry& registry = state_->registry;
  if (!RegisterObjectTypes(registry)) {
    LogError("The object type table could not be built");
    platform::SetPlatformLogSink({});
    UninstallResources();
    RemoveCrashReporting();
    InstallCustomDataHooks(nullptr);
    SetSuperFileMgr(nullptr);
    if (state_->profile) SetAppProfile(nullptr);
    state_.reset();
    return false;
  }
  RegisterLibraries(registry);
  ClearPropTemplates();
  BuildPropTemplates(registry);
  state_->table = std::make_unique<ObjectTable>(registry);
  SetObjectTable(state_->table.get());
  state_->scene = std::make_unique<Scene>(state_->table->AllocHandle(), &state_->sceneHost);
  SetSceneServices(state_->scene.get());
  SetSurfaceHeightSource(state_->scene.get());
  state_->backPicture = std::make_unique<BackPicture>();
  if (IsPhotoMode()) {
    state_->scene->background = state_->backPicture.get();
    PhotoObject::SetPhoto(state_->backPicture.get());
  }
  // The library browser's "Currently Used" plants are the open design's photo plants.
  ArtBrowser::SetUsedPlantPicturesSource(
      [scene = state_->scene.get()] { return UsedPlantPictures(scene->Objects()); });
  SetGeometryServices(&state_->geometry);
  InstallInterface(installation);
  CreateDesign(installation);
  running_ = true;
  return true;
}

// The display scale, the colour theme with its icons and cursors, the interface hosts and the
// desktop's handlers of documents and help pages.
void ProgramSession::InstallInterface(const InstallationConstants& installation) {
  // Point markers and pick tolerances follow the display's scale.
  SetShapeDisplayScale(static_cast<float>(platform::ScreenDpi()) / 96.0f);
  // Interface lengths and the small icon table in pixels, and the stored colour theme,
  // before anything is laid out.
  state_->theme = std::make_unique<UITheme>();
  SetUITheme(state_->theme.get());
  state_->theme->Load(-1, false);
  // The icon strips of that theme (built from the SVG icons when no cache serves), and the
  // cursors made of them once there is a window toolkit to show cursors.
  SetToolTipTextLookup([](uint32_t id) {
    const ToolTipText* text = FindToolTipText(static_cast<int>(id));
    return text ? text->body : std::string();
  });
  state_->iconStrips = std::make_unique<IconStrips>();
  LoadIconStrips(*state_->iconStrips, state_->theme->GetSuffix());
  SetIconStrips(state_->iconStrips.get());
  // A theme chosen in the settings brings its own strips (the cursors keep the first look),
  // and the frame redraws its bars with them.
  state_->theme->SetRefreshHandler([state = state_.get()] {
    LoadIconStrips(*state->iconStrips, state->theme->GetSuffix());
    if (state->sceneHost.frame) state->sceneHost.frame->ThemeChanged();
  });
  if (platform::Application::Instance()) {
    state_->cursors = std::make_unique<CursorTable>();
    state_->cursors->Load(*state_->iconStrips);
    SetCursorTable(state_->cursors.get());
  }
  state_->uiHost = std::make_unique<AppUiHost>(*state_->scene);
  SetUiHost(state_->uiHost.get());
  state_->panelHost = std::make_unique<AppPanelHost>(*state_->scene);
  SetPanelHost(state_->panelHost.get());
  state_->tourPlayback = std::make_unique<CameraTourPlayback>();
  SetTourPlayback(state_->tourPlayback.get());
  // Of local files, the desktop opens only the program's own help.
  std::vector<std::filesystem::path> documentation;
  for (const std::string& help : {installation.PhotoHelpFile, installation.PhotoHelpWebsite}) {
    if (help.empty() || help.compare(0, 4, "http") == 0) continue;
    if (std::optional<std::filesystem::path> native = NativeFromPortable(GetFullDataPath(help)))
      documentation.push_back(*native);
  }
  platform::SetDocumentationFolders(std::move(documentation));
  // Documents, help pages and posted forms open in the desktop's programs.
  if (!GetDesktopHandlers().open) {
    SetDesktopHandlers(
        {{},
         [](const std::string& target) { return platform::OpenWithDesktop(target); },
         [](const std::string& file) { return platform::OpenFileWithDesktop(file); }});
    state_->desktopHandlers = true;
  }
}

// The settings, the view, the design with its commands and walkthrough, and the recovery of
// what earlier runs left.
void ProgramSession::CreateDesign(const InstallationConstants& installation) {
  state_->settings = std::make_unique<Settings>(MakeSettingsServices(installation, state_->files));
  // The windows made from here on (the main window and its views) keep pictures in step with
  // the screen when "Vsync" asks for it.
  platform::SetSwapInterval(state_->settings->Vsync ? 1 : 0);
  state_->viewHost.scene = state_->scene.get();
  state_->viewHost.settings = state_->settings.get();
  state_->view = std::make_unique<View>(state_->viewHost);
  state_->settingsDlgHost =
      std::make_unique<AppSettingsDlgHost>(*state_->scene, state_->sceneHost, *state_->view);
  SetSettingsDlgHost(state_->settingsDlgHost.get());
  state_->commandEnv = std::make_unique<AppCommandEnv>(state_->sceneHost);
  SetCommandEnv(state_->commandEnv.get());
  state_->designHost.view = state_->view.get();
  AttachWildlife(*state_->scene, *state_->view);
  state_->designHost.scene = state_->scene.get();
  state_->designHost.settings = state_->settings.get();
  state_->designHost.backPicture = IsPhotoMode() ? state_->backPicture.get() : nullptr;
  state_->design =
      std::make_unique<DesignFile>(*state_->scene, *state_->settings, &state_->designHost);
  state_->cmdServices = std::make_unique<SceneCmdServices>(*state_->scene, state_->design.get());
  SetCmdServices(state_->cmdServices.get());
  state_->walkthrough =
      std::make_unique<Walkthrough>(*state_->scene, *state_->settings, &state_->effectHost);
  state_->design->NewDocument();
  DesignFile* design = state_->design.get();
  state_->sceneHost.design = design;
  // "Publish Plant..." writes a copy of the open design.
  SetDesignCopyWriter([design](const std::string& path) {
    return design->SaveDesign(path, false, true, false, false);
  });
  // A seed file written over an older one: the loaded seed reads it again, and the plant
  // library and the placed plants of that seed let go of the trees the older file grew.
  SetSeedFileWrittenHandler([scene = state_->scene.get()](const std::string& path) {
    const std::string dataPath = MakeRelativeDataPath(path);
    if (ResourceRegistries* registries = GetResourceRegistries()) {
      if (auto* seed = dynamic_cast<HDTreeSeed*>(registries->treeSeeds().Find(dataPath)))
        seed->LoadFile();
    }
    GetPlantModelCache().Refresh(dataPath);
    ObjectListBatch batch(scene->Objects());
    for (Object* object : scene->Objects().UpdateOrder()) object->OnModelFileChanged(dataPath);
  });
  // What interrupted and failed saves of earlier runs left, where designs are saved.
  std::vector<std::string> saveFolders = {GetDefaultFolder(kFolderDesigns)};
  const RecentFileList& recent = GetRecentFileList();
  for (int i = 0; i < recent.size(); ++i)
    saveFolders.push_back(GetFullFolderOfPath(recent.GetRecentFileName(i)));
  design->RemoveStaleLeftovers(saveFolders);
  InstallFatalErrorPath([design] {
    std::string written;
    design->WriteRecoveryCopy(&written);
    return written;
  });
  SetDeviceErrorHandler([this](DeviceFailure failure) { SaveRecoveryAndRestart(*this, failure); });
}

void ProgramSession::Stop(const std::function<void()>& lastWords) {
  if (!running_) return;
  running_ = false;
  SetDeviceErrorHandler({});
  InstallFatalErrorPath({});
  // Commands hold objects of the design: they go before it closes.
  state_->undo.Clear();
  state_->walkthrough.reset();
  SetDesignCopyWriter({});
  SetSeedFileWrittenHandler({});
  state_->sceneHost.design = nullptr;
  state_->design->Close();
  state_->table->FlushDeletes();
  SetCmdServices(nullptr);
  state_->cmdServices.reset();
  state_->design.reset();
  state_->designHost.view = nullptr;
  state_->designHost.scene = nullptr;
  state_->designHost.settings = nullptr;
  state_->designHost.backPicture = nullptr;
  SetCommandEnv(nullptr);
  state_->commandEnv.reset();
  SetSettingsDlgHost(nullptr);
  state_->settingsDlgHost.reset();
  // The birds look at the view's eye.
  state_->scene->flock.reset();
  state_->view.reset();
  SetToolTipTextLookup({});
  SetCursorTable(nullptr);
  state_->cursors.reset();
  SetIconStrips(nullptr);
  state_->iconStrips.reset();
  SetTourPlayback(nullptr);
  state_->tourPlayback.reset();
  SetPanelHost(nullptr);
  state_->panelHost.reset();
  SetUiHost(nullptr);
  state_->uiHost.reset();
  if (state_->desktopHandlers) SetDesktopHandlers({});
  SetUITheme(nullptr);
  state_->theme.reset();
  SetGeometryServices(nullptr);
  SetSurfaceHeightSource(nullptr);
  SetSceneServices(nullptr);
  state_->scene->background = nullptr;
  PhotoObject::SetPhoto(nullptr);
  ArtBrowser::SetUsedPlantPicturesSource({});
  state_->backPicture.reset();
  state_->scene.reset();
  SetObjectTable(nullptr);
  state_->table.reset();
  UninstallResources();
  InstallCustomDataHooks(nullptr);
  SetSuperFileMgr(nullptr);
  ClearPropTemplates();
  platform::SetPlatformLogSink({});
  RemoveCrashReporting();
  if (lastWords) lastWords();
  state_->log.Close();
  state_->settings.reset();
  if (state_->profile) SetAppProfile(nullptr);
  state_.reset();
}

void ProgramSession::SetFrame(SessionFrame* frame) {
  if (!running_) return;
  state_->sceneHost.frame = frame;
  state_->designHost.frame = frame;
}

bool ProgramSession::RunCommand(int32_t id) {
  if (!running_) return false;
  if (id == AdvObjectProps::kCommandId) {
    AdvObjectProps::Run(*state_->scene);
    return true;
  }
  // The "Přesun do vrstvy" items need the frame's list of the submenu's layers: the frame
  // runs those through RunLayerCommand itself.
  if (id < layercmd::kFirstMoveToLayer && RunLayerCommand(*state_->scene, id, {})) return true;
  if (id == kConvertToCustomModelCommand) {
    ConvertToCustomModel(*state_->scene);
    return true;
  }
  // Solid booleans: the result is a custom model of the solids family. Ctrl keeps operands.
  if (id >= kFirstSolidBooleanCommand && id < kFirstSolidBooleanCommand + 4) {
    BooleanSelectedObjects(*state_->scene,
                           static_cast<CsgOperation>(id - kFirstSolidBooleanCommand), id,
                           platform::IsKeyDown(platform::Vk::kControl));
    return true;
  }
  return RunSceneCommand(*state_->design, id);
}

Scene& ProgramSession::scene() { return *state_->scene; }
BackPicture& ProgramSession::backPicture() { return *state_->backPicture; }

// A run that edits or imports an embedded design is the 3D design mode: the design has no
// photograph behind it and its lot follows the drawing size.
bool ProgramSession::IsPhotoMode() {
  const StartupOptions& options = GetStartupOptions();
  return options.EditTempFile.empty() && !options.ImportDesignMode;
}
UndoList& ProgramSession::undo() { return state_->undo; }
DesignFile& ProgramSession::design() { return *state_->design; }
Settings& ProgramSession::settings() { return *state_->settings; }
Walkthrough& ProgramSession::walkthrough() { return *state_->walkthrough; }
ObjectTable& ProgramSession::objects() { return *state_->table; }
SuperFileMgr& ProgramSession::files() { return state_->files; }
ResourceRegistries& ProgramSession::registries() { return state_->registries; }
ResourceInfoTable& ProgramSession::resourceInfo() { return state_->resourceInfo; }
LogFile& ProgramSession::log() { return state_->log; }
View& ProgramSession::view() { return *state_->view; }
const View& ProgramSession::view() const { return *state_->view; }

}  // namespace caldrix
