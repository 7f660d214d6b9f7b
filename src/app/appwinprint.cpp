// The frame's print commands: the current view on one page, and the printer set-up.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/app.h"
#include "app/appwin.h"
#include "app/appwinids.h"
#include "app/printbitmap.h"
#include "app/printerdriver.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/appservices.h"
#include "persist/checkprinter.h"
#include "persist/filedialogs.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/printer.h"
#include "render/device/device.h"
#include "render/device/renderdevicestateguard.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrPrintJobTitle = 10265;  // "Tisk %s..."
constexpr uint32_t kStrPrintError = 6202;
constexpr uint32_t kStrNoPrinterPdf = 31970;
constexpr uint32_t kStrPdfDocuments = 31971;
constexpr uint32_t kStrPdfWritten = 31972;
constexpr int kPdfFolder = 22;  // "LastDir_Pdf"
// A page of a PDF document holds the 4096-pixel picture at about 400 dots to the inch.
constexpr int kPdfDotsPerInch = 300;

// Removes the temporary picture on every way out.
class TempFile {
 public:
  explicit TempFile(std::string path) : path_(std::move(path)) {}
  ~TempFile() {
    if (const std::optional<std::filesystem::path> native = NativeFromPortable(path_)) {
      std::error_code ignored;
      std::filesystem::remove(*native, ignored);
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

void AppWin::BuildPrintHandlers() {
  handlers_[kPrintViewCommand] = [this] { PrintCurrentView(); };
  availability_.Provide(kPrintViewCommand);
  handlers_[kPrintSetupCommand] = [this] {
    if (CheckPrinter()) OnFilePrintSetup(app_.session().settings());
  };
  availability_.Provide(kPrintSetupCommand);
}

void AppWin::PrintCurrentView() {
  if (!HasView()) return;
  // Without a printer the page is not lost: it goes into a PDF document, and the user is told
  // so before choosing its name.
  std::string pdfFile;
  if (!platform::HasDefaultPrinter()) {
    ShowMessageById(kStrNoPrinterPdf, MessageKind::kInformation);
    if (!ShowSaveFileDialog(".pdf", GetResString(kStrPdfDocuments), kPdfFolder, pdfFile, {}, {}, 0,
                            true))
      return;
  }
  const TempFile picture(MakeUniqueTempFileName(".bmp"));
  if (picture.path().empty()) return;
  const platform::Size size = PrintViewPictureSize(view().CurrentRecord().pass.aspect);
  bool rendered = false;
  {
    ImageExportScope exportFlag(caldrix::Device(), view().ViewKind() == View::kPerspective);
    rendered = view().SaveViewImage(picture.path(), size.width, size.height, false, 0);
  }
  if (!rendered) return;
  PrintImageFile(picture.path(), FillTextPlaceholder(GetResString(kStrPrintJobTitle), ""), pdfFile);
}

bool AppWin::PrintImageFile(const std::string& imageFile, const std::string& title,
                            const std::string& pdfFile) {
  using Status = platform::PrintJob::Status;
  std::unique_ptr<platform::PrintJob> job;
  std::optional<std::filesystem::path> nativePdf;
  if (pdfFile.empty()) {
    Status status = Status::kOk;
    job = platform::PrintJob::OnDefaultPrinter(&status);
    if (!job) {
      if (status == Status::kNoPrinter) ShowMessageById(kStrPrintError, MessageKind::kError);
      return false;
    }
  } else {
    nativePdf = NativeFromPortable(pdfFile);
    if (!nativePdf) {
      ShowErrorById(kFileWriteErrorString, pdfFile);
      return false;
    }
    const bool landscape = app_.session().settings().Orientation == 0;
    job = platform::PrintJob::ToPdfFile(*nativePdf, landscape, kPdfDotsPerInch);
  }
  platform::FileStatus fileStatus;
  const Status status = PrintBitmap(*job, imageFile, title, &fileStatus);
  if (status == Status::kOk) {
    if (nativePdf) ShowMessageById(kStrPdfWritten, MessageKind::kInformation, nativePdf->string());
    return true;
  }
  if (status == Status::kWriteFailed && nativePdf) {
    LogError("Print: %s", fileStatus.message.c_str());
    ShowErrorById(kFileWriteErrorString, nativePdf->string());
  } else {
    ShowMessageById(kStrPrintError, MessageKind::kError);
  }
  return false;
}

}  // namespace caldrix
