#pragma once

#include <embree3/rtcore.h>

#include <cstdint>
#include <vector>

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

// One Embree scene over a shared triangle list: `vertices` ends with a spare position (Embree
// reads 16 bytes of the last one) and must outlive the scene, as must `indices`.
class EmbreeTriangleScene {
 public:
  EmbreeTriangleScene(const std::vector<Point3>& vertices, const std::vector<uint32_t>& indices) {
    device_ = rtcNewDevice(nullptr);
    scene_ = rtcNewScene(device_);
    RTCGeometry geometry = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                               vertices.data(), 0, sizeof(Point3), vertices.size() - 1);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, indices.data(),
                               0, 3 * sizeof(uint32_t), indices.size() / 3);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene_, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene_);
  }
  ~EmbreeTriangleScene() {
    rtcReleaseScene(scene_);
    rtcReleaseDevice(device_);
  }
  EmbreeTriangleScene(const EmbreeTriangleScene&) = delete;
  EmbreeTriangleScene& operator=(const EmbreeTriangleScene&) = delete;

  // The nearest hit of a ray straight down from `top` at (x, z), `reach` long; false on a miss.
  bool Down(float x, float z, float top, float reach, float* distance) const {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit hit = EmbreeRay({x, top, z}, {0, -1, 0}, reach);
    rtcIntersect1(scene_, &context, &hit);
    if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
    *distance = hit.ray.tfar;
    return true;
  }

  // The nearest hit of a ray from `origin` along the unit `direction`, `length` long; false on
  // a miss.
  bool Nearest(const Point3& origin, const Point3& direction, float length,
               float* distance) const {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit hit = EmbreeRay(origin, direction, length);
    rtcIntersect1(scene_, &context, &hit);
    if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
    *distance = hit.ray.tfar;
    return true;
  }

 private:
  RTCDevice device_ = nullptr;
  RTCScene scene_ = nullptr;
};

}  // namespace caldrix::bench
