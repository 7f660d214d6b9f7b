#pragma once

#include "render/pathtracer/scene/ptscenesource.h"

namespace caldrix {

class Scene;

// What a path-traced render takes of the open design: every object that is not hidden adds
// what it shows to the tracer's scene, in the order of the design's object list, while
// insertions and removals wait. An object whose type has a registered `PtObjectSource` is
// added by it; any other adds its meshes' lights itself. The scene registers its own while it
// lives.
class ScenePathTrace : public PtSceneSource {
 public:
  explicit ScenePathTrace(Scene& scene);
  ~ScenePathTrace() override;
  ScenePathTrace(const ScenePathTrace&) = delete;
  ScenePathTrace& operator=(const ScenePathTrace&) = delete;

  // False when the progress reported a cancel (the visit stops there).
  bool AddToScene(PtScene& scene, RenderProgress* progress) override;

 private:
  Scene& scene_;
};

}  // namespace caldrix
