#include "environment/setlocationdlg.h"

#include "foundation/text/textutils.h"
#include "panels/settingspage.h"

namespace caldrix {

SetLocationDlg::SetLocationDlg(std::string initial)
    : BaseDialog(kTemplateId), text(std::move(initial)) {}

void SetLocationDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kNameId, text);
  if (save) text = std::string(TrimWhiteSpace(text));
}

}  // namespace caldrix
