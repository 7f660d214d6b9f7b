/*
 * Adds direction-curve editing to the region's property page. A click on the direction toggle ends
 * the competing edit modes, switches the scene's sub-object mode and sets the border mode from it.
 * UpdateControls then derives the state of the direction controls from that mode and from the
 * custom direction checkbox, so it has to run after each change of mode.
 */
#include "hardscape/pathpage.h"

#include "hardscape/path.h"
#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "scene/scene.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {

namespace {

Scene* DesignOf(const PanelHost* host) { return host ? host->GetScene() : nullptr; }

}  // namespace

PathPropDlg::PathPropDlg(const std::vector<Object*>& selection) : RegionPropDlg(selection) {}

PathPropDlg::PathPropDlg(std::vector<Prop>* props, int32_t typeId) : RegionPropDlg(props, typeId) {}

void PathPropDlg::ToggleDirectionEdit() {
  // A template has no direction curve to edit, and UpdateControls disables the toggle for it too.
  if (isTemplate) return;
  // Direction editing takes over from border editing and from the outline's point editing.
  if (auto* border = dynamic_cast<UIToggle*>(FindControl(Region::kEditBorderProp));
      border && border->state() == 1)
    border->SetState(0);
  if (auto* points = dynamic_cast<UIToggle*>(FindControl(Region::kEditPointsProp));
      points && points->state() == 1)
    RegionPropDlg::ToggleEditPoints();
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(Path::kEditDirectionRow));
  Scene* scene = DesignOf(GetPanelHost());
  // A negative state is left as it is; otherwise 0 turns editing on and 1 turns it off.
  if (toggle && toggle->state() >= 0 && scene) {
    const bool on = toggle->state() == 0;
    toggle->SetState(on ? 1 : 0);
    scene->SetSubObjectMode(on);
  }
  // The mode is read back from the scene, not from the toggle, so without a scene it becomes
  // kEditNone.
  const bool direction = scene && scene->SubObjectMode();
  SetBorderMode(direction ? Path::kEditDirection : Region::kEditNone);
  // The point tools work through the select tool, not through the border tool.
  SelectTool(kSelectTool);
}

void PathPropDlg::UpdateControls() {
  RegionPropDlg::UpdateControls();
  const int32_t mode = GetBorderMode();
  const bool direction = mode == Path::kEditDirection;
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(Path::kEditDirectionRow))) {
    toggle->Enable(!isTemplate);
    toggle->SetState(direction ? 1 : 0);
  }
  UIControl* useDir = FindControl(Path::kUseDirRow);
  const bool custom = useDir && useDir->GetText() == "1";
  EnableControls(custom, Path::kDirClosedRow, Path::kDirPointTypeRow);
  if (UIControl* types = FindControl(Path::kDirPointTypeRow)) {
    const Scene* scene = DesignOf(GetPanelHost());
    // The curve type needs all three: custom direction on, direction editing active and the scene
    // in sub-object mode.
    types->Enable(custom && direction && scene && scene->SubObjectMode());
  }
  // Switching the custom direction off during editing ends the editing, so the point tools do not
  // stay on a curve whose controls are disabled.
  if (!custom && direction) {
    SetBorderMode(Region::kEditNone);
    SetViewTool(kSelectTool);
    if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(Path::kEditDirectionRow)))
      toggle->SetState(0);
  }
}

void PathPropDlg::OnControlNotify(int32_t id) {
  if (id == Path::kEditDirectionRow) {
    ToggleDirectionEdit();
    // The click has changed the mode, so the controls are brought into line with it here; other
    // ids go to the region's page.
    UpdateControls();
    return;
  }
  RegionPropDlg::OnControlNotify(id);
}

}  // namespace caldrix
