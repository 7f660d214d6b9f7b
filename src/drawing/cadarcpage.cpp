/*
 * Lets the base page handle a control first, then has KeepOneOption settle the two arc options.
 */
#include "drawing/cadarcpage.h"

#include "drawing/cadarctool.h"

namespace caldrix {

void CadArcPropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  CadShapePropDlg::OnControl(id, text, final);
  KeepOneOption(id, {AddCadArcTool::kCentreOption, AddCadArcTool::kThreePointOption});
}

}  // namespace caldrix
