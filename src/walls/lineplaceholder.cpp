/*
 * Gives a model without ground extent a placeholder box at the line's start.
 */
#include "walls/lineplaceholder.h"

#include "models/mergedmodel.h"
#include "models/model.h"
#include "objects/sceneservices.h"
#include "scene/scene.h"

namespace caldrix {

void AddLinePlaceholderWhenEmpty(Model& model, const std::vector<Point3>& line) {
  const Box3& box = model.GetBounds();
  // Both extents must be tiny: a straight run 50 long in x and 0 deep is not empty.
  const bool empty = box.IsEmpty() || (box.maxX - box.minX < 1e-5f && box.maxZ - box.minZ < 1e-5f);
  if (!empty || line.empty()) return;
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  if (!scene) return;
  AddPlaceholderBox(model, *scene, line.front());
  model.MarkDirty();
}

}  // namespace caldrix
