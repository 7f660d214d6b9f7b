/*
 * Gives the shared solids page the ramp's help topics, one for objects, one for the tool.
 */
#include "hardscape/ramppage.h"

namespace caldrix {

RampPropDlg::RampPropDlg(const std::vector<Object*>& selection)
    : SolidPropDlg(selection, kObjectHelpTopic) {}

RampPropDlg::RampPropDlg(std::vector<Prop>* props, int32_t typeId)
    : SolidPropDlg(props, typeId, kToolHelpTopic) {}

}  // namespace caldrix
