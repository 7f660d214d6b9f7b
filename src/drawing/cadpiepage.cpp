/*
 * Lets the base page handle a control first, then hands both pie options to KeepOneOption.
 */
#include "drawing/cadpiepage.h"

#include "drawing/cadpietool.h"

namespace caldrix {

void CadPiePropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  CadShapePropDlg::OnControl(id, text, final);
  KeepOneOption(id, {AddCadPieTool::kCentreOption, AddCadPieTool::kThreePointOption});
}

}  // namespace caldrix
