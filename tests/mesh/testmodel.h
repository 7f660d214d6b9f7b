#pragma once

// Stand-ins for the model library's parts and models, for the tests of the builders that read
// library models and write into the caller's model.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh/modelsource.h"
#include "platform/text.h"

namespace caldrix::test {

// A part that keeps what builders put into it and counts how often its owner was marked.
class TestPart : public ModelPartSink {
 public:
  void AddMesh(std::unique_ptr<Mesh> mesh) override {
    meshes.push_back(std::move(mesh));
    ++marks;
  }
  ModelPartSink& AddChild(const Matrix& matrix) override {
    children.push_back(std::make_unique<TestPart>());
    children.back()->local = matrix;
    ++marks;
    return *children.back();
  }
  void Clear() override {
    meshes.clear();
    children.clear();
    ++marks;
  }

  Matrix local;
  MeshList meshes;
  std::vector<std::unique_ptr<TestPart>> children;
  int marks = 0;
};

// A library model of named parts, each placed in the model and holding its meshes.
class TestModel : public ModelSource {
 public:
  struct Part {
    std::string name;
    Matrix placement;
    MeshList meshes;
  };

  Box3 GetBounds() const override {
    Box3 box;
    for (const Part& part : parts) {
      for (const auto& mesh : part.meshes) mesh->ExtendBounds(part.placement, box);
    }
    return box;
  }
  void CollectMeshes(std::vector<const Mesh*>& out) const override {
    for (const Part& part : parts) {
      for (const auto& mesh : part.meshes) out.push_back(mesh.get());
    }
  }
  void FindPartsByPrefix(std::string_view prefix, std::vector<ModelPiece>& out) const override {
    for (const Part& part : parts) {
      if (part.name.size() < prefix.size() ||
          !platform::EqualsNoCase(std::string_view(part.name).substr(0, prefix.size()), prefix)) {
        continue;
      }
      ModelPiece piece;
      piece.placement = part.placement;
      for (const auto& mesh : part.meshes) piece.meshes.push_back(mesh.get());
      out.push_back(std::move(piece));
    }
  }

  Part& AddPart(std::string name, const Matrix& placement = Matrix()) {
    parts.push_back({std::move(name), placement, {}});
    return parts.back();
  }

  std::vector<Part> parts;
};

// The loaded models by data path.
class TestModels : public ModelProvider {
 public:
  const ModelSource* GetModel(std::string_view path) override {
    ++requests;
    const auto it = models.find(std::string(path));
    return it == models.end() ? nullptr : it->second;
  }

  std::map<std::string, const ModelSource*> models;
  int requests = 0;
};

// A closed box mesh of `material`.
inline std::unique_ptr<Mesh> BoxMesh(const Box3& box, MaterialRef material) {
  MeshBuilder builder(true);
  builder.AddBox(box, Matrix(), 1.0f / 36.0f, true, 0.0f, false);
  MeshList out;
  builder.EmitMesh(out, std::move(material), true);
  return std::move(out.front());
}

// The vertices of every mesh of the part (not of its children).
inline std::vector<MeshVertex> PartVertices(const TestPart& part) {
  std::vector<MeshVertex> out;
  for (const auto& mesh : part.meshes) {
    const auto& v = mesh->Geometry().vertices;
    out.insert(out.end(), v.begin(), v.end());
  }
  return out;
}

}  // namespace caldrix::test
