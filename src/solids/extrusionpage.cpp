/*
 * Builds the extrusion's property page, either over selected objects or over the tool's template
 * rows; the two constructors differ only in that source and the help topic.
 */
#include "solids/extrusionpage.h"

#include "solids/extrusion.h"

namespace caldrix {

ExtrusionPropDlg::ExtrusionPropDlg(const std::vector<Object*>& selection)
    : SolidPropDlg(selection, kObjectHelpTopic, Extrusion::kEditPointsRow,
                   Extrusion::kShapeOptionsRow) {}

ExtrusionPropDlg::ExtrusionPropDlg(std::vector<Prop>* props, int32_t typeId)
    : SolidPropDlg(props, typeId, kToolHelpTopic, Extrusion::kEditPointsRow,
                   Extrusion::kShapeOptionsRow) {}

}  // namespace caldrix
