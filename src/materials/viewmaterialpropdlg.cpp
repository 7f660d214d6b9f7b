/*
 * Keeps the rows of a view material's property page in step with its custom-appearance switch and
 * tab bar. Init stores the page and base id and sets up the two slot companions, which answer
 * OnControl for ids that are neither the switch nor the tab bar. UpdateRows reads the switch and
 * the chosen tab back from the page's controls, so no copy of them is held here. Before Init the
 * base id is negative, and OnControl, SyncTab and UpdateRows then do nothing.
 */
#include "materials/viewmaterialpropdlg.h"

#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "panels/panelhost.h"
#include "panels/propdlg.h"
#include "panels/uicheckbox.h"
#include "panels/uitabbar.h"
#include "scene/scene.h"
#include "scene/scenehost.h"
#include "ui/checkbox.h"
#include "ui/tabbar.h"

namespace caldrix {

namespace {

// The view kind of the plan view, and the string numbers that are the tabs' ids.
constexpr int32_t kPlanViewKind = 0;
constexpr int kPlanTab = 5104;
constexpr int kPerspectiveTab = 5105;

// Falls back to the plan view when there is no host or scene, so SyncTab then picks the Plan tab.
int32_t CurrentViewKind() {
  const PanelHost* host = GetPanelHost();
  Scene* scene = host ? host->GetScene() : nullptr;
  return scene ? scene->Host().ActiveViewKind() : kPlanViewKind;
}

// Check state 0 is the ticked one. A null control, or one that is not a checkbox, counts as not
// ticked, so a FindControl result can be passed in unchecked.
bool IsTicked(UIControl* control) {
  auto* box = dynamic_cast<UICheckbox*>(control);
  return box && box->box().checkState == 0;
}

}  // namespace

void ViewMaterialPropDlg::Init(int32_t baseId, PropDlg* panel, bool mirror) {
  baseId_ = baseId;
  panel_ = panel;
  mirror_ = mirror;
  perspective_.Init(baseId + ViewMaterial::kPerspectiveBase, panel);
  plan_.Init(baseId + ViewMaterial::kPlanBase, panel);
  SyncTab();
}

bool ViewMaterialPropDlg::OnControl(int32_t id) {
  if (baseId_ < 0) return false;
  if (id == baseId_ + ViewMaterial::kCustomViewRow) {
    SyncTab();
    return true;
  }
  if (id == baseId_ + ViewMaterial::kTabRow) return true;
  return perspective_.OnControl(id) || plan_.OnControl(id);
}

void ViewMaterialPropDlg::SyncTab() {
  if (!panel_ || baseId_ < 0) return;
  auto* tabs = dynamic_cast<UITabbar*>(panel_->FindControl(baseId_ + ViewMaterial::kTabRow));
  if (!tabs) return;
  tabs->tabbar().SelectTab(CurrentViewKind() == kPlanViewKind ? kPlanTab : kPerspectiveTab);
  tabs->tabbar().Invalidate();
  tabs->Invalidate();
}

bool ViewMaterialPropDlg::UpdateRows() {
  if (!panel_ || baseId_ < 0) return false;
  auto* tabs = dynamic_cast<UITabbar*>(panel_->FindControl(baseId_ + ViewMaterial::kTabRow));
  UIControl* custom = panel_->FindControl(baseId_ + ViewMaterial::kCustomViewRow);
  if (!tabs || !custom) return false;
  const bool customView = IsTicked(custom);
  const bool planShown = customView && tabs->tabbar().current == 0;
  const bool perspectiveShown = !planShown;
  // The 3D look's default-render tick hides the rows from metallic on, but only while the 3D rows
  // are the ones shown; it takes nothing from the plan rows.
  const bool hidePbr = IsTicked(panel_->FindControl(baseId_ + ViewMaterial::kPerspectiveBase +
                                                    ObjectMaterial::kDefaultRenderRow)) &&
                       !planShown;

  bool changed = SetRowShown(*tabs, customView);
  for (int32_t row : {ViewMaterial::kPlanTransparencyRow, ViewMaterial::kLineStyleRow}) {
    if (UIControl* control = panel_->FindControl(baseId_ + row))
      changed |= SetRowShown(*control, planShown);
  }
  // With base id 100 the 3D rows are 102 to 111 and the plan rows 112 to 121. A row the page does
  // not have is skipped.
  for (int32_t j = 0; j < 10; ++j) {
    const bool pbrRow = j >= ObjectMaterial::kMetallicRow;
    if (UIControl* control = panel_->FindControl(baseId_ + ViewMaterial::kPerspectiveBase + j))
      changed |= SetRowShown(*control, perspectiveShown && !(pbrRow && hidePbr));
    if (UIControl* control = panel_->FindControl(baseId_ + ViewMaterial::kPlanBase + j))
      changed |= SetRowShown(*control, planShown && !(pbrRow && hidePbr));
  }
  // While the plan look follows the 3D look, its rows show the 3D values.
  if (!customView && mirror_) {
    for (int32_t j = 0; j < 10; ++j) {
      UIControl* from = panel_->FindControl(baseId_ + ViewMaterial::kPerspectiveBase + j);
      if (from && panel_->FindControl(baseId_ + ViewMaterial::kPlanBase + j))
        panel_->SetControlText(baseId_ + ViewMaterial::kPlanBase + j, from->GetText());
    }
  }
  // Rows are switched on a hidden page too, but a change is reported only for a visible one.
  return changed && panel_->IsVisible();
}

}  // namespace caldrix
