#pragma once

namespace caldrix {

// What the scene needs of the photograph behind the design: placing and queueing its quad for
// the current pass. The photo library implements it; the application installs one per scene
// (Scene::background). UI thread only.
class SceneBackground {
 public:
  virtual ~SceneBackground() = default;
  // Re-places the quad for the current picture and queues it for the current render pass.
  virtual void PlaceQuad() = 0;
};

}  // namespace caldrix
