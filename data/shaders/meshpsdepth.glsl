#version 450 core
// Meshes that cast plan shadows into the plan-shadow depth map, seen from the sun; cut-out
// texels (alpha under the threshold) cast nothing.
#include "utils.glsl"

layout(std140, binding = 1) uniform PlanShadowDepthBlock {
  mat4 depthWorldToLight;
  vec4 depthCutout;  // x: alpha threshold, 0 for none
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;
layout(location = 1) in vec4 inNormalV;
layout(location = 0) out vec2 depthUv;
void main() {
  depthUv = vec2(inPositionU.w, inNormalV.w);
  gl_Position = vec4(inPositionU.xyz, 1.0) * depthWorldToLight;
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 depthUv;
layout(binding = 0) uniform sampler2D depthTexture;
void main() {
  if (depthCutout.x > 0.0 && texture(depthTexture, depthUv).a < depthCutout.x) discard;
}
#endif
