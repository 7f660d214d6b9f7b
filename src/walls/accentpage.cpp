#include "walls/accentpage.h"

#include "walls/accent.h"

namespace caldrix {

AccentShapePropDlg::AccentShapePropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Accent::kMaterialRow, -1, Accent::kEditPointsRow,
                   Accent::kShapeOptionsRow, -1) {}

AccentShapePropDlg::AccentShapePropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Accent::kMaterialRow, -1, Accent::kEditPointsRow,
                   Accent::kShapeOptionsRow, -1) {}

void AccentShapePropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  const bool border = FindControl(Accent::kAddBorderRow) && IsTicked(Accent::kAddBorderRow);
  EnableControls(border, Accent::kBorderWidthRow, Accent::kBorderColorRow);
}

}  // namespace caldrix
