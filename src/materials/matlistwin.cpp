/*
 * Shows the materials list as a table, prints it with the same drawing code, and edits
 * descriptions and unit prices in place. Layout turns a resolution and a width into fonts, column
 * positions and row heights that measuring, drawing and scrolling share, so it has to run before
 * them and again after printing. Hovering is settled while painting: a mouse move stores the
 * point, the next paint finds the cell under it, and a click opens the editor on that cell. Item
 * pointers refer into the caller's list, so Refresh must follow when the list is rebuilt.
 */
#include "materials/matlistwin.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "persist/appservices.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "platform/scrollbar.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

constexpr uint32_t kQuantityTitle = 6113;
constexpr uint32_t kUnitPriceTitle = 6116;
constexpr uint32_t kCostTitle = 6070;
constexpr uint32_t kSubtotalTitle = 6114;
constexpr uint32_t kProjectTotalTitle = 6112;
constexpr uint32_t kEstimateText = 9331;
constexpr uint32_t kPageText = 6120;
constexpr int kEditId = 1030;
// Price differences below this do not mark the list as modified, so rounding in the text of an
// untouched price does not count as an edit.
constexpr double kSamePrice = 0.00001;
constexpr int kScrollBarWidth = 17;

constexpr platform::Color kBlack{0, 0, 0};
constexpr platform::Color kWhite{255, 255, 255};
constexpr platform::Color kHeaderColor{192, 220, 255};
constexpr platform::Color kFooterColor{220, 220, 220};
constexpr platform::Color kTotalColor{255, 255, 192};

platform::Font PointFont(const char* face, int points, int dpi, int weight, bool italic) {
  platform::FontDesc desc;
  desc.face = face;
  // A point is 1/72 inch: 12 points give 16 pixels at 96 dpi and 100 at 600 dpi.
  desc.pixelHeight = std::max(1, static_cast<int>(std::lround(points * dpi / 72.0)));
  desc.weight = weight;
  desc.italic = italic;
  return platform::Font(desc);
}

int TextWidth(std::string_view text, const platform::Font& font) {
  return platform::MeasureText(text, font, platform::kTextSingleLine).width;
}

std::string CurrencyText(double value) { return FormatLocaleNumber(value, true); }

// The note as one paragraph: its line breaks were meant for a narrower page.
std::string EstimateNote() {
  std::string note = GetResString(kEstimateText);
  std::replace(note.begin(), note.end(), '\n', ' ');
  return note;
}

}  // namespace

MatListWin::MatListWin(platform::Wnd& owner, MaterialList& list, const platform::Rect& rect)
    : list_(list), scrollBar_(std::make_unique<platform::ScrollBar>()) {
  if (!Create(&owner, rect, kDoubleClicks | kTabStop)) ReportFatalError("Error creating MatListWin");
  // The size given here is only a start; the OnSize call below puts the bar in place and runs the
  // first layout.
  scrollBar_->Create(this, {0, 0, 1, 1}, 0, 0, true);
  scrollBar_->Show(true);
  Show(true);
  OnSize(rect.Width(), rect.Height());
}

MatListWin::~MatListWin() {
  if (editor_) {
    // With editor_ emptied first, an OnRenameEnd that comes out of EndEdit returns at once and
    // leaves the list alone.
    std::unique_ptr<InPlaceEdit> editor = std::move(editor_);
    editor->EndEdit(true);
  }
}

void MatListWin::Layout(int dpi, int width) {
  titleFont_ = PointFont("Arial", 12, dpi, 500, false);
  rowFont_ = PointFont("Segoe UI", 8, dpi, 400, false);
  noteFont_ = PointFont("Arial", 8, dpi, 400, true);
  titleHeight_ = titleFont_.Height();
  rowFontHeight_ = rowFont_.Height();
  noteHeight_ = noteFont_.Height();
  inset_ = TextWidth("-", titleFont_);
  // Column widths come from sample texts or the column title, whichever is wider, in the larger
  // title font.
  quantityWidth_ = std::max(TextWidth("-88888-SQ-FT-", titleFont_),
                            TextWidth(GetResString(kQuantityTitle), titleFont_));
  priceWidth_ = std::max(TextWidth("-$9,999,999.00-", titleFont_),
                         TextWidth(GetResString(kUnitPriceTitle), titleFont_));
  totalWidth_ = std::max(priceWidth_, TextWidth(GetResString(kCostTitle), titleFont_));
  width_ = width;
  // Columns are placed from the right edge and the description takes what is left. With a width of
  // 1000 and columns of 120, 120 and 110, the lines fall at 880, 760 and 650.
  totalX_ = width - totalWidth_;
  priceX_ = totalX_ - priceWidth_;
  quantityX_ = priceX_ - quantityWidth_;
  // Low title fonts get a fixed spacing of 2; from 24 on it grows with the font, so a height of
  // 100 gives 12.
  spacing_ = titleHeight_ < 24 ? 2 : titleHeight_ / 8;
  bandHeight_ = titleHeight_ + 2 * spacing_;
  rowHeight_ = rowFontHeight_ + 2 * spacing_;
  gap_ = titleHeight_ / 2;
}

// Must add up to exactly what DrawList advances by when it runs to the end, since scrolling and
// the end of printing depend on it. With a note height of 10, bands of 20, rows of 14 and a gap of
// 8, one group of three items makes 58 + 90 = 148.
int MatListWin::GetTotalHeight() const {
  int height = 3 * noteHeight_ + bandHeight_ + gap_;
  for (const MaterialListGroup& group : list_.groups)
    height += 2 * bandHeight_ + static_cast<int>(group.items.size()) * rowHeight_ + gap_;
  return height;
}

void MatListWin::DrawBand(platform::Canvas& canvas, int y, platform::Color color, bool columns) {
  const platform::Rect band{0, y, width_, y + bandHeight_};
  canvas.FillRect(band, color);
  canvas.FrameRect(band, kBlack);
  canvas.SetPen(kBlack);
  // Subtotal and total bands keep only the line before the cost, because their title runs across
  // the other columns.
  if (columns) {
    canvas.Line({quantityX_, y}, {quantityX_, y + bandHeight_});
    canvas.Line({priceX_, y}, {priceX_, y + bandHeight_});
  }
  canvas.Line({totalX_, y}, {totalX_, y + bandHeight_});
}

void MatListWin::TestHover(const platform::Rect& cell, MaterialListItem& item, Cell kind) {
  if (!mouse_ || !cell.Contains(*mouse_)) return;
  hoverItem_ = &item;
  hoverCell_ = kind;
  // The cell and mouse_ are in list coordinates, while the editor needs window coordinates.
  // Scrolled by 100, a cell at 124 to 138 is kept as 24 to 38.
  hoverRect_ = cell.Offset(0, -scrollPos_);
}

void MatListWin::DrawRow(platform::Canvas& canvas, int y, MaterialListItem& item) {
  const platform::Rect row{0, y, width_, y + rowHeight_};
  canvas.FillRect(row, kWhite);
  canvas.FrameRect(row, kBlack);
  canvas.SetPen(kBlack);
  for (int x : {quantityX_, priceX_, totalX_}) canvas.Line({x, y}, {x, y + rowHeight_});
  const unsigned line = platform::kTextSingleLine | platform::kTextNoPrefix;
  canvas.DrawText(item.ShownDescription(),
                  {spacing_, y + spacing_, quantityX_ - spacing_, y + rowHeight_}, rowFont_, kBlack,
                  line);
  canvas.DrawText(FormatQuantity(item.unitKind, item.quantity),
                  {quantityX_, y + spacing_, priceX_, y + rowHeight_}, rowFont_, kBlack,
                  line | platform::kTextCenter);
  canvas.DrawText(CurrencyText(item.unitPrice), {priceX_, y + spacing_, totalX_ - inset_, y + rowHeight_},
                  rowFont_, kBlack, line | platform::kTextRight);
  canvas.DrawText(CurrencyText(item.total), {totalX_, y + spacing_, width_ - inset_, y + rowHeight_},
                  rowFont_, kBlack, line | platform::kTextRight);
  const platform::Rect description{0, y, quantityX_, y + rowHeight_};
  const platform::Rect price{priceX_, y, totalX_, y + rowHeight_};
  // Tested before the frame is drawn, so the frame appears in the same paint that finds the cell.
  TestHover(description, item, Cell::kDescription);
  TestHover(price, item, Cell::kPrice);
  if (hoverItem_ == &item) {
    const platform::Rect cell = hoverCell_ == Cell::kPrice ? price : description;
    canvas.FrameRect({cell.left + 1, cell.top + 1, cell.right, cell.bottom}, kBlack);
  }
}

// Draws from the top of the list and leaves `y` behind the last part drawn. When it stops early,
// that `y` is where the next printed page takes up the list.
void MatListWin::DrawList(platform::Canvas& canvas, int& y, int bottom) {
  const unsigned line = platform::kTextSingleLine | platform::kTextNoPrefix;
  // Stops while two bands' height is still free, so a row or band is not begun at the very edge of
  // the page.
  const auto room = [&] { return y + 2 * bandHeight_ < bottom; };
  for (MaterialListGroup& group : list_.groups) {
    DrawBand(canvas, y, kHeaderColor, true);
    canvas.DrawText(group.name, {inset_, y + spacing_, quantityX_, y + bandHeight_}, titleFont_,
                    kBlack, line);
    canvas.DrawText(GetResString(kQuantityTitle), {quantityX_, y, priceX_, y + rowHeight_},
                    rowFont_, kBlack, line | platform::kTextCenter);
    canvas.DrawText(GetResString(kUnitPriceTitle), {priceX_, y, totalX_ - inset_, y + rowHeight_},
                    rowFont_, kBlack, line | platform::kTextCenter);
    canvas.DrawText(GetResString(kCostTitle), {totalX_, y, width_ - inset_, y + rowHeight_},
                    rowFont_, kBlack, line | platform::kTextCenter);
    y += bandHeight_;
    if (!room()) return;
    for (MaterialListItem& item : group.items) {
      DrawRow(canvas, y, item);
      y += rowHeight_;
      if (!room()) return;
    }
    DrawBand(canvas, y, kFooterColor, false);
    canvas.DrawText(GetResString(kSubtotalTitle), {inset_, y + spacing_, totalX_, y + bandHeight_},
                    titleFont_, kBlack, line);
    canvas.DrawText(CurrencyText(group.subtotal), {totalX_, y + spacing_, width_ - inset_, y + bandHeight_},
                    titleFont_, kBlack, line | platform::kTextRight);
    y += bandHeight_;
    if (!room()) return;
    // The gap is added after the check, so a page that ends on a subtotal leaves the gap to the
    // next page.
    y += gap_;
  }
  DrawBand(canvas, y, kTotalColor, false);
  canvas.DrawText(GetResString(kProjectTotalTitle), {inset_, y + spacing_, totalX_, y + bandHeight_},
                  titleFont_, kBlack, line);
  canvas.DrawText(CurrencyText(list_.total), {totalX_, y + spacing_, width_ - inset_, y + bandHeight_},
                  titleFont_, kBlack, line | platform::kTextRight);
  y += bandHeight_;
  canvas.DrawText(EstimateNote(), {0, y + 2 * spacing_, width_, y + 2 * spacing_ + 3 * noteHeight_},
                  noteFont_, kBlack, platform::kTextWordBreak | platform::kTextNoPrefix);
  y += 3 * noteHeight_ + gap_;
}

platform::PrintJob::Status MatListWin::PrintList(platform::PrintJob& job,
                                                 const std::string& documentName,
                                                 platform::FileStatus* fileStatus) {
  using Status = platform::PrintJob::Status;
  // A refused job returns before Layout, so the window's own measures are still valid.
  if (!job.Begin(documentName)) return Status::kRefused;
  const int width = job.PageWidth();
  const int height = job.PageHeight();
  const int dpi = std::max(1, job.Page().dotsPerInchY);
  Layout(dpi, width);
  const int totalHeight = GetTotalHeight();
  const platform::Font headerFont = PointFont("Arial", 10, dpi, 700, false);
  const int headerText = headerFont.Height();
  // The header takes two and a half text lines: with a text height of 20 the rule lies at 30 and
  // the list starts at 50.
  const int headerHeight = headerText * 5 / 2;
  // The window's hover must not show on paper.
  const std::optional<platform::Point> mouse = std::exchange(mouse_, std::nullopt);
  int printed = 0;
  Status status = Status::kOk;
  for (int page = 1;; ++page) {
    if (page > 1 && !job.NewPage()) {
      status = Status::kRefused;
      break;
    }
    platform::Image sheet(width, height);
    sheet.Fill(kWhite);
    {
      platform::Canvas canvas(sheet);
      const unsigned line = platform::kTextSingleLine | platform::kTextNoPrefix;
      canvas.DrawText(documentName, {0, 0, width, headerText}, headerFont, kBlack, line);
      canvas.DrawText(GetResString(kPageText) + std::to_string(page),
                      {0, 0, width - inset_, headerText}, headerFont, kBlack,
                      line | platform::kTextRight);
      canvas.FillRect({0, headerText * 3 / 2, width, headerText * 3 / 2 + std::max(1, dpi / 150)},
                      kBlack);
      // The list is drawn from its top on each page, so parts already printed would run through
      // the header without this. It is set before the transform, while coordinates are still those
      // of the page.
      canvas.ExcludeClip({0, 0, width, headerHeight});
      // Brings list position `printed` to just under the header: with a header of 50 and 900
      // printed, the shift is -850.
      canvas.SetTransform(1, 0, 0, 1, 0, headerHeight - printed);
      int y = 0;
      // The page's lower edge in list coordinates: a page height of 1000 with the same numbers
      // gives 1850.
      DrawList(canvas, y, height - headerHeight + printed);
      // A page too low to get past what is already printed ends the job; otherwise the loop would
      // go on adding the same page.
      printed = y > printed ? y : totalHeight;
    }
    job.DrawImage(sheet, {0, 0, width, height});
    if (printed >= totalHeight) break;
  }
  mouse_ = mouse;
  // Fonts and columns are still those of the paper, so the screen layout is restored before either
  // way out.
  Refresh();
  if (status != Status::kOk) {
    job.Abort();
    return status;
  }
  return job.End(fileStatus);
}

int MatListWin::ClientWidth() const {
  // The bar's width scales with the screen: 17 pixels at 96 dpi, 25 at 144. OnSize places the bar
  // by the same formula, and the two must agree.
  return std::max(1, ClientRect().Width() - platform::ScreenDpi() * kScrollBarWidth / 96);
}

void MatListWin::Refresh() {
  // The order matters: the scroll range is computed from the heights that Layout sets. The hover
  // goes too, as its item may belong to a list since replaced.
  Layout(platform::ScreenDpi(), ClientWidth());
  UpdateScrollBar();
  ClearHover();
  Invalidate();
}

void MatListWin::UpdateScrollBar() {
  const int total = GetTotalHeight();
  const int page = ClientRect().Height();
  // The bar's range is that of the top of the part shown.
  const int maximum = std::max(0, total - page);
  scrollBar_->SetRange(0, maximum);
  scrollBar_->SetPage(page);
  // A list that became shorter pulls the position back: a total of 1000 on a page of 300 allows at
  // most 700.
  scrollPos_ = std::clamp(scrollPos_, 0, maximum);
  scrollBar_->SetPos(scrollPos_);
}

void MatListWin::OnSize(int width, int height) {
  const int bar = platform::ScreenDpi() * kScrollBarWidth / 96;
  scrollBar_->Move({width - bar, 0, width, height});
  scrollPos_ = 0;
  Refresh();
}

void MatListWin::ScrollTo(int position) {
  const int maximum = std::max(0, GetTotalHeight() - ClientRect().Height());
  position = std::clamp(position, 0, maximum);
  // Also ends here when a step at either end is clamped to the current position, which saves a
  // repaint.
  if (position == scrollPos_) return;
  scrollPos_ = position;
  scrollBar_->SetPos(position);
  Invalidate();
}

void MatListWin::OnScroll(const platform::ScrollEvent& event) {
  const int page = ClientRect().Height();
  switch (event.code) {
    case platform::ScrollBar::kLineUp:
      return ScrollTo(scrollPos_ - rowHeight_);
    case platform::ScrollBar::kLineDown:
      return ScrollTo(scrollPos_ + rowHeight_);
    case platform::ScrollBar::kPageUp:
      return ScrollTo(scrollPos_ - page);
    case platform::ScrollBar::kPageDown:
      return ScrollTo(scrollPos_ + page);
    case platform::ScrollBar::kThumbTrack:
    case platform::ScrollBar::kThumbPosition:
      return ScrollTo(event.position);
    default:
      return;
  }
}

bool MatListWin::OnWheel(const platform::WheelEvent& event) {
  // Three rows per notch, with positive notches moving towards the top.
  ScrollTo(scrollPos_ - event.notches * 3 * rowHeight_);
  return true;
}

void MatListWin::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  // The table is drawn into a picture and copied in one step, so it is not seen half drawn.
  platform::Image picture(std::max(1, client.Width()), std::max(1, client.Height()));
  picture.Fill(kWhite);
  {
    platform::Canvas memory(picture);
    memory.SetTransform(1, 0, 0, 1, 0, -scrollPos_);
    // The hover is cleared and found again by DrawRow, so it matches what this paint shows at the
    // current scroll position.
    hoverItem_ = nullptr;
    hoverCell_ = Cell::kNone;
    int y = 0;
    // No page end on screen. Half the largest int leaves room for the sum in DrawList's check,
    // which the full value would overflow.
    DrawList(memory, y, std::numeric_limits<int>::max() / 2);
  }
  canvas.DrawImage(picture, {0, 0});
}

void MatListWin::ClearHover() {
  mouse_.reset();
  hoverItem_ = nullptr;
  hoverCell_ = Cell::kNone;
  hoverRect_ = {};
}

void MatListWin::OnMouse(const platform::MouseEvent& event) {
  if (event.action == platform::MouseAction::kMove) {
    // While an edit is open the hover stays on the edited cell, because the click test below uses
    // its rectangle.
    if (editor_) return;
    // Kept in list coordinates, as DrawList works in them: a point at 30 in a list scrolled by 100
    // is stored as 130.
    mouse_ = platform::Point{event.point.x, event.point.y + scrollPos_};
    Invalidate();
    return;
  }
  if (event.action != platform::MouseAction::kDown &&
      event.action != platform::MouseAction::kDoubleClick)
    return;
  if (event.button != platform::MouseButton::kLeft) return;
  // The edit lies two pixels inside hoverRect_, so its client rectangle is shifted by the same
  // amount for the test.
  if (editor_) {
    // A click beside the edit takes the focus, which ends it.
    if (!editor_->ClientRect().Offset(hoverRect_.left + 2, hoverRect_.top + 2).Contains(event.point))
      SetFocus();
    return;
  }
  // The cell is the one found by the last paint, not worked out from this event's point.
  if (!hoverItem_ || hoverCell_ == Cell::kNone) {
    SetFocus();
    return;
  }
  const platform::Rect box{hoverRect_.left + 2, hoverRect_.top + 2, hoverRect_.right - 2,
                           hoverRect_.bottom - 2};
  // Copied from the hover fields, which the next paint resets while the edit is still open.
  editItem_ = hoverItem_;
  editCell_ = hoverCell_;
  const bool price = editCell_ == Cell::kPrice;
  const std::string text =
      price ? FormatLocaleNumber(editItem_->unitPrice, false) : editItem_->customDescription;
  editor_ = std::make_unique<InPlaceEdit>();
  if (!editor_->Create(this, this, box, kEditId, text,
                       price ? InPlaceEdit::kNumber : InPlaceEdit::kAnyText)) {
    // A leftover editor_ would make OnMouse ignore later moves and treat clicks as meant for an
    // edit.
    editor_.reset();
    editItem_ = nullptr;
  }
}

void MatListWin::OnRenameEnd(int /*id*/, const std::string& text, bool changed) {
  if (!editor_) return;
  // Moving the editor out keeps it alive until this method returns and makes a repeated call stop
  // at the check above.
  std::unique_ptr<InPlaceEdit> editor = std::move(editor_);
  MaterialListItem* item = std::exchange(editItem_, nullptr);
  if (changed && item) {
    if (editCell_ == Cell::kDescription) {
      // Clearing the text puts the item's key back as its description instead of leaving the row
      // blank.
      const std::string description = text.empty() ? item->key : text;
      if (description != item->customDescription) list_.modified = true;
      item->customDescription = description;
    } else {
      const double price = ParseLocaleNumber(text);
      // Going from 12.5 to 12.500001 stores the new value but does not set the flag. The flag is
      // only set here, never cleared, so earlier edits still count.
      if (std::fabs(price - item->unitPrice) >= kSamePrice) list_.modified = true;
      item->unitPrice = price;
      // Row totals, subtotals and the project total are drawn from stored values, so a new price
      // shows in them only after this.
      list_.ComputeTotals();
    }
  }
  editCell_ = Cell::kNone;
  ClearHover();
  Invalidate();
}

}  // namespace caldrix
