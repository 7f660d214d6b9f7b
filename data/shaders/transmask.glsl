#version 450 core
// One mask of a transition: its texture on the screen quad, placed by the mask's matrix and
// scaled by the value. Masks are added up (the target's alpha is written as 0).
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
void main() { outColour = vec4(texture(maskTexture, screenUv).rgb * maskValue.x, 0.0); }
#endif
