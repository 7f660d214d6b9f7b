#pragma once

#include <string>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

class Model;
class Scene;

// Merges the library models of `paths` into `target` (a custom model made from a selection):
// each becomes a detached copy under the target's root; meshes of render groups a merged model
// does not keep are dropped. `base` receives the centre of the bottom of the bounds; with
// `recentre` the root is moved so that it lies at the origin. False when nothing is left.
bool BuildMergedModel(Model& target, const std::vector<std::string>& paths, Point3& base,
                      bool recentre);

// The placeholders an object shows when its geometry cannot be built: a red 12-inch box at
// `position` (on the terrain below it when it lies underground), and a red triangle.
void AddPlaceholderBox(Model& model, Scene& scene, const Point3& position);
void AddPlaceholderTriangle(Model& model);

}  // namespace caldrix
