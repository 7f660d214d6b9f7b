#pragma once

#include <memory>

#include "platform/gpu.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

class Texture;

inline constexpr int kShaderSmaa = 74;

// Anti-aliases the finished picture of a 3D view with subpixel morphological anti-aliasing
// (single sample) in three full-screen passes of one draw: edges into glow target A, marking
// their pixels with 5 in the scene stencil; blending weights into glow target B on the marked
// pixels only; the blend of the scene colour into glow target A. Then the picture is sharpened
// from there into the scene colour (copied back unsharpened for a headset). On with the program
// setting "AA", off in the device's high-quality mode (its accumulated samples smooth the edges
// already).
class SmaaShader : public PostProcessShader {
 public:
  SmaaShader();
  ~SmaaShader() override;
  bool IsEnabled() const override;
  // The base program (edges), then the weight and blend programs of the same file.
  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;
  void Draw() override;

  // The weight and blend passes' programs.
  platform::gpu::Program weightProgram;
  platform::gpu::Program blendProgram;
  // The weight and blend passes' stencil: equal to the reference, nothing written.
  platform::gpu::StencilState markedStencil;

  // The lookup tables' data paths.
  static constexpr const char* kAreaTablePath = "data\\default\\smaa_area.dds";
  static constexpr const char* kSearchTablePath = "data\\default\\smaa_search.dds";

 private:
  // Reads the two lookup tables on first use; false (said once in the log) while they
  // cannot be had.
  bool LoadTables();

  std::unique_ptr<Texture> areaTable_;
  std::unique_ptr<Texture> searchTable_;
  bool saidMissing_ = false;
};

SmaaShader* GetSmaaShader();

}  // namespace caldrix
