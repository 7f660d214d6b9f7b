#include "drawing/cadcirclepage.h"

#include <algorithm>

#include "drawing/cadcircletool.h"

namespace caldrix {

void ChooseOneOption(std::vector<Prop>& props, const std::vector<int32_t>& ids, int32_t chosen) {
  for (int32_t id : ids) {
    const int index = FindPropIndex(props, id);
    if (index >= 0) props[static_cast<size_t>(index)].value = id == chosen ? "1" : "0";
  }
}

void CadCirclePropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  CadShapePropDlg::OnControl(id, text, final);
  const std::vector<int32_t> options = {AddCadCircleTool::kCentreOption,
                                        AddCadCircleTool::kDiameterOption,
                                        AddCadCircleTool::kThreePointOption};
  if (!isTemplate || std::find(options.begin(), options.end(), id) == options.end()) return;
  // Unticking the one chosen way would leave none: it stays chosen.
  ChooseOneOption(props_, options, id);
  if (template_) ChooseOneOption(*template_, options, id);
  RefreshControls();
}

}  // namespace caldrix
