#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"

// What the shared builders need of the model resource and its part tree, which belong to the
// model library above this one. Railing runs and rock borders read library models (post caps,
// balusters, rows of rocks) and write into the caller's model: these three small interfaces are
// all they touch, and the model library implements them over its `Model` and `ModelPart`.

namespace caldrix {

class Mesh;

// A part of the caller's model that a builder fills.
class ModelPartSink {
 public:
  virtual ~ModelPartSink();

  // Appends the mesh to the part's mesh list and marks the owning model's transforms and
  // bounds out of date.
  virtual void AddMesh(std::unique_ptr<Mesh> mesh) = 0;
  // Adds a child part (empty name, the same owner model) placed by `local` relative to this
  // part, marks the owner, and returns it. The part tree owns it.
  virtual ModelPartSink& AddChild(const Matrix& local) = 0;
  // Removes every mesh and child part and marks the owner (clearing a model empties its root).
  virtual void Clear() = 0;
};

// A part of a library model with its placement in the model (its local matrix times its
// parent's world matrix) and its meshes, which the model owns.
struct ModelPiece {
  Matrix placement;
  std::vector<const Mesh*> meshes;
};

// A library model as builders read it. The meshes stay the model's.
class ModelSource {
 public:
  virtual ~ModelSource();

  // The model's bounding box, part transforms refreshed first.
  virtual Box3 GetBounds() const = 0;
  // Appends the meshes of every part of the tree, root first (pre-order), hidden parts too.
  virtual void CollectMeshes(std::vector<const Mesh*>& out) const = 0;
  // Appends every part (hidden ones included) whose name begins with `prefix` without regard
  // to case, in pre-order, with world transforms refreshed first.
  virtual void FindPartsByPrefix(std::string_view prefix, std::vector<ModelPiece>& out) const = 0;
};

// Where builders get library models from: the application's model cache.
class ModelProvider {
 public:
  virtual ~ModelProvider();

  // The model of a data path, or null when it is not loaded. It stays valid for the rest of
  // the builder's call.
  virtual const ModelSource* GetModel(std::string_view dataPath) = 0;
};

}  // namespace caldrix
