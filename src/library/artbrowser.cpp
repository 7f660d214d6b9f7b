/*
 * Runs the modal library browser's window side: the constructor settles from the caller's kinds
 * and first folder which sort of browser this is, finds or makes the record of its context and
 * scans before a window exists. OnInitDialog then makes the panes, hands them the current item,
 * restores the placement and lays everything out. Choices in the panes come back through
 * SetCurrentItem and SetCategory, which keep the shared per-context record up to date. The height
 * of the information pane is shared by all browsers of the run, and the window rectangle is kept
 * in the profile when the dialog closes by OK or Cancel.
 */
#include "library/artbrowser.h"

#include <algorithm>
#include <cstring>

#include "foundation/text/textutils.h"
#include "library/artcategories.h"
#include "library/artinfo.h"
#include "library/artthumbnails.h"
#include "materials/librarymaterials.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/nativepath.h"
#include "platform/dialog.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "ui/button.h"
#include "ui/hsplitter.h"
#include "ui/uifont.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr const char* kPlacementKey = "ArtBrowser";
// The stored placement: length, flags, show state, minimised and maximised positions and the
// normal rectangle, as 32-bit integers.
constexpr size_t kPlacementSize = 44;
// In dialog units, turned into pixels by DialogY; it is only the starting height and lies within
// the 1 to 25 units the splitter allows.
constexpr int kInfoPaneUnits = 20;

}  // namespace

ArtBrowser::ArtBrowser(platform::Wnd* parent, std::vector<int32_t> kinds,
                       const std::string& currentItem, std::vector<std::string> folders,
                       std::string title, int32_t contextId)
    : BaseDialog(kTemplateId),
      parentWnd_(parent),
      title_(std::move(title)),
      kinds_(std::move(kinds)),
      currentItem_(currentItem),
      folders_(std::move(folders)),
      contextId_(contextId) {
  // Zero means no browser of this run has set the height yet; a height the user dragged earlier is
  // kept.
  if (ArtInfoPaneHeight() == 0) ArtInfoPaneHeight() = DialogY(kInfoPaneUnits);

  std::vector<ArtBrowserState>& states = ArtBrowserStates();
  const auto found = std::find_if(states.begin(), states.end(), [&](const ArtBrowserState& s) {
    return s.contextId == contextId_;
  });
  // The record is remembered by index, not by pointer or reference, because a later push_back may
  // move the vector's elements. In a found record the stored item is not read here: the caller's
  // current item wins.
  if (found == states.end()) {
    ArtBrowserState record;
    record.contextId = contextId_;
    record.category = kCategoryAll;
    record.currentItem = currentItem_;
    states.push_back(record);
    stateIndex_ = static_cast<int>(states.size()) - 1;
  } else {
    stateIndex_ = static_cast<int>(found - states.begin());
  }

  if (!folders_.empty()) {
    const std::string& first = folders_.front();
    bool plant = false;
    for (const char* folder : {"data\\plant\\", "data\\plant_picture\\", "data\\plant_picture2\\",
                               "data\\plant_picture3\\"})
      plant = plant || FindSubstringNoCase(first, folder) != std::string::npos;
    // A chooser of 3D models on the plant folders lists the models themselves, and one of
    // models and pictures lists both from its own folders; only a chooser of pictures alone
    // becomes the plant-picture browser.
    plant = plant && !kinds_.empty() &&
            std::all_of(kinds_.begin(), kinds_.end(),
                        [](int32_t kind) { return kind == kFileKindPicture; });
    // Matching is by substring, so "data\\plant" also covers the plant_picture folders, and a
    // plant-picture browser always searches plants as well. Only the first folder is looked at.
    for (const char* folder : {"data\\plant", "data\\shrub", "data\\tree", "data\\hdplant"})
      searchesPlants_ = searchesPlants_ || FindSubstringNoCase(first, folder) != std::string::npos;
    if (plant) {
      plantBrowser_ = true;
      kinds_ = {0};
    } else if (platform::EqualsNoCase(first, "#material")) {
      // "#material" is a marker, not a folder, so it is removed before the scan. The library's
      // material folders are then added with a leading "#", unless the caller listed them already,
      // with or without it. `first` refers into folders_ and must not be used after the erase.
      materialBrowser_ = true;
      folders_.erase(folders_.begin());
      for (std::string_view folder : LibraryMaterialFolders()) {
        const bool listed =
            std::any_of(folders_.begin(), folders_.end(), [&](const std::string& f) {
              return platform::EqualsNoCase(f[0] == '#' ? std::string_view(f).substr(1) : f,
                                            folder);
            });
        if (!listed) folders_.push_back("#" + std::string(folder));
      }
    } else if (FindSubstringNoCase(first, "data\\sky\\style\\") != std::string::npos) {
      skyBrowser_ = true;
    }
  }
  // The text from the first "*" on is dropped before the path is made relative, so "a.jpg*2"
  // becomes "a.jpg".
  if (const size_t star = currentItem_.find('*'); star != std::string::npos)
    currentItem_.resize(star);
  if (!currentItem_.empty()) currentItem_ = MakeRelativeDataPath(currentItem_);
  if (materialBrowser_ && !currentItem_.empty()) {
    const std::string folder = "#" + GetRelativeFolderOfPath(currentItem_);
    const bool extra = std::any_of(folders_.begin(), folders_.end(), [&](const std::string& f) {
      return platform::EqualsNoCase(f, folder);
    });
    // An item lying in one of the "#" folders would be missing from the narrower list, so the flag
    // is switched on. It goes into the record too, because Rescan(true) takes it back from there
    // and would otherwise undo it.
    if (extra) {
      showAllMaterials_ = true;
      state().showAllMaterials = true;
    }
  }
  Rescan(true);
}

// The resets are spelled out because members are otherwise destroyed in reverse order of
// declaration, which would take info_ first and grid_ last.
ArtBrowser::~ArtBrowser() {
  // The panes talk to the browser while they go: the grid first, as it was made first.
  grid_.reset();
  categories_.reset();
  splitter_.reset();
  info_.reset();
}

// Dialog units are quarters of the base width and eighths of the base height. Multiplying first
// keeps the precision: with a base width of 7, 50 units give 350 / 4 = 87 pixels, where dividing
// first would give 50.
int ArtBrowser::DialogX(int units) const { return units * UIUnitX() / 4; }
int ArtBrowser::DialogY(int units) const { return units * UIUnitY() / 8; }

int ArtBrowser::Run() { return DoModal(parentWnd_); }

void ArtBrowser::CreatePanes() {
  grid_ = std::make_unique<ArtThumbnails>(*this);
  categories_ = std::make_unique<ArtCategories>(*this, title_, category_);
  categories_->Show(true);
  splitter_ = std::make_unique<HSplitter>();
  splitter_->Create(this);
  info_ = std::make_unique<ArtInfo>(*this);
}

// The panes must exist before SetCurrentItem, which fills the information pane, and the window
// takes its final size before Layout divides it.
bool ArtBrowser::OnInitDialog() {
  const bool result = BaseDialog::OnInitDialog();
  CreatePanes();
  if (splitter_) splitter_->Show(true);
  SetCurrentItem(currentItem_);
  RestorePlacement();
  Layout();
  if (info_) info_->Show(true);
  if (grid_) grid_->SetFocus();
  return result;
}

void ArtBrowser::RestorePlacement() {
  platform::Wnd* main = GetUiHost() ? GetUiHost()->MainWindow() : nullptr;
  const platform::Rect mainRect = main ? main->ScreenRect() : platform::Rect{0, 0, 1024, 768};
  if (platform::Profile* profile = GetAppProfile()) {
    if (std::optional<std::vector<uint8_t>> bytes = profile->GetBinary("Settings", kPlacementKey);
        bytes && bytes->size() == kPlacementSize) {
      int32_t values[kPlacementSize / 4];
      std::memcpy(values, bytes->data(), kPlacementSize);
      const platform::Rect normal{values[7], values[8], values[9], values[10]};
      // A stored rectangle under 240 by 200 pixels is passed over, as is an entry of the wrong
      // length, and the default below applies.
      if (normal.Width() >= 240 && normal.Height() >= 200) {
        Move(normal);
        return;
      }
    }
  }
  // Default: 50 pixels smaller than the main window but at least 700 by 500, centred on it. For
  // 1024 by 768 at the origin that is 974 by 718, from (25, 25) to (999, 743). Right and bottom
  // are the left and top plus the size, so halving an odd size loses no pixel.
  const int width = std::max(mainRect.Width() - 50, 700);
  const int height = std::max(mainRect.Height() - 50, 500);
  const int cx = (mainRect.left + mainRect.right) / 2;
  const int cy = (mainRect.top + mainRect.bottom) / 2;
  Move({cx - width / 2, cy - height / 2, cx - width / 2 + width, cy - height / 2 + height});
}

// Only the rectangle varies; the other values are fixed and RestorePlacement ignores them. The
// window must still exist, so OnOK and OnCancel call this before the base class closes the dialog.
void ArtBrowser::StorePlacement() {
  platform::Profile* profile = GetAppProfile();
  if (!profile || !IsWindow()) return;
  const platform::Rect rect = ScreenRect();
  const int32_t values[kPlacementSize / 4] = {static_cast<int32_t>(kPlacementSize),
                                              0,
                                              1,
                                              -1,
                                              -1,
                                              -1,
                                              -1,
                                              rect.left,
                                              rect.top,
                                              rect.right,
                                              rect.bottom};
  profile->WriteBinary("Settings", kPlacementKey, values, sizeof(values));
}

// The bottom 20 units hold the path field and buttons, and the left 148 units the categories. The
// rest is stacked as grid, 6-pixel splitter and information pane. OnSize calls this too, so each
// pane is checked before it is moved.
void ArtBrowser::Layout() {
  auto* ok = Item<platform::Wnd>(platform::kIdOk);
  auto* cancel = Item<platform::Wnd>(platform::kIdCancel);
  auto* path = Item<platform::Wnd>(kPathFieldId);
  if (!ok) return;
  platform::Rect r = ClientRect();
  r.right = std::max(r.right, DialogY(20));
  r.bottom = std::max(r.bottom, DialogY(20));
  const int buttonY = r.bottom - DialogY(17);
  ok->Move({r.right - DialogX(108), buttonY, r.right - DialogX(108) + DialogX(50),
            buttonY + DialogY(14)});
  if (cancel) {
    cancel->Move({r.right - DialogX(56), buttonY, r.right - DialogX(56) + DialogX(50),
                  buttonY + DialogY(14)});
  }
  if (path) {
    path->Move({r.left + DialogX(4), buttonY,
                r.left + DialogX(4) + std::max(1, r.right - DialogX(118)), buttonY + DialogY(14)});
  }
  r.bottom = std::max(r.top, r.bottom - DialogY(20));
  const int h = ArtInfoPaneHeight();
  if (categories_) categories_->Move({r.left, r.top, r.left + DialogX(148), r.bottom});
  const int left = std::min(r.right, DialogX(148));
  if (info_) info_->Move({left, r.bottom - h, r.right, r.bottom});
  const int b = std::max(r.bottom - h, r.top);
  // With r.bottom at 600 and a pane height of 40, b is 560 and the splitter covers 554 to 560. Its
  // limits stand for pane heights of 25 units down to 1, the same range OnCommand clamps to.
  if (splitter_) {
    splitter_->Move({left, b - 6, r.right, b});
    splitter_->minimum = r.bottom - DialogY(25);
    splitter_->snapPosition = r.bottom - DialogY(25);
    splitter_->maximum = r.bottom - DialogY(1);
  }
  if (grid_) grid_->Move({left, r.top, r.right, std::max(r.top + 1, b - 6)});
  Invalidate();
}

void ArtBrowser::OnSize(int width, int height) {
  BaseDialog::OnSize(width, height);
  Layout();
}

void ArtBrowser::OnCommand(const platform::CommandEvent& event) {
  if (event.id == HSplitter::kControlId && splitter_) {
    // The same lower edge that Layout gives the panes, so the distance from it up to the splitter
    // is the wanted pane height. Both places must use the same 20 units.
    const int bottom = std::max(0, ClientRect().bottom - DialogY(20));
    const int wanted = std::clamp(bottom - splitter_->position, DialogY(1), DialogY(25));
    if (wanted != ArtInfoPaneHeight()) {
      ArtInfoPaneHeight() = wanted;
      Layout();
    }
    return;
  }
  BaseDialog::OnCommand(event);
}

void ArtBrowser::SetCurrentItem(const std::string& path) {
  currentItem_ = path.empty() ? std::string() : MakeRelativeDataPath(path);
  if (info_) info_->SetItem(currentItem_);
  if (auto* field = Item<platform::Wnd>(kPathFieldId)) {
    field->SetText(currentItem_.empty() ? std::string()
                                        : NativeDisplayPath(GetFullDataPath(currentItem_)));
    field->Invalidate();
  }
  if (auto* ok = Item<platform::Wnd>(platform::kIdOk)) ok->Enable(!currentItem_.empty());
  SaveState();
}

void ArtBrowser::SetCategory(const std::string& key) {
  // Compared before category_ is overwritten. Search, Favorites and Currently Used count as
  // changed even when chosen again, since their contents can differ while the key stays the same.
  const bool changed = !platform::EqualsNoCase(key, category_) ||
                       platform::EqualsNoCase(category_, kCategorySearch) ||
                       platform::EqualsNoCase(category_, kCategoryFavorites) ||
                       platform::EqualsNoCase(category_, kCategoryUsed);
  category_ = key;
  // Passing false keeps the category just set; the record still holds the old one until SaveState
  // below.
  if (favoritesChanged) Rescan(false);
  if (changed) {
    if (grid_) grid_->ReloadCellSize();
    SaveState();
  }
}

// The record's searchText is left as it is.
void ArtBrowser::SaveState() {
  ArtBrowserState& record = state();
  record.contextId = contextId_;
  record.category = category_;
  record.currentItem = currentItem_;
  record.showAllMaterials = showAllMaterials_;
}

void ArtBrowser::SetShowAllMaterials(bool show) {
  if (show == showAllMaterials_) return;
  showAllMaterials_ = show;
  // Must precede the rescan, which reads the flag back from the record.
  state().showAllMaterials = show;
  Rescan(true);
}

void ArtBrowser::OnOK() {
  // Without an item the dialog stays open, so kIdOk always comes with a chosen path.
  if (currentItem_.empty()) return;
  StorePlacement();
  BaseDialog::OnOK();
}

void ArtBrowser::OnCancel() {
  StorePlacement();
  BaseDialog::OnCancel();
}

}  // namespace caldrix
