#include "app/appwin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/aboutbox.h"
#include "app/app.h"
#include "app/appwinids.h"
#include "app/companionprograms.h"
#include "app/devtools/framerecorderhost.h"
#include "app/devtools/uitestrecorder.h"
#include "app/emptypropertypanel.h"
#include "app/filecommands.h"
#include "app/framelayout.h"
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

// A four-row toolbar skin (normal, hover, down, disabled) cut from the theme's button skin,
// whose five rows are normal, down, hover, (unused), disabled; both masks opaque.
void CutToolbarSkin(int row, std::unique_ptr<Bitmap>& skin, std::unique_ptr<Bitmap>& mask) {
  const UITheme* theme = GetUITheme();
  const Bitmap* buttons = theme ? theme->skin(UITheme::kSkinButtons) : nullptr;
  if (!buttons || buttons->IsEmpty()) return;
  const int width = buttons->width();
  const int from = buttons->height() / 5;
  skin = Bitmap::ConstructSized(width, row * 4);
  mask = Bitmap::ConstructSized(width, row * 4);
  platform::Canvas maskCanvas(mask->image());
  maskCanvas.FillRect({0, 0, width, row * 4}, {255, 255, 255, 255});
  platform::Canvas canvas(skin->image());
  const int rows[] = {0, 2, 1, 4};
  for (int i = 0; i < 4; ++i) {
    const platform::Rect source{0, rows[i] * from, width, (rows[i] + 1) * from};
    buttons->StretchDraw(canvas, {0, i * row, width, (i + 1) * row}, &source, false);
  }
}

// The skin of `file` in the theme folder with its mask, or the cut skin when the theme has no
// such file.
void LoadSkinOrCut(std::string_view file, int row, std::unique_ptr<Bitmap>& skin,
                   std::unique_ptr<Bitmap>& mask) {
  if (LoadToolbarSkin(file, skin, mask) && mask) return;
  CutToolbarSkin(row, skin, mask);
}

// The frame and the application as the wait for a companion program sees them.
class FrameCompanion final : public CompanionFrame {
 public:
  FrameCompanion(AppWin& frame, App& app) : frame_(frame), app_(app) {}
  void MinimizeFrame() override {
    shownBefore_ = frame_.ShowState();
    frame_.ShowAs(platform::ShowCommand::kMinimized);
  }
  void RestoreFrame() override {
    frame_.ShowAs(shownBefore_ == platform::ShowCommand::kMaximized
                      ? platform::ShowCommand::kMaximized
                      : platform::ShowCommand::kNormal);
  }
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

AppWin::AppWin(App& app, FrameParts parts)
    : AppUiHost(app.session().scene()),
      app_(app),
      parts_(std::move(parts)),
      commands_(GetInstallation().DesignerIcon),
      accelerators_(AcceleratorEntries()),
      availability_(commands_,
                    {&HasToolFactory,
                     [&app](int32_t type) {
                       return app.session().objects().registry().HasAttachedFactory(type);
                     }}),
      layout_(std::make_unique<FrameLayout>()),
      companion_(std::make_unique<FrameCompanion>(*this, app)),
      recorderHost_(std::make_unique<FrameRecorderHost>(*this)) {
  g_frame = this;
  BuildHandlers();
}

AppWin::~AppWin() {
  // The recorder plays into this frame and through its host.
  EndUITestRecorder();
  app_.session().SetFrame(nullptr);
  if (platform::Application* application = platform::Application::Instance())
    application->SetKeyPreTranslator({});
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
  ReleaseResources();
  if (g_frame == this) g_frame = nullptr;
}

// ---- FrameHost ------------------------------------------------------------------------------

bool AppWin::Create() {
  if (created_) return true;
  const StartupOptions& options = GetStartupOptions();
  const platform::Rect screen = platform::PrimaryScreenRect();
  // The stored placement replaces this when start-up shows the frame.
  const platform::Rect initial = platform::Rect::FromSize(
      screen.left, screen.top, std::max(kMinTrackSide, screen.Width() * 3 / 4),
      std::max(kMinTrackSide, screen.Height() * 3 / 4));
  if (!platform::FrameWnd::Create(initial)) return false;
  if (options.AuthorMode) {
    const platform::Size author{options.AuthorWidth, options.AuthorHeight};
    SetMinTrackSize(author);
    SetMaxTrackSize(author);
  } else {
    SetMinTrackSize({kMinTrackSide, kMinTrackSide});
  }
  SetText(GetInstallation().PhotoAppFull);
  const platform::Rect client = ClientRect();
  device_ = std::make_unique<RenderAppDevice>(
      std::max(client.Width(), 16), std::max(client.Height(), 16), screen.Width(), screen.Height());
  View& v = view();
  v.SetHost(*this);
  if (!v.Create(this, client)) return false;
  v.Show(true);
  // The first panel: empty, for a single selection.
  SetPropertyPanel(parts_.makePropertyPanel ? parts_.makePropertyPanel(false)
                                            : std::make_unique<EmptyPropertyPanel>(false));
  app_.session().SetFrame(this);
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

void AppWin::SetUpFrame() {
  CreateBars();
  SetUpMenus();
  SetMenuBar(menuBar_);
  ApplyThemeToMenus();
  LayoutPanels();
}

void AppWin::ApplyThemeToMenus() {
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
  if (!options.ShowTestMenu || options.AuthorMode) menuBar_.RemoveAt(kTestMenuPosition);
  if (installation.EnablePlantCatalog == 0) menuBar_.Remove(kPlantCatalogCommand);
  editMenu_ = platform::Menu(LoadMenuResource(kEditMenu));
  layerMenu_ = platform::Menu(LoadMenuResource(kLayerMenu));
  pointEditMenu_ = platform::Menu(LoadMenuResource(kPointEditMenu));
  menuBar_.InsertPopup(kEditMenuPosition, GetResString(kEditMenuTitle), editMenu_.SubMenu(0));
  if (!options.EditCallerName.empty()) {
    menuBar_.SetText(kExitCommand,
                     FillTextPlaceholder(GetResString(kExitAndReturnText), options.EditCallerName));
  }
  if (installation.DesignerIcon.empty()) menuBar_.Remove(CommandTable::kDesignerCommand);
  // The About item names the program as its title bar does.
  menuBar_.SetText(kAboutCommand,
                   FillTextPlaceholder(menuBar_.Text(kAboutCommand), installation.PhotoAppFull));
  noRecentFilesText_ = menuBar_.Text(kFirstRecentFile);
  shownRecentFiles_.clear();
  RefreshRecentFiles();
}

namespace {

// A recent design's File menu item: its number as the mnemonic and its path in the system's
// form, shortened in the middle when it is long; "&" stays an ampersand.
std::string RecentFileMenuText(int index, const std::string& path) {
  constexpr size_t kMaxPathChars = 60;
  const auto CountUtf8Chars = [](std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += std::max<size_t>(Utf8CharacterLength(text, i), 1))
      ++count;
    return count;
  };
  std::string shown = NativeDisplayPath(path);
  if (CountUtf8Chars(shown) > kMaxPathChars) {
    // Keep the start and the file name with the folders nearest to it that still fit.
    const size_t lastSlash = shown.find_last_of("/\\");
    const size_t firstSlash = shown.find_first_of("/\\", 1);
    if (lastSlash != std::string::npos && firstSlash != std::string::npos &&
        firstSlash < lastSlash) {
      const std::string head = shown.substr(0, firstSlash + 1) + "\xE2\x80\xA6";
      std::string tail = shown.substr(lastSlash);
      size_t cut = lastSlash;
      while (cut > firstSlash) {
        const size_t previous = shown.find_last_of("/\\", cut - 1);
        if (previous == std::string::npos || previous <= firstSlash) break;
        if (CountUtf8Chars(head) + CountUtf8Chars(shown.substr(previous)) > kMaxPathChars) break;
        cut = previous;
      }
      tail = shown.substr(cut);
      shown = head + tail;
    }
  }
  std::string escaped;
  for (char c : shown) {
    escaped += c;
    if (c == '&') escaped += '&';
  }
  const int number = index + 1;
  // Ten and up take their last digit as the mnemonic.
  return (number < 10 ? "&" + std::to_string(number)
                      : std::to_string(number / 10) + "&" + std::to_string(number % 10)) +
         " " + escaped;
}

}  // namespace

void AppWin::RefreshRecentFiles() {
  if (menuBar_.IsNull()) return;
  const RecentFileList& list = GetRecentFileList();
  std::vector<std::string> paths;
  for (int i = 0; i < list.size(); ++i) paths.push_back(list.GetRecentFileName(i));
  platform::Menu file = menuBar_.SubMenu(0);
  int position = -1;
  for (int i = 0; i < file.Count() && position < 0; ++i) {
    const int id = file.IdAt(i);
    if (id >= kFirstRecentFile && id < kFirstRecentFile + RecentFileList::kSize) position = i;
  }
  // A menu without the place keeps no list.
  if (position < 0 || (paths == shownRecentFiles_ && !shownRecentFiles_.empty())) return;
  for (int k = 0; k < RecentFileList::kSize; ++k) file.Remove(kFirstRecentFile + k);
  if (paths.empty()) {
    file.InsertItem(position, kFirstRecentFile, noRecentFilesText_,
                    platform::MenuItemTemplate::kGrayed);
  } else {
    for (size_t i = 0; i < paths.size(); ++i) {
      const int index = static_cast<int>(i);
      file.InsertItem(position + index, kFirstRecentFile + index,
                      RecentFileMenuText(index, paths[i]));
    }
  }
  shownRecentFiles_ = std::move(paths);
}

void AppWin::Show(platform::ShowCommand show,
                  const std::optional<platform::WindowPlacement>& placement) {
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
  if (!IsWindow()) return std::nullopt;
  return Placement();
}

bool AppWin::EditDesign(std::string_view source, std::string& tempDesign) {
  return caldrix::EditDesign(*companion_, source, tempDesign);
}

std::string AppWin::EditPictureInEditor(std::string_view source, bool symbol) {
  return caldrix::EditPictureInEditor(*companion_, source, symbol);
}

bool AppWin::IsMinimized() { return ShowState() == platform::ShowCommand::kMinimized; }

bool AppWin::HasView() { return created_ && view().IsWindow(); }

int AppWin::ViewKind() { return view().ViewKind(); }

void AppWin::SetViewKind(int kind) { view().SetViewKind(kind, false); }

void AppWin::ZoomToBox(const Box3& box) { view().ZoomToBox(box); }

void AppWin::DrawView() {
  if (!HasView()) return;
  RenderInputs& inputs = GetRenderInputs();
  inputs.frameCounter = app_.frameCounter();
  inputs.frameTimeStep = app_.frameStep();
  inputs.animationClock = app_.animationClock();
  inputs.applicationTime = app_.frameTime();
  inputs.environmentReady = app_.defaultCube() != nullptr;
  if (const Settings* settings = Settings::Global()) ReadDesignRenderInputs(*settings, inputs);
  view().Draw();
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

void AppWin::Idle(int /*count*/) {}

void AppWin::PostCommand(int32_t id) { platform::Wnd::PostCommand(id); }

void AppWin::RefreshSelectionUI() { UpdateUI(); }

void AppWin::ReleaseResources() {
  navWheel_.reset();
  navWheelSprites_.reset();
}

void AppWin::Close() {
  // The wheel's tips live on the viewport: they go first.
  ReleaseResources();
  Destroy();
  if (platform::Application* application = platform::Application::Instance())
    application->PostQuit(0);
}

// ---- Bars and layout --------------------------------------------------------------------------

void AppWin::LoadToolbarImages() {
  const UITheme* theme = GetUITheme();
  const std::string suffix(theme ? theme->GetSuffix() : std::string_view());
  logo_.reset();
  logoMask_.reset();
  SuperFileMgr* files = GetSuperFileMgr();
  if (files && files->Exists(kLogoPath)) {
    std::string themed(kLogoPath);
    themed.insert(themed.size() - 4, suffix);
    logo_ = std::make_unique<Bitmap>();
    logo_->ConstructFromFile(files->Exists(themed) ? themed : std::string(kLogoPath), &logoMask_);
  }
  // The icon strips are the program's IconStrips, loaded with the theme.
  const Settings* settings = Settings::Global();
  const bool labels = settings ? settings->ShowToolLabels : true;
  LoadSkinOrCut(labels ? kMainToolbarSkin : kMainToolbarSmallSkin,
                labels ? kLabelledSkinRow : kPlainSkinRow, mainSkin_, mainSkinMask_);
  LoadSkinOrCut(kEditToolbarSkin, kPlainSkinRow, editSkin_, editSkinMask_);
}

namespace {

ToolbarBitmaps StripBitmaps(const Bitmap* skin, const Bitmap* skinMask) {
  ToolbarBitmaps bitmaps;
  bitmaps.skin = skin;
  bitmaps.skinMask = skinMask;
  if (const IconStrips* strips = GetIconStrips()) {
    bitmaps.strip = strips->large.colour.get();
    bitmaps.stripMask = strips->large.mask.get();
    bitmaps.disabledStrip = strips->large.dimmed.get();
  }
  return bitmaps;
}

}  // namespace

void AppWin::CreateBars() {
  LoadToolbarImages();
  ToolbarBitmaps palette = StripBitmaps(mainSkin_.get(), mainSkinMask_.get());
  palette.logo = logo_.get();
  palette.logoMask = logoMask_.get();
  mainTools_.reset();
  mainTools_ = std::make_unique<MainTools>(this, palette, palette, FamilyPaletteDescs(commands_));
  mainTools_->Show(true);
  CreateTabBars();
  CreateEditToolbar();
  if (!layerBar_ && parts_.makeLayerBar) {
    layerBar_ = parts_.makeLayerBar(*this);
    if (layerBar_) layerBar_->Show(true);
  }
  if (!perspToolbar_) {
    // Without its window the toolbar stays away; the error is in the log.
    perspToolbar_ = std::make_unique<PerspToolbar>(*this);
    if (!perspToolbar_->Create(this, {})) perspToolbar_.reset();
    PlacePerspToolbar();
  }
  helpbar_.reset();
  helpbar_ = std::make_unique<Helpbar>(this);
  helpbar_->Show(true);
  if (!navWheel_) {
    navWheelSprites_ = std::make_unique<NavWheelSprites>();
    navWheel_ = std::make_unique<NavWheel>(*this);
    navWheel_->SetSpriteSink(navWheelSprites_.get());
  }
}

void AppWin::CreateTabBars() {
  // A tab shows the first line of its command's text.
  const auto tabsOf = [](const auto& commands) {
    std::vector<Tabbar::Tab> tabs;
    for (int id : commands) tabs.push_back({id, GetCommandTextPart(0, static_cast<uint32_t>(id))});
    return tabs;
  };
  std::vector<Tabbar::Tab> pages = tabsOf(kPalettePageCommands);
  // Pages that were not built have no tab.
  for (size_t i = 0; i < pages.size(); ++i)
    pages[i].visible = mainTools_ && mainTools_->pages[i] != nullptr;
  paletteTabs_.reset();
  paletteTabs_ = std::make_unique<Tabbar>(this, std::move(pages), platform::Rect{0, 0, 1, 1});
  paletteTabs_->mainStyle = true;
  paletteTabs_->Show(true);
  viewTabs_.reset();
  viewTabs_ = std::make_unique<Tabbar>(
      this, tabsOf(std::array<int, 2>{View::kCommandPlan, View::kCommandPerspective}),
      platform::Rect{0, 0, 1, 1});
  viewTabs_->lowerStyle = true;
  if (HasView() && view().ViewKind() == View::kPerspective)
    viewTabs_->SelectTab(View::kCommandPerspective);
  viewTabs_->Show(true);
}

void AppWin::SelectPalettePage(int command) {
  const int page = PalettePageOf(command);
  if (!mainTools_ || page < 0 || !mainTools_->pages[page]) return;
  mainTools_->SelectPage(page);
  if (paletteTabs_) paletteTabs_->SelectTab(command);
}

void AppWin::PlacePerspToolbar() {
  if (HasView()) PlacePerspToolbar(view().ViewKind() == View::kPerspective);
}

void AppWin::PlacePerspToolbar(bool shown) {
  if (!perspToolbar_) return;
  if (shown) {
    const platform::Size size = perspToolbar_->PreferredSize();
    perspToolbar_->Move(
        platform::Rect::FromSize(layout_->view.left, layout_->view.top, size.width, size.height));
  }
  perspToolbar_->Show(shown);
}

void AppWin::CreateEditToolbar() {
  if (editToolbar_) return;
  const std::vector<ToolbarButtonDesc> buttons = {
      {1701, 3}, {1704, 4}, {1705, 13}, {-1, -1}, {1703, 12}, {1712, 10}, {1904, 11}, {1713, 96},
  };
  editToolbar_ =
      std::make_unique<Toolbar>(this, kEditToolbarId, buttons,
                                StripBitmaps(editSkin_.get(), editSkinMask_.get()), true, false);
  editToolbar_->Show(true);
}

void AppWin::LayoutPanels() {
  if (!HasView() || caldrix::IsShuttingDown() || !propPanel_ || inLayout_) return;
  inLayout_ = true;
  FrameLayoutInputs in;
  in.client = ClientRect();
  if (mainTools_ && mainTools_->pages[0] && !mainTools_->pages[0]->buttons.empty())
    in.paletteButtonHeight = mainTools_->pages[0]->buttons.front().rect.Height();
  if (editToolbar_ && !editToolbar_->buttons.empty())
    in.editButtonWidth = editToolbar_->buttons.front().rect.Width();
  in.toolbarPad = DpiScale(2);
  in.charWidth = UIUnitX();
  in.charHeight = UIUnitY();
  in.helpbarHeight = DpiScale(28);
  const Settings* settings = Settings::Global();
  in.showHelpbar = settings ? settings->ShowHelpbar : true;
  // The installation gives the panel's default width in pixels; the stored width is in
  // dialog units.
  const int defaultWidth = PixelsToDialogUnitsX(GetInstallation().PropDlgDefaultWidth(), UIUnitX());
  const platform::Profile* profile = GetAppProfile();
  in.propDlgWidth =
      profile ? profile->GetInt(kProfileSection, "PropDlgWidth", defaultWidth) : defaultWidth;
  in.minPanelWidth = DpiScale(30);
  in.gapUnit = DpiScale(12);
  in.paletteTabHeight = paletteTabs_ ? paletteTabs_->TabHeight() + DpiScale(2) : 0;
  in.viewTabWidth = viewTabs_ ? viewTabs_->GetTotalWidth() + DpiScale(4) : 0;
  *layout_ = ComputeFrameLayout(in);
  const FrameLayout& l = *layout_;
  if (paletteTabs_) paletteTabs_->Move(l.paletteTabs);
  if (mainTools_) mainTools_->Move(l.mainTools);
  propPanel_->Window().Move(l.propPanel);
  if (helpbar_) {
    helpbar_->Move(l.helpbar);
    helpbar_->Show(in.showHelpbar);
  }
  if (viewTabs_) viewTabs_->Move(l.viewTabs);
  if (layerBar_) layerBar_->Move(l.layerCtrl);
  const platform::Rect oldView = view().ClientRect();
  view().Move(l.view);
  const platform::Rect newView = view().ClientRect();
  const bool viewResized =
      newView.Width() != oldView.Width() || newView.Height() != oldView.Height();
  if (editToolbar_) editToolbar_->Move(l.editToolbar);
  PlacePerspToolbar();
  Invalidate();
  if (inSizeMove_) {
    view().Draw();
  } else if (viewResized && IsVisible()) {
    // The picture of the old size no longer fits the view: draw one of the new size at once,
    // for no frame may come soon (the frame can be resized under a message box of start-up,
    // while the main loop waits for it).
    DrawView();
  }
  inLayout_ = false;
}

void AppWin::ResetPropertyPanel(bool multi) {
  if (propPanel_ && !propPanel_->OwnsProperties() && propPanel_->IsMulti() == multi) return;
  SetPropertyPanel(parts_.makePropertyPanel ? parts_.makePropertyPanel(multi)
                                            : std::make_unique<EmptyPropertyPanel>(multi));
}

void AppWin::SetPropertyPanel(std::unique_ptr<FramePropertyPanel> panel) {
  if (!panel) return;
  if (!panel->Create(*this)) {
    LogError("The property panel could not be made");
    return;
  }
  panel->Window().Move(layout_->propPanel);
  panel->Window().Show(true);
  propPanel_ = std::move(panel);
  propPanel_->Window().Update();
}

void AppWin::OnMirrorDesign() {
  if (!app_.session().RunCommand(1073)) LogMessageOnce("Mirror design: not in this build");
}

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
    if (RunMaterialListDialog(session.scene(), session.settings(), session.design().priceList)) {
      GetCmdServices().NoteChange();
      UpdateUI();
    }
  };
  availability_.Provide(MatListDlg::kCommandId);
  handlers_[kShowHideCommand] = [this] {
    if (RunShowHideDlg(app_.session().scene())) UpdateUI();
  };
  handlers_[kFieldOfViewCommand] = [] { FovDlg::Run(); };
  handlers_[kSavedViewsCommand] = [this] {
    if (HasView()) EditViewsDlg::Run(view(), this);
  };
  handlers_[kViewImageCommand] = [this] { SaveViewImageToFile(); };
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
  BuildViewHandlers();
  BuildHelpHandlers();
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
  handlers_[kNightCommand] = [this] {
    if (Settings* settings = Settings::Global())
      settings->PhotoTimeOfDay = settings->PhotoTimeOfDay == 1 ? 0 : 1;
    UpdateUI();
  };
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

void AppWin::SaveViewImageToFile() {
  if (!HasView()) return;
  std::string path;
  if (!ShowSaveImageDialog(path, kScreenshotFolder) || path.empty()) return;
  // The longer side gets the full size, the other one the view's aspect of it.
  const float aspect = std::max(view().CurrentRecord().pass.aspect, 1e-3f);
  int width = kViewImageSide;
  int height = kViewImageSide;
  if (aspect >= 1.0f) {
    height = std::max(static_cast<int>(std::lround(kViewImageSide / aspect)), 1);
  } else {
    width = std::max(static_cast<int>(std::lround(kViewImageSide * aspect)), 1);
  }
  if (!view().SaveViewImage(path, width, height)) return;
  const DesktopHandlers desktop = GetDesktopHandlers();
  if (const auto native = NativeFromPortable(path); native && desktop.openFile)
    desktop.openFile(native->string());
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
  // The terrain corner; until the terrain exists, the drawing extent stands for the lot.
  float width = 0.0f;
  float depth = 0.0f;
  view().GetDrawingExtent(width, depth);
  auto command = std::make_unique<SetRulerOriginCmd>(*settings, SetRulerOriginCmd::kResetStringId,
                                                     Point3{}, depth);
  if (!command->unchanged()) app_.ExecuteCommand(std::move(command));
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
  // Letters type into edit fields: the accelerators act only in the viewport.
  if (!target || target != static_cast<platform::Wnd*>(view().ownViewport())) return false;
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
  // The picture import wizard reports no cancel: once it ran the loop ends. Until the
  // wizard is in this build the choice says so and the screen comes again.
  actions.wizard = [this] {
    if (!availability_.IsAvailable(kPictureWizardCommand)) {
      ShowMessageById(kNotInThisBuildText, MessageKind::kInformation);
      return false;
    }
    DispatchCommand(kPictureWizardCommand);
    return true;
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

// ---- Interface refresh --------------------------------------------------------------------------

void AppWin::UpdateUI() {
  if (!created_ || !app_.session().IsRunning()) return;
  ToolMgr* manager = toolMgr();
  int toolIndex = -1;
  int helpCommand = 0;
  if (manager) {
    toolIndex = manager->currentIndex();
    if (Tool* tool = manager->currentTool()) helpCommand = tool->GetCommandId();
  }
  const Settings* settings = Settings::Global();
  if (!settings) return;
  UiStateInputs inputs =
      GatherUiStateInputs(app_.session().design(), *settings, app_.session().undo(), toolIndex,
                          helpCommand, propPanel_ && propPanel_->HasEditPointsToggle());
  inputs.hasView = HasView();
  inputs.unavailable = availability_.Unavailable();
  uiState_ = ComputeUiState(inputs);
  ApplyUiState();
}

void AppWin::ApplyUiState() {
  const UiState& s = uiState_;
  if (!s.refreshed) return;
  if (helpbar_) helpbar_->ShowToolHelp();
  SetText(s.title);
  // Every page: a tool chosen on one page stays pressed there when another page shows.
  if (mainTools_) {
    for (auto& page : mainTools_->pages)
      if (page) page->ClearButtonStates();
  }
  if (editToolbar_) editToolbar_->ClearButtonStates();
  if (mainTools_) {
    for (const auto& [id, state] : s.paletteStates) mainTools_->SetButtonState(id, state);
  }
  if (editToolbar_) {
    for (const auto& [id, state] : s.editToolbarStates) editToolbar_->SetButtonState(id, state);
  }
  for (platform::Menu* menu : {&menuBar_, &pointEditMenu_}) {
    for (const auto& [id, enabled] : s.enabled) menu->Enable(id, enabled);
    for (const auto& [id, checked] : s.checked) menu->Check(id, checked);
    for (const auto& [id, text] : s.texts) menu->SetText(id, text);
  }
  RefreshRecentFiles();
  if (parts_.refreshLayers && !editMenu_.IsNull()) {
    platform::Menu edit = editMenu_.SubMenu(0);
    for (int i = 0; i < edit.Count(); ++i) {
      platform::Menu sub = edit.SubMenu(i);
      if (!sub.IsNull() && sub.IdAt(0) == kFirstMoveToLayer) {
        parts_.refreshLayers(sub, layerMenuIds_);
        break;
      }
    }
  }
}

// ---- Parts --------------------------------------------------------------------------------------

View& AppWin::view() const { return app_.session().view(); }

ToolMgr* AppWin::toolMgr() const {
  for (Control* control : app_.controls()) {
    if (control && control->GetTypeId() == ToolMgr::TypeId) return static_cast<ToolMgr*>(control);
  }
  return nullptr;
}

// ---- ViewHost ---------------------------------------------------------------------------------

size_t AppWin::ControlCount() { return app_.controls().size(); }

Control* AppWin::ControlAt(size_t index) {
  const std::vector<Control*>& controls = app_.controls();
  return index < controls.size() ? controls[index] : nullptr;
}

bool AppWin::OnKeyDown(uint32_t virtualKey) { return app_.OnKeyDown(virtualKey); }

float AppWin::Clock() { return app_.frameTime(); }

float AppWin::FrameTimeStep() { return std::max(app_.frameStep(), App::kMinFrameStep); }

uint32_t AppWin::FrameNumber() { return app_.frameCounter(); }

void AppWin::RequestRedraw() { app_.RequestFrame(); }

bool AppWin::IsShuttingDown() { return caldrix::IsShuttingDown(); }

void AppWin::RequestClose() { PostClose(); }

void AppWin::SelectViewTab(int id) {
  if (viewTabs_) viewTabs_->SelectTab(id);
  // The perspective toolbar comes and goes with the perspective view (the view asks for its
  // tab before it takes the new kind).
  PlacePerspToolbar(id == View::kCommandPerspective);
}

void AppWin::OpenDocument(const std::string& path) { app_.OpenDocumentFile(path); }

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
  PrepareLayerMenu(menu, app_.session().scene());
  menu.TrackPopup(*this, screenPoint, exclude);
}

void AppWin::ShowPointEditMenu(platform::Point screenPoint) {
  Scene& scene = app_.session().scene();
  if (!scene.SubObjectMode() || pointEditMenu_.IsNull() || pointEditMenu_.Count() == 0) return;
  platform::Menu menu = pointEditMenu_.SubMenu(0);
  ToolMgr* manager = toolMgr();
  PreparePointEditMenu(menu, scene, app_.session().undo(), manager ? manager->currentIndex() : -1);
  menu.TrackPopup(*this, screenPoint);
}

Scene* AppWin::GetScene() { return app_.session().IsRunning() ? &app_.session().scene() : nullptr; }

Settings* AppWin::GetSettings() { return Settings::Global(); }

bool AppWin::TestMenuOn() { return GetStartupOptions().ShowTestMenu; }

bool AppWin::IsUITestPlaying() {
  const UITestRecorder* recorder = CurrentUITestRecorder();
  return recorder && recorder->state() == UITestRecorder::kPlaying;
}

bool AppWin::StopUITest() {
  UITestRecorder* recorder = CurrentUITestRecorder();
  if (!recorder) return false;
  recorder->Stop();
  return true;
}

void AppWin::SetPlaybackTimer(bool run) {
  if (playbackTimer_ != 0) KillTimer(playbackTimer_);
  playbackTimer_ = 0;
  if (run && SetTimer(kPlaybackTimerId, 1)) playbackTimer_ = kPlaybackTimerId;
}

void AppWin::OnTimer(int id) {
  if (id != kPlaybackTimerId || playbackTimer_ == 0) {
    platform::FrameWnd::OnTimer(id);
    return;
  }
  UITestRecorder* recorder = CurrentUITestRecorder();
  if (!recorder || recorder->state() != UITestRecorder::kPlaying) return;
  if (!recorder->Step()) EndUITestRecorder();
}

// ---- SessionFrame -------------------------------------------------------------------------------

bool AppWin::SelectionDrivesPanel() {
  ToolMgr* manager = toolMgr();
  return manager && manager->currentTool() && manager->currentTool()->ShowsSelection();
}

void AppWin::ResetSelectionPanel() {
  // Several top-level objects of mixed kinds make a multiple selection.
  std::vector<Object*> selected;
  app_.session().scene().GetSelectedObjects(selected, false);
  int topLevel = 0;
  for (Object* object : selected) topLevel += object->group.IsNone() ? 1 : 0;
  ResetPropertyPanel(topLevel > 1);
  propPanel_->ShowObjects({});
}

void AppWin::ShowCreationProps(std::vector<Prop>& props, int32_t typeId) {
  SetPropertyPanel(parts_.makePropertyPanel ? parts_.makePropertyPanel(false)
                                            : std::make_unique<EmptyPropertyPanel>(false));
  if (propPanel_) propPanel_->ShowCreationProps(props, typeId);
}

void AppWin::ShowPropertiesOf(const std::vector<Object*>& selection) {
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
  return manager && manager->currentTool() ? manager->currentTool()->GetHelpTopic() : 0;
}

int32_t AppWin::PanelHelpId() { return propPanel_ ? propPanel_->HelpTopic() : 0; }

void AppWin::OpenHelp(int32_t topic) { OpenHelpLink(topic); }

// ---- UiHost -----------------------------------------------------------------------------------

platform::Wnd* AppWin::RenderWindow() {
  return HasView() ? static_cast<platform::Wnd*>(view().ownViewport()) : nullptr;
}

int AppWin::ObjectTypeIcon(int typeId) const {
  const CommandInfo* info = commands_.FindCommandByType(typeId);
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

void AppWin::OpenGraphicsSettings() { DispatchCommand(kGraphicsSettingsCommand); }

std::optional<std::string> AppWin::CurrentToolHelpText() const {
  if (!app_.session().IsRunning()) return std::nullopt;
  ToolMgr* manager = toolMgr();
  if (!manager || !manager->currentTool()) return std::nullopt;
  return manager->currentTool()->GetHelpText();
}

// ---- Window messages --------------------------------------------------------------------------

bool AppWin::OnClose() {
  // The main loop asks to save and closes the frame on its next pass.
  app_.RequestClose();
  return false;
}

void AppWin::OnSize(int /*width*/, int /*height*/) {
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
  if (const size_t first = text.find('\n'); first != std::string::npos) {
    text.erase(0, first + 1);
    if (const size_t next = text.find('\n'); next != std::string::npos) text.erase(next);
  }
  helpbar_->SetText(text);
}

bool AppWin::OnHelp() {
  if (app_.session().IsRunning()) ShowHelp();
  return true;
}

void AppWin::OnActivateApp(bool active) {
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
  if (!scene.walkthrough && app_.session().design().loadCounter <= 0) UpdateUI();
  app_.ReloadChangedTextures();
}

void AppWin::OnAppDeactivated() {
  active_ = false;
  app_.ReloadChangedTextures();
}

void AppWin::OnSetFocus() {
  if (HasView()) view().SetFocus();
}

}  // namespace caldrix
