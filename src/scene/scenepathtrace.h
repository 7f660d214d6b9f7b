#pragma once

#include "render/pathtracer/scene/ptscene.h"

namespace caldrix {

class Scene;

// What a path-traced render takes of the open design: every object that is not hidden adds
// what it shows to the tracer's scene (its own operation for that), in the order of the
// design's object list, while insertions and removals wait. The scene installs its own while
// it lives.
class ScenePathTrace : public PtSceneContent {
 public:
  explicit ScenePathTrace(Scene& scene);
  ~ScenePathTrace() override;
  ScenePathTrace(const ScenePathTrace&) = delete;
  ScenePathTrace& operator=(const ScenePathTrace&) = delete;

  // False when the progress reported a cancel (the visit stops there).
  bool AddContent(PtScene& scene, RenderProgress* progress) override;

 private:
  Scene& scene_;
};

}  // namespace caldrix
