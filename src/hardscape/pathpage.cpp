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

int32_t PathPropDlg::CurrentMode() {
  const Scene* scene = DesignOf(GetPanelHost());
  for (Object* object : selection()) {
    if (auto* path = dynamic_cast<Path*>(object)) {
      if (path->editMode == Path::kEditDirection && !(scene && scene->SubObjectMode())) return 0;
      return path->editMode;
    }
  }
  return 0;
}

void PathPropDlg::SetEditMode(int32_t mode) {
  for (Object* object : selection())
    if (auto* region = dynamic_cast<Region*>(object)) region->editMode = mode;
}

void PathPropDlg::ToggleDirectionEdit() {
  if (isTemplate) return;
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(Path::kEditDirectionRow));
  Scene* scene = DesignOf(GetPanelHost());
  if (toggle && toggle->state() >= 0 && scene) {
    const bool on = toggle->state() == 0;
    toggle->SetState(on ? 1 : 0);
    scene->SetSubObjectMode(on);
  }
  SetEditMode(scene && scene->SubObjectMode() ? Path::kEditDirection : 0);
}

void PathPropDlg::UpdateControls() {
  RegionPropDlg::UpdateControls();
  const int32_t mode = isTemplate ? 0 : CurrentMode();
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
    types->Enable(custom && direction && scene && scene->SubObjectMode());
  }
  if (!custom && direction) {
    SetEditMode(0);
    if (View* view = View::Global())
      if (ToolMgr* tools = FindToolMgr(view->host())) tools->SetTool(kSelectTool, 0);
    if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(Path::kEditDirectionRow)))
      toggle->SetState(0);
  }
}

void PathPropDlg::OnControlNotify(int32_t id) {
  if (id == Path::kEditDirectionRow) {
    ToggleDirectionEdit();
    UpdateControls();
    return;
  }
  RegionPropDlg::OnControlNotify(id);
}

}  // namespace caldrix
