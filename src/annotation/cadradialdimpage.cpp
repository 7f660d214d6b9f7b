/*
 * Builds the property page of radial dimensions over selected objects or a creation tool's rows,
 * passing the base the point-editing row and keeping the matching help topic.
 */
#include "annotation/cadradialdimpage.h"

#include "annotation/cadradialdim.h"

namespace caldrix {

CadRadialDimPropDlg::CadRadialDimPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, CadRadialDim::kEditPointsProp, -1, -1),
      helpTopic_(kObjectHelpTopic) {}

CadRadialDimPropDlg::CadRadialDimPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, CadRadialDim::kEditPointsProp, -1, -1),
      helpTopic_(kToolHelpTopic) {}

}  // namespace caldrix
