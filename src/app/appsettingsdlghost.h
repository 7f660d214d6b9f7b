#pragma once

#include "panels/settingsdlghost.h"

namespace caldrix {

class Scene;
class SceneHost;
class View;

// What the settings dialogs ask of the running program: the view drawn at once while a
// value changes, the open design, the light capture started again, the main window repainted.
class AppSettingsDlgHost : public SettingsDlgHost {
 public:
  AppSettingsDlgHost(Scene& scene, SceneHost& sceneHost, View& view)
      : scene_(scene), sceneHost_(sceneHost), view_(view) {}

  void DrawView() override;
  Scene* GetScene() override { return &scene_; }
  void RestartLightCapture() override;
  void RepaintMainWindow() override;

 private:
  Scene& scene_;
  SceneHost& sceneHost_;
  View& view_;
};

}  // namespace caldrix
