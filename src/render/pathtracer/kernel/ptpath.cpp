/*
 * Turns pixels into rays and sets the odds and sample counts that steer a path. The functions that
 * take a vertex read terms set by PtFillHit, so it must be filled first. Nothing is kept between
 * calls.
 */
#include "render/pathtracer/kernel/ptpath.h"

#include <algorithm>
#include <cmath>

#include "render/pathtracer/kernel/ptbsdf.h"

namespace caldrix {

PtRay PtCameraRay(const PtCamera& v, int x, int y) {
  PtRay ray;
  const float depthRange = v.maxDepth - v.minDepth;
  // Undoes the viewport: at x 0 and width 800, pixel 400 gives 0. The y axis flips because rows
  // run downwards.
  const Point3 ndc{(static_cast<float>(x) - v.x) * 2.0f / v.width - 1.0f,
                   1.0f - (static_cast<float>(y) - v.y) * 2.0f / v.height,
                   depthRange != 0.0f ? (1.0f - v.minDepth) / depthRange : 1.0f};
  Point3 far;
  v.inverseViewProjection.TransformCoord(far, ndc);
  const Point3 d = far - v.eye;
  const double length = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                                  static_cast<double>(d.z) * d.z);
  ray.origin = v.eye;
  ray.direction = d;
  if (length != 0.0) {
    ray.direction = {static_cast<float>(d.x / length), static_cast<float>(d.y / length),
                     static_cast<float>(d.z / length)};
  }
  ray.nearDistance = 0.0f;
  ray.farDistance = kPtFar;
  return ray;
}

float PtSpecularProbability(const PtHit& hit, const Point3& rayDirection) {
  const float c = std::clamp(Dot(-rayDirection, hit.normal), 1e-5f, 1.0f);
  const float fs = PtLuminance(hit.f0);
  const float f = std::clamp(std::pow(1.0f - c, 5.0f) * (1.0f - fs) + fs, 0.0f, 1.0f);
  // The limits leave both lobes a chance: white diffuse with f0 0.04, seen head on, gives 0.04,
  // raised to 0.1.
  return std::clamp(f / std::max(1e-4f, f + (1.0f - f) * PtLuminance(hit.diffuseColour)), 0.1f,
                    0.9f);
}

float PtSurvivalProbability(const Point3& throughput) {
  return std::clamp(PtLuminance(throughput), 0.01f, 0.95f);
}

// Run this after PtFillHit, which would overwrite it. Metalness 0.25 leaves diffuse 0.75 and f0
// 0.28.
void PtMakeFirstHitWhite(PtHit& hit) {
  const float m = hit.metalness;
  hit.albedo = {1.0f, 1.0f, 1.0f};
  hit.diffuseColour = {1.0f - m, 1.0f - m, 1.0f - m};
  const float f0 = 0.04f + 0.96f * m;
  hit.f0 = {f0, f0, f0};
}

int PtSmoothSurfaceSamples(float r) {
  return r < 0.1f ? 200 : r < 0.2f ? 150 : r < 0.3f ? 100 : r < 0.4f ? 50 : r < 0.5f ? 25 : 1;
}

}  // namespace caldrix
