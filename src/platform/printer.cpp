/*
 * Keeps one QPrinter for the whole run and draws print jobs on it or on a PDF held in memory. The
 * setup functions and both dialogs work on that same QPrinter, so what one of them changes is what
 * the next job prints with. A job paints through a single QPainter whichever device it has: Begin
 * opens the painter, the drawing calls need it open, and End or Abort closes it. For a PDF, End
 * then passes the collected bytes to WriteFileAtomic.
 */
#include "platform/printer.h"

#include <QApplication>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/image.h"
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
    // Set before the lookup, so that finding no printer is remembered too: a default printer that
    // appears later is not noticed in this run.
    asked = true;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) printer = std::make_unique<QPrinter>(info);
  }
  return printer.get();
}

// Rounds to the nearest tenth: 209.97 mm becomes 2100, where a plain cast would give 2099.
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

// Any value other than 2 selects portrait.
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

// The dialog edits the shared printer itself, so accepted settings hold for later jobs without
// being copied anywhere.
bool ShowPrintSetupDialog() {
  QPrinter* printer = DefaultPrinter();
  if (!printer) return false;
  QPageSetupDialog dialog(printer, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

namespace {

// The device's own width and height already leave out the margins, so those come separately; the
// caller must pass them in inches.
PrinterPage PageOf(const QPagedPaintDevice& device, const QMarginsF& margins) {
  PrinterPage page;
  page.width = device.width();
  page.height = device.height();
  page.dotsPerInchX = device.logicalDpiX();
  page.dotsPerInchY = device.logicalDpiY();
  page.marginLeft = static_cast<float>(margins.left());
  page.marginTop = static_cast<float>(margins.top());
  page.marginRight = static_cast<float>(margins.right());
  page.marginBottom = static_cast<float>(margins.bottom());
  return page;
}

// The unprintable margins of a printer: what its paper has outside the part it prints.
QMarginsF PrinterMargins(const QPrinter& printer) {
  // Both rectangles are in inches: paper from 0 to 8.5 and a page from 0.25 to 8.25 give 0.25 on
  // the left and on the right.
  const QRectF paper = printer.paperRect(QPrinter::Inch);
  const QRectF page = printer.pageRect(QPrinter::Inch);
  return {page.left() - paper.left(), page.top() - paper.top(), paper.right() - page.right(),
          paper.bottom() - page.bottom()};
}

}  // namespace

std::optional<PrinterPage> DefaultPrinterPage() {
  QPrinter* printer = DefaultPrinter();
  if (!printer) return std::nullopt;
  return PageOf(*printer, PrinterMargins(*printer));
}

// A job has either `printer` or `pdf` set, and Device() picks between them. The PDF writer writes
// into `pdfBuffer`, which fills `pdfBytes`, so the members are declared in that order and
// destroyed in reverse, the painter before the devices it draws on.
struct PrintJob::Impl {
  // The printer's settings are the run's (not owned); a PDF document is drawn in memory and
  // written out whole at the end.
  QPrinter* printer = nullptr;
  std::filesystem::path pdfFile;
  QByteArray pdfBytes;
  std::unique_ptr<QBuffer> pdfBuffer;
  std::unique_ptr<QPdfWriter> pdf;
  QPainter painter;
  // True from a successful Begin until End or Abort; the drawing calls do nothing outside that
  // span.
  bool begun = false;
  QSize logical;  // empty: device pixels

  void ApplyLogicalPage() {
    if (!begun || logical.isEmpty()) return;
    // Maps logical dots onto the printable part: with a logical page 1000 wide on a device 2000
    // wide, x = 500 lands on device pixel 500 * 2000 / 1000 = 1000. The axes scale separately, so
    // a different aspect ratio stretches the drawing.
    painter.setWindow(0, 0, logical.width(), logical.height());
    painter.setViewport(0, 0, Device()->width(), Device()->height());
  }

  QPagedPaintDevice* Device() const {
    return printer ? static_cast<QPagedPaintDevice*>(printer) : pdf.get();
  }
};

PrintJob::PrintJob(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrintJob::~PrintJob() {
  // A job dropped without End must not print half a document.
  if (impl_->begun) Abort();
}

std::unique_ptr<PrintJob> PrintJob::OnDefaultPrinter(Status* status) {
  QPrinter* printer = DefaultPrinter();
  if (!printer) {
    if (status) *status = Status::kNoPrinter;
    return nullptr;
  }
  QPrintDialog dialog(printer, QApplication::activeWindow());
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (dialog.exec() != QDialog::Accepted) {
    if (status) *status = Status::kCancelled;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // Borrowed from DefaultPrinter, so the choices made in the dialog stay in force after this job
  // is gone.
  impl->printer = printer;
  if (status) *status = Status::kOk;
  return std::unique_ptr<PrintJob>(new PrintJob(std::move(impl)));
}

std::unique_ptr<PrintJob> PrintJob::NewPdf(const std::filesystem::path& file, int dotsPerInch) {
  auto impl = std::make_unique<Impl>();
  impl->pdfFile = file;
  // The buffer keeps a pointer to `pdfBytes`; this holds because Impl lives on the heap and only
  // its unique_ptr is moved into the job.
  impl->pdfBuffer = std::make_unique<QBuffer>(&impl->pdfBytes);
  impl->pdfBuffer->open(QIODevice::WriteOnly);
  impl->pdf = std::make_unique<QPdfWriter>(impl->pdfBuffer.get());
  // Zero or a negative resolution is raised to 1 dot per inch.
  impl->pdf->setResolution(std::max(dotsPerInch, 1));
  return std::unique_ptr<PrintJob>(new PrintJob(std::move(impl)));
}

std::unique_ptr<PrintJob> PrintJob::ToPdfFile(const std::filesystem::path& file, bool landscape,
                                              int dotsPerInch) {
  std::unique_ptr<PrintJob> job = NewPdf(file, dotsPerInch);
  // With zero margins the printable part is the whole sheet.
  job->impl_->pdf->setPageLayout(QPageLayout(
      QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(0, 0, 0, 0)));
  return job;
}

std::unique_ptr<PrintJob> PrintJob::ToPdfFile(const std::filesystem::path& file, float widthInches,
                                              float heightInches, float marginInches,
                                              int dotsPerInch) {
  std::unique_ptr<PrintJob> job = NewPdf(file, dotsPerInch);
  // ExactMatch keeps a size that is merely close to a standard paper from being snapped to it.
  const QPageSize size(QSizeF(widthInches, heightInches), QPageSize::Inch, QString(),
                       QPageSize::ExactMatch);
  // A negative margin counts as none. A page of 8 x 10 inches with a margin of 0.5 at 100 dots per
  // inch has a printable part of 700 x 900 dots.
  const qreal margin = std::max(0.0f, marginInches);
  job->impl_->pdf->setPageLayout(QPageLayout(
      size, QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin), QPageLayout::Inch));
  return job;
}

int PrintJob::PageWidth() const {
  const QPagedPaintDevice* device = impl_->Device();
  return device ? device->width() : 0;
}

int PrintJob::PageHeight() const {
  const QPagedPaintDevice* device = impl_->Device();
  return device ? device->height() : 0;
}

PrinterPage PrintJob::Page() const {
  if (impl_->printer) return PageOf(*impl_->printer, PrinterMargins(*impl_->printer));
  // The margins are asked for in inches because the layout may be held in another unit, as the A4
  // one is.
  return PageOf(*impl_->pdf, impl_->pdf->pageLayout().margins(QPageLayout::Inch));
}

// May come before Begin, which then applies the stored size, or between drawing calls, where it
// takes effect at once.
void PrintJob::SetLogicalPage(int width, int height) {
  impl_->logical = QSize(width, height);
  impl_->ApplyLogicalPage();
}

bool PrintJob::Begin(const std::string& documentName) {
  if (impl_->begun) return false;
  // The name has to be set before the painter begins, since that is when the document is started.
  if (impl_->printer) impl_->printer->setDocName(ToQString(documentName));
  if (impl_->pdf) impl_->pdf->setTitle(ToQString(documentName));
  // Beginning the painter also opens the first page, so a document of three pages takes two calls
  // of NewPage.
  impl_->begun = impl_->painter.begin(impl_->Device());
  if (impl_->begun) impl_->painter.setRenderHint(QPainter::SmoothPixmapTransform);
  impl_->ApplyLogicalPage();
  return impl_->begun;
}

bool PrintJob::NewPage() {
  if (!impl_->begun || !impl_->Device()->newPage()) return false;
  impl_->ApplyLogicalPage();
  return true;
}

void PrintJob::DrawImage(const Image& image, Rect target) {
  if (!impl_->begun || image.IsEmpty()) return;
  impl_->painter.drawImage(
      QRect(target.left, target.top, target.right - target.left, target.bottom - target.top),
      ImageAccess::Get(image));
}

void PrintJob::DrawImagePart(const Image& image, int x, int y, int width, int height) {
  if (!impl_->begun || image.IsEmpty() || width <= 0 || height <= 0) return;
  // Source and target have the same size, so one image pixel covers one unit of the job's
  // coordinates, which a logical page may still scale.
  impl_->painter.drawImage(QRect(x, y, width, height), ImageAccess::Get(image),
                           QRect(0, 0, width, height));
}

void PrintJob::DrawLine(Point from, Point to, int penWidth) {
  if (!impl_->begun) return;
  // A pen of width 0 would be a hairline that ignores the logical scale, hence at least 1. Flat
  // caps end the line at its end points.
  impl_->painter.setPen(QPen(Qt::black, std::max(penWidth, 1), Qt::SolidLine, Qt::FlatCap));
  impl_->painter.drawLine(from.x, from.y, to.x, to.y);
}

PrintJob::Status PrintJob::End(FileStatus* fileStatus) {
  if (!impl_->begun) return Status::kRefused;
  // Cleared first, so that the destructor does not abort a document that was already ended, even
  // when a later step fails.
  impl_->begun = false;
  if (!impl_->painter.end()) return Status::kRefused;
  if (impl_->printer) {
    return impl_->printer->printerState() == QPrinter::Error ? Status::kRefused : Status::kOk;
  }
  // Ending the painter has completed the PDF, so only now are the bytes whole and fit to be
  // written.
  impl_->pdfBuffer->close();
  const FileStatus written = WriteFileAtomic(
      impl_->pdfFile,
      std::string_view(impl_->pdfBytes.constData(), static_cast<size_t>(impl_->pdfBytes.size())));
  if (fileStatus) *fileStatus = written;
  return written.ok() ? Status::kOk : Status::kWriteFailed;
}

void PrintJob::Abort() {
  if (!impl_->begun) return;
  impl_->begun = false;
  // The printer is aborted before the painter ends, because ending it normally would complete the
  // job and send it to print.
  if (impl_->printer) impl_->printer->abort();
  impl_->painter.end();
  // The PDF's bytes stay in memory and go with the job.
}

}  // namespace caldrix::platform
