/*
 * Runs the property page of a 3D label and keeps its rows in step with the choices that govern
 * them. One constructor takes selected objects, the other a creation template's values.
 * UpdateControls derives camera mode from the point selection and the host's current tool and
 * greys rows to match, while OnControlNotify switches that tool from the view toggle. Both rely on
 * CameraPointChosen, so the two agree on when the toggle counts.
 */
#include "annotation/cad3dlabelpage.h"

#include "annotation/cad3dlabel.h"
#include "panels/panelhost.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "scene/scene.h"
#include "view/tools/editviewtool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

}  // namespace

Cad3DLabelPropDlg::Cad3DLabelPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, Cad3DLabel::kEditPointsProp, -1, -1),
      helpTopic_(kObjectHelpTopic) {}

Cad3DLabelPropDlg::Cad3DLabelPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, Cad3DLabel::kEditPointsProp, -1, -1),
      helpTopic_(kToolHelpTopic) {}

bool Cad3DLabelPropDlg::CameraPointChosen() const {
  const PanelHost* host = GetPanelHost();
  if (isTemplate || selection().size() != 1 || !host || !host->IsPointEditing()) return false;
  auto* label = dynamic_cast<Cad3DLabel*>(selection().front());
  if (!label || label->outline.curves.empty() || label->outline.selection.size() != 1)
    return false;
  // The camera is the last point of the first curve: with 5 points, only a selection of exactly id
  // 4 passes.
  const auto count = static_cast<int32_t>(label->outline.curves[0]->points.size());
  return label->outline.selection.front() == count - 1;
}

void Cad3DLabelPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  bool cameraMode = false;
  if (auto* view = dynamic_cast<UIToggle*>(FindControl(Cad3DLabel::kViewProp))) {
    const bool allowed = CameraPointChosen();
    const PanelHost* host = GetPanelHost();
    cameraMode = allowed && host && host->CurrentToolIndex() == EditViewTool::kToolIndex;
    view->Enable(allowed);
    if (allowed) view->SetState(cameraMode ? 1 : 0);
  }
  // These two rows are only switched off here; outside camera mode they keep the state the base
  // call gave them.
  if (cameraMode)
    EnableControls(false, Cad3DLabel::kEditPointsProp, Cad3DLabel::kEditPointsProp);
  if (cameraMode) EnableControls(false, Cad3DLabel::kPointTypeProp, Cad3DLabel::kPointTypeProp);
  EnableControls(!cameraMode, Cad3DLabel::kArrowStyleProp, Cad3DLabel::kArrowStyleProp);
  UIControl* arrow = FindControl(Cad3DLabel::kArrowStyleProp);
  // A page without the arrow row leaves the size editable; only the choice "0" locks it.
  EnableControls(!cameraMode && (!arrow || arrow->GetText() != "0"), Cad3DLabel::kArrowSizeProp,
                 Cad3DLabel::kArrowSizeProp);
  for (int32_t id : {Cad3DLabel::kShapeProp, Cad3DLabel::kWidthProp, Cad3DLabel::kDepthProp,
                     Cad3DLabel::kPrintStyleProp, Cad3DLabel::kLineStyleProp})
    EnableControls(!cameraMode, id, id);
  EnableControls(!cameraMode, Cad3DLabel::kTextProp, Cad3DLabel::kColorProp);
  UIControl* dof = FindControl(Cad3DLabel::kDofProp);
  // Depth of field stays editable in camera mode, as its rows depend on the check box alone.
  EnableControls(dof && dof->GetText() == "1", Cad3DLabel::kDofStartProp, Cad3DLabel::kDofBlurProp);
}

void Cad3DLabelPropDlg::OnControlNotify(int32_t id) {
  auto* view = id == Cad3DLabel::kViewProp
                   ? dynamic_cast<UIToggle*>(FindControl(Cad3DLabel::kViewProp))
                   : nullptr;
  if (view && CameraPointChosen()) {
    // State 1 goes to 0 and brings back the default tool; state 0 goes to 1 and starts view
    // editing.
    const bool pressed = view->state() == 1;
    if (Scene* scene = DesignScene()) scene->SetSubObjectMode(true);
    view->SetState(pressed ? 0 : 1);
    if (ToolMgr* tools = FindViewToolMgr())
      tools->SetTool(pressed ? ToolMgr::kDefaultTool : EditViewTool::kToolIndex, pressed ? 1 : 0);
  }
  ShapePropDlg::OnControlNotify(id);
}

}  // namespace caldrix
