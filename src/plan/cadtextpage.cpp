/*
 * Builds the property page over either selected objects or a settings list, giving each its own
 * help topic.
 */
#include "plan/cadtextpage.h"

namespace caldrix {

CadTextPropDlg::CadTextPropDlg(const std::vector<Object*>& selection)
    : helpTopic_(kObjectHelpTopic) {
  ConstructForObjects(selection);
}

CadTextPropDlg::CadTextPropDlg(std::vector<Prop>* props, int32_t typeId)
    : helpTopic_(kToolHelpTopic) {
  ConstructForProps(props, typeId);
}

}  // namespace caldrix
