/*
 * Edits a width and a height as texts in a modal dialog. The texts are formatted from the size
 * passed in, corrected to the range when a field loses focus, and read back as inches once OK has
 * closed the dialog.
 */
#include "panels/customdrawingsizedlg.h"

#include "foundation/text/unitformat.h"
#include "panels/lengthrange.h"
#include "panels/settingspage.h"
#include "platform/editbox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {
constexpr LengthRange kDrawingRange{kUnitSmallLength, 3, 4.0f, 200.0f};
std::string CorrectSide(const std::string& typed) { return kDrawingRange.Correct(typed); }
}  // namespace

CustomDrawingSizeDlg::CustomDrawingSizeDlg(SizeInches size)
    : BaseDialog(kTemplateId, kHelpTopic),
      widthText(kDrawingRange.Format(size.width)),
      heightText(kDrawingRange.Format(size.height)) {}

SizeInches CustomDrawingSizeDlg::ParseSize(const std::string& first, const std::string& second) {
  return {ReadLengthText(first), ReadLengthText(second)};
}

void CustomDrawingSizeDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kWidthId, widthText);
  ExchangeTextItem(*this, save, kHeightId, heightText);
}

void CustomDrawingSizeDlg::OnCommand(const platform::CommandEvent& event) {
  // The second field is tried only when the event was not handled for the first; what neither
  // takes goes to the base.
  if (CorrectItemOnKillFocus(*this, event, kWidthId, CorrectSide) ||
      CorrectItemOnKillFocus(*this, event, kHeightId, CorrectSide))
    return;
  BaseDialog::OnCommand(event);
}

bool AskCustomDrawingSize(SizeInches& size) {
  CustomDrawingSizeDlg dialog(size);
  // `size` is both start value and result, and is left alone unless OK was chosen.
  if (dialog.DoModal() != platform::kIdOk) return false;
  size = dialog.ParseSize();
  return true;
}

}  // namespace caldrix
