/*
 * Sets up the shape page for PoolWater, over a selection or a property list, passing -1 for the
 * rows it does without.
 */
#include "pools/poolwaterpage.h"

#include "pools/poolwater.h"

namespace caldrix {

PoolWaterPropDlg::PoolWaterPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, PoolWater::kEditPointsRow, PoolWater::kShapeOptionsRow, -1) {}

PoolWaterPropDlg::PoolWaterPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, PoolWater::kEditPointsRow, PoolWater::kShapeOptionsRow,
                   -1) {}

}  // namespace caldrix
