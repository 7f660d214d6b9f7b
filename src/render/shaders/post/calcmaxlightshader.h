#pragma once

#include <cstdint>

#include "render/shaders/post/postprocess.h"

namespace caldrix {

inline constexpr int kShaderCalcMaxLight = 138;

// The stretch block (binding 1, 16 bytes): the step (0 the search for the brightest channel,
// 1 the stretch) and the size of the image read.
struct CalcMaxLightParms {
  int32_t step;
  int32_t sourceWidth;
  int32_t sourceHeight;
  int32_t reserved;
};
static_assert(sizeof(CalcMaxLightParms) == 16);

// Stretches the current pass's picture so that its brightest colour channel becomes full
// white, and makes it opaque: a weak light and a strong one both show their shape. Drawing
// passes rather than a compute program: the search for the brightest channel shrinks the
// picture a quarter each way per pass into temporary textures until one texel holds it.
class CalcMaxLightShader : public PostProcessShader {
 public:
  CalcMaxLightShader();
  // Reads the current pass's scene colour and writes the stretched picture over its final
  // colour (the set's output, else the scene colour); the pass current before is current
  // again. False, with the picture unchanged, without a pass, its targets or the program, or
  // when a temporary texture cannot be made (reported as a device error).
  bool Run();
};

CalcMaxLightShader* GetCalcMaxLightShader();

}  // namespace caldrix
