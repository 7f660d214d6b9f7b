#version 450 core
// Plan-shadow casters in place, seen from above: each writes its identity colour and its depth,
// so that the shifted pass can tell a caster over itself from a caster over something else.
// A cut-out caster (a leaf card) drops the pixels its picture leaves open.
#include "utils.glsl"

layout(std140, binding = 1) uniform PlanShadowDepthBlock {
  mat4 depthWorld;
  vec4 depthIdentity;
  vec4 depthUvRow0;
  vec4 depthUvRow1;
  vec4 depthCutout;  // x: the material's opacity, y: 1 to test the picture's alpha
};

#ifdef STAGE_VS
layout(location = 0) in vec4 inPositionU;
layout(location = 1) in vec4 inNormalV;
layout(location = 0) out vec2 depthPictureUv;
void main() {
  const vec3 uv = vec3(inPositionU.w, inNormalV.w, 1.0);
  depthPictureUv = vec2(dot(depthUvRow0.xyz, uv), dot(depthUvRow1.xyz, uv));
  gl_Position = ToClip((vec4(inPositionU.xyz, 1.0) * depthWorld).xyz);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 depthPictureUv;
layout(binding = 1) uniform sampler2D cutoutPicture;
layout(location = 0) out vec4 outColour;
void main() {
  if (depthCutout.y > 0.5 && texture(cutoutPicture, depthPictureUv).a * depthCutout.x < 0.5)
    discard;
  outColour = depthIdentity;
}
#endif
