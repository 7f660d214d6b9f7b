#pragma once

#include <array>

#include "platform/gpu.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

inline constexpr int kShaderLumScene = 45;
inline constexpr int kShaderLumPixel = 46;

// The adapting block (16 bytes): the instant flag (1 or 0) and the frame's time step.
struct LumPixelParms {
  float instant;
  float timeStep;
  float unused[2];
};
static_assert(sizeof(LumPixelParms) == 16);

// The measuring block (16 bytes): half the pass size and the reciprocal of half its larger half.
struct LumSceneParms {
  float halfWidth;
  float halfHeight;
  float scale;  // 1 / (max(W/2, H/2) / 2)
  float unused;
  static LumSceneParms For(int width, int height);
};
static_assert(sizeof(LumSceneParms) == 16);

// Averages each 32 x 32 block of its source's red and green into one texel (the reductions of
// the luminance measurement); made and owned by `LumSceneShader`.
class LumReduceShader : public PostProcessShader {
 public:
  LumReduceShader();
  void Reduce(const platform::gpu::View& target, const platform::gpu::View& source, int size);
};

// Measures the scene's luminance for automatic exposure: the final colour is drawn into a
// 1024 x 1024 target as log luminance, then averaged down to 32 x 32 and to one texel, whose
// red holds the scene's mean luminance (the exponent of the mean log). The device has no
// compute stage here, so both reductions are pixel passes that each average a 32 x 32 block.
// Only on a device of the modern type, in 3D passes.
class LumSceneShader : public PostProcessShader {
 public:
  LumSceneShader();
  bool IsEnabled() const override;
  void Draw() override;
  void RenderLuminance();
  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;

  // The scene average (1 x 1, red); none before the first measurement.
  const platform::gpu::View* Average() const;

 private:
  struct Level {
    platform::gpu::Texture texture;
    platform::gpu::View target;
    platform::gpu::View view;
  };
  bool MakeLevels();
  std::array<Level, 3> levels_;  // 1024, 32 and 1 texels square
  bool measured_ = false;
  LumReduceShader reduce_;
};

// Adapts the exposure luminance over time toward the scene's average: two one-texel targets
// used in turn, both 0.25 at the start. Off-screen and final renders adapt at once.
class LumPixelShader : public PostProcessShader, public LuminanceSource {
 public:
  LumPixelShader();
  bool IsEnabled() const override;
  void Draw() override;
  const platform::gpu::View* CurrentLuminance() const override;
  bool Adapted() const override;
  // Whether a pass adapts at once: a mode other than the interactive one or a purpose code of
  // 2 or 3.
  static bool AdaptsAtOnce(const RenderPass& pass);

 private:
  bool MakeTargets();
  struct Target {
    platform::gpu::Texture texture;
    platform::gpu::View target;
    platform::gpu::View view;
  };
  std::array<Target, 2> targets_;
  int index_ = 0;
  bool made_ = false;
};

LumSceneShader* GetLumSceneShader();
LumPixelShader* GetLumPixelShader();

}  // namespace caldrix
