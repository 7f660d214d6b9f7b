/*
 * Runs the property page of pools: it fills in the material sub-pages, turns clicks into edit
 * modes and keeps the rows enabled to suit. The edit mode lives in three places that must agree:
 * each pool's `editMode`, the scene's point-editing state and the current view tool. Handlers
 * change them together, and UpdateControls then works out the mode that still holds, writes it
 * back to the selected pools and sets the toggles from it. Each control notification ends in that
 * refresh, followed by a new layout if one was asked for.
 */
#include "pools/poolpage.h"

#include "panels/materialsubpage.h"
#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "pools/pool.h"
#include "pools/pooledgetools.h"
#include "scene/scene.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "walls/wallsegmentbuilder.h"

namespace caldrix {

PoolPropDlg::PoolPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Pool::kFinishBase, Pool::kWallMaterialBase, Pool::kEditPointsRow,
                   Pool::kShapeOptionsRow, -1) {}

PoolPropDlg::PoolPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Pool::kFinishBase, Pool::kWallMaterialBase,
                   Pool::kEditPointsRow, Pool::kShapeOptionsRow, -1) {}

PoolPropDlg::~PoolPropDlg() = default;

bool PoolPropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  // The base page comes first, as the sub-pages are made only where their rows are found among the
  // controls.
  if (!ShapePropDlg::Create(parent, rect)) return false;
  const MaterialSubPageMaker& maker = GetMaterialSubPageMaker();
  if (maker.planLook && FindControl(Pool::kCopingBase))
    copingPage_ = maker.planLook(Pool::kCopingBase, *this, true);
  if (maker.objectMaterial && FindControl(Pool::kTileBase))
    tilePage_ = maker.objectMaterial(Pool::kTileBase, *this);
  if (maker.objectMaterial && FindControl(Pool::kNegEdgeBase))
    negEdgePage_ = maker.objectMaterial(Pool::kNegEdgeBase, *this);
  // Runs once the sub-pages exist, since it refreshes their rows too and may ask for the layout
  // that follows.
  UpdateControls();
  if (layoutRequested) Layout();
  return true;
}

// Objects that are not pools are passed over, and an empty selection gives false. One matching
// pool is enough, so in a mixed selection it decides for all.
bool PoolPropDlg::AnyPool(bool (*test)(const Pool&)) const {
  for (Object* object : selection())
    if (auto* pool = dynamic_cast<Pool*>(object); pool && test(*pool)) return true;
  return false;
}

// A missing control reads as not ticked; where that would mislead, the caller checks FindControl
// first, as UpdateControls does for the negative edge rows.
bool PoolPropDlg::Ticked(int32_t id) {
  UIControl* control = FindControl(id);
  return control && control->GetText() == "1";
}

void PoolPropDlg::SetToggle(int32_t id, int32_t state) {
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(id))) toggle->SetState(state);
}

// A missing control, or one that is not a toggle, reads as 0, the same as a toggle that is up.
// Callers treat -1 as a state that must not be switched.
int32_t PoolPropDlg::ToggleState(int32_t id) {
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(id));
  return toggle ? toggle->state() : 0;
}

void PoolPropDlg::SetEditModes(int32_t mode) {
  for (Object* object : selection()) {
    // Only a pool whose mode really changes loses its measure. UpdateControls calls this on every
    // refresh, so without the test a measure just calculated would be dropped at once.
    if (auto* pool = dynamic_cast<Pool*>(object); pool && pool->editMode != mode) {
      pool->editMode = mode;
      pool->DropMeasure();
    }
  }
}

void PoolPropDlg::OnCalculate() {
  if (isTemplate || selection().size() != 1) return;
  auto* pool = dynamic_cast<Pool*>(selection().front());
  if (!pool) return;
  pool->Calculate();
  // The results are new property values, so they are merged and the controls refreshed before the
  // rows are laid out; OnControlNotify does the layout.
  MergeProps();
  RefreshControls();
  layoutRequested = true;
}

// Point editing (modes 1 and 4) lasts only with the scene in point-editing mode, and the edge
// modes only while their tool is current.
int32_t PoolPropDlg::EffectiveMode() {
  if (isTemplate) return Pool::kEditOutline;
  int32_t mode = Pool::kEditOutline;
  // The first pool in the selection speaks for all; UpdateControls then gives its mode to the
  // others.
  for (Object* object : selection()) {
    if (auto* pool = dynamic_cast<Pool*>(object)) {
      mode = pool->editMode;
      break;
    }
  }
  const Scene* scene = DesignScene();
  const bool pointEditing = scene && scene->SubObjectMode();
  const bool pointMode = mode == Pool::kEditPoints || mode == Pool::kEditDepths;
  // Catches a mismatch either way: a point mode after the scene has left point editing, or another
  // mode while the scene is still in it.
  if (pointEditing != pointMode) mode = Pool::kEditOutline;
  const PanelHost* host = GetPanelHost();
  // Without a host the default tool is assumed.
  const int tool = host ? host->CurrentToolIndex() : ToolMgr::kDefaultTool;
  if (mode == Pool::kEditCoping && tool != PoolCopingTool::kToolIndex) mode = Pool::kEditOutline;
  if (mode == Pool::kEditNegativeEdges && tool != PoolNegEdgeTool::kToolIndex)
    mode = Pool::kEditOutline;
  return mode;
}

void PoolPropDlg::UpdatePointRows(int32_t mode) {
  std::vector<SubObjectEntry> points;
  Scene* scene = DesignScene();
  const bool pointEditing = scene && scene->SubObjectMode();
  // Outside point editing the list stays empty, which reads below as no point selected.
  if (pointEditing) scene->GetSelectedSubObjects(points);
  SetToggle(Pool::kEditPointsRow, mode == Pool::kEditPoints ? 1 : 0);
  SetToggle(Pool::kEditDepthsRow, mode == Pool::kEditDepths ? 1 : 0);
  if (UIControl* type = FindControl(Pool::kPointTypeRow)) {
    type->Enable(mode == Pool::kEditPoints ? !points.empty() : isTemplate);
    ShowControls(mode == Pool::kEditPoints || isTemplate, Pool::kPointTypeRow,
                 Pool::kPointTypeRow);
  }
  const bool depthEditing = mode == Pool::kEditDepths && pointEditing;
  if (UIControl* type = FindControl(Pool::kDepthPointTypeRow)) {
    type->Enable(depthEditing && !points.empty());
    ShowControls(depthEditing, Pool::kDepthPointTypeRow, Pool::kDepthPointTypeRow);
  }
  // While depths are edited the row needs a selected point; otherwise it is open only in plain
  // outline mode.
  if (UIControl* depth = FindControl(Pool::kDepthRow))
    depth->Enable(depthEditing ? !points.empty() : mode == Pool::kEditOutline);
  if (UIControl* toggle = FindControl(Pool::kEditDepthsRow)) toggle->Enable(!isTemplate);
}

// No coping disables the coping rows (all but its type); seamless coping wears the walls'
// material, so only the coping's own material is disabled.
void PoolPropDlg::UpdateCopingRows(int32_t mode) {
  const bool none = AnyPool([](const Pool& pool) { return pool.copingType == 0; });
  const bool seamless = AnyPool(
      [](const Pool& pool) { return pool.copingType == static_cast<int32_t>(CopingKind::kSeamless); });
  EnableControls(!none && !seamless, Pool::kCopingBase, Pool::kCopingBase + 23);
  // This range takes in the edit toggle, so the toggle gets its own stricter rule afterwards, as
  // does the type row, which has to stay usable to choose a coping again.
  EnableControls(!none, Pool::kCopingDividerRow, Pool::kEditCopingRow);
  if (UIControl* type = FindControl(Pool::kCopingTypeRow)) type->Enable(true);
  if (UIControl* toggle = FindControl(Pool::kEditCopingRow)) toggle->Enable(!isTemplate && !none);
  SetToggle(Pool::kEditCopingRow, mode == Pool::kEditCoping ? 1 : 0);
  // Pools, tool and toggle are all reset together, so the next refresh finds them in agreement.
  if (none && mode == Pool::kEditCoping) {
    SetEditModes(Pool::kEditOutline);
    SetViewTool(ToolMgr::kDefaultTool);
    SetToggle(Pool::kEditCopingRow, 0);
  }
}

void PoolPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // Worked out before anything is written, because the steps below change the very state it is
  // read from.
  const int32_t mode = EffectiveMode();
  if (UIControl* steam = FindControl(Pool::kAddSteamRow))
    steam->Enable(!AnyPool([](const Pool& pool) { return pool.waterEffect == 0; }));
  Scene* scene = DesignScene();
  // Ends point editing when the mode that holds is not a point mode, so the scene does not stay in
  // it unnoticed.
  if (scene && scene->SubObjectMode() && mode != Pool::kEditPoints && mode != Pool::kEditDepths)
    scene->SetSubObjectMode(false);
  SetEditModes(mode);
  UpdatePointRows(mode);
  UpdateCopingRows(mode);
  if (UIControl* walls = FindControl(Pool::kEditNegEdgesRow)) walls->Enable(!isTemplate);
  SetToggle(Pool::kEditNegEdgesRow, mode == Pool::kEditNegativeEdges ? 1 : 0);
  if (UIControl* calculate = FindControl(Pool::kCalculateRow))
    calculate->Enable(!isTemplate && selection().size() == 1);

  const bool tile = Ticked(Pool::kAddTileRow);
  EnableControls(tile, Pool::kTileBase, Pool::kTileSizeRow);
  if (tile)
    if (UIControl* size = FindControl(Pool::kTileBase + 1))
      size->Enable(!Ticked(Pool::kSingleTileRow));
  // Negative edges of the walls' material have no material of their own to choose.
  if (FindControl(Pool::kNegEdgeUseWallRow))
    EnableControls(!Ticked(Pool::kNegEdgeUseWallRow), Pool::kNegEdgeEntireRow,
                   Pool::kNegEdgeBase + 9);
  // Sub-pages that were never made are null here. One whose rows changed asks for a new layout,
  // which the caller carries out.
  for (MaterialSubPage* page : {copingPage_.get(), tilePage_.get(), negEdgePage_.get()})
    if (page && page->UpdateRows()) layoutRequested = true;
}

// Switches point editing of the outline (mode 1) or of the depth profile (mode 4), putting the
// other edit toggles up first.
void PoolPropDlg::TogglePointEditing(int32_t id, int32_t mode) {
  const int32_t other = id == Pool::kEditPointsRow ? Pool::kEditDepthsRow : Pool::kEditPointsRow;
  // The edge modes depend on their tool, so leaving them also brings back the default tool.
  if (ToggleState(Pool::kEditCopingRow) == 1 || ToggleState(Pool::kEditNegEdgesRow) == 1) {
    SetToggle(Pool::kEditCopingRow, 0);
    SetToggle(Pool::kEditNegEdgesRow, 0);
    SetViewTool(ToolMgr::kDefaultTool);
  }
  Scene* scene = DesignScene();
  if (ToggleState(other) == 1) SetToggle(other, 0);
  if (ToggleState(id) != -1 && scene) {
    // Clicking points while depths are edited gives on and switching both true: the toggle goes
    // down and the scene is left as it is. A second click gives on false and ends point editing.
    const bool on = ToggleState(id) != 1;
    // Leaving the other point mode for this one keeps the scene editing points.
    const bool switching = on && scene->SubObjectMode();
    SetToggle(id, on ? 1 : 0);
    if (!switching) scene->SetSubObjectMode(on);
  }
  // The mode follows the scene's actual state and not the toggle, so without a scene the pools
  // fall back to outline.
  SetEditModes(scene && scene->SubObjectMode() ? mode : Pool::kEditOutline);
}

void PoolPropDlg::ToggleEditPoints() { TogglePointEditing(Pool::kEditPointsRow, Pool::kEditPoints); }

void PoolPropDlg::ToggleEdgeEditing(int32_t id, int32_t mode, int tool) {
  Scene* scene = DesignScene();
  // Point editing has to end first; with the scene still in it, EffectiveMode would turn the new
  // edge mode back to outline.
  if (ToggleState(Pool::kEditPointsRow) == 1 || ToggleState(Pool::kEditDepthsRow) == 1) {
    SetToggle(Pool::kEditPointsRow, 0);
    SetToggle(Pool::kEditDepthsRow, 0);
    if (scene && scene->SubObjectMode()) scene->SetSubObjectMode(false);
  }
  const int32_t other = id == Pool::kEditCopingRow ? Pool::kEditNegEdgesRow : Pool::kEditCopingRow;
  SetToggle(other, 0);
  const int32_t state = ToggleState(id);
  if (state == -1) return;
  const bool on = state != 1;
  SetToggle(id, on ? 1 : 0);
  // Mode and tool go together: the refresh that follows drops an edge mode whose tool is not
  // current.
  SetEditModes(on ? mode : Pool::kEditOutline);
  SetViewTool(on ? tool : ToolMgr::kDefaultTool);
}

void PoolPropDlg::OnControlNotify(int32_t id) {
  // The sub-pages are asked first, and the first to return true has dealt with the control, hence
  // the empty branches. The refresh below runs in every case.
  if (copingPage_ && copingPage_->OnControl(id)) {
  } else if (tilePage_ && tilePage_->OnControl(id)) {
  } else if (negEdgePage_ && negEdgePage_->OnControl(id)) {
  } else if (id == Pool::kEditPointsRow) {
    ToggleEditPoints();
  } else if (id == Pool::kEditDepthsRow) {
    TogglePointEditing(Pool::kEditDepthsRow, Pool::kEditDepths);
  } else if (id == Pool::kEditCopingRow) {
    ToggleEdgeEditing(id, Pool::kEditCoping, PoolCopingTool::kToolIndex);
  } else if (id == Pool::kEditNegEdgesRow) {
    ToggleEdgeEditing(id, Pool::kEditNegativeEdges, PoolNegEdgeTool::kToolIndex);
  } else if (id == Pool::kCalculateRow) {
    OnCalculate();
  } else {
    ShapePropDlg::OnControlNotify(id);
  }
  UpdateControls();
  if (layoutRequested) Layout();
}

}  // namespace caldrix
