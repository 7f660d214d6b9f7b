/*
 * Keeps landing points apart by scanning the caller's list from the front, so the first point of a
 * cluster stays and later ones near it are dropped.
 */
#include "watersurfaces/splashpoint.h"

namespace caldrix {

namespace {

// Splashes closer than this merge.
constexpr float kSplashSpacing = 6.0f;

}  // namespace

void AddSplashPoint(SplashPointList& list, const Point3& point, Object* hitObject,
                    Water* surface) {
  for (const SplashPoint& other : list) {
    const Point3 d{point.x - other.point.x, point.y - other.point.y, point.z - other.point.z};
    // Squared lengths are compared, which needs no root; a point exactly 6 units away (36 < 36
    // fails) is still added.
    if (Dot(d, d) < kSplashSpacing * kSplashSpacing) return;
  }
  list.push_back({point, hitObject, surface});
}

}  // namespace caldrix
