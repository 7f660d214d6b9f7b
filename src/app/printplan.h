#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/printlayout.h"
#include "foundation/math/matrix.h"
#include "platform/image.h"
#include "platform/printer.h"

// Printing the plan: at the design's print scale over as many sheets as it needs, or fitted
// to one sheet or a grid of sheets, rendered in square sections at the print resolution.

namespace caldrix {

class RenderDeviceStateGuard;
class Scene;
class Settings;

// A part of the world from (0, 0) to (`width`, `depth`) on X and Z, in inches.
struct LotSize {
  float width = 0;
  float depth = 0;
};

// Where the plan lies on the sheets of a print job; every length in inches unless in dots.
struct PrintPlanLayout {
  int dpi = 0;          // the print resolution, dots to the inch
  float pageWidth = 0;  // printable part of a sheet
  float pageHeight = 0;
  int pageDotsX = 0;  // the same in dots at `dpi`
  int pageDotsY = 0;
  PrintMargins margins;
  int across = 1;  // sheets
  int down = 1;
  float fit = 1.0f;        // the drawing's scale onto the sheets (1: the print scale)
  float drawingWidth = 0;  // after fitting
  float drawingHeight = 0;
  float worldPerPaper = 1;  // world inches for each inch of paper
  double printedWidth = 0;  // the drawing less its margins, dots
  double printedHeight = 0;

  int Pages() const { return across * down; }
  int SectionsAcross() const;
  int SectionsDown() const;
  int SectionsPerPage() const { return SectionsAcross() * SectionsDown(); }
};

// The print resolution of quality 0, 1 or 2 (150, 300, 600 dots to the inch); the printer's
// own for any other value.
int PrintResolution(int quality, int printerDpi);

// The layout of the design's settings on `page`. With `photoFrame` (a photo design) the frame
// is printed instead of the drawing at its print scale, always fitted to the sheets (one
// sheet when the settings ask for the print scale).
PrintPlanLayout LayoutPrintPlan(const Settings& settings, const PrintPage& page,
                                const std::optional<LotSize>& photoFrame = std::nullopt);

// The camera and projection of the section at (`x0`, `y0`) dots of sheet (`column`, `row`).
struct SectionView {
  Matrix view;
  Matrix projection;
};
SectionView PrintSectionView(const PrintPlanLayout& layout, int column, int row, int x0, int y0);

// The corner marks of sheet (`column`, `row`): lines on its edges towards its neighbours.
struct MarkLine {
  platform::Point from;
  platform::Point to;
};
std::vector<MarkLine> CropMarks(const PrintPlanLayout& layout, int column, int row);

// Sections are this many dots square; each is rendered with a band of kSectionBand dots on
// every side that is left out, so that nothing at the edge of a render shows at a seam.
inline constexpr int kSectionSize = 2048;
inline constexpr int kSectionBand = 2;

// The sections `dots` take, the last one partly used.
int SectionsFor(int dots);

// A rendered section: the middle kSectionSize x kSectionSize of a render with its band; empty
// when it could not be rendered.
using SectionRenderer = std::function<platform::Image(const SectionView& view)>;
// The plan rendered through the render device.
platform::Image RenderPrintSection(const SectionView& view);

// The render device in output mode for a print or export job (output resolution `dpi`, one
// pass per frame with `singlePass`), the scene told that an output render follows and
// updated; the device's options are put back when the scope ends. UI thread.
class OutputRenderScope {
 public:
  OutputRenderScope(Scene* scene, bool singlePass, int dpi);
  ~OutputRenderScope();
  OutputRenderScope(const OutputRenderScope&) = delete;
  OutputRenderScope& operator=(const OutputRenderScope&) = delete;

 private:
  std::unique_ptr<RenderDeviceStateGuard> guard_;
};

// One print of the plan. UI thread.
class PrintPlan {
 public:
  // `scene` (may be null) is told of the output render first; `owner` is the progress
  // dialog's and the question's parent.
  PrintPlan(const Settings& settings, Scene* scene, platform::Wnd* owner);

  // Prints on `job` under `documentName`: asks before more than 5 sheets, shows the progress
  // with a Cancel, and leaves the document printed whole or not at all. kCancelled when the
  // user said no or cancelled.
  platform::PrintJob::Status Print(platform::PrintJob& job, const std::string& documentName,
                                   platform::FileStatus* fileStatus = nullptr);

  // The sections' renderer; the render device's unless a test gives its own.
  SectionRenderer renderSection = RenderPrintSection;
  // A photo design's frame, printed in place of the drawing (LayoutPrintPlan).
  std::optional<LotSize> photoFrame;

 private:
  const Settings& settings_;
  Scene* scene_;
  platform::Wnd* owner_;
};

}  // namespace caldrix
