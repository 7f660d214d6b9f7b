#pragma once

#include <string>
#include <vector>

// The system's default printer as the program keeps it for the run: one set of printer
// settings (the page orientation) shared by page setup, printing and the print setup dialog.
// Without a widget application, or on a system without a default printer, there is no
// printer: the orientation reads as portrait, setting it does nothing and no papers are
// listed. UI thread only.

namespace caldrix::platform {

struct PrinterPaper {
  std::string name;        // as the printer names it ("A4")
  int widthTenthsMm = 0;   // portrait width ...
  int heightTenthsMm = 0;  // ... and height, in tenths of a millimetre
};

bool HasDefaultPrinter();
// 1 portrait, 2 landscape.
int DefaultPrinterOrientation();
void SetDefaultPrinterOrientation(int orientation);
// The papers the default printer offers, in its order.
std::vector<PrinterPaper> DefaultPrinterPapers();
// The toolkit's modal page setup dialog for the default printer; false when cancelled or
// when there is no printer.
bool ShowPrintSetupDialog();

}  // namespace caldrix::platform
