#pragma once

#include <string>
#include <vector>

#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "render/textures/texture.h"

namespace caldrix::test {

// Every vertex, index and wind value of a model's meshes, as bytes (compared, never printed);
// with `textures`, each mesh's colour texture's name after its geometry.
inline std::string TreeMeshBytes(Model& model, bool textures = false) {
  std::string bytes;
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (const Mesh* mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    bytes.append(reinterpret_cast<const char*>(g.vertices.data()),
                 g.vertices.size() * sizeof(MeshVertex));
    bytes.append(reinterpret_cast<const char*>(g.indices.data()),
                 g.indices.size() * sizeof(uint32_t));
    bytes.append(reinterpret_cast<const char*>(g.pointData.data()),
                 g.pointData.size() * sizeof(Float4));
    bytes.append(reinterpret_cast<const char*>(g.vertexData.data()),
                 g.vertexData.size() * sizeof(uint32_t));
    const Material* material = mesh->GetMaterial().get();
    if (textures && material && material->colorTex) bytes += material->colorTex->name();
  }
  return bytes;
}

}  // namespace caldrix::test
