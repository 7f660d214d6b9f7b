/*
 * Runs the property page of retaining walls: which rows can be edited, and the toggle that starts
 * the cut-end tool. UpdateControls derives the enabled state from the current row texts, the
 * selected walls and the active view tool. OnControlNotify handles the cut-end toggle itself and
 * passes other rows on to the shape page. Point editing and cut-end dragging both use the view's
 * current tool, so starting one has to end the other.
 */
#include "walls/retwallpage.h"

#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "render/textures/texture.h"
#include "scene/scene.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "walls/retwall.h"
#include "walls/retwallcuttool.h"
#include "walls/wallsegmentbuilder.h"

namespace caldrix {

namespace {

}  // namespace

RetWallPropDlg::RetWallPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, RetWall::kViewMaterialRow, RetWall::kWallMaterialRow,
                   RetWall::kEditPointsRow, RetWall::kShapeOptionsRow, -1) {}

RetWallPropDlg::RetWallPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, RetWall::kViewMaterialRow, RetWall::kWallMaterialRow,
                   RetWall::kEditPointsRow, RetWall::kShapeOptionsRow, -1) {}

bool RetWallPropDlg::AnyCoping(int32_t kind) const {
  for (Object* object : selection())
    if (auto* wall = dynamic_cast<RetWall*>(object); wall && wall->copingType == kind) return true;
  return false;
}

bool RetWallPropDlg::AnyClosed() const {
  for (Object* object : selection())
    if (auto* wall = dynamic_cast<RetWall*>(object); wall && wall->IsClosed()) return true;
  return false;
}

// On, or mixed over several walls.
bool RetWallPropDlg::Checked(int32_t id) {
  // A row that is not on the page counts as off.
  UIControl* control = FindControl(id);
  return control && control->GetText() != "0";
}

void RetWallPropDlg::UpdateControls() {
  // The shape page goes first, so that the wall's own rules below have the last word.
  ShapePropDlg::UpdateControls();
  ToolMgr* tools = FindViewToolMgr();
  auto* cutEnds = dynamic_cast<UIToggle*>(FindControl(RetWall::kEditCutEndsRow));
  const bool cutTool = tools && tools->currentIndex() == RetWallCutTool::kToolIndex;
  // The tool can be changed from outside the page; the toggle then has to come up again.
  if (cutEnds && !cutTool && cutEnds->state() == 1) cutEnds->SetState(0);

  const Scene* scene = DesignScene();
  const bool editing = scene && scene->SubObjectMode();
  const bool autoHeight = Checked(RetWall::kAutoHeightRow);
  // While points are being edited, these rows act on the selected points and need at least one in
  // some wall.
  if (!autoHeight && editing) {
    bool anyPoint = false;
    for (Object* object : selection())
      if (auto* wall = dynamic_cast<RetWall*>(object); wall && !wall->outline.selection.empty())
        anyPoint = true;
    for (int32_t id : {RetWall::kPointHeightRow, RetWall::kElevationRow, RetWall::kCornerTypeRow})
      if (UIControl* control = FindControl(id)) control->Enable(anyPoint);
  } else {
    if (UIControl* control = FindControl(RetWall::kPointHeightRow)) control->Enable(!autoHeight);
    if (UIControl* control = FindControl(RetWall::kElevationRow)) control->Enable(true);
    // The corner type belongs to selected points, so it has no use outside point editing.
    if (UIControl* control = FindControl(RetWall::kCornerTypeRow)) control->Enable(false);
  }
  // One wall of the kind is enough to disable the rows for the whole selection.
  const bool noCoping = AnyCoping(static_cast<int32_t>(CopingKind::kNone));
  const bool seamless = AnyCoping(static_cast<int32_t>(CopingKind::kSeamless));
  EnableControls(!noCoping && !seamless, RetWall::kViewMaterialRow, RetWall::kViewMaterialRow + 23);
  EnableControls(!noCoping, RetWall::kDividerRow, RetWall::kCopingOverhangRow);
  // Stays enabled even without a coping, or such a wall could never be given one.
  if (UIControl* control = FindControl(RetWall::kCopingTypeRow)) control->Enable(true);
  // Stepped and automatic height exclude each other: while one row reads "1", the other is
  // disabled. On the creation page, automatic height stays enabled regardless.
  if (UIControl* control = FindControl(RetWall::kAutoHeightRow))
    control->Enable(!isTemplate ? FindControl(RetWall::kSteppedRow)->GetText() != "1" : true);
  if (UIControl* control = FindControl(RetWall::kSteppedRow))
    control->Enable(FindControl(RetWall::kAutoHeightRow) == nullptr ||
                    FindControl(RetWall::kAutoHeightRow)->GetText() != "1");
  const bool cutting = Checked(RetWall::kCutTerrainRow);
  EnableControls(cutting, RetWall::kReverseCutRow, RetWall::kCutTaperRow);
  // A closed wall has no ends to drag, and the creation page has no wall in the design yet.
  if (cutEnds) cutEnds->Enable(cutting && !isTemplate && !AnyClosed());
}

void RetWallPropDlg::ToggleCutEnds() {
  auto* toggle = dynamic_cast<UIToggle*>(FindControl(RetWall::kEditCutEndsRow));
  ToolMgr* tools = FindViewToolMgr();
  if (!toggle || !tools) return;
  // Point editing is ended before the tool is set below; done afterwards, it could replace the
  // tool just chosen.
  if (auto* points = dynamic_cast<UIToggle*>(FindControl(RetWall::kEditPointsRow));
      points && points->state() == 1)
    ToggleEditPoints();
  // Any state other than 1, mixed included, switches on.
  const bool on = toggle->state() != 1;
  toggle->SetState(on ? 1 : 0);
  tools->SetTool(on ? RetWallCutTool::kToolIndex : ToolMgr::kDefaultTool, 0);
}

void RetWallPropDlg::OnControlNotify(int32_t id) {
  // Returns without calling the shape page, since the toggle is dealt with completely here.
  if (id == RetWall::kEditCutEndsRow) {
    ToggleCutEnds();
    UpdateControls();
    return;
  }
  if (id == RetWall::kShapeOptionsRow) {
    // The cut-end tool is left, and its toggle released, before the shape page acts on the option.
    SetViewTool(ToolMgr::kDefaultTool);
    if (auto* toggle = dynamic_cast<UIToggle*>(FindControl(RetWall::kEditCutEndsRow)))
      toggle->SetState(0);
  }
  ShapePropDlg::OnControlNotify(id);
}

}  // namespace caldrix
