#include "walls/fencegatepage.h"

#include "panels/uicontrol.h"
#include "walls/fencegate.h"

namespace caldrix {

FenceGatePropDlg::FenceGatePropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
}

FenceGatePropDlg::FenceGatePropDlg(std::vector<Prop>* props, int32_t typeId) {
  ConstructForProps(props, typeId);
}

void FenceGatePropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  UpdateControls();
}

void FenceGatePropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  PropDlg::OnControl(id, text, final);
  if (id == FenceGate::kUseFenceHeightRow) UpdateControls();
}

// The height is the fence's while the gate takes it (a mixed selection keeps it editable).
void FenceGatePropDlg::UpdateControls() {
  UIControl* height = FindControl(FenceGate::kHeightRow);
  if (!height) return;
  UIControl* fenceHeight = FindControl(FenceGate::kUseFenceHeightRow);
  height->Enable(!fenceHeight || fenceHeight->GetText() != "1");
}

}  // namespace caldrix
