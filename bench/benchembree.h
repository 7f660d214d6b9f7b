#pragma once

#include <embree3/rtcore.h>

#include "foundation/math/point3.h"

namespace caldrix::bench {

// One ray for Embree's single-ray query: from `origin` along the unit `direction` up to
// `length`, no hit yet.
inline RTCRayHit EmbreeRay(const Point3& origin, const Point3& direction, float length) {
  RTCRayHit hit;
  hit.ray.org_x = origin.x;
  hit.ray.org_y = origin.y;
  hit.ray.org_z = origin.z;
  hit.ray.dir_x = direction.x;
  hit.ray.dir_y = direction.y;
  hit.ray.dir_z = direction.z;
  hit.ray.tnear = 0;
  hit.ray.tfar = length;
  hit.ray.time = 0;
  hit.ray.mask = ~0u;
  hit.ray.id = 0;
  hit.ray.flags = 0;
  hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  hit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  return hit;
}

}  // namespace caldrix::bench
