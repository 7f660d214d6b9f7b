/*
 * Opens the shared shape page in its two modes, passing the point-editing row as the one real id
 * and fixing the help topic.
 */
#include "annotation/caddimpage.h"

#include "annotation/caddim.h"

namespace caldrix {

CadDimPropDlg::CadDimPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, CadDim::kEditPointsProp, -1, -1),
      helpTopic_(kObjectHelpTopic) {}

CadDimPropDlg::CadDimPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, CadDim::kEditPointsProp, -1, -1),
      helpTopic_(kToolHelpTopic) {}

}  // namespace caldrix
