#include "scene/scenepathtrace.h"

#include "render/framerender.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {

ScenePathTrace::ScenePathTrace(Scene& scene) : scene_(scene) { RegisterPtSceneSource(this); }

ScenePathTrace::~ScenePathTrace() { UnregisterPtSceneSource(this); }

bool ScenePathTrace::AddToScene(PtScene& scene, RenderProgress* progress) {
  SceneObjectList& list = scene_.Objects();
  ObjectListBatch batch(list);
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
