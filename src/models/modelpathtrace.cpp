/*
 * Feeds placed models into a path-traced scene. AddModel refreshes the part transforms, then
 * AddPart walks the part tree from the root and adds the meshes of each part it accepts, passing
 * the same owner and ray mask all the way down. MakeModelsPtSource wraps this in a scene source
 * that gathers an object's models, adds them one after another and then adds the object's lights.
 */
#include "models/modelpathtrace.h"

#include <utility>
#include <vector>

#include "materials/material.h"
#include "materials/materialservices.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/object.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscene.h"
#include "render/pathtracer/scene/ptscenesource.h"

namespace caldrix {

namespace {

// Normals follow the inverse transpose of the placement's 3 x 3 block, so scaled and
// mirrored models shade correctly.
Matrix NormalMatrixOf(const Matrix& world) {
  Point3 inverse[3];
  world.Invert3x3(inverse);
  Matrix normal;
  // Element j of the inverse is written as column j, which does the transposing.
  for (int j = 0; j < 3; ++j) {
    normal.m[0][j] = inverse[j].x;
    normal.m[1][j] = inverse[j].y;
    normal.m[2][j] = inverse[j].z;
  }
  return normal;
}

void AddPart(ModelPart& part, Object* owner, PtScene& scene, uint32_t mask) {
  // Markers are not drawn; of the detail levels only the finest is traced.
  const bool finest = (part.flags & kPartLod0) != 0;
  // A part flagged both kPartLod0 and kPartLod1 counts as finest and is kept.
  const bool coarse = !finest && (part.flags & (kPartLod1 | kPartLod2)) != 0;
  // Returning here drops the part's whole subtree, not only its own meshes. A finest-level part
  // passes even while IsVisible is false, but it still needs kPartDrawable.
  if (coarse || !(part.IsVisible() || finest) || (part.flags & kPartDrawable) == 0) return;
  const Matrix normalMatrix = NormalMatrixOf(part.world);
  for (const auto& mesh : part.Meshes()) {
    const MeshGeometry& geometry = mesh->Geometry();
    if (const MaterialRef& material = mesh->GetMaterial()) {
      AddMaterialMesh(scene, owner, geometry.vertices.data(), geometry.VertexCount(),
                      geometry.indices.data(), geometry.IndexCount(), *material, part.world,
                      normalMatrix, mask, &geometry);
      continue;
    }
    // A mesh without a material is drawn in the default white.
    scene.AddMesh(owner, geometry.vertices.data(), geometry.VertexCount(), geometry.indices.data(),
                  geometry.IndexCount(), PtMaterialDesc{}, part.world, normalMatrix, mask,
                  &geometry);
  }
  // Each child brings its own world matrix, so no transform is accumulated on the way down.
  for (const auto& child : part.Children()) AddPart(*child, owner, scene, mask);
}

class ModelsPtSource final : public PtObjectSource {
 public:
  explicit ModelsPtSource(ModelsOf modelsOf) : modelsOf_(std::move(modelsOf)) {}

  void AddObject(Object& object, PtScene& scene) override {
    std::vector<Model*> models;
    // An empty std::function tests false, which selects the object's own list.
    if (modelsOf_) {
      modelsOf_(object, models);
    } else {
      object.CollectModels(models);
    }
    for (Model* model : models)
      if (model) AddModel(*model, &object, scene, kPtMaskObjects);
    object.AddPathTracerLights(scene, 0, 0);
  }

 private:
  ModelsOf modelsOf_;
};

}  // namespace

std::unique_ptr<PtObjectSource> MakeModelsPtSource(ModelsOf modelsOf) {
  return std::make_unique<ModelsPtSource>(std::move(modelsOf));
}

void AddModel(Model& model, Object* owner, PtScene& scene, uint32_t mask) {
  ModelPart* root = model.Root();
  if (!root) return;
  // Must come before the walk, because AddPart reads part.world directly and would otherwise place
  // meshes by outdated transforms.
  model.RefreshTransforms();
  AddPart(*root, owner, scene, mask);
}

}  // namespace caldrix
