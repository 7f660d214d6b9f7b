/*
 * Opens the document page over selected objects or a template's rows and decides which of its
 * controls are usable.
 */
#include "drawing/cadolepage.h"

#include "drawing/cadole.h"
#include "persist/appservices.h"

namespace caldrix {

CadOlePropDlg::CadOlePropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
}

CadOlePropDlg::CadOlePropDlg(std::vector<Prop>* props, int32_t typeId) {
  isTemplate = true;
  ConstructForProps(props, typeId);
}

void CadOlePropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  // Opening needs one single object, so a template page or a selection of two disables the button.
  EnableControls(!isTemplate && selection_.size() == 1, CadOle::kOpenProp, CadOle::kOpenProp);
  if (isTemplate)
    EnableControls(!IsTicked(CadOle::kAspectProp), CadOle::kHeightProp, CadOle::kHeightProp);
}

// Other buttons and an empty selection are ignored.
void CadOlePropDlg::OnButton(int32_t id) {
  if (id != CadOle::kOpenProp || selection_.empty()) return;
  // No document server can be started here.
  ShowErrorById(kNotAvailableText);
}

}  // namespace caldrix
