#pragma once

#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

class Object;
class Water;

// Where a builder's falling water lands on a body of water: the point, the object whose water
// it hits and the surface hit (either may be null).
struct SplashPoint {
  Point3 point;
  Object* hitObject = nullptr;
  Water* surface = nullptr;
};

// The landing points a builder collects while it builds; its owner turns them into splashes.
using SplashPointList = std::vector<SplashPoint>;

// Appends the point unless one already collected lies closer than 6 units, so that a long
// contact does not flood the scene with splashes.
void AddSplashPoint(SplashPointList& list, const Point3& point, Object* hitObject,
                    Water* surface);

}  // namespace caldrix
