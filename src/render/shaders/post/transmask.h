#pragma once

#include <span>

#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

inline constexpr int kShaderBlendMask = 152;
inline constexpr int kShaderTransMask = 172;
inline constexpr int kShaderTransMaskDissolve = 173;

// The block of both mask programs (binding 1, 80 bytes): the mask's placement of the screen
// quad (transposed, row vectors) and the value.
struct TransMaskParms {
  float matrix[16];
  float value;
  float reserved[3];
};
static_assert(sizeof(TransMaskParms) == 80);

// One mask of a transition: where the screen quad goes (identity: the whole target) and the
// mask's texture.
struct TransMaskRecord {
  Matrix matrix;
  const platform::gpu::View* texture = nullptr;
};

// Draws the masks of camera-tour transitions as textured quads. This shader adds its masks
// up, each scaled by the value; `TransMaskDissolveShader` writes an opaque dissolve mask.
class TransMaskShader : public PostProcessShader {
 public:
  TransMaskShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // Draws every record of `masks` with `shader` (this one or the dissolve) into `target` in
  // the current pass (no depth), through this shader's block. An empty list binds and draws
  // nothing.
  void DrawMasks(Shader& shader, const platform::gpu::View& target,
                 std::span<const TransMaskRecord> masks, float value);
};

// The dissolve mask: shown where the mask texture lies below the value (0 none, 1 all).
class TransMaskDissolveShader : public PostProcessShader {
 public:
  TransMaskDissolveShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
};

// Blends a transition's picture over the target through its mask (red channel: the picture's
// share), with alpha blending. The table draws nothing with it.
class BlendMaskShader : public PostProcessShader {
 public:
  BlendMaskShader();
  // The transition's blend, in the current pass: `picture` and `mask` in pixel slots 0 and 1.
  void Blend(const platform::gpu::View& target, const platform::gpu::View& picture,
             const platform::gpu::View& mask);
};

TransMaskShader* GetTransMaskShader();
TransMaskDissolveShader* GetTransMaskDissolveShader();
BlendMaskShader* GetBlendMaskShader();

}  // namespace caldrix
