/*
 * Sums the visible area of a wall face by the trapezoid rule. Each segment of the top line is cut
 * into equal pieces, ExposedAt gives the bare height at the cuts, and a piece adds the mean of its
 * two ends times its plan length.
 */
#include "walls/exposedface.h"

#include <algorithm>
#include <cmath>

namespace caldrix {

namespace {

float ExposedAt(const Point3& p, float base, const GroundHeightFn& ground) {
  float height = base;
  float below = 0.0f;
  // A ground height that is not finite counts as no ground.
  if (ground && ground(p.x, p.z, &below) && std::isfinite(below)) height = std::max(base, below);
  return std::max(0.0f, p.y - height);
}

}  // namespace

float GetExposedFaceArea(const std::vector<Point3>& top, bool closed, float base,
                         const GroundHeightFn& ground, float step) {
  const size_t n = top.size();
  if (n < 2) return 0.0f;
  if (!(step > 0.0f)) step = 6.0f;
  double area = 0.0;
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Point3& a = top[i];
    const Point3& b = top[(i + 1) % n];
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    if (!(length > 0.0f)) continue;
    // Rounding up keeps pieces no longer than the step: a length of 20 with step 6 gives 4 pieces
    // of 5.
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / step)));
    const float piece = length / static_cast<float>(pieces);
    float previous = ExposedAt(a, base, ground);
    for (int k = 1; k <= pieces; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(pieces);
      const Point3 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
      const float exposed = ExposedAt(p, base, ground);
      area += 0.5 * static_cast<double>(previous + exposed) * static_cast<double>(piece);
      previous = exposed;
    }
  }
  return static_cast<float>(area);
}

}  // namespace caldrix
