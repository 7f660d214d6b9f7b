#pragma once

#include <optional>

#include "persist/printablearea.h"
#include "platform/geometry.h"
#include "platform/wnd.h"

// The page printing lays the plan out on, how many sheets a drawing takes, and the page
// layout preview of the print and page set-up dialogs.

namespace caldrix {

class Settings;

namespace platform {
class Dialog;
struct PrinterPage;
}  // namespace platform

// `value` rounded to the nearest whole number, halves away from zero, as the printing jobs
// round dots and pixels.
int RoundDots(double value);

// A sheet as the printing jobs see it.
struct PrintPage {
  int dotsX = 0;  // printable part, device dots
  int dotsY = 0;
  int dpiX = 0;
  int dpiY = 0;
  PrintMargins margins;  // inches, unprintable

  float Width() const { return dpiX > 0 ? static_cast<float>(dotsX) / dpiX : 0.0f; }
  float Height() const { return dpiY > 0 ? static_cast<float>(dotsY) / dpiY : 0.0f; }
};

// A printer's page with the margins the whole program uses for it (UsablePrintMargins).
PrintPage PrintPageOf(const platform::PrinterPage& page);
// The page prints go to: the default printer's, or, on a system without one, the PDF page that
// printing writes instead: A4 turned as the design's orientation, kPdfPageDpi dots to the
// inch, the fallback margin on every side (the margins the lot's printable part keeps then).
PrintPage CurrentPrintPage(const Settings& settings);
inline constexpr int kPdfPageDpi = 300;
inline constexpr float kA4Width = 8.267717f;  // inches
inline constexpr float kA4Height = 11.692913f;

// How a drawing lies on the sheets.
struct PageLayout {
  int across = 0;
  int down = 0;
  platform::Rect sheets;   // preview pixels, when asked for
  platform::Rect drawing;  // preview pixels, when asked for
};

// The sheets a drawing of `drawingWidth` x `drawingHeight` inches (as it lies on the page)
// takes on `page`: with `fit`, the given `across` x `down` sheets, the printable drawing scaled
// to them; otherwise as many as its printable part needs at full size. With `target`, also the
// sheets and the drawing on them as the preview draws them in that rectangle.
PageLayout GetPageLayout(const PrintPage& page, float drawingWidth, float drawingHeight, bool fit,
                         int across, int down, const platform::Rect* target = nullptr);

// The page layout preview: the sheets, white, with the drawing on them in light green, the
// sheet borders in grey and the two labels. Shows nothing without a page.
class PrintLayout : public platform::Wnd {
 public:
  // Made over the dialog's placeholder `placeholderId`, which is hidden.
  bool CreateFromPlaceholder(platform::Dialog& dialog, int placeholderId);

  // The layout shown; the owning dialog sets them and repaints.
  std::optional<PrintPage> page;
  float worldLength = 1.0f;
  float paperLength = 1.0f;
  float drawingWidth = 16.0f;
  float drawingHeight = 16.0f;
  bool fit = true;
  int across = 4;
  int down = 2;

  // The sheets the layout takes; 0 x 0 without a page.
  PageLayout Layout(const platform::Rect* target = nullptr) const;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
};

}  // namespace caldrix
