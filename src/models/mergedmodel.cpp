/*
 * Builds one model out of several cached ones, and adds placeholder meshes to a model. The merge
 * works on private copies, so the cached models keep their trees, and it filters the meshes only
 * after all parts have joined the target. Whatever the target's root already holds stays and is
 * merged with the rest.
 */
#include "models/mergedmodel.h"

#include <memory>

#include "foundation/log.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "render/textures/texture.h"
#include "scene/modelutilities.h"

namespace caldrix {

namespace {

MaterialRef PlaceholderMaterial() {
  const Float4 red{kPlaceholderColor[0], kPlaceholderColor[1], kPlaceholderColor[2],
                   kPlaceholderColor[3]};
  return std::make_shared<Material>(Material::FromColor(red, nullptr, 0, -1, false));
}

// Recurses through the whole tree; a mesh without a material goes too, while a part left without
// meshes stays in place.
void DropUnkeptMeshes(ModelPart& part) {
  MeshList& meshes = part.MutableMeshes();
  // The list holds render groups (the shader-table entries of the materials): a merged model
  // keeps what draws as plain, lit, decal, covering, plant, picture, water and transparent
  // meshes, and drops the rest (skinned, fur, effect meshes).
  std::erase_if(meshes, [](const std::unique_ptr<Mesh>& mesh) {
    const MaterialRef& material = mesh->GetMaterial();
    return !material || !KeepsMaterialTypeInMergedModel(material->shader);
  });
  for (const auto& child : part.Children()) DropUnkeptMeshes(*child);
}

}  // namespace

bool BuildMergedModel(Model& target, const std::vector<std::string>& paths, Point3& base,
                      bool recentre) {
  if (!target.Root()) target.Clear();
  for (const std::string& path : paths) {
    Model* source = GetCachedModel(path);
    // A path that yields no model is skipped, so the merge goes on with the others.
    if (!source) continue;
    Model copy("merge");
    copy.CopyFrom(*source);
    copy.MakeUnique(false);
    auto moved = std::make_unique<ModelPart>(copy.Root()->name, &target);
    moved->DeepCopyFrom(*copy.Root());
    target.Root()->AddChild(std::move(moved));
  }
  const Box3& box = target.GetBounds();
  // A box of x 0 to 10, y 2 to 8, z -4 to 4 gives base (5, 2, 0); recentring then moves the root
  // by (-5, -2, 0), while the caller still gets the old position.
  base = {(box.minX + box.maxX) / 2, box.minY, (box.minZ + box.maxZ) / 2};
  if (recentre && !box.IsEmpty()) {
    Matrix m = target.Root()->local;
    m.TranslateXYZ(-base.x, -base.y, -base.z);
    target.Root()->SetLocalTransform(m);
  }
  target.RefreshTransforms();
  DropUnkeptMeshes(*target.Root());
  // Dropping meshes can shrink the box, so the cached one must be recomputed for the result below.
  target.MarkDirty();
  return !target.GetBounds().IsEmpty();
}

void AddPlaceholderBox(Model& model, Scene& scene, const Point3& position) {
  if (!model.Root()) model.Clear();
  model.Root()->AddMesh(BuildPlaceholderBoxMesh(scene, position, PlaceholderMaterial()));
}

void AddPlaceholderTriangle(Model& model) {
  if (!model.Root()) model.Clear();
  model.Root()->AddMesh(BuildPlaceholderTriangleMesh(PlaceholderMaterial()));
}

}  // namespace caldrix
