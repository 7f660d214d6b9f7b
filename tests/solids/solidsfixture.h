#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "materials/familyfixture.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "solids/geomobj.h"
#include "solids/registertypes.h"

namespace caldrix::test {

// What a solid's built model holds: its triangles, the edges not shared by exactly two
// triangles (by position) and the enclosed volume (in model space, before placement).
struct SolidMeshStats {
  int triangles = 0;
  int openEdges = 0;
  double volume = 0.0;
};

inline SolidMeshStats MeasureSolid(Model& model) {
  SolidMeshStats stats;
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  // Corners are compared by position, rounded to 1e-4: welding keeps apart corners that only
  // differ in normal or texture coordinates.
  using Key = std::tuple<int64_t, int64_t, int64_t>;
  auto key = [](const Point3& p) {
    return Key{std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  for (Mesh* mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
      const Point3 p[3] = {g.vertices[g.indices[i]].position, g.vertices[g.indices[i + 1]].position,
                           g.vertices[g.indices[i + 2]].position};
      ++stats.triangles;
      const Point3 c = Cross(p[1], p[2]);
      stats.volume += (static_cast<double>(p[0].x) * c.x + static_cast<double>(p[0].y) * c.y +
                       static_cast<double>(p[0].z) * c.z) /
                      6.0;
      for (int k = 0; k < 3; ++k) {
        Key a = key(p[k]);
        Key b = key(p[(k + 1) % 3]);
        if (b < a) std::swap(a, b);
        ++edges[{a, b}];
      }
    }
  }
  for (const auto& [edge, count] : edges) stats.openEdges += count == 2 ? 0 : 1;
  // The builders wind faces clockwise seen from outside (the left-handed frame).
  stats.volume = std::fabs(stats.volume);
  return stats;
}

// The solids family's registry, object table and stand-in scene services (every solid stands
// on height 0).
class SolidsTest : public FamilyTest<RegisterSolids> {
 protected:
  template <typename T>
  T* Make() {
    return dynamic_cast<T*>(table.CreateObject(T::TypeId));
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
  // Reads `text` (as Saved wrote it) into `object`.
  static void LoadFrom(Object& object, const std::string& text) {
    DynMemStream stream;
    stream.Write(text.data(), text.size());
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }

  // Reads the key lines `lines` into `object`.
  static void LoadLines(Object& object, const std::vector<std::string>& lines) {
    DynMemStream stream;
    for (const std::string& line : lines) stream.WriteLine(line);
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
};

}  // namespace caldrix::test
