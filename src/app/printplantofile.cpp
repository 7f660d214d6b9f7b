/*
 * Renders a plan without a printer, either as a single picture or as a PDF page built from square
 * sections. For a PDF, the layout first fixes page size, resolution and pixel counts, and the
 * export then derives its world scale, section grid and placement in points from them. The PDF
 * target is opened for streaming before rendering starts, and a final write completes it. One
 * cancel flag, shared with the progress dialog, stops the section loops both for the user and for
 * errors.
 */
#include "app/printplantofile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "app/printplan.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "render/textures/pdfcreator.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texutils.h"
#include "scene/designfile.h"
#include "ui/progressdlg.h"
#include "ui/renderprogressdlg.h"
#include "view/planpicture.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrRendering = 6201;
constexpr uint32_t kStrRenderingSection = 6179;  // "Rendering section %d of %d..."
constexpr uint32_t kStrWriting = 6181;
constexpr float kMinPdfPage = 10.0f / 72.0f;  // inches
constexpr float kMaxPdfPage = 200.0f;
// Halving from 150, 300 or 600 lands exactly on this floor, so no page is laid out below 75 dpi.
// Even the largest page fits there: 200 inches a side gives 15000 x 15000 = 225,000,000 pixels.
constexpr int kMinPdfDpi = 75;
constexpr int kOutputDpi = 96;

}  // namespace

LotSize LotForDrawing(float width, float height, float paperLength, float worldLength) {
  LotSize lot;
  GetLotSize(width, height, paperLength, worldLength, lot.width, lot.depth);
  return lot;
}

LotSize LotOfDrawing(const Settings& settings) {
  LotSize lot;
  GetDrawingSize(settings, lot.width, lot.depth);
  return lot;
}

int PdfPlanPage::SectionsAcross() const { return SectionsFor(pixelsX); }
int PdfPlanPage::SectionsDown() const { return SectionsFor(pixelsY); }

PdfPlanPage LayoutPdfPlanPage(const Settings& settings, const std::optional<LotSize>& photoFrame) {
  PdfPlanPage page;
  // Both sides are forced into range before any use, so a zero drawing size still gives a small
  // positive page, and the pixel counts and divisions that follow stay usable.
  page.width = std::clamp(settings.DrawingSize[0], kMinPdfPage, kMaxPdfPage);
  page.height = std::clamp(settings.DrawingSize[1], kMinPdfPage, kMaxPdfPage);
  // The width check guards the division below. A frame of 400 x 300 on a page 20 inches wide makes
  // it 15 inches high; a frame without width leaves the drawing's own height.
  if (photoFrame && photoFrame->width > 0.0f)
    page.height =
        std::clamp(page.width * photoFrame->depth / photoFrame->width, kMinPdfPage, kMaxPdfPage);
  switch (settings.RenderToPdfQuality) {
    case 0:
      page.dpi = 150;
      break;
    case 2:
      page.dpi = 600;
      break;
    // Quality 1 and values outside 0 to 2 share the middle resolution.
    default:
      page.dpi = 300;
      break;
  }
  // Sizes are recomputed after each halving. A 36 x 24 inch page at 600 dpi needs 21600 x 14400 =
  // 311,040,000 pixels, over the limit, so it drops to 300 dpi and 10800 x 7200.
  for (;;) {
    page.pixelsX = RoundDots(static_cast<double>(page.dpi) * page.width);
    page.pixelsY = RoundDots(static_cast<double>(page.dpi) * page.height);
    // The product is taken in double because large pages would overflow an int: 60000 x 60000 is
    // 3.6 billion.
    if (static_cast<double>(page.pixelsX) * page.pixelsY <= kMaxPdfPixels || page.dpi <= kMinPdfDpi)
      break;
    page.dpi /= 2;
  }
  return page;
}

bool PrintPlanToFile(const Settings& settings, Scene* scene, const std::string& path, int width,
                     int height, const std::optional<LotSize>& photoFrame) {
  const LotSize lot = photoFrame ? *photoFrame : LotOfDrawing(settings);
  ScratchImage image;
  {
    // The block limits the output scope to the rendering; it has ended before the picture is
    // checked and saved.
    const OutputRenderScope output(scene, false, kOutputDpi);
    image =
        RenderPlanPicture(PlanPictureView(lot.width / 2.0f, lot.depth / 2.0f, 1.0f),
                          PlanPictureProjection(lot.width / 2.0f, lot.depth / 2.0f), width, height);
  }
  if (image.IsEmpty()) {
    LogWarning("Plan to file %s: the plan could not be rendered", path.c_str());
    return false;
  }
  return SaveImageByExtension(path, image);
}

platform::PrintJob::Status PrintPlanToPdf(const Settings& settings, Scene* scene,
                                          platform::Wnd* owner, const std::string& file,
                                          const std::string& title,
                                          const std::optional<LotSize>& photoFrame,
                                          platform::FileStatus* fileStatus) {
  using Status = platform::PrintJob::Status;
  const std::optional<std::filesystem::path> native = NativeFromPortable(file);
  if (!native) return Status::kWriteFailed;
  const PdfPlanPage page = LayoutPdfPlanPage(settings, photoFrame);
  PdfDocumentHandle document;
  if (!NewPdfDocument(&document, title)) return Status::kRefused;
  // The sections go to the disk as they are placed: the job's memory stays that of one
  // section whatever the size of the drawing, and a target that cannot be written is known
  // before anything is rendered.
  const platform::FileStatus streaming = document->StreamTo(*native);
  if (!streaming.ok()) {
    LogError("Plan to PDF: %s", streaming.message.c_str());
    if (fileStatus) *fileStatus = streaming;
    return Status::kWriteFailed;
  }
  // Pixels at the page's resolution to points.
  const double points = 72.0 / page.dpi;
  // Height in points, needed again below to turn rows counted from the top into PDF heights
  // counted from the bottom.
  const double pageHeight = page.height * 72.0;
  if (!document->AddPage(page.width * 72.0, pageHeight)) {
    LogError("Error adding PDF page.");
    return Status::kRefused;
  }
  const LotSize lot = photoFrame ? *photoFrame : LotOfDrawing(settings);
  // One world length per pixel on both axes, so the plan keeps its proportions on any page.
  const float l = lot.width / static_cast<float>(page.pixelsX);
  // Half a section plus the band on each side, in world units. A lot 1200 inches wide over 3000
  // pixels makes l 0.4 inches per pixel. Every section has this extent, so one projection serves
  // them all.
  const float halfExtent = (kSectionSize / 2 + kSectionBand) * l;
  const Matrix projection = PlanPictureProjection(halfExtent, halfExtent);
  const int sections = page.SectionsAcross() * page.SectionsDown();

  bool cancelled = false;
  ProgressDlg progress;
  progress.rangeEnd = std::max(sections, 1);
  progress.Open(GetResString(kStrRendering), &cancelled, owner);
  RenderProgressDlg report(progress, &cancelled);
  Status status = Status::kOk;
  {
    const OutputRenderScope output(scene, true, page.dpi);
    int index = 0;
    // Both loop conditions test the flag, so setting it inside and breaking out of a row also ends
    // the rows.
    for (int y0 = 0; y0 < page.pixelsY && !cancelled; y0 += kSectionSize) {
      for (int x0 = 0; x0 < page.pixelsX && !cancelled; x0 += kSectionSize, ++index) {
        progress.SetPos(index);
        report.SetText(FillNumberPlaceholder(
            FillNumberPlaceholder(GetResString(kStrRenderingSection), index + 1), sections));
        // Handling messages here lets a click on Cancel reach the flag, which is tested before the
        // next costly render.
        report.PumpMessages();
        if (cancelled) break;
        const float x = (x0 + kSectionSize / 2) * l;
        // Pixel rows run downwards while z falls from the lot's depth, so the first row of
        // sections lies at the far edge. The view is centred half a section in from the section's
        // corner.
        const float z = lot.depth - (y0 + kSectionSize / 2) * l;
        const platform::Image image =
            RenderPrintSection({PlanPictureView(x, z, halfExtent), projection});
        if (image.IsEmpty()) {
          LogError("Error adding image to PDF");
          status = Status::kRefused;
          // The flag also carries failures to the shared exit below; status keeps them apart from
          // a user's cancel.
          cancelled = true;
          break;
        }
        // Sections in the last column or row may reach past the page. With 100 pixels left, only a
        // part 100 wide is placed, at the same scale as the others.
        const int w = std::min(x0 + kSectionSize, page.pixelsX) - x0;
        const int h = std::min(y0 + kSectionSize, page.pixelsY) - y0;
        // The position given is the part's top left corner: y0 = 0 on an 11 inch page gives 792
        // points, the top edge.
        if (!document->PlaceImagePart(image, {0, 0, w, h}, x0 * points, pageHeight - y0 * points,
                                      w * points, h * points)) {
          LogError("Error placing image to PDF");
          status = Status::kRefused;
          cancelled = true;
          break;
        }
      }
    }
  }
  if (cancelled) {
    ReleasePdfDocument(&document);
    if (progress.IsWindow()) progress.Destroy();
    // A status still at kOk means no section failed, so the stop came from the user.
    return status == Status::kOk ? Status::kCancelled : status;
  }
  progress.SetPos(sections);
  report.SetText(GetResString(kStrWriting));
  report.PumpMessages();
  // The sections are already streamed; this last step decides the result, and its status goes to
  // the caller on success as well.
  const platform::FileStatus written = document->Write(*native);
  ReleasePdfDocument(&document);
  if (fileStatus) *fileStatus = written;
  if (progress.IsWindow()) progress.Destroy();
  return written.ok() ? Status::kOk : Status::kWriteFailed;
}

}  // namespace caldrix
