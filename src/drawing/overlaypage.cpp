/*
 * Runs the property panel of an overlay, for a selection or for the creation tool's settings list.
 * Control notices go to the shared shape dialog, except the resize toggle's, which switches the
 * view's tool. Either way UpdateControls then derives the enabled, shown and toggled states afresh
 * from the rows and the current tool.
 */
#include "drawing/overlaypage.h"

#include "drawing/overlay.h"
#include "drawing/resizeoverlaytool.h"
#include "materials/viewmaterial.h"
#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uitabbar.h"
#include "panels/uitoggle.h"
#include "ui/tabbar.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {

namespace {

// The view material numbers its rows from 0 within a block, so a control id is the block's base
// plus the row.
constexpr int32_t kCustomViewRow = Region::kAreaMaterialProp + ViewMaterial::kCustomViewRow;
constexpr int32_t kTabRow = Region::kAreaMaterialProp + ViewMaterial::kTabRow;
constexpr int32_t kPlanTranspRow = Region::kAreaMaterialProp + ViewMaterial::kPlanTransparencyRow;

}  // namespace

OverlayPropDlg::OverlayPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Region::kAreaMaterialProp, -1, -1, -1, -1) {}

OverlayPropDlg::OverlayPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Region::kAreaMaterialProp, -1, -1, -1, -1) {}

void OverlayPropDlg::SelectTool(int32_t index) { SetViewTool(index, 1); }

void OverlayPropDlg::OnControlNotify(int32_t id) {
  if (id != Overlay::kResizeToggleProp) {
    ShapePropDlg::OnControlNotify(id);
    UpdateControls();
    if (layoutRequested) Layout();
    return;
  }
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(Overlay::kResizeToggleProp));
  // Only state 1 counts as on: 1 returns to the select tool, while any other state, or no toggle,
  // starts resizing.
  const bool on = !(toggle && toggle->state() == 1);
  if (toggle) toggle->SetState(on ? 1 : 0);
  SelectTool(on ? ResizeOverlayTool::kToolIndex : kSelectTool);
  // Sets the toggle again from the tool the host really reports, overriding the state set above.
  UpdateControls();
}

void OverlayPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // The length follows the width while the picture keeps its proportions.
  if (isTemplate)
    EnableControls(!IsTicked(Overlay::kAspectProp), Overlay::kLengthProp, Overlay::kLengthProp);
  // The overlay's own transparency is the 3D look's; the plan look has its own row.
  const bool custom = IsTicked(kCustomViewRow);
  auto* tabs = dynamic_cast<UITabbar*>(FindControl(kTabRow));
  const bool planTab = custom && tabs && tabs->tabbar().current == 0;
  ShowControls(!planTab, Overlay::kTranspProp, Overlay::kTranspProp);
  // Without a custom plan look, the plan row copies the overlay's value: 30 percent there becomes
  // 30 here. If either row is missing, nothing is copied.
  if (isTemplate && !custom && template_) {
    const int transp = FindPropIndex(*template_, Overlay::kTranspProp);
    const int plan = FindPropIndex(*template_, kPlanTranspRow);
    if (transp >= 0 && plan >= 0)
      (*template_)[static_cast<size_t>(plan)].value =
          (*template_)[static_cast<size_t>(transp)].value;
  }
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(Overlay::kResizeToggleProp))) {
    const PanelHost* host = GetPanelHost();
    toggle->SetState(host && host->CurrentToolIndex() == ResizeOverlayTool::kToolIndex ? 1 : 0);
  }
  // The angle is the design's north while the overlay follows the compass.
  const bool compass =
      FindControl(Overlay::kUseCompassProp) != nullptr && IsTicked(Overlay::kUseCompassProp);
  // With no compass row, the angle stays editable.
  EnableControls(!compass, Overlay::kAngleProp, Overlay::kAngleProp);
}

}  // namespace caldrix
