/*
 * Keeps exactly one creation mode checked on the tool's page, by following each click on a mode
 * row with a write to both rows.
 */
#include "solids/cylinderpage.h"

#include "solids/cylinder.h"

namespace caldrix {

CylinderPropDlg::CylinderPropDlg(const std::vector<Object*>& selection)
    : SolidPropDlg(selection, kObjectHelpTopic) {}

CylinderPropDlg::CylinderPropDlg(std::vector<Prop>* props, int32_t typeId)
    : SolidPropDlg(props, typeId, kToolHelpTopic) {}

void CylinderPropDlg::SetCreationMode(int32_t pressed) {
  const int32_t other =
      pressed == Cylinder::kCentreModeRow ? Cylinder::kRimModeRow : Cylinder::kCentreModeRow;
  // While this is set, OnControl stops after the base's work, so a notification from these writes
  // can't start SetCreationMode again.
  settingMode_ = true;
  SetControlText(pressed, "1");
  SolidPropDlg::OnControl(pressed, "1", true);
  SetControlText(other, "0");
  SolidPropDlg::OnControl(other, "0", true);
  settingMode_ = false;
  RefreshControls();
}

void CylinderPropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  SolidPropDlg::OnControl(id, text, final);
  if (settingMode_ || !selection().empty()) return;
  if (id == Cylinder::kCentreModeRow || id == Cylinder::kRimModeRow) SetCreationMode(id);
}

}  // namespace caldrix
