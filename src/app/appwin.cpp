/*
 * Connects the main window to the running program: its overrides mostly pass calls on to the App,
 * its session, the View, the tool manager found among the App's controls, or a child bar. The
 * constructor sets up the tables and hooks that need no window. Create then makes the window, the
 * render device, the view and the first panel and registers the frame with the session and as UI
 * host; SetUpFrame adds bars and menus, and Show applies the placement. At the end Close destroys
 * the window and posts the quit, and the destructor takes the hooks back before it drops the
 * children.
 */
#include "app/appwin.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/app.h"
#include "app/appwinids.h"
#include "app/companionprograms.h"
#include "app/devtools/framerecorderhost.h"
#include "app/devtools/uitestrecorder.h"
#include "app/emptypropertypanel.h"
#include "app/framelayout.h"
#include "app/helptopics.h"
#include "app/introdlg.h"
#include "app/palettepages.h"
#include "app/pointeditmenu.h"
#include "app/renderappdevice.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/matlistdlg.h"
#include "objects/cmd.h"
#include "objects/creatorregistry.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/undolist.h"
#include "panels/grsettings.h"
#include "panels/photoprogramsettings.h"
#include "panels/showhidedlg.h"
#include "persist/appservices.h"
#include "persist/filedialogs.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/opendocument.h"
#include "persist/recentfiles.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "persist/superfilemgr.h"
#include "photo/photodesignedit.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/screen.h"
#include "render/device/device.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "scene/commands/editcommands.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "terrain/terraindlg.h"
#include "ui/bitmap.h"
#include "ui/dpiscale.h"
#include "ui/helpbar.h"
#include "ui/iconstrips.h"
#include "ui/layercommands.h"
#include "ui/maintools.h"
#include "ui/resourcefile.h"
#include "ui/tabbar.h"
#include "ui/toolbar.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"
#include "view/editviewsdlg.h"
#include "view/fovdlg.h"
#include "view/navwheel.h"
#include "view/navwheelsprites.h"
#include "view/snap/snapsettings.h"
#include "view/tools/setrulerorigincmd.h"
#include "view/tools/tool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewport.h"

namespace caldrix {

using namespace detail::appwin;

namespace {

// Not owning. The constructor sets it, and the destructor clears it only while it still names the
// frame that is going.
AppWin* g_frame = nullptr;

using platform::Accelerator;
using platform::Vk;
constexpr unsigned kCtrl = platform::kControlDown;
constexpr unsigned kShift = platform::kShiftDown;

// Accelerator table 5001. Only "x" is a typed character; the letters act without modifiers.
// Every key that a menu item shows is here, so that the key does what the menu promises;
// the table thus also holds F1, F9, Ctrl+H, Ctrl+P, O and H. Ctrl+A (angle snap) and A
// (select all) are two entries.
const std::vector<Accelerator>& AcceleratorEntries() {
  // An entry is virtual key, modifiers, typed character, command. Function keys are written as
  // offsets from F1, so kF1 + 2 is F3 and kF1 + 4 is F5. Command 1031 has two entries, the
  // character x and F9 (kF1 + 8), and 1701 answers to both T and M.
  static const std::vector<Accelerator> entries = {
      {'C', kCtrl, 0, 57634},
      {'X', kCtrl, 0, 57635},
      {Vk::kDelete, 0, 0, 1004},
      {'V', kCtrl, 0, 57637},
      {'V', kCtrl | kShift, 0, 1072},
      {'Z', kCtrl, 0, 57643},
      {'Z', kCtrl | kShift, 0, 57644},
      {'N', kCtrl, 0, 57600},
      {'O', kCtrl, 0, 57601},
      {'S', kCtrl, 0, 57603},
      {'A', kCtrl, 0, 1000},
      {'F', kCtrl, 0, 1003},
      {'B', kCtrl, 0, 1008},
      {'L', kCtrl, 0, 3402},
      {0, 0, U'x', 1031},
      {'T', 0, 0, 1701},
      {'M', 0, 0, 1701},
      {'R', 0, 0, 1704},
      {'S', 0, 0, 1705},
      {'Z', 0, 0, 1904},
      {'A', 0, 0, 1006},
      {'N', 0, 0, 1007},
      {'L', 0, 0, 1064},
      {'P', 0, 0, 1065},
      {'F', 0, 0, 1060},
      {'B', 0, 0, 1061},
      {'E', 0, 0, 9967},
      {Vk::kF1 + 2, 0, 0, 4386},
      {Vk::kF1 + 4, 0, 0, 1049},
      {Vk::kF1, 0, 0, 1018},
      {Vk::kF1 + 8, 0, 0, 1031},
      {'H', kCtrl, 0, 1036},
      {'P', kCtrl, 0, 1048},
      {'O', 0, 0, 1710},
      {'H', 0, 0, 1711},
  };
  return entries;
}

// The frame and the application as the wait for a companion program sees them.
class FrameCompanion final : public CompanionFrame {
 public:
  FrameCompanion(AppWin& frame, App& app) : frame_(frame), app_(app) {}
  void MinimizeFrame() override {
    // Read before minimising, because ShowAs changes the very state that RestoreFrame needs
    // afterwards.
    shownBefore_ = frame_.ShowState();
    frame_.ShowAs(platform::ShowCommand::kMinimized);
  }
  void RestoreFrame() override {
    // A maximised frame comes back maximised; whatever else was stored, minimised included, comes
    // back as a normal window.
    frame_.ShowAs(shownBefore_ == platform::ShowCommand::kMaximized
                      ? platform::ShowCommand::kMaximized
                      : platform::ShowCommand::kNormal);
  }
  // Keeps messages moving during the wait but leaves input out, so the user cannot start frame
  // commands meanwhile. Without an Application instance it does nothing.
  void PumpWithoutInput() override {
    if (platform::Application* application = platform::Application::Instance())
      application->PumpMessages(0, platform::Application::PumpMode::kNoInput);
  }
  void ReloadTexturesInFolder(const std::string& path) override {
    app_.ReloadTexturesInFolder(path);
  }
  void RenderPreview(const std::string& path, bool symbol) override {
    app_.RenderPreview(path, symbol);
  }

 private:
  AppWin& frame_;
  App& app_;
  platform::ShowCommand shownBefore_ = platform::ShowCommand::kNormal;
};

}  // namespace

AppWin* AppWin::Global() { return g_frame; }

// Members are initialised in the order the class declares them, not in the order written here, so
// commands_ must stay declared ahead of availability_, which receives it. The companion and the
// recorder host are handed a frame that is still under construction, so their constructors must
// not call into it.
AppWin::AppWin(App& app, FrameParts parts)
    : AppUiHost(app.session().scene()),
      app_(app),
      parts_(std::move(parts)),
      commands_(GetInstallation().DesignerIcon),
      accelerators_(AcceleratorEntries()),
      availability_(commands_,
                    {&HasToolFactory,
                     [&app](int32_t type) {
                       // Looked up in the registry whenever the check runs, through a reference to
                       // the App; this is one reason the App has to outlive the frame.
                       return app.session().objects().registry().HasAttachedFactory(type);
                     }}),
      layout_(std::make_unique<FrameLayout>()),
      companion_(std::make_unique<FrameCompanion>(*this, app)),
      recorderHost_(std::make_unique<FrameRecorderHost>(*this)) {
  g_frame = this;
  BuildHandlers();
  // Embedded designs are edited in the 3D design editor, waited for with this frame.
  SetPhotoDesignEditor(
      [this](std::string_view source, std::string& edited) { return EditDesign(source, edited); });
  // The terrain settings' button: the lot size is the page set-up's.
  SetTerrainPageSetupRunner([this](platform::Wnd* parent) { RunPageSetup(parent); });
}

AppWin::~AppWin() {
  // This hook and the next hold lambdas that captured this frame, so they are emptied first; a
  // later call through them would reach a dead object.
  SetPhotoDesignEditor({});
  SetTerrainPageSetupRunner({});
  // The recorder plays into this frame and through its host.
  EndUITestRecorder();
  app_.session().SetFrame(nullptr);
  // The key translator captured this frame as well and is taken out for the same reason.
  if (platform::Application* application = platform::Application::Instance())
    application->SetKeyPreTranslator({});
  // Gives the earlier host back only if nobody has replaced this one since. The dialog count goes
  // back with it, so dialogs that are still open stay counted when they close under the other
  // host.
  if (GetUiHost() == this) {
    if (sessionUiHost_) sessionUiHost_->openDialogCount = openDialogCount;
    SetUiHost(sessionUiHost_);
  }
  // The children go before the frame's window.
  propPanel_.reset();
  helpbar_.reset();
  paletteTabs_.reset();
  viewTabs_.reset();
  mainTools_.reset();
  perspToolbar_.reset();
  editToolbar_.reset();
  layerBar_.reset();
  // Does nothing more after Close, which has already released the wheel; it matters when the frame
  // is destroyed without Close.
  ReleaseResources();
  if (g_frame == this) g_frame = nullptr;
}

// ---- FrameHost ------------------------------------------------------------------------------

bool AppWin::Create() {
  // A second call after success reports success and builds nothing again. The flag is set at the
  // very end, so after a failed step below HasView still answers false.
  if (created_) return true;
  const StartupOptions& options = GetStartupOptions();
  // The first size is three quarters of the primary screen but at least kMinTrackSide on a side:
  // 1920 by 1080 gives 1440 by 810.
  const platform::Rect screen = platform::PrimaryScreenRect();
  // The stored placement replaces this when start-up shows the frame.
  const platform::Rect initial = platform::Rect::FromSize(
      screen.left, screen.top, std::max(kMinTrackSide, screen.Width() * 3 / 4),
      std::max(kMinTrackSide, screen.Height() * 3 / 4));
  if (!platform::FrameWnd::Create(initial)) return false;
  // In author mode the smallest and the largest size are the same, which fixes the frame at the
  // requested size.
  if (options.AuthorMode) {
    const platform::Size author{options.AuthorWidth, options.AuthorHeight};
    SetMinTrackSize(author);
    SetMaxTrackSize(author);
  } else {
    SetMinTrackSize({kMinTrackSide, kMinTrackSide});
  }
  SetText(GetInstallation().PhotoAppFull);
  // The device takes the client size, raised to at least 16 on each side so that an empty client
  // area does not ask for a picture of no size.
  const platform::Rect client = ClientRect();
  device_ = std::make_unique<RenderAppDevice>(
      std::max(client.Width(), 16), std::max(client.Height(), 16), screen.Width(), screen.Height());
  View& v = view();
  // The host is set before the view's window is made, so whatever the view asks while it is being
  // created finds the frame.
  v.SetHost(*this);
  if (!v.Create(this, client)) return false;
  v.Show(true);
  // The first panel: empty, for a single selection.
  SetPropertyPanel(parts_.makePropertyPanel ? parts_.makePropertyPanel(false)
                                            : std::make_unique<EmptyPropertyPanel>(false));
  app_.session().SetFrame(this);
  // The host in place so far is remembered for the destructor, and its count of open dialogs is
  // carried over. With one dialog open, this frame starts at 1, and closing that dialog brings it
  // to 0 rather than below.
  sessionUiHost_ = GetUiHost();
  if (sessionUiHost_) openDialogCount = sessionUiHost_->openDialogCount;
  SetUiHost(this);
  if (platform::Application* application = platform::Application::Instance()) {
    application->SetKeyPreTranslator([this](platform::Wnd* target, const platform::KeyEvent& key) {
      return PreTranslateKey(target, key);
    });
  }
  created_ = true;
  return true;
}

AppDevice* AppWin::Device() { return device_.get(); }

// The order matters: the menus must be loaded before SetMenuBar can attach them, and the layout
// runs last, when the bars it places exist.
void AppWin::SetUpFrame() {
  CreateBars();
  SetUpMenus();
  SetMenuBar(menuBar_);
  ApplyThemeToMenus();
  LayoutPanels();
}

void AppWin::ApplyThemeToMenus() {
  // The colours go to the toolkit as a whole through a free function, not to this frame's menus
  // one by one, so nothing has to be repeated per menu.
  const ThemeColors& c = GetThemeColors();
  platform::ToolkitColors colors;
  colors.back = ThemeColor(c.BackColor);
  colors.text = ThemeColor(c.DlgTextColor);
  colors.disabledText = ThemeColor(c.DlgDisabledTextColor);
  colors.highlight = ThemeColor(c.SelTextBackColor);
  colors.highlightText = ThemeColor(c.SelTextColor);
  colors.button = ThemeColor(c.ToolbarDivColor0);
  platform::SetToolkitColors(colors);
}

void AppWin::ThemeChanged() {
  // Before Create has succeeded there are no bars to remake. Afterwards the bars are rebuilt ahead
  // of the repaint, so the new ones are painted with it.
  if (!created_) return;
  ApplyThemeToMenus();
  RebuildToolbars();
  // The layer bar, the panel and every other window inside the frame paint with the theme at
  // once.
  InvalidateTree();
}

void AppWin::SetUpMenus() {
  const StartupOptions& options = GetStartupOptions();
  const InstallationConstants& installation = GetInstallation();
  menuBar_ = platform::Menu(LoadMenuResource(kMainMenu));
  // Removed by position, so this has to come before the Edit popup is inserted below, which can
  // shift the positions. The test menu stays only when it was asked for and author mode is off.
  if (!options.ShowTestMenu || options.AuthorMode) menuBar_.RemoveAt(kTestMenuPosition);
  if (installation.EnablePlantCatalog == 0) menuBar_.Remove(kPlantCatalogCommand);
  editMenu_ = platform::Menu(LoadMenuResource(kEditMenu));
  layerMenu_ = platform::Menu(LoadMenuResource(kLayerMenu));
  pointEditMenu_ = platform::Menu(LoadMenuResource(kPointEditMenu));
  // Submenu 0 of editMenu_ serves twice: as the Edit popup of the menu bar and as the context menu
  // that ShowContextMenu opens.
  menuBar_.InsertPopup(kEditMenuPosition, GetResString(kEditMenuTitle), editMenu_.SubMenu(0));
  if (!options.EditCallerName.empty()) {
    menuBar_.SetText(kExitCommand,
                     FillTextPlaceholder(GetResString(kExitAndReturnText), options.EditCallerName));
  }
  if (installation.DesignerIcon.empty()) menuBar_.Remove(CommandTable::kDesignerCommand);
  // The About item names the program as its title bar does.
  menuBar_.SetText(kAboutCommand,
                   FillTextPlaceholder(menuBar_.Text(kAboutCommand), installation.PhotoAppFull));
  // The placeholder's text is saved before RefreshRecentFiles can overwrite that item with a file
  // name. The list of shown files is emptied too, because the menu just loaded shows none of them.
  noRecentFilesText_ = menuBar_.Text(kFirstRecentFile);
  shownRecentFiles_.clear();
  RefreshRecentFiles();
}

void AppWin::Show(platform::ShowCommand show,
                  const std::optional<platform::WindowPlacement>& placement) {
  // A stored placement may come from another screen arrangement, so its normal rectangle is
  // clamped to the present primary screen. The caller's show command replaces the stored one, and
  // if the placement is refused the frame is still shown with that command.
  if (placement) {
    platform::WindowPlacement safe = *placement;
    safe.normalRect = ClampStoredFrameRect(safe.normalRect, platform::PrimaryScreenRect());
    safe.showCommand = show;
    if (!SetPlacement(safe)) ShowAs(show);
  } else {
    ShowAs(show);
  }
  active_ = true;
  LayoutPanels();
}

std::optional<platform::WindowPlacement> AppWin::GetPlacement() {
  // Without a window there is no placement to store, so the caller gets nothing instead of a
  // made-up rectangle.
  if (!IsWindow()) return std::nullopt;
  return Placement();
}

bool AppWin::EditDesign(std::string_view source, std::string& tempDesign) {
  // The namespace prefix is needed: the plain name would find this member function instead of the
  // free one that runs the companion program.
  return caldrix::EditDesign(*companion_, source, tempDesign);
}

std::string AppWin::EditPictureInEditor(std::string_view source, bool symbol) {
  return caldrix::EditPictureInEditor(*companion_, source, symbol);
}

bool AppWin::HasPictureEditor() const {
  const std::string& name = GetInstallation().PicEdAppPartial;
  // With an error code the file test reports a missing or unreadable path as false instead of
  // throwing. An empty name is turned down before a path is built from it.
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(CompanionProgramPath(name), error);
}

bool AppWin::IsMinimized() { return ShowState() == platform::ShowCommand::kMinimized; }

// True only after Create has succeeded and while the view's window exists. Other methods use it as
// the guard before they touch the view.
bool AppWin::HasView() { return created_ && view().IsWindow(); }

int AppWin::ViewKind() { return view().ViewKind(); }

void AppWin::SetViewKind(int kind) { view().SetViewKind(kind, false); }

void AppWin::ZoomToBox(const Box3& box) { view().ZoomToBox(box); }

void AppWin::DrawView() {
  if (!HasView()) return;
  // The render inputs are shared, so they are filled from the App's current frame before Draw
  // reads them. Without settings the design's inputs keep their previous values.
  RenderInputs& inputs = GetRenderInputs();
  inputs.frameCounter = app_.frameCounter();
  inputs.frameTimeStep = app_.frameStep();
  inputs.animationClock = app_.animationClock();
  inputs.applicationTime = app_.frameTime();
  inputs.environmentReady = app_.defaultCube() != nullptr;
  if (const Settings* settings = Settings::Global()) ReadDesignRenderInputs(*settings, inputs);
  view().Draw();
  // Frames drawn while the window is hidden do not count. The flag is more than a logging guard:
  // Idle waits for it before it warms the perspective view.
  if (!firstFrameLogged_ && IsVisible()) {
    firstFrameLogged_ = true;
    LogMessage("First frame shown");
  }
}

void AppWin::SetHelpBarText(const std::string& text) {
  if (helpbar_) helpbar_->SetText(text);
}

void AppWin::ShowToolHelp() {
  if (helpbar_) helpbar_->ShowToolHelp();
}

// The flag it tests stays set, so WarmPerspective is called again whenever the idle count is back
// at 1, not just once in a session.
void AppWin::Idle(int count) {
  // After the first picture, with nothing else waiting: the view's first perspective frame.
  if (count == 1 && firstFrameLogged_ && HasView()) view().WarmPerspective();
}

// The base class is named because the plain call would come back to this override without end.
void AppWin::PostCommand(int32_t id) { platform::Wnd::PostCommand(id); }

void AppWin::RefreshSelectionUI() { UpdateUI(); }

// Both Close and the destructor call this; resetting an empty pointer does nothing, so the second
// call is harmless. The wheel goes before its sprites, as it would if the members were destroyed
// in the usual reverse order.
void AppWin::ReleaseResources() {
  navWheel_.reset();
  navWheelSprites_.reset();
}

void AppWin::Close() {
  // The wheel's tips live on the viewport: they go first.
  ReleaseResources();
  // Destroys the window but not this object: the child pointers stay until the destructor runs.
  Destroy();
  if (platform::Application* application = platform::Application::Instance())
    application->PostQuit(0);
}

// ---- Parts --------------------------------------------------------------------------------------

View& AppWin::view() const { return app_.session().view(); }

// Searches the App's controls on each call and skips null entries; the type id match is what makes
// the cast valid. The result is not owned and may be null, so callers test it.
ToolMgr* AppWin::toolMgr() const {
  for (Control* control : app_.controls()) {
    if (control && control->GetTypeId() == ToolMgr::TypeId) return static_cast<ToolMgr*>(control);
  }
  return nullptr;
}

// ---- ViewHost ---------------------------------------------------------------------------------

size_t AppWin::ControlCount() { return app_.controls().size(); }

// Gives null for an index past the end, and an entry of the list may itself be null, so a caller
// looping up to ControlCount must still test the result.
Control* AppWin::ControlAt(size_t index) {
  const std::vector<Control*>& controls = app_.controls();
  return index < controls.size() ? controls[index] : nullptr;
}

bool AppWin::OnKeyDown(uint32_t virtualKey) { return app_.OnKeyDown(virtualKey); }

float AppWin::Clock() { return app_.frameTime(); }

// Raises very short steps to App::kMinFrameStep, so callers never get zero from a frame that took
// no measurable time. DrawView passes the App's step on without this floor.
float AppWin::FrameTimeStep() { return std::max(app_.frameStep(), App::kMinFrameStep); }

uint32_t AppWin::FrameNumber() { return app_.frameCounter(); }

void AppWin::RequestRedraw() { app_.RequestFrame(); }

// The prefix selects the free function; without it the method would call itself.
bool AppWin::IsShuttingDown() { return caldrix::IsShuttingDown(); }

// Posted rather than carried out here, so the caller returns first; the request then comes in
// through OnClose.
void AppWin::RequestClose() { PostClose(); }

void AppWin::SelectViewTab(int id) {
  if (viewTabs_) viewTabs_->SelectTab(id);
  // The perspective toolbar comes and goes with the perspective view (the view asks for its
  // tab before it takes the new kind).
  PlacePerspToolbar(id == View::kCommandPerspective);
}

void AppWin::OpenDocument(const std::string& path) { app_.OpenDocumentFile(path); }

// Any id other than kPointEditMenu opens the Edit menu.
void AppWin::ShowContextMenu(int menuId, platform::Point screenPoint) {
  if (menuId == kPointEditMenu) {
    ShowPointEditMenu(screenPoint);
    return;
  }
  if (editMenu_.IsNull() || editMenu_.Count() == 0) return;
  editMenu_.SubMenu(0).TrackPopup(*this, screenPoint);
}

void AppWin::ShowLayerMenu(platform::Point screenPoint, const platform::Rect& exclude) {
  if (layerMenu_.IsNull() || layerMenu_.Count() == 0) return;
  platform::Menu menu = layerMenu_.SubMenu(0);
  // Prepared again at each opening, because its items depend on the scene at that moment.
  PrepareLayerMenu(menu, app_.session().scene());
  menu.TrackPopup(*this, screenPoint, exclude);
}

void AppWin::ShowPointEditMenu(platform::Point screenPoint) {
  Scene& scene = app_.session().scene();
  if (!scene.SubObjectMode() || pointEditMenu_.IsNull() || pointEditMenu_.Count() == 0) return;
  platform::Menu menu = pointEditMenu_.SubMenu(0);
  ToolMgr* manager = toolMgr();
  // Here -1 stands for having no tool manager, whereas CurrentToolIndex answers kSelectMoveTool in
  // that case.
  PreparePointEditMenu(menu, scene, app_.session().undo(), manager ? manager->currentIndex() : -1);
  menu.TrackPopup(*this, screenPoint);
}

// Null while the session is not running, so callers have to test it before they use the scene.
Scene* AppWin::GetScene() { return app_.session().IsRunning() ? &app_.session().scene() : nullptr; }

Settings* AppWin::GetSettings() { return Settings::Global(); }

bool AppWin::TestMenuOn() { return GetStartupOptions().ShowTestMenu; }

bool AppWin::IsUITestPlaying() {
  const UITestRecorder* recorder = CurrentUITestRecorder();
  return recorder && recorder->state() == UITestRecorder::kPlaying;
}

// True means that there was a recorder to stop, whatever state it was in. The recorder is stopped
// here but not ended.
bool AppWin::StopUITest() {
  UITestRecorder* recorder = CurrentUITestRecorder();
  if (!recorder) return false;
  recorder->Stop();
  return true;
}

void AppWin::SetPlaybackTimer(bool run) {
  // A running timer is killed first, so starting twice restarts it instead of leaving two. If
  // SetTimer fails, playbackTimer_ stays 0 and OnTimer treats ticks as not its own.
  if (playbackTimer_ != 0) KillTimer(playbackTimer_);
  playbackTimer_ = 0;
  if (run && SetTimer(kPlaybackTimerId, 1)) playbackTimer_ = kPlaybackTimerId;
}

void AppWin::OnTimer(int id) {
  // A tick that was already waiting when the timer was killed arrives with playbackTimer_ at 0 and
  // goes to the base class instead of playing a step.
  if (id != kPlaybackTimerId || playbackTimer_ == 0) {
    platform::FrameWnd::OnTimer(id);
    return;
  }
  UITestRecorder* recorder = CurrentUITestRecorder();
  if (!recorder || recorder->state() != UITestRecorder::kPlaying) return;
  // Step answers false when playing is over. The recorder pointer must not be used after this
  // call, which ends that recorder.
  if (!recorder->Step()) EndUITestRecorder();
}

// ---- SessionFrame -------------------------------------------------------------------------------

bool AppWin::SelectionDrivesPanel() {
  // False also when there is no tool manager or no current tool, so the selection drives the panel
  // only under a tool that says it shows the selection.
  ToolMgr* manager = toolMgr();
  return manager && manager->currentTool() && manager->currentTool()->ShowsSelection();
}

void AppWin::ResetSelectionPanel() {
  // Several top-level objects of mixed kinds make a multiple selection.
  std::vector<Object*> selected;
  app_.session().scene().GetSelectedObjects(selected, false);
  int topLevel = 0;
  // Only objects outside any group count. Two ungrouped objects give 2 and the multiple kind of
  // panel; one ungrouped object selected with three grouped ones gives 1 and the single kind.
  for (Object* object : selected) topLevel += object->group.IsNone() ? 1 : 0;
  ResetPropertyPanel(topLevel > 1);
  // The panel is used without a test, which relies on ResetPropertyPanel leaving one in place. The
  // empty list makes it show no objects.
  propPanel_->ShowObjects({});
}

void AppWin::ShowCreationProps(std::vector<Prop>& props, int32_t typeId) {
  // Installs a fresh panel each time, unlike ShowPropertiesOf, where ResetPropertyPanel may keep
  // the current one. The empty panel stands in when no factory was supplied.
  SetPropertyPanel(parts_.makePropertyPanel ? parts_.makePropertyPanel(false)
                                            : std::make_unique<EmptyPropertyPanel>(false));
  if (propPanel_) propPanel_->ShowCreationProps(props, typeId);
}

void AppWin::ShowPropertiesOf(const std::vector<Object*>& selection) {
  // Counts the list exactly as given, grouped objects included, while ResetSelectionPanel counts
  // only the ungrouped ones.
  ResetPropertyPanel(selection.size() > 1);
  propPanel_->ShowObjects(selection);
}

void AppWin::RefreshPropertyPanel() {
  if (propPanel_) propPanel_->Refresh();
}

void AppWin::PropertyPanelViewChanged(int32_t viewKind) {
  if (propPanel_) propPanel_->ViewChanged(viewKind);
}

bool AppWin::PressPanelButton(const std::string& caption) {
  return propPanel_ && propPanel_->PressButton(caption);
}

int32_t AppWin::CurrentToolIndex() {
  ToolMgr* manager = toolMgr();
  return manager ? manager->currentIndex() : kSelectMoveTool;
}

bool AppWin::CurrentToolIsSubObjectTool() {
  ToolMgr* manager = toolMgr();
  return manager && manager->currentTool() && manager->currentTool()->IsSubObjectTool();
}

void AppWin::SetTool(int32_t index, bool flag) { SetToolFromCommand(index, flag ? 1 : 0); }

int32_t AppWin::ToolHelpId() {
  ToolMgr* manager = toolMgr();
  Tool* tool = manager ? manager->currentTool() : nullptr;
  // Without a current tool the topic is 0; otherwise ToolHelpTopic works it out from the tool's
  // own topic and its command id.
  return tool ? ToolHelpTopic(tool->GetHelpTopic(), tool->GetCommandId()) : 0;
}

int32_t AppWin::PanelHelpId() { return propPanel_ ? propPanel_->HelpTopic() : 0; }

void AppWin::OpenHelp(int32_t topic) { OpenHelpLink(topic); }

// ---- UiHost -----------------------------------------------------------------------------------

platform::Wnd* AppWin::RenderWindow() {
  return HasView() ? static_cast<platform::Wnd*>(view().ownViewport()) : nullptr;
}

int AppWin::ObjectTypeIcon(int typeId) const {
  const CommandInfo* info = commands_.FindCommandByType(typeId);
  // A type without a command in the table gives -1, so callers must not use the result as an index
  // untested.
  return info ? info->Icon : -1;
}

void AppWin::UpdatePauseButton() {
  if (!perspToolbar_) return;
  perspToolbar_->UpdatePauseButton();
  PlacePerspToolbar();
}

// ---- PerspToolbarHost -------------------------------------------------------------------------

int AppWin::AnimationPauseCount() const { return app_.animationPauseCount(); }

void AppWin::RaiseAnimationPause() { app_.RaiseAnimationPause(); }

void AppWin::LowerAnimationPause() { app_.LowerAnimationPause(); }

void AppWin::PauseSceneSounds(bool pause) {
  if (pause) {
    MuteAll();
  } else {
    UnmuteAll();
  }
}

// Goes through DispatchCommand like a menu choice, so the toolbar button and the menu item share
// one handler.
void AppWin::OpenGraphicsSettings() { DispatchCommand(kGraphicsSettingsCommand); }

std::optional<std::string> AppWin::CurrentToolHelpText() const {
  // Having no value means there is no tool to ask; an empty string can still come from a tool that
  // has no help text.
  if (!app_.session().IsRunning()) return std::nullopt;
  ToolMgr* manager = toolMgr();
  if (!manager || !manager->currentTool()) return std::nullopt;
  return manager->currentTool()->GetHelpText();
}

// ---- Window messages --------------------------------------------------------------------------

bool AppWin::OnClose() {
  // The main loop asks to save and closes the frame on its next pass.
  app_.RequestClose();
  // False keeps the window open for now; Close destroys it later.
  return false;
}

void AppWin::OnSize(int /*width*/, int /*height*/) {
  // Placing windows during a layout can bring size messages back here; the flag keeps them from
  // starting another layout.
  if (inLayout_) return;
  LayoutPanels();
}

void AppWin::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void AppWin::OnCommand(const platform::CommandEvent& event) { DispatchCommand(event.id); }

void AppWin::OnMenuSelect(const platform::MenuSelectEvent& event) {
  if (!helpbar_ || !app_.session().IsRunning()) return;
  if (event.closed) {
    helpbar_->ShowToolHelp();
    return;
  }
  if (event.popup) {
    helpbar_->SetText("");
    return;
  }
  // A command text is "name\ntip\nhelp": the line after the first break shows; a text
  // without a break shows whole.
  std::string text = event.id != 0 ? GetResString(static_cast<uint32_t>(event.id)) : std::string();
  // For "Open\nOpen a design\nReads a design file" the first erase leaves "Open a design\nReads a
  // design file" and the second cuts that to "Open a design". An id of 0 has no text to look up,
  // so the string starts empty.
  if (const size_t first = text.find('\n'); first != std::string::npos) {
    text.erase(0, first + 1);
    if (const size_t next = text.find('\n'); next != std::string::npos) text.erase(next);
  }
  // A grayed command says why it is grayed instead: what it would do is no use now.
  if (std::string why = GrayedReason(event.id); !why.empty()) text = std::move(why);
  helpbar_->SetText(text);
}

bool AppWin::OnHelp() {
  // Help opens only while a session runs, yet the request counts as handled either way.
  if (app_.session().IsRunning()) ShowHelp();
  return true;
}

void AppWin::OnActivateApp(bool active) {
  // The checks are made now but the work runs later, so active_ keeps its old value until the
  // posted call. Before the view and session are ready there is nothing to refresh, and just the
  // flag is set.
  if (device_ && HasView() && app_.session().IsRunning()) {
    // The work runs after the activation message has returned, in the order posted.
    Post([this, active] {
      if (active) {
        OnAppActivated();
      } else {
        OnAppDeactivated();
      }
    });
  } else {
    active_ = active;
  }
}

void AppWin::OnAppActivated() {
  activationTime_ = app_.frameTime();
  active_ = true;
  Scene& scene = app_.session().scene();
  // The refresh is left out during a walkthrough and while loadCounter is above 0. The texture
  // reload below happens in those cases too.
  if (!scene.walkthrough && app_.session().design().loadCounter <= 0) UpdateUI();
  app_.ReloadChangedTextures();
}

void AppWin::OnAppDeactivated() {
  // The flag drops first, so code run by the reload already sees the program as inactive.
  active_ = false;
  app_.ReloadChangedTextures();
}

void AppWin::OnSetFocus() {
  // Accelerators work only while the viewport has the focus, so focus that lands on the frame
  // itself is handed on to the view.
  if (HasView()) view().SetFocus();
}

}  // namespace caldrix
