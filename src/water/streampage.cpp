/*
 * Runs the page's switch into and out of flow-path editing. A notice from the flow row goes to
 * ToggleFlowEditing, which ends the rival editing modes, flips the toggle together with the
 * scene's sub-object mode and sets the border mode; UpdateControls then sets the rows from that
 * border mode.
 */
#include "water/streampage.h"

#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "scene/scene.h"
#include "water/stream.h"

namespace caldrix {

StreamPropDlg::StreamPropDlg(const std::vector<Object*>& selection)
    : RockEdgePropDlg(selection, Stream::kRockRows) {}

StreamPropDlg::StreamPropDlg(std::vector<Prop>* props, int32_t typeId)
    : RockEdgePropDlg(props, typeId, Stream::kRockRows) {}

void StreamPropDlg::ToggleFlowEditing() {
  if (isTemplate) return;
  // Flow-path editing takes over from rock editing and from the outline's point editing.
  if (auto* rocks = dynamic_cast<UIToggle*>(FindControl(Stream::kRockRows.editBorder));
      rocks && rocks->state() == 1)
    rocks->SetState(0);
  if (auto* points = dynamic_cast<UIToggle*>(FindControl(Region::kEditPointsProp));
      points && points->state() == 1)
    RegionPropDlg::ToggleEditPoints();
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(Stream::kEditFlowRow));
  const PanelHost* host = GetPanelHost();
  Scene* scene = host ? host->GetScene() : nullptr;
  // A toggle with a negative state is left alone, and so is the scene.
  if (toggle && toggle->state() >= 0 && scene) {
    const bool on = toggle->state() == 0;
    toggle->SetState(on ? 1 : 0);
    scene->SetSubObjectMode(on);
  }
  // Read back from the scene and not from the toggle, so without a scene the page ends in
  // kEditNone.
  const bool flow = scene && scene->SubObjectMode();
  SetBorderMode(flow ? Stream::kEditFlowPath : Region::kEditNone);
  // The point tools work through the select tool.
  SelectTool(kSelectTool);
}

void StreamPropDlg::OnEditModeLeft() {
  // Only the toggle is reset here; the scene's mode is not touched.
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(Stream::kEditFlowRow)))
    toggle->SetState(0);
}

void StreamPropDlg::UpdateControls() {
  // Runs first, so that the settings below have the last word.
  RockEdgePropDlg::UpdateControls();
  const bool flow = GetBorderMode() == Stream::kEditFlowPath;
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(Stream::kEditFlowRow))) {
    toggle->Enable(!isTemplate);
    toggle->SetState(flow ? 1 : 0);
  }
  if (UIControl* types = FindControl(Stream::kFlowPointTypeRow)) types->Enable(flow);
}

void StreamPropDlg::OnControlNotify(int32_t id) {
  if (id == Stream::kEditFlowRow) {
    ToggleFlowEditing();
    UpdateControls();
    return;
  }
  RockEdgePropDlg::OnControlNotify(id);
}

}  // namespace caldrix
