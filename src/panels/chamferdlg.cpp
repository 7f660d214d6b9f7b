/*
 * Runs a modal dialog around one length kept as text: it starts at a formatted zero, is corrected
 * when the field loses focus, and becomes inches after OK.
 */
#include "panels/chamferdlg.h"

#include "foundation/text/unitformat.h"
#include "panels/lengthrange.h"
#include "panels/settingspage.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {
constexpr LengthRange kChamferRange{kUnitLength, 2, 0.0f, 36000.0f};
std::string CorrectSize(const std::string& typed) { return kChamferRange.Correct(typed); }
}  // namespace

ChamferDlg::ChamferDlg() : BaseDialog(kTemplateId), sizeText(kChamferRange.Format(0.0f)) {}

bool ChamferDlg::Ask(float& inches) {
  ChamferDlg dialog;
  // Anything but OK returns before `inches` is written, so the caller's value survives.
  if (dialog.DoModal() != platform::kIdOk) return false;
  inches = ReadLengthText(dialog.sizeText);
  return true;
}

void ChamferDlg::DoDataExchange(bool save) { ExchangeTextItem(*this, save, kSizeId, sizeText); }

void ChamferDlg::OnCommand(const platform::CommandEvent& event) {
  if (CorrectItemOnKillFocus(*this, event, kSizeId, CorrectSize)) return;
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
