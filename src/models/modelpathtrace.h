#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace caldrix {

class Model;
class Object;
class PtObjectSource;
class PtScene;

// Adds the visible meshes of `model` (an object's placed instance, its part transforms
// brought up to date first) to a path-traced scene, each with its own material, under the
// ray mask `mask`. Meshes of one geometry share their built mesh. UI thread only.
void AddModel(Model& model, Object* owner, PtScene& scene, uint32_t mask);

// The models an object shows, appended to the list (null entries are skipped).
using ModelsOf = std::function<void(Object&, std::vector<Model*>&)>;

// What objects that show models of their own (decks, stairs, patios ...) add to a path-traced
// scene: each model that `modelsOf` lists (none given: the object's `CollectModels`) under the
// objects' mask, then the lights of the object's meshes.
std::unique_ptr<PtObjectSource> MakeModelsPtSource(ModelsOf modelsOf = nullptr);

// The one model an object of `Kind` shows, through its accessor (objects of other kinds show
// none).
template <typename Kind>
ModelsOf ModelOf(Model& (Kind::*model)()) {
  return [model](Object& object, std::vector<Model*>& models) {
    if (auto* kind = dynamic_cast<Kind*>(&object)) models.push_back(&(kind->*model)());
  };
}

}  // namespace caldrix
