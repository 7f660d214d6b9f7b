#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "mesh/mesh.h"

namespace caldrix {

// What a mesh collection of design objects gathers (`Object::CollectMeshes`): the meshes the
// objects draw, which stay theirs and must outlive the collector, and the plain meshes of
// their water surfaces, made for the collection and owned by it. Water is kept apart because a
// surface has no mesh of its own to lend: it builds one for whoever collects. A surface that
// could build none leaves a null entry, so the list has one entry per still-water surface.
// UI thread only.
class MeshCollector {
 public:
  // A null mesh is ignored.
  void AddMesh(Mesh* mesh) {
    if (mesh) meshes_.push_back(mesh);
  }
  void AddWaterMesh(std::unique_ptr<Mesh> mesh) { waterMeshes_.push_back(std::move(mesh)); }

  const std::vector<Mesh*>& Meshes() const { return meshes_; }
  const MeshList& WaterMeshes() const { return waterMeshes_; }

 private:
  std::vector<Mesh*> meshes_;
  MeshList waterMeshes_;
};

}  // namespace caldrix
