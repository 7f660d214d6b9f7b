#version 450 core
// Multiplies the plan-shadow picture over the finished plan: the screen quad covers the view,
// its corners mapped into the picture by the block's matrix.
#include "utils.glsl"
#include "screenquadinc.glsl"

layout(std140, binding = 1) uniform PlanShadowsBlock {
  mat4 shadowQuadToPicture;
  vec4 shadowStrength;  // x: 0 leaves the plan, 1 multiplies the picture in fully
};

#ifdef STAGE_VS
layout(location = 0) out vec2 shadowUv;
void main() {
  shadowUv = (vec4(inPosition.xy, 0.0, 1.0) * shadowQuadToPicture).xy;
  gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 shadowUv;
layout(binding = 0) uniform sampler2D shadowPicture;
layout(location = 0) out vec4 outColour;
void main() {
  const vec3 picture = texture(shadowPicture, shadowUv).rgb;
  outColour = vec4(mix(vec3(1.0), picture, shadowStrength.x), 0.0);
}
#endif
