/*
 * Prints a plan by cutting each sheet into square sections, rendering them one at a time and
 * placing them on the job's page. LayoutPrintPlan first settles the resolution, the number of
 * sheets and the scale; PrintSectionView turns a section's dots into a camera, and the renderer
 * returns the picture without its outer band. PrintPlan::Print drives this row by row while an
 * OutputRenderScope holds the device in output mode. A flag shared with the progress dialogs stops
 * the loops on Cancel, and the job is then aborted instead of ended.
 */
#include "app/printplan.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "render/device/device.h"
#include "render/device/renderdevicestateguard.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texutils.h"
#include "scene/scene.h"
#include "ui/progressdlg.h"
#include "ui/renderprogressdlg.h"
#include "view/planpicture.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrConfirmPages = 6152;  // "Prosím potvrďte tisk %s stránek."
constexpr uint32_t kStrPrinting = 6162;
constexpr uint32_t kStrPrintingSection = 6164;  // "... page %d of %d, section %d of %d"
// More sheets than this are printed only when the user says so.
constexpr int kPagesWithoutAsking = 5;
constexpr int kMaxFitSheets = 10;
// The scene's notice that an output render follows.
constexpr uint32_t kNotifyOutputRender = 8;
constexpr int kHalfSection = kSectionSize / 2;
// 2048 dots and a band of 2 on both sides make a render of 2052 x 2052 pixels.
constexpr int kRenderSize = kSectionSize + 2 * kSectionBand;

std::string SectionText(int page, int pages, int section, int sections) {
  std::string text = GetResString(kStrPrintingSection);
  // Each pass fills one placeholder, so the values must stand in the order in which the text uses
  // them.
  for (int value : {page, pages, section, sections}) text = FillNumberPlaceholder(text, value);
  return text;
}

}  // namespace

// Rounds up in whole numbers: 4096 dots take 2 sections and 4097 take 3.
int SectionsFor(int dots) { return dots <= 0 ? 0 : (dots + kSectionSize - 1) / kSectionSize; }

int PrintPlanLayout::SectionsAcross() const { return SectionsFor(pageDotsX); }
int PrintPlanLayout::SectionsDown() const { return SectionsFor(pageDotsY); }

int PrintResolution(int quality, int printerDpi) {
  switch (quality) {
    case 0:
      return 150;
    case 1:
      return 300;
    case 2:
      return 600;
    default:
      return printerDpi;
  }
}

// PrinterOutput 1 fits the drawing to one sheet, 2 fits it to the chosen grid, and other values
// print at the print scale over as many sheets as that needs. The sizes stay in paper inches
// throughout; only worldPerPaper leads back to the world.
PrintPlanLayout LayoutPrintPlan(const Settings& settings, const PrintPage& page,
                                const std::optional<LotSize>& photoFrame) {
  PrintPlanLayout layout;
  float w = photoFrame ? photoFrame->width : settings.DrawingSize[0];
  float h = photoFrame ? photoFrame->depth : settings.DrawingSize[1];
  // A photograph has no print scale: its frame is always fitted.
  const int output = photoFrame && settings.PrinterOutput != 2 ? 1 : settings.PrinterOutput;
  layout.pageWidth = page.Width();
  layout.pageHeight = page.Height();
  layout.dpi = std::max(PrintResolution(settings.PrintQuality, page.dpiX), 1);
  // The page is measured again in dots of the chosen resolution, not the printer's own: 8 inches
  // at quality 1 are 2400 dots. Print hands this size to the job as its logical page.
  layout.pageDotsX = RoundDots(layout.dpi * static_cast<double>(layout.pageWidth));
  layout.pageDotsY = RoundDots(layout.dpi * static_cast<double>(layout.pageHeight));
  layout.margins = page.margins;
  const PrintMargins& m = layout.margins;
  if (output == 1 || output == 2) {
    if (output == 2) {
      layout.across = std::clamp(settings.PrinterOutputFitPages[0], 1, kMaxFitSheets);
      layout.down = std::clamp(settings.PrinterOutputFitPages[1], 1, kMaxFitSheets);
    }
    if (w > 0.0f && h > 0.0f && layout.pageWidth > 0.0f && layout.pageHeight > 0.0f) {
      // The smaller ratio lets the whole drawing fit without distortion. A 16 x 16 drawing on one
      // 8 x 10.5 sheet gives min(0.5, 0.656) = 0.5 and is printed 8 x 8; a small drawing is
      // enlarged in the same way.
      layout.fit =
          std::min(layout.across * layout.pageWidth / w, layout.down * layout.pageHeight / h);
      w *= layout.fit;
      h *= layout.fit;
    }
  } else if (layout.pageWidth > 0.0f && layout.pageHeight > 0.0f) {
    // Adding 0.999 before cutting off the fraction rounds up, but leaves a sliver below about a
    // thousandth of a sheet without a sheet of its own. With 8 inch sheets, 16 printable inches
    // give 2.999 and so 2 sheets, while 16.5 give 3.06 and so 3.
    layout.across =
        std::max(static_cast<int>((w - m.left - m.right) / layout.pageWidth + 0.999f), 1);
    layout.down =
        std::max(static_cast<int>((h - m.top - m.bottom) / layout.pageHeight + 0.999f), 1);
  }
  layout.drawingWidth = w;
  layout.drawingHeight = h;
  // A scale of 48 world inches to 1 of paper gives 48. A paper value of zero falls back to 1
  // instead of being divided by.
  layout.worldPerPaper = !photoFrame && settings.PrintScalePaper > 0.0f
                             ? settings.PrintScaleWorld / settings.PrintScalePaper
                             : 1.0f;
  // These become negative when the drawing is smaller than its margins; Print limits its clip
  // edges to zero for that case.
  layout.printedWidth = (static_cast<double>(w) - m.left - m.right) * layout.dpi;
  layout.printedHeight = (static_cast<double>(h) - m.top - m.bottom) * layout.dpi;
  return layout;
}

SectionView PrintSectionView(const PrintPlanLayout& layout, int column, int row, int x0, int y0) {
  const float g = layout.worldPerPaper;
  const float l = g / static_cast<float>(layout.dpi);  // world per dot
  // The view looks at the middle of the section. At 300 dots, scale 48 and a left margin of 0.25,
  // one dot is 0.16 world inches, so the first section's middle lies at 1024 * 0.16 + 12 = 175.84.
  // Each further column adds a printable page width times the scale.
  const float x =
      (x0 + kHalfSection) * l + column * (g * layout.pageWidth) + layout.margins.left * g;
  // Dots count downwards from the top of the sheet while Z grows upwards, so rows and y0 are
  // subtracted from the drawing's height.
  const float z = layout.drawingHeight * g - row * (g * layout.pageHeight) -
                  layout.margins.top * g - (y0 + kHalfSection) * l;
  // The extent includes the band, 1026 dots each way, so that one pixel of the 2052 pixel render
  // is exactly one dot on paper.
  const float halfExtent = kHalfSection * l + kSectionBand * l;
  return {PlanPictureView(x, z, halfExtent, layout.fit),
          PlanPictureProjection(halfExtent, halfExtent)};
}

std::vector<MarkLine> CropMarks(const PrintPlanLayout& layout, int column, int row) {
  std::vector<MarkLine> lines;
  // Marks are a third of an inch long, 200 dots at 600 to the inch, and stand at both ends of an
  // edge.
  const int u = layout.dpi / 3;
  const int width = layout.pageDotsX;
  const int height = layout.pageDotsY;
  auto vertical = [&](int x) {
    lines.push_back({{x, 0}, {x, u}});
    lines.push_back({{x, height - u}, {x, height}});
  };
  auto horizontal = [&](int y) {
    lines.push_back({{0, y}, {u, y}});
    lines.push_back({{width - u, y}, {width, y}});
  };
  // Only edges shared with another sheet are marked, so a single sheet gets none. In a 2 x 1 grid
  // the left sheet is marked at width - 1, its last dot column, and the right one at 0.
  if (column > 0) vertical(0);
  if (column < layout.across - 1) vertical(width - 1);
  if (row > 0) horizontal(0);
  if (row < layout.down - 1) horizontal(height - 1);
  return lines;
}

platform::Image RenderPrintSection(const SectionView& view) {
  const ScratchImage rendered =
      RenderPlanPicture(view.view, view.projection, kRenderSize, kRenderSize);
  if (rendered.IsEmpty() || rendered.width() != static_cast<uint32_t>(kRenderSize)) return {};
  // The middle of the render, in the toolkit's byte order.
  platform::Image section(kSectionSize, kSectionSize);
  const std::span<const uint8_t> pixels = rendered.Level(0);
  const size_t pitch = rendered.RowPitch(0);
  uint8_t* out = section.bits();
  for (int y = 0; y < kSectionSize; ++y) {
    // Skips the band's two rows and two pixels. Rows are stepped by each image's own pitch, which
    // need not equal its width times 4.
    const uint8_t* in = pixels.data() + (y + kSectionBand) * pitch + kSectionBand * 4;
    uint8_t* row = out + static_cast<size_t>(y) * section.stride();
    for (int x = 0; x < kSectionSize; ++x, in += 4, row += 4) {
      // The first and third colour bytes change places, and the alpha is set to opaque whatever
      // the render left there.
      row[0] = in[2];
      row[1] = in[1];
      row[2] = in[0];
      row[3] = 255;
    }
  }
  return section;
}

OutputRenderScope::OutputRenderScope(Scene* scene, bool singlePass, int dpi) {
  if (RenderDevice* device = Device()) {
    // The guard must exist before the options are changed, since it is what puts the earlier ones
    // back.
    guard_ = std::make_unique<RenderDeviceStateGuard>(*device);
    device->highQualityMode = true;
    device->noAccumulation = singlePass;
    device->outputResolution = dpi;
  }
  if (scene) {
    // The scene hears of the render and is updated after the device has its output options, so its
    // Tick already runs under them.
    scene->OnNotify(kNotifyOutputRender);
    scene->Tick();
  }
}

// Defined here, where RenderDeviceStateGuard is a complete type, because the header only declares
// it and unique_ptr needs the full type to delete it.
OutputRenderScope::~OutputRenderScope() = default;

PrintPlan::PrintPlan(const Settings& settings, Scene* scene, platform::Wnd* owner)
    : settings_(settings), scene_(scene), owner_(owner) {}

platform::PrintJob::Status PrintPlan::Print(platform::PrintJob& job,
                                            const std::string& documentName,
                                            platform::FileStatus* fileStatus) {
  using Status = platform::PrintJob::Status;
  const PrintPlanLayout layout = LayoutPrintPlan(settings_, PrintPageOf(job.Page()), photoFrame);
  if (layout.pageDotsX <= 0 || layout.pageDotsY <= 0) {
    LogWarning("Print plan: the printer's page has no printable part");
    return Status::kRefused;
  }
  const int pages = layout.Pages();
  if (pages > kPagesWithoutAsking && ShowMessageById(kStrConfirmPages, MessageKind::kQuestionYesNo,
                                                     std::to_string(pages)) != platform::kIdYes)
    return Status::kCancelled;
  const int perPage = layout.SectionsPerPage();
  // From here on the job takes positions in dots of the print resolution, the same units as the
  // sections, clip edges and marks.
  job.SetLogicalPage(layout.pageDotsX, layout.pageDotsY);

  // Both progress dialogs hold the address of this flag, so it is declared before them and
  // outlives them.
  bool cancelled = false;
  bool refused = false;
  ProgressDlg progress;
  progress.rangeEnd = std::max(perPage * pages, 1);
  progress.Open(GetResString(kStrPrinting), &cancelled, owner_);
  RenderProgressDlg report(progress, &cancelled);

  // Held in an optional so that output mode can be ended before the progress dialog is closed.
  std::optional<OutputRenderScope> output;
  output.emplace(scene_, true, layout.dpi);

  if (!job.Begin(documentName)) {
    LogWarning("Print plan: the printer refused the document");
    refused = true;
  }
  const int penWidth = std::max(1, layout.dpi / 25);
  int done = 0;
  for (int row = 0; row < layout.down && !cancelled && !refused; ++row) {
    for (int column = 0; column < layout.across && !cancelled && !refused; ++column) {
      const int page = row * layout.across + column + 1;
      // NewPage is called only from the second sheet on; the first follows directly from Begin.
      if (page > 1 && !job.NewPage()) {
        refused = true;
        break;
      }
      // The part of this sheet that the drawing covers. With 6000 printed dots on sheets of 2400,
      // the columns get 2400, 2400 and 1200; a sheet past the end gets 0 and its sections are
      // skipped.
      const int clipRight =
          std::max(RoundDots(std::min<double>(
                       layout.pageDotsX, layout.printedWidth - double(column) * layout.pageDotsX)),
                   0);
      const int clipBottom =
          std::max(RoundDots(std::min<double>(
                       layout.pageDotsY, layout.printedHeight - double(row) * layout.pageDotsY)),
                   0);
      int section = 0;
      for (int y0 = 0; y0 < layout.pageDotsY && !cancelled; y0 += kSectionSize) {
        for (int x0 = 0; x0 < layout.pageDotsX && !cancelled; x0 += kSectionSize) {
          progress.SetPos(done);
          report.SetText(SectionText(page, pages, ++section, perPage));
          // Cancel can arrive only while messages are pumped, so the flag is tested straight
          // afterwards, before a costly render starts.
          report.PumpMessages();
          if (cancelled) break;
          // Counted before the skip below, because the progress range includes the sections that
          // lie beyond the drawing.
          ++done;
          if (x0 >= clipRight || y0 >= clipBottom) continue;  // beyond the drawing
          platform::Image image = renderSection(PrintSectionView(layout, column, row, x0, y0));
          if (image.IsEmpty()) {
            // Its part of the sheet stays blank; the rest still prints.
            LogWarning("Print plan: section %d of page %d could not be rendered", section, page);
            continue;
          }
          if (settings_.PrintBW) {
            AdjustImageColors(image.bits(), image.bits(), image.width(), image.height(),
                              image.stride() / 4, image.stride() / 4, 0, 0, -100, 0, 0, true);
          }
          // Sections at the end are cut to the clip edge: on a sheet 2400 dots wide the second
          // starts at 2048 and is drawn 352 wide.
          job.DrawImagePart(image, x0, y0, std::min(x0 + kSectionSize, clipRight) - x0,
                            std::min(y0 + kSectionSize, clipBottom) - y0);
        }
      }
      // Drawn after the sections so that their pictures don't cover the marks.
      if (settings_.PrintCropMarks && !cancelled) {
        for (const MarkLine& line : CropMarks(layout, column, row))
          job.DrawLine(line.from, line.to, penWidth);
      }
    }
  }

  Status status = Status::kOk;
  // A refused Begin or NewPage also ends up here, so the job is aborted on both failing paths and
  // End is reached only when the loops ran through.
  if (refused) {
    job.Abort();
    status = Status::kRefused;
  } else if (cancelled) {
    job.Abort();
    status = Status::kCancelled;
  } else {
    status = job.End(fileStatus);
  }
  output.reset();
  if (progress.IsWindow()) progress.Destroy();
  return status;
}

}  // namespace caldrix
