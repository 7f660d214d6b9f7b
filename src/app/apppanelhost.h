#pragma once

#include "panels/panelhost.h"

namespace caldrix {

class Scene;

// What the property controls ask of the running program: the design, its point-editing
// state, the current tool, the line style dialog and the custom time dialog.
class AppPanelHost : public PanelHost {
 public:
  explicit AppPanelHost(Scene& scene) : scene_(scene) {}

  bool IsPointEditing() const override;
  bool IsInsertingPoints() const override;
  void SetInsertingPoints(bool on) override;
  // The view's tool manager's current tool; select and move while there is none.
  int32_t CurrentToolIndex() const override;
  Scene* GetScene() const override { return &scene_; }
  bool HasLineStyleDialog() const override { return true; }
  bool EditLineStyle(platform::Wnd* parent, LineStyle& style, bool noLine) override;
  // The custom time dialog in the program's 12- or 24-hour form.
  bool HasCustomTimeDialog() const override { return true; }
  std::optional<float> AskCustomTime(platform::Wnd* parent, float hours) override;

 private:
  Scene& scene_;
};

}  // namespace caldrix
