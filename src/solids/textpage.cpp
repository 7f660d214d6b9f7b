/*
 * Builds the text property page over either selected objects or a tool's settings list, with the
 * matching help topic.
 */
#include "solids/textpage.h"

namespace caldrix {

TextPropDlg::TextPropDlg(const std::vector<Object*>& selection) : helpTopic_(kObjectHelpTopic) {
  ConstructForObjects(selection);
}

TextPropDlg::TextPropDlg(std::vector<Prop>* props, int32_t typeId) : helpTopic_(kToolHelpTopic) {
  ConstructForProps(props, typeId);
}

}  // namespace caldrix
