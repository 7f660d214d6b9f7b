#include "persist/printablearea.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

// A printer's own margins are kept when they make sense; otherwise every side keeps the
// fallback, so the lot's printable part and the printed sheets agree on some border.
TEST(PrintableAreaTest, OnlySensibleMarginsAreKept) {
  constexpr PrintMargins kFallback{kFallbackPrinterMargin, kFallbackPrinterMargin,
                                   kFallbackPrinterMargin, kFallbackPrinterMargin};
  const struct {
    std::optional<PrintMargins> reported;
    PrintMargins used;
    const char* why;
  } cases[] = {
      {std::nullopt, kFallback, "no printer"},
      {PrintMargins{0.25f, 0.3f, 0.25f, 0.5f}, {0.25f, 0.3f, 0.25f, 0.5f}, "a usual printer"},
      {PrintMargins{0.5f, 0.1f, 0.25f, 0.5f}, kFallback, "more on the left than on the right"},
      {PrintMargins{0.1f, 0.6f, 0.25f, 0.5f}, kFallback, "more on top than at the bottom"},
      {PrintMargins{0.0f, 0.0f, 0.0f, 0.0f}, kFallback, "edge to edge"},
      {PrintMargins{0.0f, 0.0f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.0f, 0.1f}, "only a bottom margin"},
  };
  for (const auto& c : cases) EXPECT_EQ(UsablePrintMargins(c.reported), c.used) << c.why;
}

}  // namespace
}  // namespace caldrix
