/*
 * Ties the rows of the patio stairs page to the shared shape page and greys out the ones a ticked
 * check box makes pointless.
 */
#include "hardscape/patiostairspage.h"

#include "hardscape/patiostairs.h"
#include "panels/uicontrol.h"

namespace caldrix {

PatioStairsPropDlg::PatioStairsPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, PatioStairs::kMaterialRow, -1, PatioStairs::kEditPointsRow,
                   PatioStairs::kShapeOptionsRow, -1) {}

PatioStairsPropDlg::PatioStairsPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, PatioStairs::kMaterialRow, -1, PatioStairs::kEditPointsRow,
                   PatioStairs::kShapeOptionsRow, -1) {}

void PatioStairsPropDlg::UpdateControls() {
  // The shared page goes first, so the stairs' own enabling has the last word on these rows.
  ShapePropDlg::UpdateControls();
  // A mixed selection (neither ticked nor clear) leaves the rows open.
  EnableControls(!IsTicked(PatioStairs::kAutoTotalRiseRow), PatioStairs::kTotalRiseRow,
                 PatioStairs::kTotalRiseRow);
  // The two row numbers are the first and last of a range, so rows added between them follow the
  // same check box.
  EnableControls(!IsTicked(PatioStairs::kTreadUseDefaultRow), PatioStairs::kTreadMaterialRow,
                 PatioStairs::kDividerRow);
  EnableControls(!IsTicked(PatioStairs::kRiserUseDefaultRow), PatioStairs::kRiserMaterialRow,
                 PatioStairs::kInfoGroupRow - 1);
}

}  // namespace caldrix
