/*
 * Passes a control change to the shared page first, then has KeepOneOption settle the centre and
 * corners options.
 */
#include "drawing/cadellipsepage.h"

#include "drawing/cadellipsetool.h"

namespace caldrix {

void CadEllipsePropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  CadShapePropDlg::OnControl(id, text, final);
  KeepOneOption(id, {AddCadEllipseTool::kCentreOption, AddCadEllipseTool::kCornersOption});
}

}  // namespace caldrix
