/*
 * Edits a lot's width and depth as texts in a modal dialog whose upper limit depends on the metric
 * setting. Leaving a field corrects its text, stores it, and reports a value that was too large.
 * After OK the texts are read back as inches.
 */
#include "panels/customlotsizedlg.h"

#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "panels/lengthrange.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

LengthRange LotRange(float maximum) {
  return {kUnitLength, 0, CustomLotSizeDlg::kMinimum, maximum};
}

// Every "%s" of `format` replaced by `text`.
std::string FillAll(std::string format, const std::string& text) {
  for (size_t at = format.find("%s"); at != std::string::npos; at = format.find("%s", at)) {
    format.replace(at, 2, text);
    // Searching goes on behind the inserted text, so a "%s" within it is not filled again and the
    // loop ends.
    at += text.size();
  }
  return format;
}

}  // namespace

CustomLotSizeDlg::CustomLotSizeDlg(SizeInches size)
    : BaseDialog(kTemplateId, kHelpTopic),
      widthText(LotRange(kImperialMaximum).Format(size.width)),
      depthText(LotRange(kImperialMaximum).Format(size.height)) {}

bool CustomLotSizeDlg::OnInitDialog() {
  const Settings* settings = Settings::Global();
  // The metric limit is 914 / 0.0254 = 35984.25 inches. Without settings the imperial one holds.
  maximum = settings && settings->Metric ? kMetricMaximum : kImperialMaximum;
  return BaseDialog::OnInitDialog();
}

void CustomLotSizeDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kWidthId, widthText);
  ExchangeTextItem(*this, save, kDepthId, depthText);
}

void CustomLotSizeDlg::OnCommand(const platform::CommandEvent& event) {
  if ((event.id == kWidthId || event.id == kDepthId) &&
      event.code == platform::EditBox::kKillFocus) {
    if (auto* edit = Item<platform::EditBox>(event.id)) {
      bool tooLarge = false;
      const LengthRange range = LotRange(maximum);
      const std::string corrected = range.Correct(edit->Text(), &tooLarge);
      // An entry that is already correct is not written back.
      if (edit->Text() != corrected) edit->SetText(corrected);
      // Stores the corrected text before the message opens.
      UpdateData(true);
      if (tooLarge)
        ShowMessageText(MessageKind::kInformation,
                        FillAll(GetResString(kTooLargeMessage), range.Format(maximum)));
    }
    return;
  }
  BaseDialog::OnCommand(event);
}

bool AskCustomLotSize(SizeInches& size) {
  CustomLotSizeDlg dialog(size);
  if (dialog.DoModal() != platform::kIdOk) return false;
  size = dialog.ParseSize();
  return true;
}

}  // namespace caldrix
