/*
 * Keeps the patio page in step with the selected patios: it writes one edit mode at a time into
 * them and disables rows whose values do not apply. ToggleEditPoints and ToggleBorderEdit each end
 * the other mode before starting their own. UpdateControls works the mode out afresh, so
 * OnControlNotify calls it after a border toggle; other notifications go straight to ShapePropDlg.
 */
#include "hardscape/patiopage.h"

#include "hardscape/patio.h"
#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "scene/scene.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr int32_t kPatioSelectTool = 5;

}  // namespace

PatioPropDlg::PatioPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Patio::kSurfaceMaterialRow, Patio::kBaseMaterialRow,
                   Patio::kEditPointsRow, Patio::kShapeOptionsRow, -1) {}

PatioPropDlg::PatioPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Patio::kSurfaceMaterialRow, Patio::kBaseMaterialRow,
                   Patio::kEditPointsRow, Patio::kShapeOptionsRow, -1) {}

void PatioPropDlg::SetEditMode(int32_t mode) {
  for (Object* object : selection())
    if (auto* patio = dynamic_cast<Patio*>(object)) patio->editMode = mode;
}

void PatioPropDlg::ToggleEditPoints() {
  auto* border = dynamic_cast<UIToggle*>(FindControl(Patio::kEditBorderRow));
  // Border editing ends first, because it would otherwise keep its tool and its toggle down while
  // points are edited.
  if (border && border->state() == 1) ToggleBorderEdit();
  ShapePropDlg::ToggleEditPoints();
  const PanelHost* host = GetPanelHost();
  // Asked after the base toggle, so the mode follows the state the host really ended in.
  SetEditMode(host && host->IsPointEditing() ? Patio::kEditPoints : 0);
}

void PatioPropDlg::ToggleBorderEdit() {
  if (isTemplate) return;
  const PanelHost* host = GetPanelHost();
  // Calls the base version, since this class's override would call back here while the border
  // toggle is down.
  if (host && host->IsPointEditing()) ShapePropDlg::ToggleEditPoints();
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(Patio::kEditBorderRow));
  if (!toggle) return;
  const bool on = toggle->state() != 1;
  toggle->SetState(on ? 1 : 0);
  SetEditMode(on ? Patio::kEditBorder : 0);
  SetViewTool(on ? kBorderEdgeTool : kPatioSelectTool);
}

void PatioPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  const int32_t mode =
      isTemplate ? 0
                 : SlabPageEditMode(selection(), GetPanelHost(), Patio::TypeId, kBorderEdgeTool);
  SetEditMode(mode);
  EnableControls(!IsTicked(Patio::kConformRow), Patio::kElevationRow, Patio::kElevationRow);
  if (auto* border = dynamic_cast<UIToggle*>(FindControl(Patio::kEditBorderRow))) {
    border->Enable(!isTemplate);
    border->SetState(mode == Patio::kEditBorder ? 1 : 0);
  }
  bool noBorder = false;
  bool plainBorder = false;
  for (Object* object : selection()) {
    if (auto* patio = dynamic_cast<Patio*>(object)) {
      noBorder |= patio->copingType == Patio::kCopingNone;
      plainBorder |=
          patio->copingType == Patio::kCopingNone || patio->copingType == Patio::kCopingSeamless;
    }
  }
  // One patio without a fitting coping is enough to disable the rows for the whole selection.
  EnableControls(!plainBorder, Patio::kBorderMaterialRow, Patio::kDividerRow - 1);
  EnableControls(!noBorder, Patio::kDividerRow, Patio::kEditBorderRow);
  EnableControls(!plainBorder, Patio::kCopingLengthRow, Patio::kCopingLengthRow);
  // Comes after the ranges above so that the coping type stays open to change whatever they cover.
  EnableControls(true, Patio::kCopingTypeRow, Patio::kCopingTypeRow);
  // A patio with no coping has no border to edit, so the mode, tool and toggle are all put back.
  if (noBorder && mode == Patio::kEditBorder) {
    SetEditMode(0);
    SetViewTool(kPatioSelectTool);
    if (auto* border = dynamic_cast<UIToggle*>(FindControl(Patio::kEditBorderRow)))
      border->SetState(0);
  }
  EnableControls(!IsTicked(Patio::kDefaultBaseRow), Patio::kBaseMaterialRow,
                 Patio::kBaseMaterialRow + 9);
}

void PatioPropDlg::OnControlNotify(int32_t id) {
  if (id == Patio::kEditBorderRow) {
    ToggleBorderEdit();
    UpdateControls();
    return;
  }
  ShapePropDlg::OnControlNotify(id);
}

}  // namespace caldrix
