#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/appuihost.h"
#include "app/commandavailability.h"
#include "app/commandtable.h"
#include "app/framehost.h"
#include "app/frameparts.h"
#include "app/programsession.h"
#include "app/uistate.h"
#include "platform/acceleratortable.h"
#include "platform/framewnd.h"
#include "platform/menu.h"
#include "platform/printer.h"
#include "view/persptoolbar.h"
#include "view/viewhost.h"

namespace caldrix {

class App;
class Bitmap;
class Cmd;
class CompanionFrame;
class FrameRecorderHost;
class Helpbar;
class MainTools;
class NavWheel;
class NavWheelSprites;
class RenderToFileDlg;
class RenderAppDevice;
class Tabbar;
class Toolbar;
class ToolMgr;
class View;
struct FrameLayout;
struct ModelWizardHost;

// The program's one main window: the menu bar, the tool palette across the top, the edit
// toolbar down the left, the design's view, the property panel on the right, the layer bar
// under the view and the help bar along the bottom. It carries the command table, routes
// every menu, toolbar, palette and accelerator command to its handler, and refreshes what it
// shows from the program's state (UpdateUI). It is the application's frame (FrameHost), the
// view's host (ViewHost), the interface controls' host (UiHost) and the perspective toolbar's
// host while it lives. Over the perspective view it shows the perspective toolbar (at the
// view's top left) and it owns the navigation wheel that the tools draw. One instance
// (Global); UI thread only.
class AppWin final : public platform::FrameWnd,
                     public FrameHost,
                     public ViewHost,
                     public AppUiHost,
                     public SessionFrame,
                     public PerspToolbarHost {
 public:
  // Menus and the accelerator table loaded with the frame.
  static constexpr int kMainMenu = 5001;
  static constexpr int kEditMenu = 5000;
  static constexpr int kLayerMenu = 2214;
  static constexpr int kPointEditMenu = 8310;
  // The edit toolbar's control id.
  static constexpr int kEditToolbarId = 1;
  // The File menu's recent designs: item kFirstRecentFile + i opens entry i of the list.
  static constexpr int kFirstRecentFile = 57616;
  // The smallest frame the user can size.
  static constexpr int kMinTrackSide = 300;

  // `app` must outlive the frame; `parts` are the pieces other libraries build.
  AppWin(App& app, FrameParts parts);
  ~AppWin() override;

  // The living frame, or null.
  static AppWin* Global();

  // ---- FrameHost --------------------------------------------------------------------------
  bool Create() override;
  AppDevice* Device() override;
  void SetUpFrame() override;
  void Show(platform::ShowCommand show,
            const std::optional<platform::WindowPlacement>& placement) override;
  std::optional<platform::WindowPlacement> GetPlacement() override;
  bool IsMinimized() override;
  bool IsActive() override { return active_; }
  bool IsLayingOut() override { return inLayout_; }
  bool HasView() override;
  int ViewKind() override;
  void SetViewKind(int kind) override;
  void ZoomToBox(const Box3& box) override;
  void DrawView() override;
  void Idle(int count) override;
  void PostCommand(int32_t id) override;
  void RefreshSelectionUI() override;
  void ResetPropertyPanel() override { ResetPropertyPanel(false); }
  void ReleaseResources() override;
  void Close() override;
  using platform::Wnd::Show;

  // ---- Bars, layout and the property panel ------------------------------------------------
  // (Re)makes the palette and the help bar; makes the edit toolbar, layer bar, perspective
  // toolbar and wheel when they do not exist yet.
  void CreateBars();
  void CreateEditToolbar();
  // The selection changed: a defaults panel, or one of the other selection kind, is
  // replaced by an empty panel of the right kind; otherwise the panel is kept.
  void ResetPropertyPanel(bool multi);
  // Installs `panel` in the current panel's place and deletes the old one.
  void SetPropertyPanel(std::unique_ptr<FramePropertyPanel> panel);
  FramePropertyPanel* propertyPanel() const { return propPanel_.get(); }
  // Command 1073: asks, then mirrors the whole design (not undoable).
  void OnMirrorDesign();
  // Command 8351's second half: the palette and the edit toolbar made again (their labels
  // follow "ShowToolLabels"), showing the palette page that was shown, then the layout, the
  // refresh and the property panel.
  void RebuildToolbars();

  // ---- Context menus ------------------------------------------------------------------------
  // The layer menu of the current layer at `screenPoint`, kept off `exclude`; the chosen
  // command comes back as a command of the frame.
  void ShowLayerMenu(platform::Point screenPoint, const platform::Rect& exclude);
  // The point-editing menu; nothing unless the scene is in point editing.
  void ShowPointEditMenu(platform::Point screenPoint);

  // ---- Commands -----------------------------------------------------------------------------
  const CommandTable& commandTable() const { return commands_; }
  const CommandInfo* FindCommand(int command) const { return commands_.FindCommand(command); }
  const CommandInfo* FindCommandByType(int typeId) const {
    return commands_.FindCommandByType(typeId);
  }
  // Runs the handler of command `id`; false when the frame has none (logged once per id). A
  // command whose subsystem is not in this build is ignored (it is grayed).
  bool DispatchCommand(int id);
  // A library that builds one of the waiting commands (CommandAvailability) attaches its
  // handler here; the command is then enabled by the refresh rules like any other.
  void ProvideCommand(int id, std::function<void()> handler);
  // The same for a waiting command whose handler the frame has already (night, 1999).
  void ProvideCommand(int id);
  const CommandAvailability& availability() const { return availability_; }
  // The last command that reached DispatchCommand (0 before the first).
  int lastCommand() const { return lastCommand_; }
  // The key filter that runs before any window sees a key press: nothing is translated
  // during the walkthrough, and the accelerators act only while the view's viewport has the
  // focus. True when the key became a command.
  bool PreTranslateKey(platform::Wnd* target, const platform::KeyEvent& key);
  // Palette page commands 5002 .. 5010 and 7240 show their page and make its tab current.
  void SelectPalettePage(int command);
  // The UI-test player's 1 ms timer (id 1), started again or killed; each of its ticks plays
  // one step of the current recorder.
  void SetPlaybackTimer(bool run);
  int playbackTimer() const { return playbackTimer_; }

  // ---- Interface refresh ----------------------------------------------------------------
  // Computes the state from the program and shows it on the title, bars and menus.
  void UpdateUI() override;
  // The state the last refresh showed.
  const UiState& uiState() const { return uiState_; }

  // ---- Parts, for the program's other pieces and tests ------------------------------------
  platform::Menu& menuBar() { return menuBar_; }
  platform::Menu& editMenu() { return editMenu_; }
  platform::Menu& layerMenu() { return layerMenu_; }
  platform::Menu& pointEditMenu() { return pointEditMenu_; }
  const std::vector<int>& layerMenuIds() const { return layerMenuIds_; }
  MainTools* mainTools() const { return mainTools_.get(); }
  // The tabs over the palette (one per page) and under the view (plan, perspective).
  Tabbar* paletteTabs() const { return paletteTabs_.get(); }
  Tabbar* viewTabs() const { return viewTabs_.get(); }
  Toolbar* editToolbar() const { return editToolbar_.get(); }
  Helpbar* helpbar() const { return helpbar_.get(); }
  platform::Wnd* layerBar() const { return layerBar_.get(); }
  PerspToolbar* perspToolbar() const { return perspToolbar_.get(); }
  NavWheelSprites* navWheelSprites() const { return navWheelSprites_.get(); }
  View& view() const;
  ToolMgr* toolMgr() const;
  // The rectangles the last layout gave.
  const FrameLayout& layout() const { return *layout_; }

  // ---- ViewHost ---------------------------------------------------------------------------
  size_t ControlCount() override;
  Control* ControlAt(size_t index) override;
  bool OnKeyDown(uint32_t virtualKey) override;
  bool IsUITestPlaying() override;
  bool StopUITest() override;
  float Clock() override;
  float FrameTimeStep() override;
  uint32_t FrameNumber() override;
  // App::RequestFrame.
  void RequestRedraw() override;
  bool IsShuttingDown() override;
  void RequestClose() override;
  void SelectViewTab(int id) override;
  void OpenDocument(const std::string& path) override;
  void ShowContextMenu(int menuId, platform::Point screenPoint) override;
  NavWheel* GetNavWheel() override { return navWheel_.get(); }
  // A creation tool's settings in a panel of their own.
  void ShowCreationProps(std::vector<Prop>& props, int32_t typeId) override;
  // The command line asked for the test menu.
  bool TestMenuOn() override;
  Scene* GetScene() override;
  Settings* GetSettings() override;
  void StopWalkthrough() override;
  // Command 10435: the application's own animation pause on or off; the walkthrough's
  // sounds pause with it.
  void ToggleAnimationPause() override;
  // The walkthrough's F3 and F5.
  void ShowEnvironmentSettings(platform::Wnd* parent) override;
  void SaveViewImage(platform::Wnd* parent) override;

  // ---- UiHost -----------------------------------------------------------------------------
  platform::Wnd* MainWindow() override { return this; }
  platform::Wnd* RenderWindow() override;
  bool IsAppActive() const override { return active_; }
  void PostFrameCommand(int id) override { PostCommand(id); }
  void DrawViewNow() override;
  int ObjectTypeIcon(int typeId) const override;
  std::optional<std::string> CurrentToolHelpText() const override;
  // The perspective toolbar shows the pause count's state (and its width follows it).
  void UpdatePauseButton() override;

  // ---- PerspToolbarHost ---------------------------------------------------------------------
  // The application's one pause count: the pause button and every open program dialog raise
  // it (the dialogs through UiHost).
  int AnimationPauseCount() const override;
  void RaiseAnimationPause() override;
  void LowerAnimationPause() override;
  // The walkthrough's sound effects pause with the animation.
  bool InInteractiveChange() const override { return IsWalkthroughRunning(); }
  void PauseSceneSounds(bool pause) override;
  void OpenGraphicsSettings() override;

  // ---- SessionFrame -------------------------------------------------------------------------
  // Places the children (see ComputeFrameLayout); nothing before the view and the panel
  // exist or once shut-down has begun. A layout started during a layout is not nested.
  void LayoutPanels() override;
  // The help bar's text (FrameHost's too: the loading status while a design is read).
  void SetHelpBarText(const std::string& text) override;
  void ShowToolHelp() override;
  bool SelectionDrivesPanel() override;
  void ResetSelectionPanel() override;
  void ShowPropertiesOf(const std::vector<Object*>& selection) override;
  void RefreshPropertyPanel() override;
  void PropertyPanelViewChanged(int32_t viewKind) override;
  bool PressPanelButton(const std::string& caption) override;
  int32_t CurrentToolIndex() override;
  bool CurrentToolIsSubObjectTool() override;
  void SetTool(int32_t index, bool flag) override;
  int32_t ToolHelpId() override;
  int32_t PanelHelpId() override;
  void OpenHelp(int32_t topic) override;
  // The bars are made again in the new theme's pictures, the menus take its colours and
  // every window is painted again.
  void ThemeChanged() override;

  // ---- Companion programs (companionprograms.h) -------------------------------------------
  // The designer on a temporary copy of the design `source` (empty: a new design), the frame
  // minimised meanwhile; true with `tempDesign` holding the edited design for the caller.
  bool EditDesign(std::string_view source, std::string& tempDesign);
  std::string EditPictureInEditor(std::string_view source, bool symbol) override;
  // The picture editor named in "default.ini" is installed beside the program.
  bool HasPictureEditor() const override;

  // Activation as the posted calls after the window system's message: the active flag, the
  // refresh on return and the texture reload.
  void OnAppActivated();
  void OnAppDeactivated();

  // Prints the picture file on one page as the job `title`: on the printer chosen in the print
  // dialog, or into the PDF document `pdfFile` (portable path) when one is given. Failures are
  // shown; true when the page was printed or written.
  bool PrintImageFile(const std::string& imageFile, const std::string& title,
                      const std::string& pdfFile);
  // The plan printed as the design's print settings lay it out, on the printer chosen in the
  // print dialog or into the PDF document `pdfFile` (portable path) when one is given.
  // Failures are shown; true when it was printed or written.
  bool PrintPlanTo(const std::string& pdfFile);
  // The pages that `pages` prints (beginning and ending the job): on the printer chosen in the
  // print dialog, or (without a printer, after saying so) into a PDF document the user names.
  // Failures are shown; true when printed or written.
  bool PrintPages(const std::function<platform::PrintJob::Status(platform::PrintJob&)>& pages);

 protected:
  bool OnClose() override;
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnMenuSelect(const platform::MenuSelectEvent& event) override;
  bool OnHelp() override;
  void OnActivateApp(bool active) override;
  void OnSetFocus() override;
  void OnTimer(int id) override;
  using platform::Wnd::OnKeyDown;

 private:
  void BuildHandlers();
  void SetUpMenus();
  void LoadToolbarImages();
  // The File menu shows the recent-file list (again, when it changed).
  void RefreshRecentFiles();
  // (Re)makes the palette's tab bar and the view's tab bar, keeping no selection.
  void CreateTabBars();
  // The menus and the scroll bars in the theme's colours.
  void ApplyThemeToMenus();
  void ApplyUiState();
  // What the tip of the grayed button of `command` says about it, from the last refresh.
  std::string GrayedReason(int command) const;
  // The palette's pages and the edit toolbar ask GrayedReason.
  void ExplainGrayedButtons();
  void SetToolFromCommand(int tool, int arg);
  void RunDeckWizard();
  void RunPoolWizard();
  void RunMapPictureWizard();
  // The picture import wizard; true when it finished with the picture imported.
  bool RunPictureImportWizard();
  bool RunPlantCreationWizard();
  // What the model wizards leave to the frame once a model file is written.
  ModelWizardHost MakeModelWizardHost();
  // Selects a wizard's creation tool unless objects of `typeId` or the current layer are
  // hidden or locked.
  void SelectCreationTool(int tool, int32_t typeId);
  // Command 1243: the ruler origin back on the terrain corner, as one undo step.
  void ResetRulerOrigin();
  // The house wizard (1905) and the landscape wizard (1906), appwinhousewizards.cpp.
  void BuildHouseWizardHandlers();
  void RunHouseWizard();
  // True when the wizard ended with Finish.
  bool RunLandscapeWizard();
  // Movies of camera tours (1002) and the video import wizard (10791), appwinmovie.cpp.
  void BuildMovieHandlers();
  // Records a movie of a camera tour: the options over `parent` (null: the main frame),
  // then frame by frame in the walkthrough mode, then the summary or what went wrong.
  void CreateMovie(platform::Wnd* parent);
  // The video import wizard over `parent`; true when finished, with the imported video's
  // data path in `dataPath` (emptied otherwise).
  bool RunVideoImportWizard(platform::Wnd* parent, std::string& dataPath);
  // The pond wizard (1911), appwinpondwizard.cpp.
  void BuildPondWizardHandlers();
  void RunPondWizard();
  // The accent wizard (9194), appwinstylewizards.cpp.
  void BuildAccentWizardHandlers();
  void RunAccentWizard();
  // A design wizard's paste of its style: leaves sub-object mode, takes the select tool, adds
  // the step and centres the plan on the lot. False, doing nothing, without a command.
  bool ExecuteWizardPaste(std::unique_ptr<Cmd> command);
  // The size of the lot the wizards centre their objects on: twice the middle of the ground.
  void GetLotSize(float& width, float& depth);
  void ViewCommand(int id);
  void ShowHelp();
  // Command 1050 and the walkthrough's picture: the render-to-file dialog for the current
  // view, any shape, then the picture of the chosen size, kind and style written to the
  // chosen file (and opened when `openWhenWritten`).
  void SaveViewImageToFile(bool openWhenWritten);
  // Command 1049: the drawing frame (a photo design's photograph) seen straight down in the
  // plan, in the frame's shape, to a picture file that is opened when written. The plan's
  // camera and the view kind found are given back afterwards.
  void RenderPhotoToFile();
  // The picture of the current view that `dialog` chose; false when it was not written.
  bool WriteViewImage(const RenderToFileDlg& dialog, bool openWhenWritten);
  // Command 1046: the current view rendered 4096 pixels on its longer side and printed on one
  // page; without a printer the page goes into a PDF document the user names.
  void PrintCurrentView();
  // Command 1048: the photo print options, then the plan printed fitted to the sheets they
  // give.
  void PrintPhoto();
  // Commands 1043 and 1045: the plan printed as the page set-up lays it out.
  void PrintPlanPages();
  // Command 1047: a picture file the user picks, printed on one page.
  void PrintPictureFile();
  // Without a printer: says so and asks for the PDF document the pages go into instead;
  // false when the user cancels. `pdfFile` stays empty while there is a printer.
  // `told`: the user has been told already.
  bool AskPdfInsteadOfPrinter(std::string& pdfFile, bool told = false);
  // Commands 1044 and 1051: the render-to-file dialog for the plan; a ".pdf" name gets the
  // drawing on one PDF page, any other the lot as a picture; the file is opened when written.
  void PrintPlanToFileOrPdf();
  // Command 57605: the page set-up, over the main frame or over `parent` (the terrain
  // settings open it from their own dialog).
  void RunPageSetup(platform::Wnd* parent = nullptr);
  void BuildPrintHandlers();
  // Shows the perspective toolbar at the top left of the view while the view is the
  // perspective one (or `shown`), and hides it otherwise.
  void PlacePerspToolbar();
  void PlacePerspToolbar(bool shown);
  // Command 1024: the welcome screen until one of its choices is carried out or it closes.
  void RunWelcome();
  void BuildSettingsHandlers();
  void BuildWizardHandlers();
  void BuildFileHandlers();
  void BuildViewHandlers();
  void BuildHelpHandlers();
  // The developer commands of the "TEST" menu: library sweeps of the kinds this build makes,
  // thumbnail regeneration and the forced crash.
  void BuildDeveloperHandlers();
  // Flips a boolean program setting that is kept in the profile and writes it at once.
  void ToggleProfileSetting(bool& setting, std::string_view key);
  // Command 1020: the support program, or the support contact text.
  void StartSupportProgram();

  App& app_;
  FrameParts parts_;
  CommandTable commands_;
  platform::AcceleratorTable accelerators_;
  std::unordered_map<int, std::function<void()>> handlers_;
  CommandAvailability availability_;
  std::unique_ptr<RenderAppDevice> device_;
  bool created_ = false;

  bool inSizeMove_ = false;
  bool inLayout_ = false;
  bool active_ = true;
  float activationTime_ = 0.0f;
  int lastCommand_ = 0;
  bool firstFrameLogged_ = false;
  UiHost* sessionUiHost_ = nullptr;

  std::unique_ptr<Tabbar> paletteTabs_;
  std::unique_ptr<MainTools> mainTools_;
  std::unique_ptr<Tabbar> viewTabs_;
  std::unique_ptr<Toolbar> editToolbar_;
  std::unique_ptr<PerspToolbar> perspToolbar_;
  std::unique_ptr<platform::Wnd> layerBar_;
  std::unique_ptr<FramePropertyPanel> propPanel_;
  std::unique_ptr<Helpbar> helpbar_;
  std::unique_ptr<NavWheelSprites> navWheelSprites_;
  std::unique_ptr<NavWheel> navWheel_;
  // The toolbar pictures: the two button skins with their masks, the logo with its mask.
  std::unique_ptr<Bitmap> mainSkin_;
  std::unique_ptr<Bitmap> mainSkinMask_;
  std::unique_ptr<Bitmap> editSkin_;
  std::unique_ptr<Bitmap> editSkinMask_;
  std::unique_ptr<Bitmap> logo_;
  std::unique_ptr<Bitmap> logoMask_;

  platform::Menu menuBar_;
  platform::Menu editMenu_;
  platform::Menu layerMenu_;
  platform::Menu pointEditMenu_;
  std::vector<int> layerMenuIds_;
  // The recent designs the File menu shows, and the text of its item while there are none.
  std::vector<std::string> shownRecentFiles_;
  std::string noRecentFilesText_;
  UiState uiState_;
  std::unique_ptr<FrameLayout> layout_;
  std::unique_ptr<CompanionFrame> companion_;
  std::unique_ptr<FrameRecorderHost> recorderHost_;
  int playbackTimer_ = 0;
};

}  // namespace caldrix
