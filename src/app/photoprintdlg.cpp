/*
 * Carries a photo design's print choice between the settings and the dialog. The constructor reads
 * the stored output and sheet counts, ExchangeOwnData moves the choice to and from the radio
 * group, and SetUpLayout hands it to the layout preview. OnOK writes it back last.
 */
#include "app/photoprintdlg.h"

#include <algorithm>

#include "app/printerdriver.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "ui/radiobutton.h"

namespace caldrix {

PhotoPrintDlg::PhotoPrintDlg(Settings& settings) : PhotoPrintDlg(settings, SystemPrinter()) {}

PhotoPrintDlg::PhotoPrintDlg(Settings& settings, PrinterDriver& printer)
    : PrintOptionsDlg(kTemplateId, kHelpTopic, settings, printer) {
  // A design set to print by its scale opens with the grid.
  output = settings.PrinterOutput == 1 ? 0 : 1;
  across = std::clamp(settings.PrinterOutputFitPages[0], 1, kMaxSheets);
  down = std::clamp(settings.PrinterOutputFitPages[1], 1, kMaxSheets);
}

void PhotoPrintDlg::SetUpLayout(PrintLayout& layout) {
  layout.drawingWidth = photoFrame ? photoFrame->width : settings_.DrawingSize[0];
  layout.drawingHeight = photoFrame ? photoFrame->depth : settings_.DrawingSize[1];
  layout.fit = true;
  // One sheet ignores the grid counts but leaves across and down alone, so OnOK still stores them.
  layout.across = output == 1 ? across : 1;
  layout.down = output == 1 ? down : 1;
}

void PhotoPrintDlg::ExchangeOwnData(bool save) {
  if (auto* radio = Item<RadioButton>(kOneSheetId)) {
    if (save)
      output = radio->SelectedIndex();
    else
      radio->SelectIndex(output);
  }
}

bool PhotoPrintDlg::OnOwnCommand(const platform::CommandEvent& /*event*/) { return false; }

void PhotoPrintDlg::OnOK() {
  SetFocus();
  // A failed exchange keeps the dialog open with nothing stored from here on.
  if (!UpdateData(true)) return;
  StoreShared();
  settings_.PrinterOutput = output == 1 ? 2 : 1;
  settings_.PrinterOutputFitPages = {across, down};
  EndDialog(platform::kIdOk);
}

}  // namespace caldrix
