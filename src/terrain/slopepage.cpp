/*
 * Opens the slope's page on selected objects or on a property list, handing the base page the same
 * row ids either way.
 */
#include "terrain/slopepage.h"

#include "terrain/slope.h"

namespace caldrix {

SlopePropDlg::SlopePropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, Slope::kEditPointsRow, -1, Slope::kCurveCmdsRow) {}

SlopePropDlg::SlopePropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, Slope::kEditPointsRow, -1, Slope::kCurveCmdsRow) {}

}  // namespace caldrix
