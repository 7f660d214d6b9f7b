#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/geometry.h"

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

// A printer's page as printing lays it out: the printable part in device dots, the dots to
// the inch, and the unprintable margins around it in inches.
struct PrinterPage {
  int width = 0;  // printable part, device dots
  int height = 0;
  int dotsPerInchX = 0;
  int dotsPerInchY = 0;
  float marginLeft = 0.0f;  // inches
  float marginTop = 0.0f;
  float marginRight = 0.0f;
  float marginBottom = 0.0f;
};

// The default printer's page in its current paper and orientation; none without a printer.
std::optional<PrinterPage> DefaultPrinterPage();

class Image;

// Pages of pictures for the default printer or for a PDF document. A job is made, begun once,
// given its pages and ended (or abandoned); what it printed is all or nothing: a PDF file is
// written in one piece when the job ends, and an abandoned printer job is aborted. UI thread.
class PrintJob {
 public:
  enum class Status {
    kOk,
    kCancelled,    // the user cancelled the print dialog
    kNoPrinter,    // there is no default printer
    kRefused,      // the printer would not take the document or a page
    kWriteFailed,  // the PDF file could not be written (`FileStatus` says why)
  };

  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // The default printer, chosen in the toolkit's print dialog (every page, copies in the
  // printer's settings; no page range, selection or printing to a file); none with kCancelled
  // or kNoPrinter in `status`.
  static std::unique_ptr<PrintJob> OnDefaultPrinter(Status* status);
  // A PDF document of A4 pages, turned for `landscape`, `dotsPerInch` device pixels to the inch,
  // written to `file` when the job ends.
  static std::unique_ptr<PrintJob> ToPdfFile(const std::filesystem::path& file, bool landscape,
                                             int dotsPerInch);
  // A PDF document of pages `widthInches` x `heightInches` whose printable part keeps
  // `marginInches` clear on every side.
  static std::unique_ptr<PrintJob> ToPdfFile(const std::filesystem::path& file, float widthInches,
                                             float heightInches, float marginInches,
                                             int dotsPerInch);

  // The printable part of a page in device pixels.
  int PageWidth() const;
  int PageHeight() const;
  // The page as a whole: printable part, resolution and margins.
  PrinterPage Page() const;
  // From here on the job's coordinates are `width` x `height` dots spread over the printable
  // part (so a job may draw at its own resolution); until then they are device pixels.
  void SetLogicalPage(int width, int height);

  // Starts the document (its first page) under `documentName`; false when the printer refuses.
  bool Begin(const std::string& documentName);
  // Starts the next page; false when the printer refuses it.
  bool NewPage();
  // Draws `image` scaled smoothly into `target` (device pixels of the printable part).
  void DrawImage(const Image& image, Rect target);
  // Draws the top-left `width` x `height` pixels of `image` unscaled at (`x`, `y`).
  void DrawImagePart(const Image& image, int x, int y, int width, int height);
  // A black line `penWidth` wide.
  void DrawLine(Point from, Point to, int penWidth);
  // Finishes the document: the printer gets it, or the PDF file is written whole. kRefused
  // when the printer failed it, kWriteFailed (with `fileStatus`) when the file was not written.
  Status End(FileStatus* fileStatus = nullptr);
  // Abandons the document: the printer drops it, no file is written.
  void Abort();

 private:
  struct Impl;
  explicit PrintJob(std::unique_ptr<Impl> impl);
  // A PDF document drawn in memory, its pages yet to be laid out.
  static std::unique_ptr<PrintJob> NewPdf(const std::filesystem::path& file, int dotsPerInch);
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
