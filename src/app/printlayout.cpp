/*
 * Works out how a drawing spreads over printer sheets and paints that as a preview. A PrintPage
 * comes from the default printer or from an A4 fallback, and GetPageLayout turns it and the
 * drawing size into sheet counts and, given a target, into rectangles. PrintLayout holds the
 * inputs as fields, which its owner must set before painting, and OnPaint draws from the result.
 */
#include "app/printlayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/text/stringtable.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/printer.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrPrinterPaper = 7043;
constexpr uint32_t kStrDrawing = 7044;
constexpr platform::Color kDrawingColour{180, 255, 198, 255};
constexpr platform::Color kBorderColour{128, 128, 128, 255};
constexpr platform::Color kBlack{0, 0, 0, 255};
constexpr platform::Color kWhite{255, 255, 255, 255};

}  // namespace

// Halves round away from zero, so 2.5 becomes 3. Printed pictures use the same rounding.
int RoundDots(double value) { return static_cast<int>(std::lround(value)); }

PrintPage PrintPageOf(const platform::PrinterPage& page) {
  return {page.width, page.height, page.dotsPerInchX, page.dotsPerInchY,
          UsablePrintMargins(
              PrintMargins{page.marginLeft, page.marginTop, page.marginRight, page.marginBottom})};
}

// The printer's own page wins; the settings' orientation matters only when there is no default
// printer.
PrintPage CurrentPrintPage(const Settings& settings) {
  if (const std::optional<platform::PrinterPage> printer = platform::DefaultPrinterPage())
    return PrintPageOf(*printer);
  const bool portrait = settings.Orientation == 1;
  // The margin is taken off both sides, so the dots below cover only the printable part. Any
  // orientation other than 1 swaps the A4 sides.
  const float width = (portrait ? kA4Width : kA4Height) - 2.0f * kFallbackPrinterMargin;
  const float height = (portrait ? kA4Height : kA4Width) - 2.0f * kFallbackPrinterMargin;
  PrintPage page;
  page.dotsX = RoundDots(width * kPdfPageDpi);
  page.dotsY = RoundDots(height * kPdfPageDpi);
  page.dpiX = kPdfPageDpi;
  page.dpiY = kPdfPageDpi;
  page.margins = UsablePrintMargins(std::nullopt);
  return page;
}

PageLayout GetPageLayout(const PrintPage& page, float drawingWidth, float drawingHeight, bool fit,
                         int across, int down, const platform::Rect* target) {
  PageLayout layout;
  // Each of these values is a divisor or a scale further down, so a page without a size or
  // resolution returns the default layout.
  if (page.dotsX <= 0 || page.dotsY <= 0 || page.dpiX <= 0 || page.dpiY <= 0) return layout;
  const float pageWidth = page.Width();
  const float pageHeight = page.Height();
  // One sheet's margins come off the whole drawing, however many sheets it takes. The result can
  // be zero or negative for a tiny drawing, which the steps below allow for.
  double printableWidth = drawingWidth - (page.margins.left + page.margins.right);
  double printableHeight = drawingHeight - (page.margins.top + page.margins.bottom);
  if (fit) {
    layout.across = std::max(across, 1);
    layout.down = std::max(down, 1);
    // A drawing no larger than its margins has nothing to scale: it stays as it is.
    if (printableWidth > 0.0 && printableHeight > 0.0) {
      // The tighter direction sets the scale, so the aspect is kept. A 20 x 10 area on two 8 x 10
      // pages side by side gets min(16/20, 10/10) = 0.8 and becomes 16 x 8.
      const double scale = std::min(layout.across * pageWidth / printableWidth,
                                    layout.down * pageHeight / printableHeight);
      printableWidth *= scale;
      printableHeight *= scale;
    }
  } else {
    // Rounds up, but lets an overhang below about a thousandth of a page pass without a new sheet:
    // 17 over 8 is 2.125 and gives 3, while exactly 16 gives 2. A negative size still gives one
    // sheet.
    layout.across = std::max(static_cast<int>(printableWidth / pageWidth + 0.999), 1);
    layout.down = std::max(static_cast<int>(printableHeight / pageHeight + 0.999), 1);
  }
  if (!target) return layout;
  // k is target pixels per printer dot, the smaller of the two directions so that all sheets fit.
  // One sheet of 2400 x 3000 dots in a 300 x 200 target gives 1/15, so it is shown 160 x 200.
  const double k = std::min(static_cast<double>(target->Width()) / (layout.across * page.dotsX),
                            static_cast<double>(target->Height()) / (layout.down * page.dotsY));
  const int centreX = (target->left + target->right) / 2;
  const int centreY = (target->top + target->bottom) / 2;
  // Working with half sizes keeps the sheets even about the centre, at the cost of up to one pixel
  // per side length.
  const int halfWidth = RoundDots(layout.across * page.dotsX * k) / 2;
  const int halfHeight = RoundDots(layout.down * page.dotsY * k) / 2;
  layout.sheets = {centreX - halfWidth, centreY - halfHeight, centreX + halfWidth,
                   centreY + halfHeight};
  // The drawing starts at the sheets' top left corner, not centred. Each axis uses its own
  // resolution, so printers with unequal dpi keep the right proportions, and a negative size is
  // drawn as empty.
  layout.drawing =
      platform::Rect::FromSize(layout.sheets.left, layout.sheets.top,
                               RoundDots(page.dpiX * std::max(printableWidth, 0.0) * k),
                               RoundDots(page.dpiY * std::max(printableHeight, 0.0) * k));
  // The sheets were cut to even sizes, so the drawing can come out a pixel larger: 161 against
  // 160. Clipping it also lets OnPaint's equality test recognise a drawing that fills the paper.
  layout.drawing.right = std::min(layout.drawing.right, layout.sheets.right);
  layout.drawing.bottom = std::min(layout.drawing.bottom, layout.sheets.bottom);
  return layout;
}

bool PrintLayout::CreateFromPlaceholder(platform::Dialog& dialog, int placeholderId) {
  const platform::Rect rect = dialog.ItemRect(placeholderId);
  if (!Create(&dialog, rect, 0, placeholderId)) return false;
  Show(true);
  // The preview was created with the placeholder's own id, so the lookup may return the preview
  // itself; the second test keeps it from being hidden and disabled.
  if (platform::Wnd* placeholder = dialog.ItemWnd(placeholderId);
      placeholder && placeholder != this) {
    placeholder->Show(false);
    placeholder->Enable(false);
  }
  return true;
}

PageLayout PrintLayout::Layout(const platform::Rect* target) const {
  // Without a page there is nothing to measure, and OnPaint gets a default layout.
  if (!page) return {};
  return GetPageLayout(*page, drawingWidth, drawingHeight, fit, across, down, target);
}

void PrintLayout::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(GetThemeColors().BackColor));
  // The larger space above and below leaves room for the two labels and their leader lines.
  const platform::Rect inner{client.left + DpiScale(10), client.top + DpiScale(30),
                             client.right - DpiScale(10), client.bottom - DpiScale(30)};
  const PageLayout layout = Layout(&inner);
  // The background is already filled, so a layout without sheets leaves an empty preview.
  if (layout.across <= 0 || layout.down <= 0) return;
  const platform::Rect& sheets = layout.sheets;
  const platform::Rect& drawing = layout.drawing;
  canvas.FillRect(sheets, kWhite);
  canvas.FillRect(drawing, kDrawingColour);
  if (sheets == drawing) {
    // The drawing fills the paper: a folded corner says so.
    const int e = DpiScale(20);
    const int p = DpiScale(1);
    canvas.ClearPen();
    canvas.SetBrush(kWhite);
    auto at = [](int x, int y) { return platform::PointF{double(x), double(y)}; };
    const platform::PointF fold[] = {at(sheets.right, sheets.bottom),
                                     at(sheets.right, sheets.bottom - e),
                                     at(sheets.right - e, sheets.bottom)};
    canvas.Polygon(fold);
    canvas.SetPen(kBlack, 1);
    const platform::PointF edge[] = {at(sheets.right - e, sheets.bottom - p),
                                     at(sheets.right - e, sheets.bottom - e),
                                     at(sheets.right - p, sheets.bottom - e)};
    canvas.Polyline(edge);
  }
  canvas.SetPen(kBorderColour, DpiScale(1));
  // Starts at 1 because the outer edges belong to the frame drawn afterwards. Each position is
  // computed from the full width, so rounding does not add up: three sheets over 100 pixels split
  // at 33 and 67.
  for (int i = 1; i < layout.across; ++i) {
    const int x = RoundDots(sheets.left + static_cast<double>(sheets.Width()) / layout.across * i);
    canvas.Line({x, sheets.top}, {x, sheets.bottom});
  }
  for (int j = 1; j < layout.down; ++j) {
    const int y = RoundDots(sheets.top + static_cast<double>(sheets.Height()) / layout.down * j);
    canvas.Line({sheets.left, y}, {sheets.right, y});
  }
  canvas.FrameRect(sheets, kBlack, DpiScale(1));

  const platform::Font& font = UIFont();
  const int textHeight = font.Height();
  const platform::Color textColour = ThemeColor(GetThemeColors().DlgTextColor);
  canvas.SetPen(kBlack, DpiScale(1));
  const std::string drawingLabel = GetResString(kStrDrawing);
  const int drawingX = sheets.left + 5;
  // The leader line runs from below the label to 5 pixels inside the sheet's top edge.
  canvas.Line({drawingX, textHeight + DpiScale(1) + 5}, {drawingX, sheets.top + 5});
  const int drawingWidth = platform::MeasureText(drawingLabel, font).width;
  // Centred on its leader line, but moved right when a long text would come closer than 5 pixels
  // to the window's left edge.
  const int drawingLeft = std::max(drawingX - drawingWidth / 2, client.left + 5);
  canvas.DrawText(drawingLabel, {drawingLeft, 5, drawingLeft + drawingWidth, 5 + textHeight}, font,
                  textColour, platform::kTextNoPrefix | platform::kTextSingleLine);
  const std::string paperLabel = GetResString(kStrPrinterPaper);
  const int paperX = sheets.right - 5;
  canvas.Line({paperX, client.bottom - textHeight - 6}, {paperX, sheets.bottom - 5});
  const int paperWidth = platform::MeasureText(paperLabel, font).width;
  // The mirror case: a long paper label moves left to stay 5 pixels inside the right edge.
  const int paperLeft = std::min(paperX - paperWidth / 2, client.right - 5 - paperWidth);
  const int paperTop = client.bottom - textHeight - 5;
  canvas.DrawText(paperLabel, {paperLeft, paperTop, paperLeft + paperWidth, paperTop + textHeight},
                  font, textColour, platform::kTextNoPrefix | platform::kTextSingleLine);
}

}  // namespace caldrix
