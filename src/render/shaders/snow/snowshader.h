#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "render/shaders/shader.h"

namespace caldrix {

class RenderPass;

inline constexpr int kShaderSnow = 30;
inline constexpr int kShaderSnowflake = 57;

// The snow map: its edge in texels, the height of its camera over the ground and the depth it
// covers below that camera (inches). The map, its depth pass and the snow programs read these.
inline constexpr int kSnowMapEdge = 1024;
inline constexpr float kSnowMapCameraHeight = 7200.0f;
inline constexpr float kSnowMapDepthRange = 14400.0f;

// One corner of a falling flake's quad (24 bytes): its view-space position, its opacity and
// its texture coordinates.
struct SnowflakeVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float alpha = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(SnowflakeVertex) == 24);

// The top-down depth map of what the sky sees around the camera, which the snow cover
// compares each pixel with. Installed by the environment's snow map while it exists. UI
// thread only.
class SnowMapSource {
 public:
  virtual ~SnowMapSource();
  // Re-renders the map around the eye of `pass` when needed; once per frame.
  virtual void UpdateForPass(const RenderPass& pass) = 0;
  // The map's depth (shader view) and the view-projection it was rendered with; null before
  // the map is made.
  virtual const platform::gpu::View* DepthView() const = 0;
  virtual const Matrix& ViewProjection() const = 0;
  // The falling flakes' quads for `pass` (four vertices a flake); none while no snow falls.
  virtual const std::vector<SnowflakeVertex>* SnowflakeQuads(const RenderPass& pass) = 0;
};
void SetSnowMapSource(SnowMapSource* source);
SnowMapSource* GetSnowMapSource();

// What the snow programs read (96 bytes): the map's view-projection (transposed), one texel
// of the 1024-texel map, the map camera's height, the inverse depth range, the snow level,
// then the patch size and density and the patch scale and its inverse.
struct SnowParms {
  float viewProjection[16];
  float texel;
  float cameraHeight;
  float inverseDepthRange;
  float level;
  float patchSize;
  float patchDensity;
  float patchScale;
  float inversePatchScale;
};
static_assert(sizeof(SnowParms) == 96);
// The block for the design settings now in force and the map's view-projection.
SnowParms MakeSnowParms(const Matrix& viewProjection);

// Snow lying on whatever the sky sees (entry 30): a screen-space pass over the G-buffer of a
// 3D pass, before lighting, that whitens upward-facing pixels the snow map shows open to the
// sky. Active in 3D passes while the design's "AddSnow" is on.
class SnowShader : public Shader {
 public:
  SnowShader();
  int GetKind() const override { return kShaderSnow; }
  std::string GetName() const override { return "snow"; }
  void BeginFrame() override;
  void Draw() override;
  bool IsEnabledForPass() const;

  // Whether the last Draw covered the frame (statistics and tests).
  bool drew = false;
};

// Falling flakes (entry 57): the snow map's flakes drawn over the lit picture, hidden where
// the snow map shows a surface above them. Active in 3D passes while "AddSnow" is on and
// "Snowfall" is above 0.
class SnowflakeShader : public Shader {
 public:
  SnowflakeShader();
  int GetKind() const override { return kShaderSnowflake; }
  std::string GetName() const override { return "snowflake"; }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Draw() override;
  bool IsEnabledForPass() const;

  // Flakes drawn by the last Draw (statistics and tests).
  int flakesDrawn = 0;

 private:
  platform::gpu::Buffer vertices_;
  platform::gpu::Buffer indices_;
};

SnowShader* GetSnowShader();
SnowflakeShader* GetSnowflakeShader();
// The table's maker for the snow family's entries; none for other indices.
std::unique_ptr<Shader> MakeSnowShader(int index);

}  // namespace caldrix
