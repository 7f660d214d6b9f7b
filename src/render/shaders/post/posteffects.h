#pragma once

#include "render/shaders/post/postprocess.h"

namespace caldrix {

inline constexpr int kShaderSSAO = 31;
inline constexpr int kShaderFog = 47;
inline constexpr int kShaderDof = 58;
inline constexpr int kShaderVignette = 63;

inline constexpr uint32_t kEffectAmbientOcclusion = 0x4;
inline constexpr uint32_t kEffectDepthOfField = 0x10;
inline constexpr uint32_t kEffectFog = 0x40;
inline constexpr uint32_t kEffectVignette = 0x800;

// Strengths below this skip an effect.
inline constexpr float kSmallestEffect = 1e-5f;

// The depth-of-field block (16 bytes): the sharp band runs from `nearLimit` to focus + `half`.
struct DofShaderParms {
  float nearLimit;  // focus distance - half
  float range;      // focus range
  float half;       // max(focus range / 2, 48)
  float strength;
  static DofShaderParms For(float focusDistance, float focusRange, float strength);
};
static_assert(sizeof(DofShaderParms) == 16);

// The blur passes of the depth of field for a target whose larger side is `side` pixels.
int DofBlurCount(int side);

// Screen-space ambient occlusion from the 3D view's depth and normals, before the sun lighting:
// the open share of each pixel's sky (1 open) goes to the blue channel of the sun-shadow
// target, by which the lighting scales the ambient light. Only on devices of the newest class.
// The raw occlusion (blue of glow target A, free before the lighting) is blurred once into the
// target, across surfaces only: the blur stops at depth edges.
class SSAOShader : public PostProcessShader {
 public:
  SSAOShader();
  bool IsEnabled() const override;
  // The occlusion program, then the blur program of the same file.
  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;
  void Draw() override;
  // The blur step alone: glow target A's blue into the sun-shadow target's blue.
  void Blur(RenderTargetSet& set);

  platform::gpu::Program blurProgram;
};

// Distance fog over the final colour (frame range 44-57), by the pass's fog values.
class FogShader : public PostProcessShader {
 public:
  FogShader();
  bool IsEnabled() const override;
  void Draw() override;
};

// Depth of field: the final colour blurred away from the focus band.
class DofShader : public PostProcessShader {
 public:
  DofShader();
  bool IsEnabled() const override;
  void Draw() override;
  void EndFrame() override;

  DofShaderParms parms{};
};

// Darkens (and tints) the picture towards its corners by multiplying it.
class VignetteShader : public PostProcessShader {
 public:
  VignetteShader();
  bool IsEnabled() const override;
  void Draw() override;
};

}  // namespace caldrix
