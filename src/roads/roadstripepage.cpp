/*
 * Forwards both ways of opening the page to ShapePropDlg, naming only the point-edit and
 * shape-option rows and passing -1 in the other row places.
 */
#include "roads/roadstripepage.h"

#include "roads/roadstripe.h"

namespace caldrix {

RoadStripePropDlg::RoadStripePropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, RoadStripe::kEditPointsRow, RoadStripe::kShapeOptionsRow,
                   -1) {}

RoadStripePropDlg::RoadStripePropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, RoadStripe::kEditPointsRow, RoadStripe::kShapeOptionsRow,
                   -1) {}

}  // namespace caldrix
