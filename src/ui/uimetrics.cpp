/*
 * Answers interface lengths from a table of pixel values that runs parallel to kCachedUnits. Until
 * CacheUiMetrics has filled it, each length goes through DpiScale directly.
 */
#include "ui/uimetrics.h"

#include <array>

#include "ui/dpiscale.h"

namespace caldrix {
namespace {

constexpr std::array<int, 14> kCachedUnits = {1, 4, 5, 10, 12, 13, 14, 16, 20, 28, 32, 40, 44, 48};

struct MetricCache {
  bool filled = false;
  std::array<int, kCachedUnits.size()> pixels{};
  int quadPad = 0;
};

MetricCache& Cache() {
  static MetricCache cache;
  return cache;
}

}  // namespace

void CacheUiMetrics() {
  MetricCache& cache = Cache();
  for (size_t i = 0; i < kCachedUnits.size(); ++i) cache.pixels[i] = DpiScale(kCachedUnits[i]);
  // Scales first and multiplies after, so the pad equals four 4-unit lengths in whole pixels;
  // DpiScale(16) could round differently.
  cache.quadPad = 4 * DpiScale(4);
  cache.filled = true;
}

int UiMetric(int units) {
  const MetricCache& cache = Cache();
  if (cache.filled) {
    for (size_t i = 0; i < kCachedUnits.size(); ++i)
      if (kCachedUnits[i] == units) return cache.pixels[i];
  }
  return DpiScale(units);
}

int UiMetricQuadPad() {
  const MetricCache& cache = Cache();
  return cache.filled ? cache.quadPad : 4 * DpiScale(4);
}

}  // namespace caldrix
