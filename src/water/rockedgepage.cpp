/*
 * Keeps three things in step on the page: the edit mode of the selected regions, the current tool
 * and the "Edit Border" toggle. A click on the toggle arrives in OnControlNotify and switches all
 * three through ToggleRockEditing. UpdateControls rereads them and drops the mode once another
 * tool has taken over. The destructor clears the mode too, but leaves the tool alone.
 */
#include "water/rockedgepage.h"

#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "scene/scene.h"
#include "terrain/region.h"
#include "walls/rockbordertoggletool.h"

namespace caldrix {

RockEdgePropDlg::RockEdgePropDlg(const std::vector<Object*>& selection,
                                 const RockEdgingRows& rows)
    : RegionPropDlg(selection), rows_(rows) {}

RockEdgePropDlg::RockEdgePropDlg(std::vector<Prop>* props, int32_t typeId,
                                 const RockEdgingRows& rows)
    : RegionPropDlg(props, typeId), rows_(rows) {}

// Rock editing ends with its page; other modes (point editing of either outline) belong to
// the design's point-edit state and outlive a page that is made again.
RockEdgePropDlg::~RockEdgePropDlg() {
  if (isTemplate) return;
  for (Object* object : selection())
    if (auto* region = dynamic_cast<Region*>(object); region && region->editMode == kEditRockBorder)
      region->editMode = Region::kEditNone;
}

void RockEdgePropDlg::SetEditMode(int32_t mode) {
  for (Object* object : selection())
    if (auto* region = dynamic_cast<Region*>(object)) region->editMode = mode;
}

void RockEdgePropDlg::UpdateControls() {
  RegionPropDlg::UpdateControls();
  int32_t mode = GetBorderMode();
  const PanelHost* host = GetPanelHost();
  // Rock-border editing lasts while its tool does.
  if (mode == kEditRockBorder &&
      !(host && host->CurrentToolIndex() == RockBorderTool::kToolIndex)) {
    // The local copy is reset along with the objects, so that the toggle below already shows off
    // in this same pass. A missing host counts as a missing tool.
    mode = Region::kEditNone;
    if (!isTemplate) SetEditMode(mode);
  }
  // A page without the "Add rock border" row counts as having rocks, which keeps the toggle
  // usable.
  const bool rocks = !FindControl(rows_.add) || IsTicked(rows_.add);
  // The two ids are the ends of a range. For a stream they are 91 and 103, taking in the material,
  // divider, size and smooth rows but not the toggle, 104, which is handled separately below.
  if (FindControl(rows_.add)) EnableControls(rocks, rows_.material, rows_.editBorder - 1);
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(rows_.editBorder))) {
    if (isTemplate || !IsEnabled()) {
      toggle->SetState(-1);
    } else {
      toggle->Enable(rocks);
      toggle->SetState(mode == kEditRockBorder ? 1 : 0);
    }
  }
}

void RockEdgePropDlg::OnControlNotify(int32_t id) {
  if (id == rows_.editBorder) {
    ToggleRockEditing();
  } else {
    RegionPropDlg::OnControlNotify(id);
  }
  UpdateControls();
  if (layoutRequested) Layout();
}

void RockEdgePropDlg::ToggleRockEditing() {
  if (isTemplate) return;
  const PanelHost* host = GetPanelHost();
  if (Scene* scene = host ? host->GetScene() : nullptr) scene->SetSubObjectMode(false);
  if (auto* points = dynamic_cast<UIToggle*>(FindControl(Region::kEditPointsProp)))
    points->SetState(0);
  OnEditModeLeft();
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(rows_.editBorder));
  // Read before the toggle is overwritten: state 1 means leave, while any other state, or no
  // toggle at all, means enter.
  const bool on = !(toggle && toggle->state() == 1);
  if (toggle) toggle->SetState(on ? 1 : 0);
  SetEditMode(on ? kEditRockBorder : Region::kEditNone);
  // The tool must be current before UpdateControls runs, which would otherwise find the rock mode
  // without its tool and reset it.
  SelectTool(on ? RockBorderTool::kToolIndex : kSelectTool);
  UpdateControls();
}

void RockEdgePropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  RegionPropDlg::OnControl(id, text, final);
  if (isTemplate) return;
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(rows_.editBorder));
  if (toggle && toggle->state() == 1) {
    toggle->SetState(0);
    // A region holds a single edit mode, so point editing that is still running has to be written
    // back in place of the rock mode.
    SetEditMode(InPointEditing() ? Region::kEditPoints : Region::kEditNone);
    SelectTool(kSelectTool);
  }
}

}  // namespace caldrix
