#include "solids/extrusionpage.h"

#include "solids/extrusion.h"

namespace caldrix {

ExtrusionPropDlg::ExtrusionPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, GeomObj::kMaterialRow, Extrusion::kEditPointsRow,
                   Extrusion::kShapeOptionsRow, -1),
      helpTopic_(kObjectHelpTopic) {}

ExtrusionPropDlg::ExtrusionPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, GeomObj::kMaterialRow, Extrusion::kEditPointsRow,
                   Extrusion::kShapeOptionsRow, -1),
      helpTopic_(kToolHelpTopic) {}

}  // namespace caldrix
