#pragma once

#include "panels/panelhost.h"

namespace caldrix {

class Scene;

// What the property controls ask of the running program: the design, its point-editing
// state and the current tool. The line style and custom time dialogs belong to subsystems
// not built yet; until they are, the host says it has none and the controls stay disabled.
class AppPanelHost : public PanelHost {
 public:
  explicit AppPanelHost(Scene& scene) : scene_(scene) {}

  bool IsPointEditing() const override;
  bool IsInsertingPoints() const override;
  void SetInsertingPoints(bool on) override;
  // The view's tool manager's current tool; select and move while there is none.
  int32_t CurrentToolIndex() const override;
  Scene* GetScene() const override { return &scene_; }

 private:
  Scene& scene_;
};

}  // namespace caldrix
