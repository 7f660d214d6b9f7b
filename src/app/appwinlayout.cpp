#include "app/appwin.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/appwinids.h"
#include "app/emptypropertypanel.h"
#include "app/framelayout.h"
#include "app/palettepages.h"
#include "foundation/log.h"
#include "foundation/text/textutils.h"
#include "persist/appservices.h"
#include "persist/installation.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/canvas.h"
#include "platform/profile.h"
#include "ui/bitmap.h"
#include "ui/dpiscale.h"
#include "ui/helpbar.h"
#include "ui/iconstrips.h"
#include "ui/maintools.h"
#include "ui/resourcefile.h"
#include "ui/tabbar.h"
#include "ui/toolbar.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"
#include "view/navwheel.h"
#include "view/navwheelsprites.h"
#include "view/view.h"

namespace caldrix {

using namespace detail::appwin;

namespace {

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

}  // namespace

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
  ExplainGrayedButtons();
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
  if (HasView()) {
    paletteTabs_->focusOnClick = view().ownViewport();
    viewTabs_->focusOnClick = view().ownViewport();
  }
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
  // The installation's default width counts dialog units, as the stored width does: the
  // panel's rows (a 15-unit caption column, a thumbnail and its button, a number box beside
  // its slider) are measured for a panel of about 190 units and do not fit in 190 pixels.
  const int defaultWidth = GetInstallation().PropDlgDefaultWidth();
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

}  // namespace caldrix
