/*
 * Shows a picture rendered off screen through the window's own camera. Each paint asks Render for
 * a frame of the client size and fills the client with the theme's background when none comes
 * back, so the window can be painted before its owner has placed `camera` and set `shown`. The
 * model given to SetModel decides what Render draws, and it stays referenced until it is replaced
 * or the window goes.
 */
#include "library/camerawindow.h"

#include <algorithm>

#include "foundation/math/angles.h"
#include "foundation/text/textutils.h"
#include "library/modelitems.h"
#include "library/offscreenrender.h"
#include "library/previewpicture.h"
#include "models/model.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr float kCameraHour = 9.0f;
constexpr float kCameraNear = 1.0f;
constexpr float kCameraFar = 6000.0f;
constexpr float kCameraLightPitch = 30.0f * kPiF / 180.0f;
constexpr float kCameraLightHeading = 45.0f * kPiF / 180.0f;
constexpr int32_t kCameraPreset = 4;

}  // namespace

CameraWindow::~CameraWindow() {
  // Drops the reference taken in SetModel; without a model this does nothing.
  SetModel(nullptr);
  Destroy();
}

bool CameraWindow::Create(platform::Wnd* parent, const platform::Rect& rect, int id) {
  if (!platform::Wnd::Create(parent, rect, 0, id)) return false;
  Show(true);
  return true;
}

void CameraWindow::SetModel(Model* model) {
  if (model == model_) return;
  // The new model gains its reference before the old one loses its own, so a model kept alive only
  // through the old one survives the switch.
  if (model) model->AddRef();
  if (model_) model_->Release();
  model_ = model;
}

platform::Image CameraWindow::Render(int width, int height) {
  // A height of 0 would divide by zero in the aspect ratio below.
  height = std::max(height, 1);
  if (width < 1) return {};
  const Settings* settings = Settings::Global();
  const float fieldOfView = (settings ? settings->PerspFov : kDefaultFieldOfView) * kPiF / 180.0f;
  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = kRenderCapture;
  params.camera = camera;
  params.projection.SetPerspective(
      fieldOfView, static_cast<float>(width) / static_cast<float>(height), kCameraNear, kCameraFar);
  params.fieldOfView = fieldOfView;
  params.nearPlane = kCameraNear;
  params.farPlane = kCameraFar;
  RenderPassOptions options = HourLitOptions(kCameraHour, kCameraLightPitch, kCameraLightHeading);
  options.viewMode = kCameraPreset;
  options.passSwitches = 0xFFFFFFFFu;
  params.options = &options;
  const uint32_t background = SrgbToLinearColor(GetThemeColors().BackColor);
  ScratchImage picture;
  if (model_) {
    ModelItems items(*model_);
    // A model shown alone gets no horizon; the design, rendered below, keeps the pass's default.
    picture = RenderOffscreen(params, width, height, &items, background,
                              [](RenderPass& pass) { pass.horizon = false; });
  } else {
    picture = RenderOffscreen(params, width, height, nullptr, background);
  }
  return PreviewBitmapFromPicture(picture);
}

void CameraWindow::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  const ThemeColors& theme = GetThemeColors();
  platform::Image frame;
  // A client area without width yields an empty frame and so the plain fill.
  if (shown) frame = Render(client.Width(), client.Height());
  if (!frame.IsEmpty()) {
    canvas.DrawImage(frame, client, {0, 0, frame.width(), frame.height()},
                     platform::ImageFilter::kSmooth);
  } else {
    canvas.FillRect(client, ThemeColor(theme.BackColor));
  }
  if (border) canvas.FrameRect(client, ThemeColor(theme.DivLineColor));
}

void CameraWindow::OnMouse(const platform::MouseEvent& event) {
  if (event.action != platform::MouseAction::kDown || event.button != platform::MouseButton::kLeft)
    return;
  // An id of 0 stands for no id, and such a window keeps its clicks to itself.
  if (id() != 0 && Parent()) Parent()->SendCommand(id(), 0, this);
}

}  // namespace caldrix
