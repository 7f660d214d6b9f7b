/*
 * Keeps three things in step for the selected ground areas: the edit mode stored on each area, the
 * design's point-edit state and the current view tool. The two toggle handlers change all three
 * and UpdateControls then reconciles them, dropping a mode that no longer fits. The first area in
 * the selection decides the mode shown, and writing a mode reaches every selected area. A template
 * page has no areas to edit, so the border mode is left out there.
 */
#include "terrain/regionpage.h"

#include <cmath>
#include <string>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "panels/materialsubpage.h"
#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uilistbox.h"
#include "panels/uitoggle.h"
#include "scene/scene.h"
#include "terrain/region.h"
#include "terrain/regionbordertool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {

namespace {

// These ranges rely on the row ids between the two ends belonging to the same group, since
// UpdateControls enables and disables them as a block.
constexpr int32_t kFirstBorderRow = Region::kBorderMaterialProp;
constexpr int32_t kLastBorderRow = Region::kEditBorderProp;
constexpr int32_t kFirstGrassRow = Region::kGrassWidthProp;
constexpr int32_t kLastGrassRow = Region::kGrassHeightProp;

// Modes valid only while the design is in point-edit mode (the others only outside it).
bool IsPointMode(int32_t mode) { return mode == 1 || mode == 4 || mode == 6; }

}  // namespace

// Part i stands for 2i + 1 inches. Part 0 reads 1" or, as 2.54 rounds, 3 cm; part 3 reads 7" or,
// as 17.78 rounds, 18 cm.
std::vector<std::string> GrassHeightItems(const std::string& text, bool metric,
                                          const std::string& centimetres) {
  std::vector<std::string> parts;
  SplitString(text, parts, ',');
  for (size_t i = 0; i < parts.size(); ++i) {
    const float inches = 2.0f * static_cast<float>(i) + 1.0f;
    const std::string height =
        metric ? std::to_string(static_cast<int>(std::lround(inches * 2.54f))) + " " + centimetres
               : std::to_string(static_cast<int>(std::lround(inches))) + "\"";
    parts[i] = FillTextPlaceholder(parts[i], height);
  }
  return parts;
}

RegionPropDlg::RegionPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Region::kAreaMaterialProp, -1, Region::kEditPointsProp,
                   Region::kPointTypeProp, -1) {}

RegionPropDlg::RegionPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Region::kAreaMaterialProp, -1, Region::kEditPointsProp,
                   Region::kPointTypeProp, -1) {}

RegionPropDlg::~RegionPropDlg() = default;

// The base page has to create the controls before they can be looked up here. The border material
// rows are made only if their control exists and a maker is set. UpdateControls comes before the
// layout because it may be what requests it.
bool RegionPropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!ShapePropDlg::Create(parent, rect)) return false;
  if (FindControl(Region::kBorderMaterialProp)) {
    borderMaterialId_ = Region::kBorderMaterialProp;
    const MaterialSubPageMaker& maker = GetMaterialSubPageMaker();
    if (maker.planLook) borderMaterialPage_ = maker.planLook(borderMaterialId_, *this, true);
  }
  if (auto* heights = dynamic_cast<UIListBox*>(FindControl(Region::kGrassHeightProp))) {
    heights->SetItems(GrassHeightItems(GetResString(kGrassHeightItemsString),
                                       GetUnitSettings().metric, GetResString(kCentimetreString)));
  }
  UpdateControls();
  if (layoutRequested) Layout();
  return true;
}

void RegionPropDlg::ForwardToPlanLook(int32_t viewKind) {
  if (borderMaterialPage_) borderMaterialPage_->SyncTab();
  ShapePropDlg::ForwardToPlanLook(viewKind);
}

bool RegionPropDlg::InPointEditing() const {
  const PanelHost* host = GetPanelHost();
  const Scene* scene = host ? host->GetScene() : nullptr;
  return scene && scene->SubObjectMode();
}

void RegionPropDlg::SelectTool(int32_t index) { SetViewTool(index, 1); }

// Only the first area found is asked. Its mode counts when it is a point mode exactly while the
// design edits points: mode 2 during point editing gives 0, and so does mode 4 outside it.
int32_t RegionPropDlg::GetBorderMode() {
  if (isTemplate || !IsEnabled()) return 0;
  for (Object* object : selection()) {
    if (auto* region = dynamic_cast<Region*>(object)) {
      const int32_t mode = region->editMode;
      return IsPointMode(mode) == InPointEditing() ? mode : 0;
    }
  }
  return 0;
}

void RegionPropDlg::SetBorderMode(int32_t mode) {
  for (Object* object : selection())
    if (auto* region = dynamic_cast<Region*>(object)) region->editMode = mode;
}

// Point editing is ended first, since the border mode is valid only outside it. The tool has to be
// chosen before UpdateControls, which resets the border mode whenever the border tool is not the
// current one.
void RegionPropDlg::ToggleBorderMode() {
  if (isTemplate) return;
  const PanelHost* host = GetPanelHost();
  if (Scene* scene = host ? host->GetScene() : nullptr) scene->SetSubObjectMode(false);
  if (auto* points = dynamic_cast<UIToggle*>(FindControl(Region::kEditPointsProp)))
    points->SetState(0);
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(Region::kEditBorderProp));
  // Only state 1 counts as on, so a missing toggle or one in another state switches the mode on.
  const bool on = !(toggle && toggle->state() == 1);
  if (toggle) toggle->SetState(on ? 1 : 0);
  SetBorderMode(on ? Region::kEditBorder : Region::kEditNone);
  SelectTool(on ? RegionBorderTool::kToolIndex : kSelectTool);
  UpdateControls();
}

void RegionPropDlg::ToggleEditPoints() {
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(Region::kEditBorderProp)))
    toggle->SetState(0);
  ShapePropDlg::ToggleEditPoints();
  // Read after the base call, which switches point editing, so the areas take the mode of the new
  // state.
  SetBorderMode(InPointEditing() ? Region::kEditPoints : Region::kEditNone);
  SelectTool(kSelectTool);
}

bool RegionPropDlg::GetEditPointsState(bool& allowed) {
  allowed = true;
  if (!InPointEditing()) return false;
  for (Object* object : selection())
    if (auto* region = dynamic_cast<Region*>(object))
      return region->editMode == Region::kEditPoints;
  return false;
}

void RegionPropDlg::OnControlNotify(int32_t id) {
  // The material rows get the first look at each notification. One they handle goes no further,
  // but the page is still refreshed.
  if (borderMaterialPage_ && borderMaterialPage_->OnControl(id)) {
    UpdateControls();
    if (layoutRequested) Layout();
    return;
  }
  if (id == Region::kEditBorderProp) {
    ToggleBorderMode();
  } else {
    ShapePropDlg::OnControlNotify(id);
  }
  UpdateControls();
  if (layoutRequested) Layout();
}

void RegionPropDlg::UpdateControls() {
  if (!isTemplate) {
    // Point editing may have been started elsewhere (a point tool of the toolbar): it is
    // the areas' point editing then, and is not switched off under the user.
    if (InPointEditing()) {
      for (Object* object : selection()) {
        if (auto* region = dynamic_cast<Region*>(object)) {
          // One area that is not in a point mode puts the whole selection into point editing. Only
          // the first area is looked at, hence the break.
          if (!IsPointMode(region->editMode)) SetBorderMode(Region::kEditPoints);
          break;
        }
      }
    }
  }
  ShapePropDlg::UpdateControls();
  int32_t mode = GetBorderMode();
  const PanelHost* host = GetPanelHost();
  if (mode == Region::kEditBorder &&
      !(host && host->CurrentToolIndex() == RegionBorderTool::kToolIndex))
    mode = Region::kEditNone;
  // Writes the reconciled mode back, so all selected areas end up with the mode of the first, or
  // with none when that did not fit.
  if (!isTemplate) SetBorderMode(mode);

  auto* toggle = dynamic_cast<UIToggle*>(FindControl(Region::kEditBorderProp));
  if (toggle) {
    if (isTemplate || !IsEnabled()) {
      toggle->SetState(-1);
    } else {
      toggle->Enable(true);
      toggle->SetState(mode == Region::kEditBorder ? 1 : 0);
    }
  }
  const bool border = IsTicked(Region::kAddBorderProp);
  if (UIControl* corner = FindControl(Region::kCornerStyleProp)) {
    std::vector<SubObjectEntry> points;
    Scene* scene = host ? host->GetScene() : nullptr;
    if (scene && mode == Region::kEditPoints && InPointEditing())
      scene->GetSelectedSubObjects(points);
    // The corner style applies to selected points, so it asks for a ticked border and at least one
    // selected point while points are being edited.
    corner->Enable(border && !points.empty());
  }
  EnableControls(border, kFirstBorderRow, kLastBorderRow);
  EnableControls(IsTicked(Region::kAddGrassProp), kFirstGrassRow, kLastGrassRow);
  // Unticking the border disables the toggle's own row above, so the mode and its tool are ended
  // here instead of leaving the user without a way to switch them off.
  if (!border && mode == Region::kEditBorder) {
    SetBorderMode(Region::kEditNone);
    SelectTool(kSelectTool);
    if (toggle) toggle->SetState(0);
  }
  // Showing or hiding the corner style asks for a new layout by itself.
  ShowControls(mode == Region::kEditPoints, Region::kCornerStyleProp, Region::kCornerStyleProp);
  if (borderMaterialPage_ && borderMaterialPage_->UpdateRows()) layoutRequested = true;
}

}  // namespace caldrix
