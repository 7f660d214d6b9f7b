#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/registertypes.h"
#include "foundation/curves/curve.h"
#include "materials/familyfixture.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "objects/objecttable.h"
#include "outline/shape.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "render/shaders/meshdraw.h"

namespace caldrix::test {

// Counts the plan-shadow casters an object queues.
class CountingShadowSink : public MeshDrawSink {
 public:
  void AddObject(const Matrix& world, const Mesh& /*mesh*/) override {
    ++casters;
    lastHeight = world.m[3][1];
  }
  int casters = 0;
  float lastHeight = 0.0f;
};

// The upward area (x/z, positive when the face looks up in the left-handed frame) and the
// triangle count of a fill mesh.
struct FillStats {
  double area = 0.0;
  int triangles = 0;
  bool allUp = true;
};

inline FillStats MeasureFill(const Mesh* mesh) {
  FillStats stats;
  if (!mesh) return stats;
  const MeshGeometry& g = mesh->Geometry();
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const Point3 a = g.vertices[g.indices[i]].position;
    const Point3 b = g.vertices[g.indices[i + 1]].position;
    const Point3 c = g.vertices[g.indices[i + 2]].position;
    stats.area += std::fabs(((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / 2.0);
    if (g.vertices[g.indices[i]].normal.y <= 0.0f) stats.allUp = false;
    ++stats.triangles;
  }
  return stats;
}

// A closed square of `side` with its corner at (x, z), counter-clockwise or clockwise in the
// x/z chart.
inline std::vector<Point3> Square(float x, float z, float side, bool clockwise = false) {
  std::vector<Point3> points = {
      {x, 0, z}, {x + side, 0, z}, {x + side, 0, z + side}, {x, 0, z + side}};
  if (clockwise) std::swap(points[1], points[3]);
  return points;
}
inline std::vector<int32_t> Corners(size_t count) { return std::vector<int32_t>(count, 0); }

// Adds a closed hole through `points` to `shape`.
inline void AddHole(Shape& shape, const std::vector<Point3>& points) {
  auto* hole = new Curve;
  const std::vector<int32_t> types = Corners(points.size());
  hole->SetPoints(points, &types, true);
  hole->SetWinding(0);
  shape.curves.curves.push_back(hole);
}

// The drawing family's registry, object table and stand-in scene services.
class DrawingTest : public FamilyTest<RegisterDrawing> {
 protected:
  template <typename T>
  T* Make(int32_t typeId = T::TypeId) {
    return dynamic_cast<T*>(table.CreateObject(typeId));
  }

  // The object's keys as the design file writes them.
  static std::string Saved(Object& object) {
    DynMemStream stream;
    {
      PersistStream persist(&stream, PersistStream::kWrite);
      object.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  static void LoadFrom(Object& object, const std::string& text) {
    DynMemStream stream;
    stream.Write(text.data(), text.size());
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
  static void LoadLines(Object& object, const std::vector<std::string>& lines) {
    DynMemStream stream;
    for (const std::string& line : lines) stream.WriteLine(line);
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
};

}  // namespace caldrix::test
