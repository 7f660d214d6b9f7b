#pragma once

#include <vector>

#include "render/subpasses.h"

namespace caldrix {

class Scene;

// What the renderer's shadow, snow and mirror passes ask of the open design: the shadow casters
// of its grid, its snow-blocking objects and whether its last update rebuilt anything. The
// scene installs its own while it lives.
class SceneSubPasses : public SubPassScene {
 public:
  explicit SceneSubPasses(Scene& scene);
  ~SceneSubPasses() override;
  SceneSubPasses(const SceneSubPasses&) = delete;
  SceneSubPasses& operator=(const SceneSubPasses&) = delete;

  void QueryShadowCasters(std::vector<Object*>& casters, const Matrix& lightView,
                          const Box3& lightBox, float& zMin, float& zMax, bool testDepth) override;
  void QueueSnowDepth() override;
  bool RebuiltInLastUpdate() override;
  void QueueMirrors() override;

 private:
  Scene& scene_;
};

}  // namespace caldrix
