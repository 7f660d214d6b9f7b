/*
 * Runs the property page of roads, both for selected roads and for the tool's settings. Changes
 * arrive through OnControlNotify or OnControl, and UpdateControls then brings the toggles, greyed
 * rows and material sub-pages in line with the current values. Sidewalk editing is held in three
 * places that must agree: the toggle's state, the editMode of each selected road and the panel
 * host's current tool. Code that needs rows moved sets layoutRequested, and Layout runs after the
 * update.
 */
#include "roads/roadpage.h"

#include "panels/materialsubpage.h"
#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uilistbox.h"
#include "panels/uitoggle.h"
#include "platform/wnd.h"
#include "roads/road.h"
#include "roads/sidewalktool.h"
#include "scene/scene.h"

namespace caldrix {

RoadPropDlg::RoadPropDlg(const std::vector<Object*>& selection) : RegionPropDlg(selection) {}

RoadPropDlg::RoadPropDlg(std::vector<Prop>* props, int32_t typeId) : RegionPropDlg(props, typeId) {}

RoadPropDlg::~RoadPropDlg() {
  // The edit mode is stored in the roads, which can outlive the page, so it is cleared here.
  if (!isTemplate) SetEditMode(Region::kEditNone);
}

bool RoadPropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!RegionPropDlg::Create(parent, rect)) return false;
  const MaterialSubPageMaker& maker = GetMaterialSubPageMaker();
  // The maker may have no planLook, and a row may be absent; the sub-page pointer then stays null,
  // which is why each later use tests it.
  if (maker.planLook) {
    if (FindControl(Road::kSlabMaterialRow))
      slabPage_ = maker.planLook(Road::kSlabMaterialRow, *this, true);
    if (FindControl(Road::kCurbMaterialRow))
      curbPage_ = maker.planLook(Road::kCurbMaterialRow, *this, true);
  }
  // Updating comes before the layout test because the sub-pages can request a layout while they
  // update.
  UpdateControls();
  if (layoutRequested) Layout();
  return true;
}

void RoadPropDlg::SetEditMode(int32_t mode) {
  for (Object* object : selection())
    if (auto* road = dynamic_cast<Road*>(object)) road->editMode = mode;
}

void RoadPropDlg::UpdateControls() {
  RegionPropDlg::UpdateControls();
  int32_t mode = GetBorderMode();
  const PanelHost* host = GetPanelHost();
  // Sidewalk editing lasts while its tool does.
  if (mode == Road::kEditSidewalk &&
      !(host && host->CurrentToolIndex() == SidewalkTool::kToolIndex)) {
    // The local copy is cleared as well, so the toggle below shows off in this same pass.
    mode = Region::kEditNone;
    if (!isTemplate) SetEditMode(mode);
  }
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(Road::kEditSidewalkRow))) {
    if (isTemplate || !IsEnabled()) {
      toggle->SetState(-1);
    } else {
      toggle->Enable(true);
      toggle->SetState(mode == Road::kEditSidewalk ? 1 : 0);
    }
  }
  if (FindControl(Road::kAddSidewalkRow)) {
    const bool on = IsTicked(Road::kAddSidewalkRow);
    // The +1 and -1 keep the group header rows out of the range, so they aren't greyed with their
    // contents.
    EnableControls(on, Road::kSlabGroupRow + 1, Road::kCurbGroupRow - 1);
    EnableControls(on, Road::kCurbGroupRow + 1, Road::kOptionsGroupRow - 1);
    EnableControls(on, Road::kWidthRow, Road::kCurbWidthRow);
    if (!isTemplate) EnableControls(on, Road::kEditSidewalkRow, Road::kEditSidewalkRow);
  }
  // After the sidewalk rule: a curb can stand without a sidewalk.
  if (auto* list = dynamic_cast<UIListBox*>(FindControl(Road::kCurbTypeRow))) {
    // Index 0 is "None". With the sidewalk off and another curb type chosen, the lines above grey
    // the curb material and these enable it again; with "None" it ends up greyed even when the
    // sidewalk is on.
    const bool curb = list->selectedIndex() != 0;
    EnableControls(curb, Road::kCurbMaterialRow, Road::kCurbMaterialRow + 23);
    EnableControls(curb, Road::kCurbWidthRow, Road::kCurbWidthRow);
  }
  if (slabPage_ && slabPage_->UpdateRows()) layoutRequested = true;
  if (curbPage_ && curbPage_->UpdateRows()) layoutRequested = true;
  // The joints' line style shows and hides with the slab's outline style.
  UIControl* outline = FindControl(Road::kOutlineStyleRow);
  UIControl* joint = FindControl(Road::kJointStyleRow);
  // Acts only when the two rows differ, so an ordinary update doesn't show or hide anything again.
  if (outline && joint && joint->hidden != outline->hidden) {
    ShowControls(!outline->hidden, Road::kJointStyleRow, Road::kJointStyleRow);
    if (platform::Wnd* wnd = joint->GetWnd()) wnd->Show(!joint->hidden);
  }
}

void RoadPropDlg::OnControlNotify(int32_t id) {
  // The slab page is asked first, and the curb page only if the slab page didn't take the control.
  // A control taken by either never reaches the region's handler.
  if ((slabPage_ && slabPage_->OnControl(id)) || (curbPage_ && curbPage_->OnControl(id))) {
    UpdateControls();
    if (layoutRequested) Layout();
    return;
  }
  if (id == Road::kEditSidewalkRow) {
    ToggleSidewalkEditing();
  } else {
    RegionPropDlg::OnControlNotify(id);
  }
  UpdateControls();
  if (layoutRequested) Layout();
}

void RoadPropDlg::ToggleSidewalkEditing() {
  if (isTemplate) return;
  const PanelHost* host = GetPanelHost();
  // Point editing is ended first, in the scene and on its toggle, so that the two kinds of editing
  // don't overlap.
  if (Scene* scene = host ? host->GetScene() : nullptr) scene->SetSubObjectMode(false);
  if (auto* points = dynamic_cast<UIToggle*>(FindControl(Region::kEditPointsProp)))
    points->SetState(0);
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(Road::kEditSidewalkRow));
  // The new state is the opposite of the toggle's current one; a missing toggle counts as off, so
  // editing is switched on.
  const bool on = !(toggle && toggle->state() == 1);
  if (toggle) toggle->SetState(on ? 1 : 0);
  SetEditMode(on ? Road::kEditSidewalk : Region::kEditNone);
  // The tool must be selected before UpdateControls runs, because that call cancels sidewalk
  // editing when the current tool isn't the sidewalk tool.
  SelectTool(on ? SidewalkTool::kToolIndex : kSelectTool);
  UpdateControls();
}

void RoadPropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  RegionPropDlg::OnControl(id, text, final);
  if (isTemplate) return;
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(Road::kEditSidewalkRow));
  if (toggle && toggle->state() == 1) {
    toggle->SetState(0);
    // The roads fall back to point editing if the page is still in it, otherwise to no editing.
    SetEditMode(InPointEditing() ? Region::kEditPoints : Region::kEditNone);
    SelectTool(kSelectTool);
  }
}

}  // namespace caldrix
