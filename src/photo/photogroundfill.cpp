#include "photo/photogroundfill.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/plane.h"
#include "outline/polygonclip.h"
#include "photo/photocamera.h"

namespace caldrix {

namespace {

constexpr float kFillInchesPerUnit = 36.0f;
// Each band spans this share of the frame height left below the horizon: the ground's depth
// then changes by about the same ratio across every band.
constexpr float kFillBandShare = 0.15f;
// How near the horizon (frame inches) bands still go; above it one band takes the rest.
constexpr float kFillNearestBand = 0.25f;
constexpr int kFillMaxBands = 200;

// The ground texture coordinates seen at frame point (x, z); above the horizon those of the
// ground nearest below it.
void GroundUv(const PhotoCamera& camera, PlanShapeVertex& v) {
  const float horizon = camera.HorizonZ();
  float z = std::min(v.z, horizon - kFillNearestBand);
  Point3 ground;
  for (int step = 0; step < 24; ++step) {
    if (camera.GroundPoint(v.x, z, ground)) {
      v.u = ground.x / kFillInchesPerUnit;
      v.v = ground.z / kFillInchesPerUnit;
      return;
    }
    z -= kFillNearestBand * static_cast<float>(1 << std::min(step, 12));
  }
  v.u = v.x / kFillInchesPerUnit;
  v.v = v.z / kFillInchesPerUnit;
}

// The band edges between z0 and z1: geometric towards the horizon, none above it.
std::vector<float> BandEdges(float z0, float z1, float horizon) {
  std::vector<float> edges;
  float z = z0;
  while (static_cast<int>(edges.size()) < kFillMaxBands) {
    const float left = horizon - z;
    if (left <= kFillNearestBand) break;
    z += std::max(left * kFillBandShare, 0.01f);
    if (z >= z1) break;
    edges.push_back(z);
  }
  return edges;
}

}  // namespace

PlanShapeGeometry ForeshortenedFill(const PlanShapeGeometry& flat, const PhotoCamera& camera) {
  PlanShapeGeometry out;
  if (flat.IsEmpty()) return out;
  float z0 = flat.vertices.front().z, z1 = z0;
  for (const PlanShapeVertex& v : flat.vertices) {
    z0 = std::min(z0, v.z);
    z1 = std::max(z1, v.z);
  }
  const std::vector<float> edges = BandEdges(z0, z1, camera.HorizonZ());
  std::vector<Point3> band;
  std::vector<Point3> cut;
  for (size_t t = 0; t + 2 < flat.indices.size(); t += 3) {
    Point3 triangle[3];
    float y = 0.0f;
    for (int k = 0; k < 3; ++k) {
      const uint32_t index = flat.indices[t + static_cast<size_t>(k)];
      if (index >= flat.vertices.size()) return PlanShapeGeometry{};
      const PlanShapeVertex& v = flat.vertices[index];
      triangle[k] = {v.x, v.y, v.z};
      y = v.y;
    }
    // The triangle cut at each band edge: below it goes out, above it goes on.
    std::vector<Point3> rest(triangle, triangle + 3);
    for (size_t e = 0; e <= edges.size() && rest.size() >= 3; ++e) {
      if (e < edges.size()) {
        band.resize(rest.size() * 2 + 2);
        cut.resize(rest.size() * 2 + 2);
        const Plane below{0.0f, 0.0f, -1.0f, edges[e]};
        const Plane above{0.0f, 0.0f, 1.0f, -edges[e]};
        band.resize(static_cast<size_t>(
            ClipPolygonByPlane(rest.data(), static_cast<int>(rest.size()), band.data(), below)));
        cut.resize(static_cast<size_t>(
            ClipPolygonByPlane(rest.data(), static_cast<int>(rest.size()), cut.data(), above)));
        rest = cut;
      } else {
        band = rest;
        rest.clear();
      }
      if (band.size() < 3) continue;
      const uint32_t first = static_cast<uint32_t>(out.vertices.size());
      for (const Point3& p : band) {
        PlanShapeVertex v{p.x, y, p.z, 0.0f, 0.0f};
        GroundUv(camera, v);
        out.vertices.push_back(v);
      }
      for (uint32_t k = 1; k + 1 < band.size(); ++k)
        out.indices.insert(out.indices.end(), {first, first + k, first + k + 1});
    }
  }
  return out;
}

}  // namespace caldrix
