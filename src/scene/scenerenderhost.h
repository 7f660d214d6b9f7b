#pragma once

#include <vector>

#include "render/scenerender.h"

namespace caldrix {

class Scene;

// The open design's side of the render pass: what the pass asks of the scene beyond its
// object list. The scene draws each pass through it (`Scene::Draw`).
class SceneRenderHost : public ScenePassHost {
 public:
  explicit SceneRenderHost(Scene& scene) : scene_(scene) {}

  // Queues the scene for the current pass with the program settings as they are now.
  void RenderPass();

  void PlaceBackgroundQuad() override;
  void UpdateAllLayerStates(int viewKind) override;
  void DrawPlanShadows() override;
  bool HasHighlightOrSelection() override;
  void DrawGrid() override;
  void DrawEffects() override;
  // The sky's lens flare measures how much of the sun shows.
  void DrawLensFlare() override;
  void DrawBirds() override;
  bool DrawLogo() override { return false; }
  void DrawDebugLines(const DebugLineVertex* vertices, size_t count) override;
  void DrawText(const std::string& text, const std::string& font, float size, float x, float y,
                uint32_t colour) override;
  bool HasFont(const std::string& font) override;

  SceneDebugLists debug;
  int selectedCount = 0;

 private:
  Scene& scene_;
  FrameRateCounter frameRate_;
  double lastClock_ = 0.0;
  std::vector<SceneRenderEntry> entries_;
};

}  // namespace caldrix
