#include <cmath>
#include <numbers>
#include <utility>

#include "annotation/cad3dlabel.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "library/offscreenrender.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "view/camera.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr int kWhiteTexture = 3;
constexpr const char* kLabelCameraModel = "data\\ui\\camera.cxm";
constexpr float kPictureFieldOfView = std::numbers::pi_v<float> / 3.0f;
// The placeholder's tint: a light slate.
constexpr Float4 kPlaceholderTint{203.0f / 255.0f, 213.0f / 255.0f, 225.0f / 255.0f, 1.0f};
// Effects a small picture of the design does without: lens flare, sun rays, global
// illumination and the rest of the expensive screen passes.
constexpr uint32_t kPictureDroppedEffects = 0x004 | 0x040 | 0x080 | 0x200 | 0x400 | 0x800;
constexpr uint32_t kLiveOnly = KeyViewOwner::kLiveViewEdit;

bool RenderingForOutput() {
  const RenderDevice* device = Device();
  return device && device->highQualityMode;
}

// Sets a design setting for the lifetime of the scope and puts the old value back after.
template <typename T>
class SettingScope {
 public:
  SettingScope(T* field, T value) : field_(field) {
    if (field_) saved_ = std::exchange(*field_, value);
  }
  ~SettingScope() {
    if (field_) *field_ = saved_;
  }
  SettingScope(const SettingScope&) = delete;
  SettingScope& operator=(const SettingScope&) = delete;

 private:
  T* field_;
  T saved_{};
};

}  // namespace

bool Cad3DLabel::RenderPicture() {
  RenderDevice* device = Device();
  if (!device || !device->IsCreated() || !CurrentPass()) return false;
  const auto [width, height] = PictureSize(frameWidth, frameDepth, device->highQualityMode);
  ScratchImage image = RenderCameraView(width, height);
  if (image.IsEmpty()) {
    LogWarning("3D label: the view through its camera could not be rendered");
    return false;
  }
  // The off-screen render leaves linear colour in its bytes: sampled as sRGB it would be
  // darkened a second time and the frame would show the design darker than its export.
  Texture* texture =
      CreateTempTexture(std::move(image), kTexUncompressed | kTexAsLoaded | kTexLinear);
  if (!texture) return false;
  picture_.Set(texture);
  return true;
}

ScratchImage Cad3DLabel::RenderCameraView(int width, int height) const {
  RenderDevice* device = Device();
  if (!device || !device->IsCreated() || !CurrentPass() || width < 1 || height < 1) return {};
  const bool output = device->highQualityMode;
  View* view = View::Global();
  if (view) view->PrepareViewport(View::kPerspective);
  Camera camera;
  camera.LookAt(cameraPosition, -heading * std::numbers::pi_v<float> / 180.0f,
                pitch * std::numbers::pi_v<float> / 180.0f);
  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = output ? kRenderFinal : kRenderCapture;
  params.camera.view = camera.view;
  params.camera.world = camera.inverseView;
  params.fieldOfView = kPictureFieldOfView;
  params.nearPlane = View::kPerspNear;
  params.farPlane = View::kPerspFar;
  params.projection.SetPerspective(kPictureFieldOfView,
                                   static_cast<float>(width) / static_cast<float>(height),
                                   params.nearPlane, params.farPlane);
  RenderPassOptions options =
      view ? view->record(View::kPerspective).pass.options : RenderPassOptions{};
  options.passSwitches &= ~kPictureDroppedEffects;
  options.viewMode = output ? 3 : 4;
  params.options = &options;
  Settings* settings = ViewSettings();
  SettingScope<bool> grid(settings ? &settings->ShowGrid : nullptr, false);
  SettingScope<bool> dof(settings ? &settings->Dof : nullptr, enableDof);
  SettingScope<float> dofStartScope(settings ? &settings->DofStart : nullptr, dofStart);
  SettingScope<float> dofRangeScope(settings ? &settings->DofRange : nullptr, dofRange);
  SettingScope<float> dofBlurScope(settings ? &settings->DofBlur : nullptr, dofBlur);
  return RenderOffscreen(params, width, height, nullptr, 0xFF000000u, {}, {}, printStyle);
}

void Cad3DLabel::UpdatePicture(const Matrix& frameTurn, const Point3& centre) {
  if (!cameraModel_) cameraModel_.Set(GetModelInstance(kLabelCameraModel));
  if (cameraModel_ && cameraModel_->Root()) {
    cameraModel_->Root()->SetLocalTransform(cameraXform);
    cameraModel_->RefreshTransforms();
  }
  if (!IsSelected() && !RenderingForOutput()) {
    picture_.Set(GetDefaultTexture(kWhiteTexture));
    rendered_ = false;
  } else if (GetDirtyBits() != kLiveOnly || !rendered_) {
    // While only the view-editing tool moves the camera the last picture stays.
    rendered_ = RenderPicture();
    if (!rendered_) picture_.Set(GetDefaultTexture(kWhiteTexture));
  }
  pictureMaterial_.colorTex = picture_;
  framePolyline_.points = outlineLine;
  framePolyline_.closed = true;
  look_.tint = rendered_ ? Float4{1.0f, 1.0f, 1.0f, 1.0f} : kPlaceholderTint;
  if (frameWidth <= 0.0f || frameDepth <= 0.0f || outlineLine.size() < 3) {
    look_.RebuildMapped({}, 0.0f, nullptr, Matrix::Identity);
    return;
  }
  // The picture's top row lies on the frame's +z side, its left edge on the frame's left.
  Matrix mapping = frameTurn;
  mapping.Invert();
  mapping.Translate(-centre);
  mapping.RotateX(-std::numbers::pi_v<float> / 2.0f);
  mapping.ScaleXYZ(1.0f / frameWidth, -1.0f / frameDepth, 1.0f);
  mapping.TranslateXYZ(0.5f, 0.5f, 0.0f);
  look_.RebuildMapped(outlineLine, 0.0f, picture_.get(), mapping);
}

}  // namespace caldrix
