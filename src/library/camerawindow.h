#pragma once

#include "platform/image.h"
#include "platform/wnd.h"
#include "render/device/renderpass.h"

namespace caldrix {

class Model;

// A live 3D picture through a camera of its own: one model alone (the model import wizard
// shows the imported model so), or without a model the open design. Every paint renders a
// fresh frame of the window's size; owners repaint only when the camera or the model changed.
// A left click sends the parent OnCommand{id} when the window has an id. UI thread only.
class CameraWindow : public platform::Wnd {
 public:
  // The design's field of view when no settings say otherwise.
  static constexpr float kDefaultFieldOfView = 60.0f;

  CameraWindow() = default;
  ~CameraWindow() override;

  // Makes the window, shown. False when it cannot be made.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id);
  // The model to show (null: the design); the window holds a reference while it shows it.
  void SetModel(Model* model);
  Model* model() const { return model_; }

  // One frame of `width` x `height` (a height below 1 counts as 1) through the camera: the
  // model alone at 9:00, or the design; empty without a render device.
  platform::Image Render(int width, int height);

  bool shown = false;  // the window renders only once its owner has placed the camera
  RenderCamera camera;
  bool border = false;  // a one-pixel frame in the theme's divider colour

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;

 private:
  Model* model_ = nullptr;
};

}  // namespace caldrix
