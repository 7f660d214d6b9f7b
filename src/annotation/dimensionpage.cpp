/*
 * Both constructors only pass row ids to the outline page: the point-editing and curve-command
 * rows, with -1 in the remaining row arguments.
 */
#include "annotation/dimensionpage.h"

#include "annotation/dimension.h"

namespace caldrix {

DimensionPropDlg::DimensionPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, Dimension::kEditPointsRow, -1, Dimension::kCurveCmdsRow) {}

DimensionPropDlg::DimensionPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, Dimension::kEditPointsRow, -1,
                   Dimension::kCurveCmdsRow) {}

}  // namespace caldrix
