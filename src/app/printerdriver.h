#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The page orientation and paper sizes of the default printer, as page setup, printing and
// the photo print dialog read them, and the print setup command that keeps the program's
// orientation setting and the printer's in step.

namespace caldrix {

class Settings;

// The default printer as the program asks it; the system's is SystemPrinter(), tests give
// their own.
class PrinterDriver {
 public:
  virtual ~PrinterDriver() = default;
  // False when there is no default printer; the other questions are then not asked.
  virtual bool Access() = 0;
  // The printer settings' orientation: 1 portrait, 2 landscape.
  virtual int Orientation() = 0;
  virtual void SetOrientation(int orientation) = 0;
  // The driver's paper names and sizes (width and height in tenths of a millimetre), in its
  // order; a driver may report lists of different lengths.
  virtual std::vector<std::string> PaperNames() = 0;
  virtual std::vector<std::pair<int32_t, int32_t>> PaperSizes() = 0;
  // The print setup dialog; false when cancelled.
  virtual bool ShowSetupDialog() = 0;
};

PrinterDriver& SystemPrinter();

struct PaperSize {
  std::string name;
  float width = 0.0f;   // inches
  float height = 0.0f;  // inches

  bool operator==(const PaperSize&) const = default;
};

// Whether the printer prints portrait; true without a printer.
bool IsPortraitPrinter(PrinterDriver& printer = SystemPrinter());
// Sets portrait for 1, landscape for anything else; nothing without a printer.
void SetPrinterOrientation(int orientation, PrinterDriver& printer = SystemPrinter());
// Replaces `list` with the printer's papers: each name cut to 64 characters and shown
// through the locale table, the size in inches. Empty without a printer, or when the driver
// reports different numbers of names and sizes.
void ListPrinterPaperSizes(std::vector<PaperSize>& list, PrinterDriver& printer = SystemPrinter());
// The print setup command: shows the dialog, then stores the printer's orientation as the
// settings' print orientation (1 portrait, 0 landscape) and puts it back into the printer.
void OnFilePrintSetup(Settings& settings, PrinterDriver& printer = SystemPrinter());

}  // namespace caldrix
