// What every transition mask program shares: the mask's placement and value, and the screen
// quad placed by the mask's matrix.
#include "screenquad.glsl"

layout(std140, binding = 1) uniform TransMaskBlock {
  mat4 maskMatrix;
  vec4 maskValue;  // x: the value
};

#ifdef STAGE_VS
void main() {
  screenUv = inQuadUv;
  gl_Position = vec4(inQuadPosition, 1.0) * maskMatrix;
}
#endif

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D maskTexture;
layout(location = 0) out vec4 outColour;
#endif
