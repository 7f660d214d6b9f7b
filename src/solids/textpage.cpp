#include "solids/textpage.h"

namespace caldrix {

TextPropDlg::TextPropDlg(const std::vector<Object*>& selection)
    : SolidPropDlg(selection, kObjectHelpTopic) {}

TextPropDlg::TextPropDlg(std::vector<Prop>* props, int32_t typeId)
    : SolidPropDlg(props, typeId, kToolHelpTopic) {}

}  // namespace caldrix
