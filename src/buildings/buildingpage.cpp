#include "buildings/buildingpage.h"

#include "buildings/building.h"

namespace caldrix {

BuildingPropDlg::BuildingPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, Building::kRoofMaterialRow, Building::kSidingMaterialRow,
                   Building::kEditPointsRow, Building::kShapeOptionsRow,
                   Building::kCurveCommandsRow) {}

BuildingPropDlg::BuildingPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, Building::kRoofMaterialRow, Building::kSidingMaterialRow,
                   Building::kEditPointsRow, Building::kShapeOptionsRow, -1) {}

}  // namespace caldrix
