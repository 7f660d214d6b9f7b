/*
 * Runs the property page of pool walls and keeps the scene's point editing, the current view tool
 * and the selected walls' editMode in step. Commands arrive in OnControlNotify, which handles the
 * coping toggle itself and passes other ids to the base page and the tile page. UpdateControls
 * then works out the mode from the scene and the tool, writes it back to the walls, and enables or
 * disables the rows. Layout comes last, and only when requested.
 */
#include "pools/poolwallpage.h"

#include "panels/materialsubpage.h"
#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "pools/poolwall.h"
#include "scene/scene.h"
#include "view/tools/copingtool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "walls/wallsegmentbuilder.h"

namespace caldrix {

namespace {

}  // namespace

PoolWallPropDlg::PoolWallPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, PoolWall::kCopingBase, PoolWall::kWallMaterialBase,
                   PoolWall::kEditPointsRow, PoolWall::kShapeOptionsRow, -1) {}

PoolWallPropDlg::PoolWallPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, PoolWall::kCopingBase, PoolWall::kWallMaterialBase,
                   PoolWall::kEditPointsRow, PoolWall::kShapeOptionsRow, -1) {}

PoolWallPropDlg::~PoolWallPropDlg() = default;

bool PoolWallPropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!ShapePropDlg::Create(parent, rect)) return false;
  const MaterialSubPageMaker& maker = GetMaterialSubPageMaker();
  // The tile page needs both a maker and the tile row. Otherwise tilePage_ stays null, so later
  // uses test it first.
  if (maker.objectMaterial && FindControl(PoolWall::kTileBase))
    tilePage_ = maker.objectMaterial(PoolWall::kTileBase, *this);
  UpdateControls();
  if (layoutRequested) Layout();
  return true;
}

// One matching wall is enough, so a mixed selection can answer true for several kinds.
// UpdateControls relies on this: a single seamless wall turns off the coping look rows for the
// whole selection.
bool PoolWallPropDlg::AnyCoping(int32_t kind) const {
  for (Object* object : selection())
    if (auto* wall = dynamic_cast<PoolWall*>(object); wall && wall->copingType == kind) return true;
  return false;
}

bool PoolWallPropDlg::Ticked(int32_t id) {
  UIControl* control = FindControl(id);
  return control && control->GetText() == "1";
}

void PoolWallPropDlg::SetToggle(int32_t id, int32_t state) {
  if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(id))) toggle->SetState(state);
}

// Point editing is the scene's; coping editing lasts only while the coping tool is current.
int32_t PoolWallPropDlg::EditingMode() {
  const Scene* scene = DesignScene();
  if (scene && scene->SubObjectMode()) return PoolWall::kEditPoints;
  // The first pool wall in the selection speaks for all. If the tool has moved on, its stored
  // kEditCoping reads as kEditNone, and UpdateControls then writes that to every selected wall.
  for (Object* object : selection()) {
    auto* wall = dynamic_cast<PoolWall*>(object);
    if (!wall) continue;
    const PanelHost* host = GetPanelHost();
    const bool copingTool = host && host->CurrentToolIndex() == CopingTool::kToolIndex;
    return wall->editMode == PoolWall::kEditCoping && copingTool ? PoolWall::kEditCoping
                                                                 : PoolWall::kEditNone;
  }
  return PoolWall::kEditNone;
}

void PoolWallPropDlg::SetEditModes(int32_t mode) {
  for (Object* object : selection())
    if (auto* wall = dynamic_cast<PoolWall*>(object)) wall->editMode = mode;
}

void PoolWallPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  const int32_t mode = EditingMode();
  SetEditModes(mode);
  const Scene* scene = DesignScene();
  const bool pointEditing = scene && scene->SubObjectMode();
  bool anyPoint = false;
  for (Object* object : selection())
    if (auto* wall = dynamic_cast<PoolWall*>(object); wall && !wall->outline.selection.empty())
      anyPoint = true;
  if (UIControl* corner = FindControl(PoolWall::kCornerTypeRow))
    corner->Enable(mode == PoolWall::kEditPoints && anyPoint);
  ShowControls(pointEditing, PoolWall::kCornerTypeRow, PoolWall::kCornerTypeRow);
  if (UIControl* toggle = FindControl(PoolWall::kEditCopingRow)) toggle->Enable(!isTemplate);
  SetToggle(PoolWall::kEditCopingRow, mode == PoolWall::kEditCoping ? 1 : 0);

  // The coping's look applies to a coping of its own; seamless coping wears the wall's.
  const bool none = AnyCoping(static_cast<int32_t>(CopingKind::kNone));
  const bool seamless = AnyCoping(static_cast<int32_t>(CopingKind::kSeamless));
  EnableControls(!none && !seamless, PoolWall::kCopingBase, PoolWall::kCopingBase + 23);
  EnableControls(!none, PoolWall::kCopingDividerRow, PoolWall::kEditCopingRow);
  // The range above ends at kEditCopingRow and may just have enabled the toggle, so a template
  // turns it off again.
  if (isTemplate)
    if (UIControl* toggle = FindControl(PoolWall::kEditCopingRow)) toggle->Enable(false);
  // The type row stays usable even with no coping, or there would be no way to choose a coping
  // again.
  if (UIControl* type = FindControl(PoolWall::kCopingTypeRow)) type->Enable(true);
  // Choosing no coping while coping is being edited ends that mode in the walls, the tool and the
  // toggles together.
  if (none && mode == PoolWall::kEditCoping) {
    SetEditModes(PoolWall::kEditNone);
    SetViewTool(ToolMgr::kDefaultTool);
    SetToggle(PoolWall::kEditPointsRow, 0);
    SetToggle(PoolWall::kEditCopingRow, 0);
  }

  EnableControls(Ticked(PoolWall::kAddTileRow), PoolWall::kTileBase, PoolWall::kTileSizeRow);
  // Refines the range set just above: a ticked single tile disables only this row, and with tiles
  // off the row stays disabled.
  if (Ticked(PoolWall::kAddTileRow))
    if (UIControl* size = FindControl(PoolWall::kTileBase + 1))
      size->Enable(!Ticked(PoolWall::kSingleTileRow));
  if (tilePage_ && tilePage_->UpdateRows()) layoutRequested = true;
}

void PoolWallPropDlg::ToggleEditPoints() {
  SetViewTool(ToolMgr::kDefaultTool);
  SetToggle(PoolWall::kEditCopingRow, 0);
  ShapePropDlg::ToggleEditPoints();
  const Scene* scene = DesignScene();
  // Read after the base call, which may have changed the scene's mode, so the walls follow what
  // the scene now says.
  SetEditModes(scene && scene->SubObjectMode() ? PoolWall::kEditPoints : PoolWall::kEditNone);
}

void PoolWallPropDlg::ToggleEditCoping() {
  // Point editing must end first, because EditingMode lets the scene's mode win over coping
  // editing.
  if (Scene* scene = DesignScene(); scene && scene->SubObjectMode()) {
    ShapePropDlg::ToggleEditPoints();
  }
  SetToggle(PoolWall::kEditPointsRow, 0);
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(PoolWall::kEditCopingRow));
  if (!toggle) return;
  const bool on = toggle->state() != 1;
  toggle->SetState(on ? 1 : 0);
  SetEditModes(on ? PoolWall::kEditCoping : PoolWall::kEditNone);
  if (ToolMgr* tools = FindViewToolMgr())
    tools->SetTool(on ? CopingTool::kToolIndex : ToolMgr::kDefaultTool, 0);
}

void PoolWallPropDlg::OnControlNotify(int32_t id) {
  if (id == PoolWall::kEditCopingRow) {
    ToggleEditCoping();
  } else {
    ShapePropDlg::OnControlNotify(id);
    if (tilePage_) tilePage_->OnControl(id);
  }
  // This call may itself request a layout through tilePage_, so the layout test has to come after
  // it.
  UpdateControls();
  if (layoutRequested) Layout();
}

}  // namespace caldrix
