#pragma once

namespace caldrix {

// The interface lengths the drawing code asks for most, cached as pixels so that painting
// does not repeat the DPI rule. CacheUiMetrics fills the cache at the current DPI; the theme
// does it each time it loads.
void CacheUiMetrics();

// DpiScale(units) as cached. The cached unit counts are 1, 4, 5, 10, 12, 13, 14, 16, 20, 28,
// 32, 40, 44 and 48; any other count is worked out on the spot. UiMetric(40) is the width of a
// small-strip cell and UiMetric(32) the large icon size.
int UiMetric(int units);

// Four times UiMetric(4): the padding of key caps and tabs.
int UiMetricQuadPad();

}  // namespace caldrix
