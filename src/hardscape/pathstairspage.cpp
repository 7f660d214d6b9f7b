#include "hardscape/pathstairspage.h"

#include "hardscape/pathstairs.h"
#include "panels/uicontrol.h"

namespace caldrix {

PathStairsPropDlg::PathStairsPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, PathStairs::kMaterialRow, -1, PathStairs::kEditPointsRow,
                   PathStairs::kShapeOptionsRow, PathStairs::kPointTypeRow) {}

PathStairsPropDlg::PathStairsPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, PathStairs::kMaterialRow, -1, PathStairs::kEditPointsRow,
                   PathStairs::kShapeOptionsRow, PathStairs::kPointTypeRow) {}

int PathStairsPropDlg::CheckState(int32_t id) {
  UIControl* control = FindControl(id);
  if (!control) return -1;
  return control->GetText() == "1" ? 1 : 0;
}

void PathStairsPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  const int treadDefault = CheckState(PathStairs::kTreadDefaultRow);
  EnableControls(treadDefault != 1, PathStairs::kTreadMaterialRow,
                 PathStairs::kTreadMaterialRow + 9);
  // Risers and borders: the rows below a switch follow it, their material rows also the
  // "use the main material" box.
  struct Section {
    int32_t add, useDefault, material, last;
  };
  for (const Section& s :
       {Section{PathStairs::kAddRisersRow, PathStairs::kRiserDefaultRow,
                PathStairs::kRiserMaterialRow, PathStairs::kRiserMaterialRow + 9},
        Section{PathStairs::kAddBorderRow, PathStairs::kBorderDefaultRow,
                PathStairs::kBorderMaterialRow, PathStairs::kBorderWidthRow}}) {
    const bool on = CheckState(s.add) == 1;
    EnableControls(on, s.useDefault, s.last);
    if (on) EnableControls(CheckState(s.useDefault) != 1, s.material, s.material + 9);
  }
  const bool profile = CheckState(PathStairs::kUseProfileRow) == 1;
  EnableControls(profile && !isTemplate, PathStairs::kEditOutlineRow,
                 PathStairs::kOutlinePointTypeRow);
  if (profile && selection().size() != 1)
    EnableControls(false, PathStairs::kResetOutlineRow, PathStairs::kResetOutlineRow);
}

}  // namespace caldrix
