// The frame's print commands: the plan on its sheets, the current view or a picture on one
// page, the plan exported to a file, the page and printer set-ups.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/app.h"
#include "app/appwin.h"
#include "app/appwinids.h"
#include "app/pagesetup.h"
#include "app/photoprintdlg.h"
#include "app/printbitmap.h"
#include "app/printerdriver.h"
#include "app/printlayout.h"
#include "app/printplan.h"
#include "app/printplantofile.h"
#include "environment/rendertofiledlg.h"
#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/cmd.h"
#include "output/logodlg.h"
#include "output/logostamp.h"
#include "persist/appservices.h"
#include "persist/checkprinter.h"
#include "persist/datapaths.h"
#include "persist/filedialogs.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "photo/backpicture.h"
#include "platform/desktop.h"
#include "platform/dialogids.h"
#include "platform/filedialog.h"
#include "platform/files.h"
#include "platform/gpu.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/device/renderdevicestateguard.h"
#include "render/pathtracer/integrator/pttracer.h"
#include "scene/compassplacement.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "view/view.h"
#include "view/viewrecord.h"

namespace caldrix {

using namespace detail::appwin;

namespace {

constexpr uint32_t kStrPrintJobTitle = 10265;  // "Tisk %s..."
constexpr uint32_t kStrPrintError = 6202;
constexpr uint32_t kStrNoPrinterPdf = 31970;
constexpr uint32_t kStrPdfDocuments = 31971;
constexpr uint32_t kStrPdfWritten = 31972;
constexpr int kPdfFolder = 22;  // "LastDir_Pdf"
// A page of a PDF document holds the 4096-pixel picture at about 400 dots to the inch.
constexpr int kPdfDotsPerInch = 300;
constexpr uint32_t kStrPdfWriteError = 6172;
// Lot sides that differ by less than this count as unchanged, so float rounding does not pass for
// a new lot.
constexpr float kSameLot = 1e-5f;

// Removes the temporary picture on every way out.
class TempFile {
 public:
  explicit TempFile(std::string path) : path_(std::move(path)) {}
  ~TempFile() {
    // A path with no native form is skipped, and the error_code overload of remove keeps a missing
    // or locked file from throwing out of the destructor.
    if (const std::optional<std::filesystem::path> native = NativeFromPortable(path_)) {
      std::error_code ignored;
      std::filesystem::remove(*native, ignored);
    }
  }
  // A copy would remove the same file a second time, possibly while the other owner still reads
  // it, so copying is ruled out.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

using Status = platform::PrintJob::Status;

// The job the pages go to: the PDF document `pdfFile` (portable) when one is given, else the
// printer chosen in the print dialog. A picture's PDF pages are whole A4 sheets; the plan's
// keep the margins it was laid out with. Null when cancelled or impossible (shown).
std::unique_ptr<platform::PrintJob> OpenPrintJob(const std::string& pdfFile, bool planPage,
                                                 const Settings& settings,
                                                 std::optional<std::filesystem::path>& nativePdf) {
  // An empty name is the sign for the printer; callers get it from AskPdfInsteadOfPrinter, which
  // clears the name before anything else.
  if (pdfFile.empty()) {
    Status status = Status::kOk;
    std::unique_ptr<platform::PrintJob> job = platform::PrintJob::OnDefaultPrinter(&status);
    // Only a missing printer is reported here. A job that is null for another reason, such as a
    // cancelled dialog, returns without a message.
    if (!job && status == Status::kNoPrinter) ShowMessageById(kStrPrintError, MessageKind::kError);
    return job;
  }
  // Set only on the PDF path, so later a filled nativePdf tells ReportPrintResult that the pages
  // went to a document and not to a printer.
  nativePdf = NativeFromPortable(pdfFile);
  if (!nativePdf) {
    ShowErrorById(kFileWriteErrorString, pdfFile);
    return nullptr;
  }
  // Orientation 1 means portrait; every other value is taken as landscape.
  const bool landscape = settings.Orientation != 1;
  if (!planPage) return platform::PrintJob::ToPdfFile(*nativePdf, landscape, kPdfDotsPerInch);
  // Landscape swaps the two A4 sides, so the long side is passed as the page width.
  return platform::PrintJob::ToPdfFile(*nativePdf, landscape ? kA4Height : kA4Width,
                                       landscape ? kA4Width : kA4Height, kFallbackPrinterMargin,
                                       kPdfPageDpi);
}

// The photograph's frame, which a photo design prints and exports in place of the drawing
// (its ground is the frame, whatever the page set-up says).
std::optional<LotSize> PhotoFrame(ProgramSession& session) {
  // An empty result means an ordinary design, and the callers then use the drawing size from the
  // settings.
  if (!ProgramSession::IsPhotoMode()) return std::nullopt;
  return LotSize{session.backPicture().FrameWidth(), BackPicture::kFrameDepth};
}

// Tells how a print ended; true when it was printed or written.
bool ReportPrintResult(Status status, const platform::FileStatus& fileStatus,
                       const std::optional<std::filesystem::path>& nativePdf) {
  switch (status) {
    case Status::kOk:
      // A finished PDF is announced with its path; a finished printer job stays silent.
      if (nativePdf)
        ShowMessageById(kStrPdfWritten, MessageKind::kInformation, nativePdf->string());
      return true;
    case Status::kCancelled:
      return false;
    // With a PDF the message names the file and the details go to the log. Without one the case
    // falls through to the general print error below.
    case Status::kWriteFailed:
      if (nativePdf) {
        LogError("Print: %s", fileStatus.message.c_str());
        ShowErrorById(kFileWriteErrorString, nativePdf->string());
        return false;
      }
      break;
    default:
      break;
  }
  ShowMessageById(kStrPrintError, MessageKind::kError);
  return false;
}

}  // namespace

void AppWin::BuildPrintHandlers() {
  // Two pairs of entries share a handler because the plan and the export each have a second
  // command id. Adding a command here is enough, since the loop below registers both its handler
  // and its availability.
  const std::pair<int, std::function<void()>> commands[] = {
      {kPrintViewCommand, [this] { PrintCurrentView(); }},
      {kPrintSetupCommand,
       [this] {
         // The set-up opens only when CheckPrinter returns true.
         if (CheckPrinter()) OnFilePrintSetup(app_.session().settings());
       }},
      {kPrintPhotoCommand, [this] { PrintPhoto(); }},
      {kPrintPlanCommand, [this] { PrintPlanPages(); }},
      {kPrintPlanAgainCommand, [this] { PrintPlanPages(); }},
      {kPlanToFileCommand, [this] { PrintPlanToFileOrPdf(); }},
      {kPlanToFileAgainCommand, [this] { PrintPlanToFileOrPdf(); }},
      {kPrintPictureFileCommand, [this] { PrintPictureFile(); }},
      {kPageSetupCommand, [this] { RunPageSetup(); }},
      {LogoDlg::kCommandId,
       [this] {
         // Stored with the design's settings (not in its file); the next frame shows it.
         if (RunLogoDlg(app_.session().settings(), LogoBottomOnlyOption())) {
           GetCmdServices().NoteChange();
           UpdateUI();
         }
       }},
  };
  for (const auto& [id, handler] : commands) {
    handlers_[id] = handler;
    // UpdateUI reads the unavailable commands from availability_, so a handler that was not
    // provided here would be missing from that record.
    availability_.Provide(id);
  }
}

// Returns true with an empty pdfFile when there is a default printer, and otherwise the result of
// the save dialog with the chosen name in pdfFile. Callers stop on false and hand pdfFile on
// unchanged. Pass told as true when the user has already seen the no-printer message, so that it
// does not appear twice.
bool AppWin::AskPdfInsteadOfPrinter(std::string& pdfFile, bool told) {
  pdfFile.clear();
  if (platform::HasDefaultPrinter()) return true;
  if (!told) ShowMessageById(kStrNoPrinterPdf, MessageKind::kInformation);
  return ShowSaveFileDialog(".pdf", GetResString(kStrPdfDocuments), kPdfFolder, pdfFile, {}, {}, 0,
                            true);
}

void AppWin::PrintCurrentView() {
  if (!HasView()) return;
  // Without a printer the page is not lost: it goes into a PDF document, and the user is told
  // so before choosing its name.
  std::string pdfFile;
  if (!AskPdfInsteadOfPrinter(pdfFile)) return;
  // The guard lives to the end of the method, so the picture still exists while PrintImageFile
  // reads it and is removed on the early returns as well.
  const TempFile picture(MakeUniqueTempFileName(".bmp"));
  if (picture.path().empty()) return;
  // The size follows the aspect of the view's current record, so the printed picture keeps the
  // proportions seen on screen.
  const platform::Size size = PrintViewPictureSize(view().CurrentRecord().pass.aspect);
  bool rendered = false;
  {
    // The export flag is raised for a perspective view only, and the inner block ends it before
    // the print dialog or any message can appear.
    ImageExportScope exportFlag(caldrix::Device(), view().ViewKind() == View::kPerspective);
    rendered = view().SaveViewImage(picture.path(), size.width, size.height, false, 0);
  }
  if (!rendered) return;
  PrintImageFile(picture.path(), FillTextPlaceholder(GetResString(kStrPrintJobTitle), ""), pdfFile);
}

void AppWin::PrintPictureFile() {
  if (!HasView()) return;
  std::string picture;
  // Both a refused dialog and an empty name end the command before the printer is looked for.
  if (!ShowOpenImageDialog(picture) || picture.empty()) return;
  std::string pdfFile;
  if (!AskPdfInsteadOfPrinter(pdfFile)) return;
  PrintImageFile(picture,
                 FillTextPlaceholder(GetResString(kStrPrintJobTitle), GetFileNameOfPath(picture)),
                 pdfFile);
}

// The no-printer message comes before the options, so the user knows from the start that the
// result will be a PDF. The file name is asked for only after the options are confirmed, and told
// is passed as true to keep the message from repeating.
void AppWin::PrintPhoto() {
  if (!HasView()) return;
  const bool printer = platform::HasDefaultPrinter();
  if (!printer) ShowMessageById(kStrNoPrinterPdf, MessageKind::kInformation);
  PhotoPrintDlg options(app_.session().settings());
  // Must be set before DoModal, so that the dialog works with the photograph's frame when the
  // design is a photo.
  options.photoFrame = PhotoFrame(app_.session());
  if (options.DoModal() != platform::kIdOk) return;
  std::string pdfFile;
  if (!AskPdfInsteadOfPrinter(pdfFile, true)) return;
  PrintPlanTo(pdfFile);
}

void AppWin::PrintPlanPages() {
  if (!HasView()) return;
  std::string pdfFile;
  if (!AskPdfInsteadOfPrinter(pdfFile)) return;
  PrintPlanTo(pdfFile);
}

// The shared end of PrintPhoto and PrintPlanPages: it opens the job, prints the plan and reports
// the outcome. True means that the pages were printed or written; false covers cancelling and
// failures.
bool AppWin::PrintPlanTo(const std::string& pdfFile) {
  ProgramSession& session = app_.session();
  std::optional<std::filesystem::path> nativePdf;
  std::unique_ptr<platform::PrintJob> job =
      OpenPrintJob(pdfFile, true, session.settings(), nativePdf);
  if (!job) return false;
  const DesignFile& design = session.design();
  // An untitled design prints with an empty title, so its path is not used.
  const std::string title = design.IsUntitled() ? std::string() : GetFileTitle(design.path);
  PrintPlan plan(session.settings(), &session.scene(), this);
  plan.photoFrame = PhotoFrame(session);
  platform::FileStatus fileStatus;
  const Status status = plan.Print(*job, title, &fileStatus);
  return ReportPrintResult(status, fileStatus, nativePdf);
}

// Exports the plan to a file chosen in the dialog. The extension decides the route: ".pdf" in any
// letter case goes through the page layout, everything else is written as a picture of the chosen
// pixel size. A written file is then opened on the desktop.
void AppWin::PrintPlanToFileOrPdf() {
  if (!HasView()) return;
  ProgramSession& session = app_.session();
  Settings& settings = session.settings();
  const std::optional<LotSize> frame = PhotoFrame(session);
  const float width = frame ? frame->width : settings.DrawingSize[0];
  const float depth = frame ? frame->depth : settings.DrawingSize[1];
  // A drawing of 20 by 10 gives an aspect of 2. A depth of zero would divide by zero, so it falls
  // back to a square.
  const float aspect = depth > 0.0f ? width / depth : 1.0f;
  RenderToFileDlg dialog(settings, View::kPlan, aspect);
  // Tells the dialog that the graphics device cannot hold a texture of the largest side the export
  // allows.
  dialog.limitedDevice = platform::gpu::MaxTextureSize() < kRenderToFileMaxSide;
  if (dialog.Run() != platform::kIdOk || dialog.fileName.empty()) return;
  const std::optional<std::filesystem::path> native = NativeFromPortable(dialog.fileName);
  bool written = false;
  if (platform::EqualsNoCase(GetResourcePathExtension(dialog.fileName), ".pdf")) {
    const DesignFile& design = session.design();
    platform::FileStatus fileStatus;
    const Status status =
        PrintPlanToPdf(settings, &session.scene(), this, dialog.fileName,
                       design.IsUntitled() ? std::string() : design.path, frame, &fileStatus);
    written = status == Status::kOk;
    if (status == Status::kWriteFailed)
      ShowErrorById(kStrPdfWriteError, native ? native->string() : dialog.fileName);
  } else {
    // The sides typed in the dialog are brought into the allowed range one by one, so a clamped
    // side can change the proportions.
    const int pixelsX = std::clamp(dialog.size[0], kRenderToFileMinSide, kRenderToFileMaxSide);
    const int pixelsY = std::clamp(dialog.size[1], kRenderToFileMinSide, kRenderToFileMaxSide);
    written = PrintPlanToFile(settings, &session.scene(), dialog.fileName, pixelsX, pixelsY, frame);
    // The write error is shown only when the target itself cannot be written; a failure for
    // another reason gets no message from this method.
    if (!written && native && !platform::CanWriteFile(*native))
      ShowErrorById(kFileWriteErrorString, native->string());
  }
  // Opening needs the native path, so a name that could not be converted ends here even after a
  // successful write.
  if (!written || !native) return;
  const DesktopHandlers desktop = GetDesktopHandlers();
  // The handler is optional; without one the export simply ends.
  if (desktop.openFile) desktop.openFile(native->string());
}

// Renders the lot from above into a file. The plan view is framed on the whole lot while the
// dialog is up, WriteViewImage does the rendering, and the plan camera and the view kind are put
// back at the end, also when the dialog was cancelled.
void AppWin::RenderPhotoToFile() {
  if (!HasView()) return;
  ProgramSession& session = app_.session();
  Settings& settings = session.settings();
  View& shown = view();
  const std::optional<LotSize> frame = PhotoFrame(session);
  const float width = frame ? frame->width : settings.DrawingSize[0];
  const float depth = frame ? frame->depth : settings.DrawingSize[1];
  struct Camera {
    Point3 eye, target;
  };
  // Compares with a small tolerance, since exact float comparison could force a needless change of
  // view.
  const auto differs = [](const Camera& a, const Camera& b) {
    constexpr float kSameCamera = 1e-5f;
    return !Point3::IsNear(a.eye, b.eye, kSameCamera) ||
           !Point3::IsNear(a.target, b.target, kSameCamera);
  };
  const auto planCamera = [&shown] {
    const ViewRecord& plan = shown.record(View::kPlan);
    return Camera{plan.eye, plan.target};
  };
  // The record is filled before the view switches to the plan, so the switch already finds the
  // wanted camera.
  const auto showInPlan = [&shown](const Camera& camera) {
    ViewRecord& plan = shown.record(View::kPlan);
    plan.eye = camera.eye;
    plan.target = camera.target;
    shown.SetViewKind(View::kPlan, true);
  };
  // The plan's own camera and the kind found come back afterwards, so that a perspective view
  // keeps its camera and the plan does not take the perspective eye.
  const Camera remembered = planCamera();
  const int kindFound = shown.ViewKind();
  // The eye stands over the middle of the lot at half its depth and looks straight down. A lot 20
  // wide and 10 deep gives the eye (10, 5, 5) and the target (10, 0, 5).
  const Camera framing{{width / 2.0f, depth / 2.0f, depth / 2.0f},
                       {width / 2.0f, 0.0f, depth / 2.0f}};
  // Nothing moves when the plan is already showing with this very camera.
  if (differs(remembered, framing) || kindFound != View::kPlan) showInPlan(framing);
  RenderToFileDlg dialog(settings, View::kTopDown, depth > 0.0f ? width / depth : 1.0f);
  dialog.limitedDevice = platform::gpu::MaxTextureSize() < kRenderToFileMaxSide;
  dialog.pathTracerAvailable = PtTracerAvailable();
  if (dialog.Run() == platform::kIdOk && !dialog.fileName.empty()) {
    GetCmdServices().NoteChange();
    WriteViewImage(dialog, true);
  }
  // Restoring happens in two steps: first the plan gets its remembered camera while it is the
  // shown kind, then the kind found at the start returns. Reversed, the view would end in the
  // plan.
  if (differs(planCamera(), remembered) || shown.ViewKind() != View::kPlan) showInPlan(remembered);
  if (kindFound != View::kPlan) shown.SetViewKind(kindFound, false);
}

void AppWin::RunPageSetup(platform::Wnd* parent) {
  ProgramSession& session = app_.session();
  PageSetup dialog(session.settings());
  // The callback holds a reference to session and the dialog is local, so it must not be kept
  // beyond this call. The dialog hands it the lot size before and after the change.
  dialog.applied = [this, &session](LotSize before, LotSize after) {
    // The ground follows the lot (also when it stayed: the printable part may have moved);
    // the compass and the view move only for a new lot, so that a compass the user placed
    // stays where it is.
    session.design().host().ResizeTerrain(after.width, after.depth);
    // One changed side is enough: going from 20 by 10 to 25 by 10 moves the compass and the view,
    // while 20 by 10 applied again does not.
    if (std::fabs(before.width - after.width) >= kSameLot ||
        std::fabs(before.depth - after.depth) >= kSameLot) {
      ResetCompassPosition(session.settings(), &session.scene());
      if (HasView()) {
        // A view without a kind is given the perspective first, so that the zoom has a view to act
        // on.
        if (view().ViewKind() == View::kNoKind) view().SetViewKind(View::kPerspective, false);
        Box3 lot;
        // The box is flat: it covers the lot from the origin to its width and depth at height
        // zero.
        lot.minX = 0.0f, lot.minY = 0.0f, lot.minZ = 0.0f;
        lot.maxX = after.width, lot.maxY = 0.0f, lot.maxZ = after.depth;
        view().ZoomToBox(lot);
      }
    }
    GetCmdServices().NoteChange();
    UpdateUI();
  };
  if (parent)
    dialog.DoModal(parent);
  else
    dialog.DoModal();
}

// Prints one picture on one page, with false for planPage so that a PDF gets a whole A4 sheet
// without the plan's margins. The file is not removed here; a temporary one stays with its
// TempFile.
bool AppWin::PrintImageFile(const std::string& imageFile, const std::string& title,
                            const std::string& pdfFile) {
  std::optional<std::filesystem::path> nativePdf;
  std::unique_ptr<platform::PrintJob> job =
      OpenPrintJob(pdfFile, false, app_.session().settings(), nativePdf);
  if (!job) return false;
  platform::FileStatus fileStatus;
  const Status status = PrintBitmap(*job, imageFile, title, &fileStatus);
  return ReportPrintResult(status, fileStatus, nativePdf);
}

// Lets a caller print its own pages with the same choice of printer or PDF and the same messages.
// The callback runs at most once, before this method returns, and must not keep the job, which is
// destroyed here.
bool AppWin::PrintPages(
    const std::function<platform::PrintJob::Status(platform::PrintJob&)>& pages) {
  std::string pdfFile;
  if (!AskPdfInsteadOfPrinter(pdfFile)) return false;
  std::optional<std::filesystem::path> nativePdf;
  std::unique_ptr<platform::PrintJob> job =
      OpenPrintJob(pdfFile, false, app_.session().settings(), nativePdf);
  if (!job) return false;
  const Status status = pages(*job);
  // The callback returns only a Status, so an empty file status is passed on; a PDF that failed to
  // write is still named in the message.
  return ReportPrintResult(status, {}, nativePdf);
}

}  // namespace caldrix
