/*
 * Decides which unprintable margins to use, taking the default printer's report when it is
 * plausible and one fixed margin on all four sides otherwise.
 */
#include "persist/printablearea.h"

#include <algorithm>
#include <cmath>

#include "platform/printer.h"

namespace caldrix {

namespace {
constexpr float kNearlyZero = 1e-5f;
}  // namespace

PrintMargins UsablePrintMargins(const std::optional<PrintMargins>& reported) {
  constexpr PrintMargins fallback{kFallbackPrinterMargin, kFallbackPrinterMargin,
                                  kFallbackPrinterMargin, kFallbackPrinterMargin};
  if (!reported) return fallback;
  const PrintMargins& m = *reported;
  // Equal sides pass. Left 0.25 with right 0.20 replaces all four values, not just the odd pair.
  if (m.left > m.right || m.top > m.bottom) return fallback;
  const float longer = std::max(std::hypot(m.left, m.top), std::hypot(m.right, m.bottom));
  // Written as a negated comparison so that a NaN in `longer` also ends in the fallback.
  if (!(longer >= kNearlyZero)) return fallback;
  return m;
}

PrintMargins GetPrintableArea() {
  std::optional<PrintMargins> reported;
  if (const std::optional<platform::PrinterPage> page = platform::DefaultPrinterPage())
    reported =
        PrintMargins{page->marginLeft, page->marginTop, page->marginRight, page->marginBottom};
  return UsablePrintMargins(reported);
}

}  // namespace caldrix
