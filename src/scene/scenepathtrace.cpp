#include "scene/scenepathtrace.h"

#include <algorithm>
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
  // The list stays put inside the batch; the scene forgets it (and the bar) on every way out.
  struct DesignObjects {
    DesignObjects(PtScene& scene, const std::vector<Object*>& objects) : scene(scene) {
      scene.designObjects = &objects;
    }
    ~DesignObjects() {
      scene.designObjects = nullptr;
      scene.buildProgress = {};
    }
    PtScene& scene;
  } shown(scene, list.UpdateOrder());
  const std::vector<Object*>& objects = list.UpdateOrder();
  // The visit is most of a render's preparation: the bar follows it object by object (the
  // tracing then starts its own count from nothing).
  const auto count = static_cast<size_t>(
      std::find(objects.begin(), objects.end(), nullptr) - objects.begin());
  int percentShown = -1;
  for (size_t i = 0; i < count; ++i) {
    Object* object = objects[i];
    const auto percent = static_cast<int>((i + 1) * 100 / count);
    if (!(object->flags & Object::kHidden)) {
      if (progress) {
        progress->PumpMessages();
        if (progress->IsCancelled()) return false;
      }
      if (PtObjectSource* source = FindPtObjectSource(object->GetTypeId())) {
        scene.buildProgress = {progress, static_cast<int>(i * 100 / count), percent};
        source->AddObject(*object, scene);
        scene.buildProgress = {};
        // A long addition hears a cancel inside; the rest of the design is not visited.
        if (progress && progress->IsCancelled()) return false;
      } else {
        object->AddPathTracerLights(scene, 0, 0);
      }
    }
    if (progress && percent != percentShown) {
      progress->SetPos(percent);
      percentShown = percent;
    }
  }
  return true;
}

}  // namespace caldrix
