/*
 * Makes the three mode check boxes exclude one another; the base page handles the change first,
 * then KeepOneOption runs.
 */
#include "drawing/cadcirclepage.h"

#include "drawing/cadcircletool.h"

namespace caldrix {

void CadCirclePropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  CadShapePropDlg::OnControl(id, text, final);
  KeepOneOption(id, {AddCadCircleTool::kCentreOption, AddCadCircleTool::kDiameterOption,
                     AddCadCircleTool::kThreePointOption});
}

}  // namespace caldrix
