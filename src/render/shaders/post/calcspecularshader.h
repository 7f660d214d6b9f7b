#pragma once

#include <cstdint>
#include <span>

#include "platform/gpu.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

inline constexpr int kShaderCalcSpecular = 155;

// The prefilter block (binding 1, 16 bytes).
struct CalcSpecularParms {
  float roughness;   // of the level being filtered: level / max(levels - 1, 1)
  int32_t face;      // 0..5 in the cube's order +X, -X, +Y, -Y, +Z, -Z
  float sourceSize;  // texels across level 0 of the source
  float targetSize;  // texels across the level being filtered
};
static_assert(sizeof(CalcSpecularParms) == 16);

// Prefilters a cube map for glossy reflection: each mip level of the destination holds the
// source's light as a surface of that level's roughness reflects it (GGX lobes, importance
// sampled from the source's mip chain), level 0 an exact copy. A drawing pass per level and
// face rather than a compute program: the levels are drawn into as render targets anyway,
// and the platform layer needs no compute path for it.
class CalcSpecularShader : public PostProcessShader {
 public:
  CalcSpecularShader();
  // `targets`: drawable views of the destination, one per level and face at index
  // face + 6 x level, `levelCount` levels from `size` texels down. `source`: a readable cube
  // view of `sourceSize` texels with its whole mip chain. The pass current before is current
  // again afterwards. Levels below `firstLevel` are left as they are (a caller that copies
  // level 0 itself skips it).
  void Prefilter(std::span<const platform::gpu::View> targets, int size, int levelCount,
                 const platform::gpu::View& source, int sourceSize, int firstLevel = 0);
};

CalcSpecularShader* GetCalcSpecularShader();

}  // namespace caldrix
