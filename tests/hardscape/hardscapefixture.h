#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hardscape/registertypes.h"
#include "materials/familyfixture.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "terrain/registertypes.h"

namespace caldrix::test {

// What a model's meshes add up to: triangles, and the area of the faces turned up and down.
struct MeshTally {
  size_t triangles = 0;
  double upArea = 0.0;
  double downArea = 0.0;
};

inline MeshTally TallyModel(Model& model, int32_t kind = -1) {
  MeshTally tally;
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (const Mesh* mesh : meshes) {
    if (kind >= 0 && (!mesh->GetMaterial() || mesh->GetMaterial()->type != kind)) continue;
    const MeshGeometry& g = mesh->Geometry();
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
      const Point3& a = g.vertices[g.indices[t]].position;
      const Point3 n = Cross(g.vertices[g.indices[t + 1]].position - a,
                             g.vertices[g.indices[t + 2]].position - a);
      ++tally.triangles;
      if (n.y > 1e-6f) tally.upArea += n.y / 2.0;
      if (n.y < -1e-6f) tally.downArea -= n.y / 2.0;
    }
  }
  return tally;
}

// Paths are ground areas: the family is registered over the terrain's kinds, as the program does.
inline void RegisterGroundAndHardscape(CreatorRegistry& registry) {
  RegisterTerrain(registry);
  RegisterHardscape(registry);
}

// The hardscape family's registry, object table and stand-in scene services (flat ground at
// height 0), with stream helpers.
class HardscapeTest : public FamilyTest<RegisterGroundAndHardscape> {
 protected:
  template <typename Write>
  static std::string Written(Write write) {
    DynMemStream stream;
    {
      PersistStream persist(&stream, PersistStream::kWrite);
      write(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  template <typename Read>
  static void ReadFrom(const std::string& text, Read read) {
    DynMemStream stream;
    stream.Write(text.data(), text.size());
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    read(persist);
  }
  template <typename Read>
  static void ReadLines(const std::vector<std::string>& lines, Read read) {
    DynMemStream stream;
    for (const std::string& line : lines) stream.WriteLine(line);
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    read(persist);
  }
};

}  // namespace caldrix::test
