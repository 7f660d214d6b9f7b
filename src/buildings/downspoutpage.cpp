/*
 * Builds the downspout property page from objects or from stored props, and reapplies the height
 * row's rule after a refresh or a change of the auto-height tick.
 */
#include "buildings/downspoutpage.h"

#include "buildings/downspout.h"

namespace caldrix {

DownspoutPropDlg::DownspoutPropDlg(const std::vector<Object*>& selection) { ConstructForObjects(selection); }

DownspoutPropDlg::DownspoutPropDlg(std::vector<Prop>* props, int32_t typeId) {
  ConstructForProps(props, typeId);
}

void DownspoutPropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  ApplyRules();
}

void DownspoutPropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  PropDlg::OnControl(id, text, final);
  if (id == Downspout::kAutoHeightRow) ApplyRules();
}

void DownspoutPropDlg::ApplyRules() {
  // A page without the auto-height row keeps the maximum height row open.
  const bool hasAuto = FindControl(Downspout::kAutoHeightRow) != nullptr;
  EnableControls(!hasAuto || !IsTicked(Downspout::kAutoHeightRow), Downspout::kMaxHeightRow,
                 Downspout::kMaxHeightRow);
}

}  // namespace caldrix
