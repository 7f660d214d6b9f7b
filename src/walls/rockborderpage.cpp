/*
 * Ties the shape page to the border's row ids, once for selected objects and once for a list of
 * settings rows with its type id.
 */
#include "walls/rockborderpage.h"

#include "walls/rockborder.h"

namespace caldrix {

RockBorderPropDlg::RockBorderPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, RockBorder::kMaterialRow, RockBorder::kEditPointsRow,
                   RockBorder::kShapeOptionsRow, -1) {}

RockBorderPropDlg::RockBorderPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, RockBorder::kMaterialRow, RockBorder::kEditPointsRow,
                   RockBorder::kShapeOptionsRow, -1) {}

}  // namespace caldrix
