/*
 * Ties the lot boundary's rows to the shared outline page and keeps its label rows in step with
 * the plan-text tick.
 */
#include "drawing/lotboundarypage.h"

#include "drawing/lotboundary.h"

namespace caldrix {

LotBoundaryPropDlg::LotBoundaryPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, LotBoundary::kEditPointsProp, LotBoundary::kCurveTypeProp,
                   -1) {}

LotBoundaryPropDlg::LotBoundaryPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, LotBoundary::kEditPointsProp, LotBoundary::kCurveTypeProp,
                   -1) {}

void LotBoundaryPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  // The label rows mean nothing while the plan shows no labels.
  const bool labels =
      FindControl(LotBoundary::kShowPlanProp) != nullptr && IsTicked(LotBoundary::kShowPlanProp);
  // The ids form a range, 23 to 28, so a new label row must be numbered inside it.
  EnableControls(labels, LotBoundary::kBearingsProp, LotBoundary::kColorProp);
}

}  // namespace caldrix
