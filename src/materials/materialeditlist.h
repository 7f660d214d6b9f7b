#pragma once

#include <memory>
#include <vector>

#include "materials/material.h"

namespace caldrix {

class Mesh;
class Object;

// One listed material of a library model: the material as the model defines it (the key by
// which meshes are found) and the material drawn instead.
struct MaterialPair {
  Material modelMaterial;
  Material replacement;
};

// One listed material of an owner, built for editing: the model's material, what the owner's
// meshes showed when the entry was built, and those meshes (not owned) with their fades. It
// begins with the two materials of a pair, so entries go where pairs are expected.
struct MaterialEditEntry : MaterialPair {
  // `replacement` is the current material.
  Material& current() { return replacement; }
  const Material& current() const { return replacement; }
  std::vector<Mesh*> meshes;
  std::vector<float> meshFades;
};

// The listed materials of one owner's model, in the order of the library model's listed
// materials (Object::GetCustomMaterialEdits makes one; the caller owns it).
struct MaterialEditList {
  Object* owner = nullptr;
  std::vector<std::unique_ptr<MaterialEditEntry>> entries;
};

// Whether the material of a mesh takes part in custom material lists: only the plain,
// plant and transparent mesh shaders are listed and replaced.
bool IsListedMaterial(const Material& material);

}  // namespace caldrix
