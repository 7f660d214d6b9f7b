/*
 * Runs the property page of selected pool deckings: it switches between point and coping editing,
 * starts the measurement and enables the rows that fit the settings. A click on the coping or
 * calculate row is handled here and any other goes to the base page. The edit mode is kept in each
 * decking, while the toggles, the panel host and the view tool have to agree with it;
 * UpdateControls brings them back in line.
 */
#include "pools/pooldeckingpage.h"

#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "pools/pooldecking.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {

PoolDeckingPropDlg::PoolDeckingPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, PoolDecking::kSurfaceBase, PoolDecking::kBaseMaterialRow,
                   PoolDecking::kEditPointsRow, PoolDecking::kShapeOptionsRow, -1) {}

PoolDeckingPropDlg::PoolDeckingPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, PoolDecking::kSurfaceBase, PoolDecking::kBaseMaterialRow,
                   PoolDecking::kEditPointsRow, PoolDecking::kShapeOptionsRow, -1) {}

void PoolDeckingPropDlg::SetEditMode(int32_t mode) {
  for (Object* object : selection()) {
    auto* decking = dynamic_cast<PoolDecking*>(object);
    // Deckings already in the mode are skipped. UpdateControls calls this each time, and without
    // the test every refresh would wipe a measurement just made.
    if (!decking || decking->editMode == mode) continue;
    decking->editMode = mode;
    decking->ClearMeasurement();
  }
}

void PoolDeckingPropDlg::ToggleEditPoints() {
  SetViewTool(kMoveTool);
  // Point and coping editing exclude each other, so the coping toggle goes off first.
  if (auto* coping = dynamic_cast<UIToggle*>(FindControl(PoolDecking::kEditCopingRow)))
    coping->SetState(0);
  ShapePropDlg::ToggleEditPoints();
  const PanelHost* host = GetPanelHost();
  // Read after the base call, which switches point editing, so the mode follows the new state.
  SetEditMode(host && host->IsPointEditing() ? PoolDecking::kEditPoints : 0);
}

void PoolDeckingPropDlg::OnEditCoping() {
  if (isTemplate) return;
  const PanelHost* host = GetPanelHost();
  // The base version is called on purpose: the override would also clear the coping toggle, whose
  // state is read next.
  if (host && host->IsPointEditing()) ShapePropDlg::ToggleEditPoints();
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(PoolDecking::kEditCopingRow));
  if (!toggle || !toggle->IsEnabled()) return;
  const bool on = toggle->state() != 1;
  toggle->SetState(on ? 1 : 0);
  SetEditMode(on ? PoolDecking::kEditCoping : 0);
  SetViewTool(on ? kCopingEdgeTool : kMoveTool);
}

void PoolDeckingPropDlg::OnCalculate() {
  // The result belongs to a single decking, so nothing happens with several selected.
  if (selection().size() != 1) return;
  auto* decking = dynamic_cast<PoolDecking*>(selection().front());
  if (!decking) return;
  decking->BuildMeshes(true);
  // The rows must take the new area and perimeters before the controls are refreshed.
  MergeProps();
  RefreshControls();
  Layout();
}

void PoolDeckingPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  const int32_t mode = isTemplate ? 0
                                  : SlabPageEditMode(selection(), GetPanelHost(),
                                                     PoolDecking::TypeId, kCopingEdgeTool);
  SetEditMode(mode);
  if (auto* coping = dynamic_cast<UIToggle*>(FindControl(PoolDecking::kEditCopingRow))) {
    coping->Enable(!isTemplate);
    coping->SetState(mode == PoolDecking::kEditCoping ? 1 : 0);
  }
  bool none = false;
  bool seamless = false;
  for (Object* object : selection()) {
    if (auto* decking = dynamic_cast<PoolDecking*>(object)) {
      // One decking with None or Seamless is enough to restrict the rows for the whole selection.
      none |= decking->copingType == PoolDecking::kCopingNone;
      seamless |= decking->copingType == PoolDecking::kCopingSeamless;
    }
  }
  if (!isTemplate) {
    EnableControls(!none && !seamless, PoolDecking::kCopingBase,
                   PoolDecking::kCopingDividerRow - 1);
    // Covers rows 82 to 87, including the length and type rows that the next calls set again, so
    // the order matters.
    EnableControls(!none, PoolDecking::kCopingDividerRow, PoolDecking::kEditCopingRow);
    EnableControls(!none && !seamless, PoolDecking::kCopingLengthRow,
                   PoolDecking::kCopingLengthRow);
    // The type row stays usable even with None; otherwise the coping could not be turned on again.
    EnableControls(true, PoolDecking::kCopingTypeRow, PoolDecking::kCopingTypeRow);
  }
  // Without coping there are no edges to choose, so coping editing ends.
  if (none && mode == PoolDecking::kEditCoping) {
    SetEditMode(0);
    SetViewTool(kMoveTool);
    if (auto* coping = dynamic_cast<UIToggle*>(FindControl(PoolDecking::kEditCopingRow)))
      coping->SetState(0);
    if (auto* points = dynamic_cast<UIToggle*>(FindControl(PoolDecking::kEditPointsRow)))
      points->SetState(0);
  }
  const bool tile = IsTicked(PoolDecking::kAddTileRow);
  EnableControls(tile, PoolDecking::kTileBase, PoolDecking::kTileSizeRow);
  // Asked only while tiles are on; otherwise an unticked SingleTile would enable row 91 inside the
  // disabled group.
  if (tile)
    EnableControls(!IsTicked(PoolDecking::kSingleTileRow), PoolDecking::kTileBase + 1,
                   PoolDecking::kTileBase + 1);
  EnableControls(!IsTicked(PoolDecking::kDefaultBaseRow), PoolDecking::kBaseMaterialRow,
                 PoolDecking::kBaseMaterialRow + 9);
}

void PoolDeckingPropDlg::OnControlNotify(int32_t id) {
  if (id == PoolDecking::kEditCopingRow) {
    OnEditCoping();
    // Brings the toggle and rows in line with the mode just chosen.
    UpdateControls();
    return;
  }
  if (id == PoolDecking::kCalculateRow) {
    OnCalculate();
    return;
  }
  ShapePropDlg::OnControlNotify(id);
}

}  // namespace caldrix
