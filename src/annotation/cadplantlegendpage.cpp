/*
 * Shows a legend's settings and keeps the controls in step with its current column.
 * RefreshControls applies broad rules first and then narrows them, so the order of its calls
 * matters. The move buttons run undoable commands that swap the current column with a neighbour,
 * while the export button acts directly. After a button the page merges the values again and
 * refreshes itself.
 */
#include "annotation/cadplantlegendpage.h"

#include <memory>

#include "annotation/cadplantlegend.h"
#include "annotation/legendexport.h"
#include "panels/uilistbox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr int32_t kPLPageMoveUpText = 9474;
constexpr int32_t kPLPageMoveDownText = 9475;

}  // namespace

CadPlantLegendPropDlg::CadPlantLegendPropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
}

CadPlantLegendPropDlg::CadPlantLegendPropDlg(std::vector<Prop>* props, int32_t typeId) {
  ConstructForProps(props, typeId);
  // Marks the page as showing tool settings: Legend() then gives null and RefreshControls stops
  // after the base part.
  isTemplate = true;
}

CadPlantLegend* CadPlantLegendPropDlg::Legend() const {
  // Column editing needs exactly one legend, since each has its own order and current column.
  if (isTemplate || selection_.size() != 1) return nullptr;
  return dynamic_cast<CadPlantLegend*>(selection_.front());
}

void CadPlantLegendPropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  if (isTemplate) return;
  CadPlantLegend* legend = Legend();
  EnableControls(legend != nullptr, CadPlantLegend::kCurColumnProp, CadPlantLegend::kMoveDownProp);
  bool symbolColumn = false;
  if (legend) {
    symbolColumn = legend->CurColumn == legend->FindColumn(kLegendSymbolColumn);
    // The column list names the slots in their current order.
    if (auto* list = dynamic_cast<UIListBox*>(FindControl(CadPlantLegend::kCurColumnProp))) {
      const auto names = legend->GetColumnNames();
      list->SetItems({names.begin(), names.end()});
      list->SetText(std::to_string(legend->CurColumn), true, false);
    }
  }
  const bool enabled = IsTicked(CadPlantLegend::kEnabledProp);
  // Narrows the range set above: an unticked column greys its details, but the column list and the
  // tick itself stay usable.
  EnableControls(enabled, CadPlantLegend::kUseBodyStyleProp, CadPlantLegend::kMoveDownProp);
  // Follows the range call, which covers both move buttons. Slot 0 cannot go up and slot 5 cannot
  // go down.
  EnableControls(enabled && legend && legend->CurColumn > 0, CadPlantLegend::kMoveUpProp,
                 CadPlantLegend::kMoveUpProp);
  EnableControls(enabled && legend && legend->CurColumn < CadPlantLegend::kColumnCount - 1,
                 CadPlantLegend::kMoveDownProp, CadPlantLegend::kMoveDownProp);
  ShowControls(!symbolColumn, CadPlantLegend::kUseBodyStyleProp,
               CadPlantLegend::kUseBodyStyleProp);
  // The font to colour rows appear only for a column that has left the body style.
  ShowControls(!symbolColumn && !IsTicked(CadPlantLegend::kUseBodyStyleProp),
               CadPlantLegend::kFontProp, CadPlantLegend::kColorProp);
  // Covers ids 33 to 38, from the title text up to the row before the header group.
  EnableControls(IsTicked(CadPlantLegend::kAddTitleProp), CadPlantLegend::kTitleTextProp,
                 CadPlantLegend::kTitleTextProp + 5);
  EnableControls(selection_.size() == 1, CadPlantLegend::kExportProp, CadPlantLegend::kExportProp);
  if (layoutRequested) Layout();
}

void CadPlantLegendPropDlg::OnButton(int32_t id) {
  CadPlantLegend* legend = Legend();
  if (legend && id == CadPlantLegend::kMoveUpProp) {
    ExecuteCommand(std::make_unique<MovePLColumnUpCmd>(*legend));
  } else if (legend && id == CadPlantLegend::kMoveDownProp) {
    ExecuteCommand(std::make_unique<MovePLColumnDownCmd>(*legend));
  } else if (legend && id == CadPlantLegend::kExportProp) {
    ExportPlantListWorkbook({legend});
  }
  // The button's own control stays: only the values and the column list's names change.
  MergeProps();
  RefreshControls();
}

MovePLColumnCmd::MovePLColumnCmd(CadPlantLegend& legend, bool up)
    : Cmd(up ? kPLPageMoveUpText : kPLPageMoveDownText, kMergeNone), legend_(legend), up_(up) {}

void MovePLColumnCmd::MoveUp() {
  const int c = legend_.CurColumn;
  // With c = 3, slots 2 and 3 trade places and slot 2 becomes current, so the selection follows
  // the moved column. MoveDown from there swaps the same pair and returns to 3.
  legend_.MoveColumn(c - 1, c, c - 1);
}

void MovePLColumnCmd::MoveDown() {
  const int c = legend_.CurColumn;
  legend_.MoveColumn(c, c + 1, c + 1);
}

void MovePLColumnCmd::Do() {
  NoteDo();
  if (up_) {
    MoveUp();
  } else {
    MoveDown();
  }
  done_ = true;
}

void MovePLColumnCmd::Undo() {
  NoteUndo();
  // The opposite move starts from the current column, so it restores the order only if that is
  // still where Do left it.
  if (up_) {
    MoveDown();
  } else {
    MoveUp();
  }
  done_ = false;
}

}  // namespace caldrix
