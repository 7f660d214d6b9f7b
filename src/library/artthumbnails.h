#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/wnd.h"
#include "ui/inplaceedit.h"

namespace caldrix {

class ArtBrowser;
class LongWork;
class PreviewBitmap;
class SmallToolTip;
namespace platform {
class ScrollBar;
}

// The scrolling grid of the library browser: the current category's items as square
// previews with their names below, in the natural order of the names. A click makes an item
// current, a double click chooses it, the keys move the choice, and the context menu
// deletes, renames and (un)favourites the user's own items. Previews come from the preview
// cache a few at a time from a 20 ms timer (visible cells first, at most 50 ms a tick), so
// the grid opens at once and fills while the user looks. UI thread only.
class ArtThumbnails : public platform::Wnd, public InPlaceEditOwner {
 public:
  static constexpr int kTimerId = 1;
  static constexpr int kTimerMs = 20;
  static constexpr int kLoadBudgetMs = 50;
  static constexpr int kEditPicture = 100;
  static constexpr int kAddFavorite = 101;
  static constexpr int kDelete = 102;
  static constexpr int kRename = 103;
  static constexpr int kRemoveFavorite = 104;
  static constexpr int kRenameEditId = 1000;

  explicit ArtThumbnails(ArtBrowser& browser);
  ~ArtThumbnails() override;

  void Rebuild();
  void ReloadCellSize();
  void UpdateScrollBar();
  // The item under a client point, or -1; `cell` receives its rectangle as drawn.
  int HitTest(platform::Point point, platform::Rect* cell = nullptr) const;
  // Loads missing previews, visible ones first, until the time budget is spent (with
  // `visibleOnly`, the visible ones alone); true when any was loaded. With `work`, each preview
  // is a step of it, and the loading ends early once the user cancelled it.
  bool LoadPreviews(int budgetMs, bool visibleOnly = false, LongWork* work = nullptr);
  // The user cancelled the loading of previews: the items without one stay so until the grid
  // lists other items.
  bool PreviewsStopped() const { return previewsStopped_; }
  // Loads every missing preview (tests, benchmarks).
  void LoadAllPreviews();
  // The context menu's entries for an item, in menu order.
  std::vector<int> MenuCommands(int index) const;
  void RunCommand(int id);
  // Moves the selection by a key (Windows key code); false when nothing moved.
  bool MoveSelection(int vk);
  void Select(int index);

  const std::vector<std::string>& paths() const { return paths_; }
  const std::vector<std::string>& names() const { return names_; }
  int selection() const { return selection_; }
  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }
  int Columns() const;
  int PageRows() const;
  int scrollPos() const { return scrollPos_; }
  bool HasPreview(int index) const;
  int LoadedCount() const;

  // ---- InPlaceEditOwner ----------------------------------------------------------------------
  void OnRenameEnd(int id, const std::string& text, bool changed) override;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;
  void OnMouse(const platform::MouseEvent& event) override;
  bool OnWheel(const platform::WheelEvent& event) override;
  void OnKeyDown(const platform::KeyEvent& event) override;
  void OnTimer(int id) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  bool LoadPreview(int index);
  int TotalRows() const;
  int FirstRow() const;
  platform::Rect CellRect(int index) const;
  void ScrollTo(int position);
  void ShowContextMenu(int index, platform::Point client);
  void DeleteItem();
  void OpenRename();
  void RemoveFavorite();
  void UpdateTip();
  int ClientWidth() const;

  ArtBrowser& browser_;
  std::vector<std::unique_ptr<PreviewBitmap>> previews_;
  std::vector<std::string> paths_;
  std::vector<std::string> names_;
  std::vector<uint8_t> cutLabels_;
  int selection_ = -1;
  int cellWidth_ = 122;
  int cellHeight_ = 137;
  int labelHeight_ = 16;
  int scrollPos_ = 0;
  std::unique_ptr<platform::ScrollBar> scrollBar_;
  std::unique_ptr<SmallToolTip> tip_;
  std::string tipText_;
  std::unique_ptr<InPlaceEdit> renameEdit_;
  bool previewsStopped_ = false;
  // A slice of preview loading runs (its progress window pumps messages, timers among them).
  bool loadingPreviews_ = false;
};

// The order the grid shows names in: positions into `names`, sorted by their natural keys
// (trailing numbers by value, case and surrounding quotes ignored).
std::vector<int> NaturalOrder(const std::vector<std::string>& names);

}  // namespace caldrix
