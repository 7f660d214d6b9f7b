#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "platform/gpu.h"
#include "render/shaders/meshdraw.h"

namespace caldrix {

class Object;
class PlanShadowsShader;
class RenderPass;
class Settings;

// The five design settings that steer the plan shadows.
struct PlanShadowSettings {
  bool enabled = true;
  float offset = 5.0f;    // inches
  int32_t darkness = 45;  // percent
  bool useCustomDir = true;
  int32_t customDir = 315;  // degrees
  friend bool operator==(const PlanShadowSettings&, const PlanShadowSettings&) = default;
};
PlanShadowSettings ReadPlanShadowSettings(const Settings& settings);
void WritePlanShadowSettings(const PlanShadowSettings& values, Settings& settings);

// The horizontal shadow direction: from the custom angle (degrees) when `useCustomDir`, else
// from the sun's angle over the horizon and heading (radians). Scaled so that one offset moves
// the shadow exactly one offset along the nearer axis (a 45-degree shadow moves one offset
// along both axes).
Point3 PlanShadowDirection(bool useCustomDir, int32_t customDir, float sunAngle, float sunHeading);

// Soft drop shadows under the objects of the plan view, as a draughtsman shades a site plan:
// each caster is drawn in place with its identity colour, then shifted by its shadow offset
// along the shadow direction into a mask that is cleaned, blurred and multiplied over the view.
// The mask is rebuilt only after a quiet second, and fades in over the next. UI thread.
class PlanShadows : public MeshDrawSink {
 public:
  // What a frame of the plan view tells the shadows.
  struct FrameInputs {
    const std::vector<Object*>* renderOrder = nullptr;
    const Settings* settings = nullptr;
    float now = 0.0f;  // application clock, seconds
    bool mouseCaptured = false;
    // The design's time of day (hours), for the sun's direction.
    float hour = 12.0f;
  };

  PlanShadows();
  ~PlanShadows() override;
  PlanShadows(const PlanShadows&) = delete;
  PlanShadows& operator=(const PlanShadows&) = delete;

  // Called from the current plan pass (the view's first) while its items are queued: rebuilds
  // the mask when due and queues it over the view.
  void Draw(const FrameInputs& inputs);
  // Asks for a rebuild `delay` seconds after `now` (the mask fades in afterwards).
  void MarkDirty(float now, float delay = 1.0f);
  // Drops the targets and their views (when the device's resources go); the next frame that
  // may build the mask makes new ones.
  void ReleaseTargets();

  // One mesh of the current caster, placed by `world`.
  void AddObject(const Matrix& world, const Mesh& mesh) override;

  bool IsDirty() const { return dirty_; }
  float DueTime() const { return dueTime_; }
  int TargetWidth() const { return targetWidth_; }
  int TargetHeight() const { return targetHeight_; }
  const Point3& Direction() const { return direction_; }
  // The finished mask (for tests and image exports); null before the first build.
  const platform::gpu::View* MaskView() const { return shadowSrv_.get(); }

  // The target size for a view of `width` x `height` pixels.
  static void TargetSize(int width, int height, int& targetWidth, int& targetHeight);

 private:
  void DrawForPicture(const FrameInputs& inputs, const RenderPass& pass);
  void QueueComposite(PlanShadowsShader& composite, float strength);
  bool Prepare();
  bool Build(const FrameInputs& inputs);
  // Asks the view for another frame after this one.
  static void KeepDrawing();
  void DrawCasters(int passIndex, const FrameInputs& inputs);

  int viewWidth_ = 0;
  int viewHeight_ = 0;
  Matrix view_;
  Matrix projection_;
  Matrix viewProjection_;
  Matrix textureMatrix_;
  Point3 eye_{};
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  int passIndex_ = 0;
  float casterOffset_ = 1.0f;
  Float4 shadowColour_{1, 1, 1, 1};
  Point3 direction_{1, 0, 0};
  bool dirty_ = true;
  int casterCount_ = 0;
  float zoomFade_ = 1.0f;
  float dueTime_ = 0.0f;
  float nearPlane_ = 1.0f;
  float farPlane_ = 1000.0f;
  // The mask is a picture's (a file export's), made for the pass numbered `picturePass_`.
  bool pictureMask_ = false;
  uint32_t picturePass_ = 0;

  platform::gpu::Texture identityTexture_;
  platform::gpu::View identityRtv_;
  platform::gpu::View identitySrv_;
  platform::gpu::Texture shadowTexture_;
  platform::gpu::View shadowRtv_;
  std::shared_ptr<platform::gpu::View> shadowSrv_;
  platform::gpu::Texture workTexture_;
  platform::gpu::View workRtv_;
  platform::gpu::View workSrv_;
  platform::gpu::Texture depthTexture_;
  platform::gpu::View depthDsv_;
};

}  // namespace caldrix
