#pragma once

#include <cstdint>

namespace caldrix {

class Model;
class Object;
class PtScene;

// Adds the visible meshes of `model` (an object's placed instance, its part transforms
// brought up to date first) to a path-traced scene, each with its own material, under the
// ray mask `mask`. Meshes of one geometry share their built mesh. UI thread only.
void AddModel(Model& model, Object* owner, PtScene& scene, uint32_t mask);

}  // namespace caldrix
