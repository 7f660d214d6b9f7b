#pragma once

#include <optional>

// The parts of a sheet the printer cannot print on, which the lot's printable rectangle, the
// page layout preview and the printing jobs all leave out in the same way.

namespace caldrix {

// Unprintable margins in inches.
struct PrintMargins {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  bool operator==(const PrintMargins&) const = default;
};

// The margin every side keeps when the printer's own cannot be used.
inline constexpr float kFallbackPrinterMargin = 0.2f;

// The margins of a printer that reports `reported` (none: there is no printer). A report that
// is missing, lopsided (more on the left than on the right, or on top than at the bottom) or
// all but zero gives the fallback margin on every side: such a driver's figures are not to be
// trusted, and a page printed edge to edge would lose its border anyway.
PrintMargins UsablePrintMargins(const std::optional<PrintMargins>& reported);

// The default printer's margins under that rule.
PrintMargins GetPrintableArea();

}  // namespace caldrix
