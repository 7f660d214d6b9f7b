/*
 * Hides or shows the surface rows of one material slot to match its default-rendering check box.
 * Init supplies the page and base id, after which UpdateRows looks up the controls by id and
 * passes each one it finds to SetRowShown.
 */
#include "materials/objectmaterialpropdlg.h"

#include "materials/objectmaterial.h"
#include "panels/propdlg.h"
#include "panels/uicheckbox.h"
#include "panels/uicontrol.h"
#include "platform/wnd.h"
#include "ui/checkbox.h"

namespace caldrix {

bool SetRowShown(UIControl& control, bool shown) {
  if (!shown) {
    if (control.hidden) return false;
    control.hidden = true;
    if (platform::Wnd* wnd = control.GetWnd()) wnd->Show(false);
    return true;
  }
  // A row marked alwaysHidden stays away even when the check box would bring it back.
  if (!control.hidden || control.alwaysHidden) return false;
  control.hidden = false;
  return true;
}

void ObjectMaterialPropDlg::Init(int32_t baseId, PropDlg* panel) {
  baseId_ = baseId;
  panel_ = panel;
}

bool ObjectMaterialPropDlg::UpdateRows() {
  if (baseId_ < 0 || !panel_) return false;
  auto* box =
      dynamic_cast<UICheckbox*>(panel_->FindControl(baseId_ + ObjectMaterial::kDefaultRenderRow));
  const bool ticked = box && box->box().checkState == 0;
  bool changed = false;
  for (int32_t j = 0; j <= ObjectMaterial::kEmissionRow; ++j) {
    UIControl* control = panel_->FindControl(baseId_ + j);
    if (!control) continue;
    // Rows up to the check box itself stay shown, so the user can reach it again. Without a check
    // box the others are shown too.
    const bool shown = j <= ObjectMaterial::kDefaultRenderRow || !ticked;
    changed |= SetRowShown(*control, shown);
  }
  return changed && panel_->IsVisible();
}

bool ObjectMaterialPropDlg::OnControl(int32_t /*id*/) { return false; }

}  // namespace caldrix
