#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "render/shaders/sky/skyshaders.h"

namespace caldrix {

// What shows where no scene geometry covers a pixel, and the small clearing passes. The
// skyline, horizon and preview backdrop draw only on pixels whose stencil is still 0.

// The distant skyline panorama around the camera (its three layers).
class SkylineShader : public Shader {
 public:
  SkylineShader();
  int GetKind() const override { return kShaderSkyline; }
  bool IsEnabled() const override;
  void Draw() override;
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  int layersDrawn = 0;  // of the last Draw (for tests)
  bool pictureDrawn = false;

 private:
  void DrawPicture(const SkyPicture& picture);
};

// A wall of ground texture at 95 % of the far distance in front of the camera, up to the
// horizon.
class HorizonShader : public Shader {
 public:
  HorizonShader();
  int GetKind() const override { return kShaderHorizon; }
  bool IsEnabled() const override;
  void Draw() override;
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // The wall's transform before the view-projection, for a pass's far distance, vertical
  // field of view, camera heading and eye.
  static Matrix WallMatrix(float farDistance, float fieldOfView, float heading, const Point3& eye);
  bool drewWall = false;  // the last Draw drew (for tests)
};

// The library previews' backdrop picture and a ground that receives the sun's shadows.
class BackgroundShader : public Shader {
 public:
  BackgroundShader();
  int GetKind() const override { return kShaderBackground; }
  void Draw() override;
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // The preview ground: the quad laid into the ground plane, scaled to the far distance.
  static Matrix GroundMatrix(float farDistance);
};

// The plan previews' background picture.
class PlanBackgroundShader : public FullScreenShader {
 public:
  PlanBackgroundShader();
  void Draw() override;
};

// Clears the channels a mask names: target = target x (1 - mask).
class ClearMaskShader : public FullScreenShader {
 public:
  ClearMaskShader();
  void Clear(const platform::gpu::View& target, const float mask[4]);
};

// A stencil-clearing program kept with its states; nothing draws with it.
class ClearStencilShader : public FullScreenShader {
 public:
  ClearStencilShader();
};

}  // namespace caldrix
