// SnapEngine: the pass over the scene's objects. Kept apart from the screen geometry, whose
// header names a pixel rectangle of its own.

#include <vector>

#include "objects/object.h"
#include "scene/sceneobjectlist.h"
#include "view/snap/snapengine.h"
#include "view/snap/snapenvironment.h"

namespace caldrix {

void SnapEngine::OfferObjects() {
  SceneObjectList* objects = GetSnapEnvironment().GetObjects();
  if (!objects) return;
  ObjectListBatch batch(*objects);
  const std::vector<Object*>& order = objects->UpdateOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    Object* object = order[i];
    if (!object || (object->flags & Object::kHidden) != 0) continue;
    offering_ = object;
    object->AddSnapTargets(*this, -1);
  }
  offering_ = nullptr;
}

}  // namespace caldrix
