#include "panels/chamferdlg.h"

#include "foundation/text/unitformat.h"
#include "panels/lengthrange.h"
#include "panels/settingspage.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {
constexpr LengthRange kChamferRange{kUnitLength, 2, 0.0f, 36000.0f};
}  // namespace

ChamferDlg::ChamferDlg() : BaseDialog(kTemplateId), sizeText(kChamferRange.Format(0.0f)) {}

bool ChamferDlg::Ask(float& inches) {
  ChamferDlg dialog;
  if (dialog.DoModal() != platform::kIdOk) return false;
  inches = ReadLengthText(dialog.sizeText);
  return true;
}

void ChamferDlg::DoDataExchange(bool save) { ExchangeTextItem(*this, save, kSizeId, sizeText); }

void ChamferDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kSizeId && event.code == platform::EditBox::kKillFocus) {
    if (auto* edit = Item<platform::EditBox>(kSizeId)) {
      const std::string corrected = kChamferRange.Correct(edit->Text());
      if (edit->Text() != corrected) edit->SetText(corrected);
      UpdateData(true);
    }
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
