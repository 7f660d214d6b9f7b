#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "render/pathtracer/scene/ptscene.h"

namespace caldrix::test {

// Triangles for the path tracer's tests.
struct PtTriangles {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  // A quad from four corners (clockwise seen from the normal's side) with one normal.
  void AddQuad(const Point3& a, const Point3& b, const Point3& c, const Point3& d,
               const Point3& normal) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, normal, 0.0f, 0.0f});
    vertices.push_back({b, normal, 1.0f, 0.0f});
    vertices.push_back({c, normal, 1.0f, 1.0f});
    vertices.push_back({d, normal, 0.0f, 1.0f});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  }

  // The ground y = 0 over [-half, half] in x and z, facing up.
  static PtTriangles Ground(float half) {
    PtTriangles t;
    t.AddQuad({-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}, {0, 1, 0});
    return t;
  }

  // An axis-aligned box with outward normals.
  static PtTriangles Box(const Point3& lo, const Point3& hi) {
    PtTriangles t;
    t.AddQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
              {0, 1, 0});
    t.AddQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
              {0, -1, 0});
    t.AddQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z},
              {0, 0, -1});
    t.AddQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
              {0, 0, 1});
    t.AddQuad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z},
              {-1, 0, 0});
    t.AddQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z},
              {1, 0, 0});
    return t;
  }

  void AddTo(PtScene& scene, const PtMaterialDesc& desc, uint32_t mask = kPtMaskObjects,
             const void* key = nullptr, bool castsShadows = true,
             const Matrix& world = Matrix()) const {
    scene.AddMesh(nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                  static_cast<int>(indices.size()), desc, world, Matrix(), mask, key, castsShadows);
  }
};

// A grey, fully rough material.
inline PtMaterialDesc GreyMaterial(float grey = 0.5f) {
  PtMaterialDesc desc;
  desc.colour = {grey, grey, grey, 1.0f};
  desc.pbr = {0.0f, 0.0f, 0.0f};
  return desc;
}

// Fills every environment face with one colour (2 x 2 float texels).
inline void FillEnvironment(PtScene& scene, float r, float g, float b) {
  const float texel[4] = {r, g, b, 1.0f};
  std::vector<uint8_t> data(2 * 2 * 16);
  for (int i = 0; i < 4; ++i) std::memcpy(data.data() + i * 16, texel, 16);
  for (PtImage& face : scene.environment) face.CopyFrom(2, 2, 32, kPtFloatRGBA, data.data());
}

}  // namespace caldrix::test
