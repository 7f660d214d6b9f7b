/*
 * Shows the browser's items as a scrolling grid of thumbnails and lets the user choose, rename,
 * delete or mark them. Rebuild() fills parallel lists of paths, names, previews and cut-label
 * flags, which share one index and must change together. A timer then loads the missing previews
 * in short slices, the visible ones first, and OnPaint() draws the cells whose preview has
 * arrived. Mouse and keys lead to Select(), which hands the path to the browser. File commands
 * work on the browser's current item, not on a grid index, and finish by asking the browser to
 * scan again.
 */
#include "library/artthumbnails.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "foundation/log.h"
#include "foundation/text/stringsorter.h"
#include "foundation/text/stringtable.h"
#include "library/artbrowser.h"
#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/scrollbar.h"
#include "platform/text.h"
#include "ui/dpiscale.h"
#include "ui/longwork.h"
#include "ui/smalltooltip.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uiskins.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kNoItemsText = 6196;
constexpr uint32_t kPreviewWorkText = 30102;
constexpr uint32_t kEditPictureText = 5352;
constexpr uint32_t kAddFavoriteText = 5353;
constexpr uint32_t kDeleteText = 5354;
constexpr uint32_t kRenameText = 5361;
constexpr uint32_t kRemoveFavoriteText = 9200;
constexpr uint32_t kConfirmDeleteText = 6177;
constexpr uint32_t kReadOnlyText = 7048;
constexpr uint32_t kDeleteErrorText = 7049;
constexpr uint32_t kNameExistsText = 6541;
constexpr uint32_t kRenameErrorText = 6189;
// The cell sizes of the three thumbnail sizes when the theme has no frame pictures.
constexpr platform::Size kCellSizes[] = {{90, 106}, {122, 137}, {210, 226}};
constexpr platform::Color kSelectionColor{60, 179, 255, 255};
constexpr platform::Color kSelectionEdge{85, 120, 142, 255};

int GridUnits(int n) { return DpiScale(n); }

int64_t GridNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Removing a file that does not exist reports no error but returns false, so true means that a
// file was really deleted.
bool DeleteNative(const std::string& path) {
  std::optional<fs::path> native = NativeFromPortable(path);
  std::error_code error;
  return native && fs::remove(*native, error) && !error;
}

// Moves a file; without `replace` an existing target is refused with `exists` set.
bool MoveNative(const std::string& from, const std::string& to, bool replace, bool* exists) {
  std::optional<fs::path> source = NativeFromPortable(from);
  std::optional<fs::path> target = NativeFromPortable(to);
  if (exists) *exists = false;
  if (!source || !target) return false;
  std::error_code error;
  // The rename below would replace an existing file without asking, so the target is looked for
  // first. `exists` lets the caller tell a taken name from other failures.
  if (!replace && fs::exists(*target, error)) {
    if (exists) *exists = true;
    return false;
  }
  fs::rename(*source, *target, error);
  return !error;
}

}  // namespace

// Returns positions in `names`, in sorted order: {2, 0, 1} means that names[2] comes first.
// Callers use it to reorder several lists alike.
std::vector<int> NaturalOrder(const std::vector<std::string>& names) {
  StringSorter sorter;
  for (size_t i = 0; i < names.size(); ++i) sorter.Add(static_cast<int32_t>(i), names[i]);
  sorter.Sort();
  std::vector<int> order;
  order.reserve(names.size());
  for (const StringSorter::Item& item : sorter.Items()) order.push_back(item.index);
  return order;
}

ArtThumbnails::ArtThumbnails(ArtBrowser& browser)
    : browser_(browser), scrollBar_(std::make_unique<platform::ScrollBar>()) {
  if (!Create(&browser, {0, 0, 1, 1}, kDoubleClicks | kTabStop | kWantArrows | kWantTabEnter, 0))
    ReportFatalError("Error creating ArtThumbnails");
  scrollBar_->Create(this, {0, 0, 1, 1}, 0, 0, true);
  scrollBar_->Show(true);
  tip_ = std::make_unique<SmallToolTip>();
  if (!tip_->Create(this)) {
    LogMessage("Error creating tooltip.");
    // A null tip means that there are no tooltips; the code that uses it tests for that, and the
    // grid works without it.
    tip_.reset();
  } else {
    tip_->SetInitialDelay(100);
  }
  Show(true);
  SetTimer(kTimerId, kTimerMs);
  // This also fills the grid through Rebuild(), so the browser must already be able to answer
  // GetItems(), category and current item included, when it creates this window.
  ReloadCellSize();
}

// The timer stops first, so no tick can ask for previews while they are being released.
ArtThumbnails::~ArtThumbnails() {
  KillTimer(kTimerId);
  renameEdit_.reset();
  previews_.clear();
}

void ArtThumbnails::ReloadCellSize() {
  const Settings* settings = Settings::Global();
  // Without settings the middle size is used, and a stored number outside 0 to 2 is brought to the
  // nearest valid one, since it indexes the size table.
  const int size = std::clamp(settings ? settings->PreviewSize : 1, 0, 2);
  const UITheme* theme = GetUITheme();
  const SkinImage* frame = theme ? theme->thumbFrame(size) : nullptr;
  const SkinImage* smallest = theme ? theme->thumbFrame(0) : nullptr;
  if (frame && frame->Width > 0) {
    cellWidth_ = DpiScale(frame->Width);
    cellHeight_ = DpiScale(frame->Height);
  } else {
    cellWidth_ = DpiScale(kCellSizes[size].width);
    cellHeight_ = DpiScale(kCellSizes[size].height);
  }
  // The label strip is as high as the smallest frame is taller than wide, whatever size is chosen:
  // the built-in 90 by 106 gives 16 before scaling.
  labelHeight_ = smallest && smallest->Width > 0
                     ? DpiScale(smallest->Height - smallest->Width)
                     : DpiScale(kCellSizes[0].height - kCellSizes[0].width);
  Rebuild();
}

// Drops all loaded previews and lifts an earlier Cancel, so the timer starts loading again from
// nothing. The selection is found again by path; if the browser's current item is not in the new
// list, it stays -1.
void ArtThumbnails::Rebuild() {
  previews_.clear();
  previewsStopped_ = false;
  paths_.clear();
  names_.clear();
  cutLabels_.clear();
  selection_ = -1;
  std::vector<std::string> paths;
  std::vector<std::string> names;
  browser_.GetItems(paths, names);
  for (int index : NaturalOrder(names)) {
    paths_.push_back(paths[static_cast<size_t>(index)]);
    names_.push_back(names[static_cast<size_t>(index)]);
  }
  previews_.resize(paths_.size());
  cutLabels_.assign(paths_.size(), 0);
  if (!browser_.currentItem().empty()) {
    for (size_t i = 0; i < paths_.size(); ++i) {
      if (platform::EqualsNoCase(MakeRelativeDataPath(paths_[i]), browser_.currentItem())) {
        selection_ = static_cast<int>(i);
        break;
      }
    }
  }
  // This must follow the search for the selection, because it scrolls to the page that holds it.
  UpdateScrollBar();
  Invalidate();
}

int ArtThumbnails::ClientWidth() const { return std::max(1, ClientRect().Width() - DpiScale(17)); }

// At least one column is reported even for a window narrower than a cell, so the code that divides
// by the result needs no test of its own.
int ArtThumbnails::Columns() const { return std::max(1, ClientWidth() / std::max(1, cellWidth_)); }

// The added row stands for the one cut off at the bottom: a height of 300 with cells of 106 gives
// 2 + 1 = 3.
int ArtThumbnails::PageRows() const {
  return std::max(1, ClientRect().Height() / std::max(1, cellHeight_) + 1);
}

int ArtThumbnails::TotalRows() const {
  const int columns = Columns();
  // Rounds up, so a partly filled last row counts: 10 items in 4 columns are (10 + 3) / 4 = 3
  // rows.
  return (static_cast<int>(paths_.size()) + columns - 1) / columns;
}

int ArtThumbnails::FirstRow() const {
  return std::max(0, std::min(scrollPos_ / std::max(1, cellHeight_), TotalRows() - 1));
}

void ArtThumbnails::UpdateScrollBar() {
  const int page = PageRows() * cellHeight_;
  // One spare row is added because PageRows() includes a partly visible one; without it the last
  // row could stay cut off. With 10 rows, a page of 3 and cells of 100, the positions run from 0
  // to 800.
  const int maximum = (TotalRows() + 1) * cellHeight_;
  // Our bar's range is that of the thumb's top; the page is shown by the thumb's size.
  scrollBar_->SetRange(0, std::max(0, maximum - page));
  scrollBar_->SetPage(page);
  // Opens at the page that holds the selection: item 14 with 4 columns and 3 rows a page is 14 /
  // 12 = 1 page in. As resizing calls this too, it also returns the view to that page.
  const int pagesIn = selection_ < 0 ? 0 : selection_ / (Columns() * PageRows());
  scrollPos_ = std::clamp(page * pagesIn, 0, std::max(0, maximum - page));
  scrollBar_->SetPos(scrollPos_);
}

// Gives client coordinates for the current scroll position. At position 250 with cells of 100 the
// first row is 2 and the offset 50, so row 3 starts at 100 - 50 = 50.
platform::Rect ArtThumbnails::CellRect(int index) const {
  const int columns = Columns();
  const int offset = scrollPos_ - FirstRow() * cellHeight_;
  const int x = (index % columns) * cellWidth_;
  const int y = (index / columns - FirstRow()) * cellHeight_ - offset;
  return {x, y, x + cellWidth_, y + cellHeight_};
}

int ArtThumbnails::HitTest(platform::Point point, platform::Rect* cell) const {
  if (point.x < 0 || point.y < 0) return -1;
  const int column = point.x / std::max(1, cellWidth_);
  // Points to the right of the last column are refused; without this they would count as items of
  // the next row.
  if (column >= Columns()) return -1;
  const int row = (scrollPos_ + point.y) / std::max(1, cellHeight_);
  const int index = row * Columns() + column;
  if (index < 0 || index >= static_cast<int>(paths_.size())) return -1;
  if (cell) *cell = CellRect(index);
  return index;
}

bool ArtThumbnails::HasPreview(int index) const {
  return index >= 0 && index < static_cast<int>(previews_.size()) &&
         previews_[static_cast<size_t>(index)] != nullptr;
}

int ArtThumbnails::LoadedCount() const {
  return static_cast<int>(std::count_if(previews_.begin(), previews_.end(),
                                        [](const auto& p) { return p != nullptr; }));
}

bool ArtThumbnails::LoadPreview(int index) {
  PreviewMgr* previews = GetPreviewMgr();
  if (!previews) return false;
  const std::string& path = paths_[static_cast<size_t>(index)];
  const std::vector<int32_t>& kinds = browser_.kinds();
  // A picture file is drawn according to what the browser is showing: as a symbol if symbols are
  // among its kinds, else as a light if lights are, else as a plain picture.
  const bool symbols = std::find(kinds.begin(), kinds.end(), kFileKindSymbol) != kinds.end();
  const bool lights = std::find(kinds.begin(), kinds.end(), kFileKindLight) != kinds.end();
  std::unique_ptr<PreviewBitmap> handle;
  switch (GetFileKind(path)) {
    case kFileKindPicture:
      handle = symbols  ? previews->GetSymbolPreviewBitmap(path)
               : lights ? previews->GetIesPreviewBitmap(path)
                        : previews->GetPreviewBitmap(path);
      break;
    case kFileKindModel:
    case kFileKindTree:
      handle = previews->GetModelPreviewBitmap(path);
      break;
    case kFileKindStyle:
      handle = previews->GetStylePreviewBitmap(path);
      break;
    case kFileKindOutline:
      handle = previews->GetOutlinePreviewBitmap(path);
      break;
    case kFileKindSymbol:
      handle = previews->GetSymbolPreviewBitmap(path);
      break;
    case kFileKindLight:
      handle = previews->GetIesPreviewBitmap(path);
      break;
    default:
      // Kinds without a preview leave their entry null, so OnPaint() draws no more than the frame
      // for them.
      return false;
  }
  previews_[static_cast<size_t>(index)] = std::move(handle);
  return true;
}

// Returns whether a preview was requested, which tells the caller to repaint. Time is checked
// after each item, so at least one is tried per call and a slow one can run past the budget.
bool ArtThumbnails::LoadPreviews(int budgetMs, bool visibleOnly, LongWork* work) {
  const int64_t start = GridNowMs();
  bool loaded = false;
  const int count = static_cast<int>(paths_.size());
  const int first = FirstRow() * Columns();
  // The visible part is cut at the end of the list: with 10 items, the first at 8 and 12 cells a
  // page, just 2 are left.
  const int visible = std::min(Columns() * PageRows(), std::max(0, count - first));
  // False once the budget is spent or the user cancelled.
  auto loadOne = [&](int i) {
    if (!HasPreview(i) && LoadPreview(i)) {
      loaded = true;
      if (work && !work->Step(LoadedCount(), count)) return false;
    }
    return GridNowMs() - start <= budgetMs;
  };
  for (int i = first; i < first + visible; ++i) {
    if (!loadOne(i)) return loaded;
  }
  // The second pass starts from the top and covers the whole list; items that already have a
  // preview cost little more than the time check.
  for (int i = 0; i < count && !visibleOnly; ++i) {
    if (!loadOne(i)) break;
  }
  return loaded;
}

// Works without time limit, progress or Cancel, so it returns after each missing preview was tried
// once.
void ArtThumbnails::LoadAllPreviews() {
  for (int i = 0; i < static_cast<int>(paths_.size()); ++i)
    if (!HasPreview(i)) LoadPreview(i);
}

void ArtThumbnails::OnTimer(int id) {
  if (id != kTimerId) return;
  // The flag keeps a tick that arrives during loading from starting a second round. After a Cancel
  // no more are loaded until Rebuild() clears previewsStopped_.
  if (!loadingPreviews_ && !previewsStopped_ && LoadedCount() < static_cast<int>(paths_.size())) {
    loadingPreviews_ = true;
    bool stopped = false;
    bool loaded = false;
    {
      // A preview that must be rendered (trees grown for it) can take seconds: the wait cursor
      // and then the progress window show it, and its Cancel stops the previews still missing.
      LongWork work(GetResString(kPreviewWorkText), &stopped, this);
      loaded = LoadPreviews(kLoadBudgetMs, false, &work);
    }
    loadingPreviews_ = false;
    // `stopped` is written through the pointer given to LongWork, so it is read after the block
    // has ended that object.
    previewsStopped_ = stopped;
    if (loaded) Invalidate();
  }
  UpdateTip();
}

// Called on each timer tick, so the tip follows the pointer without mouse messages. Tool 1 is the
// single tool used, and tipText_ holds the name it shows, empty when there is none.
void ArtThumbnails::UpdateTip() {
  if (!tip_) return;
  const platform::Point cursor = ScreenToClient(GetHoverCursorPos());
  const int index = HitTest(cursor);
  if (index < 0 || !ClientRect().Contains(cursor)) {
    if (!tipText_.empty()) tip_->DelTool(1);
    tipText_.clear();
    return;
  }
  const std::string& name = names_[static_cast<size_t>(index)];
  // The flag comes from the last painting of that cell. Comparing with the name already shown
  // avoids making the same tip again on each tick.
  if (cutLabels_[static_cast<size_t>(index)] && name != tipText_) {
    tip_->DelTool(1);
    tipText_ = name;
    tip_->AddTool(1, CellRect(index), name);
  }
}

void ArtThumbnails::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(theme.BackColor));
  if (paths_.empty()) {
    platform::FontDesc desc;
    desc.face = "Arial";
    desc.pixelHeight = DpiScale(22);
    const platform::Font font(desc);
    canvas.DrawText(GetResString(kNoItemsText), {0, 0, ClientWidth(), client.bottom}, font,
                    ThemeColor(theme.DlgDisabledTextColor),
                    platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine |
                        platform::kTextNoPrefix);
    return;
  }
  const UITheme* ui = GetUITheme();
  const Settings* settings = Settings::Global();
  const int size = std::clamp(settings ? settings->PreviewSize : 1, 0, 2);
  const SkinImage* frame = ui ? ui->thumbFrame(size) : nullptr;
  const int inset = GridUnits(5);
  const int side = cellWidth_ - 2 * inset;
  const int first = FirstRow() * Columns();
  // One row more than PageRows() is drawn, because a scroll position between two rows shows a part
  // of both the first and the last.
  const int last = std::min(static_cast<int>(paths_.size()), first + Columns() * (PageRows() + 1));
  for (int i = first; i < last; ++i) {
    const platform::Rect cell = CellRect(i);
    if (frame && frame->Width > 0 && !frame->Pixels.IsEmpty())
      // The frame picture is a shading mask: laid lightly over the background it tints it.
      canvas.DrawImage(frame->Pixels, cell, {0, 0, frame->Width, frame->Height},
                       platform::ImageFilter::kSmooth, 0.25);
    // Until its preview arrives a cell has no name and no selection mark either, just the frame
    // picture behind it.
    if (!HasPreview(i)) continue;
    const platform::Rect square{cell.left + inset, cell.top + inset, cell.left + inset + side,
                                cell.top + inset + side};
    if (const platform::Image* picture = previews_[static_cast<size_t>(i)]->GetBitmap();
        picture && !picture->IsEmpty()) {
      // As the source is the left square, wide pictures lose their right part instead of being
      // squeezed into the cell.
      const int h = picture->height();
      canvas.DrawImage(*picture, square, {0, 0, std::min(h, picture->width()), h},
                       platform::ImageFilter::kSmooth);
    }
    if (i == selection_) {
      const int grow = GridUnits(10) / 2;
      const platform::Rect outer{square.left - grow, square.top - grow, square.right + grow,
                                 square.bottom + grow};
      canvas.FrameRect(outer, kSelectionColor, GridUnits(10) / 2 > 0 ? GridUnits(5) : 1);
      // The selection colour reaches down behind the name, so it has to be drawn before the text.
      canvas.FillRect({outer.left, outer.bottom, outer.right, cell.bottom - inset},
                      kSelectionColor);
      canvas.FrameRect({outer.left, outer.top, outer.right, cell.bottom - inset}, kSelectionEdge);
    } else {
      canvas.FrameRect(square, ThemeColor(theme.DivLineColor));
    }
    const platform::Rect band{cell.left + inset, cell.bottom - inset - labelHeight_,
                              cell.right - inset, cell.bottom - inset};
    const std::string& name = names_[static_cast<size_t>(i)];
    const platform::Size extent = platform::MeasureText(name, UISmallFont());
    // Noted here because the width is measured here anyway; UpdateTip() offers the full name for
    // labels that did not fit.
    cutLabels_[static_cast<size_t>(i)] = extent.width > band.Width();
    canvas.DrawText(name, band, UISmallFont(), ThemeColor(theme.DlgTextColor),
                    platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine |
                        platform::kTextNoPrefix | platform::kTextEndEllipsis);
  }
}

void ArtThumbnails::OnSize(int width, int height) {
  scrollBar_->Move({width - DpiScale(17), 0, width, height});
  // A new width can change the number of columns and with it the number of rows, so the scroll
  // range is worked out again.
  UpdateScrollBar();
  Invalidate();
}

void ArtThumbnails::ScrollTo(int position) {
  const int page = PageRows() * cellHeight_;
  // These are the same limits UpdateScrollBar() gives the bar; if they differed, the thumb and the
  // drawn rows would drift apart.
  const int maximum = std::max(0, (TotalRows() + 1) * cellHeight_ - page);
  position = std::clamp(position, 0, maximum);
  if (position == scrollPos_) return;
  scrollPos_ = position;
  scrollBar_->SetPos(position);
  Invalidate();
}

void ArtThumbnails::OnScroll(const platform::ScrollEvent& event) {
  switch (event.code) {
    case platform::ScrollBar::kLineUp:
      return ScrollTo(scrollPos_ - cellHeight_);
    case platform::ScrollBar::kLineDown:
      return ScrollTo(scrollPos_ + cellHeight_);
    case platform::ScrollBar::kPageUp:
      return ScrollTo(scrollPos_ - PageRows() * cellHeight_);
    case platform::ScrollBar::kPageDown:
      return ScrollTo(scrollPos_ + PageRows() * cellHeight_);
    case platform::ScrollBar::kThumbTrack:
    case platform::ScrollBar::kThumbPosition:
      return ScrollTo(event.position);
    default:
      break;
  }
}

bool ArtThumbnails::OnWheel(const platform::WheelEvent& event) {
  // One row per event, however many notches it reports.
  if (event.notches != 0) ScrollTo(scrollPos_ + (event.notches > 0 ? -cellHeight_ : cellHeight_));
  return true;
}

// An index outside the list is ignored and keeps the old selection. The view does not scroll;
// MoveSelection() does that for the keyboard.
void ArtThumbnails::Select(int index) {
  if (index < 0 || index >= static_cast<int>(paths_.size())) return;
  selection_ = index;
  browser_.SetCurrentItem(paths_[static_cast<size_t>(index)]);
  Invalidate();
}

void ArtThumbnails::OnMouse(const platform::MouseEvent& event) {
  if (tip_ && event.action == platform::MouseAction::kMove) tip_->RelayMove(event.point);
  if (event.action == platform::MouseAction::kMove) {
    // Pointing at the grid is enough to use the keys. The focus is left alone while a name is
    // being edited, and in a window that is not active.
    if (!renameEdit_ && !HasFocus() && IsInActiveWindow()) SetFocus();
    return;
  }
  if (event.action == platform::MouseAction::kDown &&
      event.button == platform::MouseButton::kLeft) {
    SetFocus();
    const int index = HitTest(event.point);
    if (index >= 0) Select(index);
  } else if (event.action == platform::MouseAction::kDoubleClick &&
             event.button == platform::MouseButton::kLeft) {
    const int index = HitTest(event.point);
    if (index >= 0) {
      Select(index);
      browser_.PostCommand(platform::kIdOk);
    }
  } else if (event.action == platform::MouseAction::kDown &&
             event.button == platform::MouseButton::kRight) {
    const int index = HitTest(event.point);
    if (index >= 0) {
      // The item is selected before its menu opens, because the menu's commands work on the
      // browser's current item.
      Select(index);
      ShowContextMenu(index, event.point);
    }
  }
}

// Returns true just when the selection changed. Without a selection the keys do nothing, so the
// first item has to be chosen in another way.
bool ArtThumbnails::MoveSelection(int vk) {
  if (selection_ < 0 || paths_.empty()) return false;
  const int columns = Columns();
  int next = selection_;
  switch (vk) {
    case platform::Vk::kRight:
    case platform::Vk::kTab:
      next += 1;
      break;
    case platform::Vk::kLeft:
      next -= 1;
      break;
    case platform::Vk::kDown:
      next += columns;
      break;
    case platform::Vk::kUp:
      next -= columns;
      break;
    case platform::Vk::kNext:
      next += columns * PageRows();
      break;
    case platform::Vk::kPrior:
      next -= columns * PageRows();
      break;
    default:
      return false;
  }
  // Steps past either end stop at the first or last item: with 10 items in 4 columns, Down from
  // item 7 aims at 11 and lands on 9.
  next = std::clamp(next, 0, static_cast<int>(paths_.size()) - 1);
  if (next == selection_) return false;
  Select(next);
  const int row = selection_ / columns;
  const int top = scrollPos_ / std::max(1, cellHeight_);
  // Scrolls no further than needed. With 3 rows a page and row 2 on top, going to row 5 puts row 3
  // on top, so that row 5 is the last one counted.
  if (row - top >= PageRows())
    ScrollTo((row - PageRows() + 1) * cellHeight_);
  else if (row < top)
    ScrollTo(row * cellHeight_);
  return true;
}

void ArtThumbnails::OnKeyDown(const platform::KeyEvent& event) {
  if (event.vk == platform::Vk::kReturn) {
    if (selection_ >= 0) browser_.PostCommand(platform::kIdOk);
    return;
  }
  if (event.vk == platform::Vk::kEscape) {
    browser_.PostCommand(platform::kIdCancel);
    return;
  }
  MoveSelection(event.vk);
}

// Deleting and renaming are offered for custom files alone, and not for favorites, which have a
// removal command of their own. An empty result means that no menu appears.
std::vector<int> ArtThumbnails::MenuCommands(int index) const {
  std::vector<int> commands;
  if (index < 0 || index >= static_cast<int>(paths_.size())) return commands;
  const std::string full = GetFullDataPath(paths_[static_cast<size_t>(index)]);
  if (full.empty()) return commands;
  const bool custom = IsCustomDataPath(full);
  SuperFileMgr* files = GetSuperFileMgr();
  // An item counts as a favorite just while the Favorites category is shown and its favorite file
  // exists. In other categories the same item can be offered for adding.
  const bool favorite =
      platform::EqualsNoCase(browser_.category(), ArtBrowser::kCategoryFavorites) && files &&
      files->Exists(browser_.GetFavoriteFileName(full));
  std::string folder = GetFullFolderOfPath(full);
  // Without this the file name part of the folder path would be empty and could not be compared.
  RemoveTrailingBackslash(folder);
  const bool inFavoritesFolder = platform::EqualsNoCase(GetFileNameOfPath(folder), "Favorites");
  if (custom && !favorite) {
    commands.push_back(kDelete);
    commands.push_back(kRename);
  }
  if (!favorite && !inFavoritesFolder) commands.push_back(kAddFavorite);
  if (favorite) commands.push_back(kRemoveFavorite);
  return commands;
}

void ArtThumbnails::ShowContextMenu(int index, platform::Point client) {
  const std::vector<int> commands = MenuCommands(index);
  if (commands.empty()) return;
  platform::Menu menu;
  for (int id : commands) {
    const uint32_t text = id == kDelete           ? kDeleteText
                          : id == kRename         ? kRenameText
                          : id == kAddFavorite    ? kAddFavoriteText
                          : id == kRemoveFavorite ? kRemoveFavoriteText
                                                  : kEditPictureText;
    menu.AppendItem(id, GetResString(text));
  }
  menu.TrackPopup(*this, ClientToScreen(client));
}

void ArtThumbnails::OnCommand(const platform::CommandEvent& event) { RunCommand(event.id); }

void ArtThumbnails::RunCommand(int id) {
  switch (id) {
    case kAddFavorite:
      browser_.AddToFavorites(browser_.currentItem());
      browser_.favoritesChanged = true;
      return;
    case kDelete:
      return DeleteItem();
    case kRename:
      return OpenRename();
    case kRemoveFavorite:
      return RemoveFavorite();
    default:
      return;
  }
}

void ArtThumbnails::DeleteItem() {
  const std::string full = GetFullDataPath(browser_.currentItem());
  // The command id can reach this without the menu, so the rule that just custom files may be
  // deleted is tested again.
  if (full.empty() || !IsCustomDataPath(full)) return;
  if (ShowMessageById(kConfirmDeleteText, MessageKind::kQuestionYesNo, NativeDisplayPath(full)) !=
      kAnswerYes)
    return;
  if (DeleteNative(full)) {
    LogMessage("'%s' deleted", full.c_str());
    const PathParts parts = SplitPath(full);
    const std::string info = parts.drive + parts.folder + parts.name + ".inf";
    // The description file beside the item goes with it. Many items may have none, so a failure
    // here shows no message.
    if (DeleteNative(info)) LogMessage("'%s' deleted", info.c_str());
    browser_.SetCurrentItem({});
  } else {
    SuperFileMgr* files = GetSuperFileMgr();
    ShowErrorById(files && files->IsReadOnly(full) ? kReadOnlyText : kDeleteErrorText,
                  NativeDisplayPath(full));
  }
  // Runs after a failed deletion too, so the grid shows what is really on disk; answering anything
  // but yes returns before it.
  browser_.Rescan(true);
}

void ArtThumbnails::RemoveFavorite() {
  const std::string favorite = browser_.GetFavoriteFileName(browser_.currentItem());
  SuperFileMgr* files = GetSuperFileMgr();
  // A favorite file that is already gone counts as removed. After a failure the message is shown,
  // and the selection is still cleared and the list read again.
  if (files && files->Exists(favorite) && !DeleteNative(favorite)) {
    ShowErrorById(files->IsReadOnly(favorite) ? kReadOnlyText : kDeleteErrorText,
                  NativeDisplayPath(favorite));
  }
  browser_.SetCurrentItem({});
  browser_.Rescan(true);
}

void ArtThumbnails::OpenRename() {
  const std::string full = GetFullDataPath(browser_.currentItem());
  if (full.empty() || !IsCustomDataPath(full) || selection_ < 0) return;
  // An edit that is still open is closed first, so there is one at a time.
  renameEdit_.reset();
  const platform::Rect cell = CellRect(selection_);
  const int fontHeight = UISmallFontHeight();
  platform::Rect rect{cell.left, cell.bottom - GridUnits(12) - fontHeight, cell.right,
                      cell.bottom - GridUnits(4)};
  const platform::Rect client = ClientRect();
  // For a cell partly out of view the field is moved, not shrunk, so its full height stays usable.
  // The bottom is tested last and wins if the window is lower than the field.
  if (rect.top < client.top) rect = {rect.left, client.top, rect.right, client.top + rect.Height()};
  if (rect.bottom > client.bottom)
    rect = {rect.left, client.bottom - rect.Height(), rect.right, client.bottom};
  renameEdit_ = std::make_unique<InPlaceEdit>();
  renameEdit_->Create(this, this, rect, kRenameEditId, GetFileTitle(full), InPlaceEdit::kFileName);
}

void ArtThumbnails::OnRenameEnd(int /*id*/, const std::string& text, bool changed) {
  // The edit is reporting from inside its own handler: it goes after that returns.
  Post([this] { renameEdit_.reset(); });
  const std::string full = GetFullDataPath(browser_.currentItem());
  SuperFileMgr* files = GetSuperFileMgr();
  // Nothing is renamed when the text was left as it was or the file has vanished while the field
  // was open.
  if (!changed || full.empty() || !files || !files->Exists(full)) return;
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  // A name of blanks alone is treated as giving up, without a message.
  if (first == std::string::npos) return;
  const std::string title = text.substr(first, last - first + 1);
  const PathParts parts = SplitPath(full);
  // Names are compared without regard to case, so a change of capitals alone does nothing.
  if (platform::EqualsNoCase(title, parts.name)) return;
  const std::string folder = parts.drive + parts.folder;
  const std::string target = folder + title + parts.extension;
  bool exists = false;
  if (!MoveNative(full, target, false, &exists)) {
    ShowErrorById(exists ? kNameExistsText : kRenameErrorText, NativeDisplayPath(target));
    // Posted so that the field opens again after the old one is gone. Called directly,
    // OpenRename() would make a new field that the reset posted above would then destroy.
    PostCommand(kRename);
    return;
  }
  const std::string oldInfo = folder + parts.name + ".inf";
  // The description and the stored preview are found by the item's name, so they move along with
  // it. They may replace leftovers under the new name, and a failure here does not undo the
  // rename.
  if (files->Exists(oldInfo)) MoveNative(oldInfo, folder + title + ".inf", true, nullptr);
  const std::string oldPreview = GetPreviewFilePath(full);
  if (!oldPreview.empty() && files->Exists(oldPreview))
    MoveNative(oldPreview, GetPreviewFilePath(target), true, nullptr);
  // The new path is set before the scan, so that Rebuild() can find the renamed item and select it
  // again.
  browser_.SetCurrentItem(target);
  browser_.Rescan(true);
}

}  // namespace caldrix
