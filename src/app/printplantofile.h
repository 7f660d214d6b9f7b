#pragma once

#include <string>

#include <optional>

#include "app/printplan.h"
#include "platform/printer.h"

// The plan exported to a file instead of the printer: the whole lot as one picture, or the
// drawing at print resolution on one PDF page.

namespace caldrix {

class Scene;
class Settings;

namespace platform {
class Wnd;
}

// The lot a drawing stands for: the drawing times the print scale (`worldLength` inches of the
// design for `paperLength` of paper), each axis 32..36000 inches.
LotSize LotForDrawing(float width, float height, float paperLength, float worldLength);
// The lot of the design's "DrawingSize" at its print scale.
LotSize LotOfDrawing(const Settings& settings);

// The PDF page of the drawing: at most 200 inches a side, rendered at the resolution of
// "RenderToPdfQuality", halved while the picture would exceed kMaxPdfPixels (a picture of
// 16384 x 16384, a file of a few hundred megabytes at most).
struct PdfPlanPage {
  float width = 0;  // inches
  float height = 0;
  int dpi = 0;
  int pixelsX = 0;  // the picture on the page
  int pixelsY = 0;

  int SectionsAcross() const;
  int SectionsDown() const;
};
inline constexpr double kMaxPdfPixels = 268435456.0;
// With `photoFrame` the page takes the frame's shape at the drawing's width.
PdfPlanPage LayoutPdfPlanPage(const Settings& settings,
                              const std::optional<LotSize>& photoFrame = std::nullopt);

// The lot (a photo design's frame, when given) rendered once at `width` x `height` pixels
// (stretched to that shape) and written as a picture by the extension of `path` (a portable
// path). False when nothing was written.
bool PrintPlanToFile(const Settings& settings, Scene* scene, const std::string& path, int width,
                     int height, const std::optional<LotSize>& photoFrame = std::nullopt);

// The drawing rendered section by section onto one PDF page that goes to `file` as it is made
// (a temporary file beside it, put in place at the end), its sections stored losslessly and the document titled with the file name of `title` (the
// design's path, empty for none), with a progress dialog over `owner` whose Cancel writes
// nothing. kCancelled, kRefused (the page
// could not be made) or kWriteFailed (with `fileStatus`) when no file was written.
platform::PrintJob::Status PrintPlanToPdf(const Settings& settings, Scene* scene,
                                          platform::Wnd* owner, const std::string& file,
                                          const std::string& title,
                                          const std::optional<LotSize>& photoFrame = std::nullopt,
                                          platform::FileStatus* fileStatus = nullptr);

}  // namespace caldrix
