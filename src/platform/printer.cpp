#include "platform/printer.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <memory>

#include "platform/qtbridge.h"

namespace caldrix::platform {

namespace {

// The run's printer settings, made for the default printer on first use; null when there
// is none.
QPrinter* DefaultPrinter() {
  static std::unique_ptr<QPrinter> printer;
  static bool asked = false;
  if (!asked) {
    // Printer support needs the widget application; asking before it exists would also
    // decide "no printer" for the whole run, so that is not remembered.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    asked = true;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) printer = std::make_unique<QPrinter>(info);
  }
  return printer.get();
}

int TenthsOfMillimetre(qreal millimetres) {
  return static_cast<int>(std::lround(millimetres * 10.0));
}

}  // namespace

bool HasDefaultPrinter() { return DefaultPrinter() != nullptr; }

int DefaultPrinterOrientation() {
  QPrinter* printer = DefaultPrinter();
  if (!printer) return 1;
  return printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void SetDefaultPrinterOrientation(int orientation) {
  if (QPrinter* printer = DefaultPrinter())
    printer->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

std::vector<PrinterPaper> DefaultPrinterPapers() {
  std::vector<PrinterPaper> papers;
  QPrinter* printer = DefaultPrinter();
  if (!printer) return papers;
  const QPrinterInfo info(*printer);
  for (const QPageSize& size : info.supportedPageSizes()) {
    const QSizeF millimetres = size.size(QPageSize::Millimeter);
    papers.push_back({FromQString(size.name()), TenthsOfMillimetre(millimetres.width()),
                      TenthsOfMillimetre(millimetres.height())});
  }
  return papers;
}

bool ShowPrintSetupDialog() {
  QPrinter* printer = DefaultPrinter();
  if (!printer) return false;
  QPageSetupDialog dialog(printer, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace caldrix::platform
