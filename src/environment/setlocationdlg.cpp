/*
 * Asks for a place name with the general text field dialog, passing it a filter that trims the
 * typed text.
 */
#include "environment/setlocationdlg.h"

#include <utility>

#include "foundation/text/textutils.h"

namespace caldrix {

SetLocationDlg::SetLocationDlg(std::string initial)
    : TextFieldDlg(kTemplateId, kNameId, std::move(initial),
                   [](std::string_view typed) { return std::string(TrimWhiteSpace(typed)); }) {}

}  // namespace caldrix
