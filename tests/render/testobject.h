#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mesh/mesh.h"

#include "objects/object.h"
#include "render/device/device.h"

namespace caldrix::test {

// A design object with a fixed box that records how it was asked to draw.
class RenderTestObject : public Object {
 public:
  explicit RenderTestObject(Box3 box) : Object(ObjectRef{}), box_(box) {}

  void Update() override {}
  int32_t GetSurfaceDepth() override { return 0; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return box_; }
  Matrix GetXform() override { return Matrix(); }
  void Draw() override {
    ++draws;
    // Sampled during the draw, so a test can still read it after the device's value changes; -1
    // means no draw yet or no device.
    dimDepthSeen = Device() ? Device()->dimDepth : -1;
  }
  void DrawSelectionGlow() override { ++glowDraws; }

  int draws = 0;
  int glowDraws = 0;
  int dimDepthSeen = -1;

 private:
  Box3 box_;
};

// Stores the bounds as given, without sorting them, so callers pass each minimum first.
inline Box3 MakeBox3(float x0, float y0, float z0, float x1, float y1, float z1) {
  Box3 box;
  box.minX = x0, box.minY = y0, box.minZ = z0, box.maxX = x1, box.maxY = y1, box.maxZ = z1;
  return box;
}

// An axis-aligned box from `lo` to `hi`, 24 vertices, 12 triangles.
inline std::unique_ptr<Mesh> MakeBox(Point3 lo, Point3 hi) {
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
  // Corners are not shared between faces, so each keeps its own flat normal. The base is read
  // before the push: the second face starts at 4 and gets indices 4, 5, 6, 4, 6, 7.
  auto face = [&](Point3 a, Point3 b, Point3 c, Point3 d, Point3 n) {
    const int32_t base = static_cast<int32_t>(vertices.size());
    for (const Point3& p : {a, b, c, d}) vertices.push_back({p, n, 0.0f, 0.0f});
    for (int32_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  };
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  // Corners are ordered so that (b - a) x (c - a) points along the outward normal; this needs `lo`
  // below `hi` on each axis, as swapping one axis reverses the winding.
  face({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {0, 0, -1});
  face({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {0, 0, 1});
  face({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {-1, 0, 0});
  face({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
  face({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, 1, 0});
  face({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {0, -1, 0});
  return Mesh::Create(nullptr, indices, vertices);
}

}  // namespace caldrix::test
