/*
 * Keeps a depth map of the scene seen from straight above the eye, and owns the falling flakes.
 * Update renders the map again only when it is stale, absent or too far from the eye, and creates
 * or drops the flake effect by the settings, so it has to run before SnowflakeQuads has anything
 * to return. One instance exists at a time, registered as the snow map source by CreateSnowMap.
 */
#include "environment/snowmap.h"

#include <cmath>
#include <memory>

#include "environment/snoweffect.h"
#include "foundation/log.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/textureviews.h"
#include "render/subpasses.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

std::unique_ptr<SnowMap>& Instance() {
  static std::unique_ptr<SnowMap> map;
  return map;
}

}  // namespace

SnowMap::SnowMap() {
  // Orthographic over 6144 x 6144 inches; depth from the camera at +7200 down to -7200.
  projection_.SetOrthographic(3072.0f, 3072.0f, 0.0f, kDepthRange);
  viewProjection_ = Matrix::Identity;
}

SnowMap::~SnowMap() {
  effect_.reset();
  // Unregisters only itself, so no dangling pointer stays behind and another registered source is
  // left in place.
  if (GetSnowMapSource() == this) SetSnowMapSource(nullptr);
}

Point3 SnowMap::CentreFor(const Point3& eye) {
  // Moving in whole kTexel steps keeps the map's samples on the same world positions from one
  // render to the next. The height does not follow the eye.
  return {std::trunc(eye.x / kTexel) * kTexel, kCameraHeight, std::trunc(eye.z / kTexel) * kTexel};
}

bool SnowMap::NeedsRender(const Point3& eye) const {
  // A stale map is rendered whatever the distance, even with the eye right at its centre.
  if (stale_ || !texture_) return true;
  const float dx = eye.x - centre_.x;
  const float dz = eye.z - centre_.z;
  return std::sqrt(dx * dx + dz * dz) > kRefreshDistance;
}

void SnowMap::Release() {
  depthView_ = {};
  shaderView_ = {};
  texture_ = {};
}

const gpu::View* SnowMap::DepthView() const { return shaderView_ ? &shaderView_ : nullptr; }

bool SnowMap::Update(const RenderPass& pass) {
  const Settings* settings = Settings::Global();
  if (settings && settings->SnowLevel <= 0) {
    // Without a texture NeedsRender is true, so scene rebuilds missed while snow is off need no
    // record.
    if (texture_) Release();
    effect_.reset();
    return false;
  }
  if (!settings || settings->Snowfall < 1) {
    effect_.reset();
  } else if (!effect_) {
    effect_ = std::make_unique<SnowEffect>();
    effect_->InitFlakes();
  }
  // Only ever sets the mark, which stays until a render succeeds, even if creating the texture
  // fails.
  if (SubPassScene* scene = GetSubPassScene(); scene && scene->RebuiltInLastUpdate()) stale_ = true;
  if (!NeedsRender(pass.eye)) return false;
  if (!texture_) {
    const gpu::Status status =
        CreateTextureWithViews(gpu::Format::kR32Typeless, kEdge, kEdge, &texture_, nullptr,
                               &shaderView_, &depthView_, false, 0, nullptr, 0, 0);
    if (!CheckGpuResult(status, "snowmap", __LINE__) || !texture_) {
      Release();
      return false;
    }
  }
  centre_ = CentreFor(pass.eye);
  Matrix view;
  // The view goes straight down, so Y cannot serve as the up vector; Z does.
  view.SetLookAt(centre_, {centre_.x, centre_.y - 1.0f, centre_.z}, {0.0f, 0.0f, 1.0f});
  viewProjection_ = view;
  viewProjection_.Multiply(projection_);
  RenderSnowDepth(depthView_, view, projection_, 0.0f, kDepthRange);
  stale_ = false;
  return true;
}

const std::vector<SnowflakeVertex>* SnowMap::SnowflakeQuads(const RenderPass& pass) {
  const Settings* settings = Settings::Global();
  if (!effect_ || !settings) return nullptr;
  // Several samples of one accumulated picture show the flakes where the first left them.
  if (pass.accumulationSample == 0)
    effect_->Update(pass.constants.frameTimeStep, settings->Snowfall);
  // The pointer is to the effect's own buffer, good until the next call or until Update drops the
  // effect.
  return &effect_->BuildQuads(pass.eye, pass.view, pass.fieldOfView, settings->Snowfall);
}

SnowMap* GetSnowMap() { return Instance().get(); }

SnowMap* CreateSnowMap() {
  if (!Instance()) Instance() = std::make_unique<SnowMap>();
  SetSnowMapSource(Instance().get());
  return Instance().get();
}

void ReleaseSnowMap() { Instance().reset(); }

}  // namespace caldrix
