/*
 * Answers questions about the default printer by passing them to the platform layer, behind an
 * interface that the free functions take as a parameter. Those functions ask Access first, so a
 * missing printer reads as portrait, lists no papers and ignores a new orientation.
 */
#include "app/printerdriver.h"

#include "foundation/text/textutils.h"
#include "persist/localize.h"
#include "persist/settings.h"
#include "platform/printer.h"

namespace caldrix {

namespace {

constexpr size_t kPaperNameCapacity = 65;  // 64 characters and the terminating zero

class QtPrinter final : public PrinterDriver {
 public:
  bool Access() override { return platform::HasDefaultPrinter(); }
  int Orientation() override { return platform::DefaultPrinterOrientation(); }
  void SetOrientation(int orientation) override {
    platform::SetDefaultPrinterOrientation(orientation);
  }
  std::vector<std::string> PaperNames() override {
    std::vector<std::string> names;
    for (const platform::PrinterPaper& paper : platform::DefaultPrinterPapers())
      names.push_back(paper.name);
    return names;
  }
  std::vector<std::pair<int32_t, int32_t>> PaperSizes() override {
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (const platform::PrinterPaper& paper : platform::DefaultPrinterPapers())
      sizes.emplace_back(paper.widthTenthsMm, paper.heightTenthsMm);
    return sizes;
  }
  bool ShowSetupDialog() override { return platform::ShowPrintSetupDialog(); }
};

float TenthsOfMillimetreToInches(int32_t value) {
  return static_cast<float>(value) / 10000.0f * 39.37008f;
}

}  // namespace

PrinterDriver& SystemPrinter() {
  // Made at the first call and shared by every later caller, so the returned reference stays
  // valid.
  static QtPrinter printer;
  return printer;
}

bool IsPortraitPrinter(PrinterDriver& printer) {
  return !printer.Access() || printer.Orientation() == 1;
}

void SetPrinterOrientation(int orientation, PrinterDriver& printer) {
  if (printer.Access()) printer.SetOrientation(orientation == 1 ? 1 : 2);
}

void ListPrinterPaperSizes(std::vector<PaperSize>& list, PrinterDriver& printer) {
  list.clear();
  if (!printer.Access()) return;
  const std::vector<std::string> names = printer.PaperNames();
  const std::vector<std::pair<int32_t, int32_t>> sizes = printer.PaperSizes();
  // Names and sizes are paired by index, so lists of different lengths cannot be matched and the
  // result stays empty.
  if (names.size() != sizes.size()) return;
  for (size_t i = 0; i < names.size(); ++i) {
    list.push_back({Localize(CopyStringLimited(names[i], kPaperNameCapacity)),
                    TenthsOfMillimetreToInches(sizes[i].first),
                    TenthsOfMillimetreToInches(sizes[i].second)});
  }
}

void OnFilePrintSetup(Settings& settings, PrinterDriver& printer) {
  printer.ShowSetupDialog();
  // Runs whatever the dialog answered. The setting uses 0 for landscape while the printer uses 2;
  // SetPrinterOrientation turns that 0 into 2. Without a printer the setting becomes 1.
  settings.Orientation = IsPortraitPrinter(printer) ? 1 : 0;
  SetPrinterOrientation(settings.Orientation, printer);
}

}  // namespace caldrix
