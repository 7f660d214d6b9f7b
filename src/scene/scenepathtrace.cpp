#include "scene/scenepathtrace.h"

#include <vector>

#include "render/framerender.h"
#include "render/pathtracer/scene/ptscene.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {

ScenePathTrace::ScenePathTrace(Scene& scene) : scene_(scene) { RegisterPtSceneSource(this); }

ScenePathTrace::~ScenePathTrace() { UnregisterPtSceneSource(this); }

bool ScenePathTrace::AddToScene(PtScene& scene, RenderProgress* progress) {
  SceneObjectList& list = scene_.Objects();
  ObjectListBatch batch(list);
  // The list stays put inside the batch; the scene forgets it on every way out.
  struct DesignObjects {
    DesignObjects(PtScene& scene, const std::vector<Object*>& objects) : scene(scene) {
      scene.designObjects = &objects;
    }
    ~DesignObjects() { scene.designObjects = nullptr; }
    PtScene& scene;
  } shown(scene, list.UpdateOrder());
  for (Object* object : list.UpdateOrder()) {
    if (!object) break;
    if (object->flags & Object::kHidden) continue;
    if (progress) {
      progress->PumpMessages();
      if (progress->IsCancelled()) return false;
    }
    if (PtObjectSource* source = FindPtObjectSource(object->GetTypeId())) {
      source->AddObject(*object, scene);
    } else {
      object->AddPathTracerLights(scene, 0, 0);
    }
  }
  return true;
}

}  // namespace caldrix
