/*
 * Adds outline editing to a property page: a toggle for the scene's point-edit mode, controls that
 * follow the selected points, and two material sub-pages. The constructors store the row ids and
 * build the page, and Create then makes the window and the sub-pages. UpdateControls is the
 * centre: it reads the mode through GetEditPointsState and sets each element from it. Clicks enter
 * through OnControlNotify, which offers them to the sub-pages before the edit-points toggle. A
 * change of visible rows is noted in layoutRequested, which Create and OnControlNotify check after
 * a refresh.
 */
#include "panels/shapepropdlg.h"

#include <set>
#include <utility>

#include "foundation/log.h"
#include "objects/object.h"
#include "panels/panelhost.h"
#include "panels/uicurvecmds.h"
#include "panels/uicurvetype.h"
#include "panels/uitoggle.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// The curve commands a point-editing control holds: itself, or those of a curve-type row.
UICurveCmds* CurveCmdsOf(UIControl* control) {
  // The result is null when the control is of neither kind, so callers test it before use.
  if (auto* commands = dynamic_cast<UICurveCmds*>(control)) return commands;
  if (auto* curveType = dynamic_cast<UICurveType*>(control)) return curveType->commands();
  return nullptr;
}

// -1 disabled, 0 up and enabled, 1 pressed and enabled; a control that is no toggle is only
// enabled or disabled.
void SetToggleState(UIControl& control, int state) {
  auto* toggle = dynamic_cast<UIToggle*>(&control);
  // Enabled before the state is set. For -1 a toggle is left to its own SetState, and only other
  // controls are disabled directly below.
  if (state >= 0) control.Enable(true);
  if (toggle) {
    toggle->SetState(state);
  } else if (state < 0) {
    control.Enable(false);
  }
}

}  // namespace

ShapePropDlg::ShapePropDlg(int32_t planLookId, int32_t objectMaterialId, int32_t editPointsId,
                           int32_t shapeOptionsId, int32_t curveCmdsId)
    : planLookId_(planLookId),
      objectMaterialId_(objectMaterialId),
      editPointsId_(editPointsId),
      shapeOptionsId_(shapeOptionsId),
      curveCmdsId_(curveCmdsId) {}

ShapePropDlg::ShapePropDlg(std::vector<Prop>* props, int32_t typeId, int32_t planLookId,
                           int32_t objectMaterialId, int32_t editPointsId, int32_t shapeOptionsId,
                           int32_t curveCmdsId)
    : ShapePropDlg(planLookId, objectMaterialId, editPointsId, shapeOptionsId, curveCmdsId) {
  ConstructForProps(props, typeId);
}

ShapePropDlg::ShapePropDlg(const std::vector<Object*>& selection, int32_t planLookId,
                           int32_t objectMaterialId, int32_t editPointsId, int32_t shapeOptionsId,
                           int32_t curveCmdsId)
    : ShapePropDlg(planLookId, objectMaterialId, editPointsId, shapeOptionsId, curveCmdsId) {
  ConstructForObjects(selection);
}

ShapePropDlg::~ShapePropDlg() = default;

bool ShapePropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  // The base comes first because the sub-pages attach to rows of the finished page. A missing
  // maker below only disables its row; Create still succeeds.
  if (!PropDlg::Create(parent, rect)) return false;
  const MaterialSubPageMaker& maker = GetMaterialSubPageMaker();
  if (planLookId_ >= 0) {
    if (maker.planLook) {
      planLook_ = maker.planLook(planLookId_, *this, true);
    } else {
      DisableMissingSubPage(planLookId_);
    }
  }
  if (objectMaterialId_ >= 0) {
    if (maker.objectMaterial) {
      objectMaterial_ = maker.objectMaterial(objectMaterialId_, *this);
    } else {
      DisableMissingSubPage(objectMaterialId_);
    }
  }
  if (planLook_ || objectMaterial_) {
    UpdateControls();
    // Checked after the refresh, since UpdateRows may have shown or hidden rows during it.
    if (layoutRequested) Layout();
  }
  return true;
}

void ShapePropDlg::ForwardToPlanLook(int32_t /*viewKind*/) {
  if (planLookId_ < 0) return;
  // The sub-page follows the new view before the refresh, so that UpdateRows works from the new
  // tab.
  if (planLook_) planLook_->SyncTab();
  UpdateControls();
  Layout();
}

void ShapePropDlg::UpdateControls() {
  // The qualified call is essential: RefreshControls is overridden to call UpdateControls, so a
  // plain call would recurse without end.
  PropDlg::RefreshControls();

  bool allowed = true;
  // On a template page GetEditPointsState is not asked at all, so `allowed` stays true and the
  // mode counts as off. That is why the toggle's state below tests isTemplate separately.
  const bool inPointMode = !isTemplate && GetEditPointsState(allowed);
  // When the mode is on but the page forbids point editing, the elements are set as if outside the
  // mode.
  const bool editing = inPointMode && allowed;
  if (UIControl* toggle = ElementControl(editPointsId_)) {
    SetToggleState(*toggle, isTemplate || !allowed ? -1 : (inPointMode ? 1 : 0));
  }

  // Stays empty outside editing; the shape options and the curve commands both work from this one
  // selection.
  std::vector<SubObjectEntry> points;
  if (editing) {
    if (Scene* scene = DesignScene()) scene->GetSelectedSubObjects(points);
  }

  if (UIControl* options = ElementControl(shapeOptionsId_)) {
    if (editing) {
      options->Enable(!points.empty());
      if (UICurveCmds* commands = CurveCmdsOf(options)) commands->UpdateButtons(points);
    } else {
      options->Enable(isTemplate);
    }
    ShowControls(editing || isTemplate, shapeOptionsId_, shapeOptionsId_);
  }

  if (UIControl* curves = ElementControl(curveCmdsId_)) {
    if (editing) {
      if (UICurveCmds* commands = CurveCmdsOf(curves)) commands->UpdateButtons(points);
    } else {
      curves->Enable(false);
    }
    ShowControls(editing, curveCmdsId_, curveCmdsId_);
  }
  for (MaterialSubPage* page : {planLook_.get(), objectMaterial_.get()}) {
    // UpdateRows must run for both sub-pages, so the loop does not stop at the first that asks for
    // a layout.
    if (page && page->UpdateRows()) layoutRequested = true;
  }
}

void ShapePropDlg::ToggleEditPoints() {
  bool allowed = true;
  // Called only for `allowed`; the toggle's state, not the returned mode, decides the direction
  // below.
  GetEditPointsState(allowed);
  if (!allowed) return;
  auto* toggle = dynamic_cast<UIToggle*>(ElementControl(editPointsId_));
  Scene* scene = DesignScene();
  // A null toggle stands for both a missing control and one of another kind, as dynamic_cast
  // passes null through.
  if (!toggle || !scene) return;
  const bool pressed = toggle->state() == 1;
  toggle->SetState(pressed ? 0 : 1);
  // The scene comes last, because its selection processing then brings the panel along and should
  // find the toggle already set. A state of 1 becomes 0 and leaves the mode; 0 becomes 1 and
  // enters it.
  scene->SetSubObjectMode(!pressed);
}

bool ShapePropDlg::GetEditPointsState(bool& allowed) {
  allowed = true;
  const Scene* scene = DesignScene();
  return scene && scene->SubObjectMode();
}

void ShapePropDlg::OnControlNotify(int32_t id) {
  if (planLook_ && planLook_->OnControl(id)) {
    UpdateControls();
    if (layoutRequested) Layout();
    return;
  }
  if (objectMaterial_ && objectMaterial_->OnControl(id)) return;
  // An absent toggle has the id -1, so the test for id >= 0 keeps a notification of -1 from
  // matching it.
  if (id >= 0 && id == editPointsId_) ToggleEditPoints();
}

Scene* ShapePropDlg::DesignScene() {
  const PanelHost* host = GetPanelHost();
  return host ? host->GetScene() : nullptr;
}

UIControl* ShapePropDlg::ElementControl(int32_t id) {
  if (id < 0) return nullptr;
  if (UIControl* control = FindControl(id)) return control;
  // Shared by all pages for the program's run. UpdateControls comes here on every refresh, and
  // insert reports true only for a new pair of type and id, so the log is not flooded.
  static std::set<std::pair<int32_t, int32_t>> logged;
  if (logged.insert({typeId(), id}).second)
    LogError("Outline page of type %d has no control %d: that element is left out", typeId(), id);
  return nullptr;
}

void ShapePropDlg::DisableMissingSubPage(int32_t id) {
  // One flag serves both sub-pages: the warning appears once, while the row is disabled on each
  // call.
  static bool logged = false;
  if (!logged) {
    logged = true;
    LogWarning("Material sub-pages are not built: their rows are shown disabled");
  }
  if (UIControl* control = ElementControl(id)) control->Enable(false);
}

}  // namespace caldrix
