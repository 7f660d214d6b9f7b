#pragma once

#include <memory>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "platform/gpu.h"
#include "render/shaders/snow/snowshader.h"

namespace caldrix {
class SnowEffect;
}

namespace caldrix {

// The snow map: a depth map of the scene seen straight down over 6144 x 6144 inches around
// the eye, which tells the snow cover what is open to the sky. Re-rendered when the eye has
// moved more than 120 inches sideways from its centre or the map was marked stale (objects
// rebuilt, added or removed, the design closed). Its texture exists while snow lies ("AddSnow"
// on with a "SnowLevel" above 0); it also keeps the falling snow while "Snowfall" is 1 or
// more. UI thread only.
class SnowMap : public SnowMapSource {
 public:
  static constexpr int kEdge = kSnowMapEdge;
  static constexpr float kRefreshDistance = 120.0f;
  // One texel: the centre snaps to it so that the map does not shimmer.
  static constexpr float kTexel = 6.0f;
  static constexpr float kCameraHeight = kSnowMapCameraHeight;
  static constexpr float kDepthRange = kSnowMapDepthRange;

  SnowMap();
  ~SnowMap() override;
  SnowMap(const SnowMap&) = delete;
  SnowMap& operator=(const SnowMap&) = delete;

  void Invalidate() { stale_ = true; }
  bool IsStale() const { return stale_; }
  const Point3& Centre() const { return centre_; }
  const Matrix& Projection() const { return projection_; }
  // The centre of the map rendered for `eye`: x and z truncated toward zero to whole texels.
  static Point3 CentreFor(const Point3& eye);
  // Whether a map centred at `centre` is rendered again for `eye`.
  bool NeedsRender(const Point3& eye) const;
  // Drops the texture (it is made again when the map is next rendered).
  void Release();

  // Renders the map around the pass's eye when needed (see the class); releases it while the
  // snow level is 0. True when it rendered.
  bool Update(const RenderPass& pass);

  // The falling snow while it exists ("Snowfall" 1 or more with snow on).
  SnowEffect* Effect() const { return effect_.get(); }

  void UpdateForPass(const RenderPass& pass) override { Update(pass); }
  const std::vector<SnowflakeVertex>* SnowflakeQuads(const RenderPass& pass) override;
  const platform::gpu::View* DepthView() const override;
  const Matrix& ViewProjection() const override { return viewProjection_; }

 private:
  Point3 centre_{9999999.0f, 9999999.0f, 9999999.0f};
  bool stale_ = true;
  Matrix projection_;
  Matrix viewProjection_;
  platform::gpu::Texture texture_;
  platform::gpu::View depthView_;
  platform::gpu::View shaderView_;
  std::unique_ptr<SnowEffect> effect_;
};

// The program's snow map: made at start-up, installed as the snow cover's map source.
SnowMap* GetSnowMap();
SnowMap* CreateSnowMap();
void ReleaseSnowMap();

}  // namespace caldrix
