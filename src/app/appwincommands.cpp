#include "app/appwin.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "accessories/modelcreationwizard.h"
#include "accessories/modelwizard.h"
#include "annotation/autodimsettings.h"
#include "app/aboutbox.h"
#include "app/app.h"
#include "app/appwinids.h"
#include "app/commandtable.h"
#include "app/companionprograms.h"
#include "app/devtools/framerecorderhost.h"
#include "app/devtools/uitestrecorder.h"
#include "app/filecommands.h"
#include "app/introdlg.h"
#include "app/palettepages.h"
#include "app/renderappdevice.h"
#include "decks/deckwizard.h"
#include "environment/envsettings.h"
#include "environment/planshadowsdlg.h"
#include "environment/rendertofiledlg.h"
#include "environment/tervalodlg.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "library/previewmgr.h"
#include "materials/matlistdlg.h"
#include "models/model.h"
#include "models/modelimport.h"
#include "objects/cmd.h"
#include "objects/resmgr.h"
#include "objects/resourceregistries.h"
#include "objects/undolist.h"
#include "panels/grsettings.h"
#include "panels/photoprogramsettings.h"
#include "panels/showhidedlg.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/filedialogs.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/opendocument.h"
#include "persist/recentfiles.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "persist/waitcursor.h"
#include "photo/backpicture.h"
#include "photo/designwizard.h"
#include "photo/photobackdlg.h"
#include "photo/photocameraview.h"
#include "photo/photoenvironmentsettings.h"
#include "photo/pictureimportwizard.h"
#include "photo/plantcatalogue.h"
#include "photo/plantcreationwizard.h"
#include "plants/growthdlg.h"
#include "plants/plantlistexport.h"
#include "plants/plantzonedlg.h"
#include "platform/application.h"
#include "platform/filedialog.h"
#include "platform/folders.h"
#include "platform/gpu.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/wnd.h"
#include "pools/poolwizard.h"
#include "render/device/device.h"
#include "render/device/renderdevicestateguard.h"
#include "render/framerender.h"
#include "render/pathtracer/integrator/pttracer.h"
#include "scene/commands/deleteobjectscmd.h"
#include "scene/commands/editcommands.h"
#include "scene/compassplacement.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "scene/walkthrough.h"
#include "terrain/mappicturewizard.h"
#include "terrain/terrain.h"
#include "terrain/terraindlg.h"
#include "ui/helpbar.h"
#include "ui/layercommands.h"
#include "ui/maintools.h"
#include "ui/tabbar.h"
#include "ui/toolbar.h"
#include "view/editviewsdlg.h"
#include "view/fovdlg.h"
#include "view/navwheel.h"
#include "view/snap/snapsettings.h"
#include "view/tools/setrulerorigincmd.h"
#include "view/tools/tool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewport.h"

namespace caldrix {

using namespace detail::appwin;

// ---- Commands ---------------------------------------------------------------------------------

void AppWin::BuildHandlers() {
  for (const CommandInfo& info : commands_.commands()) {
    if (info.Tool < 0) continue;
    const bool transform = std::find(std::begin(kTransformCommands), std::end(kTransformCommands),
                                     info.Command) != std::end(kTransformCommands);
    const int tool = info.Tool;
    const int arg = transform ? 1 : 0;
    if (info.Command == kOrbitCommand) {
      // Orbiting belongs to the perspective view.
      handlers_[info.Command] = [this, tool] {
        if (!HasView() || view().ViewKind() == View::kPerspective) SetToolFromCommand(tool, 0);
      };
    } else if (info.Command == kZoomRectCommand) {
      handlers_[info.Command] = [this, tool] {
        if (HasView() && view().ViewKind() != View::kPerspective) SetToolFromCommand(tool, 0);
      };
    } else {
      handlers_[info.Command] = [this, tool, arg] { SetToolFromCommand(tool, arg); };
    }
  }
  handlers_[kRulerOriginCommand] = [this] { SetToolFromCommand(kRulerOriginTool, 0); };
  handlers_[SetRulerOriginCmd::kResetStringId] = [this] { ResetRulerOrigin(); };
  handlers_[SnapSettings::kCommandId] = [this] {
    if (SnapSettings::Run()) UpdateUI();
  };
  for (int id : kSceneCommands) {
    handlers_[id] = [this, id] {
      if (!app_.session().RunCommand(id))
        LogMessageOnce(StringPrintf("Command %d: not in this build", id));
    };
  }
  for (int id : {layercmd::kEditLayers, layercmd::kHideLayer, layercmd::kLockLayer,
                 layercmd::kSelectLayerObjects, layercmd::kMoveToCurrentLayer,
                 layercmd::kBlockInactiveLayers}) {
    handlers_[id] = [this, id] {
      if (app_.session().RunCommand(id)) UpdateUI();
    };
  }
  handlers_[1073] = [this] { OnMirrorDesign(); };
  handlers_[kRecordUiTestCommand] = [this] { StartUIRecording(*recorderHost_); };
  handlers_[kPlayUiTestCommand] = [this] { StartUIPlayback(*recorderHost_); };
  for (int id : {App::kUndoCommand, App::kRedoCommand})
    handlers_[id] = [this, id] { app_.OnCommand(id); };
  for (int id : {View::kCommandPlan, View::kCommandTopDown, View::kCommandPerspective})
    handlers_[id] = [this, id] { ViewCommand(id); };
  for (int id : kEmptyCommands) handlers_[id] = [] {};
  for (int id : kPalettePageCommands) handlers_[id] = [this, id] { SelectPalettePage(id); };
  BuildSettingsHandlers();
  BuildWizardHandlers();
  handlers_[kShowHideCommand] = [this] {
    if (RunShowHideDlg(app_.session().scene())) UpdateUI();
  };
  handlers_[kFieldOfViewCommand] = [] { FovDlg::Run(); };
  handlers_[kSavedViewsCommand] = [this] {
    if (HasView()) EditViewsDlg::Run(view(), this);
  };
  handlers_[kViewImageCommand] = [this] { RenderPhotoToFile(); };
  handlers_[kRenderViewToFileCommand] = [this] { SaveViewImageToFile(true); };
  handlers_[kHelpCommand] = [this] { ShowHelp(); };
  handlers_[App::kWelcomeCommand] = [this] { RunWelcome(); };
  handlers_[kCheckUpdatesCommand] = [this] {
    if (!app_.session().IsRunning() || app_.session().scene().walkthrough) return;
    if (parts_.checkForUpdates)
      parts_.checkForUpdates(false);
    else
      LogMessageOnce("Update check: not in this build");
  };
  handlers_[kExitCommand] = [this] { PostClose(); };
  for (int k = 0; k < RecentFileList::kSize; ++k) {
    handlers_[kFirstRecentFile + k] = [this, k] {
      const std::string path = GetRecentFileList().GetRecentFileName(k);
      if (path.empty()) return;
      // After the save question, with the import notice; a file that cannot be read is
      // reported and stays in the list.
      app_.OpenDocumentFile(path);
      UpdateUI();
    };
  }
  handlers_[kZoomToSelectionCommand] = [this] {
    if (!HasView()) return;
    if (view().ViewKind() == View::kNoKind) view().SetViewKind(View::kPerspective, false);
    Scene& scene = app_.session().scene();
    if (scene.TerrainObject()) view().ZoomToBox(scene.GetSelectionBounds());
  };
  BuildFileHandlers();
  BuildPrintHandlers();
  BuildViewHandlers();
  BuildHelpHandlers();
  BuildDeveloperHandlers();
  BuildHouseWizardHandlers();
  BuildPondWizardHandlers();
  BuildMovieHandlers();
  BuildAccentWizardHandlers();
}

// The settings dialogs of the program and the design.
void AppWin::BuildSettingsHandlers() {
  // The settings dialogs; what they changed shows once they close with OK.
  handlers_[kProgramSettingsCommand] = [this] {
    if (!RunPhotoProgramSettings()) return;
    UpdateUI();
    // The panel's lengths follow the units that may have changed.
    if (propPanel_) propPanel_->Refresh();
  };
  handlers_[kGraphicsSettingsCommand] = [this] {
    if (RunGrSettings(this)) UpdateUI();
  };
  // The materials list of the design: its price list changes only on "Použít".
  handlers_[MatListDlg::kCommandId] = [this] {
    ProgramSession& session = app_.session();
    const DesignFile& design = session.design();
    const std::string title = design.IsUntitled() ? std::string() : GetFileTitle(design.path);
    const PrintService print = [this](const caldrix::PrintPages& pages) { PrintPages(pages); };
    if (RunMaterialListDialog(session.scene(), session.settings(), session.design().priceList,
                              title, print)) {
      GetCmdServices().NoteChange();
      UpdateUI();
    }
  };
  availability_.Provide(MatListDlg::kCommandId);
  // The environment: the view shows each change while the dialog is open.
  handlers_[EnvSettings::kCommandId] = [this] {
    if (RunEnvSettings()) UpdateUI();
  };
  availability_.Provide(EnvSettings::kCommandId);
  // The plan view's drop shadows: each change shows in the view while the dialog is open.
  handlers_[PlanShadowsDlg::kCommandId] = [this] {
    ProgramSession& session = app_.session();
    if (RunPlanShadowsDlg(session.settings(), &session.scene())) {
      GetCmdServices().NoteChange();
      UpdateUI();
    }
  };
  availability_.Provide(PlanShadowsDlg::kCommandId);
  // The automatic length labels: on or off is saved with the design, the rest are program
  // settings.
  handlers_[AutoDimSettings::kCommandId] = [this] {
    Settings& settings = app_.session().settings();
    const bool wasOn = settings.AutoDim;
    if (!RunAutoDimSettings(settings)) return;
    if (settings.AutoDim != wasOn) GetCmdServices().NoteChange();
    UpdateUI();
  };
  availability_.Provide(AutoDimSettings::kCommandId);
  // The ground: a new material shows at once; a new resolution rebuilds the ground for the
  // lot, and the next update writes every ground modifier into it again.
  handlers_[TerrainDlg::kCommandId] = [this] {
    ProgramSession& session = app_.session();
    Scene& scene = session.scene();
    auto* terrain = dynamic_cast<Terrain*>(scene.TerrainObject());
    const int result = RunTerrainDlg(session.settings(), terrain);
    if (result == 0) return;
    ResetCompassPosition(session.settings(), &scene);
    if (result == 2 && terrain) {
      float width = 0.0f;
      float depth = 0.0f;
      GetDrawingSize(session.settings(), width, depth);
      session.design().host().ResizeTerrain(width, depth);
    }
    GetCmdServices().NoteChange();
    UpdateUI();
  };
  availability_.Provide(TerrainDlg::kCommandId);
}

// The wizards and the garden's plant dialogs.
void AppWin::BuildWizardHandlers() {
  handlers_[DeckWizard::kCommandId] = [this] { RunDeckWizard(); };
  availability_.Provide(DeckWizard::kCommandId);
  handlers_[PoolWizard::kCommandId] = [this] { RunPoolWizard(); };
  availability_.Provide(PoolWizard::kCommandId);
  handlers_[MapPictureWizard::kCommandId] = [this] { RunMapPictureWizard(); };
  availability_.Provide(MapPictureWizard::kCommandId);
  handlers_[ModelWizard::kCommandId] = [this] {
    ModelWizard::Run(MakeModelWizardHost());
    UpdateUI();
  };
  availability_.Provide(ModelWizard::kCommandId);
  handlers_[ModelCreationWizard::kCommandId] = [this] {
    if (!app_.session().IsRunning()) return;
    ModelCreationWizard::Run(MakeModelWizardHost());
    UpdateUI();
  };
  availability_.Provide(ModelCreationWizard::kCommandId);
  handlers_[PlantZoneDlg::kCommandId] = [this] { RunPlantZoneDlg(this); };
  availability_.Provide(PlantZoneDlg::kCommandId);
  // The growth of the whole garden; a moved growth changes the design.
  handlers_[GrowthDlg::kCommandId] = [this] {
    // The photo plants grow live while the slider moves.
    std::vector<Object*> grown;
    Scene* scene = app_.session().IsRunning() ? &app_.session().scene() : nullptr;
    if (scene) {
      ObjectListBatch batch(scene->Objects());
      for (Object* object : scene->Objects().UpdateOrder())
        if (object->IsKindOf(kPhotoPlantTypeId)) grown.push_back(object);
    }
    const auto refresh = [this, scene, grown] {
      for (Object* object : grown) scene->UpdateObjectNow(object);
      if (propPanel_) propPanel_->Refresh();
      RequestRedraw();
    };
    if (RunGrowthDlg(grown, refresh)) {
      GetCmdServices().NoteChange();
      UpdateUI();
    }
  };
  availability_.Provide(GrowthDlg::kCommandId);
  // The plant library's list of botanical names and catalogue codes.
  handlers_[kPlantListExportCommand] = [this] {
    if (!app_.session().IsRunning() || !app_.session().scene().walkthrough)
      ExportPlantLibraryList();
  };
  // The distributor's catalogue of the photo design's plants, posted in the browser.
  handlers_[PlantCatalogue::kCommandId] = [this] {
    if (!app_.session().IsRunning() || app_.session().scene().walkthrough) return;
    PlantCatalogue::Request(app_.session().scene().Objects(),
                            GetResString(PlantCatalogue::kTargetString));
  };
  availability_.Provide(PlantCatalogue::kCommandId);
  // The selected photo plant becomes a plant of the user's library.
  handlers_[PlantCreationWizard::kCommandId] = [this] { RunPlantCreationWizard(); };
  availability_.Provide(PlantCreationWizard::kCommandId);
}

void AppWin::BuildFileHandlers() {
  const auto file = [this](bool (*command)(DesignFile&)) {
    return [this, command] {
      command(app_.session().design());
      UpdateUI();
    };
  };
  handlers_[kNewCommand] = file(&NewDesignCommand);
  handlers_[kOpenCommand] = file(&OpenDesignCommand);
  handlers_[kOpenSampleCommand] = file(&OpenSampleCommand);
  handlers_[kSaveCommand] = file(&SaveCommand);
  handlers_[kSaveAsCommand] = file(&SaveAsCommand);
  handlers_[kArchiveCommand] = file(&ArchiveCommand);
}

void AppWin::ToggleProfileSetting(bool& setting, std::string_view key) {
  setting = !setting;
  if (platform::Profile* profile = GetAppProfile())
    profile->WriteInt(kProfileSection, key, setting ? 1 : 0);
}

void AppWin::BuildViewHandlers() {
  // Design settings: flipped in memory, saved with the design; no undo step.
  const auto design = [this](bool Settings::*field) {
    return [this, field] {
      if (Settings* settings = Settings::Global()) settings->*field = !(settings->*field);
      UpdateUI();
    };
  };
  handlers_[kAngleSnapCommand] = design(&Settings::AngleSnap);
  handlers_[kAutoDimCommand] = design(&Settings::AutoDim);
  handlers_[kGridCommand] = design(&Settings::ShowGrid);
  handlers_[kSnapCommand] = [this] {
    Scene& scene = app_.session().scene();
    scene.SetSnapEnabled(!scene.GetSnapEnabled());
    UpdateUI();
  };
  handlers_[kRulersCommand] = [this] {
    if (Settings* settings = Settings::Global())
      ToggleProfileSetting(settings->ShowRulers, "ShowRulers");
    UpdateUI();
  };
  handlers_[kHelpbarCommand] = [this] {
    Settings* settings = Settings::Global();
    if (!settings) return;
    ToggleProfileSetting(settings->ShowHelpbar, "ShowHelpbar");
    // The layout shows or hides the bar and gives its height to the view.
    LayoutPanels();
    UpdateUI();
  };
  handlers_[kToolLabelsCommand] = [this] {
    Settings* settings = Settings::Global();
    if (!settings) return;
    ToggleProfileSetting(settings->ShowToolLabels, "ShowToolLabels");
    RebuildToolbars();
  };
  for (int p = 0; p < kNavWheelPositions; ++p) {
    handlers_[kFirstNavWheelCommand + p] = [this, p] {
      Settings* settings = Settings::Global();
      if (!settings) return;
      settings->NavWheelPos = p;
      if (platform::Profile* profile = GetAppProfile())
        profile->WriteInt(kProfileSection, "NavWheelPos", p);
      UpdateUI();
    };
  }
  handlers_[kPauseCommand] = [this] { ToggleAnimationPause(); };
  // The walkthrough: its settings first; anything but OK leaves the view as it was.
  handlers_[kWalkthroughCommand] = [this] {
    ProgramSession& session = app_.session();
    if (!HasView() || !session.IsRunning() || session.scene().walkthrough) return;
    bool movieWanted = false;
    if (RunTervaloDlg(session.settings(), &movieWanted)) {
      session.walkthrough().StartWalkthrough(false);
    } else {
      view().SetViewKind(view().ViewKind(), false);
      if (movieWanted) CreateMovie(nullptr);
    }
    UpdateUI();
  };
  availability_.Provide(kWalkthroughCommand);
  handlers_[kNightCommand] = [this] {
    if (Settings* settings = Settings::Global())
      settings->PhotoTimeOfDay = settings->PhotoTimeOfDay == 1 ? 0 : 1;
    UpdateUI();
  };
  availability_.Provide(kNightCommand);
  // Pictures of the user's own: the background photo or a photo object's picture, copied into
  // the custom picture library by the wizard.
  handlers_[kPhotoImportCommand] = [this] { RunPictureImportWizard(); };
  if (ProgramSession::IsPhotoMode()) availability_.Provide(kPhotoImportCommand);
  // The background photo's adjustments, the photo's lighting and its camera: each an
  // undoable change of the design; a changed photo loads again and the lot follows its frame;
  // a changed camera takes the perspective back to it (the models and areas standing in the
  // photograph follow it at the next update).
  auto photoApplied = [this](bool pictureChanged, bool cameraChanged) {
    ProgramSession& session = app_.session();
    if (pictureChanged) session.design().host().ReloadBackgroundPicture();
    if (cameraChanged) {
      const int kind = view().ViewKind();
      ResetToPhotoCamera(view(), session.backPicture(), &session.settings());
      view().SetViewKind(kind, true);
    }
    UpdateUI();
  };
  handlers_[PhotoBackDlg::kCommandId] = [this, photoApplied] {
    if (ProgramSession::IsPhotoMode()) RunPhotoBackDlg(app_.session().settings(), photoApplied);
    UpdateUI();
  };
  handlers_[PhotoEnvironmentSettings::kCommandId] = [this, photoApplied] {
    if (ProgramSession::IsPhotoMode())
      RunPhotoEnvironmentSettings(app_.session().settings(), photoApplied);
  };
  if (ProgramSession::IsPhotoMode()) {
    availability_.Provide(PhotoBackDlg::kCommandId);
    availability_.Provide(PhotoEnvironmentSettings::kCommandId);
  }
  // A 3D design placed over the photograph: a design file, embedded with its bytes.
  handlers_[CommandTable::kDesignerCommand] = [this] {
    if (!ProgramSession::IsPhotoMode()) return;
    // Only an installation with the companion designer (its icon) offers the wizard.
    const CommandInfo* designer = commands_.FindCommand(CommandTable::kDesignerCommand);
    if (!designer || designer->Icon <= 0) return;
    if (DesignWizard::Run(app_.session().scene())) UpdateUI();
  };
  if (ProgramSession::IsPhotoMode()) availability_.Provide(CommandTable::kDesignerCommand);
}

void AppWin::BuildHelpHandlers() {
  handlers_[kAboutCommand] = [] {
    const RenderDevice* device = caldrix::Device();
    AboutBox::Run(AboutBoxLines(device ? device->adapterText : std::string()));
  };
  handlers_[kNotSupportedCommand] = [] {
    ShowMessageById(kNotInThisBuildText, MessageKind::kInformation);
  };
  handlers_[kSupportCommand] = [this] {
    if (!app_.session().IsRunning() || app_.session().scene().walkthrough) return;
    StartSupportProgram();
  };
  handlers_[kCompanyPageCommand] = [this] {
    if (!app_.session().IsRunning() || app_.session().scene().walkthrough) return;
    // The window stays as it is: the browser comes up over it.
    OpenConfiguredPage(GetInstallation().CompanyWebsite, kNoSupportPageText);
  };
  handlers_[kTutorialsCommand] = [this] {
    if (!app_.session().IsRunning() || app_.session().scene().walkthrough) return;
    OpenConfiguredPage(GetInstallation().TutorialsWebsite, kNoTutorialsPageText);
  };
}

void AppWin::StartSupportProgram() {
  const std::string& program = GetInstallation().SupportExe;
  if (program.empty()) {
    ShowMessageById(kSupportContactText, MessageKind::kInformation);
    return;
  }
  const std::optional<std::filesystem::path> folder = platform::ProgramFolder();
  if (!folder) return;
  // The program the installation names, started as it is (the desktop opens only web pages
  // and the help). A failed start is not reported: the user sees nothing come up.
  platform::Process support;
  if (!support.Start(*folder / program, {}, {}))
    LogMessage("The support program %s could not be started: %s", program.c_str(),
               support.errorText().c_str());
}

void AppWin::StopWalkthrough() {
  if (!app_.session().IsRunning()) return;
  app_.session().walkthrough().StopWalkthrough();
  UpdateUI();
}

void AppWin::ToggleAnimationPause() {
  const bool walkthrough = IsWalkthroughRunning();
  if (app_.animationPauseCount() > 0) {
    app_.LowerAnimationPause();
    if (app_.animationPauseCount() == 0 && walkthrough) UnmuteAll();
  } else {
    app_.RaiseAnimationPause();
    if (app_.animationPauseCount() == 1 && walkthrough) MuteAll();
  }
  UpdatePauseButton();
  UpdateUI();
}

void AppWin::ShowEnvironmentSettings(platform::Wnd* parent) { RunEnvSettings(parent); }

// The walkthrough's picture stays on its screen: the viewer would cover the walk.
void AppWin::SaveViewImage(platform::Wnd* /*parent*/) { SaveViewImageToFile(false); }

void AppWin::RebuildToolbars() {
  const int page = mainTools_ && mainTools_->currentPage >= 0 ? mainTools_->currentPage : 0;
  const int viewTab = viewTabs_ && viewTabs_->current >= 0 &&
                              viewTabs_->current < static_cast<int>(viewTabs_->tabs.size())
                          ? viewTabs_->tabs[static_cast<size_t>(viewTabs_->current)].id
                          : View::kCommandPlan;
  // The old bars go once the new ones are in place.
  std::unique_ptr<MainTools> oldPalette = std::move(mainTools_);
  std::unique_ptr<Toolbar> oldEdit = std::move(editToolbar_);
  std::unique_ptr<Tabbar> oldPaletteTabs = std::move(paletteTabs_);
  std::unique_ptr<Tabbar> oldViewTabs = std::move(viewTabs_);
  std::unique_ptr<PerspToolbar> oldPersp = std::move(perspToolbar_);
  for (platform::Wnd* old :
       std::initializer_list<platform::Wnd*>{oldPalette.get(), oldEdit.get(), oldPaletteTabs.get(),
                                             oldViewTabs.get(), oldPersp.get()}) {
    if (old) old->Show(false);
  }
  CreateBars();
  SelectPalettePage(kPalettePageCommands[static_cast<size_t>(page)]);
  if (viewTabs_) viewTabs_->SelectTab(viewTab);
  LayoutPanels();
  UpdateUI();
  oldPalette.reset();
  oldEdit.reset();
  oldPaletteTabs.reset();
  oldViewTabs.reset();
  oldPersp.reset();
  if (propPanel_) {
    propPanel_->Refresh();
    propPanel_->Window().Update();
  }
}

void AppWin::SaveViewImageToFile(bool openWhenWritten) {
  if (!HasView()) return;
  ProgramSession& session = app_.session();
  // Any shape may be chosen (aspect 0), 360-degree panoramas among them.
  RenderToFileDlg dialog(session.settings(), view().ViewKind(), 0.0f);
  dialog.limitedDevice = platform::gpu::MaxTextureSize() < kRenderToFileMaxSide;
  dialog.pathTracerAvailable = PtTracerAvailable();
  if (dialog.Run() != platform::kIdOk || dialog.fileName.empty()) return;
  GetCmdServices().NoteChange();
  // A picture of the plan or the top view chosen for its own sake shows the grid as the view
  // does.
  ImageExportScope exportFlag(caldrix::Device(), view().ViewKind() == View::kPerspective);
  WriteViewImage(dialog, openWhenWritten);
}

bool AppWin::WriteViewImage(const RenderToFileDlg& dialog, bool openWhenWritten) {
  const int width = std::clamp(dialog.size[0], kRenderToFileMinSide, kRenderToFileMaxSide);
  const int height = std::clamp(dialog.size[1], kRenderToFileMinSide, kRenderToFileMaxSide);
  const std::optional<std::filesystem::path> native = NativeFromPortable(dialog.fileName);
  if (!view().SaveViewImage(dialog.fileName, width, height, dialog.pictureKind == 1,
                            dialog.style)) {
    // The picture was rendered but the place refused it (the old file, if any, is intact).
    if (native && !platform::CanWriteFile(*native))
      ShowErrorById(kFileWriteErrorString, native->string());
    return false;
  }
  const DesktopHandlers desktop = GetDesktopHandlers();
  if (openWhenWritten && native && desktop.openFile) desktop.openFile(native->string());
  return true;
}

void AppWin::ProvideCommand(int id, std::function<void()> handler) {
  handlers_[id] = std::move(handler);
  ProvideCommand(id);
}

void AppWin::DrawViewNow() {
  if (HasView()) view().Draw();
}

void AppWin::ProvideCommand(int id) {
  availability_.Provide(id);
  // The refresh leaves items it has no rule for as they are: the grayed item comes back here.
  for (platform::Menu* menu : {&menuBar_, &pointEditMenu_}) menu->Enable(id, true);
  if (mainTools_) mainTools_->SetButtonState(id, 0);
}

bool AppWin::DispatchCommand(int id) {
  lastCommand_ = id;
  if (!availability_.IsAvailable(id)) return true;
  if (const auto found = handlers_.find(id); found != handlers_.end()) {
    found->second();
    return true;
  }
  if (id >= kFirstMoveToLayer && id < kFirstMoveToLayer + 1000) {
    // The submenu's items name layers by their place in the list the last refresh made.
    if (RunLayerCommand(app_.session().scene(), id, layerMenuIds_)) UpdateUI();
    return true;
  }
  if (id >= CommandTable::kFirstSelectType && id <= CommandTable::kLastSelectType) {
    const int type = commands_.SelectTypeOf(id);
    if (type != 0 && !app_.session().scene().SubObjectMode())
      SelectByType(app_.session().scene(), type);
    return true;
  }
  LogMessageOnce(StringPrintf("Command %d: not in this build", id));
  return false;
}

void AppWin::ResetRulerOrigin() {
  Settings* settings = GetSettings();
  if (!settings || !HasView()) return;
  // The terrain's far corner.
  float width = 0.0f;
  float depth = 0.0f;
  view().GetDrawingExtent(width, depth);
  auto command = std::make_unique<SetRulerOriginCmd>(*settings, SetRulerOriginCmd::kResetStringId,
                                                     Point3{}, depth);
  if (!command->unchanged()) app_.ExecuteCommand(std::move(command));
}

// The deck wizard inserts its deck type in the middle of the lot as one paste, then shows it
// in the plan, where the user drags it into place.
void AppWin::RunDeckWizard() {
  DeckWizard::Run([this](const std::string& path) {
    WaitCursor wait;
    ProgramSession& session = app_.session();
    Scene& scene = session.scene();
    scene.SetSubObjectMode(false);
    SetToolFromCommand(kSelectMoveTool, 0);
    float width = 0.0f;
    float depth = 0.0f;
    GetDrawingSize(session.settings(), width, depth);
    app_.ExecuteCommand(MakeDeckWizardCmd(scene, path, width, depth));
    if (HasView()) view().CenterOnTerrain();
    UpdateUI();
  });
}

// The pool wizard adds its style's objects in the middle of the lot as one paste, then shows
// them in the plan; a style that cannot be read adds nothing and keeps the wizard open.
void AppWin::RunPoolWizard() {
  PoolWizard::Run([this](const std::string& path) {
    WaitCursor wait;
    ProgramSession& session = app_.session();
    Scene& scene = session.scene();
    float width = 0.0f;
    float depth = 0.0f;
    GetDrawingSize(session.settings(), width, depth);
    return ExecuteWizardPaste(MakePoolWizardCmd(scene, path, width, depth));
  });
}

// The map picture wizard copies a picture into the custom data folder; pictures and
// thumbnails made from an older copy load again, and the design counts as changed.
bool AppWin::RunPictureImportWizard() {
  if (!ProgramSession::IsPhotoMode()) return false;
  ProgramSession& session = app_.session();
  PictureImportHost host;
  host.settings = &session.settings();
  host.backPicture = &session.backPicture();
  host.fileReplaced = [this](const std::string& dataPath) {
    app_.ReloadTexturesInFolder(dataPath);
    app_.RenderPreview(dataPath, false);
  };
  // The lot and the cameras follow the new photo's frame.
  host.backgroundChanged = [&session] {
    session.design().host().ResizeTerrain(session.backPicture().FrameWidth(),
                                          BackPicture::kFrameDepth);
    session.design().host().ResetViewCameras(session.backPicture().FrameWidth(),
                                             BackPicture::kFrameDepth);
  };
  // The next click places the new picture, unless its kind or the current layer is out of
  // reach (hidden or locked).
  host.selectTool = [this](int tool, int32_t typeId) { SelectCreationTool(tool, typeId); };
  host.markModified = [&session] {
    session.scene().modified = true;
    GetCmdServices().NoteChange();
  };
  const bool imported = PictureImportWizard::Run(host);
  UpdateUI();
  return imported;
}

// The custom plant wizard writes a picture and its description into the custom plant
// folder: pictures, thumbnails and plants made from an older file of that name load again,
// the selected plant may go (one undo step) and the photo plant tool places the new plant.
bool AppWin::RunPlantCreationWizard() {
  if (!app_.session().IsRunning() || app_.session().scene().walkthrough) return false;
  Scene& scene = app_.session().scene();
  PhotoPlant* plant = PlantCreationWizard::SelectedPhotoPlant(scene);
  if (!plant) return false;
  CustomPlantHost host;
  host.fileReplaced = [this, &scene](const std::string& dataPath) {
    app_.ReloadTexturesInFolder(dataPath);
    app_.RenderPreview(dataPath, false);
    ObjectListBatch batch(scene.Objects());
    for (Object* object : scene.Objects().UpdateOrder()) object->OnModelFileChanged(dataPath);
  };
  host.selectTool = [this](int tool, int32_t typeId) { SelectCreationTool(tool, typeId); };
  host.markModified = [&scene] {
    scene.modified = true;
    GetCmdServices().NoteChange();
  };
  host.deleteSelected = [&scene] {
    if (auto command = DeleteObjectsCmd::FromSelection(scene, DeleteObjectsCmd::kDeleteStringId))
      scene.Host().ExecuteCommand(std::move(command));
  };
  const bool made = PlantCreationWizard::Run(*plant, host);
  UpdateUI();
  return made;
}

void AppWin::RunMapPictureWizard() {
  MapPictureWizard::Run([this](const std::string& target) {
    app_.ReloadTexturesInFolder(target);
    app_.RenderPreview(target, false);
    GetCmdServices().SetModified(true);
    UpdateUI();
  });
}

// A wizard's new object kind is placed next unless its kind or the current layer is out of
// reach (hidden or locked).
void AppWin::SelectCreationTool(int tool, int32_t typeId) {
  Scene& scene = app_.session().scene();
  for (uint32_t entry : scene.Objects().typeFilter)
    if (static_cast<int32_t>(entry & 0xFFFF) == typeId && (entry & 0x30000) != 0) return;
  const LayerTable& layers = scene.GetLayerTable();
  if (layers.IsValidIndex(layers.current)) {
    const Layer& layer = layers.layers[static_cast<size_t>(layers.current)];
    if (layer.hidden || layer.locked) return;
  }
  scene.SetSubObjectMode(false);
  SetToolFromCommand(tool, 0);
}

// The model wizards save a model into the user's library: the model cache then holds the new
// file (an older copy under another name), the objects that show the file load it again, its
// library preview is drawn again and its kind's creation tool places it.
ModelWizardHost AppWin::MakeModelWizardHost() {
  ModelWizardHost host;
  host.scene = app_.session().IsRunning() ? &app_.session().scene() : nullptr;
  host.modelSaved = [this](int kind, const std::string& dataPath) {
    if (ResourceRegistries* registries = GetResourceRegistries()) {
      ResMgr& models = registries->models();
      const std::string key = MakeRelativeDataPath(dataPath);
      if (models.Find(key))
        models.Rename(key, "tmp_RenamedDueToImport" + std::to_string(NextImportNumber()));
    }
    if (Resource* loaded = app_.GetModelInstance(dataPath))
      if (PreviewMgr* previews = GetPreviewMgr())
        previews->RenderModelPreview(dataPath, dynamic_cast<Model*>(loaded));
    Scene& scene = app_.session().scene();
    {
      ObjectListBatch batch(scene.Objects());
      for (Object* object : scene.Objects().UpdateOrder()) object->OnModelFileChanged(dataPath);
    }
    const int tool = SetDefaultModelForKind(kind, dataPath);
    SelectCreationTool(tool, GetModelKindToolTypeId(tool));
    scene.modified = true;
    GetCmdServices().NoteChange();
    UpdateUI();
  };
  return host;
}

void AppWin::SetToolFromCommand(int tool, int arg) {
  if (ToolMgr* manager = toolMgr()) manager->SetTool(tool, arg);
}

void AppWin::ViewCommand(int id) {
  if (!HasView()) return;
  view().RunCommand(id);
  if (id != View::kCommandPerspective) {
    ToolMgr* manager = toolMgr();
    if (manager && manager->currentIndex() == kOrbitTool) manager->SetTool(kSelectMoveTool, 0);
  }
}

bool AppWin::PreTranslateKey(platform::Wnd* target, const platform::KeyEvent& key) {
  if (!HasView()) return false;
  // Menus and accelerators are off during the walkthrough.
  if (app_.session().scene().walkthrough) return false;
  // Letters type into edit fields and move in lists: plain keys act only in the viewport.
  // The keys with Ctrl and the function keys do what the menus promise wherever the focus
  // is in the frame (a tool bar button, the property page), but not in a field being typed
  // into, which has its own Ctrl+Z, nor while a dialog or menu is open.
  if (!target) return false;
  if (target != static_cast<platform::Wnd*>(view().ownViewport())) {
    const bool commandKey = (key.modifiers & platform::kControlDown) ||
                            (key.vk >= platform::Vk::kF1 && key.vk < platform::Vk::kF1 + 24);
    if (!commandKey || key.intoText || platform::PopupOrModalOpen()) return false;
  }
  const std::optional<int> command = accelerators_.Translate(key);
  if (!command) return false;
  DispatchCommand(*command);
  return true;
}

void AppWin::RunWelcome() {
  if (!parts_.showWelcome) {
    LogMessageOnce("Welcome screen: not in this build");
    return;
  }
  DesignFile& design = app_.session().design();
  WelcomeActions actions;
  actions.newDesign = [&design] { return NewDesignCommand(design); };
  actions.open = [&design] { return OpenDesignCommand(design); };
  actions.openSample = [&design] { return OpenSampleCommand(design); };
  // The picture import wizard: the screen comes again when it was cancelled. Where the
  // wizard is not offered (the 3D design mode) the choice says so.
  actions.wizard = [this] {
    if (!availability_.IsAvailable(kPictureWizardCommand)) {
      ShowMessageById(kNotInThisBuildText, MessageKind::kInformation);
      return false;
    }
    return RunPictureImportWizard();
  };
  actions.openRecent = [&design](int position) {
    const std::string path = GetRecentFileList().GetRecentFileName(position);
    if (path.empty() || !design.QuerySaveChanges(kSaveChangesQuestion)) return false;
    design.OpenDesign(path, true, true);
    return true;
  };
  RunWelcomeLoop(parts_.showWelcome, actions);
  UpdateUI();
  Update();
}

void AppWin::ShowHelp() {
  Scene& scene = app_.session().scene();
  if (scene.walkthrough) return;
  scene.ShowContextHelp();
}

}  // namespace caldrix
