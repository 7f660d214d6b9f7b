#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/font.h"
#include "platform/geometry.h"
#include "platform/printer.h"
#include "platform/wnd.h"
#include "ui/inplaceedit.h"

namespace caldrix {

class MaterialList;
struct MaterialListItem;

namespace platform {
class Canvas;
class ScrollBar;
}  // namespace platform

// The priced materials list as a scrolling table: per category a coloured header band with
// the column titles, one row per line, a subtotal band, then the project-total band and the
// note that the figures are estimates. Clicking a line's description or unit price edits it
// in place; the list is marked modified when the text or the price changed. The same drawing
// prints the table page by page. UI thread only.
class MatListWin : public platform::Wnd, public InPlaceEditOwner {
 public:
  enum class Cell { kNone, kDescription, kPrice };

  // The list (not owned) must outlive the window; it may be compiled again while shown.
  MatListWin(platform::Wnd& owner, MaterialList& list, const platform::Rect& rect);
  ~MatListWin() override;

  // Makes the fonts for `dpi` dots to the inch and the columns for a table `width` wide.
  void Layout(int dpi, int width);
  // The height of the whole table in pixels, at the last layout.
  int GetTotalHeight() const;
  // Draws the table from its first category on, from `y` (advanced as it goes); it stops at
  // the first band or row after which less than two band heights are left above `bottom`.
  void DrawList(platform::Canvas& canvas, int& y, int bottom);
  // Prints the table on `job` (begun here under `documentName`), a page header with the name
  // and the page number on every page. kRefused when the printer would not take the document
  // or a page (the job is then abandoned).
  platform::PrintJob::Status PrintList(platform::PrintJob& job, const std::string& documentName,
                                       platform::FileStatus* fileStatus = nullptr);

  // Lays the table out again for the list as it now is (after a compile) and repaints.
  void Refresh();
  // What the mouse is over, after the last paint.
  Cell hoveredCell() const { return hoverCell_; }
  InPlaceEdit* editor() const { return editor_.get(); }
  int scrollPos() const { return scrollPos_; }
  int rowHeight() const { return rowHeight_; }
  int headerHeight() const { return bandHeight_; }
  int gap() const { return gap_; }
  int noteHeight() const { return noteHeight_; }

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  void OnMouse(const platform::MouseEvent& event) override;
  bool OnWheel(const platform::WheelEvent& event) override;
  void OnRenameEnd(int id, const std::string& text, bool changed) override;

 private:
  void DrawRow(platform::Canvas& canvas, int y, MaterialListItem& item);
  void DrawBand(platform::Canvas& canvas, int y, platform::Color color, bool columns);
  void TestHover(const platform::Rect& cell, MaterialListItem& item, Cell kind);
  void ScrollTo(int position);
  void UpdateScrollBar();
  void ClearHover();
  int ClientWidth() const;

  MaterialList& list_;
  std::unique_ptr<platform::ScrollBar> scrollBar_;
  platform::Font titleFont_, rowFont_, noteFont_;
  int titleHeight_ = 0, rowFontHeight_ = 0, noteHeight_ = 0, inset_ = 0;
  int quantityX_ = 0, quantityWidth_ = 0, priceX_ = 0, priceWidth_ = 0, totalX_ = 0,
      totalWidth_ = 0, width_ = 0;
  int spacing_ = 0, bandHeight_ = 0, rowHeight_ = 0, gap_ = 0;
  int scrollPos_ = 0;
  // The mouse in table coordinates while drawing; what it was over, in window coordinates.
  std::optional<platform::Point> mouse_;
  MaterialListItem* hoverItem_ = nullptr;
  Cell hoverCell_ = Cell::kNone;
  platform::Rect hoverRect_{};
  // The line and cell being edited.
  MaterialListItem* editItem_ = nullptr;
  Cell editCell_ = Cell::kNone;
  std::unique_ptr<InPlaceEdit> editor_;
};

}  // namespace caldrix
