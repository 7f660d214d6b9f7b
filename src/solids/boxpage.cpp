/*
 * Passes both ways of opening the box's page on to SolidPropDlg, each with its own help topic.
 */
#include "solids/boxpage.h"

namespace caldrix {

BoxPropDlg::BoxPropDlg(const std::vector<Object*>& selection)
    : SolidPropDlg(selection, kObjectHelpTopic) {}

BoxPropDlg::BoxPropDlg(std::vector<Prop>* props, int32_t typeId)
    : SolidPropDlg(props, typeId, kToolHelpTopic) {}

}  // namespace caldrix
