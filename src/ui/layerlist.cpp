#include "ui/layerlist.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/font.h"
#include "ui/dpiscale.h"
#include "ui/stripicons.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool LayerList::Create(platform::Wnd* parent, const platform::Rect& rect, int id) {
  if (!ListView::Create(parent, rect, kTabStop, id, true)) return false;
  SetFont(UIFont());
  SetRowHeight(DpiScale(20) - DpiScale(2));
  SetCellPainter([this](platform::Canvas& canvas, const platform::ListViewDraw& draw) {
    PaintCell(canvas, draw);
  });
  Show(true);
  return true;
}

void LayerList::SetColumnWidths(int name, int hide, int lock) {
  widths_[0] = name;
  widths_[1] = hide;
  widths_[2] = lock;
  for (int c = 0; c < 3 && c < ColumnCount(); ++c) SetColumnWidth(c, widths_[c]);
}

int LayerList::FindRow(int index) const {
  for (int row = 0; row < RowCount(); ++row) {
    if (RowIndex(RowData(row)) == index) return row;
  }
  return -1;
}

void LayerList::PaintCell(platform::Canvas& canvas, const platform::ListViewDraw& draw) {
  const ThemeColors& theme = GetThemeColors();
  const bool hot = (draw.data & kHoverBit) && hoverColumn_ == draw.column;
  const platform::Rect cell = draw.rect;
  if (draw.column == 0) {
    const bool highlighted = hot || (showSelection && draw.selected);
    canvas.FillRect(cell, ThemeColor(highlighted ? theme.SelTextBackColor : theme.EditBackColor));
    const platform::Rect text{cell.left + DpiScale(8), cell.top, cell.right, cell.bottom};
    canvas.DrawText(CellText(draw.row, 0), text, UIFont(),
                    ThemeColor(highlighted ? theme.SelTextColor : theme.DlgTextColor),
                    platform::kTextSingleLine | platform::kTextVCenter | platform::kTextNoPrefix |
                        platform::kTextEndEllipsis);
    return;
  }
  canvas.FillRect(cell, ThemeColor(theme.EditBackColor));
  int icon = -1;
  if (draw.column == 1) icon = (draw.data & kHiddenBit) ? hideOnIcon : hideOffIcon;
  if (draw.column == 2 && (draw.data & kLockedBit)) icon = kLockedIcon;
  if (icon != -1) {
    DrawStripIcon(canvas, cell, icon, false);
    return;
  }
  // An empty box: the layer is visible or unlocked.
  const int side = DpiScale(9);
  const platform::Rect box = platform::Rect::FromSize(
      cell.left + (cell.Width() - side) / 2, cell.top + (cell.Height() - side) / 2, side, side);
  canvas.FrameRect(box, platform::Color{0xC0, 0xC0, 0xC0, 255}, hot ? 2 : 1);
}

void LayerList::OnMouse(const platform::MouseEvent& event) {
  if (event.action == platform::MouseAction::kMove) {
    if (labelEditor) return;
    const platform::ListViewCell cell = HitTest(event.point);
    bool changedAny = hoverColumn_ != cell.column;
    hoverColumn_ = cell.column;
    for (int row = 0; row < RowCount(); ++row) {
      const int data = RowData(row);
      const int wanted = row == cell.row ? data | kHoverBit : data & ~kHoverBit;
      if (wanted == data) continue;
      SetRowData(row, wanted);
      changedAny = true;
    }
    if (changedAny) Invalidate();
    return;
  }
  const bool press = event.action == platform::MouseAction::kDoubleClick ||
                     (event.action == platform::MouseAction::kDown &&
                      (event.button == platform::MouseButton::kLeft ||
                       event.button == platform::MouseButton::kRight));
  if (!press) return;
  SetFocus();
  const platform::ListViewCell cell = HitTest(event.point);
  if (cell.row < 0) return;
  const int previous = SelectedRow();
  if (previous != cell.row) {
    SelectRow(cell.row);
    platform::ListViewCell selected{cell.row, 0};
    NotifyParent(kItemChanged, &selected);
  }
  int column = cell.column;
  if (column == 0 && !showSelection) column = 1;
  if (column == 0) {
    // After the list's own handling of the press, which would take the focus back.
    if (previous == cell.row) Post([this, row = cell.row] { StartRename(row); });
    return;
  }
  if (column == 1 || column == 2) {
    platform::ListViewCell clicked{cell.row, column};
    NotifyParent(kItemChanged, &clicked);
    Invalidate();
  }
}

void LayerList::StartRename(int row) {
  CloseEditor();
  if (row < 0 || row >= RowCount()) return;
  const platform::Rect line = RowRect(row);
  const int width = std::max(widths_[0], 25 * UIUnitX());
  labelEditor = std::make_unique<InPlaceEdit>();
  if (!labelEditor->Create(this, this, {line.left, line.top, line.left + width, line.bottom},
                           kRenameEditId, CellText(row, 0), InPlaceEdit::kAnyText)) {
    labelEditor.reset();
  }
}

void LayerList::CloseEditor() {
  if (!labelEditor) return;
  // Ending it first reports nothing more: the edit was abandoned.
  std::unique_ptr<InPlaceEdit> editor = std::move(labelEditor);
  editor->EndEdit(true);
}

void LayerList::OnRenameEnd(int /*id*/, const std::string& text, bool changed) {
  if (!labelEditor) return;
  std::unique_ptr<InPlaceEdit> editor = std::move(labelEditor);
  if (!changed) return;
  std::string name = Trimmed(text);
  NotifyParent(kRenamed, &name);
}

}  // namespace caldrix
